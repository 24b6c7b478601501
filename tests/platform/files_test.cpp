// Leftovers of killed writes, case folding of the code page's letters, overlong names.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/paths.h"
#include "support/tempdrive.h"

namespace {

namespace fs = std::filesystem;

std::string hostname() {
  // The buffer starts as zeros and its last byte is kept out of the call, so the name stays
  // terminated even when gethostname cuts it short.
  char buf[256] = {};
  gethostname(buf, sizeof buf - 1);
  return buf;
}

// A process id that no longer runs: a child that has ended and been reaped.
pid_t endedprocess() {
  pid_t child = fork();
  // _exit leaves without running exit handlers or flushing the stdio buffers copied from the test
  // process.
  if (child == 0) _exit(0);
  int status = 0;
  // Until it is reaped, an ended child is a zombie whose id still counts as existing, so the wait
  // must come before the id is used as a dead one.
  waitpid(child, &status, 0);
  return child;
}

void touch(const fs::path& p) { std::ofstream(p) << "half"; }

TEST(stale_temporaries, NextWriteAndStartupRemoveOnlyThisWorkstationsDeadOnes) {
  testsupport::tempdrive drive;
  ASSERT_TRUE(platform::writeall("C:\\DATA\\JOBMAS.TXT", "old").ok);
  const fs::path folder = fs::path(drive.host("C:\\DATA\\JOBMAS.TXT")).parent_path();
  const std::string host = hostname();
  const fs::path dead = folder / (".JOBMAS.TXT.tmp." + host + "." + std::to_string(endedprocess()) + ".1");
  // The parent process stands for a writer that is still running.
  const fs::path alive = folder / (".JOBMAS.TXT.tmp." + host + "." + std::to_string(getppid()) + ".2");
  // The process has ended here, but under another host's name its id says nothing about that
  // machine.
  const fs::path elsewhere = folder / (".JOBMAS.TXT.tmp.otherhost." + std::to_string(endedprocess()) + ".3");
  const fs::path otherfile = folder / (".REL.TXT.tmp." + host + "." + std::to_string(endedprocess()) + ".4");
  for (const auto& p : {dead, alive, elsewhere, otherfile}) touch(p);

  ASSERT_TRUE(platform::writeall("C:\\DATA\\JOBMAS.TXT", "new").ok);
  EXPECT_FALSE(fs::exists(dead));
  EXPECT_TRUE(fs::exists(alive)) << "a write still running";
  EXPECT_TRUE(fs::exists(elsewhere)) << "another workstation's";
  EXPECT_TRUE(fs::exists(otherfile)) << "a write of another file removes nothing of it";

  // The count is 1 because the second write already took the dead one, and the live one and the
  // other host's stay.
  EXPECT_EQ(platform::removestaletemporaryfiles("C:\\DATA"), 1);
  EXPECT_FALSE(fs::exists(otherfile));
  EXPECT_TRUE(fs::exists(alive));
  EXPECT_EQ(drive.read("C:\\DATA\\JOBMAS.TXT"), "new");
}

// A file replaced by a whole write or a rename leaves the new file and nothing beside it, large
// or small, at once.
TEST(replaced_files, OnlyTheNewFileIsLeft) {
  testsupport::tempdrive drive;
  const std::string big(3u << 20, 'x');
  const struct {
    const char* name;
    bool rename;
    std::size_t size;
  } cases[] = {{"DRAWING.DXF", false, big.size()}, {"LIST.DEX", true, big.size()}, {"SMALL.TXT", false, 10}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string target = std::string("C:\\DWG\\") + c.name;
    // Old and new have the same length but different letters, so only the content tells them
    // apart.
    const std::string old = big.substr(0, c.size), replacement = std::string(c.size, 'n');
    ASSERT_TRUE(platform::writeall(target, old).ok);
    if (c.rename) {
      ASSERT_TRUE(platform::writeall("C:\\DWG\\NEWER.DEZ", replacement).ok);
      ASSERT_TRUE(platform::renamefile("C:\\DWG\\NEWER.DEZ", target).ok);
    } else {
      ASSERT_TRUE(platform::writeall(target, replacement).ok);
    }
    EXPECT_TRUE(drive.read(target) == replacement);
    const fs::path folder = fs::path(drive.host(target)).parent_path();
    // The iterator also yields dot files, so a leftover temporary or an unrenamed NEWER.DEZ would
    // make this 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
    // The next case counts the same folder and needs it empty.
    ASSERT_TRUE(platform::deletefile(target).ok);
  }
}

TEST(case_folding, CodePageLettersMatchIgnoringCase) {
  testsupport::tempdrive drive;
  // The literal is split because a hex escape takes every hex digit that follows, here the 1 too.
  ASSERT_TRUE(platform::writeall("C:\\DATA\\\xc9" "1.REL", "x").ok);  // É1.REL
  EXPECT_TRUE(platform::fileexists("C:\\data\\\xe9" "1.rel"));      // é1.rel
  EXPECT_TRUE(platform::wildcardmatch("\xe9*", "\xc9" "1.REL"));
  EXPECT_EQ(platform::foldcase('\xe9'), '\xc9');
  // Most capitals lie 0x20 below their small letter, as E9 to C9, but the capital of FF is 9F; DF
  // is the sharp s.
  EXPECT_EQ(platform::foldcase('\xff'), '\x9f');
  EXPECT_EQ(platform::foldcase('\xf7'), '\xf7') << "the division sign is no letter";
}

TEST(overlong_names, EveryStepFailsAndNoneThrows) {
  testsupport::tempdrive drive;
  // One component of 300 characters exceeds the 255 bytes that common Linux file systems allow.
  const std::string p = "C:\\" + std::string(300, 'N') + "\\F.TXT";
  std::string bytes;
  std::vector<std::string> lines;
  EXPECT_NO_THROW({
    EXPECT_FALSE(platform::makefolders(p).ok);
    EXPECT_FALSE(platform::writeall(p, "x").ok);
    EXPECT_FALSE(platform::appendline(p, "x").ok);
    EXPECT_FALSE(platform::readall(p, bytes).ok);
    EXPECT_FALSE(platform::readlines(p, lines).ok);
    EXPECT_FALSE(platform::createexclusive(p, "x").ok);
    EXPECT_FALSE(platform::copyfile(p, "C:\\X.TXT").ok);
    EXPECT_FALSE(platform::renamefile(p, "C:\\X.TXT").ok);
    EXPECT_FALSE(platform::fileexists(p));
    EXPECT_TRUE(platform::listfiles(p).empty());
  });
}

}  // namespace
