#include "config/settings.h"

LaunchSettingsRecord LaunchSettings;

void ResetLaunchSettings() { LaunchSettings = LaunchSettingsRecord{}; }

uint32_t NumberValue(std::string_view text) {
  if (text.empty() || text.size() > 9) return 0;
  uint32_t value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<uint32_t>(c - '0');
  }
  return value;
}
