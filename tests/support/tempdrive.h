#pragma once
// Test fixtures shared by every suite.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "platform/headless/scriptdialogs.h"

namespace testsupport {

// Puts every global of the program's libraries (settings, record files, materials, bend types,
// line checks, core) and every hook between them back to its start value, as a fresh program
// has them before start-up. A fixture that changes any of them calls this in SetUp and
// TearDown (tempdrive does both), so no test sees what another left behind.
void resetglobals();

// A fresh drives root for one test: drive C: and D: are empty folders under a temporary
// folder that is removed afterwards. Every global is reset (resetglobals) when it is made and
// again when it goes.
class tempdrive {
 public:
  tempdrive();
  ~tempdrive();
  tempdrive(const tempdrive&) = delete;
  tempdrive& operator=(const tempdrive&) = delete;
  const std::string& root() const { return root_; }  // host folder of the drives root
  // Host path of a Windows path on this root.
  std::string host(const std::string& winpath) const;
  // Writes a file (bytes as given) at a Windows path, making its folders.
  void write(const std::string& winpath, const std::string& bytes) const;
  std::string read(const std::string& winpath) const;

 private:
  std::string root_;
  std::string previousroot_;
};

// Installs scripted dialogs for the lifetime of the object; the destructor restores the
// previous ones. At the end of a test, EXPECT_TRUE(d->done()) << d->transcripttext().
class scripteddialogs {
 public:
  scripteddialogs();
  ~scripteddialogs();
  platform::headless::scriptdialogs* operator->() { return impl_.get(); }
  platform::headless::scriptdialogs& get() { return *impl_; }

 private:
  std::shared_ptr<platform::headless::scriptdialogs> impl_;
  std::shared_ptr<platform::dialogs> previous_;
};

}  // namespace testsupport
