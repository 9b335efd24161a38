#include "writeback.h"

#include <fcntl.h>
#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace archivers {

namespace dos = hostdos::dos;

namespace {

class Writeback {
 public:
  void Hand(dos::Fd file) {
    batch_.push_back(file.Release());
    if (batch_.size() >= kBatch) Send();  // one wake of the thread for a batch, not for each file
  }
  void Finish() {
    if (!batch_.empty()) Send();
    {
      std::lock_guard<std::mutex> lock(mutex_);
      done_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
    done_ = false;
  }

 private:
  static constexpr size_t kBatch = 16;
  static constexpr size_t kMostWaiting = 256;  // never gathers descriptors up to the process's limit

  static void Close(const std::vector<int>& files) {
    for (int fd : files) {
      ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
      ::close(fd);
    }
  }
  void Send() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (!thread_.joinable() && !noThread_) {
        try {
          thread_ = std::thread([this] { Work(); });
        } catch (const std::system_error&) {
          noThread_ = true;  // no thread to be had: the files are closed here
        }
      }
      if (!noThread_ && queue_.size() < kMostWaiting) {
        queue_.insert(queue_.end(), batch_.begin(), batch_.end());
        batch_.clear();
      }
    }
    if (batch_.empty()) {
      wake_.notify_one();
    } else {  // the thread is behind (or there is none): this one does its share
      Close(batch_);
      batch_.clear();
    }
  }
  void Work() {
    std::vector<int> taken;
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return done_ || !queue_.empty(); });
      if (queue_.empty()) return;
      taken.swap(queue_);
      lock.unlock();
      Close(taken);
      taken.clear();
      lock.lock();
    }
  }
  std::vector<int> batch_;  // the unpacking thread's own
  std::mutex mutex_;
  std::condition_variable wake_;
  std::vector<int> queue_;
  bool done_ = false;
  bool noThread_ = false;
  std::thread thread_;
};

Writeback& Writer() {
  static auto* writer = new Writeback;
  return *writer;
}

}  // namespace

void EarlyWriteback::Wrote(uint64_t bytes) {
  constexpr uint64_t kStep = 1 << 18;
  unsubmitted_ += bytes;
  if (unsubmitted_ < kStep) return;
  ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
  unsubmitted_ = 0;
}

void HandFinishedFile(dos::Fd file) { Writer().Hand(std::move(file)); }

void FinishHandedFiles() { Writer().Finish(); }

}  // namespace archivers
