// Replacing the batch parameters and environment variables of a batch line, as COMMAND.COM does
// when it has read the line: %0..%9 are the parameters (nothing when absent), %% is %, %NAME% is the
// environment variable (nothing when unset), and a lone % with no closing one is dropped.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {

using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;

std::string ExpandBatchLine(std::string_view line, const std::vector<std::string>& parameters,
                            const EnvironmentLookup& environment);

// The process environment, looked up as DOS names are: upper case first, then as given.
std::optional<std::string> ProcessEnvironment(std::string_view name);

}  // namespace shell
