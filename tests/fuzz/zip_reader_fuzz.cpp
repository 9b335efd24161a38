// The ZIP reader on any bytes: the central directory, then every member's data and CRC. Wherever the
// directory is read without libzip, libzip must read the archive too, with the same members.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "zip_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  int fd = memfd_create("zip", MFD_CLOEXEC);
  if (fd < 0) return 0;
  if (write(fd, data, size) == static_cast<ssize_t>(size)) {
    lseek(fd, 0, SEEK_SET);
    std::unique_ptr<archivers::ZipReader> reader;
    if (archivers::ZipReader::Open(fd, reader) == archivers::OpenStatus::Ok) {
      if (!reader->throughLibrary()) {
        std::unique_ptr<archivers::ZipReader> library;
        if (archivers::ZipReader::Open(fd, library, archivers::ReadWith::Library) != archivers::OpenStatus::Ok ||
            library->members() != reader->members())
          std::abort();
      }
      int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
      for (const archivers::Member& member : reader->members())
        if (member.size < (1u << 20)) reader->ExtractTo(member, sink);
      close(sink);
    }
  }
  close(fd);
  return 0;
}
