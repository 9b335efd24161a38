// The state of one virtual PC, shared by the front end and every program of the session.
//
// The front end creates it in an anonymous memory file that every program of the session inherits
// (its descriptor is named in the environment variable HOSTDOS_SESSION); each program maps it on
// start, and the memory goes with the last process that holds it. DOS is single-tasking, so apart from the words that
// the clock, the input devices and the running program touch at the same time (atomics below), no
// locking is needed.
#pragma once

#include <sys/types.h>
#include <atomic>
#include <cstdint>

namespace hostdos {

constexpr uint32_t kSessionMagic = 0x53444f48;  // "HODS"
constexpr uint32_t kSessionLayout = 9;

constexpr int kDriveCount = 26;
constexpr int kHostPathMax = 1024;
constexpr int kDosDirMax = 68;  // "\DIR\SUB..." without the drive, at most 64 characters plus slack

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kVideoSegment = 65536;  // A000:0000 .. A000:FFFF; mode 13h shows the first 64,000 bytes

constexpr int kKeyBufferSize = 256;
constexpr int kGraphicsBytes = 320 * 200;  // what mode 13h shows of video memory

// The retrace of the window's clock: 70 a second, each about as long as the VGA's vertical blank.
constexpr int kRetraceHz = 70;
constexpr int64_t kFrameNanoseconds = 1000000000LL / kRetraceHz;
constexpr int64_t kRetraceNanoseconds = 1430000;

enum class Button : uint8_t { Left = 1, Right = 2, Middle = 4 };

struct Drive {
  uint8_t mounted;              // 1 when the letter maps to a host folder
  char hostRoot[kHostPathMax];  // absolute host folder, no trailing slash
  char currentDir[kDosDirMax];  // DOS current directory of the drive: "" for the root, else "ZANTOLIX\SUB"
  uint8_t cdrom;                // the session's CD-ROM drive: read-only, a CD-ROM to DOS programs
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
  uint8_t attribute;    // attribute of the next character written through the console
  uint8_t cursorStart;  // CRTC register 0Ah; bit 5 hides the cursor
  uint8_t crtcIndex;    // last index written to port 3D4h
  // ANSI escape parser (only used while the ANSI driver flag is set)
  uint8_t escapeState;
  uint8_t escapeLength;
  char escape[32];
  // The line being mirrored to the front end's standard output, in code page 437.
  uint16_t mirrorLength;
  char mirror[512];
};

struct Display {
  uint8_t mode;           // 3 (80 x 25 colour text) or 0x13 (320 x 200 x 256)
  uint8_t pixelMask;      // port 3C6h; 0 blanks the screen
  uint8_t dacWriteIndex;  // port 3C8h
  uint8_t dacComponent;   // 0..2 within the entry being written through port 3C9h
  // Set (a plain store) by every writer of video memory, the palette or the text cells. With a window
  // the program compares those with the shown screen at its retrace wait only when it is set, and
  // clears it then: an idle picture costs no comparison. (Next to the mode: one cache line for
  // what an idle retrace wait reads of the display.)
  std::atomic<uint32_t> written;
  uint8_t palette[768];  // 256 entries of red, green, blue, each 0..63
  uint8_t video[kVideoSegment];
  TextScreen text;
};

struct Mouse {
  uint8_t installed;  // answered reset at least once
  int16_t x, y;       // driver units: x 0..638 (two per pixel in mode 13h), y 0..199
  uint8_t buttons;    // bit 0 left, 1 right, 2 middle, as the host reports them
  int16_t level;      // 0 = pointer shown, below 0 hidden
  int16_t minX, maxX, minY, maxY;
  int16_t hotX, hotY;
  uint16_t screenMask[16];
  uint16_t cursorMask[16];
  std::atomic<uint32_t> warpVersion;  // bumped by set-position, so the window moves the host pointer
  // The wheel's notches since the program last read them, towards the user positive (front end, script).
  std::atomic<int32_t> wheel;
  uint8_t wheelReported;  // function 11h asked: function 3 reports the notches in BH
};

struct Keyboard {
  uint8_t buffer[kKeyBufferSize];  // DOS codes: a character, or 0 followed by the scan code
  std::atomic<uint32_t> head;      // next to read (only the running program reads)
  std::atomic<uint32_t> tail;      // next to write (headless the front end, with a window the program)
  // With a window: the window's keys, whole, until the program takes them into the buffer at its next
  // retrace, so that no pass of a program finds half of an extended key.
  uint8_t windowKeys[kKeyBufferSize];
  std::atomic<uint32_t> windowHead;  // the program's
  std::atomic<uint32_t> windowTail;  // the front end's
};

// The vertical retrace. Headless it is in lock step with the program: a retrace starts whenever the
// program waits for one (the words phase, frames, requested). With a window the program clocks it
// itself from `epoch`: retrace n starts at epoch + n * frameNs and lasts retraceNs, and `frames` is the
// count the program last saw.
struct Retrace {
  std::atomic<uint32_t> phase;      // headless futex word: 1 during the vertical retrace
  std::atomic<uint32_t> frames;     // count of retrace starts so far (headless a futex word)
  std::atomic<uint32_t> requested;  // headless: the frame count the program waits for (a futex word)
  std::atomic<uint32_t> idlePolls;  // input polls that found nothing since the last wait for a retrace
  std::atomic<int64_t> epoch;       // CLOCK_MONOTONIC nanoseconds, set when the session is made
  int64_t frameNs;
  int64_t retraceNs;
};

// With a window: the screen as the window last took it, so that the program can tell at its retrace
// wait whether the picture changed, and the words with which it then wakes the front end.
// What an idle retrace wait reads of it comes first, in two cache lines.
struct ShownScreen {
  std::atomic<uint32_t> redrawWanted;  // 1 from a change found until the front end takes the screen
  std::atomic<uint32_t> wakes;         // futex word the front end sleeps on: bumped to wake it
  uint8_t mode;
  uint8_t pixelMask;
  uint8_t pointerShown;
  uint8_t cursorRow, cursorColumn, cursorStart;
  int16_t pointerX, pointerY, hotX, hotY;
  uint32_t warpVersion;  // the mouse driver's set-position the window last followed
  uint32_t emulatorRunning;
  uint16_t masks[32];  // the pointer's screen mask, then its cursor mask
  uint8_t palette[768];
  uint8_t video[kGraphicsBytes];
  uint8_t cells[kTextRows * kTextColumns * 2];
};

// The DOS names given to entries whose names depend on their neighbours (aliases and case twins), so
// that each keeps its name for the whole session while others come and go (dos/dos_name_index.h):
// an open-addressed table by a hash of the entry's folder and host name; key 0 is a free slot.
constexpr int kNamePinCount = 4096;
struct NamePin {
  uint64_t key;
  char dosName[13];
};

struct SessionState {
  uint32_t magic;
  uint32_t layout;
  pid_t frontEndPid;
  uint8_t headless;
  uint8_t selfClocked;           // no front end (a test's in-process session): programs clock themselves
  std::atomic<uint32_t> ending;  // set by the front end when the session is being stopped
  int consoleFd;                 // the front end's standard output, as inherited by every program
  // Standard input as every program inherits it while nobody redirected it (an empty file the front
  // end opened): compared, never read, since the console's input is the session keyboard. -1 (a
  // test's in-process session): standard input counts as the console unless a test points it elsewhere.
  int consoleInFd;
  int lifeFd;                             // read end of a pipe only the front end writes to: it reports a
                                          // hang-up once the front end has gone, however it ended
  std::atomic<uint32_t> emulatorRunning;  // set while a DOS program runs in the emulator's own window
  std::atomic<uint32_t> emulatorMissing;  // set when a DOS program could not start: no emulator to run it
  // Set by a program whose text on the screen is a message the user must read (an error screen, the
  // interpreter's error): a window that would close with the session keeps it until a key. Cleared
  // when a program takes a key or sets a video mode.
  std::atomic<uint32_t> screenHeld;
  std::atomic<uint32_t> fullscreen;  // the front end's window fills the screen (the emulator's does too)
  // While emulatorRunning: the X11 window the front end made inside its own for the emulator to draw
  // in (0 while there is none, or where it cannot make one), and the whole multiple of 320 x 200 it
  // was made for. Else the emulator opens its own window where the front end's is (windowX, windowY).
  std::atomic<uint32_t> emulatorWindow;
  std::atomic<uint32_t> emulatorWindowAnswered;  // set by the front end once emulatorWindow is final
  uint8_t emulatorScale;
  int32_t windowX, windowY, windowWidth, windowHeight;  // the front end's window on the screen

  Drive drives[kDriveCount];
  uint8_t currentDrive;  // 0 = A:

  MachineFlags flags;
  Display display;
  Mouse mouse;
  Keyboard keyboard;
  Retrace retrace;
  ShownScreen shown;

  // The exit code of the last program that a program of the session started (int 21h AH=4Dh).
  uint8_t lastExitCode;
  // The stack limit (RLIMIT_STACK, soft and hard) the session started with: every program gets it,
  // whatever limit the program that started it runs with, as every DOS program has its own stack.
  uint64_t programStackSoft;
  uint64_t programStackHard;

  NamePin namePins[kNamePinCount];
  uint32_t namePinsUsed;
};

}  // namespace hostdos
