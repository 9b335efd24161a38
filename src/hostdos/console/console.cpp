#include "console/console.h"

#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <linux/kcmp.h>
#include <algorithm>
#include <cstring>
#include <string>

#include "dos/whole_write.h"
#include "session/session.h"
#include "video/shown_screen.h"

namespace hostdos::console {

namespace {

constexpr const char* kCp437High[128] = {
    "Ç", "ü", "é", "â", "ä", "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ", "ô", "ö", "ò",
    "û", "ù", "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º", "¿", "⌐", "¬", "½",
    "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║", "╗", "╝", "╜", "╛", "┐", "└", "┴",
    "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═", "╬", "╧", "╨", "╤", "╥", "╙", "╘", "╒", "╓", "╫",
    "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀", "α", "ß", "Γ", "π", "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ",
    "ε", "∩", "≡", "±", "≥", "≤", "⌠", "⌡", "÷", "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};
constexpr const char* kCp437Low[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

// ANSI colour numbers 0..7 (black red green yellow blue magenta cyan white) as CGA colours.
constexpr uint8_t kAnsiToCga[8] = {0, 4, 2, 6, 1, 5, 3, 7};

int ConsoleFd() {
  int fd = Session().consoleFd;
  return fd < 0 ? 1 : fd;
}

void EmitMirror(TextScreen& text) {
  std::string line;
  for (uint16_t i = 0; i < text.mirrorLength; ++i) line += Cp437ToUtf8(static_cast<uint8_t>(text.mirror[i]));
  line += '\n';
  text.mirrorLength = 0;
  dos::WriteWhole(ConsoleFd(), line.data(), line.size());
}

void MirrorByte(TextScreen& text, char c) {
  if (text.mirrorLength >= sizeof text.mirror) EmitMirror(text);
  text.mirror[text.mirrorLength++] = c;
}

uint8_t* Cell(TextScreen& text, int row, int column) { return &text.cells[(row * kTextColumns + column) * 2]; }

void ClearCells(TextScreen& text, int from, int to, uint8_t attribute) {
  for (int i = from; i < to; ++i) {
    text.cells[i * 2] = ' ';
    text.cells[i * 2 + 1] = attribute;
  }
}

// Who writes a character decides its cell's attribute: the BIOS teletype keeps the attribute the
// cell has, the ANSI driver and a program writing with its own colour set theirs.
constexpr int kKeepAttribute = -1;

void LineFeed(TextScreen& text, int attribute) {
  if (text.cursorRow + 1 < kTextRows) {
    ++text.cursorRow;
    return;
  }
  std::memmove(text.cells, text.cells + kTextColumns * 2, (kTextRows - 1) * kTextColumns * 2);
  // BIOS scrolling fills the new line with the attribute of the cell at the cursor; a writer with
  // its own colour scrolls with that.
  uint8_t fill = attribute != kKeepAttribute
                     ? static_cast<uint8_t>(attribute)
                     : Cell(text, text.cursorRow, text.cursorColumn < kTextColumns ? text.cursorColumn : 0)[1];
  ClearCells(text, (kTextRows - 1) * kTextColumns, kTextRows * kTextColumns, fill);
}

void PutCharacter(TextScreen& text, uint8_t c, int attribute) {
  switch (c) {
    case '\r': text.cursorColumn = 0; return;
    case '\n':
      LineFeed(text, attribute);
      EmitMirror(text);
      return;
    case 8:
      if (text.cursorColumn > 0) --text.cursorColumn;
      if (text.mirrorLength > 0) --text.mirrorLength;
      return;
    case 7: return;
    case '\t':
      do PutCharacter(text, ' ', attribute);
      while (text.cursorColumn % 8 != 0);
      return;
    default: break;
  }
  uint8_t* cell = Cell(text, text.cursorRow, text.cursorColumn);
  cell[0] = c;
  if (attribute != kKeepAttribute) cell[1] = static_cast<uint8_t>(attribute);
  MirrorByte(text, static_cast<char>(c));
  if (++text.cursorColumn >= kTextColumns) {
    text.cursorColumn = 0;
    LineFeed(text, attribute);
  }
}

int Parameter(const TextScreen& text, int index, int fallback) {
  int value = -1, current = 0;
  bool any = false;
  for (int i = 0; i < text.escapeLength; ++i) {
    char c = text.escape[i];
    if (c == ';') {
      if (current == index) return any ? value : fallback;
      ++current;
      value = -1;
      any = false;
    } else if (c >= '0' && c <= '9') {
      value = (any ? value * 10 : 0) + (c - '0');
      any = true;
    }
  }
  return current == index && any ? value : fallback;
}

int ParameterCount(const TextScreen& text) {
  int count = 1;
  for (int i = 0; i < text.escapeLength; ++i) count += text.escape[i] == ';';
  return count;
}

void RunEscape(TextScreen& text, char command) {
  switch (command) {
    case 'm':
      for (int i = 0; i < ParameterCount(text); ++i) {
        int p = Parameter(text, i, 0);
        if (p == 0) text.attribute = 7;
        else if (p == 1) text.attribute |= 0x08;
        else if (p == 5) text.attribute |= 0x80;
        else if (p == 7)
          text.attribute = static_cast<uint8_t>(((text.attribute & 0x07) << 4) | ((text.attribute >> 4) & 0x07));
        else if (p == 8)
          text.attribute = static_cast<uint8_t>((text.attribute & 0xF0) | ((text.attribute >> 4) & 0x07));
        else if (p >= 30 && p <= 37)
          text.attribute = static_cast<uint8_t>((text.attribute & 0xF8) | kAnsiToCga[p - 30]);
        else if (p >= 40 && p <= 47)
          text.attribute = static_cast<uint8_t>((text.attribute & 0x8F) | (kAnsiToCga[p - 40] << 4));
      }
      break;
    case 'J':
      ClearCells(text, 0, kTextRows * kTextColumns, text.attribute);
      text.cursorRow = text.cursorColumn = 0;
      break;
    case 'K':
      ClearCells(text, text.cursorRow * kTextColumns + text.cursorColumn, (text.cursorRow + 1) * kTextColumns,
                 text.attribute);
      break;
    case 'H':
    case 'f': {
      int row = Parameter(text, 0, 1), column = Parameter(text, 1, 1);
      text.cursorRow = static_cast<uint8_t>(row < 1 ? 0 : row > kTextRows ? kTextRows - 1 : row - 1);
      text.cursorColumn = static_cast<uint8_t>(column < 1 ? 0 : column > kTextColumns ? kTextColumns - 1 : column - 1);
      break;
    }
    case 'A': text.cursorRow = static_cast<uint8_t>(std::max(0, text.cursorRow - Parameter(text, 0, 1))); break;
    case 'B':
      text.cursorRow = static_cast<uint8_t>(std::min(kTextRows - 1, text.cursorRow + Parameter(text, 0, 1)));
      break;
    case 'C':
      text.cursorColumn = static_cast<uint8_t>(std::min(kTextColumns - 1, text.cursorColumn + Parameter(text, 0, 1)));
      break;
    case 'D': text.cursorColumn = static_cast<uint8_t>(std::max(0, text.cursorColumn - Parameter(text, 0, 1))); break;
    default: break;
  }
}

// The ANSI driver sees every byte first; returns true when the byte belonged to an escape sequence.
bool AnsiFilter(TextScreen& text, uint8_t c) {
  switch (text.escapeState) {
    case 0:
      if (c != 27) return false;
      text.escapeState = 1;
      return true;
    case 1:
      if (c == '[') {
        text.escapeState = 2;
        text.escapeLength = 0;
        return true;
      }
      text.escapeState = 0;
      return false;
    default:
      if ((c >= '0' && c <= '9') || c == ';' || c == '=' || c == '?') {
        if (text.escapeLength < sizeof text.escape) text.escape[text.escapeLength++] = static_cast<char>(c);
        return true;
      }
      RunEscape(text, static_cast<char>(c));
      text.escapeState = 0;
      return true;
  }
}

}  // namespace

std::string_view Cp437ToUtf8(uint8_t byte) {
  static char ascii[128][2];
  if (byte >= 128) return kCp437High[byte - 128];
  if (byte < 32) return kCp437Low[byte];
  if (byte == 127) return "⌂";
  ascii[byte][0] = static_cast<char>(byte);
  return std::string_view(ascii[byte], 1);
}

void Write(std::string_view text) {
  SessionState& session = Session();
  TextScreen& screen = session.display.text;
  for (char c : text) {
    uint8_t byte = static_cast<uint8_t>(c);
    if (session.flags.ansi && AnsiFilter(screen, byte)) continue;
    PutCharacter(screen, byte, session.flags.ansi ? screen.attribute : kKeepAttribute);
  }
  video::WantRedraw(session);
}

void WriteInColour(std::string_view text, uint8_t attribute) {
  SessionState& session = Session();
  for (char c : text) PutCharacter(session.display.text, static_cast<uint8_t>(c), attribute);
  video::WantRedraw(session);
}

namespace {

// Whether two descriptors of this process are the same open file (a dup of it, or inherited as one).
bool SameOpenFile(int fd, int other) {
  pid_t self = getpid();
  long same = syscall(SYS_kcmp, self, self, KCMP_FILE, fd, other);
  if (same == 0) return true;
  if (same > 0) return false;
  struct stat a, b;
  if (fstat(fd, &a) != 0 || fstat(other, &b) != 0) return false;
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

}  // namespace

bool StdoutIsConsole() {
  SessionState& session = Session();
  if (session.consoleFd < 0) return true;
  return SameOpenFile(1, session.consoleFd);
}

bool StdinIsConsole() {
  const SessionState& session = Session();
  return session.consoleInFd < 0 || SameOpenFile(0, session.consoleInFd);
}

void WriteStdout(std::string_view text) {
  if (StdoutIsConsole()) {
    Write(text);
  } else {
    dos::WriteWhole(1, text.data(), text.size());
  }
}

void SetAttribute(uint8_t attribute) { Session().display.text.attribute = attribute; }

uint8_t Attribute() { return Session().display.text.attribute; }

void ClearScreen(uint8_t attribute) {
  SessionState& session = Session();
  TextScreen& text = session.display.text;
  ClearCells(text, 0, kTextRows * kTextColumns, attribute);
  text.cursorRow = text.cursorColumn = 0;
  video::WantRedraw(session);
}

void HoldScreen() { Session().screenHeld.store(1); }

uint8_t AttributeAtCursor() {
  TextScreen& text = Session().display.text;
  return Cell(text, text.cursorRow, text.cursorColumn < kTextColumns ? text.cursorColumn : 0)[1];
}

void FlushMirror() {
  TextScreen& text = Session().display.text;
  if (text.mirrorLength > 0) EmitMirror(text);
}

}  // namespace hostdos::console
