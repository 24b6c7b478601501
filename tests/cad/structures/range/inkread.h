#pragma once
// The independent ink reader (inkread.py beside this header) over a drawing the program saves:
// what it finds, as the window or a stroke font draws the drawing. A test that uses it names the
// script by TRILK_INKREAD (its source file's compile definition, tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/cad.h"
#include "platform/paths.h"
#include "support/command.h"
#include "support/tempdrive.h"

#ifndef TRILK_INKREAD
#error "TRILK_INKREAD names the reader's script (tests/CMakeLists.txt)"
#endif

namespace rangetest {

// The findings in a drawing saved at host (its pieces file, when there is one, beside it as
// host.pieces), read as mode ("window" or "stroke") draws it, one a line, sorted. With
// TRILK_INKREAD_KEEP set, a copy of both files goes to that folder, named after the test.
inline std::string inkreadfile(const std::string& host, const std::string& mode) {
  if (const char* keep = std::getenv("TRILK_INKREAD_KEEP")) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string file = std::string(test ? test->name() : "drawing") + "-" + host.substr(host.find_last_of('/') + 1);
    for (char& c : file)
      if (c == ' ' || c == '/') c = '_';
    const std::string copy = std::string(keep) + "/" + file;
    std::ofstream(copy) << std::ifstream(host).rdbuf();
    if (std::ifstream pieces(host + ".pieces"); pieces) std::ofstream(copy + ".pieces") << pieces.rdbuf();
  }
  const std::string out = testsupport::pythonoutput(std::string(TRILK_INKREAD) + " " + mode + " " + host);
  const std::string first = "== " + host + "\n";
  if (out.rfind(first, 0) != 0) return "the reader did not read the drawing:\n" + out;
  return out.substr(first.size());
}

// The drawing saved by the program at C:\INK\<name>.DXF on the drive, its pieces file beside it
// when pieces is given ("units in" or "units mm", then a line a piece: "N CALLNO SIZE LENGTH" or
// "N CALLNO SIZE bent MARK"), read as mode draws it (inkreadfile); host, when given, gets the
// saved file's host path.
inline std::string inkreadfindings(const testsupport::tempdrive& drive, const platform::cad::document& doc,
                                   const std::string& name, const std::string& mode, const std::string& pieces = "",
                                   std::string* host = nullptr) {
  const std::string winpath = "C:\\INK\\" + name + ".DXF";
  drive.write(winpath, "");
  const platform::fileresult saved = platform::cad::savedxf(doc, winpath);
  if (!saved.ok) return "not saved: " + saved.error + "\n";
  const std::string file = platform::hostpath(winpath);
  if (!pieces.empty()) std::ofstream(file + ".pieces") << pieces;
  if (host) *host = file;
  return inkreadfile(file, mode);
}

}  // namespace rangetest
