#include "pkzip.h"
#include "dos/kill_point.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <set>

#include "command_line.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "dos/folder_hold.h"
#include "dos_support.h"
#include "exit_codes.h"
#include "member_listing.h"
#include "zip_reader.h"
#include "zip_writer.h"

namespace archivers {

namespace dos = hostdos::dos;

namespace {

// One file to pack. The NewMember list given to WriteArchive is copied from these in the same
// order, so index i means the same file in both lists and in the result's replaced flags.
struct Source {
  std::string dosPath;  // for the deletion under -m
  NewMember member;
};

// Several write failures share one exit code, so the text that tells them apart is the detail the
// caller prints. The return after the switch covers a value that has no case.
int ExitFor(WriteStatus status) {
  switch (status) {
    case WriteStatus::Ok: return kZipOk;
    case WriteStatus::NotZip:
    case WriteStatus::Truncated:
    case WriteStatus::Damaged: return kZipError;
    case WriteStatus::CannotOpenFile: return kZipCannotOpenFile;
    case WriteStatus::DiskFull: return kZipDiskFull;
    case WriteStatus::CannotReplace: return kZipReadOnly;
    case WriteStatus::OutOfMemory: return kZipOutOfMemory;
  }
  return kZipError;
}

// The ZIP file to write: resolved, named as DOS names it, and writable. kZipOk or the exit code.
int CheckArchive(const std::string& given, dos::Location& archive, std::string& archiveDos,
                 dos::EntryFacts& archiveFacts, const Report& report) {
  uint16_t error = dos::Resolve(given, archive);
  if (error == dos::kPathNotFound) {
    report("PKZIP: Path not found for ZIP file " + dos::UpperName(given));
    return kZipNotFound;
  }
  if (error != dos::kOk || !dos::IsShortName(archive.name) || archive.isDirectory || archive.isDevice ||
      archive.hostNameTaken) {
    report("PKZIP: Invalid ZIP file name " + dos::UpperName(given));
    return kZipBadFileName;
  }
  archiveDos = JoinDos(DirectoryDosPath(archive), dos::UpperName(archive.name));
  if (archive.exists) {
    uint8_t attributes = 0;
    if (!dos::FactsOf(archive, archiveFacts) || dos::IsReadOnlyDrive(archive.drive) ||
        (dos::GetAttributes(archiveDos, attributes) == dos::kOk && (attributes & dos::kReadOnly) != 0)) {
      report("PKZIP: ZIP file is read-only: " + archiveDos);
      return kZipReadOnly;
    }
  } else if (dos::IsReadOnlyDrive(archive.drive) || dos::NameHeldHidden(archive)) {
    // Something DOS cannot see (a link leading out of the drive) holds the name: leave it alone.
    report("PKZIP: Can't create the ZIP file " + archiveDos);
    return kZipReadOnly;
  }
  return kZipOk;
}

// The files the patterns match (ordinary and read-only ones, as DOS finds them with mask 0; a hidden or
// system file is named in the report and left out), each
// stored name once, the ZIP file itself left out; with -r in every directory below the pattern's
// too, and with -p each stored under its path below the pattern's directory ("SAVE/SAVE.000").
// `code` becomes kZipCannotOpenFile when one cannot be read.
class SourceGatherer {
 public:
  SourceGatherer(const ZipCommand& command, const dos::Location& archive, const dos::EntryFacts& archiveFacts,
                 const Report& report, int& code)
      : command_(command), archive_(archive), archiveFacts_(archiveFacts), report_(report), code_(code) {}

  std::vector<Source> Gather() {
    for (const std::string& pattern : command_.files) {
      dos::Location where;
      std::vector<dos::FindResult> probe;
      uint16_t error = dos::Resolve(pattern, where);
      if (error == dos::kOk) error = dos::FindAll(JoinDos(DirectoryDosPath(where), "*.*"), dos::kDirectory, probe);
      if (error == dos::kPathNotFound || error == dos::kInvalidDrive) {
        report_("PKZIP: Path not found: " + dos::UpperName(pattern));
        continue;
      }
      searched_.clear();
      dos::Location top;
      dos::EntryFacts facts;
      if (dos::ResolveDirectory(DirectoryDosPath(where), top) == dos::kOk && dos::FactsOf(top, facts))
        searched_.insert(facts.identity);
      Directory(DirectoryDosPath(where), where.name.empty() ? std::string("*.*") : where.name, "");
    }
    return std::move(sources_);
  }

 private:
  // With -r each directory is searched once, known by its device and inode: a link inside the drive
  // that leads back up (SUB\UP -> ..) ends the walk there, with a note, instead of repeating it.
  void Directory(const std::string& dirDos, const std::string& namePattern, const std::string& prefix) {
    std::vector<dos::FindResult> found;
    dos::FindAll(JoinDos(dirDos, namePattern), dos::kHidden | dos::kSystem, found);
    for (const dos::FindResult& file : found) {
      if ((file.attributes & (dos::kHidden | dos::kSystem)) == 0) {
        Add(dirDos, file, prefix);
      } else {
        // Hidden and system files stay out, as DOS's find leaves them out, and the report says so.
        std::string stored = (command_.paths ? prefix : std::string()) + dos::UpperName(file.name);
        report_("PKZIP: Warning! " + stored + ((file.attributes & dos::kHidden) ? " is hidden" : " is a system file") +
                "; not added");
      }
    }
    if (!command_.recurse) return;
    std::vector<dos::FindResult> entries;
    dos::FindAll(JoinDos(dirDos, "*.*"), dos::kDirectory, entries);
    for (const dos::FindResult& entry : entries) {
      if ((entry.attributes & dos::kDirectory) == 0) continue;
      std::string name = dos::UpperName(entry.name);
      dos::EntryFacts facts;
      if (!dos::FactsOf(entry, facts)) continue;
      if (!searched_.insert(facts.identity).second) {
        report_("PKZIP: Warning! " + prefix + name + "/ is a directory already searched; not searched again");
        continue;
      }
      Directory(JoinDos(dirDos, name), namePattern, prefix + name + "/");
    }
  }

  void Add(const std::string& dirDos, const dos::FindResult& file, const std::string& prefix) {
    dos::EntryFacts facts;
    if (!dos::FactsOf(file, facts)) return;
    if (archive_.exists && facts.identity == archiveFacts_.identity) return;
    std::string name = dos::UpperName(file.name);
    std::string stored = command_.paths ? prefix + name : name;
    if (!names_.insert(stored).second) {
      report_("PKZIP: Warning! " + stored + " matched twice; added once");
      return;
    }
    std::string dosPath = JoinDos(dirDos, name);
    if (int probe = -1; dos::OpenFile(dosPath, dos::Access::Read, probe) != dos::kOk) {
      report_("PKZIP: Warning! Can't open " + stored + "; not added");
      code_ = kZipCannotOpenFile;
      return;
    } else {
      dos::CloseFile(probe);
    }
    Source source;
    source.dosPath = dosPath;
    source.member.dosPath = dosPath;
    source.member.name = stored;
    source.member.mtime = static_cast<time_t>(facts.modified);
    source.member.dosAttributes = static_cast<uint8_t>(file.attributes & (dos::kReadOnly | dos::kArchive));
    sources_.push_back(std::move(source));
  }

  const ZipCommand& command_;
  const dos::Location& archive_;
  const dos::EntryFacts& archiveFacts_;
  const Report& report_;
  int& code_;
  std::vector<Source> sources_;
  std::set<std::string> names_;
  std::set<std::pair<dev_t, ino_t>> searched_;  // the directories this pattern's walk has searched
};

// The members of the existing ZIP file; false (with the message reported) when it cannot be read.
bool ReadMembers(const dos::Location& archive, const std::string& archiveDos, std::vector<Member>& members,
                 const Report& report, int& code) {
  dos::File file;
  std::unique_ptr<ZipReader> reader;
  if (dos::OpenFile(archive, dos::Access::Read, file) != dos::kOk ||
      ZipReader::Open(file.Get(), reader) != OpenStatus::Ok) {
    report("PKZIP: " + archiveDos + " is not a ZIP file or is damaged");
    code = kZipError;
    return false;
  }
  members = reader->members();
  return true;
}

// -u and -f: the sources newer than their members (DOS keeps times to two seconds), and with -u
// those that have no member yet.
void KeepNewer(std::vector<Source>& sources, const std::vector<Member>& members, bool addNew) {
  // Source names are already in capitals, so only the member's name is converted. The first member
  // of that name decides: for a member time of 1000, a source at 1001 is dropped and one at 1002
  // stays. Names are compared with their paths, so without -p a source "X.DAT" does not match a
  // member "SAVE/X.DAT".
  std::erase_if(sources, [&](const Source& source) {
    for (const Member& member : members) {
      if (dos::UpperName(member.name) == source.member.name) return source.member.mtime <= member.mtime + 1;
    }
    // No member has this name: -u keeps the source, -f drops it.
    return !addNew;
  });
}

void ZipUsage(const Report& report) {
  report("Usage: PKZIP [options] zipfile [files...]");
  report("  -a  add files (the default)            -m  move files (delete them once stored)");
  report("  -u  update: add new and newer files    -f  freshen: replace members with newer files");
  report("  -d  delete members                     -v  view (list) the members");
  report("  -r  recurse into subdirectories        -p  store the paths below the pattern's directory");
  report("  -ex maximal, -en normal, -ef fast, -es super fast compression, -e0 no compression");
}

// -d: deletes the members the command's patterns select from the archive.
int DeleteSelected(const ZipCommand& command, const dos::Location& archive, const std::string& archiveDos,
                   const std::vector<Member>& existing, const Report& report) {
  std::vector<uint64_t> indices;
  for (const Member& member : existing)
    if (MemberSelected(member, command.files)) indices.push_back(member.index);
  if (indices.empty()) {
    report("PKZIP: Nothing to do!");
    return kZipNothingToDo;
  }
  report("Updating ZIP: " + archiveDos);
  WriteResult written = DeleteMembers(archive, indices);
  if (written.status != WriteStatus::Ok) {
    report("PKZIP: " + archiveDos + " not written: " + written.detail);
    return ExitFor(written.status);
  }
  for (uint64_t index : indices) report("  Deleting: " + Printable(existing[index].name));
  return kZipOk;
}

// -m: deletes the files the archive now holds; false when one of them could not be deleted.
bool DeleteMovedFiles(const std::vector<Source>& sources, const Report& report) {
  bool all = true;
  for (const Source& source : sources) {
    if (dos::DeleteFile(source.dosPath) != dos::kOk) {
      report("PKZIP: Warning! Can't delete " + source.dosPath);
      all = false;
    } else {
      report("  Deleting: " + source.dosPath);
    }
  }
  return all;
}

}  // namespace

int RunPkzip(const std::vector<std::string>& words, const Report& report) {
  if (words.empty()) {  // the usage screen, with the exit code of a bad command line
    ZipUsage(report);
    return kZipBadParameters;
  }
  ZipCommand command;
  std::string fault = ParseZipCommand(words, command);
  if (!fault.empty()) {
    report("PKZIP: " + fault);
    ZipUsage(report);
    return kZipBadParameters;
  }
  dos::FolderHold hold;
  dos::Location archive;
  std::string archiveDos;
  dos::EntryFacts archiveFacts;
  if (int code = CheckArchive(command.archive, archive, archiveDos, archiveFacts, report); code != kZipOk) {
    return code;
  }
  int code = kZipOk;
  std::vector<Member> existing;
  if (!archive.exists && command.action != ZipAction::Add && command.action != ZipAction::Update) {
    report("PKZIP: ZIP file not found: " + archiveDos);
    return kZipNotFound;
  }
  if (archive.exists && !ReadMembers(archive, archiveDos, existing, report, code)) return code;
  if (command.action == ZipAction::View) {
    report("Searching ZIP: " + archiveDos);
    ListMembers(existing, command.files, report);
    return kZipOk;
  }
  if (command.action == ZipAction::Delete) return DeleteSelected(command, archive, archiveDos, existing, report);

  std::vector<Source> sources = SourceGatherer(command, archive, archiveFacts, report, code).Gather();
  if (command.action == ZipAction::Update || command.action == ZipAction::Freshen)
    KeepNewer(sources, existing, command.action == ZipAction::Update);
  if (sources.empty()) {
    report("PKZIP: Nothing to do!");
    return code == kZipOk ? kZipNothingToDo : code;
  }

  report((archive.exists ? "Updating ZIP: " : "Creating ZIP: ") + archiveDos);
  std::vector<NewMember> members;
  for (const Source& source : sources) members.push_back(source.member);
  dos::FileChangePoint("pack", archiveDos);
  WriteResult written = WriteArchive(archive, archive.exists, members, command.level);
  if (written.status != WriteStatus::Ok) {
    report("PKZIP: " + archiveDos + " not written: " + written.detail);
    return ExitFor(written.status);
  }
  if (!archive.exists) dos::NoteFolderChange(archive, true);
  const char* how = command.level == 0 ? "storing" : "deflating";
  for (size_t i = 0; i < sources.size(); ++i) {
    report(std::string(written.replaced[i] ? "  Updating: " : "  Adding: ") + sources[i].member.name + "  " + how +
           ", done.");
  }
  // Only now that the archive holding them is written do the moved files go.
  if (command.move && !DeleteMovedFiles(sources, report)) code = kZipCannotOpenFile;
  return code;
}

}  // namespace archivers
