// A command interpreter that only records: COMSPEC names a host script on C: that appends each
// command tail it is given, one per line, to a host file the test reads.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "support/session_fixture.h"

namespace test_support {

// Writes C:\REC.COM into the drive folder `cRoot` of `session`, which trusts it, and sets
// COMSPEC=C:\REC.COM.
void InstallRecordingInterpreter(InProcessSession& session, const std::filesystem::path& cRoot);
// The tails recorded so far.
std::vector<std::string> RecordedTails(const std::filesystem::path& cRoot);

}  // namespace test_support
