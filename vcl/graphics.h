// Colours, fonts, pictures and the recording canvas of the component layer.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {

// 0x00BBGGRR: red in bits 0-7, green 8-15, blue 16-23. Values with the top byte 0xFF name a system
// colour (the low byte is its index), resolved by ColorToRgb.
using TColor = std::int32_t;

inline constexpr TColor clBlack = 0x000000;
inline constexpr TColor clMaroon = 0x000080;
inline constexpr TColor clGreen = 0x008000;
inline constexpr TColor clOlive = 0x008080;
inline constexpr TColor clNavy = 0x800000;
inline constexpr TColor clPurple = 0x800080;
inline constexpr TColor clTeal = 0x808000;
inline constexpr TColor clGray = 0x808080;
inline constexpr TColor clSilver = 0xC0C0C0;
inline constexpr TColor clRed = 0x0000FF;
inline constexpr TColor clLime = 0x00FF00;
inline constexpr TColor clYellow = 0x00FFFF;
inline constexpr TColor clBlue = 0xFF0000;
inline constexpr TColor clFuchsia = 0xFF00FF;
inline constexpr TColor clAqua = 0xFFFF00;
inline constexpr TColor clWhite = 0xFFFFFF;
// The system colours, by their index in the system's colour table.
inline constexpr TColor clScrollBar = static_cast<TColor>(0xFF000000u);
inline constexpr TColor clBackground = static_cast<TColor>(0xFF000001u);
inline constexpr TColor clActiveCaption = static_cast<TColor>(0xFF000002u);
inline constexpr TColor clInactiveCaption = static_cast<TColor>(0xFF000003u);
inline constexpr TColor clMenu = static_cast<TColor>(0xFF000004u);
inline constexpr TColor clWindow = static_cast<TColor>(0xFF000005u);
inline constexpr TColor clWindowFrame = static_cast<TColor>(0xFF000006u);
inline constexpr TColor clMenuText = static_cast<TColor>(0xFF000007u);
inline constexpr TColor clWindowText = static_cast<TColor>(0xFF000008u);
inline constexpr TColor clCaptionText = static_cast<TColor>(0xFF000009u);
inline constexpr TColor clActiveBorder = static_cast<TColor>(0xFF00000Au);
inline constexpr TColor clInactiveBorder = static_cast<TColor>(0xFF00000Bu);
inline constexpr TColor clAppWorkSpace = static_cast<TColor>(0xFF00000Cu);
inline constexpr TColor clHighlight = static_cast<TColor>(0xFF00000Du);
inline constexpr TColor clHighlightText = static_cast<TColor>(0xFF00000Eu);
inline constexpr TColor clBtnFace = static_cast<TColor>(0xFF00000Fu);
inline constexpr TColor clBtnShadow = static_cast<TColor>(0xFF000010u);
inline constexpr TColor clGrayText = static_cast<TColor>(0xFF000011u);
inline constexpr TColor clBtnText = static_cast<TColor>(0xFF000012u);
inline constexpr TColor clInactiveCaptionText = static_cast<TColor>(0xFF000013u);
inline constexpr TColor clBtnHighlight = static_cast<TColor>(0xFF000014u);
inline constexpr TColor cl3DDkShadow = static_cast<TColor>(0xFF000015u);
inline constexpr TColor cl3DLight = static_cast<TColor>(0xFF000016u);
inline constexpr TColor clInfoText = static_cast<TColor>(0xFF000017u);
inline constexpr TColor clInfoBk = static_cast<TColor>(0xFF000018u);
inline constexpr TColor clHotLight = static_cast<TColor>(0xFF00001Au);
inline constexpr TColor clGradientActiveCaption = static_cast<TColor>(0xFF00001Bu);
inline constexpr TColor clGradientInactiveCaption = static_cast<TColor>(0xFF00001Cu);
inline constexpr TColor clMenuHighlight = static_cast<TColor>(0xFF00001Du);
inline constexpr TColor clMenuBar = static_cast<TColor>(0xFF00001Eu);

// A colour name of the library ("clLime") or an integer in decimal, "0x" or "$" hexadecimal.
// Throws EConvertError "'text' is not a valid integer value" for anything else.
TColor ColorFromText(std::string_view text);
std::optional<TColor> ColorFromName(std::string_view name);
// The RGB a front end paints for a colour (system colours resolved to this program's dark palette),
// as 0x00BBGGRR.
TColor ColorToRgb(TColor color);

struct TFont {
  std::string Name = "MS Sans Serif";
  int Height = -19;  // pixels; negative as the library stores a character height
  TColor Color = clWindowText;
  int Charset = 1;
  bool Bold = false;

  int Size() const;  // points at 96 pixels per inch
  void SetSize(int points);
  bool operator==(const TFont&) const = default;
};

// A picture loaded from a bitmap file; the front end draws it from Path.
class TPicture {
 public:
  // Throws EFOpenError "Cannot open file ..." when the file is missing, is no regular file, is not a
  // Windows bitmap, or gives a width or height outside 1..32767; the picture is then left as it was.
  void LoadFromFile(const std::filesystem::path& path);
  bool Empty() const { return width_ == 0; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::filesystem::path& Path() const { return path_; }

 private:
  std::filesystem::path path_;
  int width_ = 0;
  int height_ = 0;
};

// A canvas that records what is drawn, so a front end can replay it and a test can read it back.
struct TCanvasOp {
  enum class Kind { Rectangle, FillRect, TextOut } kind = Kind::Rectangle;
  int left = 0, top = 0, right = 0, bottom = 0;  // for TextOut: left, top only
  TColor pen = clBlack;
  TColor brush = clWhite;
  std::string text;
};

class TCanvas {
 public:
  TColor PenColor = clBlack;
  TColor BrushColor = clWhite;
  TColor FontColor = clBlack;

  void Rectangle(int left, int top, int right, int bottom);  // outline in PenColor, filled with BrushColor
  void FillRect(int left, int top, int right, int bottom);   // BrushColor, no outline
  void TextOut(int x, int y, std::string_view text);
  void Clear() { ops_.clear(); }
  const std::vector<TCanvasOp>& Ops() const { return ops_; }

 private:
  std::vector<TCanvasOp> ops_;
};

}  // namespace vcl
