// An open file of the DOS layer, owned by whoever holds it and closed when it goes.
#pragma once

namespace hostdos::dos {

// What the DOS layer's opens give (OpenFile of a location, the files of a listed folder): a file or a
// device, never a folder, opened beneath its drive. Its descriptor is for the file's data alone
// (read, write, seek, its size and time, copies in the kernel) on any thread; where it lives on the
// host stays inside the DOS layer.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}  // takes over an open descriptor
  File(File&& other) noexcept : fd_(other.Release()) {}
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();
  int Get() const { return fd_; }
  // Gives up the descriptor (a DOS handle) without closing it.
  int Release();
  explicit operator bool() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace hostdos::dos
