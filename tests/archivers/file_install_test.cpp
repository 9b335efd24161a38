// Putting an unpacked file in place: only whole files ever carry the name, an entry made since the
// lookup is replaced only when replacing was asked for, and a failed fill leaves no trace.
#include "file_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include "archiver_fixture.h"
#include "dos/dos_paths.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

class FileInstallTest : public ArchiverTest {};

TEST_F(FileInstallTest, OnlyWholeFilesTakeTheNameAndNothingElseStays) {
  struct Case {
    const char* what;
    bool madeSinceLookup;  // a file of that name appears after the name was looked up
    bool mayReplace;
    archivers::ExtractStatus fill;
    archivers::ExtractStatus expected;
    const char* data;  // the file's data afterwards ("" when there is none)
  };
  using S = archivers::ExtractStatus;
  const Case cases[] = {
      {"fresh", false, false, S::Ok, S::Ok, "new"},
      {"made since, kept", true, false, S::Ok, S::Exists, "theirs"},
      {"made since, replaced", true, true, S::Ok, S::Ok, "new"},
      {"fresh, cut short", false, false, S::Truncated, S::Truncated, ""},
      {"replacing, cut short", true, true, S::CrcError, S::CrcError, "theirs"},
  };
  const time_t stamp = 946684800;  // 2000-01-01
  for (bool named : {false, true}) {
    archivers::UseNamedTemporaries(named);
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (named ? ", by a temporary name" : ", unnamed"));
      fs::remove_all(D("x"));
      fs::create_directories(D("x"));
      hostdos::dos::Location location;
      ASSERT_EQ(hostdos::dos::Resolve("D:\\X\\NEW.DAT", location), hostdos::dos::kOk);
      if (c.madeSinceLookup) WriteFile(D("x/NEW.DAT"), "theirs");
      auto fill = [&](int fd) {
        EXPECT_EQ(::write(fd, "new", 3), 3);
        return c.fill;
      };
      EXPECT_EQ(archivers::InstallFile(location, stamp, c.mayReplace, fill), c.expected);
      std::vector<std::string> expectedEntries;
      if (*c.data) expectedEntries.push_back("NEW.DAT");
      EXPECT_EQ(Entries(D("x")), expectedEntries);
      if (*c.data) {
        EXPECT_EQ(ReadFile(D("x/NEW.DAT")), c.data);
      }
      struct stat info;
      if (c.expected == S::Ok && ::stat(D("x/NEW.DAT").c_str(), &info) == 0) {
        EXPECT_EQ(info.st_mtime, stamp);
        mode_t mask = ::umask(0);
        ::umask(mask);
        EXPECT_EQ(info.st_mode & 0777, 0666 & ~mask);
      }
    }
  }
  archivers::UseNamedTemporaries(false);
}

}  // namespace
}  // namespace archiver_tests
