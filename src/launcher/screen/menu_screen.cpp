#include "screen/menu_screen.h"

// Stands in until the menu screens are drawn: the status line shows nothing yet.
void ShowStatus(std::string_view) {}
