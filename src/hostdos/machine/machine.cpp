// The machine interface of the launcher, implemented on the session.
#include "machine/machine.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "console/console.h"
#include "dos/dos_exec.h"
#include "dos/dos_files.h"
#include "dos/dos_new_files.h"
#include "dos/dos_search.h"
#include "dos/folder_hold.h"
#include "input/keyboard.h"
#include "input/mouse_driver.h"
#include "session/session.h"
#include "session/session_environment.h"
#include "video/shown_screen.h"
#include "video/vga.h"

namespace machine {

namespace {

std::string programName;
std::vector<std::string> parameters;

// The program's start-up, until it first reads the user's input (a key, the mouse's state), runs
// another program or ends: its file work resolves each folder once, as one shell command's does,
// instead of once for every file it looks at. Nobody but the program itself changes its folders
// meanwhile, unless from outside the session in those moments.
std::unique_ptr<hostdos::dos::FolderHold> startUp;

void StartUpEnds() { startUp.reset(); }

// The new files of CreateReplacement by their handles, until CloseFile puts them in place. Those
// left open when the program ends go unnamed.
std::unordered_map<int, std::unique_ptr<hostdos::dos::NewFile>> replacements;

// The session's CD-ROM drive (0 = A:), D: when none is named. The drives are made with the session,
// before any program of it starts: they are looked at once for each session (known by when it was
// made), not at every call, which a menu makes at every pass.
uint16_t CdRomDrive(const hostdos::SessionState& session) {
  static const hostdos::SessionState* lookedIn = nullptr;
  static int64_t lookedInMade = 0;
  static uint16_t drive = 0;
  const int64_t made = session.retrace.epoch.load(std::memory_order_relaxed);
  if (lookedIn != &session || lookedInMade != made) {
    drive = 'D' - 'A';
    for (int letter = 0; letter < hostdos::kDriveCount; ++letter)
      if (session.drives[letter].cdrom) drive = static_cast<uint16_t>(letter);
    lookedIn = &session;
    lookedInMade = made;
  }
  return drive;
}

void FillRecord(const hostdos::dos::FindResult& found, SearchRecord& record) {
  record.attributes = found.attributes;
  record.time = found.time;
  record.date = found.date;
  record.size = found.size;
  std::memset(record.name, 0, sizeof record.name);
  std::strncpy(record.name, found.name.c_str(), sizeof record.name - 1);
}

}  // namespace

void Start(int argc, char** argv) {
  hostdos::Session();
  programName = argc > 0 ? argv[0] : "";
  parameters = hostdos::dos::SplitParameters(hostdos::dos::CommandTail(argc, argv));
  startUp = std::make_unique<hostdos::dos::FolderHold>();
}

int ParamCount() { return static_cast<int>(parameters.size()); }

const char* ParamStr(int index) {
  if (index == 0) return programName.c_str();
  if (index < 1 || index > ParamCount()) return "";
  return parameters[static_cast<size_t>(index - 1)].c_str();
}

const char* GetEnv(const char* name) {
  // The DOS environment lies in the session's plumbing, one HOSTDOS_DOS_<NAME> a variable.
  if (!name || !*name) return nullptr;
  return std::getenv(("HOSTDOS_DOS_" + std::string(name)).c_str());
}

void Exit(uint8_t code) {
  StartUpEnds();
  std::exit(code);
}

uint16_t SelectDrive(uint8_t drive) { return hostdos::dos::SelectDrive(drive); }

uint8_t CurrentDrive() { return hostdos::dos::CurrentDrive(); }

uint16_t GetCurrentDirectory(uint8_t drive, char* out) {
  std::string dir;
  uint16_t error = hostdos::dos::GetCurrentDirectory(drive, dir);
  if (error) return error;
  std::strncpy(out, dir.c_str(), 64);
  out[64] = '\0';
  return 0;
}

uint16_t ChangeDirectory(const char* path) { return hostdos::dos::ChangeDirectory(path); }

uint16_t CreateFile(const char* path, uint8_t attributes, uint16_t& handle) {
  int fd = -1;
  uint16_t error = hostdos::dos::CreateFile(path, attributes, fd);
  if (!error) handle = static_cast<uint16_t>(fd);
  return error;
}

uint16_t OpenFile(const char* path, uint8_t access, uint16_t& handle) {
  if (access > 2) return hostdos::dos::kInvalidAccess;
  int fd = -1;
  uint16_t error = hostdos::dos::OpenFile(path, static_cast<hostdos::dos::Access>(access), fd);
  if (!error) handle = static_cast<uint16_t>(fd);
  return error;
}

uint16_t ReadFile(uint16_t handle, void* buffer, uint16_t count, uint16_t& done) {
  uint32_t got = 0;
  uint16_t error = hostdos::dos::ReadFile(handle, buffer, count, got);
  done = static_cast<uint16_t>(got);
  return error;
}

uint16_t WriteFile(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done) {
  uint32_t wrote = 0;
  uint16_t error = hostdos::dos::WriteFile(handle, buffer, count, wrote);
  done = static_cast<uint16_t>(wrote);
  return error;
}

uint16_t CreateReplacement(const char* path, uint16_t& handle) {
  auto file = std::make_unique<hostdos::dos::NewFile>();
  // A device is no file to replace.
  if (uint16_t error = file->Create(path))
    return error == hostdos::dos::kInvalidFunction ? static_cast<uint16_t>(hostdos::dos::kAccessDenied) : error;
  handle = static_cast<uint16_t>(file->Handle());
  replacements[file->Handle()] = std::move(file);
  return 0;
}

uint16_t CloseFile(uint16_t handle) {
  auto replacement = replacements.find(handle);
  if (replacement == replacements.end()) return hostdos::dos::CloseFile(handle);
  uint16_t error = replacement->second->Commit();
  replacements.erase(replacement);
  return error;
}

uint16_t SeekFile(uint16_t handle, int32_t offset, uint8_t origin, uint32_t& position) {
  return hostdos::dos::SeekFile(handle, offset, origin, position);
}

uint16_t DeleteFile(const char* path) { return hostdos::dos::DeleteFile(path); }

uint16_t RenameFile(const char* from, const char* to) { return hostdos::dos::RenameFile(from, to); }

uint16_t FindFirst(const char* pattern, uint8_t mask, SearchRecord& record) {
  static_assert(sizeof record.reserved >= hostdos::dos::kSearchStateSize);
  hostdos::dos::FindResult found;
  uint16_t error = hostdos::dos::SearchFirst(pattern, mask, record.reserved, found);
  if (!error) FillRecord(found, record);
  return error;
}

uint16_t FindNext(SearchRecord& record) {
  hostdos::dos::FindResult found;
  uint16_t error = hostdos::dos::SearchNext(record.reserved, found);
  if (!error) FillRecord(found, record);
  return error;
}

uint16_t GetAttributes(const char* path, uint8_t& attributes) { return hostdos::dos::GetAttributes(path, attributes); }

uint16_t SetAttributes(const char* path, uint8_t attributes) { return hostdos::dos::SetAttributes(path, attributes); }

int32_t DiskFree(uint8_t drive) { return hostdos::dos::FreeSpace(drive); }

uint16_t Execute(const char* program, const char* tail) {
  StartUpEnds();
  // The picture drawn for the time the other program runs is shown while it runs.
  hostdos::video::NoteScreen(hostdos::Session());
  uint8_t code = 0;
  return hostdos::dos::Execute(program, tail, code);
}

uint8_t ChildExitCode() { return hostdos::Session().lastExitCode; }

void KeepScreen() { hostdos::console::HoldScreen(); }

uint8_t ConsoleInput() {
  StartUpEnds();
  bool available = false;
  return hostdos::input::ReadKey(available);
}

// The program's own text colour, as a text-mode library keeps it: it colours the cells the program
// writes and ends with the program, so the next program's output is not coloured by it.
namespace {
uint8_t textAttribute = 7;
}  // namespace

void TextColor(uint8_t colour) { textAttribute = static_cast<uint8_t>((textAttribute & 0x70) | (colour & 0x8F)); }

void TextBackground(uint8_t colour) {
  textAttribute = static_cast<uint8_t>((textAttribute & 0x8F) | ((colour & 7) << 4));
}

void ClearScreen() { hostdos::console::ClearScreen(textAttribute); }

void Write(const char* text) { hostdos::console::WriteInColour(text, textAttribute); }

void WriteLn(const char* text) {
  hostdos::console::WriteInColour(text, textAttribute);
  hostdos::console::WriteInColour("\r\n", textAttribute);
}

void SetVideoMode(uint8_t al) { hostdos::video::SetVideoMode(al); }

void LoadPaletteBlock(uint8_t first, uint16_t count, const uint8_t* rgb) {
  hostdos::video::LoadPaletteBlock(first, count, rgb);
}

uint8_t* VideoMemory() {
  hostdos::Display& display = hostdos::Session().display;
  // The caller may write through the pointer until its next retrace wait.
  hostdos::video::NoteWritten(display);
  return display.video;
}

uint8_t PortIn(uint16_t port) { return hostdos::video::PortIn(port); }

void PortOut(uint16_t port, uint8_t value) { hostdos::video::PortOut(port, value); }

void MouseInterrupt(Registers& registers) {
  // Position and buttons, presses, releases, motion: the user's input.
  if (registers.ax == 3 || registers.ax == 5 || registers.ax == 6 || registers.ax == 0x0B) StartUpEnds();
  hostdos::input::MouseRegisters r{registers.ax, registers.bx, registers.cx, registers.dx, registers.esdx};
  hostdos::input::MouseInterrupt(r);
  registers.ax = r.ax;
  registers.bx = r.bx;
  registers.cx = r.cx;
  registers.dx = r.dx;
}

void MultiplexInterrupt(Registers& registers) {
  const hostdos::MachineFlags& flags = hostdos::Session().flags;
  switch (registers.ax) {
    case 0x1500:  // CD-ROM extensions: number of drives in BX, first drive letter in CX (D: unless named)
      registers.bx = flags.cdrom ? 1 : 0;
      registers.cx = flags.cdrom ? CdRomDrive(hostdos::Session()) : 0;
      break;
    case 0x7A00:  // IPX
      registers.ax = flags.ipx ? 0x7AFF : 0x7A00;
      break;
    case 0x1A00:  // ANSI.SYS
      registers.ax = flags.ansi ? 0x1AFF : 0x1A00;
      break;
    default: break;
  }
}

}  // namespace machine
