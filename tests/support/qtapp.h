#pragma once
// The one QApplication of a test program that shows screens (offscreen). It is made on first
// use and deliberately never destroyed: destroying it among the other static objects at exit
// tears Qt's own devices down in the wrong order and crashes after the tests have passed.
#include <QApplication>

namespace testsupport {

inline QApplication& qtapp() {
  static int argc = 1;
  static char name[] = "trilk-tests";
  static char* argv[] = {name, nullptr};
  if (qgetenv("QT_QPA_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication* a = new QApplication(argc, argv);
  return *a;
}

}  // namespace testsupport
