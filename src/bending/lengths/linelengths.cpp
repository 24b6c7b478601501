#include "bending/lengths/linelengths.h"
#include "bending/types/typetext.h"
#include "bending/types/sizenumber.h"

#include <cmath>
#include <functional>
#include <optional>
#include <tuple>
#include <unordered_map>
#include <utility>

#include "bending/lengths/solver.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "bending/types/bendtypes.h"
#include "core/basic.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "materials/sizelookups.h"
#include "units/sizes.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {
const settings::settingsglobals& gs() { return settings::gs; }

// The imperial bar number of a size number of the current size mode.
std::int16_t imperialbarnumber(std::int16_t size) {
  return gs().isimperialsizes == 0 ? core::sizenumbercurrentmode(static_cast<double>(size)) : size;
}

// What is worked out of one bend type text before a line's lengths: the type made from the
// text, whether it is a standard code, and (kept by a run) what the deduction engine reads of
// it.
struct bartype {
  linetype type;
  bool standard = false;
  std::optional<enginetype> engine;

  bartype() = default;
  // For one line: the engine reads the type itself, if it is asked at all.
  explicit bartype(const std::string& text) : type(text), standard(bendtypestandardcode(type)) {}
  // For a run, with the record found by the run's index of the shapes table.
  bartype(const std::string& text, const shapesindex& shapes)
      : type(text, shapes), standard(bendtypestandardcode(type)), engine(enginetypeof(type.upper)) {}
};

// What one whole-list recompute keeps while it works the lines out: an index of the shapes
// table, the size numbers of the size texts met (a list holds a few sizes) and the bend types
// of the type texts met (a few dozen over thousands of lines), each worked out the first time
// its text is met. Neither the shapes table nor the size tables change while the list is
// worked out.
class lengthsrun {
 public:
  const bartype& type(const std::string& text) {
    const auto it = types_.find(text);
    if (it != types_.end()) return it->second;
    return types_.emplace(text, bartype(text, shapes_)).first->second;
  }

  // The size number of the text and its imperial bar number.
  std::pair<std::int16_t, std::int16_t> size(const std::string& text) {
    const auto it = sizes_.find(text);
    if (it != sizes_.end()) return it->second;
    const std::int16_t n = sizenumberoftext(text);
    const std::pair<std::int16_t, std::int16_t> entry{n, imperialbarnumber(n)};
    sizes_.emplace(text, entry);
    return entry;
  }

 private:
  shapesindex shapes_;
  std::unordered_map<std::string, std::pair<std::int16_t, std::int16_t>> sizes_;
  std::unordered_map<std::string, bartype> types_;
};

// taglengthwrap for a size number already read from the size text.
std::int32_t taglengthforsize(const linetype& type, const dimarray& dims, std::int16_t size,
                              lengthstatus* status) {
  lengthstatus st = lengthstatus::ok;
  const std::int32_t tag = taglengthbytype(type, dims, core::bardiameterlength(size), &st);
  if (status) *status = st;
  if (st == lengthstatus::overflow) return 0;
  return core::roundtowholeinchifset(tag);
}

void solvedimensions(std::int16_t imperialsize, const linetype& type, std::string& bendtype,
                     dimarray& dims, std::int16_t& outflag, std::int16_t targetmode,
                     std::int32_t targetindex, std::int16_t showwarnings);
std::int16_t deductionforsize(const linetype& type, std::string& bendtype, std::int16_t given,
                              std::int16_t imperialsize, dimarray& dims, std::int32_t& taglength,
                              std::int32_t& count, lengthstatus* status,
                              std::int16_t* sizeout = nullptr, const enginetype* known = nullptr);

void workoutlengths(store::barline& line, std::int16_t& outflag, std::int16_t targetmode,
                    std::int32_t targetindex, std::int16_t showwarnings,
                    lengthsrun* run = nullptr) {
  outflag = 0;
  if (!linehasbendtype(line)) {
    line.taglenentered = 0;
    line.cutlenentered = 0;
  } else {
    // The size text is read once; every step takes the same number from it, and the solver
    // and the deduction the same imperial bar number.
    std::int16_t sizenumber = 0, imperialsize = 0;
    if (run) {
      std::tie(sizenumber, imperialsize) = run->size(line.szgr);
    } else {
      sizenumber = sizenumberoftext(line.szgr);
      imperialsize = imperialbarnumber(sizenumber);
    }
    // The line's type is made once (a run keeps each type text's); again only when the solver
    // gives the line another one.
    bartype own;
    auto typeoftext = [run, &own](const std::string& text) -> const bartype& {
      if (run) return run->type(text);
      own = bartype(text);
      return own;
    };
    const bartype* bar = &typeoftext(line.typ);
    std::string solved = line.typ;
    solvedimensions(imperialsize, bar->type, solved, line.dim, outflag, targetmode, targetindex,
                    showwarnings);
    line.typ = core::padright(solved, 3);
    if (line.typ != bar->type.text) bar = &typeoftext(line.typ);
    const linetype& type = bar->type;

    // A type the program does not know keeps a length the line already has (a recompute
    // clears the lengths not typed).
    const bool standard = bar->standard;
    bool tagimpossible = false;
    if (!(line.taglenentered != 0 || (line.taglen != 0 && !standard))) {
      lengthstatus status = lengthstatus::ok;
      const std::int32_t tag = taglengthforsize(type, line.dim, sizenumber, &status);
      // On an overflow there is no tag length to store and the line keeps the one it had.
      if (status != lengthstatus::overflow) line.taglen = tag;
      if (status == lengthstatus::impossible) {
        tagimpossible = true;
        outflag = -1;
      }
      line.taglenentered = 0;
    }
    if (!(line.cutlenentered != 0 || (line.cutlen != 0 && !standard))) {
      if (tagimpossible) {
        // A bar that cannot be formed has no cut length either.
        line.cutlen = 0;
      } else if (!type.blank()) {
        std::int32_t tag = line.taglen;
        std::int32_t count = 0;
        lengthstatus status = lengthstatus::ok;
        const std::int16_t d = deductionforsize(type, line.typ, sizenumber, imperialsize, line.dim,
                                                tag, count, &status, nullptr,
                                                bar->engine ? &*bar->engine : nullptr);
        const std::int64_t cut = std::int64_t{line.taglen} - d;
        if (status != lengthstatus::ok || cut < INT32_MIN || cut > INT32_MAX) {
          // No deduction to subtract: a cut length taken from an earlier state of the line
          // would be wrong without a sign of it, so the line is flagged with no cut length.
          line.cutlen = 0;
          outflag = -1;
        } else {
          line.cutlen = static_cast<std::int32_t>(cut);
        }
      }
      line.cutlenentered = 0;
    }
  }
  if (line.taglen == 0 && line.cutlen > 0) line.taglen = line.cutlen;
  if (gs().parmsline362 != 0) roundlinetofives(line);
}

}  // namespace

void computelinelengths(store::barline& line, std::int16_t& outflag, std::int16_t targetmode,
                        std::int32_t targetindex, std::int16_t showwarnings) {
  workoutlengths(line, outflag, targetmode, targetindex, showwarnings);
}

void computetagcutlengths(store::barline& line, std::int16_t& outflag, std::int16_t targetmode,
                          std::int32_t targetindex) {
  computelinelengths(line, outflag, targetmode, targetindex, -1);
}

void computetagcutlengthsofall(std::span<store::barline> lines,
                               const std::function<bool(store::barline&)>& pick) {
  lengthsrun run;
  for (store::barline& line : lines) {
    if (pick && !pick(line)) continue;
    std::int16_t failed = 0;
    workoutlengths(line, failed, 0, 0, -1, &run);
  }
}

void benddimensionswrap(std::int16_t size, std::string& bendtype, dimarray& dims,
                        std::int16_t& outflag, std::int16_t targetmode, std::int32_t targetindex,
                        std::int16_t showwarnings) {
  // The solver always works on the imperial bar number of the size.
  solvedimensions(imperialbarnumber(size), linetype(bendtype), bendtype, dims, outflag,
                  targetmode, targetindex, showwarnings);
}

namespace {

void solvedimensions(std::int16_t size, const linetype& type, std::string& bendtype,
                     dimarray& dims, std::int16_t& outflag, std::int16_t targetmode,
                     std::int32_t targetindex, std::int16_t showwarnings) {
  dimarray work{};
  for (std::size_t k = 1; k <= 12; ++k) work[k] = dims[k];
  solvebenddimensions(size, type, bendtype, work, outflag, targetmode, targetindex, showwarnings);
  const bool fives = gs().ismetriclengths != 0 && gs().parmsline362 != 0;
  for (std::size_t k = 1; k <= 12; ++k) {
    if (fives && !isnonlengthdimension(bendtype, static_cast<std::int32_t>(k)))
      work[k] = roundtofives(work[k]);
    dims[k] = work[k];
  }
}

}  // namespace

std::int32_t taglengthwrap(const std::string& bendtype, const dimarray& dims,
                           const std::string& sizegrade, lengthstatus* status) {
  return taglengthforsize(linetype(bendtype), dims, sizenumberoftext(sizegrade), status);
}

std::int16_t benddeduction(std::string& bendtype, std::int16_t& size, dimarray& dims,
                           std::int32_t& taglength, std::int32_t& count, lengthstatus* status) {
  const std::int16_t given = size;
  return deductionforsize(linetype(bendtype), bendtype, given, imperialbarnumber(given), dims,
                          taglength, count, status, &size);
}

namespace {

// benddeduction with the imperial bar number of the size already worked out; size (when
// given) gets the bar number the engine was asked with, as benddeduction hands it back.
std::int16_t deductionforsize(const linetype& type, std::string& bendtype, std::int16_t given,
                              std::int16_t imperialsize, dimarray& dims, std::int32_t& taglength,
                              std::int32_t& count, lengthstatus* status, std::int16_t* sizeout,
                              const enginetype* known) {
  if (status) *status = lengthstatus::ok;
  if (isoneof(core::rtrimblanks(type.text), "SPS", "SP", "T99")) return 0;

  dimarray work{};
  for (std::size_t k = 1; k <= 12; ++k) work[k] = dims[k];
  std::int32_t tag = taglength;
  std::int16_t size = given;
  const bool ordinary = gs().pinfilevariant == 0;
  if (ordinary) {
    size = imperialsize;
    if (gs().isimperiallengths == 0) tag = core::mmtoquarterinches(tag);
  } else {
    // The bar number is looked up as its text (5 as "5").
    const std::string sizetext = std::to_string(size);
    const std::int32_t entry = core::extrasizetableindex(sizetext);
    size = static_cast<std::int16_t>(entry >= 0 && entry <= 12 ? entry : 0);
  }
  if (sizeout) *sizeout = size;

  bool impossible = false;
  double d = lookupdeduction(type, bendtype, size, work, tag, count, &impossible, known);
  if (ordinary) {
    // The engine answers in half-inches.
    d = 2 * d;
    if (gs().isimperiallengths == 0) d = core::quarterinchestomm(core::clng32(d));
  }
  for (std::size_t k = 1; k <= 12; ++k) dims[k] = work[k];

  std::int16_t result = 0;
  if (impossible) {
    if (status) *status = lengthstatus::impossible;
    return 0;
  }
  if (!std::isfinite(d) || !core::tryint16(d, result)) {
    if (status) *status = lengthstatus::overflow;
    return 0;
  }
  return result;
}

}  // namespace

double lookupdeduction(std::string& bendtype, std::int16_t& size, dimarray& dims,
                       std::int32_t& taglength, std::int32_t& count, bool* impossible) {
  return lookupdeduction(linetype(bendtype), bendtype, size, dims, taglength, count, impossible);
}

double lookupdeduction(const linetype& type, std::string& bendtype, std::int16_t& size,
                       dimarray& dims, std::int32_t& taglength, std::int32_t& count,
                       bool* impossible, const enginetype* known) {
  // The engine reads the type trimmed, cut or padded to three characters: another text is
  // another type.
  bendtype = core::padright(type.trimmed, 3);
  std::int16_t pinclass = 0;
  bool cannot = false;
  const bool same = bendtype == type.text;
  double result = deductionengine(same ? type : linetype(bendtype), size, dims, taglength,
                                  pinclass, count, &cannot, same ? known : nullptr);
  if (gs().parmsline153 != 0) {
    result = 0;
    cannot = false;
  }
  if (impossible) *impossible = cannot;
  return result;
}

core::flag linedimensionvalue(std::int16_t index, store::barline& line) {
  if (index < 1 || index > 12) return 0;
  store::barline work = line;
  const auto slot = static_cast<std::size_t>(index);
  work.dim[slot] = 0;
  std::int16_t outflag = 0;
  computelinelengths(work, outflag, -1, index, 0);
  if (work.dim[slot] > 0) {
    line.dim[slot] = work.dim[slot];
    return -1;
  }
  return 0;
}

double type9variants(store::barline& line, std::int16_t showwarnings) {
  std::int16_t outflag = 0;
  computelinelengths(line, outflag, 0, 0, showwarnings);
  const std::string t = core::ucase(core::trimvariant(line.typ));
  const auto& d = line.dim;
  const bool arc = t == "9" || istype37or9a(t);
  const bool arcfamily = arc || isoneof(t, "9B", "9M", "9E", "9G", "9H");
  if (arcfamily && !(d[dimslot::B] != 0 && d[dimslot::O] != 0 && d[dimslot::H] != 0 &&
                     d[dimslot::R] != 0))
    return 0;
  if (t == "T3" && d[dimslot::O] == 0) return 0;
  std::int32_t result = arc ? d[dimslot::H] : d[dimslot::O];
  if (gs().ismetriclengths != 0) result = core::mmtoquarterinches(result);
  return result;
}

void type36fix(store::barline& line) {
  auto& d = line.dim;
  if (core::sametextignorecase(line.typ, "36") == 0 || d[dimslot::C] <= 0 ||
      d[dimslot::H] != 0 || d[dimslot::K] != 0)
    return;
  d[dimslot::H] = static_cast<std::int32_t>(std::floor(d[dimslot::C] / 1.414 + 1));
  d[dimslot::K] = d[dimslot::H];
}

core::flag isr2loopform(const std::string& bendtype, const dimarray& dims) {
  if (!istype3family(bendtype) && !istypes4abc(bendtype)) return 0;
  const std::int32_t two = gs().isimperiallengths != 0 ? 96 : 2;
  if (dims[dimslot::R] != two) return 0;
  if (dims[dimslot::F] != 0 || dims[dimslot::G] != 0) return 0;
  return -1;
}

std::int32_t type3s4geometry(const std::string& bendtype, const dimarray& dims) {
  if (isr2loopform(bendtype, dims) == 0) return 0;
  const std::string& t = bendtype;
  if (t == "S4B") return dims[dimslot::E];
  if (t == "S4C") return dims[dimslot::D];
  if (isoneof(t, "3A", "3B", "3C", "3F", "15")) return dims[dimslot::K];
  return 0;
}

std::int32_t type3s4loopdeduction(const std::string& bendtype, const dimarray& dims) {
  if (isr2loopform(bendtype, dims) == 0) return 0;
  const std::int64_t c = dims[dimslot::C];
  std::int64_t v = c;
  if (core::sametextignorecase(bendtype, "S4B") != 0) v = c + dims[dimslot::E];
  else if (core::sametextignorecase(bendtype, "S4C") != 0) v = c + dims[dimslot::D];
  if (v < INT32_MIN || v > INT32_MAX) return 0;  // no value to give
  return static_cast<std::int32_t>(v);
}

void roundlinetotens(store::barline& l) {
  if (!settings::gs.ismetriclengths) return;
  auto tens = [](std::int32_t v) {
    const std::int32_t r = ((v % 10) + 10) % 10;
    return r >= 5 ? v - r + 10 : v - r;
  };
  l.taglen = tens(l.taglen);
  l.cutlen = tens(l.cutlen);
  for (std::int32_t k = 1; k <= 12; ++k)
    if (!isnonlengthdimension(l.typ, k)) l.dim[static_cast<std::size_t>(k)] = tens(l.dim[static_cast<std::size_t>(k)]);
}

}  // namespace bending
