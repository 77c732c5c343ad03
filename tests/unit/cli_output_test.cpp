// What lumivane-cli prints: the aligned table, CSV lines and the JSON writer.
#include <gtest/gtest.h>

#include <string>

#include "cli/output.h"

namespace {

using lumivane::cli::AlignedTable;
using lumivane::cli::CsvLine;
using lumivane::cli::Json;
using lumivane::cli::JsonString;

TEST(CliOutput, TableColumnsAlignOnCharactersNotBytes) {
  // "Bühne" has five characters but six bytes in UTF-8; padding by bytes would put the last column
  // one place too far left. Columns are two spaces apart, and a row ends at its last text, so the
  // empty PORTS cell leaves no trailing spaces.
  const std::string table =
      AlignedTable({"IP", "NAME", "PORTS"}, {{"10.0.0.7", "Bühne", "4"}, {"192.168.100.200", "A", ""}});
  EXPECT_EQ(table,
            "IP               NAME   PORTS\n"
            "10.0.0.7         Bühne  4\n"
            "192.168.100.200  A\n");
  EXPECT_EQ(AlignedTable({"UID"}, {}), "UID\n");
}

TEST(CliOutput, CsvQuotesOnlyWhatNeedsIt) {
  EXPECT_EQ(CsvLine({"10.0.0.7", "plain", ""}), "10.0.0.7,plain,\n");
  // A comma, a quote or a line break makes a field quoted. Quotes inside are doubled, and the line
  // break is kept as it is.
  EXPECT_EQ(CsvLine({"a,b", "say \"hi\"", "two\nlines"}), "\"a,b\",\"say \"\"hi\"\"\",\"two\nlines\"\n");
}

TEST(CliOutput, JsonDocumentKeepsKeyOrderAndEscapes) {
  Json node;
  // Add returns the object it was called on, which allows the chain. A default Json prints as
  // null, whereas an empty Array prints as [].
  node.Add("ip", "10.0.0.7").Add("bind_index", 1).Add("rdm", true).Add("label", Json{});
  Json ports;
  ports.Push(Json{}.Add("port", 1).Add("universe", 32767));
  node.Add("ports", ports).Add("empty", Json::Array{});
  Json doc;
  doc.Push(node);
  EXPECT_EQ(doc.Dump(),
            "[\n"
            "  {\n"
            "    \"ip\": \"10.0.0.7\",\n"
            "    \"bind_index\": 1,\n"
            "    \"rdm\": true,\n"
            "    \"label\": null,\n"
            "    \"ports\": [\n"
            "      {\n"
            "        \"port\": 1,\n"
            "        \"universe\": 32767\n"
            "      }\n"
            "    ],\n"
            "    \"empty\": []\n"
            "  }\n"
            "]\n");
  EXPECT_EQ(Json(Json::Array{}).Dump(), "[]\n");
}

TEST(CliOutput, JsonStringsStayValidWhateverTheBytes) {
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonString(std::string("\n\t\r\x01\x7f", 5)), "\"\\n\\t\\r\\u0001\\u007f\"");
  EXPECT_EQ(JsonString("°C"), "\"°C\"");
  // A lone continuation byte, a cut sequence and an overlong encoding each become U+FFFD.
  EXPECT_EQ(JsonString("a\x80z"), "\"a\xEF\xBF\xBDz\"");
  // The replacement is made per byte: the two bytes of a cut three-byte sequence give two U+FFFD,
  // not one.
  EXPECT_EQ(JsonString("\xE2\x82"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
  EXPECT_EQ(JsonString("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace
