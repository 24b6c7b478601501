// trilkcad: the detailing program. Builds the Qt application, installs the Qt platform layer
// and the program's hooks, then starts (start.cpp): the program drive is looked for, the setup
// preferences read (a new drive gets its default files) and the detailing screen shown. The
// program drive away or preferences that cannot be read end the start with a message; the
// program's one way out on a file error is detailing::orderlyshutdown. The program ends when the
// detailing screen closes (after asking to save), never because some other window closed while
// the screen was hidden for a pick.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "installall.h"
#include "start.h"

namespace {

bool isset(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

// A platform the user named (QT_QPA_PLATFORM or Qt's -platform argument) is always taken.
bool platformchosen(int argc, char** argv) {
  if (isset("QT_QPA_PLATFORM")) return true;
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-platform") == 0 || std::strcmp(argv[i], "--platform") == 0 ||
        std::strncmp(argv[i], "-platform=", 10) == 0 || std::strncmp(argv[i], "--platform=", 11) == 0)
      return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  // --quit: start-up check for scripts: the preferences and tables are read and the moves a
  // killed copy left are put back; otherwise the screen's own load reads them when it opens.
  const bool quit = argc > 1 && std::string(argv[1]) == "--quit";
  // Without a desktop Qt's default platform cannot start and aborts with advice that does not
  // help. The start-up check shows no window and runs as well offscreen; the program itself
  // says what it needs.
  if (!platformchosen(argc, argv) && !isset("DISPLAY") && !isset("WAYLAND_DISPLAY")) {
    if (quit) {
      ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    } else {
      std::fprintf(stderr,
                   "trilkcad: TrilkCAD needs a desktop (an X11 or Wayland display) and neither DISPLAY nor "
                   "WAYLAND_DISPLAY is set; to try it without one: bash scripts/xrun.sh build/app/trilkcad\n");
      return 2;
    }
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName("TrilkCAD");
  installall();
  return startprogram(quit);
}
