// A thread that runs jobs one after the other in the order they are given: work that a command
// hands off (filling new files) while it goes on with what must stay on its own thread (lookups,
// output, naming the files in order).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace hostdos::dos {

class FillThread {
 public:
  FillThread() = default;
  // Waits for the jobs given and ends the thread.
  ~FillThread();
  FillThread(const FillThread&) = delete;
  FillThread& operator=(const FillThread&) = delete;

  // Starts the thread when it is not running; false when none can be started (the caller then
  // runs its jobs itself).
  bool Start();
  bool Running() const { return thread_.joinable(); }
  // Queues a job for the thread (Running() must be true).
  void Post(std::function<void()> job);
  // Returns once every job given so far has run.
  void Wait();

 private:
  void Work();
  std::mutex mutex_;
  std::condition_variable wake_;  // a job was queued, or the thread is to end
  std::condition_variable idle_;  // the queue ran empty
  std::deque<std::function<void()>> jobs_;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;
};

}  // namespace hostdos::dos
