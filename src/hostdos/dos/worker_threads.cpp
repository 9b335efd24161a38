#include "dos/worker_threads.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

namespace hostdos::dos {

DescriptorRoom::DescriptorRoom(int wanted) {
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  before_ = limit.rlim_cur;
  rlim_t want = static_cast<rlim_t>(std::max(wanted, 1));
  if (limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < want) {
    rlimit raised = limit;
    raised.rlim_cur = limit.rlim_max == RLIM_INFINITY ? want : std::min(want, limit.rlim_max);
    if (setrlimit(RLIMIT_NOFILE, &raised) == 0) {
      raised_ = true;
      limit = raised;
    }
  }
  rlim_t room = limit.rlim_cur == RLIM_INFINITY ? want : std::min(limit.rlim_cur, want);
  size_ = static_cast<int>(limit.rlim_cur == RLIM_INFINITY ? want : std::min<rlim_t>(limit.rlim_cur, INT32_MAX));
  // A descriptor at the highest number of the room makes the table that large; it stays so once
  // closed.
  for (int open = 0; open < 3 && room > 0; ++open) {
    int fd = fcntl(open, F_DUPFD_CLOEXEC, static_cast<int>(room - 1));
    if (fd >= 0) {
      close(fd);
      break;
    }
    if (errno != EBADF) break;
  }
}

DescriptorRoom::~DescriptorRoom() {
  if (!raised_) return;
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  limit.rlim_cur = static_cast<rlim_t>(before_);
  setrlimit(RLIMIT_NOFILE, &limit);
}

int SpareProcessors() {
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 1;
  return std::max(CPU_COUNT(&allowed) - 1, 0);
}

WorkerThreads::WorkerThreads(int threads) {
  for (int i = 0; i < threads; ++i) {
    try {
      threads_.emplace_back([this, i] { Work(i); });
    } catch (const std::system_error&) {
      break;  // as many as could be had
    }
  }
}

WorkerThreads::~WorkerThreads() {
  Cancel();
  {
    std::lock_guard<std::mutex> lock(mutex_);
    ending_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void WorkerThreads::Give(Job& job) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(&job);
    // Waking a thread costs the giver more than a small job: an idle thread is woken for a few
    // jobs at a time (a busy one finds them when it is done with its own).
    wake = idle_ > 0 && queue_.size() >= kWakeFor;
  }
  if (wake) work_.notify_one();
}

void WorkerThreads::Wait(Job& job) {
  if (Done(job)) return;
  std::unique_lock<std::mutex> lock(mutex_);
  if (idle_ > 0 && !queue_.empty()) work_.notify_all();  // jobs held back for a batch go now
  // Rather than sleep, the waiting thread does jobs not started yet (the one it waits for first
  // when it is among them). Only it gives jobs, so the queue only shrinks meanwhile.
  while (!Done(job) && !queue_.empty()) {
    Job* next = queue_.front();
    queue_.pop_front();
    lock.unlock();
    next->Run(Count());
    next->done_.store(true, std::memory_order_release);
    lock.lock();
  }
  awaited_ = &job;
  done_.wait(lock, [&] { return Done(job); });
  awaited_ = nullptr;
}

void WorkerThreads::WaitForAll() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (idle_ > 0 && !queue_.empty()) work_.notify_all();  // jobs held back for a batch go now
  awaitingAll_ = true;
  done_.wait(lock, [this] { return queue_.empty() && running_ == 0; });
  awaitingAll_ = false;
}

void WorkerThreads::Cancel() {
  std::unique_lock<std::mutex> lock(mutex_);
  queue_.clear();
  cancelling_ = true;
  done_.wait(lock, [this] { return running_ == 0; });
  cancelling_ = false;
}

void WorkerThreads::Work(int worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    ++idle_;
    work_.wait(lock, [this] { return ending_ || !queue_.empty(); });
    --idle_;
    if (queue_.empty()) return;  // ending
    Job* job = queue_.front();
    queue_.pop_front();
    ++running_;
    lock.unlock();
    job->Run(worker);
    lock.lock();
    --running_;
    job->done_.store(true, std::memory_order_release);
    if (job == awaited_ || ((cancelling_ || awaitingAll_) && running_ == 0 && (cancelling_ || queue_.empty())))
      done_.notify_one();
  }
}

}  // namespace hostdos::dos
