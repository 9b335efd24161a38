// PKUNZIP gives a member its name only once the member's data is on the disk, so that a power cut
// never leaves an empty or short file under a member's name. Seen in the system calls of a real run
// (strace): before a member's file is linked into its folder, a commit (fdatasync of that file, or a
// syncfs) has ended after the last write to it.
#include <cstdlib>
#include <map>
#include <regex>
#include <string>

#include "archiver_fixture.h"

namespace archiver_tests {
namespace {

using test_support::ReadFile;

// Where a commit is missing in the trace: "" when every linked file was committed after its writes.
std::string UncommittedLinks(const std::string& trace, int& links) {
  static const std::regex call(R"(^(\d+) +(\w+)\((\d+)?)");
  static const std::regex resumed(R"(^(\d+) +<\.\.\. (\w+) resumed>)");
  static const std::regex byProc(R"(/proc/self/fd/(\d+))");
  std::map<std::string, int> unfinishedFd;  // pid -> fd of its call under way
  std::map<int, long> lastWrite, lastDataSync;
  long lastSyncfs = -1;
  std::string faults;
  long index = 0;
  size_t start = 0;
  while (start < trace.size()) {
    size_t end = trace.find('\n', start);
    if (end == std::string::npos) end = trace.size();
    std::string line = trace.substr(start, end - start);
    start = end + 1;
    ++index;
    std::smatch m;
    std::string pid, name;
    int fd = -1;
    bool done = line.find("<unfinished ...>") == std::string::npos;
    if (std::regex_search(line, m, resumed)) {
      pid = m[1];
      name = m[2];
      fd = unfinishedFd[pid];
    } else if (std::regex_search(line, m, call)) {
      pid = m[1];
      name = m[2];
      fd = m[3].matched ? std::stoi(m[3]) : -1;
      if (!done) unfinishedFd[pid] = fd;
    } else {
      continue;
    }
    if (name == "linkat" && line.find("linkat(") != std::string::npos) {
      std::smatch proc;
      if (std::regex_search(line, proc, byProc)) fd = std::stoi(proc[1]);
      ++links;
      long committed = std::max(lastSyncfs, lastDataSync.count(fd) ? lastDataSync[fd] : -1L);
      if (lastWrite.count(fd) && committed < lastWrite[fd]) faults += line + "\n";
      continue;
    }
    if (!done) continue;
    if (name == "syncfs") lastSyncfs = index;
    if (name == "fdatasync" || name == "fsync") lastDataSync[fd] = index;
    if (name.find("write") != std::string::npos || name == "copy_file_range") lastWrite[fd] = index;
  }
  return faults;
}

class PkunzipCommitTest : public ArchiverTest {};

TEST_F(PkunzipCommitTest, MembersAreNamedOnlyOnceTheirDataIsOnTheDisk) {
  if (Shell("command -v strace > /dev/null") != 0) GTEST_SKIP() << "no strace here";
  struct Case {
    const char* name;
    int members;
    const char* options;
  };
  for (const Case& c : {Case{"ONE", 1, ""}, Case{"MANY", 300, ""}, Case{"OVER", 20, "-o "}}) {
    SCOPED_TRACE(c.name);
    fs::path folder = D(c.name);
    fs::create_directories(folder / "OUT");
    Members members;
    for (int i = 0; i < c.members; ++i) members["F" + std::to_string(1000 + i) + ".DAT"] = SomeBytes(3000, i);
    MakeZip(folder / "A.ZIP", members);
    if (std::string(c.options) == "-o ")
      for (const auto& [name, data] : members) test_support::WriteFile(folder / "OUT" / name, "older");
    fs::path trace = outside() / (std::string(c.name) + ".trace");
    std::string dos = std::string("D:\\") + c.name;
    // The leak checker of a sanitizer build cannot work under a tracer.
    int status = Shell(
        "ASAN_OPTIONS=\"${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0\" strace -f -qq -e signal=none -o " +
        Quote(trace) +
        " -e trace=write,pwrite64,writev,pwritev,pwritev2,copy_file_range,fdatasync,fsync,syncfs,"
        "linkat " +
        Quote(test_support::BinDir() / "hostdos") + " run --headless --mount D=" + Quote(D()) + " -- pkunzip.exe " +
        c.options + "'" + dos + "\\A.ZIP' '" + dos + "\\OUT\\' > " + Quote(outside() / "out.txt") + " 2>&1");
    ASSERT_EQ(status, 0) << ReadFile(outside() / "out.txt");
    int links = 0;
    EXPECT_EQ(UncommittedLinks(ReadFile(trace), links), "");
    EXPECT_GE(links, c.members);
    for (const auto& [name, data] : members) EXPECT_EQ(ReadFile(folder / "OUT" / name), data) << name;
  }
}

}  // namespace
}  // namespace archiver_tests
