#include "config/config_line.h"

#include "files/io_check.h"
#include "machine/machine.h"
#include "text/ascii.h"

namespace {

constexpr uint8_t kCtrlZ = 26;
constexpr uint16_t kDiskFull = 39;

// Makes the next byte available; false at the end of the file.
bool FillBuffer(ConfigFile& file) {
  if (file.next < file.filled) return true;
  if (file.ended) return false;
  uint16_t done = 0;
  IoCheck(machine::ReadFile(file.handle, file.buffer, sizeof file.buffer, done));
  file.filled = done;
  file.next = 0;
  if (done == 0) file.ended = 1;
  return done != 0;
}

uint8_t PeekByte(const ConfigFile& file) { return static_cast<uint8_t>(file.buffer[file.next]); }

void WriteBytes(uint16_t handle, std::string_view bytes) {
  uint16_t done = 0;
  IoCheck(machine::WriteFile(handle, bytes.data(), static_cast<uint16_t>(bytes.size()), done));
  if (done != bytes.size()) RunTimeIoError(kDiskFull);
}

}  // namespace

void OpenConfigFile(ConfigFile& file, const char* path) {
  file.filled = 0;
  file.next = 0;
  file.ended = 0;
  file.cut = 0;
  IoCheck(machine::OpenFile(path, machine::kReadAccess, file.handle));
}

void CloseConfigFile(ConfigFile& file) { IoCheck(machine::CloseFile(file.handle)); }

bool ReadConfigLine(ConfigFile& file, ConfigLine& line) {
  line.Clear();
  file.cut = 0;
  for (;;) {
    if (!FillBuffer(file)) return false;
    uint8_t c = PeekByte(file);
    if (c == kCtrlZ) {
      file.ended = 1;
      file.next = file.filled;
      return false;
    }
    if (c > ' ') break;
    ++file.next;
  }
  // A line longer than the buffer keeps its first characters; the rest up to the line end is read
  // and dropped, so it never turns into a line of its own. LF ends a line as CR does, so files
  // written with LF line ends read as their editor shows them.
  while (FillBuffer(file)) {
    uint8_t c = PeekByte(file);
    if (c == '\r' || c == '\n' || c == kCtrlZ) break;
    if (line.length < kConfigLineMax) line.Append(static_cast<char>(c));
    else file.cut = 1;
    ++file.next;
  }
  return true;
}

LongText LowerCase(std::string_view text) {
  LongText result(text);
  for (uint8_t i = 0; i < result.length; ++i) result.chars[i] = ascii::Lower(result.chars[i]);
  return result;
}

LongText UpperCase(std::string_view text) {
  LongText result(text);
  for (uint8_t i = 0; i < result.length; ++i) result.chars[i] = ascii::Upper(result.chars[i]);
  return result;
}

void SplitSettingsLine(const ConfigLine& line, Text<42>& key, Text<80>& value) {
  std::string_view text = line.View();
  size_t equals = text.find('=');
  if (equals == std::string_view::npos) {
    key.Clear();
    value.Assign(LowerCase(text));
    return;
  }
  key.Assign(LowerCase(text.substr(0, equals)));
  value.Assign(LowerCase(text.substr(equals + 1)));
}

void WriteConfigLine(uint16_t handle, std::string_view text) {
  WriteBytes(handle, text);
  WriteBytes(handle, "\r\n");
}
