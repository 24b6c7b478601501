#pragma once
// A throwaway PostgreSQL server for the tests: a cluster made with initdb in a temporary
// folder, started on a free loopback port (as the unprivileged user "nobody" when the tests
// run as root, since the server refuses root), with one database created in it. It is made on
// first use and stopped and deleted when the test program ends. Missing server binaries are a
// failure with a clear message, never a silent skip.
#include <memory>
#include <string>

namespace testsupport {

class pgcluster {
 public:
  // The shared server of this test program, started on first use. When it cannot be started,
  // ok() is false and error() says why (gtest callers FAIL with it).
  static pgcluster& shared();

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  int port() const { return port_; }
  const std::string& user() const { return user_; }
  const std::string& dbname() const { return dbname_; }
  // "PostgreSQL;host=127.0.0.1 port=<port> dbname=<db> user=<user>"
  std::string connectiontext() const;
  // The ODBC form for the psqlODBC driver; empty when the driver is not installed.
  std::string odbcconnectiontext() const;
  // Where the psqlODBC driver library is, "" when it is not installed.
  static std::string odbcdriverpath();

  // A server of the caller's own, for tests that stop or freeze it (the shared one stays up
  // for every other test).
  static std::unique_ptr<pgcluster> own();
  // Stops the server (fast shutdown) and starts it again on the same port.
  bool stopserver();
  bool startserver();
  // Freezes (SIGSTOP) or thaws (SIGCONT) every process of the server: a host that stops
  // answering without closing its connections.
  bool freeze(bool frozen);

  ~pgcluster();
  pgcluster(const pgcluster&) = delete;
  pgcluster& operator=(const pgcluster&) = delete;

 private:
  pgcluster();
  bool start();
  void stop();

  bool ok_ = false;
  std::string error_;
  std::string bindir_, folder_, datadir_, runas_, options_;
  std::string user_ = "trilk", dbname_ = "trilkmirror";
  int port_ = 0;
};

}  // namespace testsupport
