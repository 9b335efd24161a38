// The text of the filters SORT and MORE: standard input up to its end or a Ctrl-Z, as lines.
#pragma once

#include <string>
#include <vector>

namespace shell {

// Lines without their CR LF (or LF); a last line without a line end counts too.
std::vector<std::string> SplitInputLines(const std::string& text);
std::vector<std::string> ReadInputLines();

}  // namespace shell
