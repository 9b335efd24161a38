#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <cstring>

#include "game_tree_fixture.h"
#include "picker_fixture.h"

namespace test_support {

namespace {

struct PngSource {
  std::string bytes;
  size_t at = 0;
};

void ReadPngBytes(png_structp png, png_bytep out, png_size_t count) {
  PngSource& source = *static_cast<PngSource*>(png_get_io_ptr(png));
  if (source.bytes.size() - source.at < count) png_error(png, "truncated");
  std::memcpy(out, source.bytes.data() + source.at, count);
  source.at += count;
}

std::string TwoDigits(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

}  // namespace

std::vector<uint8_t> ReadShot(const fs::path& file) {
  if (!fs::exists(file)) return {};
  PngSource source{ReadFile(file)};
  std::vector<uint8_t> pixels(64000);
  std::vector<png_bytep> rows(200);
  for (int y = 0; y < 200; ++y) rows[y] = &pixels[320 * y];
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  bool indexed = false;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_set_read_fn(png, &source, ReadPngBytes);
    png_read_info(png, info);
    indexed = png_get_image_width(png, info) == 320 && png_get_image_height(png, info) == 200 &&
              png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE && png_get_bit_depth(png, info) == 8;
    if (indexed) png_read_image(png, rows.data());
  } else {
    indexed = false;
  }
  png_destroy_read_struct(&png, &info, nullptr);
  if (!indexed) pixels.clear();
  return pixels;
}

fs::path GoldenFrame(const std::string& name) {
  return fs::path(ZANTOLIX_TEST_DATA) / "launcher" / "frames" / (name + ".png");
}

::testing::AssertionResult MatchesGoldenFrame(const fs::path& shot, const std::string& name) {
  if (std::getenv("ZANTOLIX_NEW_FRAMES") != nullptr) {
    fs::create_directories(GoldenFrame(name).parent_path());
    fs::copy_file(shot, GoldenFrame(name), fs::copy_options::overwrite_existing);
  }
  std::vector<uint8_t> actual = ReadShot(shot), golden = ReadShot(GoldenFrame(name));
  if (actual.size() != 64000) return ::testing::AssertionFailure() << shot << " is no mode-13h screenshot";
  if (golden.size() != 64000) return ::testing::AssertionFailure() << "no golden frame " << name;
  for (int i = 0; i < 64000; ++i)
    if (actual[i] != golden[i])
      return ::testing::AssertionFailure() << name << ": pixel (" << i % 320 << ", " << i / 320 << ") is "
                                           << int(actual[i]) << ", the golden frame has " << int(golden[i]);
  return ::testing::AssertionSuccess();
}

PickerTree::PickerTree() {
  SetIniValue(ini, "#autostart", "cd");
  SetIniValue(ini, "#autouse_game.dat", "pick");
  WriteIni();
  Defaults("1");
}

void PickerTree::Describe(const std::string& file, const std::vector<int>& entries, const std::string& text) const {
  std::vector<std::string> lines = {"Entries of the test"};
  for (int n : entries) lines.push_back(TwoDigits(n) + ":" + text + " " + std::to_string(n));
  WriteLines(program / file, lines);
}

void PickerTree::GameDats(const std::vector<int>& entries) const {
  for (const auto& file : fs::directory_iterator(Game("HH/GAMEDATS"))) fs::remove(file.path());
  for (int n : entries) WriteFile(Game("HH/GAMEDATS/GAME" + std::to_string(n) + ".DAT"), "game " + std::to_string(n));
  Describe("GAMEDATS.DES", entries, "game data");
}

void PickerTree::Defaults(const std::string& gameDat, const std::string& multi, const std::string& single,
                          const std::string& socket) const {
  WriteLines(program / "ZANTOLIX.SYS",
             {"defaults of the test", "#default_game_dat=" + gameDat, "#default_multimapcoll=" + multi,
              "#default_singlemisscoll=" + single, "#socket=" + socket, "#messages=on", "#stealth=off",
              "#compatability=off"});
}

std::string PickerTree::DefaultsFile() const { return ReadFile(program / "ZANTOLIX.SYS"); }

std::string PickerTree::WrittenDefaults(const std::string& gameDat, const std::string& multi,
                                        const std::string& single, const std::string& socket, bool messages,
                                        bool stealth, bool compatability) {
  auto onOff = [](bool on) { return std::string(on ? "on" : "off"); };
  return "#default_game_dat=" + gameDat + "\r\n#default_multimapcoll=" + multi + "\r\n#default_singlemisscoll=" +
         single + "\r\n#socket=" + socket + "\r\n#messages=" + onOff(messages) + "\r\n#stealth=" + onOff(stealth) +
         "\r\n#compatability=" + onOff(compatability) + "\r\n";
}

const std::vector<std::string> kThenGdi = {"wait 30", "key g"};

std::vector<std::string> Join(std::vector<std::string> first, const std::vector<std::string>& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

}  // namespace test_support
