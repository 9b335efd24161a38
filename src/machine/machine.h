// The machine interface: the only door from the launcher to the PC it runs on.
//
// It offers exactly the services of a DOS PC that the launcher uses: DOS (int 21h) file, drive,
// program and console services, BIOS video, the VGA ports, video memory, the mouse driver (int 33h)
// and the multiplex checks (int 2Fh). The session implementation lies behind it; the launcher
// includes nothing else of the host.
#pragma once

#include <cstddef>
#include <cstdint>

namespace machine {

// ---- program start and end -------------------------------------------------------------------

// Connects the program to its session. Must be the first call.
void Start(int argc, char** argv);

// The command line as DOS hands it over: the parameters are the blank-separated words of the tail.
int ParamCount();
const char* ParamStr(int index);  // 1 .. ParamCount(); "" outside that range

// An environment variable of the program's DOS environment; nullptr when it is not set.
const char* GetEnv(const char* name);

// int 21h AH=4Ch. Flushes the console and ends the program with the exit code.
[[noreturn]] void Exit(uint8_t code);

// ---- DOS file and drive services: each returns the DOS error number, 0 for success -------------

uint16_t SelectDrive(uint8_t drive);  // fn 0Eh; 0 = A:
uint8_t CurrentDrive();               // fn 19h; 0 = A:
// fn 47h: the current directory of a drive (0 = default, 1 = A:) without drive and leading
// backslash, in capitals ("ZANTOLIX", "" for the root). `out` holds at least 65 bytes.
uint16_t GetCurrentDirectory(uint8_t drive, char* out);
uint16_t ChangeDirectory(const char* path);  // fn 3Bh

constexpr uint8_t kReadAccess = 0;
constexpr uint8_t kWriteAccess = 1;
constexpr uint8_t kReadWriteAccess = 2;

uint16_t CreateFile(const char* path, uint8_t attributes, uint16_t& handle);  // fn 3Ch, truncates
// A file rewritten whole, without a moment in which it is cut short: a new file open on `handle` for
// reading and writing that takes the place of `path` (an existing file or a new name) only when
// CloseFile closes it, its data committed to the disk before (the name holds the old or the whole new
// content at every moment, whatever cuts the run off). Denied for a directory or a read-only file at
// `path`; CloseFile tells a failure to put it in place. A program that ends before closing it leaves
// nothing of it and the old file as it was.
uint16_t CreateReplacement(const char* path, uint16_t& handle);
uint16_t OpenFile(const char* path, uint8_t access, uint16_t& handle);                    // fn 3Dh
uint16_t ReadFile(uint16_t handle, void* buffer, uint16_t count, uint16_t& done);         // fn 3Fh
uint16_t WriteFile(uint16_t handle, const void* buffer, uint16_t count, uint16_t& done);  // fn 40h
uint16_t CloseFile(uint16_t handle);                                                      // fn 3Eh
// fn 42h: origin 0 start, 1 current, 2 end; the new position in `position`.
uint16_t SeekFile(uint16_t handle, int32_t offset, uint8_t origin, uint32_t& position);

uint16_t DeleteFile(const char* path);                  // fn 41h: one file, no wildcards
uint16_t RenameFile(const char* from, const char* to);  // fn 56h: fails when `to` exists

struct SearchRecord {
  uint8_t reserved[32];  // the search state of find-next; belongs to the session
  uint8_t attributes;
  uint16_t time;
  uint16_t date;
  uint32_t size;
  char name[13];  // 8.3, zero-terminated, capitals
};
uint16_t FindFirst(const char* pattern, uint8_t mask, SearchRecord& record);  // fn 4Eh
uint16_t FindNext(SearchRecord& record);                                      // fn 4Fh

uint16_t GetAttributes(const char* path, uint8_t& attributes);  // fn 4300h
uint16_t SetAttributes(const char* path, uint8_t attributes);   // fn 4301h

// fn 36h: free bytes of a drive (0 = default, 1 = A:), as a signed 32-bit count; -1 when the drive
// cannot be queried.
int32_t DiskFree(uint8_t drive);

// fn 4B00h: runs the program with the command tail (at most 126 characters) and waits for it.
uint16_t Execute(const char* program, const char* tail);
uint8_t ChildExitCode();  // fn 4Dh

// fn 06h with DL = FFh: the waiting key's code, or 0 (an extended key gives 0, then its scan code).
uint8_t ConsoleInput();

// ---- console output (the BIOS teletype, with the colours of the CRT of the time) ----------------

void TextColor(uint8_t colour);       // 0..15
void TextBackground(uint8_t colour);  // 0..7
void ClearScreen();                   // with the current background
void Write(const char* text);         // code page 437
void WriteLn(const char* text = "");
// The text on the screen is a message the user must read: a window that would close as the session
// ends keeps it until a key. Taking a key or setting a video mode lets it go again.
void KeepScreen();

// ---- BIOS video, VGA ports and video memory ------------------------------------------------------

void SetVideoMode(uint8_t al);  // int 10h AH=0; bit 7 of AL keeps video memory
// int 10h AX=1012h: loads `count` DAC registers from `first` with three bytes (0..63) each.
void LoadPaletteBlock(uint8_t first, uint16_t count, const uint8_t* rgb);
// A000:0000, 65,536 bytes; mode 13h shows the first 64,000. The pointer is good for writing until
// the program's next call that may wait for the retrace (PortIn, ConsoleInput, the mouse driver's
// AX=3, Execute): the window looks for a changed picture at such a wait only when VideoMemory() was
// called since the last one, so a drawing after the wait takes the pointer anew.
uint8_t* VideoMemory();

// Ports 3DAh (input status, bit 3 vertical retrace), 3C6h (pixel mask), 3C8h/3C9h (DAC),
// 3D4h/3D5h (CRTC index and data). A program that polls 3DAh for a change of bit 3 sleeps until it
// comes, so waiting for the retrace costs no processor time.
uint8_t PortIn(uint16_t port);
void PortOut(uint16_t port, uint8_t value);

// ---- mouse driver (int 33h) and multiplex interrupt (int 2Fh) ------------------------------------

struct Registers {
  uint16_t ax = 0, bx = 0, cx = 0, dx = 0;
  const void* esdx = nullptr;  // ES:DX where a function takes an address (mouse function 9)
};
void MouseInterrupt(Registers& registers);
void MultiplexInterrupt(Registers& registers);

}  // namespace machine
