#pragma once
// The independent DXF reader's view of a saved drawing: its audit ("errors N" first, then
// "fixes N" with a "fix" line each) and one line per model-space entity: type, handle, layer
// and the "TrilkCAD" extended data values.
#include <cstdio>
#include <fstream>
#include <string>

#include "platform/cad.h"
#include "platform/paths.h"
#include "support/command.h"
#include "support/tempdrive.h"

namespace testsupport {

inline std::string dxfaudit(const tempdrive& drive, const std::string& winpath) {
  // Every save checked here is a drawing the program opens again.
  platform::cad::document again;
  const platform::fileresult back = platform::cad::opendxf(winpath, again);
  if (!back.ok) return "the program does not open its save: " + back.error + "\n";
  const std::string script = drive.root() + "/audit.py";
  std::ofstream(script) << "import sys\n"
                           "from ezdxf import recover\n"
                           "doc, auditor = recover.readfile(sys.argv[1])\n"
                           "print('errors', len(auditor.errors))\n"
                           "print('fixes', len(auditor.fixes))\n"
                           "for f in auditor.fixes: print('fix', f.code, f.message)\n"
                           "for e in doc.modelspace():\n"
                           "    x = e.get_xdata('TrilkCAD') if e.has_xdata('TrilkCAD') else []\n"
                           "    print(e.dxftype(), e.dxf.handle, e.dxf.layer, [t.value for t in x])\n";
  return pythonoutput(script + " " + platform::hostpath(winpath));
}

}  // namespace testsupport
