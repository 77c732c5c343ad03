/*
 * Turns the command line's tokens into a filled Arguments, or into one error text when they make
 * no valid command. ParseArguments hands them to a Parser, whose Run first sorts them into options
 * and positionals, then reads the options common to all commands, then the command with its own
 * operands, and at the end refuses options that do not go with that command. The steps share the
 * parser's members and depend on this order; the first one to fail leaves its message and ends the
 * parse.
 */
#include "cli/arguments.h"

#include <algorithm>
#include <array>
#include <charconv>

#include "platform/dotted_quad.h"
#include "rdm/e120_names.h"
#include "rdm/e120_protocol.h"
#include "rdm/uid_text.h"

namespace lumivane::cli {

namespace {

// 32767 is 0x7FFF, the top of the 15-bit Port-Address.
constexpr int kMaxPortAddress = 32767;
// Keeps the Net (bits 8 to 14) and the Sub-Net (bits 4 to 7) of a Port-Address and drops the four
// universe bits below them.
constexpr int kNetSubNetMask = 0x7FF0;
constexpr int kMaxRetries = 100;
// One hour.
constexpr int kMaxTimeoutMs = 3'600'000;
constexpr int kMaxBindIndex = 255;

enum class Option {
  Interface,
  Timeout,
  Retries,
  Json,
  Csv,
  Help,
  Dhcp,
  Ip,
  Mask,
  Gateway,
  Bind,
  Universe,
  Flush,
  SubDevice,
};

// takes_value tells Split whether the option consumes a value, either after an equals sign or as
// the next token.
struct OptionName {
  std::string_view name;
  Option option;
  bool takes_value;
};

// An option needs a row here to be recognised. Except for Help, which Run deals with first, it
// also needs a place in CheckOptionsAllowed, or it is refused with every command.
constexpr std::array<OptionName, 14> kOptions{{
    {"--interface", Option::Interface, true},
    {"--timeout", Option::Timeout, true},
    {"--retries", Option::Retries, true},
    {"--json", Option::Json, false},
    {"--csv", Option::Csv, false},
    {"--help", Option::Help, false},
    {"--dhcp", Option::Dhcp, false},
    {"--ip", Option::Ip, true},
    {"--mask", Option::Mask, true},
    {"--gateway", Option::Gateway, true},
    {"--bind", Option::Bind, true},
    {"--universe", Option::Universe, true},
    {"--flush", Option::Flush, false},
    {"--sub-device", Option::SubDevice, true},
}};

// An option as found on the command line. The value stays empty for options that take none, and
// both views point at text owned elsewhere.
struct GivenOption {
  Option option;
  std::string_view name;
  std::string_view value;
};

// A whole token as a decimal or 0x-hexadecimal number within [low, high].
std::optional<long long> NumberIn(std::string_view text, long long low, long long high) {
  int base = 10;
  // A bare "0x" is too short for the prefix and fails below at the x. A leading zero does not mean
  // octal: "010" is ten.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  if (text.empty()) return std::nullopt;
  long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The end check refuses trailing characters, as in "12a"; the error check covers text without
  // digits and numbers too large for long long.
  if (error != std::errc{} || end != text.data() + text.size() || value < low || value > high) {
    return std::nullopt;
  }
  return value;
}

// Good for one parse: Run appends to the members and does not reset them. Methods that return bool
// give false after storing a message in error_, so callers just pass the false on.
class Parser {
 public:
  explicit Parser(std::span<const std::string_view> args) : args_(args) {}

  ParsedArguments Run() {
    // Split comes before the test for help, so an unknown option is an error even beside --help.
    if (!Split()) return Fail();
    // Help wins over whatever else was given: "--help nodes extra" yields the Help command without
    // a look at the operands. An empty command line takes the same branch but ends as an error.
    if (Has(Option::Help) || positionals_.empty()) {
      Arguments a;
      a.command = CommandKind::Help;
      if (!Has(Option::Help)) error_ = "no command given";
      return error_.empty() ? ParsedArguments{a, ""} : Fail();
    }
    // The && chain stops at the first failure, so its message is not overwritten.
    // CheckOptionsAllowed must come last because it goes by the command that ReadCommand sets.
    if (!ReadGlobals() || !ReadCommand() || !CheckOptionsAllowed()) return Fail();
    return {arguments_, ""};
  }

 private:
  // Gives no Arguments at all, so fields filled before the failure do not reach the caller.
  ParsedArguments Fail() const { return {std::nullopt, error_}; }

  // Sorts the tokens into given_ and positionals_ without judging values; options may stand
  // before, between or after the operands.
  bool Split() {
    bool options_end = false;
    for (std::size_t i = 0; i < args_.size(); ++i) {
      const std::string_view arg = args_[i];
      // Anything that does not begin with two dashes is an operand, a single "-" or "-5" included;
      // -h is the one short option.
      if (options_end || arg.size() < 2 || arg.substr(0, 2) != "--") {
        if (arg == "-h") {
          given_.push_back({Option::Help, arg, {}});
          continue;
        }
        positionals_.push_back(arg);
        continue;
      }
      // A bare "--" is dropped itself, and later tokens that begin with two dashes then count as
      // operands.
      if (arg == "--") {
        options_end = true;
        continue;
      }
      const std::size_t equals = arg.find('=');
      // Without an equals sign, find gives npos and substr takes the whole token. "--timeout=500"
      // is looked up as "--timeout".
      const std::string_view name = arg.substr(0, equals);
      const auto known =
          std::find_if(kOptions.begin(), kOptions.end(), [&](const OptionName& o) { return o.name == name; });
      if (known == kOptions.end()) return Error("unknown option " + std::string(name));
      GivenOption given{known->option, known->name, {}};
      if (known->takes_value) {
        if (equals != std::string_view::npos) {
          given.value = arg.substr(equals + 1);
        } else if (i + 1 < args_.size()) {
          // The next token is taken whatever it looks like, and the loop then skips it: in
          // "--timeout --json" the value is "--json", which later fails as a number.
          given.value = args_[++i];
        } else {
          return Error(std::string(name) + " needs a value");
        }
      } else if (equals != std::string_view::npos) {
        return Error(std::string(name) + " takes no value");
      }
      // Tested before the push, so the option does not find itself. Repeats are refused, which
      // lets Find return the first match without hiding a second.
      if (Has(given.option)) return Error(std::string(name) + " given twice");
      given_.push_back(given);
    }
    return true;
  }

  bool Has(Option o) const {
    return std::any_of(given_.begin(), given_.end(), [&](const GivenOption& g) { return g.option == o; });
  }

  // The pointer leads into given_ and stays valid because nothing is added there once Split is
  // done. Null means the option was not given.
  const GivenOption* Find(Option o) const {
    const auto it =
        std::find_if(given_.begin(), given_.end(), [&](const GivenOption& g) { return g.option == o; });
    return it == given_.end() ? nullptr : &*it;
  }

  // Returns false so that a bool method can record its message and leave in one statement.
  bool Error(std::string text) {
    error_ = std::move(text);
    return false;
  }

  // The option must have been given, since the result of Find is used untested; callers check Has
  // first. On failure the message is already stored and the caller just returns false.
  std::optional<long long> OptionNumber(Option o, long long low, long long high) {
    const GivenOption* g = Find(o);
    const auto value = NumberIn(g->value, low, high);
    if (!value) {
      Error(std::string(g->name) + " takes a number from " + std::to_string(low) + " to " +
            std::to_string(high) + ", not '" + std::string(g->value) + "'");
    }
    return value;
  }

  // The argument what names the option or operand in the message, so the same check serves "--ip"
  // and "NODE-IP".
  std::optional<std::uint32_t> Address(std::string_view what, std::string_view text) {
    const auto address = platform::ParseDottedQuad(text);
    if (!address)
      Error(std::string(what) + " takes an IPv4 address such as 192.168.1.20, not '" + std::string(text) +
            "'");
    return address;
  }

  // Options not given leave their fields at the defaults of Arguments.
  bool ReadGlobals() {
    if (const GivenOption* g = Find(Option::Interface)) {
      const auto address = Address("--interface", g->value);
      if (!address) return false;
      arguments_.interface_address = *address;
    }
    if (Has(Option::Timeout)) {
      const auto ms = OptionNumber(Option::Timeout, 1, kMaxTimeoutMs);
      if (!ms) return false;
      arguments_.timeout_ms = static_cast<int>(*ms);
    }
    if (Has(Option::Retries)) {
      const auto n = OptionNumber(Option::Retries, 0, kMaxRetries);
      if (!n) return false;
      arguments_.retries = static_cast<int>(*n);
    }
    // Checked before either is applied; otherwise the later assignment would silently win.
    if (Has(Option::Json) && Has(Option::Csv)) return Error("--json and --csv exclude each other");
    if (Has(Option::Json)) arguments_.format = OutputFormat::Json;
    if (Has(Option::Csv)) arguments_.format = OutputFormat::Csv;
    return true;
  }

  // The counts include the command words themselves: "locate NODE-IP on" is 3. Later reads of
  // positionals_ by index rely on this check having passed.
  bool Positionals(std::size_t low, std::size_t high, std::string_view usage) {
    if (positionals_.size() < low || positionals_.size() > high) {
      return Error("usage: lumivane-cli [options] " + std::string(usage));
    }
    return true;
  }

  bool ReadCommand() {
    const std::string_view command = positionals_[0];
    if (command == "nodes") {
      arguments_.command = CommandKind::Nodes;
      return Positionals(1, 1, "nodes");
    }
    if (command == "locate") return ReadLocate();
    if (command == "set-ip") return ReadSetIp();
    if (command == "set-universes") return ReadSetUniverses();
    if (command == "rdm") return ReadRdm();
    return Error("unknown command '" + std::string(command) + "'");
  }

  bool ReadLocate() {
    arguments_.command = CommandKind::Locate;
    if (!Positionals(3, 3, "locate NODE-IP on|off|mute")) return false;
    const auto node = Address("NODE-IP", positionals_[1]);
    if (!node) return false;
    arguments_.node_address = *node;
    const std::string_view mode = positionals_[2];
    if (mode == "on") {
      arguments_.led = LedMode::Locate;
    } else if (mode == "off") {
      arguments_.led = LedMode::Normal;
    } else if (mode == "mute") {
      arguments_.led = LedMode::Mute;
    } else {
      return Error("locate takes on, off or mute, not '" + std::string(mode) + "'");
    }
    return true;
  }

  bool ReadSetIp() {
    arguments_.command = CommandKind::SetIp;
    if (!Positionals(2, 2, "set-ip NODE-IP (--dhcp | --ip A --mask M [--gateway G])")) return false;
    const auto node = Address("NODE-IP", positionals_[1]);
    if (!node) return false;
    arguments_.node_address = *node;
    // The gateway counts too, so --dhcp with --gateway alone is refused as a mix.
    const bool static_given = Has(Option::Ip) || Has(Option::Mask) || Has(Option::Gateway);
    if (Has(Option::Dhcp)) {
      if (static_given) return Error("set-ip takes either --dhcp or --ip and --mask, not both");
      arguments_.dhcp = true;
      return true;
    }
    // Also catches --gateway given without an address and mask. Past this line both Find calls are
    // sure to find their option.
    if (!Has(Option::Ip) || !Has(Option::Mask)) return Error("set-ip needs --dhcp, or --ip and --mask");
    const auto ip = Address("--ip", Find(Option::Ip)->value);
    if (!ip) return false;
    const auto mask = Address("--mask", Find(Option::Mask)->value);
    if (!mask) return false;
    // A mask is a run of ones from the top: anything else programs a node that cannot route.
    const std::uint32_t inverted = ~*mask;
    if ((inverted & (inverted + 1)) != 0)
      return Error("--mask " + std::string(Find(Option::Mask)->value) + " is not a network mask");
    arguments_.ip = *ip;
    arguments_.mask = *mask;
    if (const GivenOption* g = Find(Option::Gateway)) {
      const auto gateway = Address("--gateway", g->value);
      if (!gateway) return false;
      arguments_.gateway = *gateway;
    }
    return true;
  }

  bool ReadSetUniverses() {
    arguments_.command = CommandKind::SetUniverses;
    // The command, the node and one to four universes, so universes[0] exists below.
    if (!Positionals(3, 6, "set-universes NODE-IP [--bind N] U1 [U2 U3 U4]")) return false;
    const auto node = Address("NODE-IP", positionals_[1]);
    if (!node) return false;
    arguments_.node_address = *node;
    if (Has(Option::Bind)) {
      const auto bind = OptionNumber(Option::Bind, 0, kMaxBindIndex);
      if (!bind) return false;
      arguments_.bind_index = static_cast<int>(*bind);
    }
    for (std::size_t i = 2; i < positionals_.size(); ++i) {
      const auto u = NumberIn(positionals_[i], 0, kMaxPortAddress);
      if (!u) {
        return Error("a universe is a Port-Address from 0 to 32767, not '" + std::string(positionals_[i]) +
                     "'");
      }
      arguments_.universes.push_back(static_cast<int>(*u));
    }
    // The node holds one Net and one Sub-Net per bind index: every port takes port 1's.
    const int shared = arguments_.universes[0] & kNetSubNetMask;
    // Universes 0 and 15 both mask to 0 and go together; 15 and 16 are neighbours but mask to 0
    // and 16, so they are refused. Index k is port k + 1 in the message.
    for (std::size_t k = 1; k < arguments_.universes.size(); ++k) {
      if ((arguments_.universes[k] & kNetSubNetMask) != shared) {
        return Error("universe " + std::to_string(arguments_.universes[k]) + " of port " +
                     std::to_string(k + 1) + " has another Net or Sub-Net than port 1's " +
                     std::to_string(arguments_.universes[0]) + " (a node holds one pair per bind index)");
      }
    }
    return true;
  }

  bool ReadUid(std::string_view text) {
    const auto uid = rdm::ParseUidText(text);
    if (!uid) return Error("a UID reads like 7a70:ffffff00, not '" + std::string(text) + "'");
    arguments_.uid = *uid;
    return true;
  }

  bool ReadRdm() {
    // The subcommand is read from index 1 here, and again by CheckOptionsAllowed for its message.
    if (positionals_.size() < 2)
      return Error("usage: lumivane-cli [options] rdm discover|info|get|set|identify ...");
    const std::string_view sub = positionals_[1];
    // The option values are read before the subcommand is known. Whether they suit it is left to
    // CheckOptionsAllowed, so "rdm discover --sub-device 1" passes here and is refused there.
    if (Has(Option::Universe)) {
      const auto u = OptionNumber(Option::Universe, 0, kMaxPortAddress);
      if (!u) return false;
      arguments_.universe = static_cast<int>(*u);
    }
    if (Has(Option::SubDevice)) {
      const GivenOption* g = Find(Option::SubDevice);
      const auto n = NumberIn(g->value, 0, 0xFFFF);
      // The valid values have a gap, which OptionNumber's single range cannot express: 512 and
      // 65535 pass, 513 does not.
      if (!n || (*n > rdm::e120::kHighestSubDevice && *n != rdm::e120::kAllSubDevices)) {
        return Error("--sub-device takes 0 (the root device) to 512, or 65535 (all), not '" +
                     std::string(g->value) + "'");
      }
      arguments_.sub_device = static_cast<std::uint16_t>(*n);
    }
    arguments_.flush = Has(Option::Flush);
    if (sub == "discover") {
      arguments_.command = CommandKind::RdmDiscover;
      return Positionals(2, 2, "rdm discover [--universe U] [--flush]");
    }
    if (sub == "info") {
      arguments_.command = CommandKind::RdmInfo;
      // The count must be tested first: && keeps ReadUid from reaching for an operand that is not
      // there.
      return Positionals(3, 3, "rdm info UID") && ReadUid(positionals_[2]);
    }
    if (sub == "identify") {
      arguments_.command = CommandKind::RdmIdentify;
      if (!Positionals(4, 4, "rdm identify UID on|off") || !ReadUid(positionals_[2])) return false;
      if (positionals_[3] != "on" && positionals_[3] != "off") {
        return Error("identify takes on or off, not '" + std::string(positionals_[3]) + "'");
      }
      arguments_.identify_on = positionals_[3] == "on";
      return true;
    }
    if (sub == "get" || sub == "set") {
      const bool get = sub == "get";
      arguments_.command = get ? CommandKind::RdmGet : CommandKind::RdmSet;
      // Four operands are rdm, the subcommand, the UID and the PID. A get may thus carry 0 to 64
      // data tokens, while a set needs at least one value and takes up to 65.
      if (get ? !Positionals(4, 4 + 64, "rdm get UID PID [DATA]")
              : !Positionals(5, 5 + 64, "rdm set UID PID VALUE...")) {
        return false;
      }
      if (!ReadUid(positionals_[2])) return false;
      const auto pid = rdm::ParsePid(positionals_[3]);
      if (!pid) {
        return Error("a PID is an E1.20 name such as device_label or a number such as 0x0082, not '" +
                     std::string(positionals_[3]) + "'");
      }
      arguments_.pid = *pid;
      // The values are passed on as given; nothing here checks them against the PID.
      for (std::size_t i = 4; i < positionals_.size(); ++i) arguments_.values.emplace_back(positionals_[i]);
      return true;
    }
    return Error("unknown rdm command '" + std::string(sub) + "'");
  }

  // Runs after the values have been read, so a bad value of a misplaced option is reported before
  // its misplacement if a reader looked at it.
  bool CheckOptionsAllowed() {
    // These four go with every command; the switch adds what each one takes besides.
    std::vector<Option> allowed{Option::Interface, Option::Timeout, Option::Retries, Option::Json};
    const auto allow = [&](std::initializer_list<Option> more) { allowed.insert(allowed.end(), more); };
    switch (arguments_.command) {
      case CommandKind::Nodes:
        allow({Option::Csv});
        break;
      case CommandKind::SetIp:
        allow({Option::Dhcp, Option::Ip, Option::Mask, Option::Gateway});
        break;
      case CommandKind::SetUniverses:
        allow({Option::Bind});
        break;
      case CommandKind::RdmDiscover:
        allow({Option::Csv, Option::Universe, Option::Flush});
        break;
      case CommandKind::RdmInfo:
      case CommandKind::RdmGet:
      case CommandKind::RdmSet:
      case CommandKind::RdmIdentify:
        allow({Option::SubDevice, Option::Universe});
        break;
      // Locate ends here with the common options alone. Help does not get this far, as Run returns
      // before.
      default:
        break;
    }
    // Options are tested in the order they were given, so the first misplaced one is reported.
    for (const GivenOption& g : given_) {
      if (std::find(allowed.begin(), allowed.end(), g.option) != allowed.end()) continue;
      // Gets its own text because --csv is read with the common options yet suits just two
      // commands.
      if (g.option == Option::Csv) return Error("--csv serves nodes and rdm discover only");
      return Error(std::string(g.name) + " does not go with " + std::string(positionals_[0]) +
                   (positionals_[0] == "rdm" ? " " + std::string(positionals_[1]) : ""));
    }
    return true;
  }

  // positionals_ and the values in given_ are views into the caller's text, which must outlive the
  // parse.
  std::span<const std::string_view> args_;
  std::vector<GivenOption> given_;
  std::vector<std::string_view> positionals_;
  Arguments arguments_;
  std::string error_;
};

}  // namespace

ParsedArguments ParseArguments(std::span<const std::string_view> args) { return Parser(args).Run(); }

// Nothing ties this text to the parser. A new option, command, range or default has to be changed
// here by hand, and the short usage strings passed to Positionals repeat part of it.
std::string UsageText() {
  return R"(usage: lumivane-cli [--interface ADDRESS] [--timeout MS] [--retries N] [--json|--csv] COMMAND ...

  nodes                          ArtPoll; every node that answered, decoded
  locate NODE-IP on|off|mute     the node's indicators: locate, normal or muted
  set-ip NODE-IP (--dhcp | --ip A --mask M [--gateway G])
                                 ArtIpProg, then read back and compare
  set-universes NODE-IP [--bind N] U1 [U2 U3 U4]
                                 ArtAddress for the output ports, then ArtPoll and compare;
                                 every port keeps port 1's Net and Sub-Net
  rdm discover [--universe U] [--flush]
                                 the RDM devices behind the nodes (ArtTodRequest; --flush makes
                                 the nodes run a full discovery first)
  rdm info UID                   DEVICE_INFO, manufacturer, model, label, software version,
                                 supported parameters, sensors, status messages, hours
  rdm get UID PID [DATA]         one parameter, by E1.20 name (device_label) or number (0x0082)
  rdm set UID PID VALUE...       typed values for the known parameters, hex bytes for the rest
  rdm identify UID on|off

  rdm info, get, set and identify take --sub-device N, and --universe U to look for the device
  on that Port-Address only.

options:
  --interface ADDRESS  the IPv4 address of the interface to use (default: the first interface
                       that is up and not loopback); replies are taken from it only
  --timeout MS         how long to wait for answers (default 3000 for a poll, 2000 for RDM)
  --retries N          RDM requests unanswered in time are sent again N times (default 2)
  --json               one JSON document on standard output
  --csv                comma-separated rows (nodes and rdm discover)

UIDs read and print as 7a70:ffffff00. Reading STATUS_MESSAGES (rdm info, rdm get status_messages)
clears the messages it returns on the device. Exit status: 0 done, 1 failed (one line on standard
error says what), 2 usage.
)";
}

}  // namespace lumivane::cli
