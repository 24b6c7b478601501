#include "materials/ui/frmMaterial.h"

#include <cstdio>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/basic.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/qt/qtgrid.h"
#include "platform/text.h"

namespace materials {

namespace {

QString qs(const std::string& s) { return QString::fromStdString(platform::cp1252toutf8(s)); }

// One column of the materials grid: its caption, width in characters (0: a number) and the
// field it shows.
struct column {
  const char* caption;
  std::size_t width;
  std::string materialrecord::*text;
  double materialrecord::*real;
  std::int32_t materialrecord::*whole;
  std::int64_t materialrecord::*price;
};

const std::vector<column>& columns() {
  static const std::vector<column> c = {
      {"Cat", 1, &materialrecord::category, nullptr, nullptr, nullptr},
      {"I/S/H", 1, &materialrecord::ish, nullptr, nullptr, nullptr},
      {"Short Name", 6, &materialrecord::mat6, nullptr, nullptr, nullptr},
      {"Long Name", 12, &materialrecord::mat12, nullptr, nullptr, nullptr},
      {"Wt Factor", 2, &materialrecord::wtfactor, nullptr, nullptr, nullptr},
      {"Lbs/Unit", 0, nullptr, &materialrecord::lbsperunit, nullptr, nullptr},
      {"Price Units", 2, &materialrecord::priceunits, nullptr, nullptr, nullptr},
      {"Price 1", 0, nullptr, nullptr, nullptr, &materialrecord::price1},
      {"Price 2", 0, nullptr, nullptr, nullptr, &materialrecord::price2},
      {"Price 3", 0, nullptr, nullptr, nullptr, &materialrecord::price3},
      {"Fab Code", 2, &materialrecord::fabcode, nullptr, nullptr, nullptr},
      {"Key Code", 6, &materialrecord::keycode, nullptr, nullptr, nullptr},
      {"Tag Size", 10, &materialrecord::tagsizetoprint, nullptr, nullptr, nullptr},
      {"Tag Grade", 10, &materialrecord::taggradetoprint, nullptr, nullptr, nullptr},
      {"Mill Cert", 26, &materialrecord::millcerttoprint, nullptr, nullptr, nullptr},
      {"SqFt Per", 0, nullptr, nullptr, &materialrecord::sqftper, nullptr},
      {"Hash Code", 0, nullptr, nullptr, &materialrecord::mathashcode, nullptr},
      {"Qty/Bag", 0, nullptr, nullptr, &materialrecord::qtyperbag, nullptr},
      {"Tag Qty/Bundle", 0, nullptr, nullptr, &materialrecord::tagqtyperbundle, nullptr},
      {"QBI Item", 12, &materialrecord::qbiitemname, nullptr, nullptr, nullptr},
  };
  return c;
}

// A weight to four decimals, no trailing zeros: the hard-metric rows hold their kilograms a metre
// in pounds a foot to the last digit, which the screen does not show.
std::string realtext(double v) {
  if (v == 0) return "";
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.4f", v);
  std::string t = buf;
  while (!t.empty() && t.back() == '0') t.pop_back();
  if (!t.empty() && t.back() == '.') t.pop_back();
  return t == "-0" || t.empty() ? core::numtext(v) : t;
}

std::string celltext(const materialrecord& m, const column& c) {
  if (c.text) return core::trimvariant(m.*(c.text));
  if (c.real) return realtext(m.*(c.real));
  if (c.whole) return m.*(c.whole) == 0 ? "" : std::to_string(m.*(c.whole));
  return m.*(c.price) == 0 ? "" : core::numtext(pricevalue(m.*(c.price)));
}

void setcell(materialrecord& m, const column& c, const std::string& value) {
  const std::string v = core::trimvariant(value);
  if (c.text) {
    m.*(c.text) = core::padright(c.width <= 2 ? core::ucase(v) : v, c.width);
  } else if (c.real) {
    // The shown text of an unchanged value keeps the value as held.
    if (v != realtext(m.*(c.real))) m.*(c.real) = core::val(v);
  } else if (c.whole) {
    m.*(c.whole) = core::clng32(core::val(v));
  } else {
    m.*(c.price) = pricescaled(core::val(v));
  }
}

}  // namespace

frmMaterialscreen::frmMaterialscreen(QWidget* parent) : QDialog(parent) {
  setObjectName("frmMaterial");
  setWindowTitle("Materials File");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel(qs("Categories: R rebar, M mesh, A accessories, L labor.  "
                                  "Weight factors: Q quantity, L length, F linear feet, B bags."),
                               this));
  const auto& cols = columns();
  base_ = mg.materials;
  const int rows = std::max<int>(materialfilerecords, static_cast<int>(mg.materials.size()) - 1);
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
  for (int r = 1; r <= rows && static_cast<std::size_t>(r) < mg.materials.size(); ++r)
    for (std::size_t c = 0; c < cols.size(); ++c) {
      const std::string text = celltext(mg.materials[static_cast<std::size_t>(r)], cols[c]);
      if (!text.empty()) g.setcelltext(r, static_cast<int>(c) + 1, text);
    }
  layout->addWidget(grid_);

  auto* buttons = new QHBoxLayout;
  auto* save = new QPushButton("Save", this);
  save->setObjectName("cmdSave");
  auto* cancel = new QPushButton("Cancel", this);
  cancel->setObjectName("cmdCancel");
  buttons->addStretch();
  buttons->addWidget(save);
  buttons->addWidget(cancel);
  layout->addLayout(buttons);
  connect(save, &QPushButton::clicked, this, [this] {
    if (savegrid()) accept();
  });
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
  resize(1000, 600);
}

bool frmMaterialscreen::savegrid() {
  const auto& cols = columns();
  const platform::gridmodel& g = grid_->grid();
  std::vector<materialrecord> rows(static_cast<std::size_t>(g.maxrows()) + 1);
  for (int r = 1; r <= g.maxrows(); ++r) {
    materialrecord& m = rows[static_cast<std::size_t>(r)];
    // Rows the grid leaves alone keep what they held, the unused trailing text among it.
    if (static_cast<std::size_t>(r) < mg.materials.size()) m = mg.materials[static_cast<std::size_t>(r)];
    for (std::size_t c = 0; c < cols.size(); ++c) setcell(m, cols[c], g.celltext(r, static_cast<int>(c) + 1));
  }
  // Only the rows changed here go over the materials as they stand now. What the screen showed
  // of a row, read back, is what counts as unchanged (a cell's text may hold a value a little
  // differently from the file).
  for (std::size_t r = 1; r < rows.size() && r < base_.size(); ++r) {
    materialrecord shown = base_[r];
    for (std::size_t c = 0; c < cols.size(); ++c) setcell(shown, cols[c], celltext(shown, cols[c]));
    if (packmaterialrecord(shown) == packmaterialrecord(rows[r])) rows[r] = base_[r];
  }
  std::vector<std::string> notwritten;
  platform::fileresult saved = savematerialedits(base_, rows, notwritten);
  if (!saved) {
    platform::msgbox("The materials file could not be saved.\r\n\r\n" + saved.error,
                     platform::okonly + platform::exclamation, "Materials File");
    return false;
  }
  if (!notwritten.empty()) {
    std::string text = "Another workstation saved the materials file after this screen opened. Its rows are kept, "
                       "and these changes of this screen were not written:\r\n\r\n";
    for (const std::string& n : notwritten) text += n + "\r\n";
    platform::msgbox(text, platform::okonly + platform::exclamation, "Materials File");
  }
  return true;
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
                     platform::okonly + platform::exclamation, "Unit Pricing File");
  } else {
    loaded_ = initunitpricingfile(file_, table);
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
    platform::fileresult saved = saveunitpricingfile(file_, table);
    if (!saved)
      platform::msgbox("The unit pricing file could not be saved.\r\n\r\n" + saved.error,
                       platform::okonly + platform::exclamation, "Unit Pricing File");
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
