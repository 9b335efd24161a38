// The state of one virtual PC, shared by the front end and every program of the session.
//
// The front end creates it in an anonymous memory file that every program of the session inherits
// (its descriptor is named in the environment variable HOSTDOS_SESSION); each program maps it on
// start, and the memory goes with the last process that holds it. DOS is single-tasking, so apart from the words that
// the clock, the input devices and the running program touch at the same time (atomics below), no
// locking is needed.
#pragma once

#include <atomic>
#include <cstdint>
#include <sys/types.h>

namespace hostdos {

constexpr uint32_t kSessionMagic = 0x53444f48;  // "HODS"
constexpr uint32_t kSessionLayout = 3;

constexpr int kDriveCount = 26;
constexpr int kHostPathMax = 1024;
constexpr int kDosDirMax = 68;  // "\DIR\SUB..." without the drive, at most 64 characters plus slack

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kVideoSegment = 65536;  // A000:0000 .. A000:FFFF; mode 13h shows the first 64,000 bytes

constexpr int kKeyBufferSize = 256;

enum class Button : uint8_t { Left = 1, Right = 2, Middle = 4 };

struct Drive {
  uint8_t mounted;               // 1 when the letter maps to a host folder
  char hostRoot[kHostPathMax];   // absolute host folder, no trailing slash
  char currentDir[kDosDirMax];   // DOS current directory of the drive: "" for the root, else "ZANTOLIX\SUB"
  uint8_t cdrom;                 // the session's CD-ROM drive: read-only, a CD-ROM to DOS programs
};

struct MachineFlags {
  uint8_t cdrom;  // CD-ROM extensions installed (int 2Fh AX=1500h)
  uint8_t ipx;    // IPX driver (int 2Fh AX=7A00h)
  uint8_t ansi;   // ANSI console driver (int 2Fh AX=1A00h)
  uint8_t mouse;  // mouse driver (int 33h AX=0)
};

struct TextScreen {
  uint8_t cells[kTextRows * kTextColumns * 2];  // character, attribute: the B800h text buffer
  uint8_t cursorRow;
  uint8_t cursorColumn;
  uint8_t attribute;       // attribute of the next character written through the console
  uint8_t cursorStart;     // CRTC register 0Ah; bit 5 hides the cursor
  uint8_t crtcIndex;       // last index written to port 3D4h
  // ANSI escape parser (only used while the ANSI driver flag is set)
  uint8_t escapeState;
  uint8_t escapeLength;
  char escape[32];
  // The line being mirrored to the front end's standard output, in code page 437.
  uint16_t mirrorLength;
  char mirror[512];
};

struct Display {
  uint8_t mode;            // 3 (80 x 25 colour text) or 0x13 (320 x 200 x 256)
  uint8_t pixelMask;       // port 3C6h; 0 blanks the screen
  uint8_t dacWriteIndex;   // port 3C8h
  uint8_t dacComponent;    // 0..2 within the entry being written through port 3C9h
  uint8_t palette[768];    // 256 entries of red, green, blue, each 0..63
  uint8_t video[kVideoSegment];
  TextScreen text;
  std::atomic<uint32_t> paletteVersion;  // bumped on every palette change, so the window redraws
};

struct Mouse {
  uint8_t installed;        // answered reset at least once
  int16_t x, y;             // driver units: x 0..638 (two per pixel in mode 13h), y 0..199
  uint8_t buttons;          // bit 0 left, 1 right, 2 middle, as the host reports them
  int16_t level;            // 0 = pointer shown, below 0 hidden
  int16_t minX, maxX, minY, maxY;
  int16_t hotX, hotY;
  uint16_t screenMask[16];
  uint16_t cursorMask[16];
  std::atomic<uint32_t> warpVersion;  // bumped by set-position, so the window moves the host pointer
  std::atomic<uint32_t> shapeVersion;
};

struct Keyboard {
  uint8_t buffer[kKeyBufferSize];  // DOS codes: a character, or 0 followed by the scan code
  std::atomic<uint32_t> head;      // next to read (only the running program reads)
  std::atomic<uint32_t> tail;      // next to write (only the front end writes)
};

// The vertical retrace, 70 times a second with a window, in lock step with the program without one.
struct Retrace {
  std::atomic<uint32_t> phase;       // futex word: 1 during the vertical retrace, 0 while the picture is drawn
  std::atomic<uint32_t> frames;      // futex word: count of retrace starts so far
  std::atomic<uint32_t> requested;   // the frame count the program waits for (a futex word headless)
  std::atomic<uint32_t> idlePolls;   // input polls that found nothing since the last wait for a retrace
  // With a window: when the current retrace ends (CLOCK_MONOTONIC nanoseconds); the phase then reads
  // 0 without the clock waking to say so. 0: the retrace lasts until the phase word is set to 0.
  std::atomic<int64_t> endsAt;
};

struct SessionState {
  uint32_t magic;
  uint32_t layout;
  pid_t frontEndPid;
  uint8_t headless;
  uint8_t selfClocked;               // no front end (a test's in-process session): programs clock themselves
  std::atomic<uint32_t> ending;      // set by the front end when the session is being stopped
  int consoleFd;                     // the front end's standard output, as inherited by every program
  int lifeFd;                        // read end of a pipe only the front end writes to: it reports a
                                     // hang-up once the front end has gone, however it ended
  std::atomic<uint32_t> emulatorRunning;  // set while a DOS program runs in the emulator's own window

  Drive drives[kDriveCount];
  uint8_t currentDrive;              // 0 = A:

  MachineFlags flags;
  Display display;
  Mouse mouse;
  Keyboard keyboard;
  Retrace retrace;

  // The exit code of the last program that a program of the session started (int 21h AH=4Dh).
  uint8_t lastExitCode;
};

}  // namespace hostdos
