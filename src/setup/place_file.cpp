/*
 * Puts one file into a folder and prints at once what became of it. PlaceFile looks the name up
 * with DosEntry, leaves the write to WriteNewFile or ReplaceFile, and turns their outcome into the
 * printed line. Report also remembers in changedAny whether anything was made or replaced, which
 * SetupRun asks at the end.
 */
#include "setup/place_file.h"

#include <cstdio>

#include "setup/setup_disk.h"

namespace setup {

namespace fs = std::filesystem;

void Report::Made(const std::string& path) {
  std::printf("made %s\n", path.c_str());
  changedAny = true;
}

void Report::Replaced(const std::string& path, const std::string& kept) {
  std::printf("replaced %s%s\n", path.c_str(), kept.c_str());
  changedAny = true;
}

void Report::Kept(const std::string& path) { std::printf("kept %s (it exists)\n", path.c_str()); }

bool PlaceFile(const fs::path& folder, const SetupFile& file, Mode mode, Report& report, std::string& error,
               const std::function<std::string(const std::string&)>& merge) {
  fs::path existing = DosEntry(folder, file.name);
  if (existing.empty()) {
    Outcome outcome = WriteNewFile(folder, file.name, file.bytes, file.mode, error);
    if (outcome == Outcome::Failed) return false;
    // Looked up again for the path as it now lies on the disk. Kept means the name turned up after
    // the first lookup.
    existing = DosEntry(folder, file.name);
    outcome == Outcome::Made ? report.Made(existing.string()) : report.Kept(existing.string());
    return true;
  }
  std::string bytes = file.bytes;
  // In Update a user file is replaced only through a merge; Force passes over the merge and writes
  // file.bytes.
  bool replace = mode == Mode::Force || (mode == Mode::Update && (!file.userFile || merge));
  if (replace && mode == Mode::Update && merge) {
    std::string old;
    if (!ReadWholeFile(existing, old)) return error = "cannot read " + existing.string(), false;
    bytes = merge(old);
  }
  if (!replace) return report.Kept(existing.string()), true;
  fs::path keptAs = file.userFile ? fs::path(existing.string() + ".old") : fs::path();
  Outcome outcome = ReplaceFile(existing, bytes, file.mode, keptAs, error);
  if (outcome == Outcome::Failed) return false;
  if (outcome == Outcome::Kept) std::printf("up to date %s\n", existing.c_str());
  else
    report.Replaced(existing.string(),
                    keptAs.empty() ? "" : " (the old one kept as " + keptAs.filename().string() + ")");
  return true;
}

}  // namespace setup
