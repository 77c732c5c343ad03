/*
 * Finds the picture's path in the image list and reads the file only when that path differs from
 * the last one.
 */
#include "gui/icons.h"

#include <QBitmap>
#include <QImage>
#include <QPixmap>

#include "gui/picture_files.h"

namespace lumivane::gui {

namespace {

// An image list draws a bitmap with its bottom-left pixel's colour left out.
QIcon IconFromBitmap(const std::filesystem::path& path) {
  QPixmap pixmap = ReadPicture(path);
  if (pixmap.isNull()) return {};
  const QImage image = pixmap.toImage();
  pixmap.setMask(pixmap.createMaskFromColor(image.pixelColor(0, image.height() - 1), Qt::MaskInColor));
  return QIcon(pixmap);
}

}  // namespace

const QIcon& IconCache::Icon(const vcl::TImageList* list, int index) {
  const vcl::TPicture* picture = list == nullptr ? nullptr : list->Find(index);
  const std::filesystem::path path = picture == nullptr ? std::filesystem::path() : picture->Path();
  if (path != path_) {
    // Kept even if the read fails, so the empty icon stays until another path is asked for.
    path_ = path;
    icon_ = path.empty() ? QIcon() : IconFromBitmap(path);
  }
  // Refers to the one cached icon: a call for another path changes it.
  return icon_;
}

}  // namespace lumivane::gui
