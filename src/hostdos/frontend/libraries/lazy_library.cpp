/*
 * Opens a shared library at most once, on the first request for its handle or a symbol, and keeps
 * the text of a failure for later callers.
 */
#include "frontend/libraries/lazy_library.h"

#include <dlfcn.h>

#include <cstdio>

namespace hostdos::frontend {

void* LazyLibrary::Handle() {
  std::call_once(opened_, [this] {
    handle_ = dlopen(file_, RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      // dlerror clears its message when read, so it is called once.
      const char* why = dlerror();
      std::snprintf(error_, sizeof error_, "the %s library cannot be loaded (%s)", name_, why ? why : file_);
    }
  });
  return handle_;
}

void* LazyLibrary::Symbol(const char* symbol) {
  void* library = Handle();
  return library ? dlsym(library, symbol) : nullptr;
}

void LazyLibrary::SetError(const char* format, const char* argument) {
  std::snprintf(error_, sizeof error_, format, file_, argument);
}

}  // namespace hostdos::frontend
