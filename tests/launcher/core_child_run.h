// Runs a piece of the launcher that ends the program (ReportError, AbortToDos, LaunchGame) in a forked
// child attached to the test's in-process session, so the test sees its exit code, the session it
// leaves behind and the settings record as the child last had it.
#pragma once

#include <functional>

#include "config/settings.h"

namespace test_support {

// Exit code of the child that returned from `body` instead of ending the program.
constexpr int kReturnedFromBody = 222;

struct ChildOutcome {
  int exitCode = -1;              // the program's exit code, kReturnedFromBody, or -1 on a signal
  LaunchSettingsRecord settings;  // LaunchSettings of the child at its end (when it returned)
};

ChildOutcome RunInChild(const std::function<void()>& body);

}  // namespace test_support
