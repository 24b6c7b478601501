#pragma once
// A drawing made by an independent DXF writer (ezdxf), opened and saved by the program and read
// back by ezdxf: the fixture of the tests of drawings from other CAD programs.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/cad.h"
#include "platform/paths.h"
#include "support/command.h"
#include "support/tempdrive.h"

namespace testsupport {

class ezdxftrip : public ::testing::Test {
 protected:
  testsupport::tempdrive drive;
  void SetUp() override { std::filesystem::create_directories(platform::hostpath("C:\\DWG\\X.DXF") + "/.."); }
  // What the python script prints, run with the file's host path as its argument.
  std::string python(const std::string& script, const std::string& winpath) {
    const std::string file = drive.root() + "/script.py";
    std::ofstream(file) << "import sys, ezdxf\n" << script;
    return testsupport::pythonoutput(file + " " + platform::hostpath(winpath));
  }
  // The drawing made by the script, opened into d.
  void made(const std::string& make, platform::cad::document& d) {
    EXPECT_EQ(python(make, "C:\\DWG\\MADE.DXF"), "");
    const platform::fileresult r = platform::cad::opendxf("C:\\DWG\\MADE.DXF", d);
    EXPECT_TRUE(r.ok) << r.error;
  }
  // What the check prints of d as saved, its audit's error count last.
  std::string saved(const platform::cad::document& d, const std::string& check) {
    EXPECT_TRUE(platform::cad::savedxf(d, "C:\\DWG\\SAVED.DXF").ok);
    // Every save is a drawing the program opens again.
    platform::cad::document again;
    const platform::fileresult back = platform::cad::opendxf("C:\\DWG\\SAVED.DXF", again);
    EXPECT_TRUE(back.ok) << back.error;
    return python("doc = ezdxf.readfile(sys.argv[1])\n" + check + "print('errors', len(doc.audit().errors))\n",
                  "C:\\DWG\\SAVED.DXF");
  }
  // The drawing made by the script, opened into d and saved again; what the check prints of the
  // saved file, its audit's error count last.
  std::string roundtrip(const std::string& make, platform::cad::document& d, const std::string& check) {
    made(make, d);
    return saved(d, check);
  }
};

}  // namespace testsupport
