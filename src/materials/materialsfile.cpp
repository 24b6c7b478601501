// The materials file: 150-byte records, 1500 of them, read and written whole.
#include <algorithm>

#include "core/basic.h"
#include "units/sizes.h"
#include "core/text.h"
#include "materials/materialcolumns.h"
#include "materials/materials.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/filelock.h"
#include "store/hooks.h"
#include "store/rowmerge.h"
#include "core/files.h"

namespace materials {

namespace {

materialrecord rebar(const std::string& mode, const std::string& shortname,
                     const std::string& longname, double lbsperfoot) {
  materialrecord m;
  m.category = "R";
  m.ish = mode;
  m.mat6 = core::padright(shortname, 6);
  m.mat12 = core::padright(longname, 12);
  m.wtfactor = "L ";
  m.lbsperunit = lbsperfoot;
  return m;
}

void resettable(std::size_t rows) {
  mg.materials.assign(std::max<std::size_t>(rows, materialfilerecords) + 1, materialrecord{});
  mg.materialcount = 0;
}

// Whatever came from the table before is stale once the rows change.
void tablechanged() {
  setmaterialcount();
  mg.sizegradetablemode.clear();
  core::buildfractionsizetable();
}

}  // namespace

platform::fileresult loadmaterialsfile();

std::string materialfilepath() {
  return core::trimvariant(settings::gs.datadrive) + "\\TRILK97\\DATA\\MATERIAL\\MATERIAL.TXT";
}

std::vector<materialrecord> standardmaterials() {
  // Nominal unit weights of the bar standards, pounds per foot.
  struct bar {
    const char* number;
    const char* softname;  // nullptr: no soft-metric name
    double lbs;
  };
  static const bar imperial[] = {
      {"2", nullptr, 0.167}, {"3", "10", 0.376},  {"4", "13", 0.668},  {"5", "16", 1.043},
      {"6", "19", 1.502},    {"7", "22", 2.044},  {"8", "25", 2.670},  {"9", "29", 3.400},
      {"10", "32", 4.303},   {"11", "36", 5.313}, {"14", "43", 7.650},  {"18", "57", 13.600},
      {"20", "63", 16.690}};
  // Hard-metric bars by their mass in kilograms per metre.
  struct hardbar {
    const char* size;
    double kgperm;
  };
  static const hardbar hard[] = {{"10", 0.785}, {"15", 1.570}, {"20", 2.355},  {"25", 3.925},
                                 {"30", 5.495}, {"35", 7.850}, {"45", 11.775}, {"55", 19.625}};
  const double kgpermtolbsperft = 0.3048 / 0.45359237;

  std::vector<materialrecord> rows;
  for (const bar& b : imperial)
    rows.push_back(rebar("I", b.number, std::string("#") + b.number + " REBAR", b.lbs));
  for (const bar& b : imperial)
    if (b.softname)
      rows.push_back(rebar("S", b.softname, std::string(b.softname) + "mm (#" + b.number + ")",
                           b.lbs));
  // Held in pounds per foot like every other row, unrounded, so that a metric line's weight
  // comes back as its published kilograms per metre; the screen rounds what it shows.
  for (const hardbar& h : hard)
    rows.push_back(rebar("H", h.size, std::string(h.size) + "M REBAR", h.kgperm * kgpermtolbsperft));
  // The welded wire mesh the MESH prompt names: a sheet of 8 by 20 feet and a roll of 5 by 150
  // feet of 6x6 wire, weighed by the piece (29 and 21 pounds a hundred square feet).
  struct mesh {
    const char* name;
    const char* description;
    std::int32_t sqft;
    double lbs;
  };
  static const mesh meshes[] = {{"SW2.1", "6X6 W2.1 SHT", 160, 46.4}, {"RW1.4", "6X6 W1.4 ROL", 750, 157.5}};
  for (const mesh& w : meshes) {
    materialrecord m;
    m.category = "M";
    m.mat6 = core::padright(w.name, 6);
    m.mat12 = core::padright(w.description, 12);
    m.wtfactor = "Q ";
    m.lbsperunit = w.lbs;
    m.sqftper = w.sqft;
    rows.push_back(m);
  }
  return rows;
}

void setmaterialcount() {
  std::int32_t last = 0;
  const auto rows = static_cast<std::int32_t>(mg.materials.size()) - 1;
  for (std::int32_t i = rows; i >= 1; --i)
    if (!core::isblanktext(mg.materials[static_cast<std::size_t>(i)].mat6)) {
      last = i;
      break;
    }
  mg.materialcount = last == 0 ? 0 : last + 1;
  if (static_cast<std::int32_t>(mg.materials.size()) <= mg.materialcount)
    mg.materials.resize(static_cast<std::size_t>(mg.materialcount) + 1);
  rebuildsizeindex();
}

platform::fileresult loadmaterials() {
  if (store::storehooks.isedbon() && !settings::gs.isedbreadfromflatfiles && materialshooks.edbgetmaterials) {
    resettable(0);
    materialshooks.edbgetmaterials();
    tablechanged();
    if (mg.materialcount > 0) return platform::fileresult::success();
    core::waitseconds(0.1f);
  }
  return loadmaterialsfile();
}

platform::fileresult loadmaterialsfile() {
  const std::string path = materialfilepath();
  // Present as itself or, in zipped-data mode, as its archive: never replaced then.
  if (!platform::pathexists(path) && !platform::pathexists(path + ".zip")) {
    // A fresh data drive: start it with the standard bar sizes so that weights work.
    std::vector<materialrecord> rows = standardmaterials();
    resettable(rows.size());
    std::copy(rows.begin(), rows.end(), mg.materials.begin() + 1);
    tablechanged();
    // A view-only run changes nothing on the data drive: the standard sizes serve this run only.
    if (settings::gs.isviewonly) return platform::fileresult::success();
    std::string bytes;
    core::packer p(bytes);
    for (std::size_t i = 1; i < mg.materials.size(); ++i) pack(mg.materials[i], p);
    if (auto made = platform::makefolders(platform::folderpart(path)); !made) return made;
    platform::fileresult created = platform::createexclusive(path, bytes);
    // Another workstation may have created it in the meantime: theirs is the file to use.
    if (!created && platform::fileexists(path)) return loadmaterialsfile();
    return created;
  }
  std::string bytes;
  platform::fileresult read = store::readdatafile(path, bytes);
  if (!read) {
    resettable(0);
    tablechanged();
    return read;
  }
  // Whole records only: a record cut off at the end would give a row with part of its fields.
  const std::size_t records = std::min<std::size_t>(bytes.size() / materialrecordsize, 32000);
  resettable(records);
  core::unpacker u(bytes);
  for (std::size_t i = 1; i <= records; ++i) unpack(u, mg.materials[i]);
  tablechanged();
  return read;
}

platform::fileresult savematerials() {
  if (settings::gs.isviewonly)
    return platform::fileresult::failure("View-only mode: the materials file is not written");
  if (store::storehooks.isedbon() && materialshooks.edbputmaterials) {
    setmaterialcount();
    materialshooks.edbputmaterials();
    if (!settings::gs.isedbdualwrite || mg.materialcount == 0) {
      tablechanged();
      return platform::fileresult::success();
    }
  }
  if (mg.materials.size() < static_cast<std::size_t>(materialfilerecords) + 1)
    mg.materials.resize(static_cast<std::size_t>(materialfilerecords) + 1);
  std::string bytes;
  bytes.reserve(materialrecordsize * (mg.materials.size() - 1));
  core::packer p(bytes);
  for (std::size_t i = 1; i < mg.materials.size(); ++i) pack(mg.materials[i], p);
  const std::string path = materialfilepath();
  if (auto made = platform::makefolders(platform::folderpart(path)); !made) return made;
  platform::fileresult written = store::putdatafile(path, bytes);
  if (written) tablechanged();
  return written;
}

std::vector<materialrecord> mergematerialrows(const std::vector<materialrecord>& base,
                                              const std::vector<materialrecord>& mine,
                                              const std::vector<materialrecord>& theirs,
                                              std::vector<std::string>& notwritten) {
  return store::mergechangedrows(
      base, mine, theirs, [](const materialrecord& r) { return packmaterialrecord(r); },
      [](std::size_t i, const materialrecord& m, const materialrecord& t) {
        std::string name = core::trimvariant(m.mat6);
        if (name.empty()) name = core::trimvariant(t.mat6);
        std::string label = "Row " + std::to_string(i) + (name.empty() ? "" : " (" + name + ")");
        // What stands of each field the two changed differently, and what this screen had.
        std::string fields;
        for (const materialcolumn& c : materialcolumns()) {
          const std::string kept = materialcelltext(t, c), here = materialcelltext(m, c);
          if (kept == here) continue;
          fields += (fields.empty() ? "" : "; ") + std::string(c.caption) + " stays " +
                    (kept.empty() ? std::string("blank") : kept) + " (here " + (here.empty() ? "blank" : here) + ")";
        }
        return fields.empty() ? label : label + ": " + fields;
      },
      notwritten);
}

platform::fileresult savematerialedits(const std::vector<materialrecord>& base, const std::vector<materialrecord>& mine,
                                       std::vector<std::string>& notwritten) {
  notwritten.clear();
  if (settings::gs.isviewonly)
    return platform::fileresult::failure("View-only mode: the materials file is not written");
  const std::vector<materialrecord> previous = mg.materials;
  const std::int32_t previouscount = mg.materialcount;
  auto putback = [&] {
    mg.materials = previous;
    mg.materialcount = previouscount;
    tablechanged();
  };
  // Another workstation may have saved the materials since this screen opened: the save starts
  // from what they hold now, and nobody saves between that read and this write.
  platform::fileresult saved = store::withsharedfile(materialfilepath(), [&] {
    if (platform::fileresult r = loadmaterials(); !r)
      return platform::fileresult::failure("The materials could not be read again before the save, so nothing was "
                                           "written over them.\r\n" + r.error);
    mg.materials = mergematerialrows(base, mine, mg.materials, notwritten);
    setmaterialcount();
    return savematerials();
  });
  if (!saved) {
    notwritten.clear();
    putback();
  }
  return saved;
}

}  // namespace materials
