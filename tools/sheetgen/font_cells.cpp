// The launcher maps a character to a glyph cell by four rules applied in turn: '[' to 0 and ']' to 1;
// codes 64..122 minus 94 (mod 256); codes 32..55 minus 3; codes 56..63 minus 56 on the second line.
#include "art.h"

std::vector<FontCell> FontCells() {
  std::vector<FontCell> cells;
  cells.push_back({0, 0, '['});
  cells.push_back({0, 1, ']'});
  cells.push_back({0, 2, '@'});  // '`' selects cell 2, which shows an at sign
  for (char c = 'a'; c <= 'z'; ++c) cells.push_back({0, c - 'a' + 3, char(c - 'a' + 'A')});
  for (int c = 32; c <= 55; ++c) cells.push_back({0, c - 3, char(c)});
  for (int c = 56; c <= 63; ++c) cells.push_back({1, c - 56, char(c)});
  return cells;
}
