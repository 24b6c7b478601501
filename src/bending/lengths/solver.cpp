#include "bending/lengths/solver.h"

#include <climits>
#include <cmath>
#include <utility>

#include "bending/lengths/solverrules.h"
#include "bending/types/bendtypes.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "bending/types/typetext.h"
#include "core/basic.h"
#include "core/formula.h"
#include "core/text.h"

namespace bending {

namespace {

// Slot number of one character of a shapes-file slot; 0 for a character that is no letter.
std::int16_t slotofchar(char c) { return dimensionletterindex(std::string(1, c)); }

// The right triangles named by the type's shapes record, two passes over its five slots.
void shapetriangles(solverstate& st, const shaperecord& rec) {
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 1; k <= 5; ++k) {
      const std::string t = core::ucase(core::trimvariant(rec.triangles[k]));
      if (t.size() != 3) continue;
      solverighttriangle(st, slotofchar(t[0]), slotofchar(t[1]), slotofchar(t[2]));
    }
  }
}

// The dimension formulas of the type's shapes record ("O=B+D+K"), two passes over its five
// slots so that a formula may use what a later slot computes. A result of 0 is not stored.
void shapeformulas(solverstate& st, const shaperecord& rec) {
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t k = 1; k <= 5; ++k) {
      const std::string f = core::ucase(core::trimvariant(rec.dimformulas[k]));
      if (f.size() < 3 || f[1] != '=') continue;
      const std::int16_t target = slotofchar(f[0]);
      if (target < 1 || target > 12) continue;
      std::int32_t v = 0;
      if (!core::tryint32(core::evaluateformula(f.substr(2), *st.dims), v)) continue;
      if (v != 0) st.dim(target) = v;
    }
  }
}

// The built-in rules of the triangle block, in their fixed order; a group that returns true
// ends the block.
void builtintriangleblock(solverstate& st) {
  bool (*const groups[])(solverstate&) = {
      offsetkrules,    triangletypesfirst, diagonaltierules, triangletypeshalfk, offsetcrules,
      inclinedcrule,   triangletypeslater, offsetendrules,   t18rule,            latetriangleblock,
  };
  for (auto group : groups)
    if (group(st)) return;
}

// The per-type stage; returning early ends it.
void pertypestage(solverstate& st) {
  st.leadingnumber = leadingnumberoftype(st.type);
  if (cxrule(st)) return;
  t1t2rule(st);

  const shaperecord* shape =
      st.shaperecord > 0 ? &bs.shapes[static_cast<std::size_t>(st.shaperecord)] : nullptr;
  if (shape)
    shapetriangles(st, *shape);
  else
    builtintriangleblock(st);

  if (shape) {
    shapeformulas(st, *shape);
    return;
  }
  if (specialtyperules(st)) return;
  if (arcspiralloopstage(st)) return;
  dispatchtail(st);
}

}  // namespace

void solverstate::settype(std::string trimmed) {
  type = std::move(trimmed);
  family3 = istype3family(type);
}

std::int16_t leadingnumberoftype(const std::string& trimmedtype) {
  if (trimmedtype == "12C" || trimmedtype == "5B") return 0;
  // A type of digits alone (most numbered types) is its own number.
  if (!trimmedtype.empty() && trimmedtype.size() <= 4) {
    std::int16_t v = 0;
    std::size_t i = 0;
    for (; i < trimmedtype.size() && trimmedtype[i] >= '0' && trimmedtype[i] <= '9'; ++i)
      v = static_cast<std::int16_t>(v * 10 + (trimmedtype[i] - '0'));
    if (i == trimmedtype.size()) return v;
    // Most other types are digits and then a letter ("35A"), or a letter first: the number
    // read stops at the letter. An E or D after digits may start an exponent and is read the
    // long way.
    const char c = trimmedtype[i];
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    if (letter && c != 'E' && c != 'e' && c != 'D' && c != 'd') return v;
    if (letter && i == 0) return 0;
  }
  std::int16_t n = 0;
  if (!core::tryint16(core::val(trimmedtype), n)) return 0;
  return n;
}

void solvebenddimensions(std::int16_t size, std::string& bendtype, dimarray& dims,
                         std::int16_t& outflag, std::int16_t targetmode, std::int32_t targetindex,
                         std::int16_t showwarnings) {
  solvebenddimensions(size, linetype(bendtype), bendtype, dims, outflag, targetmode, targetindex,
                      showwarnings);
}

void solvebenddimensions(std::int16_t size, const linetype& type, std::string& bendtype,
                         dimarray& dims, std::int16_t& outflag, std::int16_t targetmode,
                         std::int32_t targetindex, std::int16_t showwarnings) {
  solverstate st(bendtype, dims, outflag);
  st.size = size;
  st.settype(type.trimmed);
  st.shaperecord = type.shaperecord;
  st.targetmode = targetmode;
  st.targetindex = targetindex;
  st.showwarnings = showwarnings;
  st.savedo = dims[dimslot::O];

  targetmodestep(st);
  pertypestage(st);

  // A given O survives a recomputation that moved it by at most 1 %.
  if (st.savedo > 0 &&
      relativechange(st.savedo, dims[dimslot::O]) <= 0.01f)
    dims[dimslot::O] = st.savedo;
}

void solverighttriangle(dimarray& dims, std::int16_t hypotenuse, std::int16_t leg1,
                        std::int16_t leg2, std::int16_t& keepcempty, std::int16_t& outflag) {
  if (hypotenuse < 0 || hypotenuse > 12 || leg1 < 0 || leg1 > 12 || leg2 < 0 || leg2 > 12) return;
  auto& h = dims[static_cast<std::size_t>(hypotenuse)];
  auto& a = dims[static_cast<std::size_t>(leg1)];
  auto& b = dims[static_cast<std::size_t>(leg2)];

  int empty = (h == 0) + (a == 0) + (b == 0);
  if (keepcempty != 0 && hypotenuse == dimslot::C && h == 0) return;
  keepcempty = 0;
  if (empty == 0) {
    if (a == h) {
      a = 0;
      empty = 1;
    } else if (b == h) {
      b = 0;
      empty = 1;
    }
  }
  if (empty != 1) return;

  const float fh = static_cast<float>(h), fa = static_cast<float>(a), fb = static_cast<float>(b);
  // The root plus one half is held in single precision before it is cut to a whole number.
  auto wholeroot = [](double square, std::int32_t& out) {
    if (square < 0) return false;
    const float s = static_cast<float>(std::sqrt(square) + 0.5);
    const double w = std::floor(static_cast<double>(s));
    if (w > 2147483647.0 || w < -2147483648.0) return false;
    out = static_cast<std::int32_t>(w);
    return true;
  };
  const double dh = fh, da = fa, db = fb;
  if (h == 0) {
    std::int32_t v = 0;
    if (!wholeroot(da * da + db * db, v)) return;
    h = v;
    if (h > 0 && h < INT32_MAX && (h == a || h == b)) h += 1;
  } else if (a == 0) {
    if (!(fb < fh)) {
      outflag = -1;
      return;
    }
    std::int32_t v = 0;
    if (!wholeroot(dh * dh - db * db, v)) return;
    a = v;
    if (a > 0 && a >= h) a = h - 1;  // a root was found, so h is positive
  } else {
    if (!(fa < fh)) {
      outflag = -1;
      return;
    }
    std::int32_t v = 0;
    if (!wholeroot(dh * dh - da * da, v)) return;
    b = v;
    if (b > 0 && b >= h) b = h - 1;
  }
}

void solverighttriangle(solverstate& st, std::int16_t hypotenuse, std::int16_t leg1,
                        std::int16_t leg2) {
  solverighttriangle(*st.dims, hypotenuse, leg1, leg2, st.keepcempty, *st.outflag);
}

float relativechange(double a, double b) {
  if (a == b) return 0;
  if (a < b) std::swap(a, b);
  return static_cast<float>((a - b) / a);
}

void storerunningvalue(solverstate& st) {
  std::int32_t v = 0;
  if (core::tryint32(st.runningvalue, v)) st.dim(dimslot::O) = v;
}

}  // namespace bending
