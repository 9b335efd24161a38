#include "frontend/pictures/png_file.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include "frontend/libraries/png_library.h"

namespace hostdos::frontend {

namespace {

// libpng reports faults through longjmp; everything that needs cleaning up lives outside the
// function that may be left that way.
struct PngWriter {
  std::FILE* file = nullptr;
  png_structp png = nullptr;
  png_infop info = nullptr;
  std::string message;

  ~PngWriter() {
    if (png) png_destroy_write_struct(&png, info ? &info : nullptr);
    if (file) std::fclose(file);
  }
};

void OnError(png_structp png, png_const_charp message) {
  static_cast<PngWriter*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// Writes the image; `rows` are the prepared rows. Kept free of objects with destructors because of
// the longjmp.
bool Write(PngWriter& writer, int width, int height, int colourType, const png_color* palette, png_bytep* rows) {
  if (setjmp(png_jmpbuf(writer.png))) return false;
  png_init_io(writer.png, writer.file);
  png_set_IHDR(writer.png, writer.info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
               colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (palette) png_set_PLTE(writer.png, writer.info, palette, 256);
  // One filter for every row instead of libpng's trial of all five per row, which made a text
  // screen's shot (720 x 400 true colour) cost more than the whole session start: none for the
  // palette picture, as libpng advises, and the left neighbour's difference for the text screen's
  // runs of one colour.
  png_set_filter(writer.png, PNG_FILTER_TYPE_BASE, palette ? PNG_FILTER_NONE : PNG_FILTER_SUB);
  png_write_info(writer.png, writer.info);
  png_write_image(writer.png, rows);
  png_write_end(writer.png, writer.info);
  return true;
}

bool WritePng(const std::filesystem::path& path, int width, int height, int colourType, const png_color* palette,
              std::vector<png_bytep>& rows, std::string& error) {
  std::string missing = PngLibraryProblem();
  if (!missing.empty()) {
    error = "cannot write " + path.string() + ": " + missing;
    return false;
  }
  PngWriter writer;
  writer.file = std::fopen(path.c_str(), "wb");
  if (!writer.file) {
    error = "cannot create " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  writer.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &writer, OnError, OnWarning);
  if (writer.png) writer.info = png_create_info_struct(writer.png);
  if (!writer.png || !writer.info) {
    error = "out of memory writing " + path.string();
    return false;
  }
  if (!Write(writer, width, height, colourType, palette, rows.data())) {
    error = "cannot write " + path.string() + ": " + writer.message;
    return false;
  }
  int closed = std::fclose(writer.file);
  writer.file = nullptr;
  if (closed != 0) {
    error = "cannot write " + path.string() + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace

bool WriteIndexedPng(const std::filesystem::path& file, int width, int height, const uint8_t* indices,
                     const uint8_t* palette, std::string& error) {
  png_color colours[256];
  for (int i = 0; i < 256; ++i) colours[i] = {palette[i * 3], palette[i * 3 + 1], palette[i * 3 + 2]};
  std::vector<png_bytep> rows(static_cast<size_t>(height));
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(indices + static_cast<size_t>(y) * width);
  return WritePng(file, width, height, PNG_COLOR_TYPE_PALETTE, colours, rows, error);
}

bool WriteRgbPng(const std::filesystem::path& file, const Picture& picture, std::string& error) {
  std::vector<uint8_t> bytes(picture.pixels.size() * 3);
  for (size_t i = 0; i < picture.pixels.size(); ++i) {
    bytes[i * 3] = static_cast<uint8_t>(picture.pixels[i] >> 16);
    bytes[i * 3 + 1] = static_cast<uint8_t>(picture.pixels[i] >> 8);
    bytes[i * 3 + 2] = static_cast<uint8_t>(picture.pixels[i]);
  }
  std::vector<png_bytep> rows(static_cast<size_t>(picture.height));
  for (int y = 0; y < picture.height; ++y) rows[y] = &bytes[static_cast<size_t>(y) * picture.width * 3];
  return WritePng(file, picture.width, picture.height, PNG_COLOR_TYPE_RGB, nullptr, rows, error);
}

}  // namespace hostdos::frontend
