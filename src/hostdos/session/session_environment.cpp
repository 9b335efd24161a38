#include "session/session_environment.h"

#include <cstdlib>

extern char** environ;

namespace hostdos {

namespace {

constexpr std::string_view kPlumbingPrefix = "HOSTDOS_";
constexpr std::string_view kHostPrefix = "HOSTDOS_HOST_";

// Whether the "NAME=value" entry is the one of `name`.
bool EntryOf(std::string_view entry, std::string_view name) {
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

}  // namespace

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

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
  std::vector<std::string> host = HostEnvironment();
  const char* value = FindVariable(host, name);
  return value ? value : std::string();
}

void SetVariable(std::vector<std::string>& entries, std::string_view name, std::string_view value) {
  std::string entry = std::string(name) + "=" + std::string(value);
  for (std::string& each : entries)
    if (EntryOf(each, name)) {
      each = std::move(entry);
      return;
    }
  entries.push_back(std::move(entry));
}

const char* FindVariable(const std::vector<std::string>& entries, std::string_view name) {
  for (const std::string& each : entries)
    if (EntryOf(each, name)) return each.c_str() + name.size() + 1;
  return nullptr;
}

std::vector<std::string> DosSessionEnvironment(const std::vector<std::string>& host,
                                               const std::vector<std::pair<std::string, std::string>>& dos) {
  std::vector<std::string> entries;
  for (const std::string& entry : host) {
    size_t equals = entry.find('=');
    if (equals == std::string::npos) continue;
    std::string_view name = std::string_view(entry).substr(0, equals), value = std::string_view(entry).substr(equals + 1);
    if (IsPlumbingVariable(name)) SetVariable(entries, name, value);
    if (!name.starts_with(kPlumbingPrefix)) SetVariable(entries, std::string(kHostPrefix) + std::string(name), value);
  }
  for (const auto& [name, value] : dos) SetVariable(entries, name, value);
  return entries;
}

void UseEnvironment(const std::vector<std::string>& entries) {
  clearenv();
  for (const std::string& entry : entries) {
    size_t equals = entry.find('=');
    setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
}

}  // namespace hostdos
