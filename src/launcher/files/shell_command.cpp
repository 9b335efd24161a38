#include "files/shell_command.h"

#include "config/error_screen.h"
#include "config/fixed_text.h"
#include "files/io_check.h"
#include "files/probes.h"
#include "machine/machine.h"
#include "text/dos_path.h"

namespace {

constexpr std::string_view kDiscardOutput = " | sort > nul";

// The DOS command tail holds at most 126 characters; the program name of an exec at most 79.
using CommandTail = Text<126>;
using ProgramName = Text<79>;
using ShortArgument = Text<80>;

// The interrupt handlers of the program's run-time library would be swapped out around each start of
// the interpreter; on this machine the program installs none, so there is nothing to swap.
uint16_t StartInterpreter(std::string_view tail) {
  const char* comspec = machine::GetEnv("COMSPEC");
  ProgramName program(comspec != nullptr ? comspec : "");
  CommandTail cut(tail);
  lastDosError = machine::Execute(program.CStr(), cut.CStr());
  return lastDosError;
}

void RunTwoArguments(std::string_view command, std::string_view a, std::string_view b) {
  LongText tail("/c ");
  tail.Append(command);
  tail.Append(' ');
  tail.Append(a);
  tail.Append(' ');
  tail.Append(b);
  tail.Append(kDiscardOutput);
  ShellCommand(tail.View());
}

// The largest block a DOS program could take for the copy is 65,535 bytes; any size gives the same
// file, and a static buffer keeps the program free of run-time allocation.
uint8_t copyBuffer[32768];

constexpr uint16_t kDiskFull = 39;

}  // namespace

uint16_t ShellCommand(std::string_view tail) { return StartInterpreter(tail); }

void RenameFiles(std::string_view from, std::string_view to) { RunTwoArguments("ren", from, to); }

void MoveFiles(std::string_view from, std::string_view to) { RunTwoArguments("move", from, to); }

void CopyFiles(std::string_view from, std::string_view to) { RunTwoArguments("copy", from, to); }

void DeleteFiles(std::string_view pattern) {
  ShortArgument a(pattern);
  LongText tail("/c attrib -h -r ");
  tail.Append(a.View());
  ShellCommand(tail.View());
  tail = "/c del ";
  tail.Append(a.View());
  tail.Append(kDiscardOutput);
  ShellCommand(tail.View());
}

void UnzipArchive(std::string_view first, std::string_view second) {
  ShortArgument a(first);
  ShortArgument b(second);
  RunTwoArguments("pkunzip.exe", a.View(), b.View());
  if (lastDosError != 0) ReportError(3, "PKUNZIP.EXE");
}

void ZipFiles(std::string_view first, std::string_view second) {
  ShortArgument a(first);
  ShortArgument b(second);
  RunTwoArguments("pkzip.exe -ex", a.View(), b.View());
  if (lastDosError != 0) ReportError(3, "PKZIP.EXE");
}

// The copy is written whole as a new file that takes the destination's place only once it is whole,
// so a cut-off copy never leaves a destination file cut short. A copy that fails on the way (a full
// disk, a read-only destination) ends the program with its new file never put in place: nothing of
// it stays to fill the drive.
void CopyFileBinary(std::string_view source, std::string_view destination) {
  LongText from(source);
  LongText to(destination);
  machine::SetAttributes(from.CStr(), 32);  // archive only, so that a protected source opens
  uint16_t in = 0;
  uint16_t out = 0;
  IoCheck(machine::OpenFile(from.CStr(), machine::kReadAccess, in));
  uint16_t error = machine::CreateReplacement(to.CStr(), out);
  if (error != 0) {
    machine::CloseFile(in);
    RunTimeIoError(error);
  }
  for (;;) {
    uint16_t read = 0;
    error = machine::ReadFile(in, copyBuffer, sizeof copyBuffer, read);
    if (error != 0 || read == 0) break;
    uint16_t written = 0;
    error = machine::WriteFile(out, copyBuffer, read, written);
    if (error == 0 && written < read) error = kDiskFull;
    if (error != 0) break;
  }
  uint16_t closedIn = machine::CloseFile(in);
  if (error == 0) error = closedIn;
  if (error == 0) error = machine::CloseFile(out);  // puts the copy in place
  if (error != 0) RunTimeIoError(error);
}

void HideFile(std::string_view path) {
  ShortArgument name(path);
  machine::SetAttributes(name.CStr(), 2);
}

void SelectDrive(char letter) { machine::SelectDrive(static_cast<uint8_t>(letter - 'a')); }

bool AnsiDriverPresent() {
  machine::Registers r;
  r.ax = 0x1A00;
  machine::MultiplexInterrupt(r);
  return (r.ax & 0xFF) == 0xFF;
}
