#pragma once
// The built program as a user starts it, for the suites that run it in its own process: where
// it stands in the build tree, a fresh folder of drives for each test, a move a killed copy left
// on them, and the shell commands (xdotool) that look at its windows.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "data/settingsstate.h"
#include "platform/paths.h"
#include "store/moves/moves.h"
#include "support/killcheck.h"

namespace apptest {

// The program beside this suite in the build tree (build/tests/test_app, build/app/trilkcad).
inline std::filesystem::path program() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "app" / "trilkcad";
}

// What a shell command writes on standard output, without its trailing line ends and blanks.
inline std::string output(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[512];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    ::pclose(p);
  }
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

// How a started program ended: by itself with its status, or not (a signal, or still running
// at the bound, when it is ended).
struct ending {
  bool exited = false;
  int status = -1;
};
inline ending endwithin(pid_t pid, std::chrono::seconds bound) {
  ending e;
  if (pid < 0) return e;
  int status = 0;
  const auto limit = std::chrono::steady_clock::now() + bound;
  pid_t done = 0;
  while ((done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < limit)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  if (done == 0) {
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
    return e;
  }
  e.exited = WIFEXITED(status);
  e.status = e.exited ? WEXITSTATUS(status) : -1;
  return e;
}

// Starts the built program with the arguments on the drives folder, each variable of env set
// (or, given no value, unset), its standard error into errfile; no core file is left behind.
inline pid_t startbuiltprogram(const std::filesystem::path& drives, const std::vector<std::string>& args,
                               const std::vector<std::pair<const char*, const char*>>& env, const std::string& errfile) {
  std::vector<std::string> argv{program().string()};
  argv.insert(argv.end(), args.begin(), args.end());
  std::vector<char*> cargv;
  for (auto& a : argv) cargv.push_back(a.data());
  cargv.push_back(nullptr);
  const std::string root = drives.string();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::setenv("TRILK_DRIVES", root.c_str(), 1);
    for (const auto& [name, value] : env)
      if (value) ::setenv(name, value, 1);
      else ::unsetenv(name);
    const rlimit nocore{0, 0};
    ::setrlimit(RLIMIT_CORE, &nocore);
    if (!std::freopen(errfile.c_str(), "w", stderr) || !std::freopen("/dev/null", "w", stdout)) ::_exit(126);
    ::execv(cargv[0], cargv.data());
    ::_exit(127);
  }
  return pid;
}

inline std::string filetext(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// A test with a fresh folder of its own (removed after), the drives of the program it starts in
// drives(), and the built program there.
class programfolder : public ::testing::Test {
 protected:
  std::filesystem::path folder;
  void SetUp() override {
    std::string name = (std::filesystem::temp_directory_path() / "trilk-program-XXXXXX").string();
    ASSERT_NE(::mkdtemp(name.data()), nullptr);
    folder = name;
    ASSERT_TRUE(std::filesystem::exists(program())) << program() << " is built with the program (target trilkcad)";
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
  }
  std::filesystem::path drives() const { return folder / "drives"; }
};

// A drawing's rename (1-1.DXF to 1-2.DXF in C:\TRILK97\DATA\CADDWGS\ of the drives under root),
// killed before its commit: its journal waits for the next start, the drawing under its new
// name. The child's status (9: the kill came).
inline int killeddrawingrename(const std::filesystem::path& root) {
  const std::string previous = platform::drivesroot();
  platform::setdrivesroot(root.string());
  const std::string from = "C:\\TRILK97\\DATA\\CADDWGS\\1-1.DXF", to = "C:\\TRILK97\\DATA\\CADDWGS\\1-2.DXF";
  std::filesystem::create_directories(root / "c" / "TRILK97" / "DATA" / "CADDWGS");
  std::ofstream(platform::hostpath(from)) << "the drawing";
  const int killed = testsupport::inchild([&] {
    settings::gs.datadrive = "C:";
    testsupport::killpoint commit;
    commit.step = 1;
    testsupport::armkill(commit);
    store::move m("Rename drawing");
    m.shift(from, to);
    return m.run().ok ? 0 : 1;
  });
  platform::setdrivesroot(previous);
  return killed;
}

}  // namespace apptest
