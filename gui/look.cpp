/*
 * Translates the model's colours and fonts into Qt's and dresses the whole application in them.
 * ApplyDarkLook installs the style, builds a palette from the model's system colours through
 * ToQColor and sets a default font from ToQFont, which takes its families from FontFamiliesFor.
 * The conversions keep no state, so they serve single controls equally well.
 */
#include "gui/look.h"

#include <QApplication>
#include <QPalette>
#include <array>
#include <cstdint>
#include <cstdlib>

#include "gui/program_style.h"

namespace lumivane::gui {
namespace {

struct FamilyMapping {
  std::string_view model_name;
  const char* family;
};

// Windows faces the windows name, mapped to families a Debian machine has.
constexpr std::array kFamilies{
    FamilyMapping{"MS Sans Serif", "DejaVu Sans"},
    FamilyMapping{"MS Shell Dlg", "DejaVu Sans"},
    FamilyMapping{"MS Shell Dlg 2", "DejaVu Sans"},
    FamilyMapping{"Tahoma", "DejaVu Sans"},
    FamilyMapping{"Arial", "DejaVu Sans"},
    FamilyMapping{"Verdana", "DejaVu Sans"},
    FamilyMapping{"Courier New", "DejaVu Sans Mono"},
    FamilyMapping{"Times New Roman", "DejaVu Serif"},
    FamilyMapping{"宋体", kCjkFamily},
    FamilyMapping{"SimSun", kCjkFamily},
    FamilyMapping{"微软雅黑", kCjkFamily},
    FamilyMapping{"Microsoft YaHei", kCjkFamily},
};

}  // namespace

QColor ToQColor(vcl::TColor color) {
  // Red is in the lowest byte, then green, then blue: an rgb of 0xFF8000 gives red 0, green 128
  // and blue 255.
  const auto rgb = static_cast<std::uint32_t>(vcl::ColorToRgb(color));
  return QColor(static_cast<int>(rgb & 0xFFu), static_cast<int>((rgb >> 8) & 0xFFu),
                static_cast<int>((rgb >> 16) & 0xFFu));
}

// Qt tries the families in the order listed. A name found in the table, matched whole and by case,
// gives its substitute; another name gives itself and then DejaVu Sans. The CJK family ends the
// list unless it is there already, so "Tahoma" gives DejaVu Sans and then kCjkFamily.
QStringList FontFamiliesFor(std::string_view name) {
  QStringList families;
  for (const auto& mapping : kFamilies) {
    if (mapping.model_name == name) families << QString::fromUtf8(mapping.family);
  }
  if (families.isEmpty()) {
    if (!name.empty()) families << QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    families << QStringLiteral("DejaVu Sans");
  }
  if (!families.contains(QString::fromUtf8(kCjkFamily))) families << QString::fromUtf8(kCjkFamily);
  return families;
}

QFont ToQFont(const vcl::TFont& font) {
  QFont out;
  out.setFamilies(FontFamiliesFor(font.Name));
  // The sign is dropped, so -11 and 11 both give 11 pixels. Zero keeps Qt's default size, as a
  // pixel size must be above zero.
  if (font.Height != 0) out.setPixelSize(std::abs(font.Height));
  out.setBold(font.Bold);
  out.setStyleHint(QFont::SansSerif);
  return out;
}

void ApplyDarkLook(QApplication& application) {
  // The application takes ownership of the style.
  application.setStyle(new ProgramStyle);
  const QColor face = ToQColor(vcl::clBtnFace);
  const QColor window = ToQColor(vcl::clWindow);
  const QColor text = ToQColor(vcl::clWindowText);
  const QColor button_text = ToQColor(vcl::clBtnText);
  const QColor highlight = ToQColor(vcl::clHighlight);
  QPalette palette;
  palette.setColor(QPalette::Window, face);
  palette.setColor(QPalette::WindowText, text);
  palette.setColor(QPalette::Base, window);
  palette.setColor(QPalette::AlternateBase, face);
  palette.setColor(QPalette::Text, text);
  palette.setColor(QPalette::Button, face);
  palette.setColor(QPalette::ButtonText, button_text);
  palette.setColor(QPalette::ToolTipBase, face);
  palette.setColor(QPalette::ToolTipText, text);
  palette.setColor(QPalette::PlaceholderText, face.lighter(200));
  palette.setColor(QPalette::Highlight, highlight);
  palette.setColor(QPalette::HighlightedText, QColor(Qt::white));
  palette.setColor(QPalette::Light, face.lighter(160));
  palette.setColor(QPalette::Midlight, face.lighter(130));
  palette.setColor(QPalette::Mid, face.darker(130));
  palette.setColor(QPalette::Dark, face.darker(160));
  palette.setColor(QPalette::Shadow, QColor(Qt::black));
  // These follow the calls above because a colour set without a group fills every group, Disabled
  // included, and would overwrite them.
  palette.setColor(QPalette::Disabled, QPalette::Text, text.darker(180));
  palette.setColor(QPalette::Disabled, QPalette::WindowText, text.darker(180));
  palette.setColor(QPalette::Disabled, QPalette::ButtonText, button_text.darker(180));
  QApplication::setPalette(palette);
  QFont font = ToQFont(vcl::TFont{});
  // Overrides any size that ToQFont took from the default TFont.
  font.setPixelSize(13);
  QApplication::setFont(font);
}

}  // namespace lumivane::gui
