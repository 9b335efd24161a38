// Jobs done on a few threads of their own while the thread that gives them goes on; it takes each
// back when it needs it, in whatever order it likes (PKUNZIP and COPY take them in the order given;
// with one thread they also run in that order).
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace hostdos::dos {

// Room for `wanted` open descriptors while it lives, for a program that holds many files open from
// several threads; made before it starts any. The soft limit is raised toward `wanted` (never past
// the hard one) and put back at the end, so programs started later get the usual one; the descriptor
// table is grown to the room at once: the kernel grows it by doubling, and each growth of a table
// that threads share waits for every processor to pass a quiescent state (milliseconds each), while
// one thread's table grows at once.
class DescriptorRoom {
 public:
  explicit DescriptorRoom(int wanted);
  ~DescriptorRoom();
  DescriptorRoom(const DescriptorRoom&) = delete;
  DescriptorRoom& operator=(const DescriptorRoom&) = delete;
  // How many descriptors the process may have open.
  int Size() const { return size_; }

 private:
  int size_ = 1024;
  bool raised_ = false;
  unsigned long long before_ = 0;  // the soft limit it found
};

// How many processors this process may run on besides the one it runs on: work handed to threads
// of its own pays only when they can run beside it.
int SpareProcessors();

class WorkerThreads {
 public:
  class Job {
   public:
    virtual ~Job() = default;
    // Once, on worker thread number `worker` (0 to Count() - 1), or in Wait on the waiting thread
    // (`worker` is Count()).
    virtual void Run(int worker) = 0;

   private:
    friend class WorkerThreads;
    std::atomic<bool> done_{false};
  };

  // Starts up to `threads` threads; Count() says how many could be. A job given may wait until a
  // few more are, or until it is waited for.
  explicit WorkerThreads(int threads);
  // Drops the jobs not started and waits for the running ones.
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  int Count() const { return static_cast<int>(threads_.size()); }
  // The job must live until it is done or dropped.
  void Give(Job& job);
  // Whether the job is done, without waiting.
  static bool Done(const Job& job) { return job.done_.load(std::memory_order_acquire); }
  // Returns once the job is done; meanwhile it does jobs no thread has taken yet.
  void Wait(Job& job);
  // Returns once every job given is done, doing none itself: with one thread they then run one
  // after the other in the order given.
  void WaitForAll();
  // Drops the jobs not started yet (they never run) and returns once no job is running.
  void Cancel();

 private:
  void Work(int worker);
  static constexpr size_t kWakeFor = 4;

  std::mutex mutex_;
  std::condition_variable work_;  // a job was given, or the threads are to end
  std::condition_variable done_;  // the job waited for is done, or no job runs any more
  std::deque<Job*> queue_;
  int idle_ = 0;     // threads waiting for a job
  int running_ = 0;  // jobs being run
  const Job* awaited_ = nullptr;
  bool cancelling_ = false;
  bool awaitingAll_ = false;
  bool ending_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace hostdos::dos
