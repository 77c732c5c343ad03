// Reading the program's picture files (bitmaps of buttons, tabs and image lists, the window icon).
#pragma once

#include <QPixmap>
#include <filesystem>

namespace lumivane::gui {

// The picture in the file at path; a null pixmap when it cannot be read. A .bmp or .png file is read
// by Qt's own reader for that format, so that no installed image plug-in is loaded to ask whether it
// knows the file; any other file, or one whose contents are not what its name says, is read the
// usual way, by its contents.
QPixmap ReadPicture(const std::filesystem::path& path);

}  // namespace lumivane::gui
