// libpng, loaded when the first PNG file is written: every libpng function the PNG writer calls is
// defined here as a thin trampoline that goes on to the library's own function. A session without
// screenshots never maps libpng and the zlib and libm it pulls in, which cost every start about a
// third of a millisecond. The writer asks PngLibraryProblem first, so a trampoline always finds its
// function.
#include "frontend/libraries/png_library.h"

#include <png.h>

#include <cstdlib>

#include "frontend/libraries/lazy_library.h"

namespace {

constinit hostdos::frontend::LazyLibrary libpng("libpng16.so.16", "PNG");

void* Symbol(const char* name) { return libpng.Symbol(name); }

}  // namespace

// The functions of the writer: result, name, parameters, arguments.
#define PNG_FUNCTIONS(F)                                                                                            \
  F(png_structp, png_create_write_struct,                                                                           \
    (png_const_charp version, png_voidp errorPointer, png_error_ptr onError, png_error_ptr onWarning),              \
    (version, errorPointer, onError, onWarning))                                                                    \
  F(png_infop, png_create_info_struct, (png_const_structrp png), (png))                                             \
  F(void, png_destroy_write_struct, (png_structpp png, png_infopp info), (png, info))                               \
  F(png_voidp, png_get_error_ptr, (png_const_structrp png), (png))                                                  \
  F(jmp_buf*, png_set_longjmp_fn, (png_structrp png, png_longjmp_ptr function, size_t size), (png, function, size)) \
  F(void, png_init_io, (png_structrp png, png_FILE_p file), (png, file))                                            \
  F(void, png_set_IHDR,                                                                                             \
    (png_const_structrp png, png_inforp info, png_uint_32 width, png_uint_32 height, int depth, int colourType,     \
     int interlace, int compression, int filter),                                                                   \
    (png, info, width, height, depth, colourType, interlace, compression, filter))                                  \
  F(void, png_set_PLTE, (png_structrp png, png_inforp info, png_const_colorp palette, int count),                   \
    (png, info, palette, count))                                                                                    \
  F(void, png_set_filter, (png_structrp png, int method, int filters), (png, method, filters))                      \
  F(void, png_write_info, (png_structrp png, png_const_inforp info), (png, info))                                   \
  F(void, png_write_image, (png_structrp png, png_bytepp rows), (png, rows))                                        \
  F(void, png_write_end, (png_structrp png, png_inforp info), (png, info))

#define PNG_TRAMPOLINE(result, name, parameters, arguments)                    \
  extern "C" result name parameters {                                          \
    static const auto real = reinterpret_cast<decltype(&name)>(Symbol(#name)); \
    return real arguments;                                                     \
  }
PNG_FUNCTIONS(PNG_TRAMPOLINE)

// libpng's error handler leaves through it and never comes back.
extern "C" void png_longjmp(png_const_structrp png, int value) {
  static const auto real = reinterpret_cast<decltype(&png_longjmp)>(Symbol("png_longjmp"));
  real(png, value);
  std::abort();
}

std::string hostdos::frontend::PngLibraryProblem() {
  if (!libpng.Handle()) return libpng.Error();
#define PNG_NAME(result, name, parameters, arguments) #name,
  for (const char* name : {PNG_FUNCTIONS(PNG_NAME) "png_longjmp"})
    if (!Symbol(name)) return std::string(libpng.file()) + " has no " + name;
#undef PNG_NAME
  return std::string();
}
