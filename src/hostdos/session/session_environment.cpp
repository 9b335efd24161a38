#include "session/session_environment.h"

#include <cstdlib>

extern char** environ;

namespace hostdos {

namespace {

constexpr std::string_view kPlumbingPrefix = "HOSTDOS_";
constexpr std::string_view kHostPrefix = "HOSTDOS_HOST_";

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

}  // namespace

// Host variables that the loader and the sanitizers read at a program's start: they stay in the
// environment as they are, as plumbing.
constexpr std::string_view kLoaderVariables[] = {"LD_LIBRARY_PATH", "LD_PRELOAD", "ASAN_OPTIONS", "UBSAN_OPTIONS",
                                                 "LSAN_OPTIONS"};

bool IsPlumbingVariable(std::string_view entry) {
  if (entry.starts_with(kPlumbingPrefix)) return true;
  std::string_view name = entry.substr(0, entry.find('='));
  for (std::string_view loader : kLoaderVariables)
    if (name == loader) return true;
  return false;
}

std::vector<std::string> DosEnvironment() {
  std::vector<std::string> entries;
  for (std::string& entry : ProcessEnvironment())
    if (!IsPlumbingVariable(entry)) entries.push_back(std::move(entry));
  return entries;
}

std::vector<std::string> HostEnvironment() {
  std::vector<std::string> host;
  for (const std::string& entry : ProcessEnvironment())
    if (entry.starts_with(kHostPrefix)) host.push_back(entry.substr(kHostPrefix.size()));
  return host.empty() ? DosEnvironment() : host;
}

std::string HostVariable(std::string_view name) {
  for (const std::string& entry : HostEnvironment())
    if (entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=')
      return entry.substr(name.size() + 1);
  return std::string();
}

void EnterDosEnvironment(const std::vector<std::pair<std::string, std::string>>& dos) {
  std::vector<std::string> before = ProcessEnvironment();
  clearenv();
  for (const std::string& entry : before) {
    size_t equals = entry.find('=');
    if (equals == std::string::npos) continue;
    std::string name = entry.substr(0, equals), value = entry.substr(equals + 1);
    if (IsPlumbingVariable(name)) setenv(name.c_str(), value.c_str(), 1);
    if (!name.starts_with(kPlumbingPrefix)) setenv((std::string(kHostPrefix) + name).c_str(), value.c_str(), 1);
  }
  for (const auto& [name, value] : dos) setenv(name.c_str(), value.c_str(), 1);
}

}  // namespace hostdos
