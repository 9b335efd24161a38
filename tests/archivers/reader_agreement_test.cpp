// PKUNZIP reads a plain archive's central directory itself and leaves every other archive to libzip:
// on archives of every kind, and on damaged copies of them, wherever its own reading accepts one,
// libzip accepts it with the same members (the fixture checks every ZIP file a test runs beside too).
#include <cstdlib>
#include <ctime>

#include "archiver_fixture.h"
#include "zip_library.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;
using test_support::WriteFile;

// A time zone with daylight saving, so that dates in its gaps and overlaps are converted too.
class DaylightSavingZone {
 public:
  DaylightSavingZone() {
    const char* was = std::getenv("TZ");
    if (was != nullptr) saved_ = was, hadOne_ = true;
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
  }
  ~DaylightSavingZone() {
    if (hadOne_) setenv("TZ", saved_.c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::string saved_;
  bool hadOne_ = false;
};

class ReaderAgreementTest : public ArchiverTest {
 protected:
  void SetUp() override {
    if (Shell("zip -v >/dev/null") != 0) GTEST_SKIP() << "Info-ZIP zip not installed";
    WriteFile(D("src/a.txt"), "harrow and hold\r\n");
    WriteFile(D("src/empty.dat"), "");
    WriteFile(D("src/ro.dat"), "read only");
    fs::permissions(D("src/ro.dat"), fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    WriteFile(D("src/sub/deep.ini"), SomeBytes(3000, 3));
    fs::create_directories(D("src/hollow"));
  }
  // Runs an Info-ZIP command in the source folder; `name` is the archive it makes there.
  fs::path Zip(const std::string& name, const std::string& command) {
    std::string out;
    EXPECT_EQ(Shell("cd " + Quote(D("src")) + " && " + command, &out), 0) << command << ": " << out;
    fs::path made = D("corpus") / name;
    fs::create_directories(made.parent_path());
    fs::rename(D("src") / name, made);
    return made;
  }

  DaylightSavingZone zone_;
};

TEST_F(ReaderAgreementTest, ArchivesOfEveryKindAreReadHereOnlyWhenLibzipReadsThemAlike) {
  struct Case {
    std::string name, command;
    int plain;  // 1 read here, 0 left to libzip, -1 either (as the locale makes the name)
  };
  const Case cases[] = {
      {"plain.zip", "zip -q -r plain.zip a.txt empty.dat ro.dat sub hollow", 1},
      {"stored.zip", "zip -q -0 -r stored.zip a.txt empty.dat sub", 1},
      {"commented.zip",
       "printf 'the archive\\n' | zip -q -z commented.zip a.txt && "
       "printf 'one\\ntwo\\n' | zip -q -c commented.zip a.txt empty.dat",
       1},
      {"streamed.zip", "zip -q - a.txt ro.dat sub | cat > streamed.zip", 1},  // data descriptors
      {"noextras.zip", "zip -q -X -D -r noextras.zip a.txt sub", 1},
      {"zip64.zip", "zip -q -fz zip64.zip a.txt ro.dat", 0},
      {"encrypted.zip", "zip -q -P secret encrypted.zip a.txt", 0},
      {"unicode.zip", "cp a.txt h\xc3\xa9.txt && zip -q unicode.zip h\xc3\xa9.txt a.txt", -1},
      {"utf8.zip", "cp a.txt h\xc3\xa9.txt && zip -q -UN=UTF8 utf8.zip h\xc3\xa9.txt a.txt", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path made = Zip(c.name, c.command);
    bool plain = ReadersAgree(made);
    if (c.plain >= 0) {
      EXPECT_EQ(plain, c.plain == 1);
    }
  }
  // An archive without members: its end record alone.
  WriteFile(D("corpus/empty.zip"), std::string("PK\x05\x06", 4) + std::string(18, '\0'));
  EXPECT_TRUE(ReadersAgree(D("corpus/empty.zip")));
  // Made by libzip, as PKZIP makes them.
  MakeZip(D("corpus/libzip.zip"), {{"A.TXT", "a"}, {"DIR/B.TXT", SomeBytes(5000, 1)}, {"E.DAT", ""}});
  EXPECT_TRUE(ReadersAgree(D("corpus/libzip.zip")));
  // What the bench unpacks: many members made by Info-ZIP in one go.
  for (int i = 0; i < 300; ++i) WriteFile(D("src/many/F" + std::to_string(10000 + i) + ".DAT"), "small member");
  EXPECT_TRUE(ReadersAgree(Zip("many.zip", "zip -q -j many.zip many/*")));
}

TEST_F(ReaderAgreementTest, DamagedCopiesAreReadHereOnlyWhenLibzipReadsThemAlike) {
  const std::string pristine =
      ReadFile(Zip("base.zip", "printf 'note\\n' | zip -q -z -r base.zip a.txt empty.dat ro.dat sub"));
  const size_t end = pristine.rfind(std::string("PK\x05\x06", 4));
  const size_t directory = pristine.find(std::string("PK\x01\x02", 4));
  ASSERT_NE(end, std::string::npos);
  ASSERT_NE(directory, std::string::npos);
  std::vector<std::string> copies;
  // Cut short anywhere in the directory and the end record, and some places before.
  for (size_t length = 0; length < pristine.size(); length += length < directory ? 97 : 1)
    copies.push_back(pristine.substr(0, length));
  // Every byte of the directory and the end record set to other values.
  for (size_t at = directory; at < pristine.size(); ++at) {
    for (int change : {0x00, 0xFF, 1, 0x80}) {
      std::string copy = pristine;
      copy[at] = static_cast<char>(change == 1 || change == 0x80 ? copy[at] ^ change : change);
      if (copy != pristine) copies.push_back(copy);
    }
  }
  // Bytes before the archive (the offsets then miss), after it, a second end record in the comment,
  // and a ZIP64 locator's signature before the end record.
  copies.push_back(std::string(16, 'x') + pristine);
  copies.push_back(pristine + "tail");
  copies.push_back(pristine.substr(0, pristine.size() - 5) + std::string("PK\x05\x06", 4) + "\n");
  std::string located = pristine;
  located.replace(end - 20, 4, std::string("PK\x06\x07", 4));
  copies.push_back(located);

  size_t plain = 0;
  for (size_t i = 0; i < copies.size(); ++i) {
    fs::path file = D("damaged/" + std::to_string(i) + ".zip");
    WriteFile(file, copies[i]);
    if (ReadersAgree(file)) ++plain;
    if (HasFailure()) {
      ADD_FAILURE() << "copy " << i << " of " << copies.size();
      break;
    }
  }
  // Both ways were taken: changes to a member's CRC, time or attributes keep an archive plain.
  EXPECT_GT(plain, 100u);
  EXPECT_LT(plain, copies.size());
}

// Without libzip, PKUNZIP still unpacks plain archives; one that needs the library gets a message of
// its own, naming why it cannot be loaded.
TEST_F(ReaderAgreementTest, WithoutTheLibraryOnlyTheArchivesThatNeedItFail) {
  MakeZip(D("plain.zip"), {{"A.TXT", "a"}});
  WriteFile(D("odd.zip"), ReadFile(D("plain.zip")) + "tail");  // a tail after the end record: libzip's
  ASSERT_FALSE(ReadersAgree(D("odd.zip")));
  EXPECT_EQ(Pkunzip("-o odd.zip"), 0) << output();
  // A library of that name without libzip's functions (zlib, which every archiver loads anyway).
  fs::path standIn = outside() / "stand-in";
  fs::create_directories(standIn);
  std::string zlib;
  ASSERT_EQ(
      Shell("ldd '" + (test_support::BinDir() / "zdrive/PKUNZIP.EXE").string() + "' | awk '/libz\\.so/ { print $3 }'",
            &zlib),
      0);
  zlib.erase(zlib.find_last_not_of('\n') + 1);
  fs::copy_file(zlib, standIn / archivers::kZipLibraryName);
  const char* was = std::getenv("LD_LIBRARY_PATH");
  std::string saved = was != nullptr ? was : "";
  setenv("LD_LIBRARY_PATH", standIn.c_str(), 1);
  int plainCode = Pkunzip("-o plain.zip out\\");
  std::string plainOutput = output();
  int oddCode = Pkunzip("-o odd.zip");
  std::string oddOutput = output();
  if (was != nullptr) setenv("LD_LIBRARY_PATH", saved.c_str(), 1);
  else unsetenv("LD_LIBRARY_PATH");
  EXPECT_EQ(plainCode, 0) << plainOutput;
  EXPECT_EQ(ReadFile(D("out/A.TXT")), "a");
  EXPECT_EQ(oddCode, 3) << oddOutput;
  EXPECT_NE(oddOutput.find("PKUNZIP: D:\\ODD.ZIP needs the ZIP library, which cannot be loaded: " +
                           std::string(archivers::kZipLibraryName) + " has no zip_"),
            std::string::npos)
      << oddOutput;
}

}  // namespace
}  // namespace archiver_tests
