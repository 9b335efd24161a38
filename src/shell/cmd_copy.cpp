// COPY: files and wildcard sets, into a directory or onto names (a wildcard destination is a rename
// template), several sources joined with '+' or by a wildcard source onto one file. An existing
// destination is overwritten without a question. Hidden and system files are not found.
#include <cstdio>

#include "command_line.h"
#include "command_table.h"
#include "dos/dos_files.h"
#include "dos/dos_names.h"
#include "file_ops.h"
#include "messages.h"
#include "output.h"
#include "paths.h"
#include "redirect.h"
#include "shell.h"

namespace shell {

namespace dos = hostdos::dos;

namespace {

struct SourceFile {
  std::string path;  // full DOS path
  std::string name;  // 8.3 name
};

// The non-switch words, with sources joined by '+' kept together ("a + b" and "a+b" alike).
bool CollectItems(std::string_view args, std::vector<std::string>& items) {
  for (const std::string& word : SplitWords(args)) {
    if (word.front() == '/') {
      std::string option = Upper(word);
      if (option != "/Y" && option != "/-Y" && option != "/A" && option != "/B" && option != "/V") {
        OutLine(std::string(msg::kInvalidSwitch) + " - " + word);
        return false;
      }
      continue;
    }
    if (!items.empty() && (word.front() == '+' || items.back().back() == '+'))
      items.back() += word;
    else
      items.push_back(word);
  }
  return true;
}

std::vector<std::string> SplitPlus(const std::string& item) {
  std::vector<std::string> parts;
  size_t start = 0;
  for (;;) {
    size_t plus = item.find('+', start);
    std::string part = item.substr(start, plus == std::string::npos ? std::string::npos : plus - start);
    if (!part.empty()) parts.push_back(part);
    if (plus == std::string::npos) return parts;
    start = plus + 1;
  }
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

}  // namespace

void CmdCopy(Shell&, std::string_view args) {
  std::vector<std::string> items;
  if (!CollectItems(args, items)) return;
  if (items.empty()) {
    OutLine(msg::kRequiredParameterMissing);
    return;
  }
  if (items.size() > 2) {
    OutLine("Too many parameters");
    return;
  }
  std::vector<std::string> sourceNames = SplitPlus(items[0]);
  bool joined = sourceNames.size() > 1;
  bool wildcardSource = false;
  bool fromConsole = sourceNames.size() == 1 && DeviceOf(sourceNames[0]) == Device::Con;

  // Every source file, in order.
  std::vector<SourceFile> sources;
  for (const std::string& sourceName : sourceNames) {
    if (fromConsole) break;
    dos::Location where;
    bool wholeDirectory = false;
    uint16_t error = ResolveSource(sourceName, where, wholeDirectory);
    if (error == dos::kInvalidDrive || error == dos::kPathNotFound) {
      OutLine(PathErrorMessage(error));
      ReportCount(0);
      return;
    }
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
    for (const dos::FindResult& match : matches)
      sources.push_back({JoinDosPath(where.drive, where.dosDir, match.name), match.name});
  }
  if (sources.empty() && !fromConsole) {
    OutLine(std::string(msg::kFileNotFound) + " - " + sourceNames[0]);
    ReportCount(0);
    return;
  }

  // The destination: a directory that receives the files, or a name (or rename template).
  std::string destination = items.size() > 1 ? items[1] : std::string();
  Device destinationDevice = destination.empty() ? Device::None : DeviceOf(destination);
  dos::Location target;
  bool intoDirectory = false;
  std::string nameTemplate = "*.*";
  if (destinationDevice != Device::None) {
    // NUL swallows the files; CON shows them.
  } else if (destination.empty()) {
    if (joined) {
      destination = sources.front().path;  // "copy a+b" appends b to a
    } else {
      intoDirectory = true;
      dos::ResolveDirectory(CurrentDirectoryPath(), target);
    }
  }
  if (destinationDevice == Device::None && !destination.empty()) {
    uint16_t error = dos::Resolve(destination, target);
    if (error) {
      OutLine(PathErrorMessage(error));
      ReportCount(0);
      return;
    }
    if (target.name.empty() || (target.exists && target.isDirectory)) {
      intoDirectory = true;
      dos::ResolveDirectory(destination, target);
    } else {
      nameTemplate = target.name;
    }
  }
  bool single = !intoDirectory && !dos::HasWildcards(nameTemplate) && (joined || wildcardSource);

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
        Out(std::string_view(buffer, got));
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

  if (single) {
    // All sources go into one file; a source that is the destination itself is appended to.
    std::string path = destinationDevice == Device::None ? targetPath(sources.front()) : std::string();
    bool started = false;
    for (const SourceFile& source : sources) {
      if (wildcardSource || joined) OutLine(source.path);
      if (destinationDevice != Device::None) {
        toDevice(source.path);
        started = true;
        continue;
      }
      bool isDestination = SameFile(source.path, path);
      if (isDestination) {
        if (started) OutLine("Content of destination lost before copy");
        started = true;
        continue;
      }
      uint16_t error = CopyFileData(source.path, path, started);
      if (error) {
        OutLine(CreateErrorMessage(error));
        ReportCount(0);
        return;
      }
      started = true;
    }
    ReportCount(1);
    return;
  }

  for (const SourceFile& source : sources) {
    if (wildcardSource) OutLine(source.path);
    if (destinationDevice != Device::None) {
      toDevice(source.path);
      ++copied;
      continue;
    }
    std::string path = targetPath(source);
    if (SameFile(source.path, path)) {
      OutLine(msg::kCopiedOntoItself);
      continue;
    }
    uint16_t error = CopyFileData(source.path, path);
    if (error) {
      OutLine(CreateErrorMessage(error));
      break;
    }
    ++copied;
  }
  ReportCount(copied);
}

}  // namespace shell
