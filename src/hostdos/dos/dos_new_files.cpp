#include "dos/dos_new_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <utility>
#include <vector>

#include "dos/dos_files.h"
#include "dos/dos_name_index.h"
#include "dos/dos_names.h"
#include "dos/kill_point.h"
#include "dos/location_host.h"
#include "dos/new_file_host.h"
#include "text/dos_path.h"

namespace hostdos::dos {

namespace {

// Files of this size and more start their writeback as soon as they are written.
constexpr off_t kWritebackAtOnce = 1 << 20;

// The target of a new file: no device (kInvalidFunction), no directory, nothing read-only, an 8.3
// name for a new entry.
uint16_t CheckTarget(std::string_view to, const Location* folder, Location& where) {
  uint16_t error = folder ? ResolveIn(*folder, dospath::NamePart(to), where) : Resolve(to, where);
  if (error) return error;
  if (where.name.empty() || HasWildcards(where.name)) return kPathNotFound;
  if (where.isDevice) return kInvalidFunction;
  if (IsReadOnlyDrive(where.drive)) return kAccessDenied;
  if (where.exists) {
    if (!MayReplaceEntry(where)) return kAccessDenied;
  } else if (!IsShortName(where.name) || where.hostNameTaken) {
    return kAccessDenied;
  }
  return kOk;
}

// Opens the folder of `target` beneath its drive with a descriptor of its own, which stays open
// whatever happens to the held ones (the fill thread may still use it). The DOS error.
uint16_t OpenOwnFolder(const Location& target, Fd& out) {
  const HostRoot* root = DriveRoot(target.drive);
  if (!root) return kInvalidDrive;
  int held = -1;
  if (int failure = OpenFolderBeneath(*root, target.hostFolder, out, held)) return LocationError(failure);
  if (!out) {
    int copy = fcntl(held, F_DUPFD_CLOEXEC, 0);
    if (copy < 0) return LocationError(errno);
    out = Fd(copy);
  }
  return kOk;
}

// Gives the new file its name in `folder`, replacing the file DOS sees there under that name.
// Returns an errno value.
int NameInto(NewHostFile& file, int folder, const std::string& path, const Location& target) {
  std::string leaf(HostLeaf(target.hostEntry));
  if (!target.exists) {
    int failure = file.Name(folder, leaf.c_str(), false);
    if (failure != EEXIST) return failure;
    // The name was taken since the file was made: by an earlier file of the batch, or by another
    // program. Only a file DOS sees and may replace is replaced; a link leading out never is.
    Location now;
    if (CheckTarget(path, nullptr, now) != kOk || !now.exists) return EACCES;
    leaf = HostLeaf(now.hostEntry);
  }
  return file.Name(folder, leaf.c_str(), true);
}

}  // namespace

bool NewFileBatch::SameFolder(const File& one, const File& other) {
  return one.target.drive == other.target.drive && one.target.hostFolder == other.target.hostFolder;
}

void NewFileBatch::FillAside() {
  if (workers_) return;
  workers_ = std::make_unique<WorkerThreads>(1);
  if (workers_->Count() == 0) workers_.reset();  // no thread to be had: each file is filled at once
}

void NewFileBatch::Give(WorkerThreads::Job& job) {
  workers_->Give(job);
  given_ = true;
}

void NewFileBatch::WaitForJobs() {
  // The one thread runs the jobs in the order given, and none runs here: a file's data is committed
  // only after its filling, and file changes come in the order of the files.
  if (workers_ && given_) workers_->WaitForAll();
  given_ = false;
  fills_.clear();
}

void NewFileBatch::DataJob::Run(int) {
  batch->dataCommitted_ = batch->Whole();
  batch->dataOk_ = batch->CommitData(batch->dataCommitted_);
}

uint16_t NewFileBatch::Check(std::string_view to, const Location* folder, Location& target) const {
  return CheckTarget(to, folder, target);
}

bool NewFileBatch::IsFile(const Location& target, int source) {
  Fd existing;
  struct stat one, two;
  return OpenLocation(target, O_PATH, existing) == 0 && fstat(existing.Get(), &one) == 0 && fstat(source, &two) == 0 &&
         one.st_dev == two.st_dev && one.st_ino == two.st_ino;
}

uint16_t NewFileBatch::Add(std::string_view to, const Location& target, std::unique_ptr<Filling> filling) {
  // The folder the file is made in, a descriptor of the batch's own: the held one may be closed
  // while the fill thread still makes files in it.
  if (!folder_ || folderDrive_ != target.drive || folderPath_ != target.hostFolder) {
    Fd owned;
    if (uint16_t error = OpenOwnFolder(target, owned)) return error;
    // What a killed writer left here goes before this batch makes anything.
    SweepNewFileLeftovers(owned.Get());
    folder_ = std::make_shared<Fd>(std::move(owned));
    folderDrive_ = target.drive;
    folderPath_ = target.hostFolder;
  }
  File& file = files_.emplace_back();
  file.folder = folder_;
  file.target = target;
  file.path = std::string(to);
  targets_.insert(UpperName(to));
  if (workers_) {
    FillJob& job = fills_.emplace_back();
    job.batch = this;
    job.file = &file;
    job.folder = folder_;
    job.filling = std::move(filling);
    Give(job);
  } else {
    Fill(file, folder_->Get(), *filling);
  }
  return kOk;
}

void NewFileBatch::Fill(File& file, int folder, Filling& filling) {
  // Nothing more is made once one filling failed: the command ends there.
  if (fillFailed_.load(std::memory_order_relaxed)) {
    file.error = kWriteFault;
    return;
  }
  uint16_t error = filling.Open();
  if (!error) {
    FileChangePoint("create", file.path);
    // A file without the attribute of its own is an archive file only, as a fresh copy is.
    NewHostFile made;
    if (int failure = made.Make(folder)) {
      error = LocationError(failure);
    } else if (!(error = filling.Fill(made.Get()))) {
      // A big file's data goes to the disk while the next files are written; small ones are left to
      // the commit, which writes them back together at less cost than starting each on its own.
      struct stat info;
      if (fstat(made.Get(), &info) == 0 && info.st_size >= kWritebackAtOnce)
        sync_file_range(made.Get(), 0, 0, SYNC_FILE_RANGE_WRITE);
      file.fd = std::move(made);
    }
  }
  file.error = error;
  if (error) {
    fillFailed_.store(true, std::memory_order_release);
  } else {
    filledInOrder_.fetch_add(1, std::memory_order_release);
  }
}

bool NewFileBatch::Becomes(std::string_view path) const { return targets_.count(UpperName(path)) != 0; }

void NewFileBatch::Abandon() {
  // The fillings not started never are; the running one ends first.
  if (workers_) workers_->Cancel();
  EndNamingAside(files_, namedAside_);
  given_ = false;
  fills_.clear();
  dataJob_.reset();
  files_.clear();
  targets_.clear();
  filledInOrder_.store(0, std::memory_order_relaxed);
  dataAside_ = SIZE_MAX;
}

size_t NewFileBatch::Whole() const {
  size_t whole = 0;
  while (whole < files_.size() && files_[whole].error == kOk) ++whole;
  return whole;
}

bool NewFileBatch::CommitData(size_t count) const {
  std::vector<int> fds;
  fds.reserve(count);
  for (size_t i = 0; i < count; ++i) fds.push_back(files_[i].fd.Get());
  return CommitNewFiles(fds);
}

void NewFileBatch::CommitDataAside() {
  if (!workers_ || files_.empty()) return;
  // Runs after the fillings given before it, touching only the batch's files, which the command's
  // thread leaves alone until Commit has waited for it.
  dataAside_ = files_.size();
  dataJob_ = std::make_unique<DataJob>();
  dataJob_->batch = this;
  Give(*dataJob_);
}

void NewFileBatch::NameAside() {
  if (!workers_ || files_.empty() || dataAside_ != files_.size()) return;
  // The index trusts itself for these folders meanwhile: their change time moves by this batch.
  asideFolders_.clear();
  for (size_t i = 0; i < files_.size(); ++i) {
    if (i > 0 && SameFolder(files_[i - 1], files_[i])) continue;
    asideFolders_.push_back(i);
    NoteOwnChangesBegin(files_[i].target);
  }
  nameAside_ = true;
  namedAside_ = 0;
  nameJob_ = std::make_unique<NameJob>();
  nameJob_->batch = this;
  Give(*nameJob_);
}

void NewFileBatch::NameJob::Run(int) {
  // Runs after the commit of the data, touching only the batch's files and their own folders.
  NewFileBatch& owner = *batch;
  if (!owner.dataOk_) return;
  for (size_t i = 0; i < owner.dataCommitted_; ++i) {
    File& file = owner.files_[i];
    FileChangePoint("replace", file.path);
    std::string leaf(HostLeaf(file.target.hostEntry));
    if (file.fd.Name(file.folder->Get(), leaf.c_str(), file.target.exists) != 0) return;
    owner.namedAside_ = i + 1;
  }
}

void NewFileBatch::EndNamingAside(const std::deque<File>& files, size_t named) {
  if (!nameAside_) return;
  for (size_t group = 0; group < asideFolders_.size(); ++group) {
    size_t first = asideFolders_[group];
    size_t end = group + 1 < asideFolders_.size() ? asideFolders_[group + 1] : files.size();
    std::vector<std::string> made;
    for (size_t i = first; i < std::min(end, named); ++i) made.push_back(files[i].target.hostEntry);
    NoteOwnChangesEnd(files[first].target, made, named == files.size());
    if (!made.empty()) SyncFolder(files[first].folder->Get());
  }
  asideFolders_.clear();
  nameAside_ = false;
  namedAside_ = 0;
}

uint16_t NewFileBatch::Commit(size_t& named, std::string& failed) {
  named = 0;
  WaitForJobs();
  // The files the fill thread named already; the rest are named here.
  size_t namedAside = nameAside_ ? namedAside_ : 0;
  EndNamingAside(files_, namedAside);
  named = namedAside;
  // The files before the first whose filling failed are named; that one's error ends the command.
  size_t whole = Whole();
  // The data of every file first: committed on the fill thread already, unless files came since.
  bool committed = dataAside_ == files_.size() && dataCommitted_ == whole ? dataOk_ : whole == 0 || CommitData(whole);
  dataAside_ = SIZE_MAX;
  std::deque<File> files = std::move(files_);
  files_.clear();
  targets_.clear();
  filledInOrder_.store(0, std::memory_order_relaxed);
  uint16_t fillError = whole < files.size() ? files[whole].error : static_cast<uint16_t>(kOk);
  if (fillError) failed = files[whole].path;
  if (whole == 0) return fillError;
  if (!committed) {
    failed = files.front().path;
    return kWriteFault;
  }
  const HostRoot* root = nullptr;
  uint8_t rootDrive = 0xFF;
  const File* synced = nullptr;
  for (size_t i = namedAside; i < whole; ++i) {
    const File& file = files[i];
    if (file.target.drive != rootDrive) {
      rootDrive = file.target.drive;
      root = DriveRoot(rootDrive);
    }
    Fd owned;
    int folder = -1;
    int failure = root ? OpenFolderBeneath(*root, file.target.hostFolder, owned, folder) : ENOENT;
    if (!failure) {
      FileChangePoint("replace", file.path);
      failure = NameInto(files[i].fd, folder, file.path, file.target);
    }
    if (failure) {
      failed = file.path;
      return failure == EACCES || failure == EPERM ? static_cast<uint16_t>(kAccessDenied) : LocationError(failure);
    }
    NoteFolderChange(file.target, true);
    if (!synced || !SameFolder(*synced, file)) SyncFolder(folder);
    synced = &file;
    ++named;
  }
  return fillError;
}

uint16_t NewFile::Create(std::string_view to) {
  Drop();
  if (uint16_t error = CheckTarget(to, nullptr, target_)) return error;
  if (uint16_t error = OpenOwnFolder(target_, folder_)) return error;
  path_ = std::string(to);
  SweepNewFileLeftovers(folder_.Get());
  FileChangePoint("create", path_);
  if (int failure = file_.Make(folder_.Get())) return LocationError(failure);
  return kOk;
}

uint16_t NewFile::Commit() {
  if (!file_) return kInvalidHandle;
  if (fsync(file_.Get()) != 0) {
    Drop();
    return kWriteFault;
  }
  FileChangePoint("replace", path_);
  // The rename takes the place of whatever entry holds the name now, as a rename of DOS's would: a
  // link is replaced, never followed.
  std::string leaf(HostLeaf(target_.hostEntry));
  int failure = target_.exists ? EEXIST : file_.Name(folder_.Get(), leaf.c_str(), false);
  if (failure == EEXIST) failure = file_.Name(folder_.Get(), leaf.c_str(), true);
  if (failure) {
    Drop();
    return failure == EACCES || failure == EPERM ? static_cast<uint16_t>(kAccessDenied) : LocationError(failure);
  }
  NoteFolderChange(target_, true);
  SyncFolder(folder_.Get());
  return kOk;
}

uint16_t CopyFileRange(int from, int to, uint64_t size) {
  // Pieces of 8 MB, each a file change of its own as WriteFile's are; the pieces of a big file go
  // to the disk while the next ones are copied.
  constexpr size_t kPiece = 8 << 20;
  uint64_t copied = 0;
  for (;;) {
    FileChangePoint("write", "copy");
    size_t ask = size == 0 ? kPiece : static_cast<size_t>(std::min<uint64_t>(kPiece, size - copied));
    ssize_t done = copy_file_range(from, nullptr, to, nullptr, ask, 0);
    if (done < 0) {
      if (errno == EINTR) continue;
      if (errno == ENOSPC || errno == EDQUOT) return kDiskFull;
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return kWriteFault;
      if (copied == 0) break;  // not between these two: byte by byte below
      return kWriteFault;
    }
    if (done == 0) return kOk;
    copied += static_cast<uint64_t>(done);
    if (static_cast<size_t>(done) == kPiece) sync_file_range(to, 0, 0, SYNC_FILE_RANGE_WRITE);
    if (copied >= size && size != 0) return kOk;  // the whole file as it was
  }
  std::vector<char> buffer(1 << 20);
  for (;;) {
    uint32_t got = 0;
    if (uint16_t error = ReadFile(from, buffer.data(), static_cast<uint32_t>(buffer.size()), got)) return error;
    if (got == 0) return kOk;
    uint32_t written = 0;
    if (uint16_t error = WriteFile(to, buffer.data(), got, written)) return error;
    if (written != got) return kDiskFull;
  }
}

}  // namespace hostdos::dos
