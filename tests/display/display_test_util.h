// Helpers of the display tests: a session in this process's memory, a stand-in for the program's
// side of the retrace, temporary folders and PNG reading.
#pragma once

#include <png.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "session/session.h"
#include "session/session_state.h"

namespace display_test {

namespace fs = std::filesystem;

// A zeroed session, as CreateSession makes one; the program's side runs on a thread of the test.
inline std::unique_ptr<hostdos::SessionState> NewSession(bool headless) {
  auto session = std::make_unique<hostdos::SessionState>();
  session->magic = hostdos::kSessionMagic;
  session->layout = hostdos::kSessionLayout;
  session->headless = headless ? 1 : 0;
  session->display.mode = 3;
  return session;
}

// The program's half of the retrace: waits for the start of the next one (headless: asks for it),
// or for the end of the session.
inline uint32_t WaitRetraceStart(hostdos::SessionState& session) {
  uint32_t frames = session.retrace.frames.load();
  if (session.headless) {
    session.retrace.requested.store(frames + 1);
    hostdos::FutexWake(session.retrace.requested);
  }
  while (session.retrace.frames.load() == frames && !session.ending.load()) {
    hostdos::FutexWait(session.retrace.frames, frames, 100);
  }
  if (session.headless) session.retrace.phase.store(0);
  return session.retrace.frames.load();
}

// Reads the keyboard buffer as the program does.
inline std::vector<int> TakeKeys(hostdos::SessionState& session) {
  std::vector<int> keys;
  hostdos::Keyboard& keyboard = session.keyboard;
  while (keyboard.head.load() != keyboard.tail.load()) {
    uint32_t head = keyboard.head.load();
    keys.push_back(keyboard.buffer[head % hostdos::kKeyBufferSize]);
    keyboard.head.store(head + 1);
  }
  return keys;
}

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "display-test-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
  }
  ~TempDir() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

inline void WriteText(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

inline std::string ReadBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct PngImage {
  int width = 0, height = 0;
  int colourType = -1;
  int bitDepth = 0;
  std::vector<uint8_t> palette;  // 3 bytes an entry
  std::vector<uint8_t> bytes;    // rows as stored: an index, or red, green, blue
  bool ok = false;
};

// libpng reports faults through longjmp: the reading steps keep no objects with destructors.
struct PngReader {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~PngReader() {
    if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (file) std::fclose(file);
  }
};

inline bool ReadPngInfo(PngReader& reader) {
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_init_io(reader.png, reader.file);
  png_read_info(reader.png, reader.info);
  return true;
}

inline bool ReadPngRows(PngReader& reader, png_bytep* rows) {
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_read_image(reader.png, rows);
  png_read_end(reader.png, nullptr);
  return true;
}

inline PngImage ReadPng(const fs::path& file) {
  PngImage image;
  PngReader reader;
  reader.file = std::fopen(file.c_str(), "rb");
  if (!reader.file) return image;
  reader.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  if (reader.png) reader.info = png_create_info_struct(reader.png);
  if (!reader.info || !ReadPngInfo(reader)) return image;
  image.width = static_cast<int>(png_get_image_width(reader.png, reader.info));
  image.height = static_cast<int>(png_get_image_height(reader.png, reader.info));
  image.colourType = png_get_color_type(reader.png, reader.info);
  image.bitDepth = png_get_bit_depth(reader.png, reader.info);
  png_colorp colours = nullptr;
  int count = 0;
  if (png_get_PLTE(reader.png, reader.info, &colours, &count)) {
    for (int i = 0; i < count; ++i) {
      image.palette.push_back(colours[i].red);
      image.palette.push_back(colours[i].green);
      image.palette.push_back(colours[i].blue);
    }
  }
  size_t rowBytes = png_get_rowbytes(reader.png, reader.info);
  image.bytes.resize(rowBytes * static_cast<size_t>(image.height));
  std::vector<png_bytep> rows(static_cast<size_t>(image.height));
  for (int y = 0; y < image.height; ++y) rows[y] = &image.bytes[rowBytes * static_cast<size_t>(y)];
  image.ok = ReadPngRows(reader, rows.data());
  return image;
}

// The colour of a pixel as 0xRRGGBB, through the palette for an indexed image.
inline uint32_t PixelColour(const PngImage& image, int x, int y) {
  size_t i = static_cast<size_t>(y) * image.width + x;
  if (image.colourType == PNG_COLOR_TYPE_PALETTE) {
    const uint8_t* rgb = &image.palette[image.bytes[i] * 3u];
    return static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
  }
  const uint8_t* rgb = &image.bytes[i * 3];
  return static_cast<uint32_t>(rgb[0]) << 16 | static_cast<uint32_t>(rgb[1]) << 8 | rgb[2];
}

}  // namespace display_test
