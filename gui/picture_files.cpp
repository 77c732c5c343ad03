#include "gui/picture_files.h"

#include <QByteArray>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <utility>

namespace lumivane::gui {

QPixmap ReadPicture(const std::filesystem::path& path) {
  const QString name = QString::fromStdString(path.string());
  // A reader allowed to detect the format asks every installed image plug-in whether it knows the file
  // (each one loaded from disk, jpeg with its codec library), even when it is given the format: a few
  // milliseconds at start. Told to take the format as given, it goes straight to Qt's own reader.
  const QFileInfo file(name);
  const QByteArray suffix = file.suffix().toLower().toLatin1();
  if (file.exists() && (suffix == "bmp" || suffix == "png")) {
    QImageReader reader(name, suffix);
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    if (!image.isNull()) return QPixmap::fromImage(std::move(image));
  }
  return QPixmap(name);
}

}  // namespace lumivane::gui
