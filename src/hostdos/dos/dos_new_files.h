// New files that take their names only once whole, committed to the disk in batches.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "dos/dos_file.h"
#include "dos/dos_paths.h"
#include "dos/new_file.h"
#include "dos/worker_threads.h"

namespace hostdos::dos {

// A batch of new files, each to take the place of a DOS path. Each is made without a name in its
// destination's folder (or a temporary name the next batch there sweeps away where the file system
// cannot), so a kill before it is named leaves no trace of it; they may be filled on a
// thread of their own, one after the other in the order they were added, while the command goes on.
// Commit puts the data of all of them on the disk together, then names each in the order they were
// added (the name holds the old file or the whole new one at every moment), then commits their
// folders. Files not named when the batch goes are dropped: nothing of them stays.
class NewFileBatch {
 public:
  // What writes a new file of the batch. Once the batch fills on a thread of its own (FillAside),
  // both calls run there: they may touch only what is theirs (their own descriptors, system calls),
  // nothing the command's thread uses.
  class Filling {
   public:
    virtual ~Filling() = default;
    // Before the file is made: gets what the file is filled from (opens the source). The DOS error.
    virtual uint16_t Open() = 0;
    // Writes the new file, open on `fd` for reading and writing. The DOS error.
    virtual uint16_t Fill(int fd) = 0;
  };

  NewFileBatch() = default;
  ~NewFileBatch() = default;
  NewFileBatch(const NewFileBatch&) = delete;
  NewFileBatch& operator=(const NewFileBatch&) = delete;

  // Fills the files on a thread of its own from now on, while the caller goes on; without one (none
  // can be started) each is filled when it is added.
  void FillAside();
  bool FillsAside() const { return workers_ != nullptr; }

  // Checks the target `to` (no directory, nothing read-only, an 8.3 name for a new entry) and
  // resolves it into `target`. kInvalidFunction: `to` is a device; copy the old way. `folder`, when
  // given, is the folder of `to` resolved already (a directory location): only the last component
  // is resolved in it.
  uint16_t Check(std::string_view to, const Location* folder, Location& target) const;
  // Whether the existing `target` is the open file `source` itself.
  static bool IsFile(const Location& target, int source);
  // Adds the file that is to become `to` (`target`, as Check gave it), made without a name in its
  // folder and written by `filling`. A failure of the filling is told by FillFailed and Commit.
  uint16_t Add(std::string_view to, const Location& target, std::unique_ptr<Filling> filling);

  size_t Size() const { return files_.size(); }
  // Whether a file of the batch is to become the file the full DOS path `path` names.
  bool Becomes(std::string_view path) const;
  // How many of the batch's files are whole, counted in order up to the first whose filling failed;
  // whether one failed since the batch was made.
  size_t FilledInOrder() const { return filledInOrder_.load(std::memory_order_acquire); }
  bool FillFailed() const { return fillFailed_.load(std::memory_order_acquire); }
  // Drops the batch's files unnamed (a copy before them failed): no more of them are filled.
  void Abandon();

  // Commits the data of the files added so far on the fill thread, once they are filled, while the
  // command goes on; Commit then only waits for it. Without a fill thread Commit does it itself.
  void CommitDataAside();

  // After CommitDataAside: names the files in order on the fill thread too, once their data is on
  // the disk, while the command goes on (with other files in another batch); Commit then waits for
  // it and tells the name index once. The names are those the files' targets had when added: a name
  // another program took since stops the naming there, and Commit names from that file on itself.
  void NameAside();

  // Waits for the fillings, commits the data, then names every file in order. A filling's failure
  // or a naming error drops the files from that one on; `named` tells how many were named, `failed`
  // the DOS path of the first not named. The batch is empty afterwards.
  uint16_t Commit(size_t& named, std::string& failed);

 private:
  struct File {
    NewHostFile fd;
    std::shared_ptr<dos::File> folder;  // the folder it is made and named in
    Location target;
    std::string path;    // the DOS path as given to Add
    uint16_t error = 0;  // of its filling
  };
  // A file's filling on the fill thread.
  struct FillJob : WorkerThreads::Job {
    NewFileBatch* batch = nullptr;
    File* file = nullptr;
    std::shared_ptr<dos::File> folder;
    std::unique_ptr<Filling> filling;
    void Run(int) override { batch->Fill(*file, folder->Get(), *filling); }
  };
  // The commit of the data of the files filled before it, on the fill thread.
  struct DataJob : WorkerThreads::Job {
    NewFileBatch* batch = nullptr;
    void Run(int) override;
  };
  // The naming of the files whose data that commit put on the disk, on the fill thread.
  struct NameJob : WorkerThreads::Job {
    NewFileBatch* batch = nullptr;
    void Run(int) override;
  };
  // Tells the name index the first `named` of `files`, named on the fill thread, and commits their
  // folders.
  void EndNamingAside(const std::deque<File>& files, size_t named);
  void Fill(File& file, int folder, Filling& filling);
  // Gives the fill thread a job; they run in the order given.
  void Give(WorkerThreads::Job& job);
  // Returns once every job given is done.
  void WaitForJobs();
  // The files before the first whose filling failed.
  size_t Whole() const;
  // Puts the data of the first `count` files on the disk; false when the disk failed.
  bool CommitData(size_t count) const;
  static bool SameFolder(const File& one, const File& other);
  std::deque<File> files_;     // a file's place stays while more are added
  std::deque<FillJob> fills_;  // theirs, until they are done
  std::unique_ptr<DataJob> dataJob_;
  std::unique_ptr<NameJob> nameJob_;
  // Naming on the fill thread: asked for; the first file of each folder's run of files; how many
  // were named there.
  bool nameAside_ = false;
  std::vector<size_t> asideFolders_;
  size_t namedAside_ = 0;
  bool given_ = false;                       // jobs were given since the last wait
  std::unordered_set<std::string> targets_;  // their paths, upper case
  // The held folder the files are made in, for the fill thread (its own descriptor).
  std::shared_ptr<dos::File> folder_;
  uint8_t folderDrive_ = 0xFF;
  std::string folderPath_;
  // The data committed on the fill thread: for how many files (SIZE_MAX: not asked), and whether
  // the disk took it.
  size_t dataAside_ = SIZE_MAX;
  size_t dataCommitted_ = 0;
  bool dataOk_ = false;
  std::atomic<size_t> filledInOrder_{0};
  std::atomic<bool> fillFailed_{false};
  std::unique_ptr<WorkerThreads> workers_;  // last: its thread ends before what its jobs use goes
};

// One new file that takes the place of a DOS path only once it is whole and on the disk: for a file
// written from start to end by one command (a copy of one file, a program's own file rewritten).
// Made as a batch's files are; a kill or a failure before Commit leaves no trace of it.
class NewFile {
 public:
  NewFile() = default;
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // Makes the file that is to become `to`, checked as NewFileBatch::Check checks it
  // (kInvalidFunction: `to` is a device), open for reading and writing on Handle(). The DOS error.
  uint16_t Create(std::string_view to);
  int Handle() const { return file_.Get(); }
  // Commits the file's data, then gives it its name in place of the file there; the handle stays
  // open until the NewFile goes. The DOS error; the file is dropped on failure.
  uint16_t Commit();
  // Drops the file unnamed.
  void Drop() { file_.Drop(); }

 private:
  NewHostFile file_;
  File folder_;
  Location target_;
  std::string path_;
};

// Copies the rest of the open file `from` into the open file `to` in the kernel (binary copy), as
// WriteFile would in pieces, handing written data to the disk as it goes; it stops once `size`
// bytes are copied (the source's size when it was opened; 0: up to its end). Returns the DOS
// error; kDiskFull when the disk took less than the source held.
uint16_t CopyFileRange(int from, int to, uint64_t size = 0);

}  // namespace hostdos::dos
