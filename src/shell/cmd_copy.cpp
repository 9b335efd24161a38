// COPY: files and wildcard sets, into a directory or onto names (a wildcard destination is a rename
// template), several sources joined with '+' or by a wildcard source onto one file, and wildcard
// sources joined pairwise ("copy *.txt + *.ref *.doc" makes each .DOC of the .TXT and the .REF of its
// name). "copy /b f +,," gives a file the time of now. An existing destination is overwritten after
// the question "Overwrite ... (Yes/No/All)?" at the command line and without one in a batch file; /Y
// and /-Y (also in COPYCMD, which the command line overrides) say not to ask or to ask. Hidden and
// system files are not found.
#include <sys/stat.h>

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
  int folder = -1;   // its folder among the resolved source folders, -1 for a device
  std::string hostEntry;  // its entry below the drive's folder, as listed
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
  uint16_t error = folder ? dos::ResolveIn(*folder, path.substr(path.find_last_of('\\') + 1), where)
                          : dos::Resolve(path, where);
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
      if (futimens(handle, nullptr) != 0) error = dos::kAccessDenied;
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
  const std::vector<CopyName>& sourceNames = items[0].names;
  if (sourceNames.empty() || (items.size() > 1 && items[1].names.size() != 1)) {
    OutLine(msg::kSyntaxError);
    return;
  }
  bool joined = sourceNames.size() > 1;
  bool wildcardSource = false;
  bool fromConsole = sourceNames.size() == 1 && DeviceOf(sourceNames[0].name) == Device::Con;

  // Every source file, in order; the resolved name of each source (for a pairwise join), and how
  // many of the files the first source gave.
  std::vector<SourceFile> sources;
  std::vector<dos::Location> sourceFolders;
  std::vector<dos::Location> sourcePatterns;
  size_t firstSourceFiles = 0;
  bool anyDevice = false;
  for (const CopyName& source : sourceNames) {
    if (&source == &sourceNames[0] + 1) firstSourceFiles = sources.size();
    const std::string& sourceName = source.name;
    if (fromConsole) break;
    if (std::string device = DeviceNameOf(sourceName); !device.empty()) {
      // A device other than CON reads as empty ("copy nul empty.txt").
      sources.push_back({device, device, source.mode, -1, std::string()});
      anyDevice = true;
      sourcePatterns.emplace_back();
      continue;
    }
    dos::Location where;
    bool wholeDirectory = false;
    uint16_t error = ResolveSource(sourceName, where, wholeDirectory);
    if (error == dos::kInvalidDrive || error == dos::kPathNotFound) {
      OutLine(PathErrorMessage(error));
      ReportCount(0);
      return;
    }
    sourcePatterns.push_back(where);
    wildcardSource = wildcardSource || wholeDirectory || dos::HasWildcards(where.name);
    std::vector<dos::FindResult> matches;
    if (dos::FindAll(where.DosPath(), 0, matches) != dos::kOk) {
      if (!joined) {
        OutLine(std::string(msg::kFileNotFound) + " - " + sourceName);
        ReportCount(0);
        return;
      }
      continue;
    }
    sourceFolders.push_back(dos::FolderOf(where));
    int index = static_cast<int>(sourceFolders.size()) - 1;
    for (const dos::FindResult& match : matches)
      sources.push_back({JoinDosPath(where.drive, where.dosDir, match.name), match.name, source.mode, index,
                         match.hostEntry});
  }
  if (sourceNames.size() == 1) firstSourceFiles = sources.size();
  if (sources.empty() && !fromConsole) {
    OutLine(std::string(msg::kFileNotFound) + " - " + sourceNames[0].name);
    ReportCount(0);
    return;
  }

  // The destination: a directory that receives the files, or a name (or rename template).
  std::string destination = items.size() > 1 ? items[1].names[0].name : std::string();
  Device destinationDevice = destination.empty() ? Device::None : DeviceOf(destination);
  dos::Location target;
  bool intoDirectory = false;
  bool folderKnown = false;  // `target` holds the destination's folder
  std::string nameTemplate = "*.*";
  if (destinationDevice != Device::None) {
    // NUL swallows the files; CON shows them.
  } else if (destination.empty()) {
    if (joined) {
      destination = sources.front().path;  // "copy a+b" appends b to a
    } else {
      intoDirectory = true;
      folderKnown = dos::ResolveDirectory(CurrentDirectoryPath(), target) == dos::kOk;
    }
  }
  if (destinationDevice == Device::None && !destination.empty()) {
    uint16_t error = dos::Resolve(destination, target);
    if (error) {
      OutLine(PathErrorMessage(error));
      ReportCount(0);
      return;
    }
    folderKnown = true;
    if (target.name.empty() || (target.exists && target.isDirectory)) {
      intoDirectory = true;
      folderKnown = dos::ResolveDirectory(destination, target) == dos::kOk;
    } else {
      nameTemplate = target.name;
    }
  }
  // The destination's folder, resolved once for all the copies into it.
  const dos::Location targetFolder = dos::FolderOf(target);
  bool single = !intoDirectory && !dos::HasWildcards(nameTemplate) && (joined || wildcardSource);
  // Pairwise: each file of the first source with the files of the later ones that its name gives
  // through their names as templates, into the name the destination's template gives it.
  bool pairwise = joined && !single && dos::HasWildcards(sourcePatterns[0].name) && !anyDevice && !intoDirectory &&
                  destinationDevice == Device::None;
  Mode defaultMode = single || pairwise ? Mode::Ascii : Mode::Binary;
  auto isAscii = [&](Mode mode) { return (mode == Mode::Unset ? defaultMode : mode) == Mode::Ascii; };
  bool asciiDestination = isAscii(items.size() > 1 ? items[1].names[0].mode : Mode::Unset);

  auto targetPath = [&](const SourceFile& source) {
    std::string name = dos::UpperName(dos::ApplyRenameTemplate(nameTemplate, source.name));
    return JoinDosPath(target.drive, target.dosDir, name);
  };
  auto toDevice = [&](const std::string& path) {
    if (destinationDevice == Device::Con) {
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
  };

  int copied = 0;
  if (fromConsole) {
    int handle = -1;
    std::string path = destination.empty() ? std::string() : target.DosPath();
    if (destinationDevice != Device::None || path.empty() || intoDirectory) {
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
    return;
  }

  // Joins `parts` into `path` (or the destination device); a part that is the destination itself is
  // appended to. An existing destination that none of the parts is may first be asked about.
  bool cancelled = false;
  auto joinInto = [&](const std::vector<SourceFile>& parts, const std::string& path, bool listNames,
                      bool& skipped) -> uint16_t {
    skipped = false;
    bool ontoAPart = std::any_of(parts.begin(), parts.end(),
                                 [&](const SourceFile& part) { return SameFile(part.path, path); });
    bool asked = false;
    bool started = false;
    for (const SourceFile& source : parts) {
      if (listNames) OutLine(source.path);
      if (destinationDevice != Device::None) {
        toDevice(source.path);
        started = true;
        continue;
      }
      if (!asked && !ontoAPart && ExistingFile(path)) {
        asked = true;
        OverwriteAnswer answer = DecideOverwrite(overwrite, path);
        if (answer == OverwriteAnswer::All) overwrite = Overwrite::Quietly;
        cancelled = answer == OverwriteAnswer::Cancel;
        if (answer == OverwriteAnswer::No || cancelled) {
          skipped = true;
          return dos::kOk;
        }
      }
      bool isDestination = SameFile(source.path, path);
      uint16_t error = dos::kOk;
      if (isDestination) {
        if (started) OutLine("Content of destination lost before copy");
        else if (isAscii(source.mode)) error = CutAtCtrlZ(path);
      } else {
        error = CopyFileData(source.path, path, started, isAscii(source.mode));
      }
      if (error) return error;
      started = true;
    }
    if (destinationDevice == Device::None && asciiDestination) return AppendCtrlZ(path);
    return dos::kOk;
  };

  if (single) {
    // All sources go into one file.
    std::string path = destinationDevice == Device::None ? targetPath(sources.front()) : std::string();
    bool skipped = false;
    if (uint16_t error = joinInto(sources, path, wildcardSource || joined, skipped)) {
      OutLine(CreateErrorMessage(error));
      ReportCount(0);
      return;
    }
    ReportCount(skipped ? 0 : 1);
    return;
  }

  if (pairwise) {
    for (size_t i = 0; i < firstSourceFiles && !cancelled; ++i) {
      std::vector<SourceFile> parts{sources[i]};
      for (size_t later = 1; later < sourcePatterns.size(); ++later) {
        const dos::Location& pattern = sourcePatterns[later];
        std::string name = dos::UpperName(dos::ApplyRenameTemplate(pattern.name, sources[i].name));
        std::string path = JoinDosPath(pattern.drive, pattern.dosDir, name);
        std::vector<dos::FindResult> found;
        if (dos::FindAll(path, 0, found) == dos::kOk)
          parts.push_back({path, name, sourceNames[later].mode, -1, std::string()});
      }
      bool skipped = false;
      if (uint16_t error = joinInto(parts, targetPath(sources[i]), true, skipped)) {
        OutLine(CreateErrorMessage(error));
        break;
      }
      if (!skipped) ++copied;
    }
    ReportCount(copied);
    return;
  }

  // Each copy is made as a new file of a batch; a batch takes its names with one commit of the data
  // of all its files. Each batch fills its files on a thread of its own while this one goes on with
  // the lookups, and two batches take turns: one is filled while the one before it is committed
  // and named. What this command prints and the order of its effects stay those of copying one file
  // after the other: what a source prints waits until the copies before it are whole, a source that
  // an earlier copy is to become is read only once that copy is named, and an error names the
  // copies before it before it is shown. Where file changes are counted (a test cutting the session
  // off at each), one batch is filled and named at a time, so the changes come in one order.
  // Room for the files of both batches, made while this is the only thread (before the batches').
  std::optional<dos::DescriptorRoom> room;
  if (sources.size() > 1 && destinationDevice == Device::None)
    room.emplace(static_cast<int>(std::min(sources.size(), 2 * kMostBatchFiles) + kOtherDescriptors));
  const size_t batchFiles = BatchFiles(room ? room->Size() : 1024);
  dos::NewFileBatch batches[2];
  size_t newest = 0;  // the batch copies are added to; the other is older, when it holds any
  bool takeTurns = sources.size() > batchFiles && !dos::FileChangesCounted();
  if (sources.size() > 1 && destinationDevice == Device::None) {
    batches[0].FillAside();
    if (takeTurns) batches[1].FillAside();
  }
  std::vector<std::shared_ptr<const SourceFolder>> openedFolders(sourceFolders.size());
  struct Waiting {
    size_t copiesBefore;  // copies added before the source's
    std::string text;
  };
  std::deque<Waiting> waiting;
  size_t added = 0;
  size_t named = 0;
  auto show = [&](size_t whole) {
    for (; !waiting.empty() && waiting.front().copiesBefore <= whole; waiting.pop_front()) Out(waiting.front().text);
  };
  // The copies whole so far, in order.
  auto whole = [&] {
    const dos::NewFileBatch& older = batches[1 - newest];
    size_t count = named + older.FilledInOrder();
    return older.FilledInOrder() == older.Size() ? count + batches[newest].FilledInOrder() : count;
  };
  auto fillFailed = [&] { return batches[0].FillFailed() || batches[1].FillFailed(); };
  // Commits the older batch, then the newest when `all`; a failure drops the copies after it. The
  // newest one's data goes to the disk while the older one's files are named.
  auto commit = [&](bool all) {
    if (all && takeTurns) batches[newest].CommitDataAside();
    uint16_t failure = dos::kOk;
    for (dos::NewFileBatch* batch : {&batches[1 - newest], &batches[newest]}) {
      if (failure || (!all && batch == &batches[newest])) {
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
      named += count;
      copied -= static_cast<int>(pending - count);
    }
    return failure;
  };
  uint16_t error = dos::kOk;
  for (const SourceFile& source : sources) {
    if (fillFailed()) break;
    waiting.push_back({added, wildcardSource ? source.path + "\r\n" : std::string()});
    show(whole());
    if (destinationDevice != Device::None) {
      toDevice(source.path);
      ++copied;
      continue;
    }
    std::string path = targetPath(source);
    bool becomes = batches[0].Becomes(source.path) || batches[1].Becomes(source.path);
    if (becomes && (error = commit(true))) break;
    dos::NewFileBatch& batch = batches[newest];
    CopySource from{source.path, nullptr, nullptr, std::string()};
    if (source.folder >= 0) {
      size_t index = static_cast<size_t>(source.folder);
      from.folder = &sourceFolders[index];
      // A listed source is opened on the fill thread, unless an earlier copy has just become it.
      if (!becomes && batch.FillsAside()) {
        if (!openedFolders[index]) openedFolders[index] = OpenSourceFolder(sourceFolders[index]);
        from.opened = openedFolders[index];
        from.hostEntry = source.hostEntry;
      }
    }
    if (overwrite != Overwrite::Quietly && ExistingFile(path, folderKnown ? &targetFolder : nullptr) &&
        !SameFile(source.path, path)) {
      // The question comes after everything before it is whole and shown.
      if ((error = commit(true))) break;
      show(SIZE_MAX);
      OverwriteAnswer answer = DecideOverwrite(overwrite, path);
      if (answer == OverwriteAnswer::Cancel) break;
      if (answer == OverwriteAnswer::No) continue;
      if (answer == OverwriteAnswer::All) overwrite = Overwrite::Quietly;
    }
    bool ontoItself = false;
    error = CopyIntoBatch(batch, from, path, isAscii(source.mode), asciiDestination, ontoItself,
                          folderKnown ? &targetFolder : nullptr);
    if (error == dos::kInvalidFunction) {
      // Copied the old way, named at once: the earlier copies are named first.
      if ((error = commit(true))) break;
      show(SIZE_MAX);
      ontoItself = SameFile(source.path, path);
      error = ontoItself ? static_cast<uint16_t>(dos::kOk) : CopyFileData(source.path, path, false, isAscii(source.mode));
      if (!error && !ontoItself && asciiDestination) error = AppendCtrlZ(path);
      if (error) break;
      if (ontoItself) OutLine(msg::kCopiedOntoItself);
      else ++copied;
      continue;
    }
    if (error) break;
    if (ontoItself) {
      waiting.push_back({added, std::string(msg::kCopiedOntoItself) + "\r\n"});
      continue;
    }
    ++copied;
    ++added;
    if (batch.Size() >= batchFiles) {
      // The older batch is named while this one is still filled and its data committed, and the
      // next copies go to the older one.
      if (takeTurns) batch.CommitDataAside();
      if ((error = commit(!takeTurns))) break;
      if (takeTurns) newest = 1 - newest;
    }
  }
  // A copy that failed while it was filled ends the output after its own name, as it would have
  // at once; its error stands before one found later here.
  if (uint16_t failure = commit(true); failure && (!error || fillFailed())) error = failure;
  show(fillFailed() ? whole() : SIZE_MAX);
  if (error) OutLine(CreateErrorMessage(error));
  ReportCount(copied);
}

}  // namespace shell
