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

// The drawing saved by the program at winpath on the drive, its pieces file beside it when
// pieces is given ("units in" or "units mm", then a line a piece: "N CALLNO SIZE LENGTH" or
// "N CALLNO SIZE bent MARK"), read as mode ("window" or "stroke") draws it: the findings, one a
// line, sorted. With TRILK_INKREAD_KEEP set, a copy of both files goes to that folder, named
// after the test and name.
inline std::string inkreadfindings(const testsupport::tempdrive& drive, const platform::cad::document& doc,
                                   const std::string& name, const std::string& mode, const std::string& pieces = "") {
  const std::string winpath = "C:\\INK\\" + name + ".DXF";
  drive.write(winpath, "");
  const platform::fileresult saved = platform::cad::savedxf(doc, winpath);
  if (!saved.ok) return "not saved: " + saved.error + "\n";
  const std::string host = platform::hostpath(winpath);
  if (!pieces.empty()) std::ofstream(host + ".pieces") << pieces;
  if (const char* keep = std::getenv("TRILK_INKREAD_KEEP")) {
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string copy = std::string(keep) + "/" + (test ? test->name() : "drawing") + "-" + name;
    for (char& c : copy)
      if (c == ' ' || c == '/') c = '_';
    std::ofstream(copy + ".dxf") << std::ifstream(host).rdbuf();
    if (!pieces.empty()) std::ofstream(copy + ".dxf.pieces") << pieces;
  }
  const std::string out = testsupport::pythonoutput(std::string(TRILK_INKREAD) + " " + mode + " " + host);
  const std::string first = "== " + host + "\n";
  if (out.rfind(first, 0) != 0) return "the reader did not read the drawing:\n" + out;
  return out.substr(first.size());
}

}  // namespace rangetest
