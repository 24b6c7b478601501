#pragma once
// The save lock as the previous build of the program takes it, for tests of a shop that updates
// one workstation at a time: the lock file opened, or made exclusively (empty) where it is
// missing; one lock over the whole file on its open description, not waited for; the path then
// checked to name the file locked. A take whose lock is refused removes the file it made, by its
// path. The holder writes its text over the file's and, at its step's end, removes the file
// while the path still names it. Each point between two of its calls goes through pause, so a
// stepping test can stop it there.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <string>

namespace testsupport {

struct oldsavelock {
  std::string host;  // the lock file's host path
  std::function<void(const char*)> pause = [](const char*) {};
  int fd = -1;

  enum class took { taken, held, failed };
  took take() {
    for (int round = 0; round < 1000; ++round) {
      bool made = false;
      int f = ::open(host.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
      made = f >= 0;
      if (f < 0 && errno != EEXIST) return took::failed;
      if (f < 0) f = ::open(host.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
      if (f < 0) {
        if (errno == ENOENT) continue;
        return took::failed;
      }
      struct stat opened {};
      if (::fstat(f, &opened) != 0) {
        ::close(f);
        return took::failed;
      }
      pause(made ? "old made" : "old opened");
      struct flock l {};
      l.l_type = F_WRLCK;
      l.l_whence = SEEK_SET;
      if (::fcntl(f, F_OFD_SETLK, &l) != 0) {
        if (made) ::unlink(host.c_str());
        ::close(f);
        return took::held;
      }
      pause("old locked");
      struct stat named {};
      if (::lstat(host.c_str(), &named) == 0 && S_ISREG(named.st_mode) && named.st_ino == opened.st_ino &&
          named.st_dev == opened.st_dev) {
        fd = f;
        return took::taken;
      }
      ::close(f);
    }
    return took::failed;
  }
  void name(const std::string& text) const {
    if (::ftruncate(fd, 0) == 0 && ::pwrite(fd, text.data(), text.size(), 0) < 0) return;
  }
  void release() {
    if (fd < 0) return;
    struct stat opened {}, named {};
    if (::fstat(fd, &opened) == 0 && ::lstat(host.c_str(), &named) == 0 && S_ISREG(named.st_mode) &&
        opened.st_ino == named.st_ino) {
      pause("old removing");
      ::unlink(host.c_str());
    }
    ::close(fd);
    fd = -1;
  }
  ~oldsavelock() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace testsupport
