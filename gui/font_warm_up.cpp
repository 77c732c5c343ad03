#include "gui/font_warm_up.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace lumivane::gui {

FontWarmUp::FontWarmUp() {
  // Without an application object Qt's font database has no platform to ask (and says so).
  if (QGuiApplication::instance() == nullptr) return;
  reader_ = std::jthread([] { static_cast<void>(QFontDatabase::families()); });
}

}  // namespace lumivane::gui
