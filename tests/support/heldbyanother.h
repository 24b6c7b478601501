#pragma once
// Another workstation inside a save of a shared file: a forked child with a host name of its own
// holds the file's save lock from the constructor until letgo (or the end of the scope), however
// long this copy waits for it.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/files.h"
#include "store/filelock.h"

namespace testsupport {

class heldbyanother {
 public:
  explicit heldbyanother(const std::string& path, const char* host = "ws2") {
    int up[2], go[2];
    EXPECT_EQ(::pipe(up), 0);
    EXPECT_EQ(::pipe(go), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      ::close(up[0]);
      ::close(go[1]);
      ::setenv("HOSTNAME", host, 1);
      ::setenv("USER", "ben", 1);
      const platform::fileresult r = store::withsharedfile(path, [&] {
        char c = 1;
        if (::write(up[1], &c, 1) != 1) return platform::fileresult::failure("parent gone");
        while (::read(go[0], &c, 1) > 0) {
        }
        return platform::fileresult::success();
      });
      ::_exit(r.ok ? 0 : 1);
    }
    ::close(up[1]);
    ::close(go[0]);
    char c = 0;
    held_ = ::read(up[0], &c, 1) == 1;
    ::close(up[0]);
    go_ = go[1];
  }
  ~heldbyanother() { letgo(); }
  heldbyanother(const heldbyanother&) = delete;
  heldbyanother& operator=(const heldbyanother&) = delete;
  bool held() const { return held_; }
  void letgo() {
    if (go_ < 0) return;
    ::close(go_);
    go_ = -1;
    int status = 0;
    EXPECT_EQ(::waitpid(pid_, &status, 0), pid_);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }

 private:
  pid_t pid_ = -1;
  int go_ = -1;
  bool held_ = false;
};

}  // namespace testsupport
