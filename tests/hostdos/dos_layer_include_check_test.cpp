// The build's check that the DOS layer's back end stays its own (cmake/check_dos_layer_includes.cmake),
// run on small source trees: what it must refuse, and what it must let through.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/build_tree.h"
#include "support/session_fixture.h"

namespace fs = std::filesystem;
using test_support::RunProgram;
using test_support::RunResult;
using test_support::TempDir;
using test_support::WriteFile;

namespace {

// The cmake the build was configured with.
fs::path CMakeCommand() {
  std::ifstream cache(test_support::BuildDir() / "CMakeCache.txt");
  const std::string key = "CMAKE_COMMAND:INTERNAL=";
  for (std::string line; std::getline(cache, line);)
    if (line.rfind(key, 0) == 0) return line.substr(key.size());
  return "/usr/bin/cmake";
}

struct Tree {
  const char* what;
  std::vector<std::pair<std::string, std::string>> files;  // below src/: path, text
  std::string refused;                                     // a line of the refusal, "" when the tree passes
};

class DosLayerIncludeCheck : public ::testing::TestWithParam<Tree> {};

TEST_P(DosLayerIncludeCheck, RefusesTheBackEndOutsideTheLayerAndInItsPublicHeaders) {
  TempDir temp;
  const Tree& tree = GetParam();
  // Every tree has a caller that uses the public face, and the layer's own file that uses the back end.
  WriteFile(temp / "src/shell/cmd_ok.cpp", "#include \"dos/dos_files.h\"\nint where;\n");
  WriteFile(temp / "src/hostdos/dos/dos_files.cpp",
            "#include \"dos/host_beneath.h\"\n#include \"dos/location_host.h\"\nint x = where.hostEntry.size();\n");
  WriteFile(temp / "src/hostdos/dos/location_host.h", "#include \"dos/host_beneath.h\"\n");
  for (const auto& [path, text] : tree.files) WriteFile(temp / "src" / path, text);
  RunResult run =
      RunProgram(CMakeCommand(), {"-DSOURCE=" + (temp / "src").string(), "-DSTAMP=" + (temp / "stamp").string(), "-P",
                                  (test_support::SourceDir() / "cmake/check_dos_layer_includes.cmake").string()});
  if (tree.refused.empty()) {
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(fs::exists(temp / "stamp"));
  } else {
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.err.find(tree.refused), std::string::npos) << run.err;
    EXPECT_FALSE(fs::exists(temp / "stamp"));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Trees, DosLayerIncludeCheck,
    ::testing::Values(
        Tree{"PublicFaceOnly", {{"archivers/pkzip.cpp", "#include \"dos/new_file.h\"\n// a hostname\n"}}, ""},
        Tree{"ShellIncludesBackEnd",
             {{"shell/cmd_bad.cpp", "#include \"dos/dos_files.h\"\n  #  include \"dos/host_beneath.h\"\n"}},
             "shell/cmd_bad.cpp: #include \"dos/host_beneath.h\""},
        Tree{"ArchiverNamesHostEntry",
             {{"archivers/zip.cpp", "auto leaf = target.hostEntry;\n"}},
             "archivers/zip.cpp: auto leaf = target.hostEntry;"},
        Tree{"MachineIncludesNameIndex",
             {{"hostdos/machine/machine.cpp", "#include \"dos/dos_name_index.h\"\n"}},
             "hostdos/machine/machine.cpp: #include \"dos/dos_name_index.h\""},
        Tree{"PublicHeaderPassesBackEndOn",
             {{"hostdos/dos/dos_paths.h", "#include \"dos/new_file_host.h\"\n"}},
             "hostdos/dos/dos_paths.h: #include \"dos/new_file_host.h\""}),
    [](const ::testing::TestParamInfo<Tree>& info) { return std::string(info.param.what); });

}  // namespace
