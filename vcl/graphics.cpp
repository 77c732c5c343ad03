#include "vcl/graphics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <system_error>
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
    NamedColor{"clActiveCaption", clActiveCaption},
    NamedColor{"clInactiveCaption", clInactiveCaption},
    NamedColor{"clMenu", clMenu},
    NamedColor{"clWindow", clWindow},
    NamedColor{"clWindowFrame", clWindowFrame},
    NamedColor{"clMenuText", clMenuText},
    NamedColor{"clWindowText", clWindowText},
    NamedColor{"clCaptionText", clCaptionText},
    NamedColor{"clActiveBorder", clActiveBorder},
    NamedColor{"clInactiveBorder", clInactiveBorder},
    NamedColor{"clAppWorkSpace", clAppWorkSpace},
    NamedColor{"clHighlight", clHighlight},
    NamedColor{"clHighlightText", clHighlightText},
    NamedColor{"clBtnFace", clBtnFace},
    NamedColor{"clBtnShadow", clBtnShadow},
    NamedColor{"clGrayText", clGrayText},
    NamedColor{"clBtnText", clBtnText},
    NamedColor{"clInactiveCaptionText", clInactiveCaptionText},
    NamedColor{"clBtnHighlight", clBtnHighlight},
    NamedColor{"cl3DDkShadow", cl3DDkShadow},
    NamedColor{"cl3DLight", cl3DLight},
    NamedColor{"clInfoText", clInfoText},
    NamedColor{"clInfoBk", clInfoBk},
    NamedColor{"clHotLight", clHotLight},
    NamedColor{"clGradientActiveCaption", clGradientActiveCaption},
    NamedColor{"clGradientInactiveCaption", clGradientInactiveCaption},
    NamedColor{"clMenuHighlight", clMenuHighlight},
    NamedColor{"clMenuBar", clMenuBar},
};

// What each system colour shows as, by its index: this program's fixed dark palette, 0x00BBGGRR.
constexpr std::array<TColor, 31> kSystemColorRgb{
    0x3C3C3C,  // scroll bar
    0x202020,  // background
    0xD77800,  // active caption
    0x3C3C3C,  // inactive caption
    0x2E2E2E,  // menu
    0x2E2E2E,  // window: the dark face of edits and lists
    0x202020,  // window frame: darker still, behind the tree and the log
    0xFFFFFF,  // menu text
    0xFFFFFF,  // window text
    0xFFFFFF,  // caption text
    0x3C3C3C,  // active border
    0x3C3C3C,  // inactive border
    0x202020,  // application workspace
    0xD77800,  // highlight
    0xFFFFFF,  // highlight text
    0x3C3C3C,  // button face
    0x202020,  // button shadow
    0x808080,  // grey text
    0xFFFFFF,  // button text
    0xC0C0C0,  // inactive caption text
    0x5A5A5A,  // button highlight
    0x101010,  // 3D dark shadow
    0x4A4A4A,  // 3D light
    0xFFFFFF,  // info text
    0x3C3C3C,  // info background
    0x2E2E2E,  // (index 25 is unused)
    0xFF9933,  // hot light
    0xD77800,  // gradient active caption
    0x3C3C3C,  // gradient inactive caption
    0xD77800,  // menu highlight
    0x2E2E2E,  // menu bar
};

// The part of a Windows bitmap's file header and info header that says what the picture is.
constexpr std::size_t kBitmapHeaderBytes = 26;
constexpr std::size_t kBitmapWidthOffset = 18;   // signed 32-bit, little-endian
constexpr std::size_t kBitmapHeightOffset = 22;  // signed 32-bit; negative for a top-down bitmap
// No picture of this program comes near it; a larger side is a damaged or hostile header.
constexpr std::int64_t kMaxBitmapSide = 32767;

using BitmapHeader = std::array<unsigned char, kBitmapHeaderBytes>;

std::int64_t SignedLittleEndian32(const BitmapHeader& b, std::size_t at) {
  const std::uint32_t bits = static_cast<std::uint32_t>(b[at]) | static_cast<std::uint32_t>(b[at + 1]) << 8 |
                             static_cast<std::uint32_t>(b[at + 2]) << 16 |
                             static_cast<std::uint32_t>(b[at + 3]) << 24;
  return static_cast<std::int32_t>(bits);
}

[[noreturn]] void CannotOpen(const std::filesystem::path& path, const std::string& why) {
  throw EFOpenError("Cannot open file \"" + path.string() + "\". " + why);
}

// Reads the header through one descriptor that is checked to be a regular file first: a FIFO or a
// device under a picture's name is refused at once instead of blocking the start-up.
BitmapHeader ReadBitmapHeader(const std::filesystem::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) CannotOpen(path, std::generic_category().message(errno));
  struct Closer {
    int fd;
    ~Closer() { ::close(fd); }
  } closer{fd};
  struct stat status {};
  if (::fstat(fd, &status) != 0) CannotOpen(path, std::generic_category().message(errno));
  if (!S_ISREG(status.st_mode)) CannotOpen(path, "Not a regular file");
  BitmapHeader header{};
  std::size_t got = 0;
  while (got < header.size()) {
    const ssize_t n = ::read(fd, header.data() + got, header.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) CannotOpen(path, "No such file or not a bitmap");
    got += static_cast<std::size_t>(n);
  }
  return header;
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
  const std::uint32_t index = bits & 0xFFu;
  return index < kSystemColorRgb.size() ? kSystemColorRgb[index] : kSystemColorRgb[5];
}

int TFont::Size() const { return (-Height * 72 + 48) / 96; }

void TFont::SetSize(int points) { Height = -((points * 96 + 36) / 72); }

void TPicture::LoadFromFile(const std::filesystem::path& path) {
  const BitmapHeader header = ReadBitmapHeader(path);
  if (header[0] != 'B' || header[1] != 'M') CannotOpen(path, "No such file or not a bitmap");
  const std::int64_t width = SignedLittleEndian32(header, kBitmapWidthOffset);
  // Widened before the sign is dropped: a height of INT32_MIN has no 32-bit magnitude.
  const std::int64_t height = std::abs(SignedLittleEndian32(header, kBitmapHeightOffset));
  if (width < 1 || width > kMaxBitmapSide || height < 1 || height > kMaxBitmapSide) {
    CannotOpen(path, "The bitmap's size is out of range");
  }
  path_ = path;
  width_ = static_cast<int>(width);
  height_ = static_cast<int>(height);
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
