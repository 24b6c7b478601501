// The Save PDF file dialog typed at as any box: a detailer types the file's name and Enter
// straight on after the button that opens it, and the answer of the box after it: the name
// typed replaces the one offered, the PDF is written under it, and the next key answers the
// next box, at 30 ms a key and at one key a second.
#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <filesystem>
#include <string>

#include "platform/dialogs.h"
#include "printing/pages.h"
#include "printing/ui/FVSP.h"
#include "support/qtapp.h"
#include "support/qtwait.h"
#include "support/tempdrive.h"
#include "support/typing.h"

namespace {

using namespace typingroad;

TEST(savepdftyped, theNameTypedAtTheDialogNamesTheFileAndTheNextKeyAnswersTheNextBox) {
  for (int speed : {30, 1000}) {
    SCOPED_TRACE("a key every " + std::to_string(speed) + " ms");
    testsupport::qtapp();
    testsupport::tempdrive drive;
    qtboxes boxes;
    const std::filesystem::path folder = std::filesystem::path(drive.root()) / "pdfs";
    std::filesystem::create_directories(folder);
    QWidget screen;
    screen.setWindowTitle("Preview");
    screen.resize(400, 300);
    screen.show();
    screen.activateWindow();
    ASSERT_TRUE(testsupport::waitforexposed(&screen));
    ASSERT_TRUE(testsupport::waitfor([&] { return screen.isActiveWindow(); }));
    printing::document doc;
    doc.title = "Bar List";
    doc.pages.resize(1);
    keyboard keys(speed);
    boxlog seen;
    bool saved = false;
    platform::msgboxresult answer = platform::resno;
    // The whole path, as the dialog may open on the folder it was last in.
    const std::string typed = (folder / "typed.pdf").string() + "\ny";
    // A dialog the keys never reach fails the step instead of waiting for ever.
    QTimer watchdog;
    watchdog.setInterval(1000);
    int waited = 0;
    const int patience = 20 + static_cast<int>(typed.size()) * speed / 1000;
    QObject::connect(&watchdog, &QTimer::timeout, [&] {
      if (++waited < patience) return;
      if (QWidget* box = QApplication::activeModalWidget()) {
        ADD_FAILURE() << "still waiting in " << box->windowTitle().toStdString();
        box->close();
      }
    });
    watchdog.start();
    // The dialog comes as the keys start: they are typed on without waiting for it.
    QTimer::singleShot(0, &screen, [&] {
      saved = printing::savepdfas(doc, &screen);
      answer = platform::msgbox("Create asa barlist file", platform::yesno + platform::defaultbutton2, "File Creation");
    });
    typeall(keys, typed, "the file's name and the next box", &screen);
    EXPECT_EQ(seen.titles, (std::vector<std::string>{"Save PDF", "File Creation"}));
    EXPECT_TRUE(saved);
    EXPECT_TRUE(std::filesystem::is_regular_file(folder / "typed.pdf")) << "the typed name was not taken";
    EXPECT_EQ(answer, platform::resyes) << "the key after the dialog did not answer the next box";
  }
}

}  // namespace
