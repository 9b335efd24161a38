// DATE and TIME: the current date or time and the question for a new one. The session's clock is
// the host's: an answer (or a value given on the line) is read and the clock left as it is.
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "command_line.h"
#include "command_table.h"
#include "date_text.h"
#include "output.h"
#include "shell.h"

namespace shell {

namespace {

// One line from standard input, up to its end.
void SkipAnswerLine() {
  char c = 0;
  while (read(0, &c, 1) == 1 && c != '\n') {
  }
}

tm Now() {
  time_t now = time(nullptr);
  tm local{};
  localtime_r(&now, &local);
  return local;
}

}  // namespace

std::string DosDate() {
  static const char* const kDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  tm now = Now();
  char text[32];
  std::snprintf(text, sizeof text, "%s %02d-%02d-%04d", kDays[now.tm_wday], now.tm_mon + 1, now.tm_mday,
                now.tm_year + 1900);
  return text;
}

std::string DosTime() {
  tm now = Now();
  char text[32];
  std::snprintf(text, sizeof text, "%2d:%02d:%02d.00", now.tm_hour, now.tm_min, now.tm_sec);
  return text;
}

void CmdDate(Shell&, std::string_view args) {
  if (!Trim(args).empty()) return;
  OutLine("Current date is " + DosDate());
  Out("Enter new date (mm-dd-yy): ");
  SkipAnswerLine();
}

void CmdTime(Shell&, std::string_view args) {
  if (!Trim(args).empty()) return;
  tm now = Now();
  char text[48];
  std::snprintf(text, sizeof text, "Current time is %2d:%02d:%02d.00%c", now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12,
                now.tm_min, now.tm_sec, now.tm_hour < 12 ? 'a' : 'p');
  OutLine(text);
  Out("Enter new time: ");
  SkipAnswerLine();
}

}  // namespace shell
