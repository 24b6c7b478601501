// The calls the program asks of the desktop are kept for the tests to read, but a long run
// keeps only the latest of them.
#include <gtest/gtest.h>

#include <string>

#include "platform/os.h"

TEST(recordedcalls, aLongRunKeepsOnlyTheLatest) {
  platform::recordedcalls().clear();
  platform::setsoundplayer(nullptr);
  for (int i = 0; i < 5000; ++i) platform::playsound(platform::sound::beep);
  platform::playsound(platform::sound::error);
  const auto& calls = platform::recordedcalls();
  EXPECT_LE(calls.size(), 1024u);
  EXPECT_GE(calls.size(), 512u);
  EXPECT_EQ(calls.back(), "sound:error");
  EXPECT_EQ(calls[calls.size() - 2], "sound:beep");
  platform::recordedcalls().clear();
}
