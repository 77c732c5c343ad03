// The services done with Qt: the error box, the file dialogs with the model's filter, default extension
// and proposed name, and the screen size.
#include <gtest/gtest.h>

#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMessageBox>
#include <QScreen>

#include <filesystem>
#include <fstream>
#include <string>

#include "gui/qt_front_end.h"
#include "tests/gui/demo_form.h"

namespace lumivane::gui::testing {
namespace {

// What a file dialog was set up with, copied while the callback holds the dialog so that a test
// can check it once Execute has returned. Each file dialog overwrites the whole record, so it
// describes only the latest one.
struct SeenDialog {
  QStringList name_filters;
  QString default_suffix;
  QFileDialog::AcceptMode accept_mode = QFileDialog::AcceptOpen;
  QStringList proposed;
  QString directory;
};

// Runs the dialogs without a user: QtFrontEnd hands each dialog to the callback given here, which
// records it and answers from choose. The members are built in declaration order, so the records
// exist before front_end, front_end before the application that takes it, and the application
// before the form it owns.
class FrontEndTest : public ::testing::Test {
 protected:
  FrontEndTest()
      : front_end([this](QDialog& dialog) {
          // Error boxes and file dialogs arrive through the same callback and are told apart by
          // their type. The reference cast further down throws std::bad_cast for a dialog that is
          // neither.
          if (auto* box = dynamic_cast<QMessageBox*>(&dialog)) {
            box_icon = box->icon();
            box_text = box->text();
            return static_cast<int>(QMessageBox::Ok);
          }
          auto& files = dynamic_cast<QFileDialog&>(dialog);
          // Taken before selectFile below, which would replace the proposed name with the user's
          // choice. The values follow the field order of SeenDialog.
          seen = {files.nameFilters(), files.defaultSuffix(), files.acceptMode(), files.selectedFiles(),
                  files.directory().absolutePath()};
          // A cancelled dialog has still been recorded, so a test can check what was offered after
          // a cancel too.
          if (choose.isEmpty()) return static_cast<int>(QDialog::Rejected);
          files.selectFile(choose);
          return static_cast<int>(QDialog::Accepted);
        }),
        application(front_end),
        owner(application, "owner") {}

  QMessageBox::Icon box_icon = QMessageBox::NoIcon;
  QString box_text;
  SeenDialog seen;
  QString choose;  // what the user picks; empty: cancel
  QtFrontEnd front_end;
  vcl::TApplication application;
  vcl::TForm owner;
};

TEST_F(FrontEndTest, TheMessageBoxIsAnErrorBoxWithTheTextAsGiven) {
  front_end.ShowMessageBox("Property Caption does not exist");
  EXPECT_EQ(box_icon, QMessageBox::Critical);
  EXPECT_EQ(box_text, QStringLiteral("Property Caption does not exist"));
}

TEST_F(FrontEndTest, ASaveDialogProposesTheModelsNameAndFillsInTheChosenPath) {
  auto* dialog = owner.Create<vcl::TSaveDialog>("SavePatch");
  dialog->Filter = "LUMIVANE";
  dialog->DefaultExt = "LUMIVANE";
  dialog->FileName = "PATCH";
  dialog->InitialDir = std::filesystem::temp_directory_path().string();
  choose = QString::fromStdString((std::filesystem::temp_directory_path() / "PATCH.LUMIVANE").string());
  ASSERT_TRUE(dialog->Execute());
  EXPECT_EQ(seen.accept_mode, QFileDialog::AcceptSave);
  // A filter without a bar is only a label, so it gets the pattern that matches all files.
  EXPECT_EQ(seen.name_filters, QStringList{QStringLiteral("LUMIVANE (*)")});
  EXPECT_EQ(seen.default_suffix, QStringLiteral("LUMIVANE"));
  // Stops the test here if nothing was proposed, since front() on an empty list is undefined.
  ASSERT_EQ(seen.proposed.size(), 1);
  // The proposed name, with the default extension the dialog adds to it.
  EXPECT_TRUE(seen.proposed.front().endsWith(QStringLiteral("/PATCH.LUMIVANE")))
      << seen.proposed.front().toStdString();
  EXPECT_EQ(dialog->FileName, choose.toStdString());
  EXPECT_EQ(dialog->Files, std::vector<std::string>{choose.toStdString()});
}

TEST_F(FrontEndTest, AnOpenDialogTakesTheFilterAndACancelLeavesTheModelAlone) {
  auto* dialog = owner.Create<vcl::TOpenDialog>("OpenDialog1");
  // The pattern is added even to a label that already shows it, hence "firmware (*.wd) (*.wd)"
  // below, and the semicolon between patterns becomes a space.
  dialog->Filter = "firmware (*.wd)|*.wd|image|*.bin;*.IAP";
  dialog->FileName = "before";
  EXPECT_FALSE(dialog->Execute());
  EXPECT_EQ(seen.accept_mode, QFileDialog::AcceptOpen);
  EXPECT_EQ(seen.name_filters,
            (QStringList{QStringLiteral("firmware (*.wd) (*.wd)"), QStringLiteral("image (*.bin *.IAP)")}));
  EXPECT_EQ(dialog->FileName, "before");
  EXPECT_TRUE(dialog->Files.empty());

  const auto file = std::filesystem::temp_directory_path() / "lumivane-gui-open-test.bin";
  // The temporary stream is closed at the end of the statement, so the file is complete on disk
  // before the dialog selects it.
  std::ofstream(file) << "x";
  choose = QString::fromStdString(file.string());
  EXPECT_TRUE(dialog->Execute());
  EXPECT_EQ(dialog->FileName, file.string());
  std::filesystem::remove(file);
}

TEST_F(FrontEndTest, ADialogOpensInTheFolderOfTheLastFileChosenElseTheWorkingFolder) {
  // The process id keeps test runs going on at the same time out of each other's folder.
  const std::filesystem::path chosen_folder =
      std::filesystem::temp_directory_path() / ("lumivane-gui-last-folder-" + std::to_string(::getpid()));
  std::filesystem::create_directories(chosen_folder);
  auto* save = owner.Create<vcl::TSaveDialog>("SavePatch");
  auto* open = owner.Create<vcl::TOpenDialog>("OpenPatch");
  open->FileName = "PATCH";
  EXPECT_FALSE(open->Execute());
  // No file has been chosen through this front end yet, so the working folder is used.
  EXPECT_EQ(seen.directory, QDir::currentPath());

  choose = QString::fromStdString((chosen_folder / "show.LUMIVANE").string());
  save->FileName = "PATCH";
  ASSERT_TRUE(save->Execute());
  // Another dialog, whose name came from elsewhere: the folder last chosen, the name proposed there.
  open->FileName = "/somewhere/else/PATCH";
  // Back to cancelling, so the open dialog reports its folder without choosing a new one.
  choose.clear();
  EXPECT_FALSE(open->Execute());
  EXPECT_EQ(seen.directory, QString::fromStdString(chosen_folder.string()));
  ASSERT_EQ(seen.proposed.size(), 1);
  // Only the last part of /somewhere/else/PATCH survives; its folder gives way to the one last
  // chosen, although that choice was made in the save dialog.
  EXPECT_EQ(seen.proposed.front(), QString::fromStdString((chosen_folder / "PATCH").string()));
  // A cancel chose nothing: the folder stays.
  EXPECT_FALSE(save->Execute());
  EXPECT_EQ(seen.directory, QString::fromStdString(chosen_folder.string()));
  std::filesystem::remove_all(chosen_folder);
}

TEST_F(FrontEndTest, QtsOwnTextsAreChineseWhileTheWindowsShowChinese) {
  // Looks the text up again at each call, so it shows the translation in force at that moment.
  const auto ok_button = [] { return QCoreApplication::translate("QPlatformTheme", "OK"); };
  front_end.LanguageShown("CHS");
  ASSERT_TRUE(front_end.QtTextsInChinese()) << "qtbase_zh_CN not found (qt6-translations-l10n)";
  EXPECT_EQ(ok_button(), QStringLiteral("确定"));
  front_end.LanguageShown("ENU");
  EXPECT_FALSE(front_end.QtTextsInChinese());
  EXPECT_EQ(ok_button(), QStringLiteral("OK"));
}

TEST_F(FrontEndTest, TheScreenSizeIsThePrimaryScreens) {
  const QSize size = QGuiApplication::primaryScreen()->size();
  EXPECT_EQ(front_end.ScreenSize().Width, size.width());
  EXPECT_EQ(front_end.ScreenSize().Height, size.height());
}

}  // namespace
}  // namespace lumivane::gui::testing
