// The icons of an image list as Qt shows them, loaded once per file.
#pragma once

#include <QIcon>
#include <filesystem>

#include "vcl/comctrls.h"

namespace lumivane::gui {

// Holds the icon last asked for, so that a view redrawn often does not read its file again.
class IconCache {
 public:
  // The icon at index of list; an empty icon when there is none.
  const QIcon& Icon(const vcl::TImageList* list, int index);

 private:
  std::filesystem::path path_;
  QIcon icon_;
};

}  // namespace lumivane::gui
