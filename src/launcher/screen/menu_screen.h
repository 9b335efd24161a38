// The behaviour common to every menu screen, and the status line.
#pragma once

#include <string_view>

// One centred progress line in the menu area before a long file operation; cut to 80 characters.
void ShowStatus(std::string_view message);
