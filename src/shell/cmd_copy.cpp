// COPY: files and wildcard sets, into a directory or onto names (a wildcard destination is a rename
// template), several sources joined with '+' or by a wildcard source onto one file, and wildcard
// sources joined pairwise ("copy *.txt + *.ref *.doc" makes each .DOC of the .TXT and the .REF of its
// name). "copy /b f +,," gives a file the time of now. An existing destination is overwritten after
// the question "Overwrite ... (Yes/No/All)?" at the command line and without one in a batch file; /Y
// and /-Y (also in COPYCMD, which the command line overrides) say not to ask or to ask. Hidden and
// system files are not found.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <memory>
#include <optional>

#include "command_line.h"
#include "command_table.h"
#include "console/console.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "dos/kill_point.h"
#include "dos/worker_threads.h"
#include "file_ops.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "questions.h"
#include "redirect.h"
#include "session/session_environment.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

// How a file is read or written: ASCII ends a source at its first Ctrl-Z and gives the destination
// one Ctrl-Z at its end; binary takes the bytes as they are. Unset takes the copy's default: ASCII
// when several sources go into one file, binary for a file copied alone.
enum class Mode { Unset, Ascii, Binary };

struct CopyName {
  std::string name;
  Mode mode = Mode::Unset;
};

// A source (its names joined by '+') or the destination.
struct CopyItem {
  std::vector<CopyName> names;
  bool open = false;  // ended with '+', so the next word joins it
};

struct SourceFile {
  std::string path;  // full DOS path
  std::string name;  // 8.3 name
  Mode mode;
  int folder = -1;         // its folder among the resolved source folders, -1 for a device
  dos::FindResult listed;  // its entry as the listing found it
};

// Whether an existing destination is overwritten without a question, after one, or after one only
// where it can be answered (COPY's default at the command line: a question nobody sees, as in the
// launcher's "copy ... | sort > nul", is not waited for).
enum class Overwrite { Unset, Quietly, Ask, AskWhereAnswered };

// /Y or /-Y among the words of `text` (the last one wins).
Overwrite OverwriteSwitch(std::string_view word, Overwrite current) {
  if (EqualsNoCase(word, "/Y")) return Overwrite::Quietly;
  if (EqualsNoCase(word, "/-Y")) return Overwrite::Ask;
  return current;
}

// The non-switch words, with sources joined by '+' kept together ("a + b" and "a+b" alike). /A and
// /B apply to the name just before them and to all names after them, until the next such switch.
bool CollectItems(std::string_view args, std::vector<CopyItem>& items, Overwrite& overwrite) {
  Mode current = Mode::Unset;
  bool afterName = false;
  for (const std::string& word : SplitWords(args)) {
    if (word.front() == '/') {
      std::string option = Upper(word);
      overwrite = OverwriteSwitch(option, overwrite);
      if (option == "/A" || option == "/B") {
        current = option == "/A" ? Mode::Ascii : Mode::Binary;
        if (afterName) items.back().names.back().mode = current;
      } else if (option != "/Y" && option != "/-Y" && option != "/V") {
        OutLine(std::string(msg::kInvalidSwitch) + " - " + word);
        return false;
      }
      afterName = false;
      continue;
    }
    if (items.empty() || !(word.front() == '+' || items.back().open)) items.emplace_back();
    CopyItem& item = items.back();
    size_t start = 0;
    for (;;) {
      size_t plus = word.find('+', start);
      std::string part = word.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
      if (!part.empty()) item.names.push_back({part, current});
      if (plus == std::string::npos) break;
      start = plus + 1;
    }
    item.open = word.back() == '+';
    afterName = !item.names.empty();
  }
  return true;
}

// New files named with one commit of their data at most, each holding a descriptor: each commit (a
// syncfs) costs as much as writing back many small files, so as many as the room for two batches
// allows (`descriptors` the process may have open), at most 4,096.
constexpr size_t kMostBatchFiles = 4096;
constexpr size_t kOtherDescriptors = 256;  // what a copy holds besides its new files
size_t BatchFiles(int descriptors) {
  size_t room = static_cast<size_t>(std::max(descriptors, 0));
  size_t each = std::max(room > kOtherDescriptors ? (room - kOtherDescriptors) / 2 : 0, room / 4);
  return std::clamp(each, size_t{1}, kMostBatchFiles);
}

void ReportCount(int count) {
  char line[48];
  std::snprintf(line, sizeof line, "%9d file(s) copied", count);
  OutLine(line);
}

const char* CreateErrorMessage(uint16_t error) {
  if (error == dos::kAccessDenied) return msg::kAccessDenied;
  if (error == dos::kDiskFull) return "Insufficient disk space";
  return msg::kFileCreationError;
}

// The answer for an existing destination: Yes without a question where none is to be asked.
OverwriteAnswer DecideOverwrite(Overwrite overwrite, const std::string& path) {
  if (overwrite == Overwrite::Quietly) return OverwriteAnswer::Yes;
  if (!QuestionCanBeAnswered()) {
    OutLine("Overwrite " + path + " (Yes/No/All)?");  // asked for with /-Y, but nobody can answer
    return OverwriteAnswer::No;
  }
  return AskOverwrite(path);
}

// `folder`, when given, is the folder of `path` resolved already: only its last component is looked up.
bool ExistingFile(const std::string& path, const dos::Location* folder = nullptr) {
  dos::Location where;
  uint16_t error = folder ? dos::ResolveIn(*folder, NamePart(path), where) : dos::Resolve(path, where);
  return error == dos::kOk && where.exists && !where.isDirectory;
}

// "copy f +,,": each match joined with nothing onto itself, which DOS uses to give files the time of
// now; in ASCII mode (without /b) a file also ends at its first Ctrl-Z, followed by one.
void TouchFiles(const CopyName& source) {
  dos::Location where;
  bool wholeDirectory = false;
  uint16_t error = ResolveSource(source.name, where, wholeDirectory);
  std::vector<dos::FindResult> matches;
  if (error || dos::FindAll(where.DosPath(), 0, matches) != dos::kOk) {
    OutLine(error ? PathErrorMessage(error) : std::string(msg::kFileNotFound) + " - " + source.name);
    ReportCount(0);
    return;
  }
  bool listNames = wholeDirectory || dos::HasWildcards(where.name);
  int touched = 0;
  for (const dos::FindResult& match : matches) {
    std::string path = JoinDosPath(where.drive, where.dosDir, match.name);
    if (listNames) OutLine(path);
    int handle = -1;
    error = dos::OpenFile(path, dos::Access::ReadWrite, handle);
    if (!error) {
      error = dos::TouchFile(handle);
      dos::CloseFile(handle);
    }
    if (!error && source.mode != Mode::Binary && !(error = CutAtCtrlZ(path))) error = AppendCtrlZ(path);
    if (error) {
      OutLine(CreateErrorMessage(error));
      break;
    }
    ++touched;
  }
  ReportCount(touched);
}

// The new files of a copy of many files, in batches: each batch takes its names with one commit of
// the data of all its files. Each batch fills its files on a thread of its own while the command goes
// on with the lookups, and two batches take turns: one is filled while the one before it is committed
// and named. What the command prints waits here until the copies before it are whole.
class CopyBatches {
 public:
  // `files`: the number of sources; `toDevice`: the copies go to a device, not into new files.
  CopyBatches(size_t files, bool toDevice) {
    // Room for the files of both batches, made while this is the only thread (before the batches').
    if (files > 1 && !toDevice)
      room_.emplace(static_cast<int>(std::min(files, 2 * kMostBatchFiles) + kOtherDescriptors));
    batchFiles_ = BatchFiles(room_ ? room_->Size() : 1024);
    // Where file changes are counted (a test cutting the session off at each), one batch is filled
    // and named at a time, so the changes come in one order.
    takeTurns_ = files > batchFiles_ && !dos::FileChangesCounted();
    if (files > 1 && !toDevice) {
      batches_[0].FillAside();
      if (takeTurns_) batches_[1].FillAside();
    }
  }

  // The batch copies are added to.
  dos::NewFileBatch& Newest() { return batches_[newest_]; }
  bool Becomes(const std::string& path) const { return batches_[0].Becomes(path) || batches_[1].Becomes(path); }
  bool FillFailed() const { return batches_[0].FillFailed() || batches_[1].FillFailed(); }

  // Text to print once the `copiesBefore` copies added before it are whole.
  void Print(size_t copiesBefore, std::string text) { waiting_.push_back({copiesBefore, std::move(text)}); }
  // Prints what waits for no more than `whole` copies.
  void Show(size_t whole) {
    for (; !waiting_.empty() && waiting_.front().copiesBefore <= whole; waiting_.pop_front())
      Out(waiting_.front().text);
  }

  // The copies whole so far, in order.
  size_t Whole() const {
    const dos::NewFileBatch& older = batches_[1 - newest_];
    size_t count = named_ + older.FilledInOrder();
    return older.FilledInOrder() == older.Size() ? count + batches_[newest_].FilledInOrder() : count;
  }

  // Commits the older batch, then the newest when `all`; a failure drops the copies after it, which
  // `copied` then no longer counts. The newest one's data goes to the disk while the older one's
  // files are named.
  uint16_t Commit(bool all, int& copied) {
    if (all && takeTurns_) batches_[newest_].CommitDataAside();
    uint16_t failure = dos::kOk;
    for (dos::NewFileBatch* batch : {&batches_[1 - newest_], &batches_[newest_]}) {
      if (failure || (!all && batch == &batches_[newest_])) {
        if (failure) {
          copied -= static_cast<int>(batch->Size());
          batch->Abandon();
        }
        continue;
      }
      size_t count = 0;
      size_t pending = batch->Size();
      std::string failed;
      failure = batch->Commit(count, failed);
      named_ += count;
      copied -= static_cast<int>(pending - count);
    }
    return failure;
  }

  // After a copy was added: a full batch is committed. Its data goes to the disk and its files are
  // named on its own thread, after the older batch's names, while the next copies go to the older
  // one and are filled on that one's thread: the lookups here wait for neither.
  uint16_t Added(int& copied) {
    dos::NewFileBatch& batch = batches_[newest_];
    if (batch.Size() < batchFiles_) return dos::kOk;
    if (takeTurns_) batch.CommitDataAside();
    if (uint16_t error = Commit(!takeTurns_, copied)) return error;
    if (takeTurns_) {
      batch.NameAside();
      newest_ = 1 - newest_;
    }
    return dos::kOk;
  }

 private:
  struct Waiting {
    size_t copiesBefore;  // copies added before the source's
    std::string text;
  };
  std::optional<dos::DescriptorRoom> room_;
  size_t batchFiles_ = 1;
  bool takeTurns_ = false;
  dos::NewFileBatch batches_[2];
  size_t newest_ = 0;  // the batch copies are added to; the other is older, when it holds any
  size_t named_ = 0;
  std::deque<Waiting> waiting_;
};

// One COPY command: its sources, its destination and the four ways of copying (from the console,
// several sources into one file, pairwise joins, each file on its own).
class CopyCommand {
 public:
  CopyCommand(std::vector<CopyItem> items, Overwrite overwrite) : items_(std::move(items)), overwrite_(overwrite) {}

  void Run() {
    if (!FindSources() || !FindDestination()) return;
    if (fromConsole_) CopyFromConsole();
    else if (single_) CopyIntoOne();
    else if (pairwise_) CopyPairwise();
    else CopyEach();
  }

 private:
  const std::vector<CopyName>& SourceNames() const { return items_[0].names; }

  // Every source file, in order; the resolved name of each source (for a pairwise join), and how
  // many of the files the first source gave. False when the command ends (the reason shown).
  bool FindSources() {
    const std::vector<CopyName>& sourceNames = SourceNames();
    joined_ = sourceNames.size() > 1;
    fromConsole_ = sourceNames.size() == 1 && DeviceOf(sourceNames[0].name) == Device::Con;
    for (const CopyName& source : sourceNames) {
      if (&source == &sourceNames[0] + 1) firstSourceFiles_ = sources_.size();
      const std::string& sourceName = source.name;
      if (fromConsole_) break;
      if (std::string device = DeviceNameOf(sourceName); !device.empty()) {
        // A device other than CON reads as empty ("copy nul empty.txt").
        sources_.push_back({device, device, source.mode, -1, dos::FindResult()});
        anyDevice_ = true;
        sourcePatterns_.emplace_back();
        continue;
      }
      dos::Location where;
      bool wholeDirectory = false;
      uint16_t error = ResolveSource(sourceName, where, wholeDirectory);
      if (error == dos::kInvalidDrive || error == dos::kPathNotFound) {
        OutLine(PathErrorMessage(error));
        ReportCount(0);
        return false;
      }
      sourcePatterns_.push_back(where);
      wildcardSource_ = wildcardSource_ || wholeDirectory || dos::HasWildcards(where.name);
      std::vector<dos::FindResult> matches;
      if (dos::FindAll(where.DosPath(), 0, matches) != dos::kOk) {
        if (!joined_) {
          OutLine(std::string(msg::kFileNotFound) + " - " + sourceName);
          ReportCount(0);
          return false;
        }
        continue;
      }
      sourceFolders_.push_back(dos::FolderOf(where));
      int index = static_cast<int>(sourceFolders_.size()) - 1;
      for (const dos::FindResult& match : matches)
        sources_.push_back({JoinDosPath(where.drive, where.dosDir, match.name), match.name, source.mode, index, match});
    }
    if (sourceNames.size() == 1) firstSourceFiles_ = sources_.size();
    if (sources_.empty() && !fromConsole_) {
      OutLine(std::string(msg::kFileNotFound) + " - " + sourceNames[0].name);
      ReportCount(0);
      return false;
    }
    return true;
  }

  // The destination: a directory that receives the files, or a name (or rename template); then the
  // way of copying and the default mode. False when the command ends (the reason shown).
  bool FindDestination() {
    destination_ = items_.size() > 1 ? items_[1].names[0].name : std::string();
    destinationDevice_ = destination_.empty() ? Device::None : DeviceOf(destination_);
    if (destinationDevice_ != Device::None) {
      // NUL swallows the files; CON shows them.
    } else if (destination_.empty()) {
      if (joined_) {
        destination_ = sources_.front().path;  // "copy a+b" appends b to a
      } else {
        intoDirectory_ = true;
        folderKnown_ = dos::ResolveDirectory(CurrentDirectoryPath(), target_) == dos::kOk;
      }
    }
    if (destinationDevice_ == Device::None && !destination_.empty()) {
      uint16_t error = dos::Resolve(destination_, target_);
      if (error) {
        OutLine(PathErrorMessage(error));
        ReportCount(0);
        return false;
      }
      folderKnown_ = true;
      if (target_.name.empty() || (target_.exists && target_.isDirectory)) {
        intoDirectory_ = true;
        folderKnown_ = dos::ResolveDirectory(destination_, target_) == dos::kOk;
      } else {
        nameTemplate_ = target_.name;
      }
    }
    // The destination's folder, resolved once for all the copies into it.
    targetFolder_ = dos::FolderOf(target_);
    single_ = !intoDirectory_ && !dos::HasWildcards(nameTemplate_) && (joined_ || wildcardSource_);
    // Pairwise: each file of the first source with the files of the later ones that its name gives
    // through their names as templates, into the name the destination's template gives it.
    pairwise_ = joined_ && !single_ && dos::HasWildcards(sourcePatterns_[0].name) && !anyDevice_ && !intoDirectory_ &&
                destinationDevice_ == Device::None;
    defaultMode_ = single_ || pairwise_ ? Mode::Ascii : Mode::Binary;
    asciiDestination_ = IsAscii(items_.size() > 1 ? items_[1].names[0].mode : Mode::Unset);
    return true;
  }

  bool IsAscii(Mode mode) const { return (mode == Mode::Unset ? defaultMode_ : mode) == Mode::Ascii; }

  std::string TargetPath(const SourceFile& source) const {
    std::string name = dos::UpperName(dos::ApplyRenameTemplate(nameTemplate_, source.name));
    return JoinDosPath(target_.drive, target_.dosDir, name);
  }

  const dos::Location* KnownTargetFolder() const { return folderKnown_ ? &targetFolder_ : nullptr; }

  void ToDevice(const std::string& path) const {
    if (destinationDevice_ != Device::Con) return;
    int handle = -1;
    if (dos::OpenFile(path, dos::Access::Read, handle) != dos::kOk) return;
    char buffer[4096];
    for (;;) {
      uint32_t got = 0;
      if (dos::ReadFile(handle, buffer, sizeof buffer, got) != dos::kOk || got == 0) break;
      // The console itself, whatever the command's output is redirected to.
      hostdos::console::Write(std::string_view(buffer, got));
    }
    dos::CloseFile(handle);
  }

  void CopyFromConsole() {
    int handle = -1;
    std::string path = destination_.empty() ? std::string() : target_.DosPath();
    if (destinationDevice_ != Device::None || path.empty() || intoDirectory_) {
      OutLine(msg::kInvalidParameter);
      return;
    }
    uint16_t error = dos::CreateFile(path, 0, handle);
    if (error) {
      OutLine(CreateErrorMessage(error));
      ReportCount(0);
      return;
    }
    error = CopyStandardInput(handle);
    dos::CloseFile(handle);
    if (error) OutLine(CreateErrorMessage(error));
    ReportCount(error ? 0 : 1);
  }

  // Joins `parts` into `path` (or the destination device); a part that is the destination itself is
  // appended to. An existing destination that none of the parts is may first be asked about.
  uint16_t JoinInto(const std::vector<SourceFile>& parts, const std::string& path, bool listNames, bool& skipped) {
    skipped = false;
    bool ontoAPart =
        std::any_of(parts.begin(), parts.end(), [&](const SourceFile& part) { return SameFile(part.path, path); });
    bool asked = false;
    bool started = false;
    for (const SourceFile& source : parts) {
      if (listNames) OutLine(source.path);
      if (destinationDevice_ != Device::None) {
        ToDevice(source.path);
        started = true;
        continue;
      }
      if (!asked && !ontoAPart && ExistingFile(path)) {
        asked = true;
        OverwriteAnswer answer = DecideOverwrite(overwrite_, path);
        if (answer == OverwriteAnswer::All) overwrite_ = Overwrite::Quietly;
        cancelled_ = answer == OverwriteAnswer::Cancel;
        if (answer == OverwriteAnswer::No || cancelled_) {
          skipped = true;
          return dos::kOk;
        }
      }
      bool isDestination = SameFile(source.path, path);
      uint16_t error = dos::kOk;
      if (isDestination) {
        if (started) OutLine("Content of destination lost before copy");
        else if (IsAscii(source.mode)) error = CutAtCtrlZ(path);
      } else {
        error = CopyFileData(source.path, path, started, IsAscii(source.mode));
      }
      if (error) return error;
      started = true;
    }
    if (destinationDevice_ == Device::None && asciiDestination_) return AppendCtrlZ(path);
    return dos::kOk;
  }

  // All sources go into one file.
  void CopyIntoOne() {
    std::string path = destinationDevice_ == Device::None ? TargetPath(sources_.front()) : std::string();
    bool skipped = false;
    if (uint16_t error = JoinInto(sources_, path, wildcardSource_ || joined_, skipped)) {
      OutLine(CreateErrorMessage(error));
      ReportCount(0);
      return;
    }
    ReportCount(skipped ? 0 : 1);
  }

  void CopyPairwise() {
    int copied = 0;
    for (size_t i = 0; i < firstSourceFiles_ && !cancelled_; ++i) {
      std::vector<SourceFile> parts{sources_[i]};
      for (size_t later = 1; later < sourcePatterns_.size(); ++later) {
        const dos::Location& pattern = sourcePatterns_[later];
        std::string name = dos::UpperName(dos::ApplyRenameTemplate(pattern.name, sources_[i].name));
        std::string path = JoinDosPath(pattern.drive, pattern.dosDir, name);
        std::vector<dos::FindResult> found;
        if (dos::FindAll(path, 0, found) == dos::kOk)
          parts.push_back({path, name, SourceNames()[later].mode, -1, dos::FindResult()});
      }
      bool skipped = false;
      if (uint16_t error = JoinInto(parts, TargetPath(sources_[i]), true, skipped)) {
        OutLine(CreateErrorMessage(error));
        break;
      }
      if (!skipped) ++copied;
    }
    ReportCount(copied);
  }

  // Each file on its own, as a new file of a batch (CopyBatches). What this command prints and the
  // order of its effects stay those of copying one file after the other: what a source prints waits
  // until the copies before it are whole, a source that an earlier copy is to become is read only
  // once that copy is named, and an error names the copies before it before it is shown.
  void CopyEach() {
    CopyBatches batches(sources_.size(), destinationDevice_ != Device::None);
    std::vector<std::shared_ptr<const dos::ListedFolder>> openedFolders(sourceFolders_.size());
    int copied = 0;
    size_t added = 0;
    uint16_t error = dos::kOk;
    for (const SourceFile& source : sources_) {
      if (batches.FillFailed()) break;
      batches.Print(added, wildcardSource_ ? source.path + "\r\n" : std::string());
      batches.Show(batches.Whole());
      if (destinationDevice_ != Device::None) {
        ToDevice(source.path);
        ++copied;
        continue;
      }
      std::string path = TargetPath(source);
      bool becomes = batches.Becomes(source.path);
      if (becomes && (error = batches.Commit(true, copied))) break;
      dos::NewFileBatch& batch = batches.Newest();
      CopySource from{source.path, nullptr, nullptr, nullptr};
      if (source.folder >= 0) {
        size_t index = static_cast<size_t>(source.folder);
        from.folder = &sourceFolders_[index];
        // A listed source is opened on the fill thread, unless an earlier copy has just become it.
        if (!becomes && batch.FillsAside()) {
          if (!openedFolders[index]) openedFolders[index] = dos::OpenListedFolder(sourceFolders_[index]);
          from.opened = openedFolders[index];
          from.listed = &source.listed;
        }
      }
      if (overwrite_ != Overwrite::Quietly && ExistingFile(path, KnownTargetFolder()) && !SameFile(source.path, path)) {
        // The question comes after everything before it is whole and shown.
        if ((error = batches.Commit(true, copied))) break;
        batches.Show(SIZE_MAX);
        OverwriteAnswer answer = DecideOverwrite(overwrite_, path);
        if (answer == OverwriteAnswer::Cancel) break;
        if (answer == OverwriteAnswer::No) continue;
        if (answer == OverwriteAnswer::All) overwrite_ = Overwrite::Quietly;
      }
      bool ontoItself = false;
      error =
          CopyIntoBatch(batch, from, path, IsAscii(source.mode), asciiDestination_, ontoItself, KnownTargetFolder());
      if (error == dos::kInvalidFunction) {
        // Copied the old way, named at once: the earlier copies are named first.
        if ((error = batches.Commit(true, copied))) break;
        batches.Show(SIZE_MAX);
        ontoItself = SameFile(source.path, path);
        error =
            ontoItself ? static_cast<uint16_t>(dos::kOk) : CopyFileData(source.path, path, false, IsAscii(source.mode));
        if (!error && !ontoItself && asciiDestination_) error = AppendCtrlZ(path);
        if (error) break;
        if (ontoItself) OutLine(msg::kCopiedOntoItself);
        else ++copied;
        continue;
      }
      if (error) break;
      if (ontoItself) {
        batches.Print(added, std::string(msg::kCopiedOntoItself) + "\r\n");
        continue;
      }
      ++copied;
      ++added;
      if ((error = batches.Added(copied))) break;
    }
    // A copy that failed while it was filled ends the output after its own name, as it would have
    // at once; its error stands before one found later here.
    if (uint16_t failure = batches.Commit(true, copied); failure && (!error || batches.FillFailed())) error = failure;
    batches.Show(batches.FillFailed() ? batches.Whole() : SIZE_MAX);
    if (error) OutLine(CreateErrorMessage(error));
    ReportCount(copied);
  }

  std::vector<CopyItem> items_;
  Overwrite overwrite_;
  std::vector<SourceFile> sources_;
  std::vector<dos::Location> sourceFolders_;
  std::vector<dos::Location> sourcePatterns_;
  size_t firstSourceFiles_ = 0;
  bool joined_ = false, wildcardSource_ = false, fromConsole_ = false, anyDevice_ = false;
  std::string destination_;
  Device destinationDevice_ = Device::None;
  dos::Location target_;
  dos::Location targetFolder_;
  bool intoDirectory_ = false;
  bool folderKnown_ = false;  // `target_` holds the destination's folder
  std::string nameTemplate_ = "*.*";
  bool single_ = false, pairwise_ = false;
  Mode defaultMode_ = Mode::Binary;
  bool asciiDestination_ = false;
  bool cancelled_ = false;
};

}  // namespace

void CmdCopy(Shell& shell, std::string_view args) {
  std::vector<CopyItem> items;
  // "+,," after the only source: joined with nothing.
  std::string_view text = TrimRight(args);
  bool touch = false;
  if (text.ends_with(",,")) {
    std::string_view before = TrimRight(text.substr(0, text.size() - 2));
    if (before.ends_with('+')) {
      touch = true;
      text = before.substr(0, before.size() - 1);
    }
  }
  Overwrite overwrite = Overwrite::Unset;
  if (!CollectItems(text, items, overwrite)) return;
  if (touch) {
    if (items.size() != 1 || items[0].names.size() != 1) {
      OutLine(msg::kSyntaxError);
      return;
    }
    TouchFiles(items[0].names[0]);
    return;
  }
  if (overwrite == Overwrite::Unset) {
    std::vector<std::string> preset;
    if (std::optional<std::string> copycmd = hostdos::DosVariable("COPYCMD")) preset = SplitWords(*copycmd);
    for (const std::string& word : preset) overwrite = OverwriteSwitch(word, overwrite);
  }
  if (overwrite == Overwrite::Unset) overwrite = shell.InBatch() ? Overwrite::Quietly : Overwrite::AskWhereAnswered;
  if (overwrite == Overwrite::AskWhereAnswered && !QuestionCanBeAnswered()) overwrite = Overwrite::Quietly;
  if (items.empty()) {
    OutLine(msg::kRequiredParameterMissing);
    return;
  }
  if (items.size() > 2) {
    OutLine("Too many parameters");
    return;
  }
  if (items[0].names.empty() || (items.size() > 1 && items[1].names.size() != 1)) {
    OutLine(msg::kSyntaxError);
    return;
  }
  CopyCommand(std::move(items), overwrite).Run();
}

}  // namespace shell
