#pragma once
// What a shell command prints on its standard output, whole ("" when it cannot be started).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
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

// What a Python script of the independent DXF reader and writer (ezdxf) prints on its standard
// output, run by the system interpreter (the one python3-ezdxf installs for) as
// "python3 <arguments>" (the script's file and its arguments). It measures texts with ezdxf's
// own fixed metrics, never the machine's fonts (through Matplotlib, when it is installed), so
// its answers are the same on every machine; what it writes on its error output (a warning of
// any library) is not among them, and is shown in the test's log.
inline std::string pythonoutput(const std::string& arguments) {
  char errors[] = "/tmp/trilkpythonXXXXXX";
  const int fd = ::mkstemp(errors);
  if (fd >= 0) ::close(fd);
  const std::string run =
      "/usr/bin/python3 -c \"import sys, runpy, ezdxf; ezdxf.options.use_matplotlib = False; sys.argv = sys.argv[1:]; "
      "runpy.run_path(sys.argv[0], run_name='__main__')\" ";
  const std::string out = commandoutput(run + arguments + (fd >= 0 ? std::string(" 2>") + errors : std::string()));
  if (fd >= 0) {
    std::stringstream err;
    err << std::ifstream(errors).rdbuf();
    std::remove(errors);
    if (!err.str().empty()) std::cerr << "python3 " << arguments << " wrote on its error output:\n" << err.str();
  }
  return out;
}

}  // namespace testsupport
