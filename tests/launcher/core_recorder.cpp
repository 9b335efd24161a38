#include "core_recorder.h"

#include <cstdlib>

#include "session/session_environment.h"
#include "support/session_fixture.h"

namespace test_support {

void InstallRecordingInterpreter(InProcessSession& session, const fs::path& cRoot) {
  fs::path script = cRoot / "REC.COM";
  fs::path log = cRoot / "tails.log";
  WriteFile(script, "#!/bin/sh\nprintf '%s\\n' \"$HOSTDOS_TAIL\" >> '" + log.string() + "'\n");
  fs::permissions(script, fs::perms::owner_all, fs::perm_options::add);
  session.Trust("C:\\REC.COM");
  hostdos::SetDosVariable("COMSPEC", "C:\\REC.COM");
}

std::vector<std::string> RecordedTails(const fs::path& cRoot) {
  std::vector<std::string> tails;
  fs::path log = cRoot / "tails.log";
  if (!fs::exists(log)) return tails;
  std::string text = ReadFile(log);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    tails.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return tails;
}

}  // namespace test_support
