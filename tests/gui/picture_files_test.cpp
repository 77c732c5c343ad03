// Reading picture files: by Qt's own reader where the name says BMP or PNG, by the contents otherwise.
#include "gui/picture_files.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QTemporaryDir>

namespace lumivane::gui {
namespace {

QImage Sample() {
  // The six pixels all differ and the picture is wider than high, so swapped rows, columns or
  // colour channels would show in the comparison.
  QImage image(3, 2, QImage::Format_RGB32);
  const QRgb colours[2][3] = {{qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255)},
                              {qRgb(10, 20, 30), qRgb(255, 255, 255), qRgb(0, 0, 0)}};
  for (int y = 0; y < 2; ++y) {
    for (int x = 0; x < 3; ++x) image.setPixel(x, y, colours[y][x]);
  }
  return image;
}

TEST(ReadPictureTest, ReadsEachFileWhateverItsNameSays) {
  struct Case {
    const char* name;
    const char* written_as;
  };
  // The second text decides the contents, whatever the name says: png-named.bmp holds PNG data,
  // and no-suffix gives the reader nothing but the contents to go by.
  const Case cases[] = {
      {"tab.bmp", "BMP"},       {"icon.png", "PNG"},  {"upper.BMP", "BMP"},      {"png-named.bmp", "PNG"},
      {"bmp-named.png", "BMP"}, {"no-suffix", "PNG"}, {"bitmap.picture", "BMP"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QImage sample = Sample();
  for (const Case& c : cases) {
    const QString path = dir.filePath(QString::fromLatin1(c.name));
    ASSERT_TRUE(sample.save(path, c.written_as)) << c.name;
    const QPixmap picture = ReadPicture(path.toStdString());
    ASSERT_FALSE(picture.isNull()) << c.name;
    // QImage's comparison takes the pixel format into account, so the picture is brought back to
    // the sample's format first.
    EXPECT_EQ(picture.toImage().convertToFormat(QImage::Format_RGB32), sample) << c.name;
  }
}

TEST(ReadPictureTest, AMissingOrUnreadableFileGivesANullPicture) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QFile text(dir.filePath(QStringLiteral("notes.bmp")));
  ASSERT_TRUE(text.open(QIODevice::WriteOnly));
  // The name promises a bitmap and the contents are plain text, so neither leads to a picture.
  text.write("not a picture");
  // Closing writes out what QFile still buffers, so the reader meets the full text and not an
  // empty file.
  text.close();
  EXPECT_TRUE(ReadPicture(dir.filePath(QStringLiteral("missing.png")).toStdString()).isNull());
  EXPECT_TRUE(ReadPicture(text.fileName().toStdString()).isNull());
}

}  // namespace
}  // namespace lumivane::gui
