#pragma once
// Steps run at the same moment by copies of the program as processes of their own (forked, each
// with its own memory, as two workstations on one drive have), started together and waited for.
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <vector>

#include <gtest/gtest.h>

namespace testsupport {

// Each step runs in a forked child; all of them wait until every child is there, then go at
// once. The answers are the steps' results (-1 for a child that did not end well).
inline std::vector<int> atonce(const std::vector<std::function<int()>>& steps) {
  int go[2], back[2];
  EXPECT_EQ(::pipe(go), 0);
  EXPECT_EQ(::pipe(back), 0);
  std::vector<pid_t> pids;
  std::vector<int> answers(steps.size(), -1);
  std::vector<int> results;
  for (std::size_t i = 0; i < steps.size(); ++i) {
    int result[2];
    EXPECT_EQ(::pipe(result), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
      ::close(go[1]);
      ::close(result[0]);
      char c = 0;
      if (::write(back[1], &c, 1) != 1 || ::read(go[0], &c, 1) != 0) ::_exit(8);  // the start: go closed
      const int answer = steps[i]();
      ::_exit(::write(result[1], &answer, sizeof answer) == sizeof answer ? 0 : 9);
    }
    ::close(result[1]);
    pids.push_back(pid);
    results.push_back(result[0]);
  }
  ::close(back[1]);
  for (std::size_t i = 0; i < steps.size(); ++i) {
    char c = 0;
    EXPECT_EQ(::read(back[0], &c, 1), 1);
  }
  ::close(back[0]);
  ::close(go[0]);
  ::close(go[1]);  // every child goes
  for (std::size_t i = 0; i < pids.size(); ++i) {
    int answer = -1;
    if (::read(results[i], &answer, sizeof answer) == sizeof answer) answers[i] = answer;
    ::close(results[i]);
    int status = 0;
    ::waitpid(pids[i], &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) answers[i] = -1;
  }
  return answers;
}

}  // namespace testsupport
