#include "pkunzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <unordered_set>

#include "central_directory.h"
#include "command_line.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "dos/folder_hold.h"
#include "dos/worker_threads.h"
#include "dos_support.h"
#include "exit_codes.h"
#include "file_install.h"
#include "member_inflate.h"
#include "member_listing.h"
#include "member_names.h"
#include "zip_library.h"
#include "zip_reader.h"

namespace archivers {

namespace dos = hostdos::dos;
using dos::WorkerThreads;

namespace {

// Filling files on two threads beside the one that decides and names them: a third brings no more.
constexpr int kFillThreads = 2;
// Members handed on and not yet filled, at most (each holds a descriptor).
constexpr size_t kMostPending = 64;
// Members filled and waiting for the commit of their data before they are named, at most: each
// holds a descriptor, and each commit (a syncfs) costs as much as writing back many small files, so
// as many as the descriptors allow wait for one.
constexpr size_t kMostFilled = 4096;
// Descriptors the run leaves for everything else it holds open.
constexpr size_t kOtherDescriptors = 256;

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& p) { return dos::MatchesPattern(p, name); });
}

std::vector<std::string> NamePatterns(const std::vector<std::string>& given) {
  std::vector<std::string> patterns;
  for (const std::string& pattern : given) patterns.push_back(dos::UpperName(NamePart(pattern)));
  return patterns;
}

// The word after the ZIP file names the target directory when it looks like one: it ends in "\" or
// ":", names an existing directory, or holds a path without wildcards.
bool IsTargetWord(const std::string& word) {
  if (word.back() == '\\' || word.back() == ':') return true;
  dos::Location location;
  if (dos::ResolveDirectory(word, location) == dos::kOk) return true;
  return word.find('\\') != std::string::npos && !dos::HasWildcards(word);
}

class Extraction {
 public:
  Extraction(const UnzipCommand& command, const Report& report) : command_(command), report_(report) {}

  int Run();

 private:
  // A member handed to a worker thread to be filled, named here once the members before it are.
  struct Pending : WorkerThreads::Job {
    void Run(int worker) override { status = owner->Fill(*this, worker); }
    Extraction* owner = nullptr;
    const Member* member = nullptr;
    size_t index = 0;  // in the archive
    dos::Location location;
    std::string name;  // its DOS name in capitals
    std::string dosPath;
    std::string key;  // its DOS path in capitals, to find a later member of the same name
    bool mayReplace = false;
    InstallFolder folder;
    ExtractStatus status = ExtractStatus::Ok;
    dos::NewHostFile file;
    std::vector<std::string> after;  // lines of the later members, printed once this one is done
    int selected = 0;                // the counts once it was decided
    bool warned = false;
  };

  // A member filled without a name, named once the data of all such members is on the disk.
  struct Filled {
    InstallFolder folder;
    dos::NewHostFile file;
    bool mayReplace = false;
    dos::Location location;
    std::string name;
    std::string dosPath;
    std::string key;
    const Member* member = nullptr;
  };

  // Prints a line in the order of the members it belongs to: after those still pending.
  void Say(const std::string& line) {
    if (pending_.empty() || completing_) {
      report_(line);
    } else {
      pending_.back().after.push_back(line);
    }
  }
  void Warn(const std::string& text) {
    Say("PKUNZIP: Warning! " + text);
    warned_ = true;
  }
  // Makes the stored directories below the target (-d); false when one cannot be made or the
  // members before it ended the run.
  bool MemberDirectory(const std::vector<std::string>& components, const std::string& shown, dos::Location& directory);
  // -t: every selected member decompressed and its CRC checked, nothing written.
  int Test(const ZipReader& reader, const std::string& archiveDos);
  void ShowComment(int fd);
  // Decides the member and extracts it (or hands it on to be filled); fatal_ set ends the run.
  void ExtractMember(const Member& member, size_t index);
  // Whether the existing file at `location` may be replaced by the member (-n, -f, -o, its
  // attributes); false when the member is skipped, with the reason said where it is one.
  bool MayReplace(const Member& member, const dos::Location& location, const std::string& name,
                  const std::string& dosPath);
  // What the outcome of extracting a member means: its report, the index and its attributes.
  void Finish(ExtractStatus status, const dos::Location& location, const std::string& name, const std::string& dosPath,
              const Member& member);

  // Hands the member on to a worker thread; false when it is extracted here.
  bool HandOn(const Member& member, size_t index, const dos::Location& location, const std::string& name,
              const std::string& dosPath, bool mayReplace);
  ExtractStatus Fill(Pending& pending, int worker);
  // Takes back the first pending member, waiting for it: names it and prints what it and the ones
  // after it said.
  void CompleteFirst();
  // Completes every pending member and names every filled one. False when the decision under way is
  // void: the run ended, or it goes on from an earlier member (next_).
  bool Settle();
  // Completes every pending member only; the same answer as Settle.
  bool CompletePending();
  // Keeps a filled member for naming; names all kept ones once there are many.
  void KeepFilled(Filled filled);
  // Commits the data of the filled members, then names them in order; nothing is named when the
  // disk did not take their data.
  void NameFilledMembers();

  const UnzipCommand& command_;
  const Report& report_;
  const ZipReader* reader_ = nullptr;
  std::vector<dos::Location> folders_;  // the target directory, then the last member's stored folders
  std::vector<std::string> made_;       // the stored names of those folders
  std::vector<std::string> patterns_;   // the member patterns as given, the target word taken out
  std::vector<std::string> includes_, excludes_;
  int selected_ = 0;
  bool warned_ = false;
  int fatal_ = kUnzipOk;
  bool installed_ = false;
  size_t next_ = 0;  // the next member to decide

  // Filling on worker threads: the members handed on, in archive order.
  std::deque<Pending> pending_;
  std::unordered_set<std::string> pendingKeys_;  // of the pending and the filled members
  std::vector<Filled> filled_;
  size_t mostPending_ = 1;   // members handed on and not yet filled at most
  size_t mostFilled_ = 1;    // filled members named together at most
  bool completing_ = false;  // lines go out at once while the first pending member is completed
  bool serial_ = false;      // no worker threads (none could be started, or the disk is nearly full)
  std::vector<std::unique_ptr<MemberInflater>> inflaters_;  // one for each worker, and one for this thread
  std::unique_ptr<WorkerThreads> workers_;                  // last: its threads end before what they use goes
};

bool Extraction::MemberDirectory(const std::vector<std::string>& components, const std::string& shown,
                                 dos::Location& directory) {
  size_t depth = command_.keepPaths ? components.size() - 1 : 0;
  // Members of one folder follow each other: the folders of the last member are reused as far as
  // they agree, so each folder is looked up (or made) once, not once per level of every member.
  size_t kept = 0;
  while (kept < depth && kept < made_.size() && made_[kept] == components[kept]) ++kept;
  made_.resize(kept);
  folders_.resize(kept + 1);
  for (size_t i = kept; i < depth; ++i) {
    std::string name = ShortNameFor(components[i]);
    dos::Location step;
    bool found = !name.empty() && dos::ResolveIn(folders_[i], name, step) == dos::kOk;
    // A folder is made only once the members before it are in place, as the run would end before it
    // if one of them failed; one of them may have made that name.
    if (found && !step.exists && (!pending_.empty() || !filled_.empty())) {
      if (!Settle()) return false;
      found = dos::ResolveIn(folders_[i], name, step) == dos::kOk;
    }
    if (!found || step.isDevice || (!step.exists && dos::MakeDirectory(step) != dos::kOk) ||
        (!step.exists && dos::ResolveIn(folders_[i], name, step) != dos::kOk) || !step.isDirectory) {
      Warn("Can't create the directory of " + shown);
      return false;
    }
    folders_.push_back(dos::AsDirectory(step));
    made_.push_back(components[i]);
  }
  directory = folders_[depth];
  return true;
}

bool Extraction::MayReplace(const Member& member, const dos::Location& location, const std::string& name,
                            const std::string& dosPath) {
  bool onlyNewer = command_.newer || command_.freshen;
  if (location.isDirectory) {
    Warn("Skipped " + dos::UpperName(name) + ": a directory of that name exists");
    return false;
  }
  if (onlyNewer) {
    // DOS keeps times to two seconds: a member is newer only beyond that.
    dos::EntryFacts facts;
    if (dos::FactsOf(location, facts) && member.mtime <= facts.modified + 1) return false;
  } else if (!command_.overwrite) {
    Warn("Skipped " + dos::UpperName(name) + ": the file exists (-o overwrites it)");
    return false;
  }
  uint8_t attributes = 0;
  if (dos::GetAttributes(dosPath, attributes) != dos::kOk ||
      (attributes & (dos::kReadOnly | dos::kHidden | dos::kSystem)) != 0) {
    Warn("Skipped " + dos::UpperName(name) + ": the existing file is read-only, hidden or system");
    return false;
  }
  return true;
}

void Extraction::ExtractMember(const Member& member, size_t index) {
  std::string shown = Printable(member.name);
  std::optional<std::vector<std::string>> components = MemberComponents(member.name);
  if (!components) {
    // A stored path that climbs or names a drive: with its paths dropped the member lands in the
    // target under its name alone; recreating its path (-d) would leave the target, so it is refused.
    std::string leaf = LeafOf(member.name);
    if (command_.keepPaths || leaf.empty()) {
      Warn("Skipped " + shown + ": its path leads outside the target directory");
      return;
    }
    components = std::vector<std::string>{leaf};
  }
  bool isDirectory = components->back().empty();
  if (isDirectory && !command_.keepPaths) return;
  std::string name = isDirectory ? "" : ShortNameFor(components->back());
  if (!isDirectory) {
    if (name.empty()) {
      Warn("Skipped " + shown + ": no DOS name can be made of it");
      return;
    }
    std::string upper = dos::UpperName(name);
    if (!includes_.empty() && !MatchesAny(includes_, upper)) return;
    if (MatchesAny(excludes_, upper)) return;
  }
  ++selected_;
  if (member.encrypted && !isDirectory) {
    Warn(dos::UpperName(name) + " is encrypted: skipped");
    return;
  }
  dos::Location directory;
  if (!MemberDirectory(*components, shown, directory) || isDirectory) return;

  std::string dosPath = JoinDos(DirectoryDosPath(directory), name);
  // A member of the same name still pending is in place before this one is looked up.
  if (pendingKeys_.count(dos::UpperName(dosPath)) != 0 && !Settle()) return;
  dos::Location location;
  if (dos::ResolveIn(directory, name, location) != dos::kOk || dos::IsReadOnlyDrive(location.drive)) {
    Warn("Can't create " + dosPath);
    return;
  }
  if (location.isDevice) {
    Warn("Skipped " + dos::UpperName(name) + ": that is the name of a DOS device");
    return;
  }
  if (!location.exists && command_.freshen) return;  // -f renews only files that exist
  if (location.exists && !MayReplace(member, location, name, dosPath)) return;
  bool mayReplace = location.exists || command_.overwrite;
  if (HandOn(member, index, location, dos::UpperName(name), dosPath, mayReplace)) return;
  if (!CompletePending()) return;  // the members before it come first
  Say((member.method == 0 ? "  Extracting: " : "  Inflating: ") + dos::UpperName(name));
  auto fill = [&](int fd) { return reader_->ExtractTo(member, fd); };
  Filled filled;
  ExtractStatus status = OpenInstallFolder(location, filled.folder)
                             ? FillNewFile(filled.folder, member.mtime, fill, filled.file)
                             : ExtractStatus::WriteError;
  if (status != ExtractStatus::Ok) {
    Finish(status, location, dos::UpperName(name), dosPath, member);
    return;
  }
  filled.mayReplace = mayReplace;
  filled.location = location;
  filled.name = dos::UpperName(name);
  filled.dosPath = dosPath;
  filled.key = dos::UpperName(dosPath);
  filled.member = &member;
  pendingKeys_.insert(filled.key);
  KeepFilled(std::move(filled));
}

void Extraction::KeepFilled(Filled filled) {
  filled_.push_back(std::move(filled));
  if (filled_.size() >= mostFilled_) NameFilledMembers();
}

void Extraction::NameFilledMembers() {
  if (filled_.empty()) return;
  std::vector<int> files;
  for (const Filled& filled : filled_) files.push_back(filled.file.Get());
  bool committed = dos::CommitNewFiles(files);
  if (!committed) Warn("Can't commit the unpacked files to the disk");
  bool wasCompleting = completing_;
  completing_ = true;
  for (Filled& filled : filled_) {
    ExtractStatus status =
        committed ? NameFilled(filled.folder, std::move(filled.file), filled.mayReplace) : ExtractStatus::WriteError;
    Finish(status, filled.location, filled.name, filled.dosPath, *filled.member);
    pendingKeys_.erase(filled.key);
  }
  completing_ = wasCompleting;
  filled_.clear();
}

void Extraction::Finish(ExtractStatus status, const dos::Location& location, const std::string& name,
                        const std::string& dosPath, const Member& member) {
  switch (status) {
    case ExtractStatus::Ok:
      installed_ = true;
      dos::NoteFolderChange(location, true);
      if ((member.dosAttributes & (dos::kReadOnly | dos::kHidden | dos::kSystem)) != 0) {
        dos::SetAttributes(dosPath, member.dosAttributes | dos::kArchive);
      }
      return;
    case ExtractStatus::CrcError: Warn(name + " failed the CRC check; not written"); return;
    case ExtractStatus::Unsupported:
      Warn(name + " uses an unsupported compression method or encryption; not written");
      return;
    case ExtractStatus::Truncated:
      Say("PKUNZIP: Unexpected end of ZIP file in " + name);
      fatal_ = kUnzipUnexpectedEnd;
      return;
    case ExtractStatus::DiskFull:
      Say("PKUNZIP: Disk full while writing " + dosPath);
      fatal_ = kUnzipDiskFull;
      return;
    case ExtractStatus::Damaged:
    case ExtractStatus::ReadError: Warn(name + " is damaged; not written"); return;
    case ExtractStatus::WriteError: Warn("Can't write " + dosPath); return;
    case ExtractStatus::Exists:  // made by someone else since it was looked up
      Warn("Skipped " + name + ": the file exists (-o overwrites it)");
      return;
  }
}

bool Extraction::HandOn(const Member& member, size_t index, const dos::Location& location, const std::string& name,
                        const std::string& dosPath, bool mayReplace) {
  // Members libzip must read stay here.
  if (serial_ || !member.direct) return false;
  if (!workers_) {
    // On a single processor threads of their own only take turns with this one.
    workers_ = std::make_unique<WorkerThreads>(std::min(kFillThreads, dos::SpareProcessors()));
    for (int i = 0; i <= workers_->Count(); ++i) inflaters_.push_back(std::make_unique<MemberInflater>());
    if (workers_->Count() == 0) {
      serial_ = true;  // no thread to be had: the old way
      return false;
    }
  }
  // The report line goes out now when nothing is pending, else after the members before it.
  Say((member.method == 0 ? "  Extracting: " : "  Inflating: ") + name);
  Pending& pending = pending_.emplace_back();
  if (!OpenInstallFolder(location, pending.folder)) {
    pending_.pop_back();
    Finish(ExtractStatus::WriteError, location, name, dosPath, member);
    return true;
  }
  pending.owner = this;
  pending.member = &member;
  pending.index = index;
  pending.location = location;
  pending.name = name;
  pending.dosPath = dosPath;
  pending.key = dos::UpperName(dosPath);
  pending.mayReplace = mayReplace;
  pending.selected = selected_;
  pending.warned = warned_;
  pendingKeys_.insert(pending.key);
  workers_->Give(pending);
  // Members filled meanwhile are named now; never more than a few wait (each holds a descriptor).
  while (!pending_.empty() && (pending_.size() > mostPending_ || WorkerThreads::Done(pending_.front())))
    CompleteFirst();
  return true;
}

ExtractStatus Extraction::Fill(Pending& pending, int worker) {
  MemberInflater& inflater = *inflaters_[static_cast<size_t>(worker)];
  return FillNewFile(
      pending.folder, pending.member->mtime,
      [&](int fd) { return reader_->ExtractDirect(*pending.member, fd, inflater); }, pending.file);
}

void Extraction::CompleteFirst() {
  Pending& first = pending_.front();
  workers_->Wait(first);
  ExtractStatus status = first.status;
  if (status == ExtractStatus::DiskFull && pending_.size() > 1) {
    // The members filled after it may have taken the room it lacked: they are dropped (nothing of
    // them stays), it is filled once more alone, and the run goes on from the next one without
    // worker threads, as it would have.
    workers_->Cancel();
    while (pending_.size() > 1) {
      pendingKeys_.erase(pending_.back().key);
      pending_.pop_back();
    }
    first.after.clear();
    selected_ = first.selected;
    warned_ = first.warned;
    next_ = first.index + 1;
    serial_ = true;
    first.file.Drop();
    status = FillNewFile(
        first.folder, first.member->mtime, [&](int fd) { return reader_->ExtractTo(*first.member, fd); }, first.file);
  }
  completing_ = true;
  bool kept = status == ExtractStatus::Ok;
  if (kept) {
    Filled filled;
    filled.folder = std::move(first.folder);
    filled.file = std::move(first.file);
    filled.mayReplace = first.mayReplace;
    filled.location = first.location;
    filled.name = first.name;
    filled.dosPath = first.dosPath;
    filled.key = first.key;
    filled.member = first.member;
    KeepFilled(std::move(filled));
  } else {
    // The members filled before it are named first, as they would be without it.
    NameFilledMembers();
    Finish(status, first.location, first.name, first.dosPath, *first.member);
  }
  if (fatal_ == kUnzipOk) {
    for (const std::string& line : first.after) report_(line);
  }
  completing_ = false;
  if (!kept) pendingKeys_.erase(first.key);
  pending_.pop_front();
  if (fatal_ != kUnzipOk) {
    // The run ends here: the members after it are dropped unnamed and what they said is not said.
    workers_->Cancel();
    pending_.clear();
    pendingKeys_.clear();
  }
}

bool Extraction::CompletePending() {
  size_t from = next_;
  while (!pending_.empty()) CompleteFirst();
  return fatal_ == kUnzipOk && next_ == from;
}

bool Extraction::Settle() {
  bool goesOn = CompletePending();
  NameFilledMembers();
  return goesOn;
}

// The archive's comment, after the archive's name, as PKUNZIP shows it: its lines up to a Ctrl-Z,
// each made safe to print.
void Extraction::ShowComment(int fd) {
  struct stat info;
  if (::fstat(fd, &info) != 0) return;
  std::string comment = ArchiveComment(fd, static_cast<uint64_t>(info.st_size));
  comment.resize(std::min(comment.find('\x1a'), comment.size()));
  while (!comment.empty() && (comment.back() == '\n' || comment.back() == '\r')) comment.pop_back();
  for (size_t start = 0; start < comment.size();) {
    size_t end = std::min(comment.find('\n', start), comment.size());
    std::string_view line(comment.data() + start, end - start);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    report_(Printable(line));
    start = end + 1;
  }
}

int Extraction::Test(const ZipReader& reader, const std::string& archiveDos) {
  dos::File sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (const Member& member : reader.members()) {
    std::string name = LeafOf(member.name);
    if (name.empty() || !MemberSelected(member, patterns_) || MatchesAny(excludes_, dos::UpperName(ShortNameFor(name))))
      continue;
    ++selected_;
    if (member.encrypted) {
      Warn(Printable(member.name) + " is encrypted: skipped");
      continue;
    }
    ExtractStatus status = reader.ExtractTo(member, sink.Get());
    std::string line = "Testing: " + Printable(member.name);
    switch (status) {
      case ExtractStatus::Ok: report_(line + "   OK"); break;
      case ExtractStatus::CrcError: Warn(line.substr(9) + " fails CRC check"); break;
      case ExtractStatus::Unsupported: Warn(line.substr(9) + " uses an unsupported method or encryption"); break;
      case ExtractStatus::Truncated:
        report_("PKUNZIP: Unexpected end of ZIP file in " + Printable(member.name));
        return kUnzipUnexpectedEnd;
      default: Warn(line.substr(9) + " is damaged"); break;
    }
  }
  if (selected_ == 0) {
    report_("PKUNZIP: No file(s) found");
    return kUnzipNoFiles;
  }
  if (!warned_) report_("No errors detected in compressed data of " + archiveDos + ".");
  return warned_ ? kUnzipWarning : kUnzipOk;
}

int Extraction::Run() {
  // Room for the descriptors of every filled and pending member, made while one thread runs.
  dos::DescriptorRoom room(static_cast<int>(kMostFilled + kMostPending + kOtherDescriptors));
  // With few descriptors allowed, half of them stay for the rest.
  size_t descriptors = static_cast<size_t>(std::max(room.Size(), 8));
  size_t forMembers = descriptors - std::min(kOtherDescriptors, descriptors / 2);
  mostPending_ = std::clamp(forMembers / 4, size_t{1}, kMostPending);
  mostFilled_ = std::clamp(forMembers - mostPending_, size_t{1}, kMostFilled);
  dos::Location archive;
  dos::File archiveFile;
  if (dos::Resolve(command_.archive, archive) != dos::kOk || !archive.exists || archive.isDirectory ||
      archive.isDevice || dos::OpenFile(archive, dos::Access::Read, archiveFile) != dos::kOk) {
    report_("PKUNZIP: ZIP file not found: " + dos::UpperName(command_.archive));
    return kUnzipNotFound;
  }
  patterns_ = command_.rest;
  std::string targetWord = ".";
  if (!patterns_.empty() && IsTargetWord(patterns_.front())) {
    targetWord = patterns_.front();
    patterns_.erase(patterns_.begin());
  }
  includes_ = NamePatterns(patterns_);
  excludes_ = NamePatterns(command_.excludes);

  std::unique_ptr<ZipReader> reader;
  switch (ZipReader::Open(archiveFile.Get(), reader)) {
    case OpenStatus::Ok: break;
    case OpenStatus::NotFound: report_("PKUNZIP: ZIP file not found: " + archive.DosPath()); return kUnzipNotFound;
    case OpenStatus::Truncated:
      report_("PKUNZIP: Unexpected end of ZIP file " + archive.DosPath());
      return kUnzipUnexpectedEnd;
    case OpenStatus::OutOfMemory: report_("PKUNZIP: Out of memory"); return kUnzipOutOfMemory;
    case OpenStatus::NotZip:
    case OpenStatus::Damaged:
    case OpenStatus::ReadError:
      report_("PKUNZIP: " + archive.DosPath() + " is not a ZIP file or is damaged");
      return kUnzipZipError;
    case OpenStatus::NoLibrary:
      report_("PKUNZIP: " + archive.DosPath() +
              " needs the ZIP library, which cannot be loaded: " + ZipLibrary::Problem());
      return kUnzipZipError;
  }

  report_("Searching ZIP: " + archive.DosPath());
  ShowComment(archiveFile.Get());
  if (command_.list) {
    return ListMembers(reader->members(), patterns_, report_) == 0 ? kUnzipNoFiles : kUnzipOk;
  }
  if (command_.test) return Test(*reader, archive.DosPath());

  dos::Location target;
  if (ResolveOrCreateDirectory(targetWord, target) != dos::kOk) {
    report_("PKUNZIP: Can't create the directory " + dos::UpperName(targetWord));
    return kUnzipBadParameters;
  }
  folders_.assign(1, target);
  reader_ = reader.get();
  const std::vector<Member>& members = reader->members();
  do {
    while (fatal_ == kUnzipOk && next_ < members.size()) {
      size_t index = next_++;
      ExtractMember(members[index], index);
    }
  } while (fatal_ == kUnzipOk && !Settle());
  NameFilledMembers();  // those filled before a member that ended the run
  if (installed_ && !CommitInstalledFiles(target.drive)) Warn("Can't commit the unpacked files to the disk");
  if (fatal_ != kUnzipOk) return fatal_;
  if (selected_ == 0) {
    report_("PKUNZIP: No file(s) found");
    return kUnzipNoFiles;
  }
  return warned_ ? kUnzipWarning : kUnzipOk;
}

void UnzipUsage(const Report& report) {
  report("Usage: PKUNZIP [options] zipfile [d:\\outpath\\] [file...]");
  report("  -v  view (list) the members            -t  test the members");
  report("  -o  overwrite existing files           -d  restore the stored directories");
  report("  -n  extract only newer files           -f  freshen: newer files that exist only");
  report("  -x<file>  exclude the matching files   (file names may hold * and ?)");
}

}  // namespace

int RunPkunzip(const std::vector<std::string>& words, const Report& report) {
  if (words.empty()) {  // the usage screen, with the exit code of a bad command line
    UnzipUsage(report);
    return kUnzipBadParameters;
  }
  UnzipCommand command;
  std::string fault = ParseUnzipCommand(words, command);
  if (!fault.empty()) {
    report("PKUNZIP: " + fault);
    UnzipUsage(report);
    return kUnzipBadParameters;
  }
  dos::FolderHold hold;
  return Extraction(command, report).Run();
}

}  // namespace archivers
