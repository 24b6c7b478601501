#pragma once
// How the small settings and table files treat a failing file step: repeat it after a short
// pause (a file that another workstation is writing at that moment), skip it, or pause once and
// skip. A repeated step gives up after filestepretries tries, so a read-only file or a missing
// folder never holds the program.
#include <string>
#include <vector>

#include "core/files.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace settings::filesteps {

enum class onfailure { repeat, skip, pauseandskip };

constexpr int filestepretries = 50;
constexpr float filesteppause = 0.001f;

template <class step>
bool run(onfailure how, step&& s) {
  const int tries = how == onfailure::repeat ? filestepretries : 1;
  for (int i = 0; i < tries; ++i) {
    if (s()) return true;
    if (how != onfailure::skip) core::waitseconds(filesteppause);
  }
  return false;
}

inline bool readlines(const std::string& path, std::vector<std::string>& lines, onfailure how) {
  return run(how, [&] {
    lines.clear();
    return static_cast<bool>(platform::readlines(path, lines));
  });
}

// Whole-file write (atomic: a failed write leaves the old file). The folder is made first.
inline bool writelines(const std::string& path, const std::vector<std::string>& lines, onfailure how) {
  return run(how, [&] {
    if (!core::makedirectorypath(platform::folderpart(path))) return false;
    return static_cast<bool>(platform::writelines(path, lines));
  });
}

}  // namespace settings::filesteps
