// A shared library the front end opens on first use (SDL for the window, libpng for screenshots), so
// that a session that never needs it never maps it and what it pulls in.
#pragma once

#include <mutex>

namespace hostdos::frontend {

class LazyLibrary {
 public:
  // `file` is the library's soname, `name` how a message calls it ("SDL2").
  constexpr LazyLibrary(const char* file, const char* name) : file_(file), name_(name) {}

  // The library, opened once (nullptr when it cannot be loaded: Error says why).
  void* Handle();
  // One of its functions, or nullptr.
  void* Symbol(const char* symbol);
  const char* file() const { return file_; }
  // Why the library cannot be used: "the SDL2 library cannot be loaded (...)", or what SetError put.
  const char* Error() const { return error_; }
  void SetError(const char* format, const char* argument);

 private:
  const char* file_;
  const char* name_;
  std::once_flag opened_;
  void* handle_ = nullptr;
  char error_[512] = {};
};

}  // namespace hostdos::frontend
