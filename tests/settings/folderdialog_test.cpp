// The folder search of the Qt program: host folders map back to the program's drive paths, and
// the dialog opens at the caller's start folder and answers in that form.
#include "settings/ui/folderdialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "settings/parms.h"
#include "support/qtapp.h"
#include "support/tempdrive.h"

namespace {

TEST(folderdialog, hostFoldersMapToDrivePaths) {
  testsupport::tempdrive drive;
  std::filesystem::create_directories(drive.root() + "/d/Trilk97/Data");
  struct c {
    std::string host;
    std::string expected;
  };
  for (const c& k : {c{drive.root() + "/d/Trilk97/Data", "D:\\Trilk97\\Data"},
                     c{drive.root() + "/d/Trilk97/Data/", "D:\\Trilk97\\Data"},
                     c{drive.root() + "/c", "C:\\"},
                     c{drive.root() + "/d/Trilk97/../Trilk97", "D:\\Trilk97"},
                     c{drive.root(), ""},                    // the drives folder itself
                     c{drive.root() + "/../elsewhere", ""},  // outside every drive
                     c{"/", ""},
                     c{"", ""}})
    EXPECT_EQ(settings::drivepathofhostfolder(k.host), k.expected) << k.host;
}

TEST(folderdialog, opensAtTheStartFolderAndAnswersInTheProgramsForm) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  std::filesystem::create_directories(drive.root() + "/d/TRILK97/DATA");
  settings::installfolderdialog();
  std::string caption, shownat;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    caption = dialog->windowTitle().toStdString();
    shownat = dialog->directory().absolutePath().toStdString();
    if (const char* shot = std::getenv("TRILK_SCREENSHOTS")) dialog->grab().save(QString(shot) + "/winseek.png");
    static_cast<QDialog*>(dialog)->accept();  // Choose: the folder shown
  });
  // The start folder "D:\TRILK97\" exists in another spelling of its case.
  const std::string chosen =
      settings::parmshooks.winseek("Browse for DATA DRIVE", "D:", "D:\\trilk97\\", "TRILK97");
  EXPECT_EQ(caption, "Browse for DATA DRIVE");
  EXPECT_EQ(shownat, drive.root() + "/d/TRILK97");
  EXPECT_EQ(chosen, "D:\\TRILK97");
}

TEST(folderdialog, cancelledOrAMissingStartFolder) {
  testsupport::qtapp();
  testsupport::tempdrive drive;
  std::string shownat;
  QTimer::singleShot(0, [&] {
    auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownat = dialog->directory().absolutePath().toStdString();
    dialog->reject();
  });
  EXPECT_EQ(settings::showfolderdialog("Browse", "D:", "D:\\NOWHERE\\AT\\ALL\\"), "");
  EXPECT_EQ(shownat, drive.root() + "/d") << "the nearest existing folder: the drive";
}

}  // namespace
