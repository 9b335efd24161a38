// A text of fixed capacity, like a Pascal string[N]: storing a longer text keeps its first N characters.
#pragma once

#include <cstdint>
#include <cstring>
#include <string_view>

template <uint8_t N>
struct Text {
  uint8_t length = 0;
  char chars[N + 1] = {};  // always zero-terminated, for the DOS services

  Text() = default;
  Text(std::string_view s) { Assign(s); }  // NOLINT: converts like a Pascal assignment

  void Assign(std::string_view s) {
    length = static_cast<uint8_t>(s.size() < N ? s.size() : N);
    if (length > 0) std::memcpy(chars, s.data(), length);  // an empty view may hold no pointer
    chars[length] = '\0';
  }
  template <uint8_t M>
  void Assign(const Text<M>& t) {
    Assign(t.View());
  }
  Text& operator=(std::string_view s) {
    Assign(s);
    return *this;
  }

  void Append(std::string_view s) {
    size_t room = N - length;
    size_t n = s.size() < room ? s.size() : room;
    if (n > 0) std::memcpy(chars + length, s.data(), n);
    length = static_cast<uint8_t>(length + n);
    chars[length] = '\0';
  }
  void Append(char c) { Append(std::string_view(&c, 1)); }

  std::string_view View() const { return std::string_view(chars, length); }
  const char* CStr() const { return chars; }
  bool Empty() const { return length == 0; }
  void Clear() {
    length = 0;
    chars[0] = '\0';
  }
  char operator[](uint8_t i) const { return chars[i]; }
  bool operator==(std::string_view s) const { return View() == s; }
};

// A text built of pieces for one file operation or message (the longest DOS command is 255 characters).
using LongText = Text<255>;
