#include "pkzip.h"

#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "command_line.h"
#include "dos/dos_files.h"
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

bool SameFile(const std::string& a, const struct stat& b) {
  struct stat sa;
  return ::stat(a.c_str(), &sa) == 0 && sa.st_dev == b.st_dev && sa.st_ino == b.st_ino;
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
  uint16_t error = dos::Resolve(command.archive, archive);
  if (error == dos::kPathNotFound) {
    report("PKZIP: Path not found for ZIP file " + dos::UpperName(command.archive));
    return kZipNotFound;
  }
  if (error != dos::kOk || !dos::IsShortName(archive.name) || archive.isDirectory ||
      !dos::IsInsideDrive(archive.drive, archive.exists ? archive.hostPath : archive.hostDir)) {
    report("PKZIP: Invalid ZIP file name " + dos::UpperName(command.archive));
    return kZipBadFileName;
  }
  std::string archiveDos = JoinDos(DosDirectory(archive), dos::UpperName(archive.name));
  struct stat archiveStat = {};
  if (archive.exists) {
    uint8_t attributes = 0;
    if (::stat(archive.hostPath.c_str(), &archiveStat) != 0 ||
        (dos::GetAttributes(archiveDos, attributes) == dos::kOk && (attributes & dos::kReadOnly) != 0)) {
      report("PKZIP: ZIP file is read-only: " + archiveDos);
      return kZipReadOnly;
    }
  } else if (struct stat host; ::lstat(archive.hostPath.c_str(), &host) == 0) {
    // Something DOS cannot see (a link leading out of the drive) holds the name: leave it alone.
    report("PKZIP: Can't create the ZIP file " + archiveDos);
    return kZipReadOnly;
  }

  int code = kZipOk;
  std::vector<Source> sources;
  std::set<std::string> names;
  for (const std::string& spec : command.files) {
    std::vector<dos::FindResult> found;
    dos::Location specLocation;
    uint16_t findError = dos::Resolve(spec, specLocation);
    if (findError == dos::kOk) findError = dos::FindAll(spec, 0, found);
    if (findError == dos::kPathNotFound || findError == dos::kInvalidDrive) {
      report("PKZIP: Path not found: " + dos::UpperName(spec));
      continue;
    }
    for (const dos::FindResult& file : found) {
      if (archive.exists && SameFile(file.hostPath, archiveStat)) continue;
      if (!dos::IsInsideDrive(specLocation.drive, file.hostPath)) continue;
      std::string name = dos::UpperName(file.name);
      if (!names.insert(name).second) {
        report("PKZIP: Warning! " + name + " matched twice; added once");
        continue;
      }
      struct stat info;
      if (::stat(file.hostPath.c_str(), &info) != 0 || ::access(file.hostPath.c_str(), R_OK) != 0) {
        report("PKZIP: Warning! Can't open " + name + "; not added");
        code = kZipCannotOpenFile;
        continue;
      }
      Source source;
      source.dosPath = JoinDos(DosDirectory(specLocation), name);
      source.member.hostFile = file.hostPath;
      source.member.name = name;
      source.member.mtime = info.st_mtime;
      source.member.dosAttributes = static_cast<uint8_t>(file.attributes & (dos::kReadOnly | dos::kArchive));
      sources.push_back(std::move(source));
    }
  }
  if (sources.empty()) {
    report("PKZIP: Nothing to do!");
    return code == kZipOk ? kZipNothingToDo : code;
  }

  report((archive.exists ? "Updating ZIP: " : "Creating ZIP: ") + archiveDos);
  std::vector<NewMember> members;
  for (const Source& source : sources) members.push_back(source.member);
  WriteResult written = WriteArchive(archive.hostPath, archive.exists, members, command.level);
  if (written.status != WriteStatus::Ok) {
    report("PKZIP: " + archiveDos + " not written: " + written.detail);
    return ExitFor(written.status);
  }
  const char* how = command.level == 0 ? "storing" : "deflating";
  for (size_t i = 0; i < sources.size(); ++i) {
    report(std::string(written.replaced[i] ? "  Updating: " : "  Adding: ") + sources[i].member.name + "  " +
           how + ", done.");
  }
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
