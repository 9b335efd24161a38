#include "pkzip.h"

#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "command_line.h"
#include "dos/dos_files.h"
#include "dos/dos_name_index.h"
#include "dos/dos_names.h"
#include "dos_support.h"
#include "exit_codes.h"
#include "zip_writer.h"

namespace archivers {

namespace dos = hostdos::dos;

namespace {

struct Source {
  std::string dosPath;  // for the deletion under -m
  NewMember member;
};

// The host facts of a file found or resolved on a drive, through its drive's folder.
bool StatOf(const dos::Location& where, struct stat& info) {
  dos::Fd entry;
  return dos::OpenLocation(where, O_PATH, entry) == 0 && ::fstat(entry.Get(), &info) == 0;
}

// True when the host holds an entry under a name DOS does not see (a link leading out of the drive).
bool OccupiedByHidden(const dos::Location& where, struct stat& info) {
  const dos::HostRoot* root = dos::DriveRoot(where.drive);
  dos::Fd parent;
  std::string leaf;
  if (!root || dos::OpenParentBeneath(*root, where.hostEntry, parent, leaf) != 0) return false;
  return ::fstatat(parent.Get(), leaf.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool StatOf(const dos::FindResult& file, struct stat& info) {
  dos::Location where;
  where.drive = file.drive;
  where.hostEntry = file.hostEntry;
  return StatOf(where, info);
}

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
                 struct stat& archiveStat, const Report& report) {
  uint16_t error = dos::Resolve(given, archive);
  if (error == dos::kPathNotFound) {
    report("PKZIP: Path not found for ZIP file " + dos::UpperName(given));
    return kZipNotFound;
  }
  if (error != dos::kOk || !dos::IsShortName(archive.name) || archive.isDirectory || archive.isDevice) {
    report("PKZIP: Invalid ZIP file name " + dos::UpperName(given));
    return kZipBadFileName;
  }
  archiveDos = JoinDos(DosDirectory(archive), dos::UpperName(archive.name));
  if (archive.exists) {
    uint8_t attributes = 0;
    if (!StatOf(archive, archiveStat) || dos::IsReadOnlyDrive(archive.drive) ||
        (dos::GetAttributes(archiveDos, attributes) == dos::kOk && (attributes & dos::kReadOnly) != 0)) {
      report("PKZIP: ZIP file is read-only: " + archiveDos);
      return kZipReadOnly;
    }
  } else if (struct stat host; dos::IsReadOnlyDrive(archive.drive) || OccupiedByHidden(archive, host)) {
    // Something DOS cannot see (a link leading out of the drive) holds the name: leave it alone.
    report("PKZIP: Can't create the ZIP file " + archiveDos);
    return kZipReadOnly;
  }
  return kZipOk;
}

// The files the patterns match (ordinary and read-only ones, as DOS finds them with mask 0), each
// once, the ZIP file itself left out. `code` becomes kZipCannotOpenFile when one cannot be read.
std::vector<Source> GatherSources(const std::vector<std::string>& patterns, const dos::Location& archive,
                                  const struct stat& archiveStat, const Report& report, int& code) {
  std::vector<Source> sources;
  std::set<std::string> names;
  for (const std::string& pattern : patterns) {
    std::vector<dos::FindResult> found;
    dos::Location where;
    uint16_t error = dos::Resolve(pattern, where);
    if (error == dos::kOk) error = dos::FindAll(pattern, 0, found);
    if (error == dos::kPathNotFound || error == dos::kInvalidDrive) {
      report("PKZIP: Path not found: " + dos::UpperName(pattern));
      continue;
    }
    for (const dos::FindResult& file : found) {
      struct stat info;
      if (!StatOf(file, info)) continue;
      if (archive.exists && info.st_dev == archiveStat.st_dev && info.st_ino == archiveStat.st_ino) continue;
      std::string name = dos::UpperName(file.name);
      if (!names.insert(name).second) {
        report("PKZIP: Warning! " + name + " matched twice; added once");
        continue;
      }
      std::string dosPath = JoinDos(DosDirectory(where), name);
      if (int probe = -1; dos::OpenFile(dosPath, dos::Access::Read, probe) != dos::kOk) {
        report("PKZIP: Warning! Can't open " + name + "; not added");
        code = kZipCannotOpenFile;
        continue;
      } else {
        dos::CloseFile(probe);
      }
      Source source;
      source.dosPath = dosPath;
      source.member.dosPath = dosPath;
      source.member.name = name;
      source.member.mtime = info.st_mtime;
      source.member.dosAttributes = static_cast<uint8_t>(file.attributes & (dos::kReadOnly | dos::kArchive));
      sources.push_back(std::move(source));
    }
  }
  return sources;
}

}  // namespace

int RunPkzip(const std::vector<std::string>& words, const Report& report) {
  ZipCommand command;
  std::string fault = ParseZipCommand(words, command);
  if (!fault.empty()) {
    report("PKZIP: " + fault);
    report("Usage: PKZIP [-a] [-m] [-ex|-en|-ef|-es|-e0] zipfile files...");
    return kZipBadParameters;
  }
  dos::Location archive;
  std::string archiveDos;
  struct stat archiveStat = {};
  if (int code = CheckArchive(command.archive, archive, archiveDos, archiveStat, report); code != kZipOk) {
    return code;
  }
  int code = kZipOk;
  std::vector<Source> sources = GatherSources(command.files, archive, archiveStat, report, code);
  if (sources.empty()) {
    report("PKZIP: Nothing to do!");
    return code == kZipOk ? kZipNothingToDo : code;
  }

  report((archive.exists ? "Updating ZIP: " : "Creating ZIP: ") + archiveDos);
  std::vector<NewMember> members;
  for (const Source& source : sources) members.push_back(source.member);
  WriteResult written = WriteArchive(archive, archive.exists, members, command.level);
  if (written.status != WriteStatus::Ok) {
    report("PKZIP: " + archiveDos + " not written: " + written.detail);
    return ExitFor(written.status);
  }
  if (!archive.exists) dos::NoteFolderChange(archive, true);
  const char* how = command.level == 0 ? "storing" : "deflating";
  for (size_t i = 0; i < sources.size(); ++i) {
    report(std::string(written.replaced[i] ? "  Updating: " : "  Adding: ") + sources[i].member.name + "  " +
           how + ", done.");
  }
  // Only now that the archive holding them is written do the moved files go.
  if (command.move) {
    for (const Source& source : sources) {
      if (dos::DeleteFile(source.dosPath) != dos::kOk) {
        report("PKZIP: Warning! Can't delete " + source.dosPath);
        code = kZipCannotOpenFile;
      } else {
        report("  Deleting: " + source.dosPath);
      }
    }
  }
  return code;
}

}  // namespace archivers
