/*
 * Answers the program's requests to its surroundings with Qt: dialogs, clipboard, screen measures,
 * wait cursor and the language of Qt's own texts. Both file dialogs are set up separately and then
 * share one routine that carries values from the model into the dialog and, if accepted, back
 * again. Every dialog passes through the same replaceable runner. The object remembers the last
 * chosen folder, the busy state and the installed translator, so repeated calls with the same
 * state change nothing.
 */
#include "gui/qt_front_end.h"

#include <QApplication>
#include <QClipboard>
#include <QCoreApplication>
#include <QCursor>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMargins>
#include <QMessageBox>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include "gui/file_filter.h"

namespace lumivane::gui {

QtFrontEnd::QtFrontEnd(DialogRunner run_dialog) : run_dialog_(std::move(run_dialog)) {
  // An empty function is replaced here, so later calls can use the runner without testing it.
  if (!run_dialog_) run_dialog_ = [](QDialog& dialog) { return dialog.exec(); };
}

void QtFrontEnd::ShowMessageBox(const std::string& text) {
  QMessageBox box(QMessageBox::Critical, QApplication::applicationName(), QString::fromStdString(text),
                  QMessageBox::Ok, QApplication::activeWindow());
  run_dialog_(box);
}

void QtFrontEnd::SetClipboardText(const std::string& text) {
  QApplication::clipboard()->setText(QString::fromStdString(text));
}

bool QtFrontEnd::RunFileDialog(vcl::TFileDialog& model, QFileDialog& dialog) {
  // The widget-based dialog: the same on every desktop, and one a test can fill in.
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  // An empty title, filter or extension leaves the dialog's own default in place.
  if (!model.Title.empty()) dialog.setWindowTitle(QString::fromStdString(model.Title));
  const QStringList filters = QtNameFilters(model.Filter);
  if (!filters.isEmpty()) dialog.setNameFilters(filters);
  if (!model.DefaultExt.empty()) dialog.setDefaultSuffix(QString::fromStdString(model.DefaultExt));
  // The folder the model names, else the one of the last file chosen, else the working folder; the
  // proposed name is proposed there, whatever folder a name from an earlier choice carried.
  const QString folder = !model.InitialDir.empty() ? QString::fromStdString(model.InitialDir)
                         : !last_folder_.isEmpty() ? last_folder_
                                                   : QDir::currentPath();
  dialog.setDirectory(folder);
  if (!model.FileName.empty()) {
    // Only the last part of the name is kept: with folder /data and FileName /old/a.txt the dialog
    // proposes /data/a.txt.
    const QString name = QFileInfo(QString::fromStdString(model.FileName)).fileName();
    dialog.selectFile(QDir(folder).filePath(name));
  }
  // Cancelling returns before anything is written, so the model's file names and the remembered
  // folder stay as they were.
  if (run_dialog_(dialog) != QDialog::Accepted) return false;
  const QStringList chosen = dialog.selectedFiles();
  if (chosen.isEmpty()) return false;
  // Shared by the open and save dialogs: a file opened in one folder makes that folder the start
  // of the next save if the model names none.
  last_folder_ = QFileInfo(chosen.front()).absolutePath();
  // Files is replaced rather than added to, and FileName then repeats its first entry.
  model.Files.clear();
  for (const QString& file : chosen) model.Files.push_back(file.toStdString());
  model.FileName = model.Files.front();
  return true;
}

bool QtFrontEnd::ExecuteOpenDialog(vcl::TOpenDialog& dialog) {
  QFileDialog qt_dialog(QApplication::activeWindow());
  qt_dialog.setAcceptMode(QFileDialog::AcceptOpen);
  qt_dialog.setFileMode(QFileDialog::ExistingFile);
  return RunFileDialog(dialog, qt_dialog);
}

bool QtFrontEnd::ExecuteSaveDialog(vcl::TSaveDialog& dialog) {
  QFileDialog qt_dialog(QApplication::activeWindow());
  qt_dialog.setAcceptMode(QFileDialog::AcceptSave);
  qt_dialog.setFileMode(QFileDialog::AnyFile);
  return RunFileDialog(dialog, qt_dialog);
}

vcl::TScreenSize QtFrontEnd::ScreenSize() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  // Without a screen the caller gets a value-initialised size.
  if (screen == nullptr) return {};
  return {screen->size().width(), screen->size().height()};
}

vcl::TWorkArea QtFrontEnd::WorkArea() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return {};
  const QRect available = screen->availableGeometry();
  QMargins frame;
  bool measured = false;
  for (const QWidget* window : QApplication::topLevelWidgets()) {
    // Equal outer and inner rectangles mean no frame is known for this window, so it cannot be
    // measured.
    if (!window->isVisible() || window->frameGeometry() == window->geometry()) continue;
    const QRect outer = window->frameGeometry();
    const QRect inner = window->geometry();
    // Each margin is the distance between the outer and inner edge: an outer top of 100 and an
    // inner top of 130 give a top margin of 30.
    frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                     outer.bottom() - inner.bottom());
    measured = true;
    break;
  }
  if (!measured) {
    const QStyle* style = QApplication::style();
    const int border = style->pixelMetric(QStyle::PM_DefaultFrameWidth);
    // The title bar adds to the top margin only.
    frame = QMargins(border, style->pixelMetric(QStyle::PM_TitleBarHeight) + border, border, border);
  }
  const QRect inside = available.marginsRemoved(frame);
  return {inside.left(), inside.top(), inside.width(), inside.height()};
}

void QtFrontEnd::FormShown(vcl::TForm& form) {
  if (on_form_shown_) on_form_shown_(form);
}

void QtFrontEnd::ShowProgress() {
  if (on_show_progress_) on_show_progress_();
  // The widgets' updates wait as update requests of their windows; delivering only those paints the
  // changes and runs nothing the user or a timer asked for.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
}

void QtFrontEnd::SetBusy(bool busy) {
  // Qt stacks override cursors. Two pushes for a repeated true would need two restores, and one
  // false would leave the wait cursor showing; this test keeps it to one push and one restore.
  if (busy == busy_) return;
  busy_ = busy;
  if (busy) {
    QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
  } else {
    QGuiApplication::restoreOverrideCursor();
  }
}

void QtFrontEnd::LanguageShown(std::string_view language_code) {
  // Any code other than ENU counts as Chinese.
  const bool chinese = language_code != "ENU";
  // The held translator doubles as the record of the current state.
  if (chinese == (qt_chinese_ != nullptr)) return;
  if (!chinese) {
    // Taken out of the application before it is destroyed.
    QCoreApplication::removeTranslator(qt_chinese_.get());
    qt_chinese_.reset();
    return;
  }
  // Qt's translations (qt6-translations-l10n); without them Qt's texts stay English.
  auto translator = std::make_unique<QTranslator>();
  // A failed load leaves qt_chinese_ null, so the next call for Chinese tries again.
  if (!translator->load(QStringLiteral("qtbase_zh_CN"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
    return;
  QCoreApplication::installTranslator(translator.get());
  // The application does not own an installed translator, so it must be kept alive here; moving
  // the pointer leaves the object at the same address.
  qt_chinese_ = std::move(translator);
}

}  // namespace lumivane::gui
