// Find-first/find-next keep their state in the caller's search record: searches interleave freely,
// and a copied record goes on from where it was copied.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.h"
#include "support/session_fixture.h"

namespace {

using test_support::InProcessSession;
using test_support::TempDir;

TEST(SearchRecord, NineSearchesInterleavedEachSeeTheirOwnDirectory) {
  TempDir temp;
  InProcessSession session;
  session.Mount('C', temp / "c", true);
  constexpr int kDirectories = 9;
  std::vector<std::vector<std::string>> expected(kDirectories);
  for (int d = 0; d < kDirectories; ++d) {
    std::string dir = "DIR" + std::to_string(d);
    // A different number of matches in each, and a file the pattern leaves out.
    for (int f = 0; f <= d; ++f) {
      std::string name = "F" + std::to_string(d) + "_" + std::to_string(f) + ".DAT";
      test_support::WriteFile(temp / "c" / dir / name, "x");
      expected[d].push_back(name);
    }
    test_support::WriteFile(temp / "c" / dir / "SKIP.TXT", "x");
  }
  std::vector<machine::SearchRecord> records(kDirectories);
  std::vector<std::vector<std::string>> found(kDirectories);
  std::vector<bool> done(kDirectories, false);
  for (int d = 0; d < kDirectories; ++d) {
    std::string pattern = "c:\\dir" + std::to_string(d) + "\\*.dat";
    ASSERT_EQ(machine::FindFirst(pattern.c_str(), 0, records[d]), 0) << pattern;
    found[d].push_back(records[d].name);
  }
  for (bool any = true; any;) {
    any = false;
    // Backwards, so that no search runs in the order it was started.
    for (int d = kDirectories - 1; d >= 0; --d) {
      if (done[d]) continue;
      uint16_t error = machine::FindNext(records[d]);
      if (error == 18) {
        done[d] = true;
        continue;
      }
      ASSERT_EQ(error, 0);
      found[d].push_back(records[d].name);
      any = true;
    }
  }
  for (int d = 0; d < kDirectories; ++d) EXPECT_EQ(found[d], expected[d]) << "DIR" << d;
  EXPECT_EQ(machine::FindNext(records[0]), 18) << "an ended search stays ended";
}

TEST(SearchRecord, ACopiedRecordGoesOnByItselfAndAFailedSearchLeavesNone) {
  TempDir temp;
  InProcessSession session;
  session.Mount('C', temp / "c", true);
  for (const char* name : {"A.TXT", "B.TXT", "C.TXT"}) test_support::WriteFile(temp / "c" / name, "");
  machine::SearchRecord record;
  ASSERT_EQ(machine::FindFirst("c:\\*.txt", 0, record), 0);
  machine::SearchRecord copy = record;
  ASSERT_EQ(machine::FindNext(record), 0);
  ASSERT_EQ(machine::FindNext(record), 0);
  EXPECT_STREQ(record.name, "C.TXT");
  ASSERT_EQ(machine::FindNext(copy), 0);
  EXPECT_STREQ(copy.name, "B.TXT");

  EXPECT_EQ(machine::FindFirst("c:\\*.none", 0, record), 18);
  EXPECT_EQ(machine::FindNext(record), 18);
  EXPECT_EQ(machine::FindFirst("c:\\nodir\\*.*", 0, record), 3);
  EXPECT_EQ(machine::FindNext(record), 18);
}

}  // namespace
