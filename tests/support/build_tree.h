// Where the tests find the build and source trees: at run time, from the test program's own place,
// so that a build tree moved or copied elsewhere still tests itself. Every test program lies in its
// build tree's bin folder; the source tree is the one the build's CMakeCache.txt names, or the one
// ZANTOLIX_SOURCE_DIR names when it is set. A tree that cannot be found throws, saying which and why.
#pragma once

#include <filesystem>

namespace test_support {

namespace fs = std::filesystem;

fs::path BinDir();       // build/bin, the running test program's folder: hostdos, ZANTOLIX.EXE
fs::path BuildDir();     // the build tree, bin's parent
fs::path SourceDir();    // the source tree
fs::path TestDataDir();  // tests/data of the source tree

}  // namespace test_support
