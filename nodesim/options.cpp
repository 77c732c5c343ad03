/*
 * Turns a command line into an Options value and writes the help text from the same table.
 * ParseOptions walks the arguments from left to right, finds the entry in OptionTable and hands
 * its setter the value text; the setter writes into Options or returns an error text, and the
 * first error ends the run. A setter checks its own value alone and does not compare it with other
 * options, so node numbers are held against kMaxNodes and not against node_count, which a later
 * --nodes may still change.
 */
#include "nodesim/options.h"

#include <array>
#include <charconv>
#include <functional>

#include "nodesim/artnet_layout.h"
#include "nodesim/mac_address.h"

namespace nodesim {
namespace {

// SetName relies on this limit having three digits, and SetMacPrefix on it fitting the two bytes a
// full prefix leaves free, so raise it together with those two.
constexpr unsigned kMaxNodes = 256;
constexpr unsigned kMaxDelayMs = 10000;
constexpr unsigned kMaxDmxRateHz = 100;

// Accepts a whole decimal number within min..max, both included, and gives nullopt for everything
// else. With 1..256, "256" is taken while "0", "257", "+5", " 5" and "5x" are refused.
std::optional<std::uint64_t> ParseNumber(std::string_view text, std::uint64_t min, std::uint64_t max) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  // from_chars skips no blanks, takes no sign for an unsigned type and reports a number beyond 64
  // bits as an error. It is content with a leading number, though, so the comparison of stop with
  // end is what refuses "12a" or "0x10".
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end || value < min || value > max) return std::nullopt;
  return value;
}

// Each setter returns an error text, empty when the value was taken.
using Setter = std::function<std::string(Options&, std::string_view)>;

// The name and value_name are views, so they must point at text that outlives the table, as string
// literals do. The help is an owned string because one entry joins its text at run time from
// FixtureFaultNames.
struct OptionEntry {
  std::string_view name;
  std::string_view value_name;  // empty: the option takes no value
  std::string help;
  Setter set;
};

// The member pointer lets one function serve fields of different integer types. The caller must
// choose a max that fits T, because the cast in the setter would cut a larger number without
// notice: 127 fits the 8-bit net, 300 would become 44.
template <typename T>
Setter Number(T Options::*field, std::uint64_t min, std::uint64_t max) {
  return [field, min, max](Options& options, std::string_view text) -> std::string {
    const auto value = ParseNumber(text, min, max);
    if (!value) return "expects a number from " + std::to_string(min) + " to " + std::to_string(max);
    options.*field = static_cast<T>(*value);
    return {};
  };
}

// Same check as Number, but the field can tell "not given" from zero: --seed 0 is a seed, while
// leaving the option out keeps the optional empty.
template <typename T>
Setter OptionalNumber(std::optional<T> Options::*field, std::uint64_t min, std::uint64_t max) {
  return [field, min, max](Options& options, std::string_view text) -> std::string {
    const auto value = ParseNumber(text, min, max);
    if (!value) return "expects a number from " + std::to_string(min) + " to " + std::to_string(max);
    options.*field = static_cast<T>(*value);
    return {};
  };
}

// The field is written only after the text has parsed, so a refused address leaves the default in
// place.
Setter Address(Ipv4Address Options::*field) {
  return [field](Options& options, std::string_view text) -> std::string {
    const auto value = Ipv4Address::Parse(text);
    if (!value) return "expects a dotted-decimal IPv4 address";
    options.*field = *value;
    return {};
  };
}

// For addresses whose default depends on other settings: an empty optional means that the value
// must still be derived, as the netmask is from the first address.
Setter OptionalAddress(std::optional<Ipv4Address> Options::*field) {
  return [field](Options& options, std::string_view text) -> std::string {
    const auto value = Ipv4Address::Parse(text);
    if (!value) return "expects a dotted-decimal IPv4 address";
    options.*field = *value;
    return {};
  };
}

// The text is ignored, since ParseOptions refuses a value for an option with an empty value_name
// and passes "" here. Giving the option twice changes nothing.
Setter Flag(bool Options::*field) {
  return [field](Options& options, std::string_view) -> std::string {
    options.*field = true;
    return {};
  };
}

// --quiet and --verbose write the same field, so the later one on the command line wins.
Setter Level(Verbosity verbosity) {
  return [verbosity](Options& options, std::string_view) -> std::string {
    options.verbosity = verbosity;
    return {};
  };
}

// Splits at the first '=' of the value. In the form --fault=3=silent ParseOptions has already cut
// at the first '=' of the argument, so "3=silent" arrives here either way.
std::string SetFault(Options& options, std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return "expects NODE=FAULT, e.g. 3=silent";
  const auto node = ParseNumber(text.substr(0, equals), 1, kMaxNodes);
  const auto fault = ParseFault(text.substr(equals + 1));
  if (!node) return "expects a node number from 1 to " + std::to_string(kMaxNodes) + " before '='";
  if (!fault) return "names no fault: " + std::string(text.substr(equals + 1));
  // A node has room for one fault, so a second one is refused even when it is the same as the
  // first.
  for (const FaultAssignment& assigned : options.faults) {
    if (assigned.node == *node) return "gives node " + std::to_string(*node) + " a second fault";
  }
  options.faults.push_back({static_cast<unsigned>(*node), *fault});
  return {};
}

// The given bytes replace the default prefix as a whole. At most four of the six bytes of a MAC
// may be fixed, because the node number needs the other two: 256 does not fit in one.
std::string SetMacPrefix(Options& options, std::string_view text) {
  const auto bytes = ParseMacBytes(text);
  if (!bytes || bytes->size() > 4) return "expects one to four hexadecimal bytes, e.g. 02:4C:56:53";
  options.mac_prefix = *bytes;
  return {};
}

std::string SetName(Options& options, std::string_view text) {
  // The long name field holds 63 characters; " 256" must still fit.
  if (text.empty() || text.size() > 59) return "expects 1 to 59 characters";
  options.name_prefix = std::string(text);
  return {};
}

std::string SetPattern(Options& options, std::string_view text) {
  const auto pattern = ParseDmxPattern(text);
  if (!pattern) return "expects ramp or moving";
  options.dmx_pattern = *pattern;
  return {};
}

// Enough fixtures to fill the tool's device table of 512 and go past it.
constexpr unsigned kMaxFixtures = 600;

// Without '=' the first substr yields the whole text and the count stays empty, so a bare "2" gets
// the same error as a bad number. A count of 0 is allowed and leaves one node without fixtures
// while the others have some.
std::string SetNodeFixtures(Options& options, std::string_view text) {
  const std::size_t equals = text.find('=');
  const auto node = ParseNumber(text.substr(0, equals), 1, kMaxNodes);
  const auto count =
      equals == std::string_view::npos ? std::nullopt : ParseNumber(text.substr(equals + 1), 0, kMaxFixtures);
  if (!node || !count) return "expects NODE=COUNT, e.g. 2=5";
  options.node_fixtures.push_back({static_cast<unsigned>(*node), static_cast<unsigned>(*count)});
  return {};
}

// The length is tested first, so text[0] exists when it is read. Only capitals count, and the
// letter becomes an index from 0: "C" is stored as 2.
std::string SetFixturePort(Options& options, std::string_view text) {
  if (text.size() != 1 || text[0] < 'A' || text[0] > 'D') return "expects A, B, C or D";
  options.fixture_port = static_cast<std::size_t>(text[0] - 'A');
  return {};
}

// Cuts the list at its commas and collects the numbers in a local vector, so that a bad entry
// leaves the previous list untouched. For "12,16,4" the loop takes 12, then 16, then finds no
// comma and ends with 4. An empty text or a trailing comma yields an empty piece, which
// ParseNumber refuses, so a stored list has at least one footprint.
std::string SetPersonalities(Options& options, std::string_view text) {
  std::vector<std::uint16_t> slots;
  while (true) {
    const std::size_t comma = text.find(',');
    const auto value = ParseNumber(text.substr(0, comma), 1, artnet::dmx::kMaxSlots);
    if (!value) return "expects footprints from 1 to 512 separated by commas, e.g. 12,16,4";
    slots.push_back(static_cast<std::uint16_t>(*value));
    // This must leave the loop before the text is advanced: npos + 1 wraps to 0, and the last
    // number would be read again without end.
    if (comma == std::string_view::npos) break;
    text = text.substr(comma + 1);
  }
  // RDM carries the number of personalities, and the current one, in a single byte.
  if (slots.size() > 255) return "takes at most 255 personalities";
  options.personalities = std::move(slots);
  return {};
}

// A missing '=' gives an empty port, which the length test refuses along with longer texts. The
// option may name the same node again, so 2=B and 2=C together short two outputs.
std::string SetOutputShort(Options& options, std::string_view text) {
  const std::size_t equals = text.find('=');
  const auto node = ParseNumber(text.substr(0, equals), 1, kMaxNodes);
  const std::string_view port = equals == std::string_view::npos ? "" : text.substr(equals + 1);
  if (!node || port.size() != 1 || port[0] < 'A' || port[0] > 'D') return "expects NODE=PORT, e.g. 2=B";
  options.output_shorts.push_back({static_cast<unsigned>(*node), static_cast<std::size_t>(port[0] - 'A')});
  return {};
}

// The counterpart of Flag, for a field that is true by default and that the option switches off.
Setter Clear(bool Options::*field) {
  return [field](Options& options, std::string_view) -> std::string {
    options.*field = false;
    return {};
  };
}

// The upper bound is that of a single node's fixtures, applied to a number that counts on from
// node to node. The fault "none" is refused as well, because ParseFixtureFault does not accept it.
std::string SetFixtureFault(Options& options, std::string_view text) {
  const std::size_t equals = text.find('=');
  if (equals == std::string_view::npos) return "expects FIXTURE=FAULT, e.g. 3=nack";
  const auto fixture = ParseNumber(text.substr(0, equals), 1, kMaxFixtures);
  const auto fault = ParseFixtureFault(text.substr(equals + 1));
  if (!fixture) return "expects a fixture number from 1 to " + std::to_string(kMaxFixtures) + " before '='";
  if (!fault) return "names no fixture fault: " + std::string(text.substr(equals + 1));
  options.fixture_faults.push_back({static_cast<unsigned>(*fixture), *fault});
  return {};
}

// "U" or "FIRST-LAST".
std::string SetDmxSend(Options& options, std::string_view text) {
  const std::string error = "expects a Port-Address 0.." + std::to_string(artnet::kMaxPortAddress) +
                            " or a range FIRST-LAST of them";
  // A lone number serves as both ends, so "7" becomes 7..7 and "10-20" covers eleven universes.
  // "-5" and "5-" leave one side empty and fail, and so does "20-10"; a stored range therefore
  // holds at least one universe.
  const std::size_t dash = text.find('-');
  const auto first = ParseNumber(text.substr(0, dash), 0, artnet::kMaxPortAddress);
  const auto last =
      dash == std::string_view::npos ? first : ParseNumber(text.substr(dash + 1), 0, artnet::kMaxPortAddress);
  if (!first || !last || *last < *first) return error;
  options.dmx_send = UniverseRange{static_cast<std::uint16_t>(*first), static_cast<std::uint16_t>(*last)};
  return {};
}

// Only sets the mark. Parsing goes on afterwards, so a mistake later on the command line is still
// reported as an error.
std::string SetHelp(Options& options, std::string_view) {
  options.help = true;
  return {};
}

// The table is built on the first call and lives until the program ends, so pointers to its
// entries stay valid. The order here is the order in the help text, and an empty value name is
// what makes an option stand alone. The bounds given to a setter and the range in its help text
// are written separately and must be changed together.
const std::vector<OptionEntry>& OptionTable() {
  static const std::vector<OptionEntry> kEntries = {
      {"--nodes", "N", "number of simulated nodes, 1..256 (default 4)",
       Number(&Options::node_count, 1, kMaxNodes)},
      {"--first-ip", "ADDRESS",
       "address of node 1; node k has the k-1st address after it (default 127.0.0.2); every node address "
       "must already be a local address",
       Address(&Options::first_ip)},
      {"--netmask", "MASK", "subnet of the nodes (default 255.0.0.0 for 127.x, else 255.255.255.0)",
       OptionalAddress(&Options::netmask)},
      {"--gateway", "ADDRESS", "gateway the nodes report (default the first address of the subnet)",
       OptionalAddress(&Options::gateway)},
      {"--name-prefix", "TEXT",
       "long names are \"TEXT k\" (default \"LUMIVANE sim\"); short names the same, cut "
       "to 17 characters",
       SetName},
      {"--net", "N", "Net of every node, 0..127 (default 0)", Number(&Options::net, 0, 127)},
      {"--subnet", "N", "Sub-Net of every node, 0..15 (default 0)", Number(&Options::sub_net, 0, 15)},
      {"--first-universe", "N",
       "universe of output A, 0..15; B, C, D take the next ones, round within 16 (default 0)",
       Number(&Options::first_universe, 0, 15)},
      {"--mac-prefix", "XX:XX:..",
       "first 1..4 bytes of every MAC; the node number fills the rest "
       "(default 02:4C:56:53)",
       SetMacPrefix},
      {"--fault", "K=NAME", "node K misbehaves: silent, twice, late or truncated; repeat for more nodes",
       SetFault},
      {"--reply-delay", "MS", "ArtPollReply waits a random 0..MS ms after ArtPoll; 0 = at once (default 5)",
       Number(&Options::reply_delay_max_ms, 0, kMaxDelayMs)},
      {"--late-ms", "MS", "how late a node with fault late answers ArtPoll (default 300)",
       Number(&Options::late_ms, 0, kMaxDelayMs)},
      {"--truncate-to", "BYTES", "length of the ArtPollReply of a node with fault truncated (default 120)",
       Number(&Options::truncate_to, 0, artnet::poll_reply::kSize - 1)},
      {"--limited-broadcast", "", "also take broadcasts to 255.255.255.255",
       Flag(&Options::limited_broadcast)},
      {"--dmx-send", "UNIVERSE[-LAST]",
       "send ArtDmx to this Port-Address (0..32767), or to each of a range of them; the frames of one "
       "period are spread evenly over it",
       SetDmxSend},
      {"--dmx-rate", "HZ", "frames per second of each universe of --dmx-send, 1..100 (default 25)",
       Number(&Options::dmx_rate_hz, 1, kMaxDmxRateHz)},
      {"--dmx-node", "K", "the (first) node that sends (default 1)",
       Number(&Options::dmx_node, 1, kMaxNodes)},
      {"--dmx-senders", "N",
       "nodes K, K+1, ... K+N-1 share the universes of --dmx-send in consecutive blocks (default 1)",
       Number(&Options::dmx_senders, 1, kMaxNodes)},
      {"--dmx-length", "SLOTS",
       "the Length of every frame sent, 1..512; the datagram carries that many levels (default 512)",
       Number(&Options::dmx_length, 1, artnet::dmx::kMaxSlots)},
      {"--dmx-to", "ADDRESS", "where the frames go (default the sending node's directed broadcast)",
       OptionalAddress(&Options::dmx_to)},
      {"--dmx-pattern", "NAME",
       "ramp: channel c at c mod 256; moving: the ramp shifted by one each frame "
       "(default moving)",
       SetPattern},
      {"--dmx-frames", "N", "stop after N frames of each universe; 0 = until stopped (default 0)",
       Number(&Options::dmx_frames, 0, UINT64_MAX)},
      {"--dmx-every-frame", "",
       "print a line for every ArtDmx taken (default: the first, on change at most "
       "every 10 frames, and every --dmx-summary frames)",
       Flag(&Options::dmx_every_frame)},
      {"--dmx-summary", "FRAMES", "a line per output every FRAMES frames without change (default 250)",
       Number(&Options::dmx_summary_frames, 1, UINT32_MAX)},
      {"--fixtures", "N", "RDM fixtures on one output of every node, 0..600 in all (default 0)",
       Number(&Options::fixtures_per_node, 0, kMaxFixtures)},
      {"--node-fixtures", "K=N", "node K gets N fixtures instead; repeat for more nodes", SetNodeFixtures},
      {"--fixture-port", "A..D", "the output the fixtures sit on (default A)", SetFixturePort},
      {"--personalities", "LIST",
       "footprint of each personality every fixture offers, e.g. 12,16,4 (the default); "
       "personality 1 is current",
       SetPersonalities},
      {"--fixture-fault", "K=NAME",
       "fixture K (counted over the nodes in order) misbehaves: " + FixtureFaultNames() +
           "; duplicate-uid takes fixture 1's UID, ack-timer-first answers ACK_TIMER and queues the answer "
           "for QUEUED_MESSAGE",
       SetFixtureFault},
      {"--rdm-late-ms", "MS", "how late a fixture with fault late answers (default 100)",
       Number(&Options::rdm_late_ms, 0, kMaxDelayMs)},
      {"--no-tod-trailer", "",
       "send ArtTodData as any standard node does, without the check value and marker after the UIDs",
       Clear(&Options::tod_trailer)},
      {"--dmx-short", "K=PORT",
       "node K reports a short circuit on output PORT (A..D) in its port status and node report; repeat "
       "for more",
       SetOutputShort},
      {"--seed", "N", "seed of the reply delays, for a run that repeats itself",
       OptionalNumber(&Options::seed, 0, UINT32_MAX)},
      {"--serial", "",
       "instead of the nodes: one device on a serial line, on a pseudo-terminal whose path the ready "
       "line names (its settings frame and its boot loader)",
       Flag(&Options::serial)},
      {"--quiet", "", "print only the changes applied, ready and errors", Level(Verbosity::kQuiet)},
      {"--verbose", "", "also print dropped datagrams", Level(Verbosity::kVerbose)},
      {"--help", "", "print this text", SetHelp},
  };
  return kEntries;
}

}  // namespace

// An empty argument list gives the defaults. When error is set, options holds whatever was taken
// before the mistake, so the caller must look at error first. An option that sets a single field
// may be repeated, and the last value stands.
ParsedOptions ParseOptions(std::span<const std::string_view> args) {
  ParsedOptions parsed;
  for (std::size_t i = 0; i < args.size(); ++i) {
    std::string_view name = args[i];
    // An empty optional means that no value was attached, which differs from an attached empty
    // one: "--name-prefix=" reaches SetName with "" and is refused there, rather than swallowing
    // the next argument.
    std::optional<std::string_view> value;
    if (const std::size_t equals = name.find('=');
        name.starts_with("--") && equals != std::string_view::npos) {
      // The value must be taken before the name is shortened, since the position of '=' refers to
      // the full argument. "--nodes=8" splits into "--nodes" and "8".
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const OptionEntry* entry = nullptr;
    for (const OptionEntry& candidate : OptionTable()) {
      // Names must match in full; abbreviations are not recognised.
      if (candidate.name == name) entry = &candidate;
    }
    if (entry == nullptr) {
      parsed.error = "unknown option " + std::string(args[i]) + " (see --help)";
      return parsed;
    }
    if (entry->value_name.empty()) {
      if (value) {
        parsed.error = std::string(name) + " takes no value";
        return parsed;
      }
    } else if (!value) {
      // The value is then the next argument, which must exist before i is moved on to it.
      if (i + 1 >= args.size()) {
        parsed.error = std::string(name) + " needs " + std::string(entry->value_name);
        return parsed;
      }
      // The next argument is taken whatever it looks like: "--nodes --quiet" makes "--quiet" the
      // value, and the number setter refuses it. Moving i also keeps the loop from reading the
      // value as an option.
      value = args[++i];
    }
    // Setter errors start with a verb so that they read on from the option name, as in "--nodes
    // expects a number from 1 to 256".
    if (std::string error = entry->set(parsed.options, value.value_or("")); !error.empty()) {
      parsed.error = std::string(name) + " " + error;
      return parsed;
    }
  }
  return parsed;
}

// Gives each option two lines, its name with the value name and then the help text indented below.
// A new table entry shows up here by itself, but the fixed text before and after the table has to
// be kept up by hand.
std::string HelpText() {
  std::string text =
      "lumivane-nodesim: a simulated network of LUMIVANE converter nodes speaking Art-Net on UDP port 6454.\n"
      "\n"
      "Each node binds its own address:6454; one more socket per directed-broadcast address of the nodes\n"
      "takes broadcasts. 0.0.0.0:6454 is left to the controller, which can run on the same computer\n"
      "(on loopback, at 127.0.0.1). Replies go to the sender's address, port 6454.\n"
      "\n"
      "Options:\n";
  for (const OptionEntry& entry : OptionTable()) {
    std::string head = "  " + std::string(entry.name);
    if (!entry.value_name.empty()) head += " " + std::string(entry.value_name);
    text += head + "\n      " + std::string(entry.help) + "\n";
  }
  text +=
      "\n"
      "Output: one line per packet taken and per change applied, e.g.\n"
      "  node 2 127.0.0.3: ArtPoll from 127.0.0.1 -> ArtPollReply\n"
      "  node 2: universe A 0 -> 291\n"
      "Once every socket is bound it prints a line starting with \"ready\". SIGINT or SIGTERM stop it\n"
      "(exit 0); a bad command line or a socket that cannot be bound exits 2 or 1.\n"
      "\n"
      "A node whose address is changed by ArtIpProg binds its new address as well when it is local and\n"
      "sends from it; otherwise it goes on sending from its old one. It keeps receiving on every address\n"
      "it had.\n";
  return text;
}

}  // namespace nodesim
