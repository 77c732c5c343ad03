// The program's command line: two options, the rest passed on as arguments.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/command_line.h"

namespace {

using lumivane::ParseCommandLine;

// Takes the arguments without the program's name. The tests pass string literals, so the pointers
// stay valid after the vector is gone.
lumivane::ParsedCommandLine Parse(std::vector<const char*> args) { return ParseCommandLine(args); }

TEST(CommandLine, OptionsAndArgumentsInAnyOrder) {
  // --serial-port is given twice on purpose: the paths add up in the order given instead of the
  // last one winning. script.txt between the options is still taken as an argument.
  const auto parsed =
      Parse({"--serial-port", "/dev/pts/3", "script.txt", "--service", "--serial-port", "/dev/ttyUSB1"});
  EXPECT_FALSE(parsed.error);
  EXPECT_TRUE(parsed.options.service_mode);
  EXPECT_EQ(parsed.options.serial_ports, (std::vector<std::string>{"/dev/pts/3", "/dev/ttyUSB1"}));
  EXPECT_EQ(parsed.arguments, std::vector<std::string>{"script.txt"});
}

TEST(CommandLine, NothingGivenIsThePlainProgram) {
  const auto parsed = Parse({});
  EXPECT_FALSE(parsed.error);
  EXPECT_FALSE(parsed.options.service_mode);
  EXPECT_TRUE(parsed.options.serial_ports.empty());
}

TEST(CommandLine, DoubleDashEndsTheOptions) {
  // The "--" itself is dropped, and what follows is an argument even when it looks like an option.
  const auto parsed = Parse({"--", "--service"});
  EXPECT_FALSE(parsed.options.service_mode);
  EXPECT_EQ(parsed.arguments, std::vector<std::string>{"--service"});
}

TEST(CommandLine, UnknownOptionsAndMissingPathsAreErrors) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  // An option is not recognised by its beginning, so "--servic" is unknown. An empty path counts
  // as a missing one and gives the same message.
  const Case cases[] = {{{"--servic"}, "unknown option --servic"},
                        {{"--serial-port"}, "--serial-port needs a path"},
                        {{"--serial-port", ""}, "--serial-port needs a path"}};
  for (const Case& c : cases) {
    const auto parsed = Parse(c.args);
    // The fatal assertion stops before the next line reads an error that is not there.
    ASSERT_TRUE(parsed.error) << c.error;
    EXPECT_EQ(*parsed.error, c.error);
  }
}

}  // namespace
