// The tool's own lines in Chinese mode, with the shipped language files: every path that logs, shows or
// refuses with a line of the tool's own gives it in Chinese, and the windows' own English lines and pure
// data stay as they are. And over the source tree: every text the code passes to Tr has its form in the
// other language's file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "app/text_table.h"
#include "artnet/node_details_window.h"
#include "rdm/rdm_browser_window.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/rdm_packets.h"
#include "tests/support/test_program.h"
#include "tests/unit/artnet_golden_packets.h"
#include "tests/unit/rdm_golden_packets.h"

namespace {

using lumivane::TextTable;
using lumivane::golden::ArtDmx;
using lumivane::golden::ArtPollReply;
using lumivane::golden::PollReplyFields;
using lumivane::testing::RdmGetResponse;
using lumivane::testing::TestProgram;
using lumivane::testing::TestProgramOptions;
using Bytes = std::vector<std::uint8_t>;
using Lines = std::vector<std::string>;

// Drives the program with its Chinese language files through one action per case, then checks that
// the expected line came up and that whatever else was shown is Chinese or a known exception. The
// helpers ahead of the case table feed packets, write image files and click controls, so that a
// case stays a few lines long. The second test runs no program: it reads the source folders as
// text, collects what is handed to Tr and looks each text up in the language table opposite to its
// own script. Both tests take the language files from the same folder.
std::string ShippedFile(const char* name) {
  std::ifstream in(std::filesystem::path(LUMIVANE_READY_DIR) / name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Start options shared by all the cases. The four language files go in under their own names, and
// service mode is on because some cases work on pages such as TabSheet5 and TabSheet6.
TestProgramOptions ChineseWithServicePages() {
  TestProgramOptions options;
  for (const char* name : {"lang_ch.ini", "lang_en.ini", "lang_ch_2.ini", "lang_en_2.ini"}) {
    options.files.push_back({name, ShippedFile(name)});
  }
  // The only place where Chinese is asked for; no case switches the language by itself.
  options.files.push_back({"config.cfg", "[General]\nIP=0\n[Form1]\nLanguage=CHS\n"});
  options.program.service_mode = true;
  return options;
}

// A character of the Chinese ranges (ideographs, their punctuation, full-width forms) in UTF-8:
// U+3000..U+9FFF lead with E3..E9, U+FF00..U+FFEF with EF BC..EF BF.
bool HasChinese(const std::string& text) {
  // Each character looked for takes three bytes, so a lead byte in the last two places cannot
  // begin a whole one, and a text shorter than three bytes is never Chinese.
  for (std::size_t i = 0; i + 2 < text.size(); ++i) {
    // Where char is signed, the byte E3 would read as -29 and miss the range below, hence the
    // cast.
    const auto lead = static_cast<unsigned char>(text[i]);
    const auto next = static_cast<unsigned char>(text[i + 1]);
    // One character is enough, so a line mixing "IAP" or an address with Chinese passes. 毫 is E6
    // AF AB and passes on its lead byte alone; the full-width colon is EF BC 9A and needs its
    // second byte too. Without that second test a byte order mark, EF BB BF, would count as
    // Chinese.
    if ((lead >= 0xE3 && lead <= 0xE9) || (lead == 0xEF && next >= 0xBC && next <= 0xBF)) return true;
  }
  return false;
}

// The windows' own English lines, the same in both languages, and lines that are data (hex dumps,
// numbers, addresses, a file's path).
bool StaysAsItIs(const std::string& line) {
  // Compared as beginnings, since an address, a path or a size follows in the actual line.
  static const std::vector<std::string> own_english = {
      "Receive from IP",      "Send To IP:",     "Unable to write to ",
      "Fail to Open File!!!", "Find nodes...",   "Search for device Discover...",
      "connecting...",        "Send Command:->", "->No.",
      "1 : Size: ",           "->Send length:",  "<-Receive length:"};
  for (const std::string& start : own_english) {
    if (line.starts_with(start)) return true;
  }
  // Static, so the expression is compiled once and not for each line checked. The dash stands last
  // in its bracket and so means itself, not a range.
  static const std::regex kept(
      "'.*' is not a valid integer value"     // the conversion's error
      "|No\\.[0-9]+"                          // a scene row chosen
      "|[0-9A-Fa-fx:. -]*"                    // hex dumps, numbers, addresses, empty lines
      "|(->|<-)[0-9A-F ]*"                    // the serial link's dumps
      "|[0-9]+\\[[0-9.]+\\].*MAC:[0-9A-F:]*"  // a node's tree item
      "|/[^ ]*");                             // a file's path
  // The whole line has to fit one alternative. A search would let any line through, since the hex
  // dump alternative also matches nothing at all.
  return std::regex_match(line, kept);
}

// One row of the table: `name` labels a failure, `drive` gets a freshly started program, and
// `expected` is compared with the end of a line, so a path or other text may stand before it.
struct Case {
  const char* name;
  std::function<void(TestProgram&)> drive;
  std::string expected;  // one of the lines the path gives, in its Chinese form
};

// A file in the test's folder; `size` past the content makes it sparse.
std::string WriteFile(TestProgram& program, const std::string& name, const std::string& content,
                      std::uintmax_t size = 0) {
  const std::filesystem::path path = program.WorkDir().Path() / name;
  // The stream is a temporary, closed at the end of this statement, so the content is on disk
  // before the size is changed below.
  std::ofstream(path, std::ios::binary) << content;
  // Only ever lengthens: the default 0 leaves the content as written. For the 12-byte end record
  // with size 41,943,025 the rest reads as zero bytes, without the test writing them.
  if (size > content.size()) std::filesystem::resize_file(path, size);
  return path.string();
}

void LoadNetworkImage(TestProgram& program, const std::string& path) {
  // The answer is queued before the click because the click is what makes the program ask for a
  // file.
  program.FrontEnd().open_answers.push_back(path);
  program.Form1().SpeedButton16->UserClick();
}

// `records` data records at one address: each after the first overwrites the one before.
std::string OverwritingHex(int records) {
  std::string text;
  // One data byte, 11, at address 0. The record's bytes 01 00 00 00 11 add up to 12 hex, and EE
  // brings the sum to 100 hex, so the checksum holds. With 12 such records, 11 overwrite an
  // earlier one.
  for (int i = 0; i < records; ++i) text += ":0100000011EE\n";
  return text + ":00000001FF\n";
}

// The device's UID, manufacturer part first; the lines show it as 0d0a:00000123. Discovery and the
// responses must use the same bytes to speak of the same device.
const Bytes kDevice = {0x0D, 0x0A, 0x00, 0x00, 0x01, 0x23};

// Makes kDevice known by handing in a device list with it as the single entry. Cases that pick
// index 0, open the details or receive a response build on this.
void Discover(TestProgram& program) {
  const std::vector<Bytes> uids = {kDevice};
  program.Receive(lumivane::golden::TodData(0, 0, 0x00, uids, lumivane::golden::TestSideCrc(uids)),
                  "2.168.1.20");
}

void RdmOutcome(TestProgram& program, std::uint8_t response_type, const Bytes& data) {
  // Discovery first, so that the response which follows comes from a device already listed. The
  // PID is 0x0082 in every use; callers vary the response type and the data, and empty data is how
  // a NACK comes without a reason.
  Discover(program);
  program.Receive(RdmGetResponse(kDevice, 0x0082, data, response_type), "2.168.1.20");
}

void WithNode(TestProgram& program) {
  // The reply comes first, as the settings opened next are those of a node.
  program.Receive(ArtPollReply(PollReplyFields{}), "192.168.1.20");
  program.Form1().SpeedButton6->UserClick();  // the node's settings: the write button shows
}

void WriteNodeSettings(TestProgram& program, const char* ip, const char* mask, const char* gateway) {
  WithNode(program);
  lumivane::TForm1& f = program.Form1();
  f.Edit_IPAddr->UserPaste(ip);
  f.Edit_Mask->UserPaste(mask);
  f.Edit_gateway->UserPaste(gateway);
  f.SpeedButton7->UserClick();
}

// Lets an upgrade run until the given number of packets has gone out, then makes sending fail.
// With 0 the header itself is refused. With 2 the header and block 1 are out, and block 2 is the
// one refused.
void StartNetworkUpgrade(TestProgram& program, std::size_t packets_before_refusal) {
  lumivane::TForm1& f = program.Form1();
  // 1000 bytes make two blocks, as the expected "第 2 块（共 2 块）" shows; with one block there would
  // be none left to refuse.
  LoadNetworkImage(program, WriteFile(program, "image.bin", std::string(1000, 'x')));
  f.PageControl1->UserShowPage(f.TabSheet6);
  f.SpeedButton19->UserClick();
  // The bound of 1000 ticks ends the wait if the packets never come, so the case fails on its
  // missing line and does not hang.
  for (int i = 0; i < 1000 && program.Endpoint().Count() < packets_before_refusal; ++i) program.Tick();
  program.Endpoint().FailSends("Network is unreachable");
  // The program sends from its ticks, so it needs some more of them to run into the refusal and
  // log it.
  for (int i = 0; i < 100; ++i) program.Tick();
  program.Endpoint().FailSends(std::nullopt);
}

TEST(ChineseMode, EveryLineOfTheToolsOwnIsInChinese) {
  const Case cases[] = {
      {"scene time too long",
       [](TestProgram& p) {
         // 70000 is above 65535, the largest number that 16 bits hold.
         p.Form1().ComboBox_Fade->UserPaste("70000");
         p.Form1().SpeedButton_Add->UserClick();
       },
       "'70000'毫秒太长：渐变和保持时间最多65535毫秒"},
      {"scene list full",
       [](TestProgram& p) {
         // 257 clicks: the first 256 fill the list and the last is refused.
         for (int i = 0; i <= 256; ++i) p.Form1().SpeedButton_Add->UserClick();
       },
       "场景列表已满（256 个场景）"},
      {"node IP not dotted",
       [](TestProgram& p) { WriteNodeSettings(p, "192.168.1", "255.255.255.0", "0.0.0.0"); },
       "IP地址'192.168.1'不是有效的IPv4地址"},
      {"node mask not dotted",
       [](TestProgram& p) { WriteNodeSettings(p, "192.168.1.50", "255.255.255.256", "0.0.0.0"); },
       "掩码'255.255.255.256'不是有效的IPv4地址"},
      {"node gateway not dotted",
       [](TestProgram& p) { WriteNodeSettings(p, "192.168.1.50", "255.255.255.0", ""); },
       "网关''不是有效的IPv4地址"},
      {"node IP broadcast",
       [](TestProgram& p) { WriteNodeSettings(p, "255.255.255.255", "255.255.255.0", "0.0.0.0"); },
       "IP地址'255.255.255.255'不是单个主机的地址（不能是0.0.0.0、255.255.255.255或组播地址）"},
      {"node mask with a gap",
       [](TestProgram& p) { WriteNodeSettings(p, "192.168.1.50", "255.0.255.0", "0.0.0.0"); },
       "掩码'255.0.255.0'不是子网掩码：1的位必须在前"},
      {"node mask empty", [](TestProgram& p) { WriteNodeSettings(p, "192.168.1.50", "0.0.0.0", "0.0.0.0"); },
       "掩码'0.0.0.0'不是可用的子网掩码：它会把每个地址都放进节点自己的网络"},
      {"node table full",
       [](TestProgram& p) {
         // 257 nodes, one more than the table holds. They all answer from one IP, so the MAC alone
         // tells them apart.
         for (int n = 0; n <= 256; ++n) {
           PollReplyFields node;
           // One byte has only 256 values, so the number is spread over two: 256 becomes 01 00 and
           // does not fall back onto node 0.
           node.mac[4] = static_cast<std::uint8_t>(n >> 8);
           node.mac[5] = static_cast<std::uint8_t>(n);
           p.Receive(ArtPollReply(node), "192.168.1.20");
         }
       },
       "（清除列表之前不再保存更多节点）"},
      {"patch list refused",
       [](TestProgram& p) {
         // The length is given because a string made from the bare literal would stop at its first
         // zero byte. The count is read low byte first: 01 02 is 0x0201, or 513, one above the
         // limit of 512.
         const std::string path = WriteFile(p, "bad.LUMIVANE", std::string("\x01\x02\x00\x00", 4));
         p.Form1().ImageB->UserClick();
         p.FrontEnd().open_answers.push_back(path);
         p.Form2().SpeedButton5->UserClick();
       },
       "配置列表未载入：数量513不在0..512之内"},
      {"short ArtPollReply",
       [](TestProgram& p) {
         Bytes reply = ArtPollReply(PollReplyFields{});
         // Cut from a whole reply, so the start still marks it as an ArtPollReply and only the
         // length is wrong.
         reply.resize(150);
         p.Receive(reply, "192.168.1.50");
       },
       "来自IP192.168.1.50的ArtPollReply过短（150 字节），已忽略"},
      {"HEX image", [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", OverwritingHex(2))); },
       "HEX映像：4字节，起始地址0x00000000"},
      {"HEX record overwritten",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", OverwritingHex(2))); },
       "HEX第2行覆盖了0x00000000"},
      {"HEX records overwritten in all",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", OverwritingHex(12))); },
       "HEX：共有11条记录覆盖了之前的记录"},
      {"HEX without its end",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", ":0100000011EE\n")); },
       "HEX：没有文件结束记录"},
      {"HEX line no record",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", ":03003000\n:00000001FF\n")); },
       "HEX第1行：不是记录"},
      {"HEX type unknown",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", ":00000006FA\n:00000001FF\n")); },
       "HEX第1行：未知的记录类型06"},
      {"HEX type with a wrong count",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", ":0100000100FE\n")); },
       "HEX第1行：记录类型01的字节数错误"},
      {"HEX checksum wrong",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", ":0300300002337A1F\n:00000001FF\n")); },
       "文件校验错误1FE2"},
      {"HEX data too far apart",
       [](TestProgram& p) {
         // The second record sets the upper address half to 0100, so the third record's byte lies
         // at 0x01000000, or 16,777,216. From address 0 through that byte is 16,777,217 bytes,
         // though the file holds only two bytes of data.
         LoadNetworkImage(
             p, WriteFile(p, "a.hex", ":0100000011EE\n:020000040100F9\n:0100000011EE\n:00000001FF\n"));
       },
       "HEX数据跨越16777217字节，超过映像可容纳的10485756字节"},
      {"HEX text too long",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.hex", ":00000001FF\n", 41'943'025)); },
       "HEX：文本41943025字节，超出任何映像可能的大小"},
      {"HEX refusal said again at the start",
       [](TestProgram& p) {
         // Refused for want of an end record. The start button is clicked all the same, since the
         // line expected is the one that repeats the reason there.
         LoadNetworkImage(p, WriteFile(p, "a.hex", ":0100000011EE\n"));
         p.Form1().SpeedButton19->UserClick();
       },
       "载入时已被拒绝：HEX：没有文件结束记录"},
      {"image too long", [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.bin", "x", 10'485'757)); },
       "a.bin：10485757字节，超过映像可容纳的10485756字节"},
      {"image missing",
       [](TestProgram& p) { LoadNetworkImage(p, (p.WorkDir().Path() / "gone.bin").string()); },
       "gone.bin：无法打开"},
      {"trailing bytes",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.IAP", std::string(10, 'x'))); },
       "末尾2字节不发送：映像长度须为4的倍数"},
      {"trailing byte",
       [](TestProgram& p) { LoadNetworkImage(p, WriteFile(p, "a.IAP", std::string(9, 'x'))); },
       "末尾1字节不发送：映像长度须为4的倍数"},
      {"upgrade header not sent", [](TestProgram& p) { StartNetworkUpgrade(p, 0); },
       "IAP 文件头未发出：Network is unreachable"},
      {"upgrade block not sent", [](TestProgram& p) { StartNetworkUpgrade(p, 2); },
       "IAP 第 2 块（共 2 块）未发出：Network is unreachable"},
      {"upgrade done",
       [](TestProgram& p) {
         lumivane::TForm1& f = p.Form1();
         LoadNetworkImage(p, WriteFile(p, "image.bin", std::string(100, 'x')));
         f.PageControl1->UserShowPage(f.TabSheet6);
         f.SpeedButton19->UserClick();
         // 100 bytes fit in one block, and the ticks carry the upgrade past it to its closing
         // line. Sending is left working here, unlike in StartNetworkUpgrade.
         for (int i = 0; i < 200; ++i) p.Tick();
       },
       "1 块已全部发出；节点不作确认：请逐个检查节点的版本。"},
      {"RDM ACK_TIMER",
       [](TestProgram& p) {
         RdmOutcome(p, 0x01, {0x00, 0x0A});
       },
       "ACK_TIMER（设备稍后应答）PID:0x0082"},
      {"RDM ACK_OVERFLOW",
       [](TestProgram& p) {
         RdmOutcome(p, 0x03, {'A', 'B'});
       },
       "ACK_OVERFLOW（应答分段续传）PID:0x0082"},
      {"RDM NACK without a reason", [](TestProgram& p) { RdmOutcome(p, 0x02, {}); },
       "NACK PID:0x0082（未给原因）"},
      {"RDM NACK",
       [](TestProgram& p) {
         // The reason is sent high byte first, so 80 01 is shown as 0x8001.
         RdmOutcome(p, 0x02, {0x80, 0x01});
       },
       "NACK PID:0x0082 原因:0x8001"},
      {"RDM response type", [](TestProgram& p) { RdmOutcome(p, 0x07, {}); }, "应答类型 0x07"},
      {"RDM write of an address out of range",
       [](TestProgram& p) {
         Discover(p);
         // Index 0 is kDevice, the one device Discover made known.
         p.Form1().ComboBox_UID->SetItemIndex(0);
         p.Form1().Edit_address->UserPaste("abc");
         p.Form1().SpeedButton9->UserClick();
       },
       "未写入：地址码\"abc\"不在1..512之内"},
      {"recording ended",
       [](TestProgram& p) {
         lumivane::TForm1& f = p.Form1();
         f.PageControl1->UserShowPage(f.TabSheet4);
         f.SpeedButton23->UserClick();
         {
           // The limit of 100 bytes lasts for this block only, so the recorder meets it while
           // storing the frame, and the click after the block runs without it.
           lumivane::testing::FileSizeLimit full(100);
           p.Receive(ArtDmx(1, 0, 0, lumivane::golden::kDark), "192.168.1.20");
         }
         f.SpeedButton23->UserClick();
       },
       "录制结束：无法写入korvelan.dmx：No space left on device"},
      {"RDM details of a silent device",
       [](TestProgram& p) {
         Discover(p);
         p.Form1().ButtonRdmDetails->UserClick();
         // Three rounds for the three attempts the expected line names. The clock is moved by
         // hand, so the six seconds cost no real time, and the tick after each step lets the
         // program notice them.
         for (int i = 0; i < 3; ++i) {
           p.Clock().Advance(std::chrono::milliseconds(2000));
           p.Tick();
         }
       },
       "未读取：DEVICE_INFO: 0d0a:00000123在3次尝试后无应答"},
      {"node details",
       [](TestProgram& p) {
         p.Receive(ArtPollReply(PollReplyFields{}), "192.168.1.20");
         // The double click opens the details window. Its pointer is followed in the next line, so
         // the node has to be in the tree by now.
         p.Form1().TreeView1->UserDoubleClick(0);
         p.Form1().NodeDetails->ButtonLocateOn->UserClick();
       },
       "指示灯：未知（已发送：定位，等待节点应答）"},
      {"serial write of a mask not dotted",
       [](TestProgram& p) {
         lumivane::TForm1& f = p.Form1();
         f.PageControl1->UserShowPage(f.TabSheet5);
         // Three parts where a dotted address has four.
         f.Edit_MYMASK->SetText("255.0.0");
         f.SpeedButtonWriteIP->UserClick();
         p.Tick();
       },
       "不是点分IPv4地址：\"255.0.0\"；未发送"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new program for each case, so a full table or list left by one cannot change the next.
    TestProgram program(ChineseWithServicePages());
    // Drops the lines of the start; the later call then returns only what the case itself brought
    // about. Memo1 is emptied for the same reason.
    program.NewLog();
    program.Form1().Memo1->Clear();
    c.drive(program);
    Lines shown = program.NewLog();
    // Messages shown as errors count as lines too, and taking them out also leaves none behind in
    // the program.
    for (std::string& error : program.TakeErrors()) shown.push_back(std::move(error));
    lumivane::TForm1& f = program.Form1();
    for (const std::string& line : f.Memo1->Lines()) shown.push_back(line);
    // The windows beside the main one: their captions, their controls' captions and their memo's lines.
    const auto add_window = [&](const vcl::TForm& window, const vcl::TMemo& memo) {
      shown.push_back(window.Caption());
      for (const auto& owned : window.Components()) {
        // A window may own components that are not controls; those have no caption to check and
        // give null here.
        const auto* control = dynamic_cast<const vcl::TControl*>(owned.get());
        if (control != nullptr && !control->Caption().empty()) shown.push_back(control->Caption());
      }
      for (const std::string& line : memo.Lines()) shown.push_back(line);
    };
    // Both windows stay null until a case opens them.
    if (f.RdmBrowser != nullptr) add_window(*f.RdmBrowser, *f.RdmBrowser->MemoInfo);
    if (f.NodeDetails != nullptr) add_window(*f.NodeDetails, *f.NodeDetails->MemoDetails);
    bool found = false;
    for (const std::string& line : shown) {
      if (line.ends_with(c.expected)) found = true;
      // Checked for every line and not just the expected one, so an English line beside the right
      // Chinese one still fails the case.
      EXPECT_TRUE(HasChinese(line) || StaysAsItIs(line)) << "not in Chinese: " << line;
    }
    EXPECT_TRUE(found) << "missing: " << c.expected;
    // What was sent is not this test's concern, so the packets are dropped unread.
    program.Endpoint().Discard();
  }
}

// ---- every text passed to Tr has its form in the other language ----

struct TextUse {
  std::string text;
  std::string where;  // file:line
};

// Turns a literal as written in the source into the text the program holds, the form the language
// tables are asked for. \n and \t become their characters; after any other backslash the next
// character stands for itself, so a\"b gives a"b. A backslash at the very end is kept.
std::string Unescaped(std::string_view literal) {
  std::string out;
  for (std::size_t i = 0; i < literal.size(); ++i) {
    if (literal[i] == '\\' && i + 1 < literal.size()) {
      ++i;
      out += literal[i] == 'n' ? '\n' : literal[i] == 't' ? '\t' : literal[i];
    } else {
      out += literal[i];
    }
  }
  return out;
}

// The texts given to Tr as string literals (adjacent ones joined; each branch of a ?: is a text of its
// own) or as a constant of the file defined by a literal. Comments and the contents of other literals
// are skipped.
std::vector<TextUse> TextsGivenToTr(const std::string& source, const std::string& file) {
  std::vector<TextUse> uses;
  const auto line_of = [&](std::size_t at) {
    return file + ":" +
           std::to_string(std::count(source.begin(), source.begin() + static_cast<long>(at), '\n') + 1);
  };
  const auto constant = [&](const std::string& name) -> std::optional<std::string> {
    // The name can go into the pattern unescaped because it consists of letters, digits and
    // underscores. The group takes a backslash together with the character after it, so an escaped
    // quote does not end the literal.
    const std::regex definition("\\b" + name + "\\s*=\\s*\"((?:[^\"\\\\]|\\\\.)*)\"");
    std::smatch m;
    // A constant not defined by a literal in this same source gives nothing, and its use adds no
    // text.
    if (!std::regex_search(source, m, definition)) return std::nullopt;
    return Unescaped(m[1].str());
  };
  const auto is_name = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
  // Past a literal starting at i (at its opening quote); returns the index after it and its text.
  const auto literal_at = [&](std::size_t i, std::string* text) {
    // The closing quote must equal the opening one, so '"' is passed as a character and does not
    // open a string. A backslash is stepped over with its follower.
    const char quote = source[i];
    std::size_t j = i + 1;
    while (j < source.size() && source[j] != quote) j += source[j] == '\\' ? 2 : 1;
    if (text != nullptr) *text = Unescaped(std::string_view(source).substr(i + 1, j - i - 1));
    return j + 1;
  };
  std::size_t i = 0;
  while (i < source.size()) {
    // Comments are tested before quotes: the apostrophe in a word like "don't" would otherwise
    // open a literal and swallow the code after it.
    if (source.compare(i, 2, "//") == 0) {
      i = source.find('\n', i);
      if (i == std::string::npos) break;
      continue;
    }
    if (source.compare(i, 2, "/*") == 0) {
      i = source.find("*/", i);
      if (i == std::string::npos) break;
      i += 2;
      continue;
    }
    if (source[i] == '"' || source[i] == '\'') {
      // Passing the literal whole keeps a "Tr(" written inside a string from being taken for a
      // call.
      i = literal_at(i, nullptr);
      continue;
    }
    // Tr must be a word of its own: a name character before it rules it out, and so does anything
    // but blanks between it and the parenthesis, as in Trim(.
    const bool call = source.compare(i, 2, "Tr") == 0 && (i == 0 || !is_name(source[i - 1]));
    std::size_t open = i + 2;
    while (call && open < source.size() && std::isspace(static_cast<unsigned char>(source[open]))) ++open;
    if (!call || open >= source.size() || source[open] != '(') {
      ++i;
      continue;
    }
    // The first argument: up to a comma or the closing parenthesis at its own depth.
    std::string text;
    // Kept apart from the text, so that an empty literal still counts while a part without a
    // literal adds nothing.
    bool have = false;
    // Closes one text and starts the next. In Tr(on ? "Run" : "Stop") the question mark finds
    // nothing to store, the colon stores Run, and the end of the argument stores Stop.
    const auto finish = [&](std::size_t at) {
      if (have) uses.push_back({text, line_of(at)});
      text.clear();
      have = false;
    };
    int depth = 0;
    std::size_t j = open + 1;
    for (; j < source.size(); ++j) {
      const char ch = source[j];
      if (ch == '"') {
        std::string part;
        // One back, because the loop's own step moves past the closing quote.
        j = literal_at(j, &part) - 1;
        text += part;
        have = true;
      } else if (ch == '(' || ch == '[' || ch == '{') {
        ++depth;
      } else if ((ch == ')' || ch == ']' || ch == '}') && depth > 0) {
        --depth;
      } else if (depth == 0 && (ch == ',' || ch == ')')) {
        // A comma inside an inner call has a depth above 0 and does not end the argument.
        break;
      } else if (depth == 0 && (ch == '?' || (ch == ':' && source[j + 1] != ':' && source[j - 1] != ':'))) {
        // The neighbours are looked at so that the :: of a qualified name does not split the text
        // as a ?: would.
        finish(j);
      } else if (ch == 'k' && !is_name(source[j - 1]) && j + 1 < source.size() &&
                 std::isupper(static_cast<unsigned char>(source[j + 1]))) {
        // A k followed by a capital is taken as a constant's name and replaced by its literal. The
        // whole name is passed over either way.
        std::size_t end = j;
        while (end < source.size() && is_name(source[end])) ++end;
        if (const auto value = constant(source.substr(j, end - j))) {
          text += *value;
          have = true;
        }
        j = end - 1;
      }
    }
    finish(open);
    // The scan goes on from the end of the first argument, so a Tr among the later arguments is
    // found as a call of its own.
    i = j;
  }
  return uses;
}

TEST(ChineseMode, EveryTextGivenToTrHasItsFormInTheOtherLanguage) {
  const TextTable chinese = TextTable::FromFileText(ShippedFile("lang_ch.ini"));
  const TextTable english = TextTable::FromFileText(ShippedFile("lang_en.ini"));
  // The windows' own English captions that a handler reads back: the same in both languages.
  const std::set<std::string> same_in_both = {"Run", "Stop"};
  std::vector<TextUse> uses;
  for (const char* folder : {"app", "artnet", "rdm", "console", "firmware"}) {
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(LUMIVANE_SOURCE_DIR) / folder)) {
      const std::string extension = entry.path().extension().string();
      // Only sources and headers lying directly in the five folders are read; the iterator does
      // not go down into subfolders.
      if (extension != ".cpp" && extension != ".h") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string source{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      const std::string file = std::string(folder) + "/" + entry.path().filename().string();
      for (TextUse& use : TextsGivenToTr(source, file)) uses.push_back(std::move(use));
    }
  }
  // The scan finds what it must: a literal, texts joined across lines, a constant, both branches of ?:.
  std::set<std::string> found;
  // Without this check a scan that found nothing would pass the loop below, having no text to look
  // up.
  for (const TextUse& use : uses) found.insert(use.text);
  for (const char* known : {"Recording ended: %1", "Scene list full (256 scenes)", "hex格式文件%1",
                            "iap格式文件%1", "bin格式文件%1",
                            "Port 6454 is held by %1, which does not share it: this program receives nothing "
                            "and sends from another "
                            "port"}) {
    EXPECT_TRUE(found.contains(known)) << "the scan missed: " << known;
  }
  for (const TextUse& use : uses) {
    if (same_in_both.contains(use.text)) continue;
    // The text's own script picks the table: a Chinese text needs an English form, any other a
    // Chinese one.
    const TextTable& other = HasChinese(use.text) ? english : chinese;
    EXPECT_TRUE(other.Has(use.text)) << use.where << ": no form for \"" << use.text << "\"";
  }
}

}  // namespace
