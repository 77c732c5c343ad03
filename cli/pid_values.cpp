/*
 * Turns command-line words into request data, and answer data back into text or JSON, both led by
 * one table of parameter layouts. EncodeValues looks the parameter up and packs its fields, or
 * reads plain hex bytes when the table has no row for it. In the other direction DescribeAnswer
 * and AnswerJson try the same steps in the same order: a reply with named members, the list of
 * supported parameters, then the table's response fields. A step whose data does not fit yields
 * null or nullopt and the next one is tried; the last resort is hex text in the first and a JSON
 * null in the second.
 */
#include "cli/pid_values.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdio>

#include "artnet/bytes.h"
#include "rdm/e120_names.h"
#include "rdm/e120_protocol.h"
#include "rdm/e120_replies.h"
#include "rdm/rdm_protocol.h"

namespace lumivane::cli {

namespace {

// U8, U16 and U32 take 1, 2 and 4 bytes; Switch takes 1, can be typed as on or off and is shown as
// a bool. Text takes all of the data and is recognised only as the sole field of a list: beside
// another field it would be handled as a one-byte number.
enum class Field { U8, U16, U32, Text, Switch };

// An empty list in get or set means the request takes no values. An empty response means the
// answer has no flat layout here, and FieldValues gives up on it.
struct Shape {
  std::uint16_t pid;
  std::vector<Field> get;       // GET request data
  std::vector<Field> set;       // SET request data
  std::vector<Field> response;  // GET answer
};

const std::vector<Shape>& Shapes() {
  using F = Field;
  // Built on the first call and const from then on, so the pointers ShapeOf hands out stay valid.
  static const std::vector<Shape> shapes = {
      {0x0020, {F::U8}, {}, {}},
      {0x0030, {F::U8}, {}, {}},
      {0x0031, {F::U16}, {}, {F::Text}},
      {0x0032, {}, {}, {}},
      {0x0033, {}, {F::U8}, {F::U8}},
      {0x0051, {F::U16}, {}, {}},
      {0x0080, {}, {}, {F::Text}},
      {0x0081, {}, {}, {F::Text}},
      {0x0082, {}, {F::Text}, {F::Text}},
      {0x0090, {}, {}, {F::Switch}},
      {0x00B0, {}, {F::Text}, {F::Text}},
      {0x00C0, {}, {}, {F::Text}},
      {0x00C1, {}, {}, {F::U32}},
      {0x00C2, {}, {}, {F::Text}},
      {0x00E0, {}, {F::U8}, {F::U8, F::U8}},
      {0x00E1, {F::U8}, {}, {}},
      {0x00F0, {}, {F::U16}, {F::U16}},
      {0x0121, {F::U16}, {}, {}},
      {0x0200, {F::U8}, {}, {}},
      {0x0201, {F::U8}, {F::U8}, {}},
      {0x0202, {}, {F::U8}, {}},
      {0x0400, {}, {F::U32}, {F::U32}},
      {0x0401, {}, {F::U32}, {F::U32}},
      {0x0402, {}, {F::U32}, {F::U32}},
      {0x0403, {}, {F::U8}, {F::U8}},
      {0x0404, {}, {F::U8}, {F::U8}},
      {0x0405, {}, {F::U32}, {F::U32}},
      {0x0500, {}, {F::U8}, {F::U8}},
      {0x0501, {}, {F::U8}, {F::U8}},
      {0x0600, {}, {F::Switch}, {F::Switch}},
      {0x0601, {}, {F::Switch}, {F::Switch}},
      {0x0602, {}, {F::Switch}, {F::Switch}},
      {0x1000, {}, {F::Switch}, {F::Switch}},
      {0x1001, {}, {F::U8}, {}},
      {0x1010, {}, {F::U8}, {F::U8}},
      {0x1020, {}, {F::U8}, {F::Switch}},
      {0x1021, {F::U8}, {}, {}},
      {0x1030, {}, {F::U16, F::U16, F::U16, F::U16}, {}},
      {0x1031, {}, {F::U16, F::U8}, {F::U16, F::U8}},
  };
  return shapes;
}

const Shape* ShapeOf(std::uint16_t pid) {
  const auto& shapes = Shapes();
  // The first row with the pid wins; a second row for the same pid would have no effect.
  const auto it = std::find_if(shapes.begin(), shapes.end(), [&](const Shape& s) { return s.pid == pid; });
  return it == shapes.end() ? nullptr : &*it;
}

std::optional<unsigned long long> Number(std::string_view text, unsigned long long high) {
  int base = 10;
  // A bare 0x is too short to count as a prefix: it is read as decimal and refused at the x.
  if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
    text.remove_prefix(2);
    base = 16;
  }
  unsigned long long value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
  // The end check refuses trailing characters, such as the a in 12a. The error check catches
  // numbers too big for the type, for which from_chars leaves value at 0.
  if (text.empty() || error != std::errc{} || end != text.data() + text.size() || value > high)
    return std::nullopt;
  return value;
}

// Joins all the values before cutting them into pairs, so the breaks between them carry no
// meaning: 0102, 01 02 and 0x01 0x02 all give the bytes 01 02, while 1 2 gives the single byte 12.
// No values give empty data.
std::optional<std::vector<std::uint8_t>> HexData(const std::vector<std::string>& values, std::string& error) {
  std::string digits;
  for (const std::string& v : values) {
    std::string_view t = v;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) t.remove_prefix(2);
    digits += t;
  }
  std::vector<std::uint8_t> data;
  if (digits.size() % 2 != 0) {
    error = "hex data needs two digits per byte, not '" + digits + "'";
    return std::nullopt;
  }
  for (std::size_t i = 0; i < digits.size(); i += 2) {
    // The prefix makes Number read base 16; without it the pair 10 would come out as ten, not
    // sixteen.
    const auto byte = Number("0x" + digits.substr(i, 2), 0xFF);
    if (!byte) {
      error = "'" + digits.substr(i, 2) + "' is not a hex byte";
      return std::nullopt;
    }
    data.push_back(static_cast<std::uint8_t>(*byte));
  }
  return data;
}

std::string Joined(const std::vector<std::string>& values) {
  std::string text;
  for (const std::string& v : values) text += (text.empty() ? "" : " ") + v;
  return text;
}

}  // namespace

std::optional<std::vector<std::uint8_t>> EncodeValues(std::uint16_t pid, bool set,
                                                      const std::vector<std::string>& values,
                                                      std::string& error) {
  const Shape* shape = ShapeOf(pid);
  if (shape == nullptr) return HexData(values, error);
  const std::vector<Field>& fields = set ? shape->set : shape->get;
  std::vector<std::uint8_t> data;
  // Text is taken before the count check, so a label typed as several words is accepted and joined
  // with single spaces, and no values at all give an empty text.
  if (fields.size() == 1 && fields[0] == Field::Text) {
    const std::string text = Joined(values);
    // Counts bytes after joining: the spaces count too, and a UTF-8 character outside ASCII counts
    // as two or more.
    if (text.size() > rdm::kMaxLabelBytes) {
      error = "a text parameter holds at most 32 bytes";
      return std::nullopt;
    }
    return std::vector<std::uint8_t>(text.begin(), text.end());
  }
  if (fields.empty() && !set && values.empty()) return data;
  // The loop below indexes values by field, so the two counts have to agree before it starts.
  if (values.size() != fields.size()) {
    error = std::string(rdm::PidNameOf(pid)) + " takes " + std::to_string(fields.size()) +
            (fields.size() == 1 ? " value" : " values") + (set ? " to set" : " with a GET");
    return std::nullopt;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const std::string& v = values[i];
    std::optional<unsigned long long> n;
    if (fields[i] == Field::Switch) {
      // A switch also accepts 0 and 1 as numbers; 2 is refused by the upper limit.
      n = v == "on" ? std::optional(1ull) : v == "off" ? std::optional(0ull) : Number(v, 1);
    } else {
      // The limit matches the field's width, so the packing below drops no bits: 256 is refused
      // for a U8 instead of being sent as 0.
      n = Number(v, fields[i] == Field::U8 ? 0xFF : fields[i] == Field::U16 ? 0xFFFF : 0xFFFFFFFF);
    }
    if (!n) {
      error = "'" + v + "' is not a value " + std::string(rdm::PidNameOf(pid)) + " takes";
      return std::nullopt;
    }
    const int bytes = fields[i] == Field::U32 ? 4 : fields[i] == Field::U16 ? 2 : 1;
    // Most significant byte first: 400 in a U16 is 0x0190 and appends 01, then 90.
    for (int b = bytes - 1; b >= 0; --b) data.push_back(static_cast<std::uint8_t>(*n >> (8 * b)));
  }
  return data;
}

std::string HexBytes(std::span<const std::uint8_t> data) {
  std::string text;
  for (const std::uint8_t b : data) {
    // Two digits and the terminating zero need three of the four characters.
    std::array<char, 4> h{};
    std::snprintf(h.data(), h.size(), "%02x", b);
    text += (text.empty() ? "" : " ") + std::string(h.data());
  }
  return text;
}

// The keys are written in the order they are added here. The version becomes a string, major and
// minor joined by a dot; the other fields stay numbers, with the software version widened to 64
// bits so that a large one does not turn negative.
Json DeviceInfoJson(const rdm::DeviceInfo& info) {
  return Json(Json::Object{})
      .Add("protocol_version",
           std::to_string(info.protocol_major) + "." + std::to_string(info.protocol_minor))
      .Add("model_id", static_cast<int>(info.model_id))
      .Add("product_category", static_cast<int>(info.product_category))
      .Add("software_version_id", static_cast<std::int64_t>(info.software_version_id))
      .Add("footprint", static_cast<int>(info.footprint))
      .Add("current_personality", static_cast<int>(info.current_personality))
      .Add("personality_count", static_cast<int>(info.personality_count))
      .Add("start_address", static_cast<int>(info.start_address))
      .Add("sub_device_count", static_cast<int>(info.sub_device_count))
      .Add("sensor_count", static_cast<int>(info.sensor_count));
}

namespace {

// The answer's values in their fields, nullopt when the data does not have the shape.
std::optional<std::vector<Json>> FieldValues(std::uint16_t pid, std::span<const std::uint8_t> data) {
  const Shape* shape = ShapeOf(pid);
  if (shape == nullptr || shape->response.empty()) return std::nullopt;
  if (shape->response.size() == 1 && shape->response[0] == Field::Text) {
    const auto text = rdm::ParseTextParameter(data);
    if (!text) return std::nullopt;
    std::vector<Json> one;
    one.emplace_back(*text);
    return one;
  }
  std::vector<Json> values;
  std::size_t at = 0;
  for (const Field f : shape->response) {
    const std::size_t n = f == Field::U32 ? 4 : f == Field::U16 ? 2 : 1;
    // Checked before the bytes are read, so a short answer is rejected whole instead of yielding
    // its first fields.
    if (at + n > data.size()) return std::nullopt;
    std::uint32_t v = 0;
    for (std::size_t k = 0; k < n; ++k) v = v << 8 | data[at + k];
    if (f == Field::Switch) {
      values.emplace_back(v != 0);
    } else {
      values.emplace_back(static_cast<std::int64_t>(v));
    }
    at += n;
  }
  // Left-over bytes also mean the layout does not fit: three bytes for a response of two U8 fields
  // give nullopt, and DescribeAnswer then shows all three as hex.
  if (at != data.size()) return std::nullopt;
  return values;
}

// The replies with a layout of their own, as JSON objects; null where the data does not fit.
Json StructuredJson(std::uint16_t pid, std::span<const std::uint8_t> data) {
  namespace p = rdm::e120::pid;
  if (pid == p::kDeviceInfo) {
    if (const auto i = rdm::ParseDeviceInfo(data)) {
      return DeviceInfoJson(*i);
    }
  } else if (pid == p::kSensorValue) {
    if (const auto v = rdm::ParseSensorValue(data)) {
      return Json(Json::Object{})
          .Add("number", static_cast<int>(v->number))
          .Add("value", static_cast<int>(v->present))
          .Add("lowest", static_cast<int>(v->lowest))
          .Add("highest", static_cast<int>(v->highest))
          .Add("recorded", static_cast<int>(v->recorded));
    }
  } else if (pid == p::kSensorDefinition) {
    if (const auto d = rdm::ParseSensorDefinition(data)) {
      return Json(Json::Object{})
          .Add("number", static_cast<int>(d->number))
          .Add("name", d->description)
          .Add("type", std::string(rdm::SensorTypeName(d->type)))
          .Add("unit", std::string(rdm::SensorUnitName(d->unit)))
          .Add("prefix", std::string(rdm::SensorPrefixName(d->prefix)))
          .Add("range", Json(Json::Array{d->range_min, d->range_max}))
          .Add("normal", Json(Json::Array{d->normal_min, d->normal_max}))
          .Add("recorded_support", static_cast<int>(d->recorded_support));
    }
  } else if (pid == p::kStatusMessages || pid == p::kQueuedMessage) {
    if (const auto messages = rdm::ParseStatusMessages(data)) {
      // Starts as an empty array, not as null, so a reply without messages still counts as
      // structured and is shown as an empty list.
      Json list = Json::Array{};
      for (const rdm::StatusMessage& m : *messages) {
        list.Push(Json(Json::Object{})
                      .Add("sub_device", static_cast<int>(m.sub_device))
                      .Add("type", std::string(rdm::StatusTypeName(m.type)))
                      .Add("id", static_cast<int>(m.id))
                      .Add("data1", static_cast<int>(m.data1))
                      .Add("data2", static_cast<int>(m.data2))
                      .Add("text", rdm::StatusMessageText(m.id, m.data1, m.data2)));
      }
      return list;
    }
  }
  // Reached both for a parameter without a layout here and for data its parser refused; the
  // callers treat the two alike and try their next step.
  return Json{};
}

}  // namespace

std::string DescribeAnswer(std::uint16_t pid, std::span<const std::uint8_t> data) {
  if (const Json structured = StructuredJson(pid, data); !structured.IsNull()) return structured.Dump();
  if (pid == rdm::e120::pid::kSupportedParameters) {
    if (const auto pids = rdm::ParseSupportedParameters(data)) {
      std::string text;
      for (const std::uint16_t p : *pids) {
        std::array<char, 8> n{};
        std::snprintf(n.data(), n.size(), "0x%04X", p);
        // A parameter without a known name is listed by its number alone.
        const std::string_view name = rdm::PidNameOf(p);
        text += std::string(n.data()) + (name.empty() ? "" : " " + std::string(name)) + "\n";
      }
      return text;
    }
  }
  if (const auto values = FieldValues(pid, data)) {
    std::string text;
    for (const Json& v : *values) {
      std::string dumped = v.Dump();
      // Dump ends with a line break, which would otherwise split the values over several lines;
      // one is added back after the last value.
      dumped.pop_back();
      // A leading quote marks a JSON string, which FieldValues yields only for a lone Text field.
      // The text is parsed again from the data so that it is shown without quotes and escapes.
      if (dumped.size() >= 2 && dumped.front() == '"') {
        const auto t = rdm::ParseTextParameter(data);
        dumped = t.value_or(dumped);
      }
      text += (text.empty() ? "" : " ") + dumped;
    }
    return text + "\n";
  }
  return HexBytes(data) + "\n";
}

Json AnswerJson(std::uint16_t pid, std::span<const std::uint8_t> data) {
  if (Json structured = StructuredJson(pid, data); !structured.IsNull()) return structured;
  if (pid == rdm::e120::pid::kSupportedParameters) {
    if (const auto pids = rdm::ParseSupportedParameters(data)) {
      Json list = Json::Array{};
      for (const std::uint16_t p : *pids) list.Push(Json(static_cast<int>(p)));
      return list;
    }
  }
  if (const auto values = FieldValues(pid, data)) {
    // A single value stands on its own and several become an array: for 0x00E0 the bytes 01 04
    // give an array of 1 and 4.
    if (values->size() == 1) return (*values)[0];
    return Json(*values);
  }
  return Json{};
}

}  // namespace lumivane::cli
