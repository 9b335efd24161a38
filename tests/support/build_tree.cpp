#include "support/build_tree.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <system_error>

namespace test_support {

namespace {

fs::path FindBinDir() {
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  if (error) throw std::runtime_error("the test program's own file cannot be read: " + error.message());
  fs::path bin = program.parent_path();
  // A build tree's bin folder: it holds hostdos, or it is the bin folder of a build that made only
  // some targets (the fuzz build makes its fuzz targets alone).
  if (!fs::exists(bin / "hostdos") && !fs::exists(bin.parent_path() / "CMakeCache.txt")) {
    throw std::runtime_error("no hostdos beside the test program in " + bin.string() +
                             ", nor a CMakeCache.txt above it: the tests run from their build tree's bin folder");
  }
  return bin;
}

// The source tree that CMakeCache.txt of the build tree names, or an empty path.
fs::path SourceDirOfCache(const fs::path& buildDir) {
  std::ifstream cache(buildDir / "CMakeCache.txt");
  const std::string key = "CMAKE_HOME_DIRECTORY:INTERNAL=";
  for (std::string line; std::getline(cache, line);)
    if (line.compare(0, key.size(), key) == 0) return line.substr(key.size());
  return {};
}

fs::path FindSourceDir() {
  const char* named = std::getenv("ZANTOLIX_SOURCE_DIR");
  fs::path source = named != nullptr && *named != '\0' ? fs::path(named) : SourceDirOfCache(BuildDir());
  if (source.empty()) {
    throw std::runtime_error("the source tree is not known: " + (BuildDir() / "CMakeCache.txt").string() +
                             " names none; set ZANTOLIX_SOURCE_DIR to it");
  }
  if (!fs::is_directory(source / "tests" / "data")) {
    throw std::runtime_error(source.string() + " holds no tests/data: it is not the source tree; set " +
                             "ZANTOLIX_SOURCE_DIR to the source tree");
  }
  return source;
}

}  // namespace

fs::path BinDir() {
  static const fs::path bin = FindBinDir();
  return bin;
}

fs::path BuildDir() { return BinDir().parent_path(); }

fs::path SourceDir() {
  static const fs::path source = FindSourceDir();
  return source;
}

fs::path TestDataDir() { return SourceDir() / "tests" / "data"; }

}  // namespace test_support
