// The command line of lumivane-cli: each command's arguments read into their fields, and every usage
// error refused with the line that says what is wrong.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/arguments.h"

namespace {

using lumivane::cli::Arguments;
using lumivane::cli::CommandKind;
using lumivane::cli::LedMode;
using lumivane::cli::OutputFormat;
using lumivane::cli::ParseArguments;

// Checks the parser of the command line by itself, with no network or window. A test writes a
// command as one string, which is split at blanks and given to ParseArguments; Parsed expects it
// to be accepted and returns the fields, while ErrorOf expects a refusal and returns its text. The
// words are views into strings held in `storage`, so the caller must keep that vector alive and
// unchanged while it uses them.
std::vector<std::string_view> Words(const std::string& line, std::vector<std::string>& storage) {
  std::istringstream in(line);
  std::string word;
  storage.clear();
  while (in >> word) storage.push_back(word);
  // The views are made only after the last push_back, since a growing vector moves its strings and
  // would leave earlier views dangling.
  return {storage.begin(), storage.end()};
}

// For lines that must be accepted. A refusal is recorded with the parser's own message, and
// default arguments are returned, because EXPECT does not stop the test and an empty optional must
// not be read.
Arguments Parsed(const std::string& line) {
  std::vector<std::string> storage;
  const auto words = Words(line, storage);
  const auto parsed = ParseArguments(words);
  EXPECT_TRUE(parsed.arguments.has_value()) << line << ": " << parsed.error;
  return parsed.arguments.value_or(Arguments{});
}

// For lines that must be refused. If one is accepted, the failure names it and the caller's
// comparison still runs.
std::string ErrorOf(const std::string& line) {
  std::vector<std::string> storage;
  const auto words = Words(line, storage);
  const auto parsed = ParseArguments(words);
  EXPECT_FALSE(parsed.arguments.has_value()) << line;
  return parsed.error;
}

TEST(CliArguments, GlobalOptionsAndTheirDefaults) {
  const Arguments plain = Parsed("nodes");
  EXPECT_EQ(plain.command, CommandKind::Nodes);
  EXPECT_FALSE(plain.interface_address.has_value());
  // The two waits have different defaults, yet a single --timeout replaces both, as the 500 below
  // shows.
  EXPECT_EQ(plain.PollTimeoutMs(), 3000);
  EXPECT_EQ(plain.RdmTimeoutMs(), 2000);
  EXPECT_EQ(plain.retries, 2);
  EXPECT_EQ(plain.format, OutputFormat::Table);

  const Arguments a = Parsed("--interface 192.168.1.5 --timeout 500 --retries 0 --csv nodes");
  EXPECT_EQ(a.interface_address, 0xC0A80105u);
  EXPECT_EQ(a.PollTimeoutMs(), 500);
  EXPECT_EQ(a.RdmTimeoutMs(), 500);
  EXPECT_EQ(a.retries, 0);
  EXPECT_EQ(a.format, OutputFormat::Csv);

  // Options may follow the command too, and take --name=value.
  const Arguments b = Parsed("nodes --json --timeout=0x10");
  EXPECT_EQ(b.format, OutputFormat::Json);
  // Numbers may be written in hex: 0x10 is 16.
  EXPECT_EQ(b.timeout_ms, 16);

  EXPECT_EQ(Parsed("--help").command, CommandKind::Help);
  // Help wins over the usage error that the missing UID would otherwise give.
  EXPECT_EQ(Parsed("rdm info -h").command, CommandKind::Help);
}

TEST(CliArguments, NodeCommands) {
  const Arguments locate = Parsed("locate 10.0.0.7 mute");
  EXPECT_EQ(locate.command, CommandKind::Locate);
  EXPECT_EQ(locate.node_address, 0x0A000007u);
  EXPECT_EQ(locate.led, LedMode::Mute);
  // The words on and off stand for the modes Locate and Normal; only mute keeps its name.
  EXPECT_EQ(Parsed("locate 10.0.0.7 on").led, LedMode::Locate);
  EXPECT_EQ(Parsed("locate 10.0.0.7 off").led, LedMode::Normal);

  const Arguments dhcp = Parsed("set-ip 10.0.0.7 --dhcp");
  EXPECT_EQ(dhcp.command, CommandKind::SetIp);
  EXPECT_TRUE(dhcp.dhcp);
  const Arguments fixed = Parsed("set-ip 10.0.0.7 --ip 10.0.0.8 --mask 255.255.0.0 --gateway 10.0.0.1");
  EXPECT_FALSE(fixed.dhcp);
  EXPECT_EQ(fixed.ip, 0x0A000008u);
  EXPECT_EQ(fixed.mask, 0xFFFF0000u);
  EXPECT_EQ(fixed.gateway, 0x0A000001u);
  // The gateway may be left out, and the empty optional keeps that apart from a given 0.0.0.0.
  EXPECT_FALSE(Parsed("set-ip 10.0.0.7 --ip 10.0.0.8 --mask 255.0.0.0").gateway.has_value());

  // 291 is 0x123 and 303 is 0x12F: both have Net 1 and Sub-Net 2 and differ in the last four bits
  // alone, so one node can hold them together.
  const Arguments universes = Parsed("set-universes 10.0.0.7 --bind 2 291 292 293 303");
  EXPECT_EQ(universes.command, CommandKind::SetUniverses);
  EXPECT_EQ(universes.bind_index, 2);
  EXPECT_EQ(universes.universes, (std::vector<int>{291, 292, 293, 303}));
  // 32767 is 0x7FFF, the largest 15-bit Port-Address.
  EXPECT_EQ(Parsed("set-universes 10.0.0.7 32767").universes, (std::vector<int>{32767}));
  // Without --bind the index is 1.
  EXPECT_EQ(Parsed("set-universes 10.0.0.7 5").bind_index, 1);
}

TEST(CliArguments, RdmCommands) {
  const Arguments discover = Parsed("rdm discover --universe 3 --flush --csv");
  EXPECT_EQ(discover.command, CommandKind::RdmDiscover);
  EXPECT_EQ(discover.universe, 3);
  EXPECT_TRUE(discover.flush);
  // Not given differs from universe 0, which is a valid one.
  EXPECT_FALSE(Parsed("rdm discover").universe.has_value());

  const Arguments info = Parsed("rdm info 7A70:FFFFFF00 --sub-device 2");
  EXPECT_EQ(info.command, CommandKind::RdmInfo);
  // The part before the colon fills the upper 16 of the 48 bits, the part after it the lower 32.
  // Capital hex digits are accepted.
  EXPECT_EQ(info.uid, 0x7A70FFFFFF00u);
  EXPECT_EQ(info.sub_device, 2);

  const Arguments get = Parsed("rdm get 7a70:00000001 sensor_value 01");
  EXPECT_EQ(get.command, CommandKind::RdmGet);
  EXPECT_EQ(get.pid, 0x0201);
  // Values stay text as typed: 01 keeps its zero, and nothing turns it into a number at this
  // stage.
  EXPECT_EQ(get.values, (std::vector<std::string>{"01"}));
  EXPECT_EQ(Parsed("rdm get 7a70:00000001 0x0082").pid, 0x0082);

  const Arguments set = Parsed("rdm set 7a70:00000001 DEVICE_LABEL Front left -- --odd");
  EXPECT_EQ(set.command, CommandKind::RdmSet);
  EXPECT_EQ(set.pid, 0x0082);
  // A bare -- ends the options and is itself dropped, so --odd arrives as a value. Front and left
  // remain two values.
  EXPECT_EQ(set.values, (std::vector<std::string>{"Front", "left", "--odd"}));
  // A negative number needs no -- before it to be taken as a value.
  EXPECT_EQ(Parsed("rdm set 7a70:00000001 dmx_start_address -5").values, (std::vector<std::string>{"-5"}));

  const Arguments identify = Parsed("rdm identify 7a70:00000001 on --sub-device 65535");
  EXPECT_EQ(identify.command, CommandKind::RdmIdentify);
  EXPECT_TRUE(identify.identify_on);
  // 65535, which addresses all sub-devices, is accepted although the ordinary range ends at 512;
  // 513 is refused in the table of errors.
  EXPECT_EQ(identify.sub_device, 0xFFFF);
  EXPECT_FALSE(Parsed("rdm identify 7a70:00000001 off").identify_on);
}

TEST(CliArguments, UsageErrorsSayWhatIsWrong) {
  struct Case {
    const char* line;
    const char* error;
  };
  // The rows pair a line with its whole message. In the row with 291 292 308, 308 is 0x134: its
  // Sub-Net is 3 where port 1 has 2, so port 3 is refused. A timeout of 0 is refused, whereas the
  // retries may be 0.
  const Case cases[] = {
      {"", "no command given"},
      {"frobnicate", "unknown command 'frobnicate'"},
      {"nodes --verbose", "unknown option --verbose"},
      {"nodes --timeout", "--timeout needs a value"},
      {"nodes --timeout 0", "--timeout takes a number from 1 to 3600000, not '0'"},
      {"nodes --retries x", "--retries takes a number from 0 to 100, not 'x'"},
      {"nodes --json=1", "--json takes no value"},
      {"nodes --json --csv", "--json and --csv exclude each other"},
      {"nodes --json --json", "--json given twice"},
      {"--interface 192.168.1 nodes",
       "--interface takes an IPv4 address such as 192.168.1.20, not '192.168.1'"},
      {"nodes extra", "usage: lumivane-cli [options] nodes"},
      {"locate 10.0.0.7 blink", "locate takes on, off or mute, not 'blink'"},
      {"locate 10.0.0.7", "usage: lumivane-cli [options] locate NODE-IP on|off|mute"},
      {"locate --csv 10.0.0.7 on", "--csv serves nodes and rdm discover only"},
      {"set-ip 10.0.0.7", "set-ip needs --dhcp, or --ip and --mask"},
      {"set-ip 10.0.0.7 --ip 10.0.0.8", "set-ip needs --dhcp, or --ip and --mask"},
      {"set-ip 10.0.0.7 --dhcp --ip 10.0.0.8", "set-ip takes either --dhcp or --ip and --mask, not both"},
      {"set-ip 10.0.0.7 --ip 10.0.0.8 --mask 255.0.255.0", "--mask 255.0.255.0 is not a network mask"},
      {"set-ip 10.0.0.7 --ip 10.0.0.256 --mask 255.0.0.0",
       "--ip takes an IPv4 address such as 192.168.1.20, not '10.0.0.256'"},
      {"set-universes 10.0.0.7",
       "usage: lumivane-cli [options] set-universes NODE-IP [--bind N] U1 [U2 U3 U4]"},
      {"set-universes 10.0.0.7 1 2 3 4 5",
       "usage: lumivane-cli [options] set-universes NODE-IP [--bind N] U1 [U2 U3 U4]"},
      {"set-universes 10.0.0.7 32768", "a universe is a Port-Address from 0 to 32767, not '32768'"},
      {"set-universes 10.0.0.7 291 292 308",
       "universe 308 of port 3 has another Net or Sub-Net than port 1's 291 (a node holds one pair per bind "
       "index)"},
      {"set-universes 10.0.0.7 --bind 256 1", "--bind takes a number from 0 to 255, not '256'"},
      {"set-universes 10.0.0.7 --flush 1", "--flush does not go with set-universes"},
      {"rdm", "usage: lumivane-cli [options] rdm discover|info|get|set|identify ..."},
      {"rdm scan", "unknown rdm command 'scan'"},
      {"rdm info 7a70-ffffff00", "a UID reads like 7a70:ffffff00, not '7a70-ffffff00'"},
      {"rdm info 7a70:ffffff00 --csv", "--csv serves nodes and rdm discover only"},
      {"rdm info 7a70:ffffff00 --sub-device 513",
       "--sub-device takes 0 (the root device) to 512, or 65535 (all), not '513'"},
      {"rdm discover --sub-device 1", "--sub-device does not go with rdm discover"},
      {"rdm get 7a70:ffffff00 colour",
       "a PID is an E1.20 name such as device_label or a number such as 0x0082, not 'colour'"},
      {"rdm set 7a70:ffffff00 device_label", "usage: lumivane-cli [options] rdm set UID PID VALUE..."},
      {"rdm identify 7a70:ffffff00 yes", "identify takes on or off, not 'yes'"},
      {"rdm discover --universe 40000", "--universe takes a number from 0 to 32767, not '40000'"},
  };
  // Whole messages are compared, so a changed wording fails here too. EXPECT lets the remaining
  // rows run after a failure, and the line is printed to tell which row it was.
  for (const Case& c : cases) EXPECT_EQ(ErrorOf(c.line), c.error) << c.line;
}

}  // namespace
