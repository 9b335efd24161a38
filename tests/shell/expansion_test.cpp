// Batch line expansion: parameters, %% and environment variables.
#include "expansion.h"

#include <gtest/gtest.h>

namespace shell {
namespace {

std::optional<std::string> TestEnvironment(std::string_view name) {
  if (name == "PATH") return std::string("Z:\\");
  if (name == "FOO") return std::string("bar");
  return std::nullopt;
}

TEST(BatchFileParse, SubstituteArgs) {
  std::vector<std::string> parameters{"zantolix.bat", "printbar", "C:\\ZANTOLIX"};
  EXPECT_EQ(ExpandBatchLine("zantolix.exe %1 %2 %3 %4 %5", parameters, TestEnvironment),
            "zantolix.exe printbar C:\\ZANTOLIX   ");
  EXPECT_EQ(ExpandBatchLine("%0", parameters, TestEnvironment), "zantolix.bat");
  EXPECT_EQ(ExpandBatchLine("%9x", parameters, TestEnvironment), "x");
}

TEST(BatchFileParse, PercentSignsAndEnvironment) {
  std::vector<std::string> parameters{"t.bat"};
  struct Case {
    const char* line;
    const char* expanded;
  } cases[] = {
      {"echo %%x%%", "echo %x%"}, {"echo %FOO%-%PATH%", "echo bar-Z:\\"}, {"echo %UNDEF%x", "echo x"},
      {"echo 100%", "echo 100"},  {"echo 50% off", "echo 50 off"},        {"echo %%1", "echo %1"},
  };
  for (const Case& c : cases) EXPECT_EQ(ExpandBatchLine(c.line, parameters, TestEnvironment), c.expanded) << c.line;
}

}  // namespace
}  // namespace shell
