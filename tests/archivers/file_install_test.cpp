// Putting an unpacked file in place: only whole files ever carry the name, an entry made since the
// lookup is replaced only when replacing was asked for, and a failed fill leaves no trace, whether
// the file system makes files without a name or they take a temporary one.
#include "file_install.h"

#include <sys/stat.h>
#include <unistd.h>

#include "archiver_fixture.h"
#include "dos/dos_paths.h"
#include "dos/new_file_host.h"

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
    hostdos::dos::UseTemporaryNames(named);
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
      archivers::InstallFolder folder;
      ASSERT_TRUE(archivers::OpenInstallFolder(location, folder));
      hostdos::dos::NewHostFile file;
      archivers::ExtractStatus status = archivers::FillNewFile(folder, stamp, fill, file);
      if (status == S::Ok) {
        ASSERT_TRUE(hostdos::dos::CommitNewFiles({file.Get()}));
        status = archivers::NameFilled(folder, std::move(file), c.mayReplace);
      }
      file.Drop();
      EXPECT_EQ(status, c.expected);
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
  hostdos::dos::UseTemporaryNames(false);
}

}  // namespace
}  // namespace archiver_tests
