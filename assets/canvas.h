// Shape drawing for the generated pictures. Every shape is sampled on a grid finer than the output
// pixels and the samples are averaged when the picture is taken, so edges come out smooth while the
// result stays the same from run to run.
#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

#include "assets/bitmap.h"
#include "assets/pixel_font.h"

namespace lumivane::assets {

// Coordinates are in output pixels, x to the right and y down; (0, 0) is the top left corner of the top
// left pixel, so a shape from 2 to 5 covers pixels 2, 3 and 4 whole.
struct Point {
  double x = 0;
  double y = 0;
};

inline Rgb Mix(Rgb from, Rgb to, double amount) {
  const auto channel = [amount](std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>(std::lround(a + (b - a) * std::clamp(amount, 0.0, 1.0)));
  };
  return {channel(from.r, to.r), channel(from.g, to.g), channel(from.b, to.b)};
}

constexpr Rgb RgbOf(std::uint32_t hex) {
  return {static_cast<std::uint8_t>(hex >> 16), static_cast<std::uint8_t>(hex >> 8),
          static_cast<std::uint8_t>(hex)};
}

class Canvas {
 public:
  static constexpr int kSamplesPerPixel = 4;  // along each axis

  Canvas(int width, int height, Rgb background)
      : fine_(width * kSamplesPerPixel, height * kSamplesPerPixel, background) {}

  int Width() const { return fine_.Width() / kSamplesPerPixel; }
  int Height() const { return fine_.Height() / kSamplesPerPixel; }

  // Sets every sample within the box whose centre `inside(x, y)` accepts.
  template <typename Inside>
  void Paint(double x0, double y0, double x1, double y1, Rgb colour, Inside inside) {
    constexpr double s = kSamplesPerPixel;
    const int first_x = std::max(0, static_cast<int>(std::floor(x0 * s)));
    const int first_y = std::max(0, static_cast<int>(std::floor(y0 * s)));
    const int end_x = std::min(fine_.Width(), static_cast<int>(std::ceil(x1 * s)));
    const int end_y = std::min(fine_.Height(), static_cast<int>(std::ceil(y1 * s)));
    for (int sy = first_y; sy < end_y; ++sy) {
      for (int sx = first_x; sx < end_x; ++sx) {
        if (inside((sx + 0.5) / s, (sy + 0.5) / s)) fine_.Set(sx, sy, colour);
      }
    }
  }

  void Fill(Rgb colour) { FillRect(0, 0, Width(), Height(), colour); }

  void FillRect(double x0, double y0, double x1, double y1, Rgb colour) {
    Paint(x0, y0, x1, y1, colour, [](double, double) { return true; });
  }

  void FillRoundRect(double x0, double y0, double x1, double y1, double radius, Rgb colour) {
    Paint(x0, y0, x1, y1, colour,
          [=](double x, double y) { return InRoundRect(x, y, x0, y0, x1, y1, radius); });
  }

  // A frame `thickness` wide inside the box.
  void StrokeRoundRect(double x0, double y0, double x1, double y1, double radius, double thickness,
                       Rgb colour) {
    const double inner_radius = std::max(0.0, radius - thickness);
    Paint(x0, y0, x1, y1, colour, [=](double x, double y) {
      return InRoundRect(x, y, x0, y0, x1, y1, radius) &&
             !InRoundRect(x, y, x0 + thickness, y0 + thickness, x1 - thickness, y1 - thickness, inner_radius);
    });
  }

  void FillCircle(Point centre, double radius, Rgb colour) {
    Paint(centre.x - radius, centre.y - radius, centre.x + radius, centre.y + radius, colour,
          [=](double x, double y) { return std::hypot(x - centre.x, y - centre.y) <= radius; });
  }

  // A ring centred on `radius`.
  void StrokeCircle(Point centre, double radius, double thickness, Rgb colour) {
    StrokeArc(centre, radius, thickness, 0, 360, colour);
  }

  // Angles in degrees, counter-clockwise from three o'clock as seen on screen; the arc runs from `from`
  // counter-clockwise to `to`. Round ends.
  void StrokeArc(Point centre, double radius, double thickness, double from, double to, Rgb colour) {
    const double half = thickness / 2;
    const double outer = radius + half;
    const double sweep = std::fmod(to - from + 720.0, 360.0);
    const bool full = to - from >= 360.0;
    Paint(centre.x - outer, centre.y - outer, centre.x + outer, centre.y + outer, colour,
          [=](double x, double y) {
            const double distance = std::hypot(x - centre.x, y - centre.y);
            if (distance < radius - half || distance > outer) return false;
            if (full) return true;
            const double angle = std::atan2(centre.y - y, x - centre.x) * 180.0 / std::numbers::pi;
            return std::fmod(angle - from + 720.0, 360.0) <= sweep;
          });
    if (!full) {
      FillCircle(OnCircle(centre, radius, from), half, colour);
      FillCircle(OnCircle(centre, radius, to), half, colour);
    }
  }

  // Round ends.
  void Line(Point a, Point b, double thickness, Rgb colour) {
    const double half = thickness / 2;
    Paint(std::min(a.x, b.x) - half, std::min(a.y, b.y) - half, std::max(a.x, b.x) + half,
          std::max(a.y, b.y) + half, colour, [=](double x, double y) {
            return DistanceToSegment({x, y}, a, b) <= half;
          });
  }

  // Even-odd rule, so a polygon may be given in either winding.
  void FillPolygon(std::span<const Point> corners, Rgb colour) {
    if (corners.size() < 3) return;
    double x0 = corners[0].x, y0 = corners[0].y, x1 = x0, y1 = y0;
    for (const Point& p : corners) {
      x0 = std::min(x0, p.x);
      y0 = std::min(y0, p.y);
      x1 = std::max(x1, p.x);
      y1 = std::max(y1, p.y);
    }
    Paint(x0, y0, x1, y1, colour, [corners](double x, double y) {
      bool inside = false;
      for (std::size_t i = 0, j = corners.size() - 1; i < corners.size(); j = i++) {
        const Point& p = corners[i];
        const Point& q = corners[j];
        if ((p.y > y) != (q.y > y) && x < (q.x - p.x) * (y - p.y) / (q.y - p.y) + p.x) inside = !inside;
      }
      return inside;
    });
  }

  // Top left corner of the first letter at (x, y); each font pixel becomes `scale` x `scale` pixels.
  // A letter the font lacks is a mistake in the drawing code, so it throws.
  void Text(double x, double y, int scale, std::string_view text, Rgb colour) {
    for (const char letter : text) {
      const auto rows = FindGlyph(letter);
      if (!rows) throw std::invalid_argument(std::string("no glyph for '") + letter + "'");
      for (int row = 0; row < kGlyphHeight; ++row) {
        for (int column = 0; column < kGlyphWidth; ++column) {
          if ((*rows)[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] != '#') continue;
          FillRect(x + column * scale, y + row * scale, x + (column + 1) * scale, y + (row + 1) * scale,
                   colour);
        }
      }
      x += kGlyphAdvance * scale;
    }
  }

  // Text centred on x.
  void CentredText(double centre_x, double y, int scale, std::string_view text, Rgb colour) {
    Text(std::round(centre_x - TextWidth(text) * scale / 2.0), y, scale, text, colour);
  }

  // Each output pixel is the mean of its samples.
  Image Picture() const {
    constexpr int s = kSamplesPerPixel;
    Image out(Width(), Height());
    for (int y = 0; y < Height(); ++y) {
      for (int x = 0; x < Width(); ++x) {
        int r = 0, g = 0, b = 0;
        for (int dy = 0; dy < s; ++dy) {
          for (int dx = 0; dx < s; ++dx) {
            const Rgb p = fine_.At(x * s + dx, y * s + dy);
            r += p.r;
            g += p.g;
            b += p.b;
          }
        }
        constexpr int n = s * s;
        out.Set(x, y,
                {static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                 static_cast<std::uint8_t>((b + n / 2) / n)});
      }
    }
    return out;
  }

  static Point OnCircle(Point centre, double radius, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    return {centre.x + radius * std::cos(a), centre.y - radius * std::sin(a)};
  }

 private:
  static bool InRoundRect(double x, double y, double x0, double y0, double x1, double y1, double radius) {
    if (x < x0 || x > x1 || y < y0 || y > y1) return false;
    const double dx = std::max({x0 + radius - x, 0.0, x - (x1 - radius)});
    const double dy = std::max({y0 + radius - y, 0.0, y - (y1 - radius)});
    return dx * dx + dy * dy <= radius * radius;
  }

  static double DistanceToSegment(Point p, Point a, Point b) {
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double length2 = vx * vx + vy * vy;
    const double t = length2 == 0 ? 0 : std::clamp(((p.x - a.x) * vx + (p.y - a.y) * vy) / length2, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * vx), p.y - (a.y + t * vy));
  }

  Image fine_;
};

}  // namespace lumivane::assets
