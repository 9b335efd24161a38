#include "power_cut_journal.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "call_decoding.h"

namespace syscall_trace {

namespace {

std::string Parent(const std::string& path) { return fs::path(path).parent_path().string(); }

std::string ProcFd(pid_t tid, long fd) { return "/proc/" + std::to_string(tid) + "/fd/" + std::to_string(fd); }

bool ReadAll(const std::string& path, std::string& content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream text;
  text << in.rdbuf();
  content = text.str();
  return true;
}

bool IsFailure(long result) { return result < 0 && result > -4096; }

std::string Failed(const std::string& what, const std::string& path) {
  return what + " " + path + ": " + std::strerror(errno);
}

}  // namespace

const char* ModelName(PowerCutModel model) {
  return model == PowerCutModel::DataDropped ? "uncommitted data dropped" : "uncommitted names undone too";
}

PowerCutJournal::PowerCutJournal(std::vector<fs::path> watched, fs::path stash) : stash_(std::move(stash)) {
  for (const fs::path& folder : watched) watched_.push_back(fs::weakly_canonical(folder).string());
  fs::create_directories(stash_);
}

void PowerCutJournal::Changing(const FileId& id, const std::string& readablePath) {
  auto found = uncommitted_.find(id);
  if (found != uncommitted_.end()) {
    found->second.change = ++changes_;
    return;
  }
  // Clean until now: what it holds is what the disk has committed.
  Uncommitted entry;
  ReadAll(readablePath, entry.content);
  entry.change = ++changes_;
  uncommitted_[id] = std::move(entry);
}

void PowerCutJournal::MadeNew(const FileId& id) { uncommitted_[id] = Uncommitted{"", ++changes_}; }

std::string PowerCutJournal::Stash(const std::string& path) {
  struct stat info;
  if (lstat(path.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) return "";
  std::string kept = (stash_ / std::to_string(++stashed_)).string();
  return link(path.c_str(), kept.c_str()) == 0 ? kept : "";
}

bool PowerCutJournal::Entered(const FileCall& call) {
  Pending pending;
  pending.call = call;
  struct stat info;
  switch (call.kind) {
    case CallKind::OpenForWriting: {
      bool exists = lstat(call.path.c_str(), &info) == 0;
      bool unnamed = (call.flags & O_TMPFILE) == O_TMPFILE;
      if (unnamed || ((call.flags & O_CREAT) && !exists)) break;
      if ((call.flags & O_TRUNC) && exists && S_ISREG(info.st_mode)) Changing({info.st_dev, info.st_ino}, call.path);
      return false;
    }
    case CallKind::WriteData:
      if (stat(ProcFd(call.tid, call.fd).c_str(), &info) == 0 && S_ISREG(info.st_mode))
        Changing({info.st_dev, info.st_ino}, ProcFd(call.tid, call.fd));
      return false;
    case CallKind::TruncatePath:
      if (stat(call.path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) Changing({info.st_dev, info.st_ino}, call.path);
      return false;
    case CallKind::MakeName:
    case CallKind::MakeFolder:
    case CallKind::Link: pending.existed = lstat(call.path.c_str(), &info) == 0; break;
    case CallKind::Unlink: pending.stashed = Stash(call.path); break;
    case CallKind::RemoveFolder: break;
    case CallKind::Rename:
      if (lstat(call.oldPath.c_str(), &info) == 0) pending.old = {info.st_dev, info.st_ino};
      if (!(call.flags & RENAME_EXCHANGE) && lstat(call.path.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) pending.existed = true;
        else pending.stashed = Stash(call.path);
      }
      break;
    case CallKind::Commit:
      if (stat(ProcFd(call.tid, call.fd).c_str(), &info) != 0) return false;
      pending.committed = {info.st_dev, info.st_ino};
      pending.committedIsFolder = S_ISDIR(info.st_mode);
      pending.changeAtEntry = changes_;
      pending.namesAtEntry = names_.size();
      break;
    case CallKind::CommitAll:
      pending.changeAtEntry = changes_;
      pending.namesAtEntry = names_.size();
      break;
    case CallKind::Attributes:
    case CallKind::Writeback: return false;
  }
  pending_[call.tid] = std::move(pending);
  return true;
}

void PowerCutJournal::Record(const Pending& pending) {
  const FileCall& call = pending.call;
  NameChange change;
  change.path = call.path;
  change.uncommitted = {Parent(call.path)};
  switch (call.kind) {
    case CallKind::OpenForWriting:
    case CallKind::MakeName:
    case CallKind::Link:
      if (pending.existed) return;
      change.kind = NameKind::Made;
      break;
    case CallKind::MakeFolder:
      if (pending.existed) return;
      change.kind = NameKind::FolderMade;
      break;
    case CallKind::Unlink:
      change.kind = NameKind::Removed;
      change.stashed = pending.stashed;
      break;
    case CallKind::RemoveFolder: change.kind = NameKind::FolderRemoved; break;
    case CallKind::Rename:
      change.kind = call.flags & RENAME_EXCHANGE ? NameKind::Exchanged : NameKind::Renamed;
      change.oldPath = call.oldPath;
      change.stashed = pending.stashed;
      change.replacedFolder = pending.existed;
      change.uncommitted.insert(Parent(call.oldPath));
      break;
    default: return;
  }
  names_.push_back(std::move(change));
}

void PowerCutJournal::CommitFolder(const std::string& folder, size_t before) {
  for (size_t i = 0; i < before && i < names_.size(); ++i) names_[i].uncommitted.erase(folder);
}

void PowerCutJournal::Returned(const FileCall& call, long result) {
  auto found = pending_.find(call.tid);
  if (found == pending_.end()) return;
  Pending pending = std::move(found->second);
  pending_.erase(found);
  if (IsFailure(result)) {
    if (!pending.stashed.empty()) unlink(pending.stashed.c_str());
    return;
  }
  struct stat info;
  switch (call.kind) {
    case CallKind::OpenForWriting:
      if (stat(ProcFd(call.tid, result).c_str(), &info) == 0) MadeNew({info.st_dev, info.st_ino});
      if ((call.flags & O_TMPFILE) != O_TMPFILE) Record(pending);
      return;
    case CallKind::Commit:
      if (pending.committedIsFolder) {
        CommitFolder(call.path, pending.namesAtEntry);
      } else {
        auto file = uncommitted_.find(pending.committed);
        if (file != uncommitted_.end() && file->second.change <= pending.changeAtEntry) uncommitted_.erase(file);
      }
      return;
    case CallKind::CommitAll:
      for (auto file = uncommitted_.begin(); file != uncommitted_.end();)
        file = file->second.change <= pending.changeAtEntry ? uncommitted_.erase(file) : std::next(file);
      for (size_t i = 0; i < pending.namesAtEntry && i < names_.size(); ++i) names_[i].uncommitted.clear();
      return;
    default: Record(pending);
  }
}

void PowerCutJournal::ResolvePending() {
  // Calls the cut caught between entry and return: what the folders show is what they did.
  for (auto& [tid, pending] : pending_) {
    const FileCall& call = pending.call;
    struct stat info;
    bool there = lstat(call.path.c_str(), &info) == 0;
    bool done = false;
    switch (call.kind) {
      case CallKind::OpenForWriting:
        done = there && (call.flags & O_TMPFILE) != O_TMPFILE;
        if (done) MadeNew({info.st_dev, info.st_ino});
        break;
      case CallKind::MakeName:
      case CallKind::MakeFolder:
      case CallKind::Link: done = there && !pending.existed; break;
      case CallKind::Unlink: {
        struct stat kept;
        done = !there || (lstat(pending.stashed.c_str(), &kept) == 0 && kept.st_ino != info.st_ino);
        break;
      }
      case CallKind::RemoveFolder: done = !there; break;
      case CallKind::Rename: {
        struct stat old;
        done = there && lstat(call.oldPath.c_str(), &old) != 0 && info.st_ino == pending.old.inode;
        break;
      }
      default: break;
    }
    if (done) Record(pending);
    else if (!pending.stashed.empty()) unlink(pending.stashed.c_str());
  }
  pending_.clear();
}

std::vector<std::string> PowerCutJournal::UndoNames() {
  std::vector<std::string> trouble;
  for (size_t i = names_.size(); i-- > 0;) {
    const NameChange& change = names_[i];
    if (change.uncommitted.empty()) continue;
    const char* path = change.path.c_str();
    switch (change.kind) {
      case NameKind::Made:
        if (unlink(path) != 0) trouble.push_back(Failed("unlink", change.path));
        break;
      case NameKind::FolderMade: {
        std::error_code error;
        fs::remove_all(change.path, error);
        break;
      }
      case NameKind::Removed:
        if (!change.stashed.empty() && link(change.stashed.c_str(), path) != 0)
          trouble.push_back(Failed("link back", change.path));
        break;
      case NameKind::FolderRemoved:
        if (mkdir(path, 0755) != 0) trouble.push_back(Failed("mkdir", change.path));
        break;
      case NameKind::Renamed:
        if (rename(path, change.oldPath.c_str()) != 0) trouble.push_back(Failed("rename back", change.path));
        if (!change.stashed.empty() && link(change.stashed.c_str(), path) != 0)
          trouble.push_back(Failed("link back", change.path));
        if (change.replacedFolder && mkdir(path, 0755) != 0) trouble.push_back(Failed("mkdir", change.path));
        break;
      case NameKind::Exchanged:
        if (renameat2(AT_FDCWD, path, AT_FDCWD, change.oldPath.c_str(), RENAME_EXCHANGE) != 0)
          trouble.push_back(Failed("exchange back", change.path));
        break;
    }
  }
  return trouble;
}

std::vector<std::string> PowerCutJournal::RestoreData() {
  std::vector<std::string> trouble;
  std::set<FileId> done;
  for (const std::string& root : watched_) {
    std::error_code error;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, error), end;
         !error && it != end; it.increment(error)) {
      struct stat info;
      std::string path = it->path().string();
      if (lstat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
      FileId id{info.st_dev, info.st_ino};
      auto found = uncommitted_.find(id);
      if (found == uncommitted_.end() || !done.insert(id).second) continue;
      int fd = open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC);
      const std::string& content = found->second.content;
      if (fd < 0 || write(fd, content.data(), content.size()) != static_cast<ssize_t>(content.size()))
        trouble.push_back(Failed("restore", path));
      if (fd >= 0) close(fd);
    }
  }
  return trouble;
}

std::vector<std::string> PowerCutJournal::ApplyPowerCut(PowerCutModel model) {
  ResolvePending();
  std::vector<std::string> trouble;
  if (model == PowerCutModel::NamesUndone) trouble = UndoNames();
  for (std::string& line : RestoreData()) trouble.push_back(std::move(line));
  std::error_code error;
  fs::remove_all(stash_, error);
  return trouble;
}

}  // namespace syscall_trace
