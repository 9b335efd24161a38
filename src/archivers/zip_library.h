// libzip, loaded at run time when an archive needs it. PKUNZIP reads plain archives itself and does
// not link the library: with libcrypto and libbz2, which it pulls in, it would cost every start more
// than reading a small archive's directory.
#pragma once

#include <zip.h>

#include <string>

namespace archivers {

// The functions of libzip that reading an archive calls.
// clang-format off
#define ARCHIVERS_ZIP_FUNCTIONS(X)                                                                      \
  X(zip_compression_method_supported) X(zip_discard) X(zip_error_code_zip) X(zip_error_fini)            \
  X(zip_error_init) X(zip_error_set) X(zip_error_to_data) X(zip_fclose) X(zip_file_get_error)          \
  X(zip_file_get_external_attributes) X(zip_fopen_index) X(zip_fread) X(zip_get_error)                 \
  X(zip_get_num_entries) X(zip_open_from_source) X(zip_source_free) X(zip_source_function_create)      \
  X(zip_source_make_command_bitmap) X(zip_source_seek_compute_offset) X(zip_stat_index) X(zip_stat_init)
// clang-format on

struct ZipLibrary {
#define ARCHIVERS_ZIP_POINTER(name) decltype(&::name) name = nullptr;
  ARCHIVERS_ZIP_FUNCTIONS(ARCHIVERS_ZIP_POINTER)
#undef ARCHIVERS_ZIP_POINTER

  // The library, loaded at the first call (a program that links it gets the copy it holds);
  // nullptr when it or one of its functions cannot be had, and Problem() says why.
  static const ZipLibrary* Get();
  static const std::string& Problem();
};

// The library's soname, as the build found it.
extern const char kZipLibraryName[];

}  // namespace archivers
