// The interpreter's reading of a command line and of a batch line: pipes and redirections, words,
// %-expansion with parameters and environment, labels.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch_file.h"
#include "command_line.h"
#include "expansion.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string line(reinterpret_cast<const char*>(data), size);
  bool error = false;
  for (const shell::PipeStage& stage : shell::ParsePipeline(line, error)) (void)stage;
  shell::SplitWords(line);
  shell::SplitWords(line, false);
  std::string_view rest = line;
  while (!shell::TakeWord(rest).empty()) {
  }
  shell::LabelOf(line);
  std::vector<std::string> parameters = {"ZANTOLIX.BAT", "one", "%2", ""};
  shell::ExpandBatchLine(line, parameters, [](std::string_view name) -> std::optional<std::string> {
    if (name == "PATH") return std::string("Z:\\");
    if (name.size() % 2) return std::string(name);
    return std::nullopt;
  });
  return 0;
}
