// Launch cycles on a nearly full disk: the demo installation on a small file system made for the test
// (tmpfs, which needs root; the test is skipped with a message otherwise), filled up to a few
// kilobytes. Whatever fails on the way, the next start after space has been freed plays, and every
// stored file is there once and as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iostream>

#include "kill_sweep.h"

namespace cycle {
namespace {

const std::vector<std::string> kCdRomGdi = {"key c", "wait 30", "key n", "wait 30", "key Enter", "wait 30", "key g"};

// The demo copy moved onto a tmpfs mounted over its own folder, for as long as this lives.
class SmallDisk {
 public:
  SmallDisk(const DemoCopy& demo, long kilobytes) : root_(demo.root()) {
    aside_ = root_.parent_path() / (root_.filename().string() + "-aside");
    fs::rename(root_, aside_);
    fs::create_directory(root_);
    std::string options = "size=" + std::to_string(kilobytes) + "k";
    if (mount("tmpfs", root_.c_str(), "tmpfs", 0, options.c_str()) != 0) {
      error_ = std::strerror(errno);
      fs::remove(root_);
      fs::rename(aside_, root_);
      return;
    }
    mounted_ = true;
    fs::copy(aside_, root_, fs::copy_options::recursive);
  }
  ~SmallDisk() {
    if (!mounted_) return;
    umount2(root_.c_str(), MNT_DETACH);
    fs::remove_all(root_);
    fs::rename(aside_, root_);
  }
  bool mounted() const { return mounted_; }
  const std::string& error() const { return error_; }

  // Fills the disk up to `free` bytes with one file; Free() removes it.
  void FillUpTo(unsigned long long free) {
    struct statvfs info;
    statvfs(root_.c_str(), &info);
    unsigned long long available = static_cast<unsigned long long>(info.f_bavail) * info.f_frsize;
    std::ofstream filler(root_ / "FILLER", std::ios::binary);
    std::string block(4096, '\0');
    for (unsigned long long left = available > free ? available - free : 0; left > 0;) {
      size_t n = static_cast<size_t>(std::min<unsigned long long>(left, block.size()));
      filler.write(block.data(), static_cast<std::streamsize>(n));
      if (!filler) break;
      left -= n;
    }
  }
  void Free() { fs::remove(root_ / "FILLER"); }

 private:
  fs::path root_, aside_;
  bool mounted_ = false;
  std::string error_;
};

// Kilobytes for the demo copy and 2 MB more.
long RoomForTheDemo(const DemoCopy& demo) {
  uintmax_t size = 0;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(demo.root()))
    if (entry.is_regular_file()) size += entry.file_size() + 4096;
  return static_cast<long>(size / 1024 + 2048);
}

TEST(FullDisk, ACycleOnAFullDiskLosesNothingAndTheNextStartPlays) {
  long losses = 0, unusable = 0, tried = 0;
  for (unsigned long long free : {0ull, 4096ull, 16384ull, 65536ull, 131072ull}) {
    SCOPED_TRACE("free bytes: " + std::to_string(free));
    DemoCopy demo;
    SmallDisk disk(demo, RoomForTheDemo(demo));
    if (!disk.mounted()) GTEST_SKIP() << "no small file system can be made here (mount tmpfs: " << disk.error() << ")";
    ++tried;
    Inventory before = TakeInventory(demo);
    disk.FillUpTo(free);
    RunResult full = demo.Run("zantolix.bat", {}, kCdRomGdi);
    size_t gamesBefore = GameRuns(demo);
    std::cout << "[full disk] " << free << " bytes free: status " << full.status << ", " << gamesBefore
              << " game(s) played\n";
    disk.Free();
    RunResult next = demo.Run("zantolix.bat", {}, kCdRomGdi);
    if (next.status != 0 || GameRuns(demo) <= gamesBefore) {
      ++unusable;
      ADD_FAILURE() << "the next start played no game (status " << next.status << ")\n" << full.out << "\n" << next.out;
    }
    std::string defaults = test_support::ReadFile(demo.C("ZANTOLIX\\ZANTOLIX.SYS"));
    for (const std::string& fault : CompareInventories(before, TakeInventory(demo), defaults)) {
      ++losses;
      ADD_FAILURE() << fault << "\n" << full.out;
    }
  }
  std::cout << "[full disk] " << tried << " cycles on a full disk, " << losses << " losses, " << unusable
            << " installations left unusable\n";
}

// A side's general.mix larger than the room left: the copy ends the run with the disk-full report and
// takes its partial file along, so the mix-files directory holds the old general.mix alone and the
// disk has its room back; the next start, with room, switches and plays.
TEST(FullDisk, AGeneralMixCopyThatFindsNoRoomLeavesNoPartialFile) {
  DemoCopy demo;
  test_support::WriteFile(demo.D("HH\\SIDES\\GDI\\GENERAL.MIX"), std::string(512 * 1024, 'g'));
  std::string mix = test_support::ReadFile(demo.D("HH\\MIX\\GENERAL.MIX"));
  SmallDisk disk(demo, RoomForTheDemo(demo));
  if (!disk.mounted()) GTEST_SKIP() << "no small file system can be made here (mount tmpfs: " << disk.error() << ")";
  disk.FillUpTo(128 * 1024);
  RunResult full = demo.Run("zantolix.bat", {}, kCdRomGdi);
  EXPECT_EQ(full.status, 139) << full.out;
  EXPECT_EQ(FilesIn(demo.D("HH\\MIX")), (std::vector<std::string>{"CONQUER.MIX", "GENERAL.MIX"}));
  EXPECT_EQ(test_support::ReadFile(demo.D("HH\\MIX\\GENERAL.MIX")), mix);
  disk.Free();
  RunResult next = demo.Run("zantolix.bat", {}, kCdRomGdi);
  EXPECT_EQ(next.status, 0) << next.out;
  EXPECT_EQ(test_support::ReadFile(demo.D("HH\\MIX\\GENERAL.MIX")).size(), 512u * 1024);
}

}  // namespace
}  // namespace cycle
