#include "materials/ui/frmMaterial.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/basic.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/state.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"
#include "materials/materialcolumns.h"
#include "store/filelock.h"
#include "store/leftedits.h"

namespace materials {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }

// What a screen left with a refused save held: its rows as typed and each row as it stood when
// the typing began. The screen opened again in this run takes them up, so the typing is neither
// lost nor in the way of the Setup Menu's Clear All File Locks meanwhile.
template <class row>
struct leftrows {
  std::vector<row> base;
  std::vector<row> rows;
};
std::optional<leftrows<materialrecord>>& leftmaterials() {
  static std::optional<leftrows<materialrecord>> left;
  return left;
}
std::map<std::string, leftrows<unitpricerow>>& leftprices() {  // by the pricing file
  static std::map<std::string, leftrows<unitpricerow>> left;
  return left;
}
const int leftscreensreset = platform::registerstatereset([] {
  leftmaterials().reset();
  leftprices().clear();
});

// The rows typed before the leave come back with the rows they were typed over as their base
// (so the save tells a row another workstation changed since); every other row shows the
// table as it stands, which is its base.
template <class row, class same>
void takeupleftrows(const leftrows<row>& left, std::vector<row>& shown, std::vector<row>& base, same&& equal) {
  const std::size_t n = std::max(shown.size(), left.rows.size());
  shown.resize(n);
  base.resize(n);
  for (std::size_t r = 1; r < left.rows.size(); ++r) {
    const row was = r < left.base.size() ? left.base[r] : row{};
    if (equal(left.rows[r], was)) continue;
    shown[r] = left.rows[r];
    base[r] = was;
  }
}

std::string pricingkey(const std::string& file) { return core::ucase(unitpricingpath(file)); }

// What a leave kept, saved without the screen as its next opening would save it; a failure is
// told and what was typed stays kept. True when saved (or nothing was kept).
constexpr const char* materialsedit = "materials screen";
std::string pricingedit(const std::string& key) { return "unit pricing screen " + key; }

// A kept edit saved (or not) without its screen: a failure is told, and the rows another
// workstation changed too are named.
bool tellleftsave(const platform::fileresult& saved, const std::vector<std::string>& notwritten,
                  const std::string& what, const std::string& file, const std::string& screen,
                  const std::string& title) {
  if (!saved) {
    platform::msgbox(what + " could not be saved.\r\n\r\n" + saved.error,
                     platform::okonly + platform::exclamation + platform::unasked, title);
    return false;
  }
  if (!notwritten.empty()) {
    std::string text = "Another workstation saved the " + file + " after the " + screen + " was left. Its rows are "
                       "kept, and these changes of that screen were not written:\r\n\r\n";
    for (const std::string& n : notwritten) text += n + "\r\n";
    platform::msgbox(text, platform::okonly + platform::exclamation + platform::unasked, title);
  }
  return true;
}

bool saveleftmaterials() {
  if (!leftmaterials()) return true;
  std::vector<std::string> notwritten;
  const platform::fileresult saved = savematerialedits(leftmaterials()->base, leftmaterials()->rows, notwritten);
  if (!tellleftsave(saved, notwritten, "The materials rows typed on the materials screen", "materials file",
                    "materials screen", "Materials File"))
    return false;
  leftmaterials().reset();
  return true;
}

bool saveleftprices(const std::string& key, const std::string& file) {
  const auto left = leftprices().find(key);
  if (left == leftprices().end()) return true;
  std::vector<std::string> notwritten;
  const platform::fileresult saved = saveunitpricingedits(file, left->second.base, left->second.rows, notwritten);
  if (!tellleftsave(saved, notwritten, "The unit prices typed for " + file, "unit pricing file",
                    "unit pricing screen", "Unit Pricing File"))
    return false;
  leftprices().erase(left);
  return true;
}

// The rows a screen left and the rows they were typed over, for the next start: each row packed
// as its file holds it (a materials record, a unit pricing row's cells).
template <class row, class pack>
std::vector<std::string> packedrows(const leftrows<row>& left, pack&& packrow) {
  std::vector<std::string> base, rows;
  for (const row& r : left.base) base.push_back(packrow(r));
  for (const row& r : left.rows) rows.push_back(packrow(r));
  return {store::joinedparts(base), store::joinedparts(rows)};
}

template <class row, class unpack>
bool unpackedrows(const std::string& basepart, const std::string& rowspart, leftrows<row>& left, unpack&& unpackrow) {
  std::vector<std::string> base, rows;
  if (!store::splitparts(basepart, base) || !store::splitparts(rowspart, rows)) return false;
  left = leftrows<row>{};
  for (const std::string& b : base) {
    left.base.emplace_back();
    if (!unpackrow(b, left.base.back())) return false;
  }
  for (const std::string& r : rows) {
    left.rows.emplace_back();
    if (!unpackrow(r, left.rows.back())) return false;
  }
  return true;
}

bool unpackedmaterial(const std::string& bytes, materialrecord& r) {
  r = unpackmaterialrecord(bytes);
  return packmaterialrecord(r) == bytes;
}

std::string packedpricerow(const unitpricerow& r) { return store::joinedparts(std::vector<std::string>(r.begin(), r.end())); }

bool unpackedpricerow(const std::string& bytes, unitpricerow& r) {
  std::vector<std::string> cells;
  if (!store::splitparts(bytes, cells) || cells.size() != r.size()) return false;
  std::copy(cells.begin(), cells.end(), r.begin());
  return true;
}

// The closing's keeping of what a screen left: saved as the screen's next opening would save it,
// or written for the next start.
void keepmaterialsforclose() {
  store::keepleftedit(materialsedit, {"the materials rows typed on the materials screen", [] { return saveleftmaterials(); },
                                      "materials", [] {
                                        if (!leftmaterials()) return std::vector<std::string>{};
                                        return packedrows(*leftmaterials(), packmaterialrecord);
                                      }});
}

void keeppricesforclose(const std::string& key, const std::string& file) {
  store::keepleftedit(pricingedit(key), {"the unit prices typed for " + file, [key, file] { return saveleftprices(key, file); },
                                         "unit pricing", [key, file] {
                                           const auto left = leftprices().find(key);
                                           if (left == leftprices().end()) return std::vector<std::string>{};
                                           std::vector<std::string> parts{key, file};
                                           for (std::string& p : packedrows(left->second, packedpricerow))
                                             parts.push_back(std::move(p));
                                           return parts;
                                         }});
}

const int materialsreader = store::registerleftkind("materials", [](const std::string&, const std::vector<std::string>& parts) {
  leftrows<materialrecord> left;
  if (parts.size() != 2 || !unpackedrows(parts[0], parts[1], left, unpackedmaterial)) return false;
  leftmaterials() = std::move(left);
  keepmaterialsforclose();
  return true;
});

const int pricesreader = store::registerleftkind("unit pricing", [](const std::string&, const std::vector<std::string>& parts) {
  leftrows<unitpricerow> left;
  if (parts.size() != 4 || !unpackedrows(parts[2], parts[3], left, unpackedpricerow)) return false;
  leftprices()[parts[0]] = std::move(left);
  keeppricesforclose(parts[0], parts[1]);
  return true;
});

}  // namespace

frmMaterialscreen::frmMaterialscreen(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMaterial");
  setWindowTitle("Materials File");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(qs("Categories: R rebar, M mesh, A accessories, L labor.  "
                                  "Weight factors: Q quantity, L length, F linear feet, B bags."),
                               this));
  const auto& cols = materialcolumns();
  base_ = mg.materials;
  std::vector<materialrecord> shown = mg.materials;
  if (leftmaterials()) {
    takeupleftrows(*leftmaterials(), shown, base_, [](const materialrecord& a, const materialrecord& b) {
      return packmaterialrecord(a) == packmaterialrecord(b);
    });
    leftmaterials().reset();
    store::takeleftedit(materialsedit);
    unsaved_ = true;  // still to be saved: leaving without a save asks again
  }
  const int rows = std::max<int>(materialfilerecords, static_cast<int>(shown.size()) - 1);
  grid_ = new platform::qt::qtgrid(this);
  grid_->setObjectName("zgrid");
  grid_->setentermovesdown(true);
  platform::gridmodel& g = grid_->grid();
  g.setmaxrows(rows);
  g.setmaxcols(static_cast<int>(cols.size()));
  for (std::size_t c = 0; c < cols.size(); ++c) {
    const int col = static_cast<int>(c) + 1;
    g.setcolumnheader(col, cols[c].caption);
    // Wide enough for the caption and for the field; the weight shows all its digits (the saved
    // value is what the cell holds), the other numbers up to twelve.
    const std::size_t field = cols[c].width ? cols[c].width : cols[c].real ? 17 : 12;
    const std::size_t chars = std::max<std::size_t>(std::string(cols[c].caption).size(), field);
    g.setcolumnwidth(col, static_cast<double>(chars) + 1);
    if (cols[c].text) g.setmaxeditlength(col, static_cast<int>(cols[c].width));
    if (!cols[c].text) g.setcolumnalign(col, platform::gridalign::right);
  }
  for (int r = 1; r <= rows && static_cast<std::size_t>(r) < shown.size(); ++r)
    for (std::size_t c = 0; c < cols.size(); ++c) {
      const std::string text = materialcelltext(shown[static_cast<std::size_t>(r)], cols[c]);
      if (!text.empty()) g.setcelltext(r, static_cast<int>(c) + 1, text);
    }
  layout->addWidget(grid_);

  auto* buttons = new QHBoxLayout;
  // Alt+S saves from the keyboard: the grid keeps Tab and Return for its cells.
  auto* save = new QPushButton("&Save", this);
  save->setObjectName("cmdSave");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this, save] {
    // Alt+S clicks without taking the keyboard: the cell being typed in hands its text to the
    // grid first, as it does when the mouse takes the keyboard to the button.
    save->setFocus(Qt::ShortcutFocusReason);
    if (savegrid()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(1000, 600);
}

std::vector<materialrecord> frmMaterialscreen::typedrows() const {
  const auto& cols = materialcolumns();
  const platform::gridmodel& g = grid_->grid();
  std::vector<materialrecord> rows(static_cast<std::size_t>(g.maxrows()) + 1);
  for (int r = 1; r <= g.maxrows(); ++r) {
    materialrecord& m = rows[static_cast<std::size_t>(r)];
    // Rows the grid leaves alone keep what they held, the unused trailing text among it.
    if (static_cast<std::size_t>(r) < mg.materials.size()) m = mg.materials[static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < cols.size(); ++c) setmaterialcell(m, cols[c], g.celltext(r, static_cast<int>(c) + 1));
  }
  // Only the rows changed here go over the materials as they stand now. What the screen showed
  // of a row, read back, is what counts as unchanged (a cell's text may hold a value a little
  // differently from the file).
  for (std::size_t r = 1; r < rows.size() && r < base_.size(); ++r) {
    materialrecord shown = base_[r];
    for (std::size_t c = 0; c < cols.size(); ++c) setmaterialcell(shown, cols[c], materialcelltext(shown, cols[c]));
    if (packmaterialrecord(shown) == packmaterialrecord(rows[r])) rows[r] = base_[r];
  }
  return rows;
}

bool frmMaterialscreen::savegrid() {
  std::vector<std::string> notwritten;
  platform::fileresult saved = savematerialedits(base_, typedrows(), notwritten);
  if (!saved) {
    platform::msgbox("The materials file could not be saved.\r\n\r\n" + saved.error,
                     platform::okonly + platform::exclamation + platform::unasked, "Materials File");
    unsaved_ = true;
    return false;
  }
  unsaved_ = false;
  if (!notwritten.empty()) {
    std::string text = "Another workstation saved the materials file after this screen opened. Its rows are kept, "
                       "and these changes of this screen were not written:\r\n\r\n";
    for (const std::string& n : notwritten) text += n + "\r\n";
    platform::msgbox(text, platform::okonly + platform::exclamation + platform::unasked, "Materials File");
  }
  return true;
}

void frmMaterialscreen::done(int result) {
  // A plain Cancel drops what was typed; after a refused save it is the user's to choose.
  if (result != QDialog::Accepted && unsaved_) {
    if (!store::leavescreenanyway("materials", "Materials File")) return;
    leftmaterials() = leftrows<materialrecord>{base_, typedrows()};
    // Not lost when the program ends before the screen opens again.
    keepmaterialsforclose();
  }
  QDialog::done(result);
}

frmUnitPricscreen::frmUnitPricscreen(QWidget* parent) : QDialog(parent) {
  setObjectName("frmUnitPric");
  file_ = unitpricingscreenfile();
  setWindowTitle(qs("Unit Pricing File " + file_));
  auto* layout = new QVBoxLayout(this);
  static const char* const captions[] = {"MATERIAL",     "STR ITEM #",    "STR $/UNIT",
                                         "LT ITEM #",    "LT $/UNIT",     "HVY ITEM #",
                                         "HVY $/UNIT",   "STOCK ITEM #",  "STOCK $/UNIT",
                                         "PRICE UNIT CODE"};
  std::vector<unitpricerow> table;
  if (file_.empty()) {
    // Nothing is opened, so nothing is saved on closing either.
    platform::msgbox("Job number " + core::trimvariant(mg.unitpricingjobnumber) +
                         " can not name a unit pricing file.",
                     platform::okonly + platform::exclamation + platform::unasked, "Unit Pricing File");
  } else {
    loaded_ = initunitpricingfile(file_, table);
  }
  base_ = table;
  if (const auto left = leftprices().find(pricingkey(file_)); loaded_ && left != leftprices().end()) {
    takeupleftrows(left->second, table, base_, [](const unitpricerow& a, const unitpricerow& b) { return a == b; });
    leftprices().erase(left);
    store::takeleftedit(pricingedit(pricingkey(file_)));
  }
  grid_ = new platform::qt::qtgrid(this);
  grid_->setObjectName("zgrid");
  grid_->setentermovesdown(true);
  platform::gridmodel& g = grid_->grid();
  g.setmaxrows(static_cast<int>(table.size() > 0 ? table.size() - 1 : 0));
  g.setmaxcols(static_cast<int>(unitpricecolumns));
  for (std::size_t c = 1; c <= unitpricecolumns; ++c) {
    const std::string header = c <= 10 ? captions[c - 1] : std::to_string(c);
    g.setcolumnheader(static_cast<int>(c), header);
    g.setcolumnwidth(static_cast<int>(c), static_cast<double>(std::max<std::size_t>(header.size(), 8)) + 1);
  }
  for (std::size_t r = 1; r < table.size(); ++r) {
    // The file's rows carry only the short name, which repeats across size modes (#10, soft
    // metric 10, hard metric 10); the heading says which row is which.
    g.setrowheader(static_cast<int>(r), unitpricingrowheading(r));
    for (std::size_t c = 1; c <= unitpricecolumns; ++c)
      if (!table[r][c].empty()) g.setcelltext(static_cast<int>(r), static_cast<int>(c), table[r][c]);
  }
  layout->addWidget(grid_);
  auto* close = new QPushButton("ESC to Exit", this);
  close->setObjectName("cmdExit");
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close);
  resize(900, 600);
}

void frmUnitPricscreen::done(int result) {
  // A file the user declined to set up is not created behind their back.
  if (loaded_) {
    const platform::gridmodel& g = grid_->grid();
    std::vector<unitpricerow> table(static_cast<std::size_t>(g.maxrows()) + 1);
    for (int r = 1; r <= g.maxrows(); ++r)
      for (int c = 1; c <= g.maxcols() && c <= static_cast<int>(unitpricecolumns); ++c)
        table[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = core::trimvariant(g.celltext(r, c));
    std::vector<std::string> notwritten;
    platform::fileresult saved = saveunitpricingedits(file_, base_, table, notwritten);
    if (!saved) {
      platform::msgbox("The unit pricing file could not be saved.\r\n\r\n" + saved.error,
                       platform::okonly + platform::exclamation + platform::unasked, "Unit Pricing File");
      if (!store::leavescreenanyway("unit pricing", "Unit Pricing File")) return;
      const std::string key = pricingkey(file_);
      leftprices()[key] = leftrows<unitpricerow>{base_, table};
      keeppricesforclose(key, file_);
    } else if (!notwritten.empty()) {
      std::string text = "Another workstation saved the unit pricing file after this screen opened. Its rows are "
                         "kept, and these changes of this screen were not written:\r\n\r\n";
      for (const std::string& n : notwritten) text += n + "\r\n";
      platform::msgbox(text, platform::okonly + platform::exclamation + platform::unasked, "Unit Pricing File");
    }
  }
  QDialog::done(result);
}

void installmaterialscreens() {
  materialshooks.showmaterialscreen = [] {
    frmMaterialscreen screen;
    screen.exec();
  };
  materialshooks.showunitpricingscreen = [] {
    frmUnitPricscreen screen;
    screen.exec();
  };
}

}  // namespace materials
