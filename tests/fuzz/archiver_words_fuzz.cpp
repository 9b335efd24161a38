// The archivers' command lines: the words of a tail, one per input line.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words(1);
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == '\n') words.emplace_back();
    else words.back() += static_cast<char>(data[i]);
  }
  archivers::ZipCommand zip;
  archivers::ParseZipCommand(words, zip);
  archivers::UnzipCommand unzip;
  archivers::ParseUnzipCommand(words, unzip);
  if (!words.front().empty()) archivers::WithZipExtension(words.front());
  return 0;
}
