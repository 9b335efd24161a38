#include "core/batch_file.h"

#include "config/error_screen.h"
#include "config/settings.h"
#include "files/file_replace.h"
#include "files/io_check.h"
#include "machine/machine.h"

namespace {

constexpr uint16_t kDiskFull = 39;

}  // namespace

uint16_t CreateBatchFile(std::string_view directory) { return BeginReplacement(PathIn(directory, kBatchFileName)); }

void CloseBatchFile(uint16_t handle) { FinishReplacement(handle); }

void BatchWrite(uint16_t handle, std::string_view text) {
  uint16_t done = 0;
  IoCheck(machine::WriteFile(handle, text.data(), static_cast<uint16_t>(text.size()), done));
  if (done < text.size()) RunTimeIoError(kDiskFull);
}

void BatchEndLine(uint16_t handle) { BatchWrite(handle, "\r\n"); }

void BatchWriteLine(uint16_t handle, std::string_view text) {
  BatchWrite(handle, text);
  BatchEndLine(handle);
}

void BatchWriteStart(uint16_t handle, std::string_view line3) {
  BatchWriteLine(handle, "@echo off");
  BatchWriteLine(handle, "if not exist zantolix.exe goto error");
  BatchWriteLine(handle, line3);
  BatchWriteLine(handle, "zantolix.exe %1 %2 %3 %4 %5");
}

void BatchWriteErrorEnd(uint16_t handle) {
  BatchWriteLine(handle, ":error");
  BatchWriteLine(handle, "cls");
  BatchWrite(handle, "echo ");
  BatchWrite(handle, kBanner);
  BatchWriteLine(handle, kProgramVersion);
  BatchWriteLine(handle, "echo.");
  BatchWriteLine(handle, "echo ERROR:");
  BatchWriteLine(handle, "echo.");
  BatchWriteLine(handle, "echo  \xFE ZANTOLIX.EXE missing.");
  BatchWriteLine(handle, "echo.");
  BatchWriteLine(handle, ":end");
}

void RegenerateBatchFile() {
  uint16_t handle = CreateBatchFile("");
  BatchWriteStart(handle, kRegeneratedLine3);
  BatchWriteLine(handle, "goto end");
  BatchWriteErrorEnd(handle);
  CloseBatchFile(handle);
  ReportError(18, "");
  machine::Exit(ExitCodeAbort);  // error 18 asks nothing, so ReportError has ended the program already
}
