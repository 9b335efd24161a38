// The real DOS pieces the comparison tests use: small .COM programs assembled from tests/shell/data
// with nasm, and runs of batch files in DOSBox's own shell.
#pragma once

#include <filesystem>
#include <string>

namespace shell_test {

// The .COM program assembled from tests/shell/data/<source>.asm (once per test process).
std::filesystem::path AssembledCom(const std::string& source);

// Runs "call BATCH PARAMETERS" in DOSBox with `folder` mounted as C: and current, headless; waits.
// Returns false (with the reason in `error`) when DOSBox could not be run.
bool RunInDosbox(const std::filesystem::path& folder, const std::string& commandLine, std::string& error);

}  // namespace shell_test
