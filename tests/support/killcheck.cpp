/*
 * Runs a move over and over in forked children, ends each at a chosen point and sorts the files
 * found afterwards into whole, undone or split. killeverywhere first profiles one complete run to
 * learn its steps and bytes, and takes the snapshots to compare with. For each kill point it then
 * resets the files, arms the hooks of store::movetrial in the child, runs the command, and lets
 * the parent do the repair and compare. The hooks are set only in children, so the parent's own
 * copy stays as it was.
 */
#include "support/killcheck.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "platform/files.h"
#include "store/moves/moves.h"

namespace testsupport {

namespace fs = std::filesystem;

// A folder that cannot be opened sets ec before the loop starts and gives an empty snapshot.
filesnapshot snapshotfiles(const std::string& hostfolder) {
  filesnapshot s;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(hostfolder, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    if (it->is_symlink(ec)) {
      s[it->path().lexically_relative(hostfolder).string()] = "-> " + fs::read_symlink(it->path(), ec).string();
      if (it->is_directory(ec)) it.disable_recursion_pending();
      continue;
    }
    if (!it->is_regular_file(ec)) continue;
    std::ifstream in(it->path(), std::ios::binary);
    std::ostringstream b;
    b << in.rdbuf();
    s[it->path().lexically_relative(hostfolder).string()] = b.str();
  }
  return s;
}

void restorefiles(const std::string& hostfolder, const filesnapshot& s) {
  // Only files are removed; emptied directories stay, and do not show in a later snapshot, which
  // lists no directories.
  for (const auto& [rel, bytes] : snapshotfiles(hostfolder))
    if (!s.count(rel)) fs::remove(fs::path(hostfolder) / rel);
  for (const auto& [rel, bytes] : s) {
    const fs::path p = fs::path(hostfolder) / rel;
    fs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
  }
}

std::vector<std::string> differ(const filesnapshot& a, const filesnapshot& b) {
  std::vector<std::string> out;
  for (const auto& [k, v] : a)
    if (!b.count(k) || b.at(k) != v) out.push_back(k);
  for (const auto& [k, v] : b)
    if (!a.count(k)) out.push_back(k);
  return out;
}

int inchild(const std::function<int()>& fn) {
  // Output still buffered here would be copied into the child, which could print it a second time.
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    int code = 1;
    try {
      code = fn();
    } catch (...) {
      // An exception must not unwind into the parent's test code, so it becomes status 1.
      code = 1;
    }
    ::_exit(code);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

std::string killpoint::describe() const {
  std::string s;
  if (step != nostep) s += " before step " + std::to_string(step);
  if (inside != nostep) s += " inside step " + std::to_string(inside);
  if (byte != nobyte) s += " at byte " + std::to_string(byte);
  if (failat != nostep) s += " failing at step " + std::to_string(failat);
  if (undo != nostep) s += " before put-back " + std::to_string(undo);
  if (powercut) s += afterend ? " by a power cut after it answered" : " by a power cut";
  return s.empty() ? " (not killed)" : s;
}

namespace {
// Status 9 is how killeverywhere tells a planned end from a command that went wrong.
[[noreturn]] void die(bool powercut) {
  if (powercut) platform::powercut();
  ::_exit(9);
}
}  // namespace

// Fields left at nostep or nobyte hold the largest value of their type, which no real step or byte
// count reaches, so one set of hooks serves all kinds of kill point.
void armkill(const killpoint& p) {
  if (p.powercut) platform::powercuttrial(true);
  store::movetrial.beforestep = [p](std::size_t k, const store::move::step&) {
    if (k == p.step) die(p.powercut);
    if (k == p.failat) return platform::fileresult::failure("No space left on device");
    return platform::fileresult::success();
  };
  store::movetrial.aftercheck = [p](std::size_t k, const store::move::step&) {
    if (k == p.inside) die(p.powercut);
  };
  store::movetrial.afterbytes = [p](std::uint64_t written) {
    // At or above, not equal: the count can jump past the chosen byte between two calls.
    if (written >= p.byte) die(p.powercut);
  };
  store::movetrial.beforeundo = [p](std::size_t undone) {
    if (undone == p.undo) die(p.powercut);
    return platform::fileresult::success();
  };
}

moveprofile profilemove(const std::function<int()>& run) {
  // The child counts in its own copy of memory, so the totals come back through a pipe.
  int fds[2];
  if (::pipe(fds) != 0) return {};
  const int status = inchild([&] {
    ::close(fds[0]);
    std::uint64_t counts[2] = {0, 0};
    store::movetrial.beforestep = [&](std::size_t k, const store::move::step&) {
      // Steps count from 0: a move of three steps calls this with 0 to 2 and its commit with 3,
      // leaving 4.
      counts[0] = k + 1;
      return platform::fileresult::success();
    };
    store::movetrial.afterbytes = [&](std::uint64_t w) { counts[1] = w; };
    const int code = run();
    if (::write(fds[1], counts, sizeof counts) != sizeof counts) return 8;
    return code;
  });
  ::close(fds[1]);
  std::uint64_t counts[2] = {0, 0};
  const bool got = ::read(fds[0], counts, sizeof counts) == sizeof counts;
  ::close(fds[0]);
  // A failed run gives zero steps, which killeverywhere reports as a run that did not go as
  // expected.
  if (status != 0 || !got) return {};
  return {static_cast<std::size_t>(counts[0]), counts[1]};
}

killtally killeverywhere(const killplan& plan) {
  killtally t;
  plan.reset();
  const moveprofile prof = profilemove(plan.run);
  if (prof.steps == 0) {
    t.split.push_back(plan.name + ": the whole run did not go as expected");
    return t;
  }
  // The profiling child finished its work on the real files, so this is the finished state.
  const filesnapshot after = plan.take();
  plan.reset();
  const filesnapshot before = plan.take();
  // A fixed seed repeats the same kill points from one test run to the next.
  std::mt19937 random(plan.seed);
  auto check = [&](const killpoint& p) {
    plan.reset();
    const int status = inchild([&] {
      armkill(p);
      const int code = plan.run();
      if (p.afterend) die(true);
      return code;
    });
    plan.start();
    const filesnapshot now = plan.take();
    ++t.runs;
    // Status 0 is accepted too, since a point may lie beyond what the run reaches. With failat set
    // the command may answer anything, so only the files are judged.
    if (status != 9 && status != 0 && p.failat == nostep) {
      t.split.push_back(plan.name + " killed" + p.describe() + ": the child answered " + std::to_string(status));
      return;
    }
    // Once the command has answered, being put back is not good enough: the files must equal the
    // finished state.
    if (p.afterend && now != after) {
      std::string names;
      for (const std::string& n : differ(now, after)) names += " " + n;
      t.split.push_back(plan.name + p.describe() + " lost what it had finished; differs in:" + names);
    } else if (now == after && p.failat == nostep) {
      ++t.whole;
    } else if (now == before) {
      ++t.undone;
    } else {
      std::string names;
      for (const std::string& n : differ(now, before)) names += " " + n;
      t.split.push_back(plan.name + " killed" + p.describe() + " is split; differs from before in:" + names);
    }
  };
  // Whole passes are made, so the total can exceed plan.kills. With 4 steps and put-backs but no
  // power cuts a pass is 5 + 3 + 6 + 3 = 17 runs, and 110 kills take 7 passes, 119 runs.
  while (t.runs < plan.kills) {
    // The last k equals prof.steps, which no hook call reaches: that run completes and counts as
    // whole.
    for (std::size_t k = 0; k <= prof.steps; ++k) {
      killpoint p;
      p.step = k;
      check(p);
      // Inside the step, its save locks held: the next start finds them left behind.
      if (k + 1 < prof.steps) {
        killpoint in;
        in.inside = k;
        check(in);
      }
    }
    for (int i = 0; i < 6; ++i) {
      killpoint p;
      p.byte = random() % (prof.bytes + 1);
      check(p);
    }
    if (plan.putbacks)
      for (std::size_t fail = 1; fail < prof.steps; ++fail) {
        killpoint p;
        p.failat = fail;
        p.undo = random() % fail;
        check(p);
      }
    if (plan.powercuts) {
      killpoint done;
      done.powercut = done.afterend = true;
      check(done);
    }
    if (plan.powercuts)
      for (int i = 0; i < 4; ++i) {
        killpoint p;
        p.powercut = true;
        // Odd rounds cut the power before a step, even ones at a byte offset.
        if (i % 2) p.step = random() % (prof.steps + 1);
        else p.byte = random() % (prof.bytes + 1);
        check(p);
      }
    if (t.runs == 0) break;
  }
  plan.reset();
  return t;
}

}  // namespace testsupport
