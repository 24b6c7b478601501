// The lock keys as the program reads and flips them: on an X display the keyboard's own Caps,
// Num and Scroll Lock (through XKB), offscreen the program's own three states.
#include <gtest/gtest.h>

#include <QGuiApplication>

#include "detailing/calculatorskeys.h"
#include "platform/os.h"
#include "platform/qt/qtkeys.h"
#include "support/qtapp.h"

namespace {

using platform::lockkey;

TEST(lockkeys, eachToggleFlipsItsKeyAloneAndASecondPutsItBack) {
  testsupport::qtapp();
  platform::qt::installqtkeys();
  const bool x = QGuiApplication::platformName() == "xcb";
  for (const lockkey key : {lockkey::capslock, lockkey::numlock, lockkey::scrolllock}) {
    SCOPED_TRACE(static_cast<int>(key));
    const bool caps = platform::lockkeyon(lockkey::capslock), num = platform::lockkeyon(lockkey::numlock),
               scroll = platform::lockkeyon(lockkey::scrolllock);
    const bool was = platform::lockkeyon(key);
    if (!x) {
      EXPECT_FALSE(was) << "offscreen the keys start off";
    }
    platform::togglelockkey(key);
    EXPECT_EQ(platform::lockkeyon(key), !was);
    if (key != lockkey::capslock) {
      EXPECT_EQ(platform::lockkeyon(lockkey::capslock), caps);
    }
    if (key != lockkey::numlock) {
      EXPECT_EQ(platform::lockkeyon(lockkey::numlock), num);
    }
    if (key != lockkey::scrolllock) {
      EXPECT_EQ(platform::lockkeyon(lockkey::scrolllock), scroll);
    }
    platform::togglelockkey(key);
    EXPECT_EQ(platform::lockkeyon(key), was);
  }
  // The program's own readers answer as the keys stand.
  const bool caps = detailing::capslockison() != 0;
  EXPECT_EQ(caps, platform::lockkeyon(lockkey::capslock));
  detailing::capslocktoggle();
  EXPECT_EQ(detailing::capslockison() != 0, !caps);
  detailing::capslocktoggle();
  EXPECT_EQ(detailing::capslockison() != 0, caps);
  platform::setlockkeyreader(nullptr);
  platform::setlockkeytoggler(nullptr);
}

}  // namespace
