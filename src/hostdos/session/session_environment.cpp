#include "session/session_environment.h"

#include <cstdlib>

extern char** environ;

namespace hostdos {

namespace {

constexpr std::string_view kPlumbingPrefix = "HOSTDOS_";
constexpr std::string_view kHostPrefix = "HOSTDOS_HOST_";
constexpr std::string_view kDosPrefix = "HOSTDOS_DOS_";
// Set by the front end beside the HOSTDOS_HOST_ entries, so that a host environment that was empty
// stays empty (and is never taken from anything else).
constexpr std::string_view kHostKept = "HOSTDOS_HOSTKEPT";

// Whether the "NAME=value" entry is the one of `name`.
bool EntryOf(std::string_view entry, std::string_view name) {
  return entry.size() > name.size() && entry.starts_with(name) && entry[name.size()] == '=';
}

std::string_view NameOf(std::string_view entry) { return entry.substr(0, entry.find('=')); }

bool IsHostProgramVariable(std::string_view name) {
  for (std::string_view kept : kHostProgramVariables)
    if (name == kept) return true;
  return false;
}

std::string DosName(std::string_view name) { return std::string(kDosPrefix) + std::string(name); }

}  // namespace

std::vector<std::string> ProcessEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) entries.emplace_back(*entry);
  return entries;
}

bool IsPlumbingVariable(std::string_view entry) { return entry.starts_with(kPlumbingPrefix); }

std::vector<std::string> DosEnvironment() {
  std::vector<std::string> entries;
  for (char** entry = environ; entry && *entry; ++entry) {
    std::string_view text = *entry;
    if (text.starts_with(kDosPrefix) && text.find('=') > kDosPrefix.size())
      entries.emplace_back(text.substr(kDosPrefix.size()));
  }
  return entries;
}

std::optional<std::string> DosVariable(std::string_view name) {
  if (name.empty()) return std::nullopt;
  const char* value = std::getenv(DosName(name).c_str());
  return value ? std::optional<std::string>(value) : std::nullopt;
}

void SetDosVariable(std::string_view name, std::string_view value) {
  if (name.empty() || name.find('=') != std::string_view::npos) return;
  if (value.empty()) unsetenv(DosName(name).c_str());
  else setenv(DosName(name).c_str(), std::string(value).c_str(), 1);
}

const char* FindDosVariable(const std::vector<std::string>& entries, std::string_view name) {
  return FindVariable(entries, DosName(name));
}

std::vector<std::string> HostEnvironment() {
  std::vector<std::string> host;
  bool kept = false;
  for (const std::string& entry : ProcessEnvironment()) {
    if (entry.starts_with(kHostPrefix)) host.push_back(entry.substr(kHostPrefix.size()));
    if (EntryOf(entry, kHostKept)) kept = true;
  }
  if (kept) return host;
  for (const std::string& entry : ProcessEnvironment())
    if (!IsPlumbingVariable(entry)) host.push_back(entry);
  return host;
}

std::string HostVariable(std::string_view name) {
  std::vector<std::string> host = HostEnvironment();
  const char* value = FindVariable(host, name);
  return value ? value : std::string();
}

std::vector<std::string> HostProgramEnvironment(const std::vector<std::string>& entries) {
  std::vector<std::string> kept;
  for (const std::string& entry : entries)
    if (IsPlumbingVariable(entry) || IsHostProgramVariable(NameOf(entry))) kept.push_back(entry);
  return kept;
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
    std::string_view name = std::string_view(entry).substr(0, equals),
                     value = std::string_view(entry).substr(equals + 1);
    // What an earlier session left of the DOS environment is not this session's.
    if (name.starts_with(kDosPrefix) || name.starts_with(kHostPrefix) || name == kHostKept) continue;
    if (IsPlumbingVariable(name) || IsHostProgramVariable(name)) SetVariable(entries, name, value);
    if (!IsPlumbingVariable(name)) SetVariable(entries, std::string(kHostPrefix) + std::string(name), value);
  }
  SetVariable(entries, kHostKept, "1");
  for (const auto& [name, value] : dos) SetVariable(entries, DosName(name), value);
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
