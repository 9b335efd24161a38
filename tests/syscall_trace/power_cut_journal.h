// What the disk holds when the power goes at a point: a watcher of a traced run that keeps, for each
// file whose data changed since it was last committed (fsync, fdatasync, syncfs, sync), the content
// it had then, and a journal of the names made, removed and renamed since their folders were last
// committed. After the run was cut off, ApplyPowerCut turns the folders into what a power cut there
// leaves behind.
#pragma once

#include <sys/types.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "traced_run.h"

namespace syscall_trace {

enum class PowerCutModel {
  DataDropped,  // data not yet committed is gone (the file empty, or as last committed); names stay
  NamesUndone,  // that, and every name change since the last commit of its folder undone
};

const char* ModelName(PowerCutModel model);

class PowerCutJournal : public FileCallWatcher {
 public:
  // `stash` is a folder on the same file system outside the watched ones: files removed or
  // replaced during the run are kept there (as hard links) to be put back.
  PowerCutJournal(std::vector<fs::path> watched, fs::path stash);

  bool Entered(const FileCall& call) override;
  void Returned(const FileCall& call, long result) override;

  // After the traced tree was killed: the folders as the power cut leaves them. Returns what could
  // not be done, if anything.
  std::vector<std::string> ApplyPowerCut(PowerCutModel model);

 private:
  struct FileId {
    dev_t device;
    ino_t inode;
    bool operator<(const FileId& other) const {
      return device != other.device ? device < other.device : inode < other.inode;
    }
  };
  struct Uncommitted {
    std::string content;       // as last committed ("" for a file made since)
    unsigned long change = 0;  // the number of the last change, to tell changes after a commit began
  };
  enum class NameKind { Made, FolderMade, Removed, FolderRemoved, Renamed, Exchanged };
  struct NameChange {
    NameKind kind;
    std::string path;     // the name made or removed, or the new name of a rename
    std::string oldPath;  // the old name of a rename
    std::string stashed;  // the file a removal or a replacing rename took away
    bool replacedFolder = false;
    std::set<std::string> uncommitted;  // the folders whose commit this change waits for
  };
  // An entered call whose return is awaited.
  struct Pending {
    FileCall call;
    bool existed = false;  // its (new) name was there before it
    FileId old{};          // rename: the file under the old name
    std::string stashed;
    unsigned long changeAtEntry = 0;  // commits: the change count when they began
    size_t namesAtEntry = 0;
    FileId committed{};  // fsync: the file it commits
    bool committedIsFolder = false;
  };

  void Changing(const FileId& id, const std::string& readablePath);
  void MadeNew(const FileId& id);
  std::string Stash(const std::string& path);
  void Record(const Pending& pending);
  void CommitFolder(const std::string& folder, size_t before);
  void ResolvePending();
  std::vector<std::string> UndoNames();
  std::vector<std::string> RestoreData();

  std::vector<std::string> watched_;
  fs::path stash_;
  unsigned long changes_ = 0;
  unsigned long stashed_ = 0;
  std::map<FileId, Uncommitted> uncommitted_;
  std::vector<NameChange> names_;
  std::map<pid_t, Pending> pending_;
};

}  // namespace syscall_trace
