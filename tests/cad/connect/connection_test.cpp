// The connection to the drawing application: the first connection and no other, the class
// name with its suffix, the failures that end the program, the window brought to the front and
// the cancel of a running command.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "connectfixture.h"

namespace {

// Connects through a finder supplied by the test, so that each lookup of the drawing application
// can succeed or fail as wanted. The finder notes every class name asked for, hands out the queued
// answers first and after them the application itself. Results are read from cad::cn, the recorded
// exit codes and the dialog transcript. An expected message box has to be scripted before the call
// that shows it, and the inherited TearDown fails if one is left over.
class connection : public testsupport::connectfixture {
 protected:
  std::vector<std::string> asked;  // class names looked up, "+" for a new instance
  // Lookups answered in turn; past the end: the program's application.
  std::vector<cad::applicationlookup> answers;
  void SetUp() override {
    // The base resets the application, so the finder is put in after it.
    connectfixture::SetUp();
    platform::cad::setapplicationfinder([this](const std::string& name, bool create) {
      asked.push_back((create ? "+" : "") + name);
      // With the queue empty every lookup succeeds; a test of lasting failure must therefore queue
      // enough answers.
      if (answers.empty()) return cad::applicationlookup{&platform::cad::app(), 0, ""};
      auto a = answers.front();
      answers.erase(answers.begin());
      return a;
    });
  }
  // A null application with an error number; the number matters, as 13 ends the attempts at once
  // and 429 allows more with AutoCAD.
  static cad::applicationlookup failed(std::int32_t error, const std::string& why) { return {nullptr, error, why}; }
};

TEST_F(connection, connectsOnceWithTheStartingBoxAndShowsTheApplication) {
  cad::cadconnectifneeded();
  EXPECT_TRUE(cad::cn.cadconnected);
  EXPECT_EQ(cad::cn.icadapp, &platform::cad::app());
  EXPECT_TRUE(platform::cad::app().visible);
  EXPECT_EQ(dialogs->transcripttext(), "  displaybox: Starting ICAD\n");
  EXPECT_EQ(dialogs->hourglassdepth(), 0);
  cad::cadconnectifneeded();  // connected: no sound, no box, no lookup
  EXPECT_EQ(dialogs->transcript().size(), 1u);
  // One name without a "+": the running instance was found, so no new one was asked for.
  EXPECT_EQ(asked, std::vector<std::string>{"ICAD.application"});
}

TEST_F(connection, autocadClassNameCarriesTheTrimmedSuffix) {
  struct row {
    std::string suffix, classname;
  };
  // The suffix loses its outer blanks and trailing zero bytes. The length 5 keeps the two zeros in
  // the string; built from the literal alone it would stop after ".16".
  for (const row& r : {row{"", "AutoCAD.Application"}, row{" .24 ", "AutoCAD.Application.24"},
                       row{std::string(".16\0\0", 5), "AutoCAD.Application.16"}}) {
    // While connected no lookup is made, so each row has to start unconnected.
    cad::resetconnection();
    asked.clear();
    cad::cg.isintellicadhost = 0;
    cad::cg.acadclasssuffix = r.suffix;
    cad::cadconnectifneeded();
    EXPECT_EQ(asked, std::vector<std::string>{r.classname}) << r.suffix;
    EXPECT_EQ(cad::cn.acadapp, &platform::cad::app());
  }
  EXPECT_NE(dialogs->transcripttext().find("displaybox: Starting ACAD"), std::string::npos);
}

TEST_F(connection, interfaceMismatchTriesOnceAndEndsTheProgram) {
  for (bool icad : {true, false}) {
    cad::resetconnection();
    asked.clear();
    exits.clear();
    screensclosed = 0;
    cad::cg.isintellicadhost = icad ? -1 : 0;
    // Set anew in each pass: IntelliCAD uses one answer, AutoCAD both, one for the running and one
    // for a new instance. An answer left from the first pass is thereby dropped.
    answers = {failed(13, "Type mismatch"), failed(13, "Type mismatch")};
    dialogs->expectmsgbox("Invalid CAD Version Identifier").expectmsgbox("Must Terminate TrilkCAD.\r\nIf you repeatedly");
    cad::Cadconnect("");
    EXPECT_TRUE(cad::cn.cadconnectfailed);
    EXPECT_FALSE(cad::cn.cadconnected);
    EXPECT_EQ(asked.size(), icad ? 1u : 2u) << "one try only";
    // The recorder only notes the exit code and returns, so the test can go on after the program's
    // end.
    EXPECT_EQ(exits, std::vector<int>{0}) << "every form unloaded: the program ends";
    EXPECT_EQ(screensclosed, 1);
    ASSERT_TRUE(dialogs->done()) << dialogs->transcripttext();
  }
  // A failed connection saves nothing afterwards.
  cad::ddsaveandmaybeclose(true, true);
  EXPECT_FALSE(platform::fileexists(cad::backupdwgfolder()));
}

TEST_F(connection, autocadThatCannotBeHadIsTriedSixTimes) {
  cad::cg.isintellicadhost = 0;
  // Six tries with two lookups each use exactly 12 answers; a thirteenth lookup would get the
  // application and connect.
  answers.assign(12, failed(429, "ActiveX component can't create object"));
  dialogs->expectmsgbox("ActiveX component can't create object").expectmsgbox("Must Terminate TrilkCAD.");
  cad::Cadconnect("");
  EXPECT_EQ(asked.size(), 12u) << "six tries of the running and a new instance";
  EXPECT_TRUE(cad::cn.cadconnectfailed);
}

TEST_F(connection, intellicadThatCannotBeHadIsSaidOnceAndTheProgramGoesOn) {
  answers = {failed(429, "not running"), failed(429, "cannot start")};
  // The failure to find a running instance stays silent; only the text from the new instance is
  // shown.
  dialogs->expectmsgbox("cannot start");
  cad::Cadconnect("");
  // The connected flag is set although the application is null, so code that draws must check the
  // pointer and not rely on the flag.
  EXPECT_TRUE(cad::cn.cadconnected);
  EXPECT_FALSE(cad::cn.cadconnectfailed);
  EXPECT_EQ(cad::cn.icadapp, nullptr);
  // Without an application every drawing step does nothing.
  cad::setDDtoactivedocument("1234-1");
  cad::thisdwgfinishsetup();
  cad::ddsaveandmaybeclose(false, false);
  EXPECT_FALSE(cad::cadcurrentdoc());
  EXPECT_FALSE(cad::zcadsetfocus());
}

TEST_F(connection, focusIsTriedFourTimesFiftyMillisecondsApart) {
  int tries = 0;
  bool answer = false;
  platform::cad::app().activatewindow = [&](const std::string& caption) {
    EXPECT_EQ(caption, platform::cad::app().caption);
    ++tries;
    return answer;
  };
  cad::cadconnectifneeded();
  // Cleared after connecting, so that only the tries and waits of the calls below are counted.
  tries = 0;
  waits().clear();
  EXPECT_FALSE(cad::zcadsetfocus());
  EXPECT_EQ(tries, 4);
  // Four tries have three gaps between them; there is no wait after the last one.
  EXPECT_EQ(waits(), (std::vector<double>{0.05, 0.05, 0.05}));
  answer = true;
  tries = 0;
  EXPECT_TRUE(cad::zcadsetfocus());
  EXPECT_EQ(tries, 1);
  // The button goes through the same.
  cad::installcadconnection();
  // The count goes from 1 to 2: the button made one try, which succeeded.
  detailing::actionhooks.cmdCadsetfocus_Click();
  EXPECT_EQ(tries, 2);
  // With no window to bring forward the button says so.
  answer = false;
  dialogs->expectmsgbox("There is no drawing window to bring to the front");
  detailing::actionhooks.cmdCadsetfocus_Click();
  EXPECT_TRUE(dialogs->done()) << dialogs->transcripttext();
}

TEST_F(connection, cancelSendsThreeEscapesOnlyToABusyIntellicad) {
  struct row {
    bool icad;
    std::int32_t cmdactive;
    bool sent;
  };
  for (const row& r : {row{true, 1, true}, row{true, 0, false}, row{false, 1, false}}) {
    // A fresh application brings a fresh scripted picker, so the transcript holds this row's
    // prompts alone.
    platform::cad::resetapp();
    cad::resetconnection();
    cad::cg.isintellicadhost = r.icad ? -1 : 0;
    cad::cadconnectifneeded();
    auto doc = platform::cad::app().add("A.DXF");
    doc->setvariable("CMDACTIVE", r.cmdactive);
    // Both hosts get the same document, so the last row differs from the first only in the host
    // preference: AutoCAD is sent nothing even while a command runs.
    cad::cn.icaddoc = cad::cn.acaddoc = doc;
    cad::zcadcancelcmd();
    const auto& t = picks().transcript;
    EXPECT_EQ(t, r.sent ? std::vector<std::string>{"prompt: \x1b\x1b\x1b"} : std::vector<std::string>{})
        << r.icad << " " << r.cmdactive;
  }
}

}  // namespace
