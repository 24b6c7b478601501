#include "bending/lengths/linelengths.h"
#include "bending/types/typetext.h"
#include "bending/types/sizenumber.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <system_error>
#include <thread>
#include <vector>

#include "bending/lengths/awayfromuser.h"
#include "bending/lengths/solver.h"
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

// taglengthwrap for a size number already read from the size text.
std::int32_t taglengthforsize(const std::string& bendtype, const dimarray& dims,
                              std::int16_t size, lengthstatus* status) {
  lengthstatus st = lengthstatus::ok;
  const std::int32_t tag = taglengthbytype(bendtype, dims, core::bardiameterlength(size), &st);
  if (status) *status = st;
  if (st == lengthstatus::overflow) return 0;
  return core::roundtowholeinchifset(tag);
}
}  // namespace

namespace {

void workoutlengths(store::barline& line, std::int16_t& outflag, std::int16_t targetmode,
                    std::int32_t targetindex, std::int16_t showwarnings) {
  outflag = 0;
  if (!linehasbendtype(line)) {
    line.taglenentered = 0;
    line.cutlenentered = 0;
  } else {
    // The size text is read once; every step takes the same number from it.
    const std::int16_t sizenumber = sizenumberoftext(line.szgr);
    std::string type = line.typ;
    benddimensionswrap(sizenumber, type, line.dim, outflag, targetmode, targetindex,
                       showwarnings);
    line.typ = core::padright(type, 3);

    // A type the program does not know keeps a length the line already has.
    const bool standard = bendtypestandardcode(line.typ);
    bool tagimpossible = false;
    if (!(line.taglenentered != 0 || (line.taglen != 0 && !standard))) {
      lengthstatus status = lengthstatus::ok;
      const std::int32_t tag = taglengthforsize(line.typ, line.dim, sizenumber, &status);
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
      } else if (!isblanktype(line.typ)) {
        std::int16_t size = sizenumber;
        std::int32_t tag = line.taglen;
        std::int32_t count = 0;
        lengthstatus status = lengthstatus::ok;
        const std::int16_t d = benddeduction(line.typ, size, line.dim, tag, count, &status);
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

namespace {

// Below this many lines a helper thread costs more than it saves.
constexpr std::size_t linesperthread = 384;
constexpr unsigned mostthreads = 8;
// Helpers take the lines in blocks, so a thread slowed by the machine's other work holds back
// no more than one block.
constexpr std::size_t blocklines = 64;

// What working out a line's lengths may change in it.
struct lengthfields {
  std::string typ;
  dimarray dim{};
  std::int32_t taglen = 0, cutlen = 0;
  std::int16_t taglenentered = 0, cutlenentered = 0;

  explicit lengthfields(const store::barline& l)
      : typ(l.typ), dim(l.dim), taglen(l.taglen), cutlen(l.cutlen), taglenentered(l.taglenentered),
        cutlenentered(l.cutlenentered) {}
  void putback(store::barline& l) const {
    l.typ = typ;
    l.dim = dim;
    l.taglen = taglen;
    l.cutlen = cutlen;
    l.taglenentered = taglenentered;
    l.cutlenentered = cutlenentered;
  }
};

// One helper's work: blocks of lines until none are left. Lines that would reach the user are
// put back as pick left them and marked in again.
void helperwork(std::span<store::barline> lines, const std::function<bool(store::barline&)>& pick,
                std::atomic<std::size_t>& next, std::vector<char>& again, core::flag fieldlayout) {
  // The thread's own memories and the program thread's field layout; nothing of this thread is
  // left behind when it stops or returns to other work.
  literalsequences ownliterals;
  struct scope {
    literalsequences* literals;
    core::flag layout;
    bool away;
    ~scope() {
      threadliterals = literals;
      core::savedimperiallengths = layout;
      awayfromuser = away;
    }
  } restore{threadliterals, core::savedimperiallengths, awayfromuser};
  threadliterals = &ownliterals;
  core::savedimperiallengths = fieldlayout;
  awayfromuser = true;

  for (;;) {
    const std::size_t first = next.fetch_add(blocklines, std::memory_order_relaxed);
    if (first >= lines.size()) break;
    const std::size_t last = std::min(first + blocklines, lines.size());
    for (std::size_t i = first; i < last; ++i) {
      store::barline& line = lines[i];
      bool redo = false;
      try {
        if (pick && !pick(line)) continue;
        const lengthfields before(line);
        heldbackfromuser = false;
        try {
          std::int16_t failed = 0;
          computetagcutlengths(line, failed);
          redo = heldbackfromuser;
        } catch (...) {
          redo = true;
        }
        if (redo) before.putback(line);
      } catch (...) {
        // pick itself failed: the line is left to the program's thread, which meets the
        // failure again where it reaches the caller as it would have.
        again[i] = 2;
        continue;
      }
      if (redo) again[i] = 1;
    }
  }
  heldbackfromuser = false;
}

}  // namespace

void computetagcutlengthsofall(std::span<store::barline> lines,
                               const std::function<bool(store::barline&)>& pick, unsigned threads) {
  const std::size_t n = lines.size();
  if (threads == 0) {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    threads = static_cast<unsigned>(std::min<std::size_t>({cores, mostthreads, n / linesperthread}));
  }
  threads = static_cast<unsigned>(std::min<std::size_t>(threads, (n + blocklines - 1) / blocklines));
  if (threads <= 1) {
    for (store::barline& line : lines) {
      if (pick && !pick(line)) continue;
      std::int16_t failed = 0;
      computetagcutlengths(line, failed);
    }
    return;
  }

  // 0: done; 1: picked, to be worked out here; 2: to be picked and worked out here.
  std::vector<char> again(n, 0);
  std::atomic<std::size_t> next{0};
  const core::flag fieldlayout = core::savedimperiallengths;
  std::vector<std::thread> helpers;
  helpers.reserve(threads - 1);
  try {
    for (unsigned t = 1; t < threads; ++t)
      helpers.emplace_back(helperwork, lines, std::cref(pick), std::ref(next), std::ref(again), fieldlayout);
  } catch (const std::system_error&) {
    // No more threads to be had: the ones started and this one share the work.
  }
  helperwork(lines, pick, next, again, fieldlayout);
  for (std::thread& h : helpers) h.join();

  for (std::size_t i = 0; i < n; ++i) {
    if (again[i] == 0) continue;
    if (again[i] == 2 && pick && !pick(lines[i])) continue;
    std::int16_t failed = 0;
    computetagcutlengths(lines[i], failed);
  }
}

void benddimensionswrap(std::int16_t size, std::string& bendtype, dimarray& dims,
                        std::int16_t& outflag, std::int16_t targetmode, std::int32_t targetindex,
                        std::int16_t showwarnings) {
  dimarray work{};
  for (std::size_t k = 1; k <= 12; ++k) work[k] = dims[k];
  // The solver always works on the imperial bar number of the size.
  if (gs().isimperialsizes == 0) size = core::sizenumbercurrentmode(static_cast<double>(size));
  solvebenddimensions(size, bendtype, work, outflag, targetmode, targetindex, showwarnings);
  const bool fives = gs().ismetriclengths != 0 && gs().parmsline362 != 0;
  for (std::size_t k = 1; k <= 12; ++k) {
    if (fives && !isnonlengthdimension(bendtype, static_cast<std::int32_t>(k)))
      work[k] = roundtofives(work[k]);
    dims[k] = work[k];
  }
}

std::int32_t taglengthwrap(const std::string& bendtype, const dimarray& dims,
                           const std::string& sizegrade, lengthstatus* status) {
  return taglengthforsize(bendtype, dims, sizenumberoftext(sizegrade), status);
}

std::int16_t benddeduction(std::string& bendtype, std::int16_t& size, dimarray& dims,
                           std::int32_t& taglength, std::int32_t& count, lengthstatus* status) {
  if (status) *status = lengthstatus::ok;
  const std::string t = core::rtrimblanks(bendtype);
  if (istype(t, "SPS") || istype(t, "SP") || istype(t, "T99")) return 0;

  dimarray work{};
  for (std::size_t k = 1; k <= 12; ++k) work[k] = dims[k];
  std::int32_t tag = taglength;
  const bool ordinary = gs().pinfilevariant == 0;
  if (ordinary) {
    if (gs().isimperialsizes == 0) size = core::sizenumbercurrentmode(static_cast<double>(size));
    if (gs().isimperiallengths == 0) tag = core::mmtoquarterinches(tag);
  } else {
    // The bar number is looked up as its text (5 as "5").
    const std::string sizetext = std::to_string(size);
    const std::int32_t entry = core::extrasizetableindex(sizetext);
    size = static_cast<std::int16_t>(entry >= 0 && entry <= 12 ? entry : 0);
  }

  bool impossible = false;
  double d = lookupdeduction(bendtype, size, work, tag, count, &impossible);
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

double lookupdeduction(std::string& bendtype, std::int16_t& size, dimarray& dims,
                       std::int32_t& taglength, std::int32_t& count, bool* impossible) {
  bendtype = core::leftbounded(trimmedtypetext(bendtype) + "   ", 3);
  std::int16_t pinclass = 0;
  bool cannot = false;
  double result = deductionengine(bendtype, size, dims, taglength, pinclass, count, &cannot);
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
  const bool arc = istype(t, "9") || istype37or9a(t);
  const bool arcfamily =
      arc || istype(t, "9B") || istype(t, "9M") || istype(t, "9E") || istype(t, "9G") || istype(t, "9H");
  if (arcfamily && !(d[dimslot::B] != 0 && d[dimslot::O] != 0 && d[dimslot::H] != 0 &&
                     d[dimslot::R] != 0))
    return 0;
  if (istype(t, "T3") && d[dimslot::O] == 0) return 0;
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
  if (istype(t, "S4B")) return dims[dimslot::E];
  if (istype(t, "S4C")) return dims[dimslot::D];
  if (istype(t, "3A") || istype(t, "3B") || istype(t, "3C") || istype(t, "3F") || istype(t, "15")) return dims[dimslot::K];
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
