#pragma once
// What a shell command prints on its standard output, whole ("" when it cannot be started).
#include <cstdio>
#include <string>

namespace testsupport {

inline std::string commandoutput(const std::string& command) {
  std::string out;
  if (FILE* p = ::popen(command.c_str(), "r")) {
    char buf[4096];
    for (std::size_t got; (got = std::fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, got);
    ::pclose(p);
  }
  return out;
}

}  // namespace testsupport
