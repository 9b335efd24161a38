#include "member_names.h"

#include "dos/dos_names.h"

namespace archivers {

std::optional<std::vector<std::string>> MemberComponents(std::string_view stored) {
  if (stored.empty() || stored[0] == '/' || stored[0] == '\\') return std::nullopt;
  if (stored.find(':') != std::string_view::npos) return std::nullopt;
  std::vector<std::string> components;
  size_t start = 0;
  while (true) {
    size_t end = stored.find_first_of("/\\", start);
    std::string_view part = stored.substr(start, end == std::string_view::npos ? end : end - start);
    if (part == "..") return std::nullopt;
    bool last = end == std::string_view::npos;
    if (last) {
      components.emplace_back(part);  // empty for a directory entry
      break;
    }
    if (!part.empty() && part != ".") components.emplace_back(part);
    start = end + 1;
  }
  if (components.back() == ".") components.back().clear();
  return components;
}

std::string LeafOf(std::string_view stored) {
  size_t slash = stored.find_last_of("/\\:");
  std::string_view leaf = slash == std::string_view::npos ? stored : stored.substr(slash + 1);
  if (leaf == "." || leaf == "..") return "";
  return std::string(leaf);
}

std::string ShortNameFor(std::string_view stored) {
  // A name stored in UTF-8 comes out in code page 437, as DOS shows it.
  bool unmapped = false;
  std::string characters = hostdos::dos::DosCharacters(stored, &unmapped);
  std::string_view component = characters;
  if (!unmapped && hostdos::dos::IsShortName(component)) return characters;
  static constexpr std::string_view kForbidden = " \"*+,/:;<=>?[\\]|";
  auto clean = [](std::string_view text, size_t limit) {
    std::string out;
    for (char c : text) {
      if (out.size() == limit) break;
      unsigned char u = static_cast<unsigned char>(c);
      if (c == '.') continue;
      out += (u < 0x20 || kForbidden.find(c) != std::string_view::npos) ? '_' : c;
    }
    return out;
  };
  // Leading dots (host "hidden" names) carry no name of their own.
  size_t first = component.find_first_not_of('.');
  if (first == std::string_view::npos) return "";
  component.remove_prefix(first);
  size_t dot = component.rfind('.');
  std::string base = clean(component.substr(0, dot), 8);
  std::string ext = dot == std::string_view::npos ? "" : clean(component.substr(dot + 1), 3);
  if (base.empty()) return "";
  std::string name = ext.empty() ? base : base + "." + ext;
  return hostdos::dos::IsShortName(name) ? name : "";
}

}  // namespace archivers
