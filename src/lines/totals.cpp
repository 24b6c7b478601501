#include "lines/totals.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <string_view>
#include <unordered_map>

#include "bending/types/bendclass.h"
#include "core/files.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "core/text.h"
#include "lines/bundles.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "data/settingsstate.h"
#include "materials/lineweights.h"

namespace lines {

namespace {

// The wait pointer for the length of a pass, restored however the pass ends.
struct waitpointer {
  waitpointer() { platform::ui().hourglass(true); }
  ~waitpointer() { platform::ui().hourglass(false); }
  waitpointer(const waitpointer&) = delete;
  waitpointer& operator=(const waitpointer&) = delete;
};

// core::isblanktext without its copies (asked of several fields of every line): NULs then
// blanks trimmed from each end leave nothing but NULs.
bool blank(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && s[first] == '\0') ++first;
  while (first < last && s[first] == ' ') ++first;
  while (last > first && s[last - 1] == '\0') --last;
  while (last > first && s[last - 1] == ' ') --last;
  for (std::size_t i = first; i < last; ++i)
    if (s[i] != '\0') return false;
  return true;
}


// Material row of a size text. Consecutive lines mostly share a size, so the last lookup is
// remembered; the memory is tied to the size mode and the table it was made from, because
// the same text names another row in another size mode or after the table is reloaded.
// What core::trimvariant keeps of a text, as a view.
std::string_view trimmed(const std::string& s) {
  std::size_t first = 0, last = s.size();
  while (first < last && s[first] == '\0') ++first;
  while (first < last && s[first] == ' ') ++first;
  while (last > first && s[last - 1] == '\0') --last;
  while (last > first && s[last - 1] == ' ') --last;
  return std::string_view(s).substr(first, last - first);
}

// The size mode as materials::currentsizemode names it, without making the text.
const char* sizemodename() {
  if (settings::gs.ishardmetricsizes) return "H";
  if (settings::gs.issoftmetricsizes) return "S";
  return "I";
}

std::int16_t materialrowfor(const std::string& sizetext) {
  const char* mode = sizemodename();
  const std::int32_t count = materials::mg.materialcount;
  const std::int16_t row = lg.rememberedsizerow;
  // The same text as the last line's (the usual case) is the same size without the
  // comparison that ignores case, which makes trimmed upper-case copies of both.
  if (!blank(sizetext) && lg.rememberedsizemode == mode && count == lg.rememberedmaterialcount &&
      (sizetext == lg.rememberedsizetext || core::sametextignorecase(sizetext, lg.rememberedsizetext)) &&
      row >= 1 && row < count &&
      static_cast<std::size_t>(row) < materials::mg.materials.size() &&
      trimmed(materials::mg.materials[static_cast<std::size_t>(row)].mat6) == trimmed(sizetext))
    return row;
  const std::int16_t m = materials::materialindexbysize(sizetext);
  lg.rememberedsizetext = sizetext;
  lg.rememberedsizerow = m;
  lg.rememberedsizemode = mode;
  lg.rememberedmaterialcount = count;
  return m;
}

const materials::materialrecord* materialrow(std::int32_t m) {
  if (m < 1 || static_cast<std::size_t>(m) >= materials::mg.materials.size()) return nullptr;
  return &materials::mg.materials[static_cast<std::size_t>(m)];
}

// What a totals pass learns once of each distinct size and bend type text and each coating
// text, instead of trimming and comparing those texts again for every line: a list holds a
// few dozen of them over thousands of lines. The texts are keyed as they stand, so two lines
// share an answer only when the answer is worked out from the same bytes. The answers hold for
// one pass, over which the materials table and the modes do not change.
// The size text trimmed of blanks and NULs in any order reads "ACC" in any case: the test
// materials::isaccessoryline starts with, so a line whose size fails it is no accessory line.
bool readsacc(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  if (e - b != 3) return false;
  for (std::size_t i = 0; i < 3; ++i) {
    const char c = s[b + i], w = "ACC"[i];
    if (c != w && !(c >= 'a' && c <= 'z' && c - 32 == w)) return false;
  }
  return true;
}

class passmemory {
 public:
  struct sizetype {
    std::int16_t row = 0;        // material row of the size (materialindexbysize)
    std::int8_t bendclass = -1;  // bending::bendclass, -1 until asked
    bool accessorysize = false;  // the size reads "ACC": the line may be an accessory line
  };
  struct rowfacts {
    bool known = false;
    std::int16_t category = 0;
    core::weightfactor factor = core::weightfactor::none;
    bool byfeet = false;  // weight factor "F": the line's feet are totalled too
  };

  explicit passmemory(std::int32_t materialrows)
      : rows_(materialrows > 0 ? static_cast<std::size_t>(materialrows) : 0) {}

  // The entry of the line's size and type, or nullptr past the kinds one pass keeps.
  sizetype* sizeandtype(const store::barline& line) {
    auto size = sizes_.find(line.szgr);
    if (size != sizes_.end()) {
      if (const auto it = size->second.find(line.typ); it != size->second.end()) return &it->second;
    }
    if (kinds_ >= maxkinds) return nullptr;  // a list of that many kinds: line by line
    if (size == sizes_.end()) size = sizes_.emplace(line.szgr, bytype{}).first;
    sizetype& value = size->second[line.typ];
    ++kinds_;
    value.row = materials::materialindexbysize(line.szgr);
    value.accessorysize = readsacc(line.szgr);
    return &value;
  }

  // The coating column of the line (materials::coatingcodefromtext), by its coating text.
  std::int32_t coating(const store::barline& line) {
    if (const auto it = coatings_.find(line.ep); it != coatings_.end()) return it->second;
    const std::int32_t c = materials::coatingcodefromtext(line);
    if (coatings_.size() < maxkinds) coatings_.emplace(line.ep, c);
    return c;
  }

  const rowfacts& row(std::int32_t m) {
    if (m < 1 || static_cast<std::size_t>(m) >= rows_.size()) return none_;
    rowfacts& f = rows_[static_cast<std::size_t>(m)];
    if (!f.known) {
      f.known = true;
      f.category = materials::materialcategory(m);
      if (const auto* r = materialrow(m); r != nullptr) {
        f.factor = core::weightfactorof(r->wtfactor);
        f.byfeet = core::isupperword(r->wtfactor, "F");
      }
    }
    return f;
  }

 private:
  static constexpr std::size_t maxkinds = 512;
  // By size text, then by type text: a list holds a few sizes, each with a few dozen types.
  using bytype = std::unordered_map<std::string, sizetype>;
  std::unordered_map<std::string, bytype> sizes_;
  std::size_t kinds_ = 0;  // entries of sizes_ over all its sizes
  std::unordered_map<std::string, std::int32_t> coatings_;
  std::vector<rowfacts> rows_;
  rowfacts none_{};
};

}  // namespace

// --- the table ---

void weighttotals::create(std::int32_t materialrows, std::int32_t coatingcolumns) {
  rows = materialrows > 0 ? materialrows : 0;
  coatings = coatingcolumns > 0 ? coatingcolumns : 1;
  cells.assign(static_cast<std::size_t>(rows) * 5 * 4 * 2 * static_cast<std::size_t>(coatings),
               0.0);
}

// --- services from above ---

bool ismeshline(store::barline& line) { return lineshooks.ismeshline(line); }

bool plainismeshline(store::barline& line) {
  if (core::isupperword(line.code, "MESH")) return true;
  return materials::materialcategory(materials::materialindexbysize(line.szgr)) == 2;
}

bool linecountsintotals(store::barline& line) { return lineshooks.linecountsintotals(line); }

bool plainlinecountsintotals(store::barline& line) {
  if (!core::isupperword(line.code, "") && !core::isupperword(line.code, "NONE") &&
      materials::linehasfunctioncode(line))
    return settings::gs.isestimatingmode != 0;
  if (core::linetotalpieces(line) == 0) return false;
  if (blank(line.szgr)) return false;
  // A line with a length counts whatever its size; only one without asks the materials.
  return line.taglen != 0 || line.cutlen != 0 || !materials::isrebarsize(line);
}

std::int32_t bundlequantityforline(const std::string& prefix, const store::barline& line) {
  return bundlequantityfromfile(prefix, line);
}

double meshsheetcount(const store::barline& line) {
  if (core::ucase(core::trimvariant(line.code)) != "MESH") return core::linetotalpieces(line);
  // Sheet area in square feet: width and length less twice the edge distance, with the lap
  // percentage, times the line's multipliers.
  const auto quarters = [](std::int32_t v) {
    return settings::gs.ismetriclengths ? static_cast<double>(core::mmtoquarterinches(v))
                                        : static_cast<double>(v);
  };
  const double w = quarters(line.dfinputs[1] - 2 * line.dfinputs[4]);
  const double l = quarters(line.dfinputs[2] - 2 * line.dfinputs[4]);
  const double area = w * l / (48.0 * 48.0) * (1 + line.dfinputs[3] / 100.0) * linemultiplier(line);
  const std::int16_t m = materials::materialindexbysize(line.szgr);
  double per = 0;
  if (const auto* row = materialrow(m); row != nullptr && row->sqftper >= 1)
    per = row->sqftper;
  else if (m >= 1)
    per = core::ucase(core::trimvariant(line.szgr)).rfind('R', 0) == 0
              ? materials::unitpricelight(m)
              : materials::unitpriceheavy(m);
  return per > 0 ? area / per : area;
}

// --- adding one line ---

std::int16_t bendclassfromcode(const std::string& text) {
  const std::string t = core::ucase(core::trimvariant(text));
  if (t == "H" || t == "1") return 1;
  if (t == "L" || t == "2") return 2;
  if (t == "M" || t == "3") return 3;
  return 0;
}

void forgetrememberedsize() {
  lg.rememberedsizetext.clear();
  lg.rememberedsizerow = 0;
  lg.rememberedsizemode.clear();
  lg.rememberedmaterialcount = -1;
}

namespace {

// What one line adds to the table, worked out before anything is added: the cells it goes to
// and the values.
struct linecontribution {
  std::int32_t m, k, c;   // material row, bend group, coating column
  std::int32_t laborrow;  // the labor material's row, 0 for none
  bool counted;           // the row and group are in the table
  bool mesh;              // material category 2: pieces are sheets
  bool tagged, byfeet;
  double pieces, laborpieces, weight, feet;
};

// The contribution of the line; with memory, the answers a pass has learned of its texts.
void contributionof(const store::barline& line, bool generated, bool labor, passmemory* memory,
                    linecontribution& out) {
  const auto& gs = settings::gs;
  const bool estimating = gs.isestimatingmode != 0;
  passmemory::sizetype* known = memory != nullptr ? memory->sizeandtype(line) : nullptr;

  std::int32_t k;
  if (generated || !estimating || lg.totalsflag1) {
    if (known != nullptr) {
      if (known->bendclass < 0) known->bendclass = static_cast<std::int8_t>(bending::bendclass(line));
      k = known->bendclass + 1;
    } else {
      k = bending::bendclass(line) + 1;
    }
  } else {
    k = bendclassfromcode(line.typ) + 1;
  }
  if (!lg.totalsnostockgroup && gs.parmsline397 && estimating &&
      bundlequantityforline("", line) != 0)
    k = groupstock;

  const std::int32_t m = known != nullptr ? known->row : materialrowfor(line.szgr);
  const std::int32_t count = materials::mg.materialcount;
  out = linecontribution{};
  out.c = 1;
  if (m < 1 || m > count - 1 || k < 1 || k > 4) return;
  const std::int16_t category = known != nullptr ? memory->row(m).category : materials::materialcategory(m);

  out.m = m;
  out.k = k;
  out.counted = true;
  out.c = memory != nullptr ? memory->coating(line) : materials::coatingcodefromtext(line);
  out.tagged = materials::istypet(line);
  out.mesh = category == 2;
  out.pieces = out.mesh ? meshsheetcount(line) : core::linetotalpieces(line);

  if (labor && !blank(line.lab)) {
    const std::int32_t r = materials::materialindexbysize(line.lab);
    if (r >= 1 && r <= count - 1) {
      out.laborrow = r;
      out.laborpieces = core::linetotalpieces(line);
    }
  }

  // The weight and the feet read the row the line is totalled in: the size's row, found once.
  const auto sizerow = static_cast<std::int16_t>(m);
  double w;
  if (known != nullptr) {
    const passmemory::rowfacts& f = memory->row(m);
    const bool accessory = known->accessorysize && materials::isaccessoryline(line);
    w = core::lineweightbyweightfactor(line, weighinglengthsimperial(), sizerow, f.factor, accessory);
    out.byfeet = f.byfeet;
  } else {
    w = core::lineweightbyweightfactor(line, weighinglengthsimperial(), sizerow);
    const auto* row = materialrow(m);
    out.byfeet = row != nullptr && core::isupperword(row->wtfactor, "F");
  }
  if (!gs.isimperiallengths) w *= 0.4536;
  out.weight = w;
  if (out.byfeet) out.feet = core::linetotalfeet(line, gs.isimperiallengths, sizerow);
}

// Adds a worked-out line, cell by cell in the order the table has always been added to.
void addcontribution(const linecontribution& l, weighttotals& totals) {
  if (!l.counted) return;
  const bool estimating = settings::gs.isestimatingmode != 0;
  const std::int32_t m = l.m, k = l.k, c = l.c;
  totals.add(m, k, qtylines, portionall, 1, 1);

  const double v = l.pieces;
  if (l.mesh) {
    if (estimating) {
      totals.add(m, k, qtypieces, portionall, 1, v);
      totals.add(m, k, qtypieces, portionall, c, v);
      if (l.tagged) totals.add(m, k, qtypieces, portionshipped, 1, v);
    } else {
      totals.add(m, k, qtypieces, portionall, 1, v);
      totals.add(m, k, qtypieces, portionall, 2, v);
      if (l.tagged) {
        totals.add(m, k, qtypieces, portionshipped, 1, v);
        totals.add(m, k, qtypieces, portionshipped, 2, v);
      }
    }
  } else {
    totals.add(m, k, qtypieces, portionall, 1, v);
    if (estimating) {
      totals.add(m, k, qtypieces, portionall, c, v);
      totals.add(m, k, qtylines, portionall, c, 1);
    }
    if (l.tagged) totals.add(m, k, qtypieces, portionshipped, 1, v);
  }

  if (l.laborrow != 0) totals.add(l.laborrow, groupstraight, qtypieces, portionall, 1, l.laborpieces);

  const double w = l.weight;
  totals.add(m, k, qtyweight, portionall, 1, w);
  if (estimating) {
    totals.add(m, k, qtyweight, portionall, c, w);
    if (l.tagged) totals.add(m, k, qtyweight, portionshipped, c, w);
  }
  if (l.tagged) totals.add(m, k, qtyweight, portionshipped, 1, w);

  if (l.byfeet) {
    const double f = l.feet;
    totals.add(m, k, qtyfeet, portionall, 1, f);
    if (estimating) totals.add(m, k, qtyfeet, portionall, c, f);
    if (l.tagged) totals.add(m, k, qtyfeet, portionshipped, 1, f);
  }
}

// addlinetotals, with the answers a pass has learned of the line's texts when memory is given.
void addline(const store::barline& line, weighttotals& totals, bool generated, bool labor,
             passmemory* memory) {
  linecontribution l{};
  contributionof(line, generated, labor, memory, l);
  addcontribution(l, totals);
}

// One line of a pass on the calling thread, as the pass has always taken it.
void passline(store::barline& line, weighttotals& totals, bool labor, passmemory& memory) {
  if (!linecountsintotals(line)) return;
  const bool estimating = settings::gs.isestimatingmode != 0;
  const bool hascode = materials::linehasfunctioncode(line);
  const bool fn = hascode && estimating;
  // Only a function line is treated differently as mesh.
  const bool mesh = fn && ismeshline(line);
  if (fn && !mesh && !lg.totalsflag1) {
    std::vector<store::barline> generated(2);
    double weight = 0;
    generatefunctionbars(line, generated, weight);
    for (std::size_t j = 1; j < generated.size(); ++j)
      addline(generated[j], totals, true, labor, &memory);
  } else if (fn && mesh && lg.totalsflag1) {
    return;
  } else {
    addline(line, totals, false, labor, &memory);
  }
}

}  // namespace

void addlinetotals(const store::barline& line, weighttotals& totals, bool generated, bool labor) {
  addline(line, totals, generated, labor, nullptr);
}

// --- passes ---

namespace {

// A fresh table, the lines passed by eachline(memory), then the bend group 5 and grand-total
// sums.
template <class Pass>
void accumulate(weighttotals& totals, Pass eachline) {
  waitpointer wait;
  const auto& gs = settings::gs;
  const bool estimating = gs.isestimatingmode != 0;
  const std::int32_t count = materials::mg.materialcount;
  const std::int32_t coatings = materials::mg.coatingtotalsflag ? 12 : 5;
  totals.create(count, coatings);
  // A pass starts from a fresh lookup: the table or the size mode may have changed since the
  // last one.
  forgetrememberedsize();
  passmemory memory(count);
  eachline(memory);

  // A cell whose pieces and weight are both 0 adds nothing, so a line and its deduct line
  // vanish from the sums.
  for (std::int32_t m = 1; m <= count - 1; ++m) {
    const auto* row = materialrow(m);
    const bool rebar = row != nullptr && core::trimvariant(row->category) == "R";
    const bool keepweight = !(estimating && gs.parmsline398 && !rebar && !lg.totalsflag1);
    for (std::int32_t k = 1; k <= 5; ++k)
      for (std::int32_t u = 1; u <= 2; ++u)
        for (std::int32_t q = 1; q <= coatings; ++q) {
          if (k <= 4 && (totals(m, k, qtypieces, u, q) != 0 || totals(m, k, qtyweight, u, q) != 0))
            for (std::int32_t c : {1, 2, 3, 0}) totals.add(m, groupall, c, u, q, totals(m, k, c, u, q));
        }
    for (std::int32_t k = 1; k <= 5; ++k)
      for (std::int32_t u = 1; u <= 2; ++u)
        for (std::int32_t q = 1; q <= coatings; ++q) {
          if (totals(m, k, qtypieces, u, q) == 0 && totals(m, k, qtyweight, u, q) == 0) continue;
          totals.add(count, k, qtylines, u, q, totals(m, k, qtylines, u, q));
          totals.add(count, k, qtypieces, u, q, totals(m, k, qtypieces, u, q));
          if (keepweight) totals.add(count, k, qtyweight, u, q, totals(m, k, qtyweight, u, q));
        }
  }
}

}  // namespace

void accumulatelinetotals(std::int32_t first, std::int32_t last, std::vector<store::barline>& lines,
                          weighttotals& totals, bool labor) {
  accumulate(totals, [&](passmemory& memory) {
    const std::int32_t upper = static_cast<std::int32_t>(lines.size()) - 1;
    const std::int32_t from = first < 1 ? 1 : first;
    const std::int32_t to = last < upper ? last : upper;
    for (std::int32_t i = from; i <= to; ++i) passline(lines[static_cast<std::size_t>(i)], totals, labor, memory);
  });
}

void totalunchangedlines(const std::vector<store::barline>& lines, weighttotals& totals, bool labor) {
  accumulate(totals, [&](passmemory& memory) {
    // One working line, assigned each line in turn, keeps its texts' room from line to line.
    store::barline work;
    for (std::size_t i = 1; i < lines.size(); ++i) {
      work = lines[i];
      passline(work, totals, labor, memory);
    }
  });
}

void totalalllines(std::vector<store::barline>& lines, weighttotals& totals, bool labor) {
  accumulatelinetotals(1, static_cast<std::int32_t>(lines.size()) - 1, lines, totals, labor);
}

void totalrebarlines(const std::vector<store::barline>& lines, weighttotals& totals,
                     bool bundleonly) {
  std::vector<store::barline> work(lines.size() < 1 ? 1 : lines.size());
  for (std::size_t i = 1; i < lines.size(); ++i) {
    if (!materials::materialisrebar(lines[i].szgr)) continue;
    if (bundleonly && bundlequantityforline("", lines[i]) == 0) continue;
    work[i] = lines[i];
  }
  accumulatelinetotals(1, static_cast<std::int32_t>(work.size()) - 1, work, totals, false);
}

// --- truck weight ---

std::string truckweighttext(double pounds) {
  return core::formatmask(core::wholepart(pounds), "##,###,##0") + " lbs " + "= " +
         core::formatmask(pounds * 0.0005, "##,###,##0.0") + " tons";
}

void checktruckweight(std::vector<store::barline>& lines, flag& cancelled, flag& tooheavy,
                      flag ask) {
  cancelled = 0;
  tooheavy = 0;
  const auto& gs = settings::gs;
  const std::int32_t limit = gs.parmsline253;
  if (gs.isestimatingmode || limit <= 0) return;
  weighttotals totals;
  totalalllines(lines, totals, false);
  const double total = totals(materials::mg.materialcount, groupall, qtyweight, portionall, 1);
  // Metric totals hold kilograms. The limit is turned into kilograms for the comparison, so a
  // list of exactly the limit does not warn (0.4536 x 2.2046 is not quite 1); the shown
  // pounds use the customary factor.
  bool heavier;
  double pounds;
  if (gs.ismetriclengths) {
    const double limitkg = limit * 0.4536;
    heavier = total - limitkg > 1e-9 * (limitkg > 1 ? limitkg : 1);
    pounds = total * 2.2046;
  } else {
    heavier = total > limit;
    pounds = total;
  }
  if (!heavier) return;
  tooheavy = -1;
  core::playerrorsound();
  const std::string prompt =
      "Warning: Release exceeds truck weight: \r\n\r\n" + truckweighttext(pounds);
  if (ask) {
    const auto answer = platform::msgbox(
        prompt, platform::okcancel + platform::exclamation + platform::defaultbutton2,
        "Release Too Heavy");
    if (answer == platform::rescancel) cancelled = -1;
  } else {
    platform::msgbox(prompt, platform::okonly + platform::exclamation, "Release Too Heavy");
  }
}

}  // namespace lines
