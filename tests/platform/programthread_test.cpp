// Only the program's thread reaches the user: a box, a sound, a grid's view or a seam asked for
// from another thread is refused there and reported, and the same calls on the program's thread
// go through.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/cad.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/headless/scriptdialogs.h"
#include "platform/os.h"
#include "platform/programthread.h"
#include "platform/seam.h"

namespace {

// Runs work on a thread of its own and hands back what it threw, if anything.
std::exception_ptr onanotherthread(const std::function<void()>& work) {
  std::exception_ptr failed;
  std::thread t([&] {
    try {
      work();
    } catch (...) {
      failed = std::current_exception();
    }
  });
  t.join();
  return failed;
}

class programthread : public ::testing::Test {
 protected:
  void SetUp() override {
    boxes = std::make_shared<platform::headless::scriptdialogs>();
    boxes->allowunscripted(true);
    previous = platform::setui(boxes);
    platform::recordedcalls().clear();
    platform::setsoundplayer([this](platform::sound) { ++played; });
    seamcalls = 0;
    service = [this](int v) {
      ++seamcalls;
      return v + 1;
    };
  }
  void TearDown() override {
    platform::setoffthreadhandler(nullptr);
    platform::setsoundplayer(nullptr);
    platform::setui(previous);
    platform::recordedcalls().clear();
  }

  std::shared_ptr<platform::headless::scriptdialogs> boxes;
  std::shared_ptr<platform::dialogs> previous;
  int played = 0, seamcalls = 0;
  platform::seam<int(int)> service{"test::programthread.service"};
};

TEST_F(programthread, eachservicerefusesanotherthreadandnamesitself) {
  platform::gridmodel grid;
  grid.setmaxrows(2);
  grid.setmaxcols(2);
  int viewtold = 0;
  grid.changed = [&](platform::gridchange, int, int) { ++viewtold; };
  int windowtold = 0;
  auto& cadapp = platform::cad::app();
  const auto listener = cadapp.changed;
  cadapp.changed = [&] { ++windowtold; };
  const struct {
    const char* what;
    std::function<void()> call;
  } services[] = {
      {"a message box", [] { (void)platform::msgbox("From a helper", platform::okonly, "Helper"); }},
      {"a sound", [] { platform::playsound(platform::sound::error); }},
      {"a grid on the screen", [&] { grid.setcelltext(1, 1, "X"); }},
      {"test::programthread.service", [&] { (void)service(1); }},
      {"the drawing window", [&] { cadapp.notify(); }},
  };
  // Unhandled, as in every test, a violation throws on the thread that made it.
  for (const auto& s : services) {
    SCOPED_TRACE(s.what);
    const std::exception_ptr failed = onanotherthread(s.call);
    ASSERT_TRUE(failed);
    try {
      std::rethrow_exception(failed);
    } catch (const platform::offthreaderror& e) {
      EXPECT_EQ(e.service, s.what);
    }
  }
  // Handled, as in the program, it is reported and the call does nothing: a box takes its
  // default answer unseen, a seam gives an empty value.
  std::vector<std::string> reported;
  platform::setoffthreadhandler([&](const std::string& service) { reported.push_back(service); });
  platform::msgboxresult answer = platform::resno;
  int got = -1;
  EXPECT_FALSE(onanotherthread([&] {
    answer = platform::msgbox("Save?", platform::yesno, "Helper");
    platform::playsound(platform::sound::beep);
    grid.setcelltext(1, 2, "Y");
    got = service(41);
    cadapp.notify();
  }));
  EXPECT_EQ(reported, (std::vector<std::string>{"a message box", "a sound", "a grid on the screen",
                                                "test::programthread.service", "the drawing window"}));
  EXPECT_EQ(windowtold, 0);
  EXPECT_EQ(answer, platform::resyes);
  EXPECT_EQ(got, 0);
  EXPECT_TRUE(boxes->transcript().empty());
  EXPECT_EQ(played, 0);
  EXPECT_EQ(viewtold, 0);
  EXPECT_EQ(seamcalls, 0);
  EXPECT_TRUE(platform::recordedcalls().empty());
  // The model itself is no widget: the cell holds its text, only the view was not told.
  EXPECT_EQ(grid.celltext(1, 2), "Y");

  // The program's thread is served.
  reported.clear();
  EXPECT_TRUE(platform::onprogramthread());
  EXPECT_EQ(platform::msgbox("Save?", platform::yesno, "Main"), platform::resyes);
  platform::playsound(platform::sound::done);
  grid.setcelltext(2, 2, "Z");
  EXPECT_EQ(service(41), 42);
  cadapp.notify();
  EXPECT_EQ(windowtold, 1);
  cadapp.changed = listener;
  EXPECT_TRUE(reported.empty());
  EXPECT_EQ(boxes->transcript().size(), 1u);
  EXPECT_EQ(played, 1);
  EXPECT_EQ(viewtold, 1);
}

}  // namespace
