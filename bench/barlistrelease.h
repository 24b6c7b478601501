#pragma once
// What the bar list benchmarks share: a 10,000-line release (a third of its lines bent), a
// drive with the standard materials, and the bar list printed into the page model as the
// program prints it.
#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "lines/bundles.h"
#include "materials/materials.h"
#include "platform/paths.h"
#include "printing/barlist/barlist.h"
#include "printing/pages.h"

namespace benchrelease {

inline std::vector<store::barline> releaselines() {
  std::vector<store::barline> lines(1);
  const char* sizes[] = {"4", "5", "6", "8"};
  for (int i = 0; i < 10000; ++i) {
    store::barline l;
    l.qty = 2 + i % 17;
    l.szgr = sizes[(i / 250) % 4];
    l.taglen = 480 + (i % 40) * 12;
    l.mark = "M" + std::to_string(i + 1);
    if (i % 3 == 0) {
      l.typ = "17";
      l.dim[1] = 48;
      l.dim[2] = l.taglen - 96;
    }
    lines.push_back(l);
  }
  return lines;
}

// The program's drives under root, the system folder made, the standard materials loaded.
inline void setupdrive(const std::filesystem::path& root) {
  std::filesystem::create_directories(root / "C" / "TRILK97" / "SYSTEM");
  platform::setdrivesroot(root.string());
  std::vector<materials::materialrecord> rows = materials::standardmaterials();
  std::copy(rows.begin(), rows.end(), materials::mg.materials.begin() + 1);
  materials::setmaterialcount();
  settings::gs.parmslines[1] = std::string(40, ' ') + "C:";
  // The longest-bar texts append the line checks' weight summary (off here, as by default).
  lines::installweighthooks();
}

// The bar list of the lines in that style, imperial, into printing::lastdocument; with numbered
// set a bar list number on every page (setup line 37, which the setup file keeps).
inline void printrelease(std::vector<store::barline>& lines, std::int16_t style, std::int16_t numbered) {
  std::array<std::string, 11> notes{};
  printing::resetbarlist();
  printing::bls.options.barliststyle = style;
  printing::bls.options.lengthsimperial = printing::bls.options.weightsimperial = -1;
  settings::gs.parmsline28 = style;
  settings::gs.parmsline37 = numbered;
  printing::printbarlist(lines, "", "J1", "R1", "C", "JOB", "USE", "", "", "", "", "", notes, 0, 0, store::stg.curjob,
                         store::stg.currelease);
}

}  // namespace benchrelease
