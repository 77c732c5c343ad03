#include "vcl/graphics.h"

#include <array>
#include <cctype>
#include <fstream>
#include <limits>
#include <utility>

#include "vcl/sysutils.h"

namespace vcl {
namespace {

struct NamedColor {
  std::string_view name;
  TColor color;
};

constexpr std::array kColorNames{
    NamedColor{"clBlack", clBlack},
    NamedColor{"clMaroon", clMaroon},
    NamedColor{"clGreen", clGreen},
    NamedColor{"clOlive", clOlive},
    NamedColor{"clNavy", clNavy},
    NamedColor{"clPurple", clPurple},
    NamedColor{"clTeal", clTeal},
    NamedColor{"clGray", clGray},
    NamedColor{"clSilver", clSilver},
    NamedColor{"clRed", clRed},
    NamedColor{"clLime", clLime},
    NamedColor{"clYellow", clYellow},
    NamedColor{"clBlue", clBlue},
    NamedColor{"clFuchsia", clFuchsia},
    NamedColor{"clAqua", clAqua},
    NamedColor{"clWhite", clWhite},
    NamedColor{"clLtGray", clSilver},
    NamedColor{"clDkGray", clGray},
    NamedColor{"clMoneyGreen", 0xC0DCC0},
    NamedColor{"clSkyBlue", 0xF0CAA6},
    NamedColor{"clCream", 0xF0FBFF},
    NamedColor{"clMedGray", 0xA4A0A0},
    NamedColor{"clScrollBar", clScrollBar},
    NamedColor{"clBackground", clBackground},
    NamedColor{"clWindow", clWindow},
    NamedColor{"clWindowFrame", clWindowFrame},
    NamedColor{"clWindowText", clWindowText},
    NamedColor{"clHighlight", clHighlight},
    NamedColor{"clBtnFace", clBtnFace},
    NamedColor{"clBtnText", clBtnText},
};

std::uint32_t LittleEndian32(const std::array<unsigned char, 26>& b, std::size_t at) {
  return static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
         static_cast<std::uint32_t>(b[at + 2]) << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

}  // namespace

std::optional<TColor> ColorFromName(std::string_view name) {
  for (const auto& entry : kColorNames) {
    if (SameText(entry.name, name)) return entry.color;
  }
  return std::nullopt;
}

TColor ColorFromText(std::string_view text) {
  if (const auto named = ColorFromName(text)) return *named;
  return StrToInt(text);
}

TColor ColorToRgb(TColor color) {
  const auto bits = static_cast<std::uint32_t>(color);
  if ((bits & 0xFF000000u) != 0xFF000000u) return static_cast<TColor>(bits & 0x00FFFFFFu);
  switch (bits & 0xFFu) {
    case 0x05:
      return 0x2E2E2E;  // window: the dark face of edits and lists
    case 0x06:
      return 0x202020;  // window frame: darker still, behind the tree and the log
    case 0x08:
      return 0xFFFFFF;  // window text
    case 0x0D:
      return 0xD77800;  // highlight
    case 0x0F:
      return 0x3C3C3C;  // button face
    case 0x12:
      return 0xFFFFFF;  // button text
    default:
      return 0x2E2E2E;
  }
}

int TFont::Size() const { return (-Height * 72 + 48) / 96; }

void TFont::SetSize(int points) { Height = -((points * 96 + 36) / 72); }

void TPicture::LoadFromFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::array<unsigned char, 26> header{};
  const auto not_a_bitmap = [&path] {
    return EFOpenError("Cannot open file \"" + path.string() + "\". No such file or not a bitmap");
  };
  if (!in || !in.read(reinterpret_cast<char*>(header.data()), header.size()) || header[0] != 'B' ||
      header[1] != 'M') {
    throw not_a_bitmap();
  }
  const auto width = static_cast<std::int32_t>(LittleEndian32(header, 18));
  const auto height = static_cast<std::int32_t>(LittleEndian32(header, 22));
  // A negative height marks rows stored top-down; the most negative one has no positive counterpart.
  if (height == std::numeric_limits<std::int32_t>::min()) throw not_a_bitmap();
  path_ = path;
  width_ = width;
  height_ = height < 0 ? -height : height;
}

void TCanvas::Rectangle(int left, int top, int right, int bottom) {
  ops_.push_back({TCanvasOp::Kind::Rectangle, left, top, right, bottom, PenColor, BrushColor, {}});
}

void TCanvas::FillRect(int left, int top, int right, int bottom) {
  ops_.push_back({TCanvasOp::Kind::FillRect, left, top, right, bottom, BrushColor, BrushColor, {}});
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
  ops_.push_back({TCanvasOp::Kind::TextOut, x, y, x, y, FontColor, BrushColor, std::string(text)});
}

}  // namespace vcl
