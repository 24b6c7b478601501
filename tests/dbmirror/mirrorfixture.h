#pragma once
// The fixture of the mirror's suite: each test runs once per database engine, on a fresh temp
// drive with the mirror switched on, the scripted dialogs installed and the seven tables freshly
// made. Engines: "sqlite" (the embedded default in the temp drive's data folder),
// "postgresql" (the test program's own server, tests/support/pgcluster.h) and "odbc" (that
// server through the psqlODBC driver, when it is installed).
//
//   class jobstable : public testsupport::mirrortest {};
//   TEST_P(jobstable, ...) { ... }
//   TRILK_MIRROR_BACKENDS(jobstable);
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/database.h"
#include "support/tempdrive.h"

namespace testsupport {

// The engines this machine can run the suite on.
std::vector<std::string> mirrorbackends();

class mirrortest : public ::testing::TestWithParam<std::string> {
 protected:
  tempdrive drive;
  scripteddialogs dialogs;
  std::string connectiontext;  // what EDBconnectstring.txt names ("" for the embedded default)

  void SetUp() override;
  void TearDown() override;
  // A connection of the test's own, for setting up rows and checking them; fails the test
  // when it cannot be opened.
  std::unique_ptr<platform::db::connection> connect();
  // Runs a statement on a connection of the test's own; fails the test when it fails.
  void sql(const std::string& statement, const std::vector<platform::db::value>& params = {});
  // The number of rows a query on the test's own connection gives.
  long long countrows(const std::string& query, const std::vector<platform::db::value>& params = {});
};

}  // namespace testsupport

#define TRILK_MIRROR_BACKENDS(suite)                                                                  \
  INSTANTIATE_TEST_SUITE_P(engines, suite, ::testing::ValuesIn(::testsupport::mirrorbackends()), \
                           [](const ::testing::TestParamInfo<std::string>& i) { return i.param; })
