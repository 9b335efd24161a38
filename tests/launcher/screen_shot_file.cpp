#include "screen_shot_file.h"

#include <png.h>

#include <cstring>
#include <string>

#include "support/session_fixture.h"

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

}  // namespace

std::vector<uint8_t> ReadShot(const std::filesystem::path& file) {
  if (!test_support::fs::exists(file)) return {};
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

}  // namespace test_support
