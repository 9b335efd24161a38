#include "pkunzip.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

#include "command_line.h"
#include "dos/dos_files.h"
#include "dos/dos_name_index.h"
#include "dos/dos_names.h"
#include "dos_support.h"
#include "exit_codes.h"
#include "file_install.h"
#include "member_listing.h"
#include "member_names.h"
#include "zip_reader.h"

namespace archivers {

namespace dos = hostdos::dos;

namespace {

bool MatchesAny(const std::vector<std::string>& patterns, const std::string& name) {
  return std::any_of(patterns.begin(), patterns.end(),
                     [&](const std::string& p) { return dos::MatchesPattern(p, name); });
}

std::vector<std::string> NamePatterns(const std::vector<std::string>& given) {
  std::vector<std::string> patterns;
  for (const std::string& pattern : given) patterns.push_back(dos::UpperName(LastComponent(pattern)));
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
  void Warn(const std::string& text) {
    report_("PKUNZIP: Warning! " + text);
    warned_ = true;
  }
  // Makes the stored directories below the target (-d); false when one cannot be made.
  bool MemberDirectory(const std::vector<std::string>& components, const std::string& shown,
                       dos::Location& directory);
  // -t: every selected member decompressed and its CRC checked, nothing written.
  int Test(const ZipReader& reader, const std::string& archiveDos);
  // Returns false when extraction must stop (disk full, archive cut short); fatal_ says which.
  bool ExtractMember(const ZipReader& reader, const Member& member);

  const UnzipCommand& command_;
  const Report& report_;
  std::vector<dos::Location> folders_;  // the target directory, then the last member's stored folders
  std::vector<std::string> made_;       // the stored names of those folders
  std::vector<std::string> patterns_;  // the member patterns as given, the target word taken out
  std::vector<std::string> includes_, excludes_;
  int selected_ = 0;
  bool warned_ = false;
  int fatal_ = kUnzipOk;
  bool installed_ = false;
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
    if (name.empty() || dos::ResolveIn(folders_[i], name, step) != dos::kOk || step.isDevice ||
        (!step.exists && dos::MakeDirectory(step) != dos::kOk) ||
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

bool Extraction::ExtractMember(const ZipReader& reader, const Member& member) {
  std::string shown = Printable(member.name);
  std::optional<std::vector<std::string>> components = MemberComponents(member.name);
  if (!components) {
    // A stored path that climbs or names a drive: with its paths dropped the member lands in the
    // target under its name alone; recreating its path (-d) would leave the target, so it is refused.
    std::string leaf = LeafOf(member.name);
    if (command_.keepPaths || leaf.empty()) {
      Warn("Skipped " + shown + ": its path leads outside the target directory");
      return true;
    }
    components = std::vector<std::string>{leaf};
  }
  bool isDirectory = components->back().empty();
  if (isDirectory && !command_.keepPaths) return true;
  std::string name = isDirectory ? "" : ShortNameFor(components->back());
  if (!isDirectory) {
    if (name.empty()) {
      Warn("Skipped " + shown + ": no DOS name can be made of it");
      return true;
    }
    std::string upper = dos::UpperName(name);
    if (!includes_.empty() && !MatchesAny(includes_, upper)) return true;
    if (MatchesAny(excludes_, upper)) return true;
  }
  ++selected_;
  dos::Location directory;
  if (!MemberDirectory(*components, shown, directory) || isDirectory) return true;

  std::string dosPath = JoinDos(DosDirectory(directory), name);
  dos::Location location;
  if (dos::ResolveIn(directory, name, location) != dos::kOk || dos::IsReadOnlyDrive(location.drive)) {
    Warn("Can't create " + dosPath);
    return true;
  }
  if (location.isDevice) {
    Warn("Skipped " + dos::UpperName(name) + ": that is the name of a DOS device");
    return true;
  }
  bool onlyNewer = command_.newer || command_.freshen;
  if (!location.exists && command_.freshen) return true;  // -f renews only files that exist
  if (location.exists) {
    if (location.isDirectory) {
      Warn("Skipped " + dos::UpperName(name) + ": a directory of that name exists");
      return true;
    }
    if (onlyNewer) {
      // DOS keeps times to two seconds: a member is newer only beyond that.
      struct stat info;
      dos::Fd entry;
      if (dos::OpenLocation(location, O_PATH, entry) == 0 && ::fstat(entry.Get(), &info) == 0 &&
          member.mtime <= info.st_mtime + 1)
        return true;
    } else if (!command_.overwrite) {
      Warn("Skipped " + dos::UpperName(name) + ": the file exists (-o overwrites it)");
      return true;
    }
    uint8_t attributes = 0;
    if (dos::GetAttributes(dosPath, attributes) != dos::kOk ||
        (attributes & (dos::kReadOnly | dos::kHidden | dos::kSystem)) != 0) {
      Warn("Skipped " + dos::UpperName(name) + ": the existing file is read-only, hidden or system");
      return true;
    }
  }
  report_((member.method == 0 ? "  Extracting: " : "  Inflating: ") + dos::UpperName(name));
  ExtractStatus status = InstallFile(location, member.mtime, location.exists || command_.overwrite,
                                     [&](int fd) { return reader.ExtractTo(member, fd); });
  switch (status) {
    case ExtractStatus::Ok:
      installed_ = true;
      dos::NoteFolderChange(location, true);
      if ((member.dosAttributes & (dos::kReadOnly | dos::kHidden | dos::kSystem)) != 0) {
        dos::SetAttributes(dosPath, member.dosAttributes | dos::kArchive);
      }
      return true;
    case ExtractStatus::CrcError: Warn(dos::UpperName(name) + " failed the CRC check; not written"); return true;
    case ExtractStatus::Unsupported:
      Warn(dos::UpperName(name) + " uses an unsupported compression method or encryption; not written");
      return true;
    case ExtractStatus::Truncated:
      report_("PKUNZIP: Unexpected end of ZIP file in " + dos::UpperName(name));
      fatal_ = kUnzipUnexpectedEnd;
      return false;
    case ExtractStatus::DiskFull:
      report_("PKUNZIP: Disk full while writing " + dosPath);
      fatal_ = kUnzipDiskFull;
      return false;
    case ExtractStatus::Damaged:
    case ExtractStatus::ReadError: Warn(dos::UpperName(name) + " is damaged; not written"); return true;
    case ExtractStatus::WriteError: Warn("Can't write " + dosPath); return true;
    case ExtractStatus::Exists:  // made by someone else since it was looked up
      Warn("Skipped " + dos::UpperName(name) + ": the file exists (-o overwrites it)");
      return true;
  }
  return true;
}

int Extraction::Test(const ZipReader& reader, const std::string& archiveDos) {
  report_("Searching ZIP: " + archiveDos);
  dos::Fd sink(::open("/dev/null", O_WRONLY | O_CLOEXEC));
  for (const Member& member : reader.members()) {
    std::string name = LeafOf(member.name);
    if (name.empty() || !MemberSelected(member, patterns_) ||
        MatchesAny(excludes_, dos::UpperName(ShortNameFor(name))))
      continue;
    ++selected_;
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
  dos::Location archive;
  dos::Fd archiveFile;
  if (dos::Resolve(command_.archive, archive) != dos::kOk || !archive.exists || archive.isDirectory ||
      archive.isDevice || dos::OpenLocation(archive, O_RDONLY | O_NOCTTY, archiveFile) != 0) {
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
    case OpenStatus::NotFound:
      report_("PKUNZIP: ZIP file not found: " + archive.DosPath());
      return kUnzipNotFound;
    case OpenStatus::Truncated:
      report_("PKUNZIP: Unexpected end of ZIP file " + archive.DosPath());
      return kUnzipUnexpectedEnd;
    case OpenStatus::OutOfMemory:
      report_("PKUNZIP: Out of memory");
      return kUnzipOutOfMemory;
    case OpenStatus::NotZip:
    case OpenStatus::Damaged:
    case OpenStatus::ReadError:
      report_("PKUNZIP: " + archive.DosPath() + " is not a ZIP file or is damaged");
      return kUnzipZipError;
  }

  if (command_.list) {
    report_("Searching ZIP: " + archive.DosPath());
    return ListMembers(reader->members(), patterns_, report_) == 0 ? kUnzipNoFiles : kUnzipOk;
  }
  if (command_.test) return Test(*reader, archive.DosPath());

  dos::Location target;
  if (ResolveOrCreateDirectory(targetWord, target) != dos::kOk) {
    report_("PKUNZIP: Can't create the directory " + dos::UpperName(targetWord));
    return kUnzipBadParameters;
  }
  folders_.assign(1, target);
  report_("Searching ZIP: " + archive.DosPath());
  for (const Member& member : reader->members()) {
    if (!ExtractMember(*reader, member)) break;
  }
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
