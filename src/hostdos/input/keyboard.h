// The keyboard buffer of the session: DOS codes, a character or 0 followed by the scan code.
#pragma once

#include <cstdint>
#include <string_view>

namespace hostdos::input {

// int 21h AH=06h DL=FFh: the next code, or 0 when none waits. Never waits itself.
uint8_t ReadKey(bool& available);

// Front end and tests: appends codes to the buffer (dropped when it is full).
void PushKeys(std::string_view codes);

}  // namespace hostdos::input
