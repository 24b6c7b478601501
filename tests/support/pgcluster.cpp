/*
 * Builds a throwaway PostgreSQL server for tests: a fresh cluster in a temporary folder, listening
 * on a loopback port, with one database made in it. The constructor runs start, which goes from
 * finding the binaries through initdb and pg_ctl to createdb; on failure it leaves the reason in
 * error_ and ok_ false instead of throwing. stopserver and startserver take the same cluster down
 * and up again, and freeze halts its processes without ending them. The destructor stops the
 * server and deletes the folder. The folder, port, options and account that start settles are used
 * by all the later calls.
 */
#include "support/pgcluster.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <signal.h>
#include <unistd.h>
#include <fcntl.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace testsupport {
namespace {

// Runs a program with its arguments (no shell), output into a log file; returns its exit code.
int run(const std::vector<std::string>& argv, const std::string& logpath) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    // Opened for appending, so the output of repeated pg_ctl calls collects in one log.
    int fd = ::open(logpath.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    if (fd >= 0) {
      dup2(fd, 1);
      dup2(fd, 2);
      close(fd);
    }
    // Reading from /dev/null gives end of file at once, so a program that prompts cannot hang the
    // tests.
    int devnull = ::open("/dev/null", O_RDONLY);
    if (devnull >= 0) dup2(devnull, 0);
    std::vector<char*> args;
    // These pointers lead into argv's own strings, which live until execvp replaces the process.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execvp(args[0], args.data());
    // Reached only when execvp fails; 127 is the shell's code for a command not found. _exit skips
    // the exit handlers copied from the test process.
    _exit(127);
  }
  int status = 0;
  // A signal can interrupt the wait; only other errors give up.
  while (waitpid(pid, &status, 0) < 0)
    if (errno != EINTR) return -1;
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string readfile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The newest server installation under /usr/lib/postgresql/<version>/bin.
std::string findbindir() {
  std::vector<std::pair<int, std::string>> found;
  std::error_code ec;
  for (const auto& e : fs::directory_iterator("/usr/lib/postgresql", ec)) {
    const fs::path bin = e.path() / "bin";
    if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl"))
      found.emplace_back(std::atoi(e.path().filename().c_str()), bin.string());
  }
  if (found.empty()) return "";
  // Sorted by the number, so 16 comes after 9; as text "9" would come last.
  std::sort(found.begin(), found.end());
  return found.back().second;
}

// Asks the kernel for an unused port and gives it up again. Another process may take it before the
// server does, which is why start makes several attempts.
int freeport() {
  int s = socket(AF_INET, SOCK_STREAM, 0);
  if (s < 0) return 0;
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = 0;
  socklen_t len = sizeof a;
  int port = 0;
  if (bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 &&
      getsockname(s, reinterpret_cast<sockaddr*>(&a), &len) == 0)
    port = ntohs(a.sin_port);
  close(s);
  return port;
}

}  // namespace

pgcluster& pgcluster::shared() {
  // Built on first use and destroyed at normal process exit, which stops the server.
  static pgcluster cluster;
  return cluster;
}

pgcluster::pgcluster() { ok_ = start(); }

// A separate cluster with its own folder and port, for a test that stops or freezes its server; it
// ends with the pointer.
std::unique_ptr<pgcluster> pgcluster::own() { return std::unique_ptr<pgcluster>(new pgcluster()); }

bool pgcluster::stopserver() {
  // Fast mode disconnects the clients and shuts down in order; the data folder stays for
  // startserver.
  std::vector<std::string> argv = {bindir_ + "/pg_ctl", "-D", datadir_, "-m", "fast", "-w", "-t", "60", "stop"};
  if (!runas_.empty()) argv.insert(argv.begin(), {"runuser", "-u", runas_, "--"});
  return run(argv, folder_ + "/pg_ctl.log") == 0;
}

bool pgcluster::startserver() {
  // The options are those start settled on, so the port, and with it the connection texts, stay
  // the same.
  std::vector<std::string> argv = {bindir_ + "/pg_ctl", "-D", datadir_, "-l", folder_ + "/server.log", "-w",
                                   "-t", "60", "-o", options_, "start"};
  if (!runas_.empty()) argv.insert(argv.begin(), {"runuser", "-u", runas_, "--"});
  return run(argv, folder_ + "/pg_ctl.log") == 0;
}

bool pgcluster::freeze(bool frozen) {
  std::ifstream pidfile(datadir_ + "/postmaster.pid");
  long postmaster = 0;
  // The first line of postmaster.pid is the server's process id.
  if (!(pidfile >> postmaster) || postmaster <= 0) return false;
  std::vector<long> pids = {postmaster};
  std::error_code ec;
  // Each connection is served by a child process of the postmaster, so stopping the postmaster
  // alone would leave open connections answering. Its children are found by their parent id.
  for (const auto& e : fs::directory_iterator("/proc", ec)) {
    const std::string name = e.path().filename().string();
    if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(e.path() / "stat");
    std::string line;
    std::getline(stat, line);
    // The program name stands in parentheses and may itself hold spaces or a parenthesis, so
    // fields are counted from the last one: "4242 (postgres) S 4100" leaves "S 4100", the state
    // and the parent.
    const std::size_t close = line.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    long ppid = 0;
    if (rest >> state >> ppid && ppid == postmaster) pids.push_back(std::atol(name.c_str()));
  }
  // A backend that ends meanwhile (a connection just closed) is no failure; the postmaster is.
  bool ok = true;
  for (long pid : pids)
    if (::kill(static_cast<pid_t>(pid), frozen ? SIGSTOP : SIGCONT) != 0 && (pid == postmaster || errno != ESRCH))
      ok = false;
  return ok;
}

pgcluster::~pgcluster() { stop(); }

std::string pgcluster::connectiontext() const {
  // No password is given, because initdb sets the cluster up with trust authentication.
  return "PostgreSQL;host=127.0.0.1 port=" + std::to_string(port_) + " dbname=" + dbname_ + " user=" + user_;
}

std::string pgcluster::odbcdriverpath() {
  for (const char* p : {"/usr/lib/x86_64-linux-gnu/odbc/psqlodbcw.so", "/usr/lib/aarch64-linux-gnu/odbc/psqlodbcw.so",
                        "/usr/lib/odbc/psqlodbcw.so"})
    if (fs::exists(p)) return p;
  return "";
}

std::string pgcluster::odbcconnectiontext() const {
  const std::string driver = odbcdriverpath();
  if (driver.empty()) return "";
  return "ODBC;Driver=" + driver + ";Server=127.0.0.1;Port=" + std::to_string(port_) + ";Database=" + dbname_ +
         ";Uid=" + user_ + ";";
}

bool pgcluster::start() {
  bindir_ = findbindir();
  if (bindir_.empty()) {
    error_ = "PostgreSQL server binaries (initdb, pg_ctl) were not found under /usr/lib/postgresql/*/bin: "
             "install the package postgresql (scripts/install-deps.sh does)";
    return false;
  }
  // mkdtemp writes the chosen name over the X's, so this must be a writable array.
  char tmpl[] = "/tmp/trilk-pg-XXXXXX";
  if (!mkdtemp(tmpl)) {
    error_ = "Cannot make a temporary folder for the PostgreSQL cluster";
    return false;
  }
  folder_ = tmpl;
  datadir_ = folder_ + "/data";
  const std::string log = folder_ + "/server.log";
  std::vector<std::string> prefix;
  if (geteuid() == 0) {
    // The server refuses to run as root: the cluster belongs to nobody.
    const passwd* pw = getpwnam("nobody");
    if (!pw) {
      error_ = "The tests run as root and there is no user nobody to run the PostgreSQL server as";
      return false;
    }
    // Done before initdb, which runs as nobody and has to create the data folder in here.
    if (chown(folder_.c_str(), pw->pw_uid, pw->pw_gid) != 0) {
      error_ = "Cannot hand the cluster folder " + folder_ + " to the user nobody";
      return false;
    }
    runas_ = "nobody";
    prefix = {"runuser", "-u", "nobody", "--"};
  }
  // mkdtemp makes the folder 0700; this lets other accounts enter it.
  chmod(folder_.c_str(), 0755);
  auto as = [&](std::vector<std::string> argv) {
    argv.insert(argv.begin(), prefix.begin(), prefix.end());
    return argv;
  };
  const std::string initlog = folder_ + "/initdb.log";
  // The C locale sorts text by byte value, so query results do not depend on the machine's
  // language settings.
  if (run(as({bindir_ + "/initdb", "-D", datadir_, "-U", user_, "--auth=trust", "-E", "UTF8", "--locale=C"}),
          initlog) != 0) {
    error_ = "initdb failed:\n" + readfile(initlog);
    return false;
  }
  for (int attempt = 0; attempt < 5; ++attempt) {
    port_ = freeport();
    // The socket file goes into the cluster's own folder, not a shared system one. Turning off
    // fsync, synchronous commit and full page writes trades crash durability for speed, which data
    // deleted after the tests can afford.
    options_ = "-p " + std::to_string(port_) + " -k " + folder_ +
                                " -c listen_addresses=127.0.0.1 -c fsync=off -c synchronous_commit=off"
                                " -c full_page_writes=off";
    if (run(as({bindir_ + "/pg_ctl", "-D", datadir_, "-l", log, "-w", "-t", "60", "-o", options_, "start"}),
            folder_ + "/pg_ctl.log") == 0)
      break;
    // Zero marks a failed attempt; if it is still there after the fifth, the check below reports
    // both logs.
    port_ = 0;
  }
  if (port_ == 0) {
    error_ = "The PostgreSQL server did not start:\n" + readfile(folder_ + "/pg_ctl.log") + readfile(log);
    return false;
  }
  const std::string createlog = folder_ + "/createdb.log";
  // Run without the account prefix: it is only a client, connecting over TCP as user_.
  if (run({bindir_ + "/createdb", "-h", "127.0.0.1", "-p", std::to_string(port_), "-U", user_, dbname_}, createlog) !=
      0) {
    error_ = "createdb failed:\n" + readfile(createlog);
    return false;
  }
  return true;
}

void pgcluster::stop() {
  // Also called after a start that failed early, so an empty datadir_ or a missing pid file means
  // there is no server to stop.
  if (!datadir_.empty() && fs::exists(datadir_ + "/postmaster.pid")) {
    freeze(false);  // a frozen server hears no stop
    // Immediate mode skips the orderly shutdown, since the data is deleted next.
    std::vector<std::string> argv = {bindir_ + "/pg_ctl", "-D", datadir_, "-m", "immediate", "-w", "stop"};
    if (!runas_.empty()) argv.insert(argv.begin(), {"runuser", "-u", runas_, "--"});
    run(argv, "/dev/null");
  }
  if (!folder_.empty()) {
    std::error_code ec;
    // The error code form does not throw on a file that cannot be removed, as this runs in the
    // destructor.
    fs::remove_all(folder_, ec);
  }
}

}  // namespace testsupport
