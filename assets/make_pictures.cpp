// Draws the tool's pictures and button glyphs and writes them as bitmap files into the folder given on
// the command line. The build runs it, so the pictures need no binary files in the source tree; the
// same program always draws the same bytes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "assets/bitmap.h"
#include "assets/canvas.h"

namespace lumivane::assets {
namespace {

// The window's colours.
constexpr Rgb kBackground = RgbOf(0x2E2E2E);
constexpr Rgb kLime = RgbOf(0x00FF00);
constexpr Rgb kFuchsia = RgbOf(0xFF00FF);
constexpr Rgb kAqua = RgbOf(0x00FFFF);
constexpr Rgb kWhite = RgbOf(0xFFFFFF);
constexpr Rgb kBlack = RgbOf(0x000000);
// The patch map's fills for a first cell and for the selected fixture.
constexpr Rgb kBlue = RgbOf(0x0000FF);
constexpr Rgb kPurple = RgbOf(0x800080);
// Greys for bodies and panels.
constexpr Rgb kShadow = RgbOf(0x1E1E1E);
constexpr Rgb kPanel = RgbOf(0x3A3A3A);
constexpr Rgb kEdge = RgbOf(0x555555);
constexpr Rgb kDim = RgbOf(0x8A8A8A);

// Levels for the monitor picture: two slow waves, so neighbouring channels look like a lit scene
// rather than noise.
int DemoLevel(int channel) {
  const double wave = 0.5 + 0.32 * std::sin(channel * 0.42) + 0.22 * std::cos(channel * 0.17 + 1.3);
  if (channel % 11 == 7) return 0;
  return static_cast<int>(std::lround(std::clamp(wave, 0.0, 1.0) * 255));
}

// "A.bmp", Art-Net page: a Wi-Fi converter node with its aerial and four DMX outputs.
Image DrawNode() {
  Canvas c(240, 240, kBackground);
  const Point tip{120, 66};
  constexpr std::array kWaveRadii = {18.0, 32.0, 46.0};
  for (std::size_t i = 0; i < kWaveRadii.size(); ++i) {
    c.StrokeArc(tip, kWaveRadii[i], 5, 48, 132, Mix(kBackground, kAqua, 1.0 - 0.22 * static_cast<double>(i)));
  }
  c.Line({120, 72}, {120, 112}, 6, RgbOf(0xC8C8C8));
  c.FillCircle(tip, 6, kAqua);

  c.FillRoundRect(28, 118, 216, 212, 12, kShadow);  // drop shadow
  c.FillRoundRect(24, 112, 212, 206, 12, kPanel);
  c.StrokeRoundRect(24, 112, 212, 206, 12, 3, kLime);
  c.Text(38, 124, 2, "ART-NET", kWhite);
  c.FillCircle({180, 131}, 4.5, kLime);
  c.FillCircle({196, 131}, 4.5, kAqua);

  constexpr std::string_view kPorts = "ABCD";
  for (int i = 0; i < 4; ++i) {
    const Point centre{52.0 + 44.0 * i, 163};
    c.FillCircle(centre, 15, kShadow);
    c.StrokeCircle(centre, 14, 3, kFuchsia);
    for (const double angle : {150.0, 30.0, 270.0})
      c.FillCircle(Canvas::OnCircle(centre, 6, angle), 2.2, kWhite);
    c.CentredText(centre.x, 184, 2, kPorts.substr(static_cast<std::size_t>(i), 1), kWhite);
  }
  c.CentredText(120, 220, 2, "WIFI DMX NODE", kAqua);
  return c.Picture();
}

// A mouse pointer with its tip at `tip`, white with a black rim so it reads on any colour.
void DrawPointer(Canvas& c, Point tip, double size) {
  const auto at = [&](double x, double y) { return Point{tip.x + x * size, tip.y + y * size}; };
  const std::array outline = {at(0, 0),      at(0, 16),     at(3.8, 12.4), at(6.6, 18.6),
                              at(9.2, 17.4), at(6.5, 11.4), at(11.5, 11.2)};
  const double rim = 1.4 * size;
  for (std::size_t i = 0; i < outline.size(); ++i)
    c.Line(outline[i], outline[(i + 1) % outline.size()], 2 * rim, kBlack);
  c.FillPolygon(outline, kBlack);
  const std::array inner = {at(0.9, 2.3),  at(0.9, 13.8), at(4.1, 10.8), at(7.0, 17.2),
                            at(8.1, 16.7), at(5.2, 10.3), at(9.4, 10.2)};
  c.FillPolygon(inner, kWhite);
}

// "B.bmp", RDM page: a small patch map that asks to be clicked, since clicking it opens the patch window.
Image DrawPatchInvite() {
  Canvas c(256, 256, kBackground);
  c.StrokeRoundRect(3, 3, 253, 253, 16, 5, kAqua);
  c.CentredText(128, 18, 3, "RDM PATCH", kWhite);

  // The 512 slots as 32 x 16 cells with black outlines, like the map in the patch window.
  struct Fixture {
    int start;
    int footprint;
    bool selected;
  };
  constexpr std::array kFixtures = {Fixture{0, 12, false},   Fixture{16, 8, false},   Fixture{40, 16, true},
                                    Fixture{64, 6, false},   Fixture{96, 24, false},  Fixture{136, 9, false},
                                    Fixture{160, 16, false}, Fixture{200, 4, false},  Fixture{224, 20, false},
                                    Fixture{288, 12, false}, Fixture{320, 32, false}, Fixture{384, 7, false},
                                    Fixture{416, 10, false}};
  std::array<Rgb, 512> fill{};
  fill.fill(kWhite);
  for (const Fixture& f : kFixtures) {
    for (int s = f.start; s < f.start + f.footprint; ++s) {
      fill[static_cast<std::size_t>(s)] = s == f.start ? kBlue : (f.selected ? kPurple : kLime);
    }
  }
  constexpr double kCell = 7;
  constexpr double kLeft = (256 - 32 * kCell - 1) / 2;
  constexpr double kTop = 52;
  c.FillRect(kLeft, kTop, kLeft + 32 * kCell + 1, kTop + 16 * kCell + 1, kBlack);
  for (int s = 0; s < 512; ++s) {
    const int row = s / 32;
    const int column = s % 32;
    const double x = kLeft + column * kCell + 1;
    const double y = kTop + row * kCell + 1;
    c.FillRect(x, y, x + kCell - 1, y + kCell - 1, fill[static_cast<std::size_t>(s)]);
  }

  // The call to action: a button-like badge with the pointer on it.
  c.FillRoundRect(52, 186, 204, 232, 23, kFuchsia);
  c.CentredText(114, 199, 3, "CLICK", kWhite);
  c.FillPolygon(std::array{Point{171, 199}, Point{171, 219}, Point{181, 209}}, kWhite);  // "opens" arrow
  DrawPointer(c, {186, 206}, 1.9);
  return c.Picture();
}

// "C.bmp", VIEW page: the DMX monitor, levels as bars and as numbers.
Image DrawMonitor() {
  Canvas c(310, 290, kBackground);
  c.Text(12, 10, 2, "DMX MONITOR", kWhite);
  c.FillCircle({290, 17}, 5, kLime);  // receiving

  // Bars for channels 1 to 32.
  constexpr double kBarsTop = 36, kBarsBottom = 136;
  c.FillRoundRect(10, kBarsTop, 300, kBarsBottom, 6, RgbOf(0x232323));
  for (const double level : {0.25, 0.5, 0.75}) {
    const double y = kBarsBottom - 6 - level * (kBarsBottom - kBarsTop - 12);
    c.FillRect(16, y, 294, y + 1, RgbOf(0x3A3A3A));
  }
  for (int ch = 0; ch < 32; ++ch) {
    const int level = DemoLevel(ch);
    const double height = level / 255.0 * (kBarsBottom - kBarsTop - 12);
    const double x = 16 + ch * 8.75;
    const Rgb colour = Mix(kAqua, kLime, level / 255.0);
    if (height > 0) c.FillRect(x, kBarsBottom - 6 - height, x + 6, kBarsBottom - 6, colour);
  }

  // Numbers for channels 1 to 30, with a thin level gauge under each.
  constexpr int kColumns = 6, kRows = 5;
  constexpr double kCellWidth = 48, kCellHeight = 28, kGridLeft = 11, kGridTop = 144;
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const int ch = row * kColumns + column;
      const int level = DemoLevel(ch);
      const double x = kGridLeft + column * kCellWidth;
      const double y = kGridTop + row * kCellHeight;
      c.FillRoundRect(x + 1, y + 1, x + kCellWidth - 1, y + kCellHeight - 1, 3, kPanel);
      const std::string digits = std::to_string(level);
      const Rgb ink = level == 0 ? kDim : (level == 255 ? kLime : kWhite);
      c.Text(x + kCellWidth - 6 - TextWidth(digits) * 2, y + 5, 2, digits, ink);
      c.FillRect(x + 5, y + kCellHeight - 6, x + kCellWidth - 5, y + kCellHeight - 4, kEdge);
      c.FillRect(x + 5, y + kCellHeight - 6, x + 5 + (kCellWidth - 10) * level / 255.0, y + kCellHeight - 4,
                 Mix(kAqua, kLime, level / 255.0));
    }
  }
  return c.Picture();
}

// "clear.bmp", empties the log: an eraser wiping lines of text.
Image DrawClear() {
  Canvas c(32, 32, kBackground);
  for (const double y : {7.0, 13.0, 19.0}) c.Line({5, y}, {y < 15 ? 25.0 : 13.0, y}, 2.2, RgbOf(0xB8B8B8));
  // The eraser lies at 45 degrees, its rubbing end down on the last line.
  const auto along = [](double u, double v) {  // u along the eraser, v across it
    constexpr double k = 0.70710678;
    return Point{15 + (u + v) * k, 25 + (-u + v) * k};
  };
  const std::array body = {along(5, -5), along(17, -5), along(17, 5), along(5, 5)};
  const std::array tip = {along(0, -5), along(5, -5), along(5, 5), along(0, 5)};
  const std::array rim = {along(-1.5, -6.5), along(18.5, -6.5), along(18.5, 6.5), along(-1.5, 6.5)};
  c.FillPolygon(rim, kBackground);  // keeps the eraser apart from the lines it lies on
  c.FillPolygon(body, kFuchsia);
  c.FillPolygon(tip, kWhite);
  c.Line({6, 28.5}, {27, 28.5}, 1.4, kDim);  // the wiped surface
  return c.Picture();
}

// "save.bmp", saves the scene list: a floppy disk.
Image DrawSave() {
  Canvas c(32, 32, kBackground);
  const std::array body = {Point{3, 3}, Point{24, 3}, Point{29, 8}, Point{29, 29}, Point{3, 29}};
  c.FillPolygon(body, RgbOf(0x14A8D0));
  c.FillRect(9, 3, 23, 12, RgbOf(0xD8D8D8));  // shutter
  c.FillRect(18, 4.5, 21, 10.5, RgbOf(0x2A2A2A));
  c.FillRect(7, 16, 25, 29, kWhite);  // label
  for (const double y : {19.5, 23.0}) c.FillRect(9, y, 23, y + 1.3, RgbOf(0x9A9A9A));
  return c.Picture();
}

// "iap.bmp", restarts the nodes into their boot loader: a large power symbol on a round key.
Image DrawPowerReset() {
  Canvas c(200, 200, kBackground);
  const Point centre{100, 100};
  c.FillCircle({103, 104}, 88, kShadow);
  c.FillCircle(centre, 88, RgbOf(0x363636));
  c.StrokeCircle(centre, 86, 4, kEdge);
  for (int glow = 3; glow >= 1; --glow) {
    const double spread = 16 + glow * 7.0;
    const Rgb tint = Mix(RgbOf(0x363636), kFuchsia, 0.09 * (4 - glow));
    c.StrokeArc(centre, 50, spread, 122, 58, tint);
    c.Line({100, 34}, {100, 94}, spread, tint);
  }
  c.StrokeArc(centre, 50, 16, 122, 58, kFuchsia);
  c.Line({100, 34}, {100, 94}, 16, kFuchsia);
  return c.Picture();
}

// The icons of the node tree and the page tabs. Their bottom-left pixel is the transparent colour, as
// image lists take it, so each is drawn on a plain ground.
constexpr Rgb kIconGround = RgbOf(0x000000);
constexpr int kIconSize = 18;

// "node.bmp", one item of the node tree: a converter with its aerial.
Image DrawNodeIcon() {
  Canvas c(kIconSize, kIconSize, kIconGround);
  c.StrokeArc({9, 5}, 4, 1.4, 40, 140, kAqua);
  c.Line({9, 5}, {9, 9}, 1.4, RgbOf(0xC8C8C8));
  c.FillRoundRect(2, 9, 16, 16, 2, kPanel);
  c.StrokeRoundRect(2, 9, 16, 16, 2, 1.2, kLime);
  for (const double x : {5.5, 9.0, 12.5}) c.FillCircle({x, 12.5}, 1.1, kFuchsia);
  return c.Picture();
}

// "tab_artnet.bmp": the radio waves of the network.
Image DrawArtNetTab() {
  Canvas c(kIconSize, kIconSize, kIconGround);
  for (const double radius : {4.0, 8.0, 12.0}) c.StrokeArc({9, 15}, radius, 1.8, 45, 135, kAqua);
  c.FillCircle({9, 15}, 1.8, kAqua);
  return c.Picture();
}

// "tab_rdm.bmp": devices linked on one line.
Image DrawRdmTab() {
  Canvas c(kIconSize, kIconSize, kIconGround);
  c.Line({3, 9}, {15, 9}, 1.4, kDim);
  for (const double x : {3.5, 9.0, 14.5}) {
    c.FillCircle({x, 9}, 2.8, kFuchsia);
    c.FillCircle({x, 9}, 1.1, kWhite);
  }
  return c.Picture();
}

// "tab_dmx.bmp": three faders at different levels.
Image DrawDmxTab() {
  Canvas c(kIconSize, kIconSize, kIconGround);
  constexpr std::array kKnobs = {11.0, 5.0, 8.0};
  for (std::size_t i = 0; i < kKnobs.size(); ++i) {
    const double x = 4 + 5.0 * static_cast<double>(i);
    c.Line({x, 2}, {x, 16}, 1.2, kDim);
    c.FillRect(x - 2.2, kKnobs[i] - 1.4, x + 2.2, kKnobs[i] + 1.4, kLime);
  }
  return c.Picture();
}

// "tab_view.bmp": received levels as bars.
Image DrawViewTab() {
  Canvas c(kIconSize, kIconSize, kIconGround);
  constexpr std::array kHeights = {6.0, 11.0, 8.0, 14.0};
  for (std::size_t i = 0; i < kHeights.size(); ++i) {
    const double x = 2 + 4.0 * static_cast<double>(i);
    c.FillRect(x, 16 - kHeights[i], x + 3, 16, Mix(kLime, kAqua, 0.25 * static_cast<double>(i)));
  }
  return c.Picture();
}

// "tab_usart.bmp": the plug of a serial cable.
Image DrawUsartTab() {
  Canvas c(kIconSize, kIconSize, kIconGround);
  c.FillRoundRect(3, 5, 15, 12, 2, RgbOf(0xC8C8C8));
  for (const double x : {6.0, 9.0, 12.0}) c.FillCircle({x, 8.5}, 0.9, kShadow);
  c.Line({9, 12}, {9, 17}, 2, RgbOf(0xC8C8C8));
  return c.Picture();
}

// "tab_iap.bmp": new firmware going up into a chip.
Image DrawIapTab() {
  Canvas c(kIconSize, kIconSize, kIconGround);
  c.FillRect(4, 11, 14, 17, kPanel);
  c.StrokeRoundRect(4, 11, 14, 17, 1, 1, kEdge);
  const std::array arrow = {Point{9, 1},  Point{14, 6}, Point{11, 6}, Point{11, 10},
                            Point{7, 10}, Point{7, 6},  Point{4, 6}};
  c.FillPolygon(arrow, kFuchsia);
  return c.Picture();
}

void WriteFile(const std::filesystem::path& path, const Image& image) {
  const std::vector<std::uint8_t> bytes = EncodeBmp(image);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace
}  // namespace lumivane::assets

int main(int argc, char** argv) {
  using namespace lumivane::assets;
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER\n", argc > 0 ? argv[0] : "lumivane-make-pictures");
    return 2;
  }
  try {
    const std::filesystem::path folder(argv[1]);
    std::filesystem::create_directories(folder);
    WriteFile(folder / "A.bmp", DrawNode());
    WriteFile(folder / "B.bmp", DrawPatchInvite());
    WriteFile(folder / "C.bmp", DrawMonitor());
    WriteFile(folder / "clear.bmp", DrawClear());
    WriteFile(folder / "save.bmp", DrawSave());
    WriteFile(folder / "iap.bmp", DrawPowerReset());
    WriteFile(folder / "node.bmp", DrawNodeIcon());
    WriteFile(folder / "tab_artnet.bmp", DrawArtNetTab());
    WriteFile(folder / "tab_rdm.bmp", DrawRdmTab());
    WriteFile(folder / "tab_dmx.bmp", DrawDmxTab());
    WriteFile(folder / "tab_view.bmp", DrawViewTab());
    WriteFile(folder / "tab_usart.bmp", DrawUsartTab());
    WriteFile(folder / "tab_iap.bmp", DrawIapTab());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "lumivane-make-pictures: %s\n", e.what());
    return 1;
  }
  return 0;
}
