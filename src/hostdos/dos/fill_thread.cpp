#include "dos/fill_thread.h"

#include <system_error>
#include <utility>

namespace hostdos::dos {

FillThread::~FillThread() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
}

bool FillThread::Start() {
  if (thread_.joinable()) return true;
  try {
    thread_ = std::thread([this] { Work(); });
  } catch (const std::system_error&) {
    return false;
  }
  return true;
}

void FillThread::Post(std::function<void()> job) {
  bool wasIdle = false;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    wasIdle = jobs_.empty() && !busy_;
    jobs_.push_back(std::move(job));
  }
  // A thread still at work takes the job without being woken.
  if (wasIdle) wake_.notify_one();
}

void FillThread::Wait() {
  std::unique_lock<std::mutex> lock(mutex_);
  idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void FillThread::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
    // The jobs given are run before the thread ends.
    if (jobs_.empty()) return;
    std::function<void()> job = std::move(jobs_.front());
    jobs_.pop_front();
    busy_ = true;
    lock.unlock();
    job();
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) idle_.notify_all();
  }
}

}  // namespace hostdos::dos
