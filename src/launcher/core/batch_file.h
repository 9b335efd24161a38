// The writer of ZANTOLIX.BAT: code page 437, every line ended by CR LF, no end-of-file byte.
//
// Lines 1 to 4 of both variants take 109 bytes, so whichever variant the interpreter was reading when
// it ran line 4, it goes on at line 5 of the file the program leaves behind.
#pragma once

#include <cstdint>
#include <string_view>

constexpr const char* kBatchFileName = "ZANTOLIX.BAT";
constexpr uint32_t kBatchResumeOffset = 109;  // where line 5 starts

constexpr std::string_view kLaunchLine3 = "if exist hhcrash.hhx goto fix";
constexpr std::string_view kRegeneratedLine3 = "REM Re-generated ZANTOLIX.BAT";
static_assert(kLaunchLine3.size() == kRegeneratedLine3.size(), "line 5 must stay at offset 109");

// Starts the new batch file in `directory` (with drive; empty for the current one); returns its handle.
// ZANTOLIX.BAT itself is untouched until CloseBatchFile puts the complete new file in its place.
uint16_t CreateBatchFile(std::string_view directory);
void CloseBatchFile(uint16_t handle);

// Every write is tested at once: a DOS error, or a short write (disk full), ends the program with the
// run-time I/O error report.
void BatchWrite(uint16_t handle, std::string_view text);
void BatchEndLine(uint16_t handle);
void BatchWriteLine(uint16_t handle, std::string_view text);

// Lines 1 to 4, with line 3 as given.
void BatchWriteStart(uint16_t handle, std::string_view line3);
// From ":error" to ":end": the message shown when zantolix.exe is missing.
void BatchWriteErrorEnd(uint16_t handle);

// Writes the regenerated variant and ends the program through error 18.
[[noreturn]] void RegenerateBatchFile();
