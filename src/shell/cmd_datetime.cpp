// DATE and TIME: the current date or time and the question for a new one, asked again after an
// invalid answer ("Invalid date", "Invalid time") and read from the keyboard or the redirected input;
// an empty answer keeps the clock. The session's clock is the host's: a valid answer (or a value
// given on the line) is checked and the clock left as it is.
#include <cctype>
#include <cstdio>
#include <ctime>
#include <vector>

#include "command_line.h"
#include "command_table.h"
#include "date_text.h"
#include "output.h"
#include "questions.h"
#include "shell.h"

namespace shell {

namespace {

// The numbers of a date or time answer and the separators between them; false for anything else.
bool SplitNumbers(std::string_view text, std::string_view separators, std::vector<int>& numbers) {
  numbers.clear();
  size_t i = 0;
  while (i < text.size()) {
    if (!numbers.empty()) {
      if (separators.find(text[i]) == std::string_view::npos) return false;
      ++i;
    }
    size_t digits = 0;
    int value = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])) && digits < 4) {
      value = value * 10 + (text[i++] - '0');
      ++digits;
    }
    if (digits == 0) return false;
    numbers.push_back(value);
  }
  return !numbers.empty();
}

// mm-dd-yy or mm-dd-yyyy (also with / or .), 1980 to 2099 as DOS keeps dates.
bool ValidDate(std::string_view text) {
  std::vector<int> n;
  if (!SplitNumbers(text, "-/.", n) || n.size() != 3) return false;
  int month = n[0], day = n[1], year = n[2];
  if (year < 100) year += year >= 80 ? 1900 : 2000;
  if (year < 1980 || year > 2099 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

// hh[:mm[:ss[.cc]]] with an optional a or p (12-hour).
bool ValidTime(std::string_view text) {
  int half = 0;
  if (!text.empty() && (text.back() == 'a' || text.back() == 'A' || text.back() == 'p' || text.back() == 'P')) {
    half = (text.back() | 0x20) == 'a' ? 1 : 2;
    text.remove_suffix(1);
    text = TrimRight(text);
  }
  std::vector<int> n;
  if (!SplitNumbers(text, ":.", n) || n.size() > 4) return false;
  n.resize(4, 0);
  int maxHour = half ? 12 : 23;
  return n[0] <= maxHour && (!half || n[0] >= 1) && n[1] <= 59 && n[2] <= 59 && n[3] <= 99;
}

// The question for a new value, asked until the answer is valid or empty, or the input ends; a
// question that cannot be answered keeps the clock.
void AskForValue(std::string_view given, const char* question, const char* invalid, bool (*valid)(std::string_view)) {
  std::string answer(Trim(given));
  for (;;) {
    if (!answer.empty()) {
      if (valid(answer)) return;
      OutLine(invalid);
    }
    Out(question);
    if (!QuestionCanBeAnswered()) {
      OutLine("");
      return;
    }
    if (!ReadAnswerLine(answer)) return;
    if (Trim(answer).empty()) return;
    answer = std::string(Trim(answer));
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
  if (Trim(args).empty()) OutLine("Current date is " + DosDate());
  AskForValue(args, "Enter new date (mm-dd-yy): ", "Invalid date", ValidDate);
}

void CmdTime(Shell&, std::string_view args) {
  if (!Trim(args).empty()) {
    AskForValue(args, "Enter new time: ", "Invalid time", ValidTime);
    return;
  }
  tm now = Now();
  char text[48];
  std::snprintf(text, sizeof text, "Current time is %2d:%02d:%02d.00%c", now.tm_hour % 12 == 0 ? 12 : now.tm_hour % 12,
                now.tm_min, now.tm_sec, now.tm_hour < 12 ? 'a' : 'p');
  OutLine(text);
  AskForValue("", "Enter new time: ", "Invalid time", ValidTime);
}

}  // namespace shell
