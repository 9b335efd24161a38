#include "zip_library.h"

#include <dlfcn.h>

namespace archivers {

const char kZipLibraryName[] = ZANTOLIX_LIBZIP_SONAME;

namespace {

std::string problem;

const ZipLibrary* Load() {
  void* handle = dlopen(kZipLibraryName, RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* why = dlerror();
    problem = why != nullptr ? why : std::string(kZipLibraryName) + " cannot be loaded";
    return nullptr;
  }
  static ZipLibrary library;
  bool complete = true;
#define ARCHIVERS_ZIP_FIND(name)                                            \
  library.name = reinterpret_cast<decltype(&::name)>(dlsym(handle, #name)); \
  if (library.name == nullptr && complete) {                                \
    problem = std::string(kZipLibraryName) + " has no " #name;              \
    complete = false;                                                       \
  }
  ARCHIVERS_ZIP_FUNCTIONS(ARCHIVERS_ZIP_FIND)
#undef ARCHIVERS_ZIP_FIND
  return complete ? &library : nullptr;
}

}  // namespace

const ZipLibrary* ZipLibrary::Get() {
  static const ZipLibrary* const library = Load();
  return library;
}

const std::string& ZipLibrary::Problem() { return problem; }

}  // namespace archivers
