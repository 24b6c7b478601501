#include "bending/sequences/devlength.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <stdexcept>
#include <string_view>

#include "bending/types/typetext.h"
#include "bending/lengths/linelengths.h"
#include "bending/sequences/seqrules.h"
#include "bending/types/angleexpressions.h"
#include "bending/types/bendletters.h"
#include "bending/types/bendtypes.h"
#include "bending/types/enddirections.h"
#include "bending/types/envelope.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "core/formula.h"
#include "core/mathconst.h"
#include "units/bendseqfields.h"
#include "units/lengths.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {


bool startswith(const std::string& t, const char* prefix) { return t.rfind(prefix, 0) == 0; }

std::string withoutholdcrit(const std::string& text) {
  return core::replaceall(core::replaceall(text, "FB", ""), "CR", "");
}

// Entry i of the field array; a short array reads as blank beyond its end.
const std::string& fieldat(const sequencefieldarray& fields, std::size_t i) {
  static const std::string blank;
  return i < fields.size() ? fields[i] : blank;
}

// The length field of a letter's entry, hold and critical markers removed.
std::string lengthfieldof(const sequencefieldarray& fields, const std::string& letter) {
  const std::string& entry = fieldat(fields, static_cast<std::size_t>(dimletterindexab(letter)));
  if (entry.find("FB") == std::string::npos && entry.find("CR") == std::string::npos) {
    std::string text = entry;
    return core::sequencelengthfield(text);
  }
  std::string text = withoutholdcrit(entry);
  return core::sequencelengthfield(text);
}

// Blank as isblanktext has it: nothing but blanks and NULs.
bool blankentry(const std::string& text) {
  for (char c : text)
    if (c != ' ' && c != '\0') return false;
  return true;
}

std::int16_t angleof(const std::string& text) { return core::cint16(core::val(text)); }

std::string anglefield(double degrees) {
  std::int16_t n = core::cint16(degrees);
  return core::threedigitfield(n);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The builder's vocabulary

void sequenceresults::setletters(const std::string& letters) {
  segmentletters = letters;
  bendcount = static_cast<std::int16_t>(letters.empty() ? 0 : letters.size() - 1);
  // bendcount + 1 empty texts each.
  const auto n = static_cast<std::size_t>(bendcount) + 1;
  directioncodes.assign(n, std::string());
  bendangles.assign(n, std::string());
}

namespace {

// The dimension readers of the sequence fields take the layout of the texts from a saved
// length-mode flag that the drawing code keeps for itself. The builder says the layout of its
// own fields for the time of its work, so a bar's sequence depends only on the bar.
class fieldlayoutscope {
 public:
  explicit fieldlayoutscope(core::flag imperialfields)
      : saved_(core::savedimperiallengths) {
    core::savedimperiallengths = imperialfields;
  }
  ~fieldlayoutscope() { core::savedimperiallengths = saved_; }
  fieldlayoutscope(const fieldlayoutscope&) = delete;
  fieldlayoutscope& operator=(const fieldlayoutscope&) = delete;

 private:
  core::flag saved_;
};

}  // namespace

std::int32_t sequenceinput::value(const std::string& letter) const {
  fieldlayoutscope layout(imperialfields_);
  return core::dimensionlettervalue(letter, fields_);
}

std::string sequenceinput::theta(const std::string& longer, const std::string& side) const {
  fieldlayoutscope layout(imperialfields_);
  return core::sequencebendangle(longer, side, fields_);
}

const sequenceregistry& sequencerules() {
  static const sequenceregistry registry = [] {
    sequenceregistry r;
    // In the order of the chain of type tests: where two families name a type, the first wins.
    addstubtyperules(r);
    addarctyperules(r);
    addnumerictyperules1to26(r);
    addlatersequencerules(r);
    return r;
  }();
  return registry;
}

namespace {

// Evaluates the angle expressions of a rule's table part; a bend referred to by "bN" is worked
// out on demand, so a bend may copy a later one.
class angleevaluator : public anglevalues {
 public:
  angleevaluator(const sequencerule& rule, const sequenceinput& input)
      : rule_(rule), input_(input), bends_(rule.angles.size() + 1) {}
  angleevaluator(const angleevaluator&) = delete;
  angleevaluator& operator=(const angleevaluator&) = delete;

  std::string bend(std::size_t k) override {
    if (k < 1 || k > rule_.angles.size()) return "";
    entry& b = bends_[k];
    if (b.done) return b.value;
    if (b.busy) return "";  // a rule that refers to itself: leave the bend unset
    b.busy = true;
    b.value = eval(rule_.angles[k - 1]);
    b.busy = false;
    b.done = true;
    return b.value;
  }

  std::string slope(char longer, char side) override {
    return input_.theta(std::string(1, longer), std::string(1, side));
  }

 private:
  struct entry {
    bool done = false, busy = false;
    std::string value;
  };

  // Most table angles are a plain number ("090"), which stands for itself.
  static bool digitsonly(const std::string& e) {
    for (char c : e)
      if (c < '0' || c > '9') return false;
    return true;
  }

  std::string eval(const std::string& e) {
    if (e.empty()) return "";
    if (digitsonly(e)) return e;
    const angleexpression x = readangleexpression(e);
    if (!x.valid) return e;
    if (x.single()) return angletermtext(x.terms[0], *this);
    // A worked-out angle beyond 16 bits is no angle.
    std::int16_t n = 0;
    if (!core::tryint16(anglesum(x.terms, *this), n)) n = 0;
    return core::threedigitfield(n);
  }

  const sequencerule& rule_;
  const sequenceinput& input_;
  std::vector<entry> bends_;  // 1 to the rule's bends
};

}  // namespace

bool applysequencerule(const sequencerule& rule, const sequenceinput& input,
                       sequenceresults& results) {
  results.setletters(rule.letters);
  const auto bends = static_cast<std::size_t>(results.bendcount);
  for (std::size_t k = 1; k <= bends && k <= rule.directions.size(); ++k)
    results.directioncodes[k] = rule.directions.substr(k - 1, 1);
  angleevaluator angles(rule, input);
  for (std::size_t k = 1; k <= bends && k <= rule.angles.size(); ++k)
    results.bendangles[k] = angles.bend(k);
  if (rule.computed) return rule.computed(input, results);
  return true;
}

// ---------------------------------------------------------------------------------------------
// The item step and the trimming step

namespace {

// The bar field slot of a dimension letter.
std::size_t letterslot(char c) { return static_cast<std::size_t>(core::dimletterslot(std::string(1, c))); }

// Appends what lengthfieldof gives for the letter. The engine's own fields (no hold or
// critical marker, no point) are laid out here directly: characters 3 to 7, blank-padded to
// five, blanks as zeros.
void appendlengthfield(std::string& text, const sequencefieldarray& fields, char letter) {
  const std::string& entry = fieldat(fields, letterslot(letter));
  if (entry.find("FB") != std::string::npos || entry.find("CR") != std::string::npos ||
      entry.find('.') != std::string::npos) {
    text += lengthfieldof(fields, std::string(1, letter));
    return;
  }
  const std::size_t start = text.size();
  if (entry.size() >= 3) text.append(entry, 2, 5);
  text.resize(start + 5, ' ');
  for (std::size_t i = start; i < start + 5; ++i)
    if (text[i] == ' ') text[i] = '0';
}

}  // namespace

std::string buildsequenceitems(const sequenceresults& results, const sequencefieldarray& given) {
  sequencefieldarray substituted;
  if (!results.substitutedtexts.empty()) {
    substituted = given;
    if (substituted.size() < sequencefieldcount) substituted.resize(sequencefieldcount);
    for (const auto& [letter, text] : results.substitutedtexts)
      if (const auto i = dimletterindexab(letter); i > 0) substituted[static_cast<std::size_t>(i)] = text;
  }
  const sequencefieldarray& fields = results.substitutedtexts.empty() ? given : substituted;
  std::string text;
  const std::string& letters = results.segmentletters;
  text.reserve(11 * letters.size() + 10);
  for (std::size_t i = 1; i <= letters.size(); ++i) {
    const char letter = letters[i - 1];
    text += letter;
    appendlengthfield(text, fields, letter);
    if (i < letters.size()) {
      if (i < results.bendangles.size()) {
        const std::string& angle = results.bendangles[i];
        if (angle.find('-') != std::string::npos)
          text += "000";
        else
          text += angle;
      }
      if (i < results.directioncodes.size()) text += results.directioncodes[i];
      text += '@';
    }
  }
  text += "0000@<";
  text += core::sequencecheckfield(text);
  return trimsequence(text);
}

namespace {

// The whole-number value of a length field; a field of five digits (what the engine's fields
// give) is read directly.
double lengthfieldvalue(std::string_view field) {
  std::int32_t v = 0;
  if (field.size() == 5 && readdigits(field, v)) return v;
  return core::val(std::string(field));
}

}  // namespace

// The body is narrowed in place as a range of the text; only the result is made as a string.
std::string trimsequence(const std::string& sequence) {
  if (sequence.size() < 5) return sequence;
  const std::string_view all(sequence);
  const std::string_view closing = all.substr(sequence.size() - 5);
  std::string_view body = all.substr(0, sequence.size() - 5);
  // The length field of the first item: characters 2 to 6.
  while (!body.empty() && lengthfieldvalue(body.size() >= 2 ? body.substr(1, 5) : std::string_view()) == 0)
    body = body.size() > 11 ? body.substr(11) : std::string_view();
  while (!body.empty()) {
    const std::size_t n = body.size();
    const std::string_view field = n >= 10 ? body.substr(n - 10, 5) : body.substr(0, 5);
    if (field.find('@') != std::string_view::npos) return sequence;
    if (lengthfieldvalue(field) != 0) break;
    body = n > 11 ? body.substr(0, n - 11) : std::string_view();
  }
  std::string out;
  out.reserve(body.size() + 10);
  if (body.size() >= 6) {
    out.append(body.substr(0, body.size() - 5));
    out += "0000@";
  } else {
    out.append(body);
  }
  out.append(closing);
  return out;
}

// ---------------------------------------------------------------------------------------------
// The builder

std::string sequencedimensionfield(std::int32_t quarters) {
  // The sketch field holds feet, inches and quarter from its first character on; the builder
  // reads them from the third. The engine writes twelve of these per bar, so the usual lengths
  // (under 100 feet) are laid out here directly, as the sketch field has them; a dimension not
  // given is seven blanks.
  if (quarters == 0) return std::string(7, ' ');
  if (quarters > 0 && quarters < 4800) {
    const std::int32_t feet = quarters / 48;
    const std::int32_t inches = (quarters / 4) % 12;
    const std::int32_t rest = quarters % 4;
    std::string field(7, ' ');
    if (feet > 9) field[2] = static_cast<char>('0' + feet / 10);
    field[3] = static_cast<char>('0' + feet % 10);
    field[4] = static_cast<char>('0' + inches / 10);
    field[5] = static_cast<char>('0' + inches % 10);
    if (rest > 0) field[6] = static_cast<char>('0' + rest);
    return field;
  }
  std::string field;
  core::fixedlengthfield(quarters, field);
  if (quarters == 0) return field;
  return "  " + core::left(field, 5);
}

namespace {

// The twelve dimensions of the bar in quarter-inches as a user shape's formulas read them:
// each length field read back as feet, inches and quarters.
core::dimvalues usershapevalues(const sequencefieldarray& fields) {
  core::dimvalues values{};
  for (std::int16_t slot = 1; slot <= 12; ++slot) {
    std::string t = lengthfieldof(fields, dimensionletter(slot));
    std::string text = core::left(t, 2) + "-" + core::mid(t, 3);
    values[static_cast<std::size_t>(slot)] = core::parselengthinunit(text, core::flagtrue);
  }
  return values;
}

// The length slot of a user shape: a formula in quarter-inches, or a bracketed fixed length
// (feet-inches with a "-", else millimetres), optionally followed by a bracketed length that
// applies from a bar size on ("[1-00][<8,2-00]"); "-]" makes it negative. Inches.
double usershapeextralength(const std::string& slot, const core::dimvalues& values,
                            std::int16_t barsize) {
  std::string f = core::replaceall(slot, " ", "");
  double sign = 1;
  if (f.find("-]") != std::string::npos) {
    sign = -1;
    f = core::replaceall(core::trimvariant(slot), "-]", "]");
  }
  const std::size_t p1 = core::instr(f, "[");
  const std::size_t p2 = core::instr(f, "]");
  std::string second;
  double threshold = 0;
  if (p2 > 0 && p2 != f.size()) {
    const std::size_t q1 = core::instr(f, "[", p2 + 1);
    const std::size_t q2 = q1 > 0 ? core::instr(f, "]", q1 + 1) : 0;
    if (q1 > 0 && q2 > 0) {
      second = core::mid(f, q1, q2 - q1 + 1);
      f = p1 > 0 && p2 > p1 ? core::mid(f, p1, p2 - p1 + 1) : core::left(f, static_cast<std::int64_t>(p2));
      const std::size_t lt = core::instr(second, "<");
      const std::size_t comma = lt > 0 ? core::instr(second, ",", lt + 1) : 0;
      if (lt > 0 && comma > 0) {
        threshold = core::val(core::mid(second, lt + 1, comma - lt - 1));
        second = "[" + core::mid(second, comma + 1);
      }
    }
  }
  if (f.size() > 2 && p1 > 0 && f.size() > p1) {
    if (!second.empty() && barsize >= threshold) f = second;
    std::string text = core::replaceall(core::replaceall(f, "[", ""), "]", "");
    double inches;
    if (text.find('-') != std::string::npos)
      inches = core::parselengthinunit(text, core::flagtrue) / 4.0;
    else
      inches = core::parselengthinunit(text, core::flagfalse) * 0.03937;
    return sign * inches;
  }
  return sign * core::evaluateformula(f, values) / 4;
}

std::string usershapesequence(const shaperecord& shape, const sequencefieldarray& fields,
                              double& extralength, std::int16_t barsize) {
  std::array<std::string, 11> entries;
  std::size_t next = 1;
  for (std::size_t k = 1; k <= 9; ++k) {
    std::string text = core::trimvariant(shape.segments[k]);
    if (k < 9 && text.size() > 2 && text.substr(text.size() - 2) == "++") {
      text = text.substr(0, text.size() - 2) + core::trimvariant(shape.segments[k + 1]);
      ++k;
    }
    entries[next++] = text;
  }
  entries[10] = core::trimvariant(shape.segments[10]);

  std::string letters;
  for (std::size_t k = 1; k <= 9; ++k) {
    const std::string pair = core::left(entries[k], 2);
    if (core::isblanktext(pair)) continue;
    if (core::isblanktext(letters))
      letters = pair;
    else
      letters = letters.substr(0, letters.size() - 1) + pair;
  }
  sequenceresults results;
  results.setletters(letters);
  if (results.bendcount < 1 && core::isblanktext(entries[10])) return "";
  for (std::size_t k = 1; k <= static_cast<std::size_t>(results.bendcount); ++k) {
    // Filled by count rather than from a literal: GCC 12 warns of an overlap in the inlined
    // copy of a literal into a vector's text.
    results.directioncodes[k].assign(1, '1');
    results.bendangles[k].assign(3, '0');
  }

  const auto values = usershapevalues(fields);
  for (std::size_t k = 1; k <= 10; ++k) {
    if (core::isblanktext(entries[k])) continue;
    if (k == 10) {
      extralength = usershapeextralength(entries[10], values, barsize);
      continue;
    }
    const double radians = core::evaluateformula(core::mid(entries[k], 4), values);
    const auto first = dimensionletterindex(core::mid(entries[k], 1, 1));
    const auto second = dimensionletterindex(core::mid(entries[k], 2, 1));
    if (first > 0 && second > 0 && values[static_cast<std::size_t>(first)] > 0 &&
        values[static_cast<std::size_t>(second)] > 0 && k < results.bendangles.size()) {
      const double degrees = std::floor(radians * 180 / core::pi + 0.1);
      if (std::fabs(degrees) < 32768)
        results.bendangles[k] = core::threedigitfield(static_cast<std::int16_t>(degrees));
    }
  }
  return buildsequenceitems(results, fields);
}

}  // namespace

namespace {

// The builder, with the shapes-file record of the type already looked up when knownrecord is
// 0 or more (the engine has it at hand), else looking it up itself.
std::string buildsequence(sequencefieldarray& fields, double& extralength, std::int16_t barsize,
                          core::flag imperialfields, bool* impossible,
                          std::int32_t knownrecord) {
  extralength = 0;
  if (impossible) *impossible = false;
  bool anygiven = false;
  if (fields.size() < sequencefieldcount) fields.resize(sequencefieldcount);
  for (std::size_t i = 15; i <= 26 && !anygiven; ++i)
    if (!blankentry(fields[i])) anygiven = true;
  if (!anygiven) return "";
  const std::string type = trimmedtypetext(fields[14]);

  const auto rec = knownrecord >= 0 ? knownrecord : shaperecordfortype(type);
  if (rec > 0)
    return usershapesequence(bs.shapes[static_cast<std::size_t>(rec)], fields, extralength,
                             barsize);

  const sequencerule* rule = sequencerules().find(type);
  if (!rule) return "";
  sequenceinput input(fields, imperialfields, type);
  sequenceresults results;
  if (!applysequencerule(*rule, input, results)) {
    if (impossible) *impossible = true;
    return "";
  }
  return buildsequenceitems(results, fields);
}

}  // namespace

std::string bendingsequence(sequencefieldarray& fields, double& extralength, std::int16_t barsize,
                            core::flag imperialfields, bool* impossible) {
  return buildsequence(fields, extralength, barsize, imperialfields, impossible, -1);
}

// ---------------------------------------------------------------------------------------------
// Rules of the stub types

void addstubtyperules(sequenceregistry& r) {
  r.add("GU", {"BCEF", "111", {"090", "090", "090"}, {}});
  r.add("HJ", {"ABCD", "111", {"090", "090", "090"}, {}});
  r.add("CU", {"BCD", "11", {"090", "090"}, {}});
  r.add("UX", {"AAB", "11", {"090", "090"}, {}});
}

// ---------------------------------------------------------------------------------------------
// Rules of the numeric types 1 to 26 and the types that share them

namespace {

std::string& bendref(sequenceresults& res, std::size_t k) {
  if (k >= res.bendangles.size()) res.bendangles.resize(k + 1);
  return res.bendangles[k];
}

// ψ(x): whole degrees of the arc cosine of a ratio; a ratio of -1 or less has no arc cosine and
// leaves the bend as it was.
void setarccosangle(std::string& bend, float ratio) {
  if (!(ratio > -1.0f)) return;
  double r = ratio;
  const float degrees = static_cast<float>(arccosratio(r) * 180 / core::pi);
  bend = anglefield(degrees);
}

// 4A: the slope legs A and G take their angle from the offset O - R they span.
bool rule4a(const sequenceinput& in, sequenceresults& res) {
  const auto o = static_cast<float>(in.value("O"));
  const auto rr = static_cast<float>(in.value("R"));
  const auto a = static_cast<float>(in.value("A"));
  const auto g = static_cast<float>(in.value("G"));
  if (!(o > rr && rr > 0)) return false;
  const float d = o - rr;
  bendref(res, 1) = "000";
  bendref(res, 6) = "000";
  if (a != 0 && g != 0) {
    setarccosangle(bendref(res, 1), (d / 2) / a);
    setarccosangle(bendref(res, 6), (d / 2) / g);
  } else if (a > 0 && g == 0) {
    setarccosangle(bendref(res, 1), d / a);
  } else if (a == 0 && g > 0) {
    setarccosangle(bendref(res, 6), d / g);
  }
  return true;
}

// 10B: three arcs B, C, D on the radii R, J, K, evened up to a half circle when a degree or two
// short of it through rounding.
bool rule10b(const sequenceinput& in, sequenceresults& res) {
  for (const char* l : {"B", "C", "D", "R", "J", "K"})
    if (in.value(l) <= 0) return false;
  auto arc = [&](const char* len, const char* radius) {
    const double turn = in.value(len) / (2 * core::pi * in.value(radius)) * 360 + 0.5;
    return std::floor(turn);
  };
  double b2 = arc("B", "R"), b3 = arc("C", "J"), b4 = arc("D", "K");
  auto write = [&] {
    bendref(res, 1) = "000";
    bendref(res, 2) = anglefield(b2);
    bendref(res, 3) = anglefield(b3);
    bendref(res, 4) = anglefield(b4);
  };
  write();
  auto sum = [&] {
    return core::val(res.bendangles[2]) + core::val(res.bendangles[3]) +
           core::val(res.bendangles[4]);
  };
  for (double s = sum(); s < 179; s = sum()) {
    b2 = core::val(res.bendangles[2]) + 1;
    b4 = core::val(res.bendangles[4]) + 1;
    b3 = core::val(res.bendangles[3]) + (s == 178 ? 0 : 1);
    write();
  }
  return true;
}

// 13, 13A, 13B, 13C: the arc C on radius R, or for 13B and 13C the slope K over B.
bool rule13(const sequenceinput& in, sequenceresults& res) {
  const std::string& t = in.type();
  const bool bc = t == "13B" || t == "13C";
  double a = 0;
  if (bc && in.value("B") != 0) {
    const double ratio = static_cast<double>(in.value("K")) / in.value("B");
    if (ratio > -1) {
      double r = ratio;
      const float f = static_cast<float>(180 / core::pi);
      a = core::roundhalfeven(arcsinratio(r) * f + 90);
    }
  }
  if (in.value("C") > 0 && in.value("R") > 0)
    a = core::roundhalfeven((180 / core::pi) * in.value("C") / in.value("R"));
  bendref(res, 1) = anglefield(a);
  if (bc) bendref(res, 2) = anglefield(a + 90);
  return true;
}

// 25B: the leg angles of C, D and E on the slopes J, R and H.
bool rule25b(const sequenceinput& in, sequenceresults& res) {
  std::string tcj = in.theta("C", "J");
  std::string tdr = in.theta("D", "R");
  std::string teh = in.theta("E", "H");
  std::string cdr = core::complementangletext(tdr);
  std::string seh = core::supplementangletext(teh);
  bendref(res, 1) = core::supplementangletext(tcj);
  bendref(res, 2) = anglefield(core::val(tcj) - core::val(cdr));
  bendref(res, 3) = anglefield(core::val(cdr) + core::val(seh));
  bendref(res, 4) = seh;
  return true;
}

}  // namespace

void addnumerictyperules1to26(sequenceregistry& r) {
  // Two legs.
  r.add("1", {"ABG", "11", {"180", "180"}, {}});
  r.add("1A 1B 2 2A 2B 9L", {"ABG", "11", {"090", "090"}, {}});
  r.add("8", {"ABG", "12", {"090", "090"}, {}});
  r.add("24", {"ABG", "12", {"180", "180"}, {}});
  r.add("17 S10", {"BCD", "11", {"090", "090"}, {}});
  r.add("20", {"BCD", "12", {"090", "090"}, {}});
  r.add("18", {"ABC", "12", {"180", "090"}, {}});
  r.add("T5", {"ABG", "11", {"180", "090"}, {}});
  r.add("T9", {"ABG", "11", {"135", "090"}, {}});
  r.add("T9A", {"ABG", "11", {"135", "180"}, {}});
  r.add("T17", {"ABG", "11", {"135", "135"}, {}});
  // Three legs at right angles.
  r.add("2C 2D", {"ABCD", "111", {"090", "090", "090"}, {}});
  r.add("2E 20A", {"ABCD", "112", {"090", "090", "090"}, {}});
  // Offset bars: two slopes on H (and E on H or K).
  const sequencestep eoverh = [](const sequenceinput& in, sequenceresults& res) {
    if (in.value("C") == 0 && in.value("E") > 0) {
      bendref(res, 4) = in.theta("E", "H");
      bendref(res, 5) = res.bendangles[4];
    }
    return true;
  };
  r.add("3", {"ABCDEFG", "221122", {"180", "tCH", "b2", "b2", "b4", "180"}, eoverh});
  r.add("4", {"ABCDEFG", "221122", {"090", "tCH", "b2", "b2", "b4", "090"}, eoverh});
  r.add("4B", {"ABCDEFG", "121121", {"090", "tCH", "b2", "b2", "b4", "090"}, eoverh});
  r.add("4C", {"ABCDEFG", "121121", {"90-tAR", "tCH", "b2", "tEK", "b4", "90-tGJ"}, {}});
  r.add("22", {"ABCDEFG", "221122", {"180", "tCH", "b2", "tEK", "b4", "180"}, {}});
  r.add("22A", {"ABCDEFG", "121121", {"180", "tCH", "b2", "tEK", "b4", "180"}, {}});
  r.add("23 23A", {"ABCDEFG", "221122", {"090", "tCH", "b2", "tEK", "b4", "090"}, {}});
  r.add("3E", {"ABCDCECFCGA", "2122112212",
               {"090", "tCH", "b2", "b2", "b2", "b2", "b2", "b2", "b2", "090"}, {}});
  r.add("4A", {"ABCDEFG", "221122", {"", "tCH", "b2", "b2", "b4", ""}, rule4a});
  r.add("5", {"ABCDG", "2211", {"180", "tCH", "b2", "180"}, {}});
  r.add("5A", {"ABCDG", "2212", {"180", "tCH", "b2", "180"}, {}});
  r.add("6 33", {"ABCDG", "2211", {"090", "tCH", "b2", "090"}, {}});
  r.add("6A 27", {"ABCDG", "2212", {"090", "tCH", "b2", "090"}, {}});
  r.add("6F", {"ABCDG", "2121", {"090", "tCH", "b2", "090"}, {}});
  r.add("6D", {"ABCDEF", "22112", {"090", "tCH", "b2", "090", "090"}, {}});
  r.add("6E", {"ABCDEF", "22121", {"090", "tCH", "b2", "090", "090"}, {}});
  r.add("5B", {"ABCG", "111", {"180", "tBH", "180"}, {}});
  r.add("7", {"ACDEG", "2112", {"180", "tCH", "b2", "180"}, {}});
  r.add("7A", {"ACDEG", "2121", {"180", "tCH", "b2", "180"}, {}});
  r.add("7B", {"ACDEG", "1111", {"180", "tCH", "b2", "180"}, {}});
  r.add("7C", {"ACDEG", "1111", {"135", "tCH", "tEH", "135"}, {}});
  r.add("7D", {"ACDEG", "1111", {"180-b2", "tCH", "tEH", "180-b2"}, {}});
  // Radius bars and arcs.
  r.add("10A", {"ACCG", "111", {"090", "180", "090"}, {}});
  r.add("10B", {"ABCDE", "1111", {}, rule10b});
  r.add("10C", {"ABCA", "111", {"tAH", "180", "b1"}, {}});
  r.add("11 32", {"ABD", "11", {"180", "090"}, {}});
  r.add("12", {"ABCDE", "2221", {"180", "090", "tDH", "b3"}, {}});
  r.add("12A", {"ABCDE", "2221", {"090", "090", "180-tDH", "000"}, {}});
  r.add("16", {"ABCDE", "2221", {"090", "090", "tDH", "000"}, {}});
  r.add("12B", {"ABCD", "112", {"135", "090", "090"}, {}});
  r.add("12C", {"ABC", "21", {"180-tBK", "tBH"}, {}});
  r.add("13", {"BDG", "11", {"", "180"}, rule13});
  r.add("13A", {"BDG", "11", {"", "090"}, rule13});
  r.add("13B", {"ABDE", "211", {"", "", "090"}, rule13});
  r.add("13C", {"ABDE", "211", {"", "", "90-tEH"}, rule13});
  r.add("14", {"ABCDE", "1111", {"90-tBH", "90-b1", "tDK", "90-b3"}, {}});
  r.add("14X", {"ABCDEFG", "211112", {"090", "90-tCH", "90-b2", "tEK", "90-b4", "090"}, {}});
  r.add("19", {"BCD", "12", {"tBH", "tDK"}, [](const sequenceinput& in, sequenceresults& res) {
           if (settings::gs.isvariant101) bendref(res, 2) = in.theta("D", "H");
           return true;
         }});
  r.add("24A", {"ABCG", "212", {"180", "180", "180"}, {}});
  r.add("25B", {"BCDEF", "1111", {}, rule25b});
}

// ---------------------------------------------------------------------------------------------
// The developed length engine

namespace {

// Types whose bends are counted by a fixed rule, every bend a right angle.
std::int32_t fixedbendcount(const std::string& t, const dimarray& dims) {
  auto zeros = [&](std::initializer_list<int> slots) {
    std::int32_t n = 0;
    for (int s : slots)
      if (dims[static_cast<std::size_t>(s)] == 0) ++n;
    return n;
  };
  if (isoneof(t, "T20")) return 13;
  if (isoneof(t, "T21", "T54")) return 9;
  if (isoneof(t, "82")) return 2 - zeros({3, 5});
  if (isoneof(t, "T22")) return 4 - zeros({1, 2, 3, 4});
  if (isoneof(t, "T23", "T24", "T25")) return 3 - zeros({7, 4, 3});
  if (isoneof(t, "T31")) return 7;
  if (isoneof(t, "B1", "B3")) return 12;
  if (isoneof(t, "B2", "B7")) return 9;
  if (isoneof(t, "B2A", "B8")) return 13;
  if (isoneof(t, "B4", "B5", "B6", "B11", "B16", "B19")) return 7;
  if (isoneof(t, "B5A", "B18")) return 11;
  if (isoneof(t, "B9")) return 15;
  if (isoneof(t, "B10")) return 17;
  if (isoneof(t, "B12", "B15")) return 10;
  if (isoneof(t, "B13")) return 14;
  if (isoneof(t, "B14", "B17")) return 6;
  return -1;
}

bool iskeptcode(const std::string& t) {
  return isoneof(t, "555", "LK9", "LKX", "LKY", "LKZ", "111", "112");
}

// The family tests of the bend types for a type that is already stripped and upper-cased:
// what istype3family, istype37abc and istype37or9a answer for it, without their own
// stripping and case folding on every bend of every bar.
bool isthreefamily(const std::string& t) { return isoneof(t, "3A", "3B", "3F", "3C", "15", "3D"); }
bool isthirtysevenabc(const std::string& t) { return isoneof(t, "37A", "37B", "37C"); }
bool isthirtysevenornine(const std::string& t) { return isoneof(t, "37", "9A"); }

bool ispitchtype(const std::string& t) {
  return isoneof(t, "S4A", "S4B", "S4C") || isthreefamily(t);
}

// Sizes 4 to 11 in three bands, for the end-direction amounts.
double bysize(std::int16_t size, double small, double mid, double large, int smallfrom,
              int smallto, int midto) {
  if (size >= smallfrom && size <= smallto) return small;
  if (size > smallto && size <= midto) return mid;
  if (size > midto && size <= 11) return large;
  return 0;
}

// The amount (inches) that an end-direction code adds to the deduction.
double enddirectionamount(const std::string& code, std::int16_t size, const dimarray& dims) {
  if (isoneof(code, "LK9", "LKX", "LKY", "LKZ")) return 0;
  if (code == "555") return enddirectionallowance(size, dims[2] > 0);
  if (code == "111" || code == "112") return enddirectionallowance(size, false);
  if (settings::gs.parmsline269 == 2) {
    if (isoneof(code, "A", "D", "G", "RR", "RL", "RLX", "RLY", "DB"))
      return bysize(size, 1.0, 1.5, 2.0, 4, 7, 9);
    if (isoneof(code, "U", "M")) return bysize(size, 2.0, 3.0, 4.0, 4, 7, 9);
    if (isoneof(code, "C", "E", "N", "CB", "RT", "TR1", "TR2")) return 0;
  }
  if (isoneof(code, "DTT", "DPB", "DB", "CB", "DAB", "DTB", "NC", "NCB", "NLT", "DT", "GT"))
    return 0;
  if (isoneof(code, "C", "E", "N")) return bysize(size, -1.0, -1.5, -2.0, 4, 5, 8);
  if (isoneof(code, "DP", "AP", "GP", "UP")) {
    double a = 0;
    if (size == 5 || size == 6) a = 2.5;
    else if (size == 7) a = 3.5;
    else if (size == 8 || size == 9) a = 4.0;
    else if (size == 10 || size == 11) a = 4.5;
    return code == "UP" ? 2 * a : a;
  }
  const double a = bysize(size, 1.0, 2.0, 2.0, 4, 5, 9);
  return isoneof(code, "U", "M", "UA") ? 2 * a : a;
}

// The type the rest of the engine works with in place of an end-direction code.
std::string enddirectionbasetype(const std::string& code) {
  if (code == "DTS") return "S19";
  if (isoneof(code, "A", "M", "MT", "AA", "AP", "DTH")) return "2";
  if (code == "E") return "17";
  if (code == "N") return "1";
  if (isoneof(code, "RL", "RLX", "RLY", "RT", "RR", "P")) return "16";
  if (code == "W") return "36";
  if (code == "TR1" || code == "TR2") return "33";
  if (iskeptcode(code)) return code;
  return "";
}

// What the type's text alone says of its pin class: the class, or 0 when the bend count, the
// size or the settings decide.
std::int16_t pinclassbytype(const std::string& t) {
  if (startswith(t, "L")) return 2;
  if (isthreefamily(t) ||
      isoneof(t, "T99", "SP", "SPS", "SPR", "S4A", "T88", "T87", "T91", "T89", "T92"))
    return 2;
  if (isoneof(t, "25", "26", "26A", "26C", "25B", "26B") ||
      isoneof(t, "T3A", "T3B", "T3G", "T3H", "SP1", "S33", "2A", "2B", "1A", "1B"))
    return 2;
  if (isoneof(t, "2D", "2E", "T41", "T64", "T42", "T43", "T53", "T45", "S24", "S26", "S25", "T44",
                 "T46", "T52", "T50", "T47", "T51", "T63", "S23", "S32", "10A", "10C", "10B"))
    return 2;
  if (isoneof(t, "T57", "T56", "T67", "T66", "T61", "T93")) return 2;
  if (isoneof(t, "T9B", "T58", "36B", "T62")) return 1;
  return 0;
}

}  // namespace

enginetype enginetypeof(const std::string& code) {
  enginetype k;
  std::string t = code;
  if (enddirectioncode(t)) {
    k.enddir = true;
    if (!iskeptcode(t)) t = enddirectionbasetype(t);
  }
  k.base = t;
  k.kept = iskeptcode(t);
  k.fixedcount = fixedbendcount(t, dimarray{}) >= 0;
  k.straightlist = isoneof(t, "S12", "S16", "25");
  k.starts26 = startswith(t, "26");
  k.s12ors16 = t == "S12" || t == "S16";
  k.pitched = ispitchtype(t);
  k.threefamily = isthreefamily(t);
  k.spr = t == "SPR";
  k.ninefx = t == "9FX";
  k.nine = t == "9";
  k.wideasninetylist = isoneof(t, "36", "GU", "T4", "T7A", "ST", "TU", "CU");
  k.twiceninety = t == "T7F";
  k.widesupplement = isoneof(t, "21", "34", "36", "12A", "T26", "T29", "S9A", "S9D", "S9K", "S9F",
                                "S9J", "T7", "T7A", "T7C", "T14", "T12", "T13");
  k.halfsupplement = isoneof(t, "T7A", "T7C", "T14", "T12");
  k.pinbytype = pinclassbytype(t);
  k.pinst = startswith(t, "S") || startswith(t, "T");
  k.pingroup = t == "25" || startswith(t, "26") ||
               isoneof(t, "11", "13", "13A", "13B", "13C", "S31") || isthirtysevenabc(t);
  k.pinsizeexcluded =
      t == "9" || t == "10" || t == "T3" || isthirtysevenornine(t);
  k.pinlate = isoneof(t, "T3C", "T3D", "T3M", "T3N", "T3E", "T3F", "T3K", "T3L", "T3P", "T3J", "T28");
  return k;
}

namespace {

std::int16_t pinclassfor(const enginetype& k, std::int16_t size, std::int32_t bends) {
  const auto& gs = settings::gs;
  if (k.pinbytype != 0) return k.pinbytype;
  if (bends > 6 || k.pinst) return 2;
  if (k.pingroup) return 2;
  if (size >= 4 && !settings::gs.pinfilevariant && !k.pinsizeexcluded) return 1;
  if (k.pinlate) return 2;
  if (gs.parmsline127) return 2;
  return 1;
}

constexpr std::size_t pinrows = std::tuple_size<pinsizestable>::value - 1;  // last bar size row

// The pin diameter (inches, millimetres with the extra settings file): the table's value for
// the size and class, else the nearest given one below, then above.
double pindiameterfor(std::int16_t size, std::int16_t pinclass) {
  const bool pfv = settings::gs.pinfilevariant != 0;
  double diameter = pfv ? 50.0 : 3.0;
  const auto col = static_cast<std::size_t>(pinclass);
  if (col < 1 || col > 3) return diameter;
  const auto& t = bs.pinsizes;
  const auto row = static_cast<std::size_t>(size);
  std::int16_t v = t[row][col];
  for (std::size_t r = row; v == 0 && r >= 1; --r) v = t[r][col];
  for (std::size_t r = row; v == 0 && r <= pinrows; ++r) v = t[r][col];
  if (v > 0) diameter = pfv ? v : v / 4.0;
  return diameter;
}

// The deduction of a right-angle bend (inches; millimetres with the extra settings file).
double ninetyamount(std::int16_t size, std::int16_t pinclass) {
  const bool pfv = settings::gs.pinfilevariant != 0;
  std::size_t row = static_cast<std::size_t>(size);
  if (!pfv && size == 12) row = 11;
  const auto col = static_cast<std::size_t>(pinclass);
  double v = 0;
  if (row < bs.pinsizes90.size() && col < 4) v = bs.pinsizes90[row][col];
  if (!pfv && v == 0) {
    // The shop's usual amounts when the pin table gives none.
    struct row90 {
      int size;
      double class1, other;
    };
    static const row90 defaults[] = {{2, 1.5, 0.7},  {3, 1.5, 0.9},  {4, 1.5, 1.2},
                                     {5, 1.8, 1.7},  {6, 2.2, 2.1},  {7, 2.5, 2.5},
                                     {8, 2.8, 2.8},  {9, 3.8, 2.8},  {10, 4.4, 2.8},
                                     {11, 4.8, 2.8}, {12, 4.8, 2.8}, {14, 6.7, 2.8},
                                     {18, 8.9, 2.8}};
    for (const auto& d : defaults)
      if (d.size == size) v = pinclass == 1 ? d.class1 : d.other;
  }
  return v;
}

// The deduction of a bend of phi degrees: twice the tangent length to the outside of the bar
// less the arc along the pin.
double generalamount(double phi, double pindiameter, std::int16_t size) {
  if (pindiameter <= 0.25) return 0;
  const double radius = pindiameter / 2;
  const double phir = phi * (2 * core::pi / 360);
  const double arc = phir * radius;
  double bar = size / 8.0;
  if (settings::gs.pinfilevariant) {
    bar = 0;
    if (size >= 1 && static_cast<std::size_t>(size) < settings::gs.extrasizetable.size())
      bar = core::val(settings::gs.extrasizetable[static_cast<std::size_t>(size)]);
  }
  const double rc = pindiameter / 2 + bar;
  const double h = rc / std::cos(phir);
  const double e = h - rc;
  const double g = e / std::tan(phir);
  return 2 * g - arc;
}

// The 16-bit run of a pitched bar, false when it does not fit.
bool run16(std::int64_t v, std::int32_t& out) {
  if (v < -32768 || v > 32767) return false;
  out = static_cast<std::int32_t>(v);
  return true;
}

// Bends of a pitched bar (S4A to S4C, the 3 family) and, for the 3 family, the slope angle.
// False when the dimensions do not allow the shape. three: the type is of the 3 family.
bool pitchcount(const std::string& t, bool three, const dimarray& d, std::int32_t& bends,
                std::int16_t& slope) {
  const std::int64_t a = d[1], b = d[2], dd = d[4], e = d[5], f = d[6], g = d[7], j = d[8],
                     o = d[9], h = d[10], k = d[11];
  std::int32_t run = 0;
  std::int64_t v = 0;
  if (isoneof(t, "S4B"))
    v = o - dd - e;
  else if (isoneof(t, "S4C"))
    v = o - dd;
  else
    v = o - b - f - dd;
  if (!run16(v, run)) return false;
  if (three && !run16(run - 2 * k, run)) return false;
  if (!(j != 0 && run >= j)) return false;
  const std::int64_t n = core::intdiv(run, j);
  if (n * j != run) return false;
  if (three) {
    if (h == 0 || k == 0) return false;
    const float angle = static_cast<float>(std::atan(static_cast<float>(h) / static_cast<float>(k)) *
                                           180 / core::pi);
    if (!(angle > 0 && angle < 90)) return false;
    slope = core::cint16(angle);
    bends = static_cast<std::int32_t>(4 * n + 2 + (b != 0) + (f != 0));
    return true;
  }
  const std::int32_t ends = (a != 0) + (b != 0) + (f != 0) + (g != 0);
  bends = static_cast<std::int32_t>((isoneof(t, "S4C") ? 4 * n : 4 * n + 3) + ends);
  return true;
}

std::int16_t sequenceangle(const std::string& sequence, std::int32_t i) {
  const std::size_t pos = 11 * static_cast<std::size_t>(i - 1) + 7;
  // The items the builder writes hold three digits here; anything else is read as a number.
  if (pos + 1 < sequence.size()) {
    const char* p = sequence.data() + pos - 1;
    if (p[0] >= '0' && p[0] <= '9' && p[1] >= '0' && p[1] <= '9' && p[2] >= '0' && p[2] <= '9')
      return static_cast<std::int16_t>((p[0] - '0') * 100 + (p[1] - '0') * 10 + (p[2] - '0'));
  }
  return angleof(core::mid(sequence, pos, 3));
}

}  // namespace

double enddirectionallowance(std::int16_t barsize, bool doubled) {
  static const double allowance[] = {-1.18, -1.73, -1.93, -2.2, -2.48, -2.87, -3.07, -2.99};
  double a = barsize >= 4 && barsize <= 11 ? allowance[barsize - 4] : 0;
  return doubled ? 2 * a : a;
}

core::flag istype2526(const std::string& bendtype) {
  const std::string t = core::ucase(core::trimvariant(bendtype));
  return core::toflag(isoneof(t, "25", "26", "26A", "26C", "25B", "26B"));
}

double roundbenddeduction(double x, std::int32_t taglength, core::flag keepnegative) {
  const auto& gs = settings::gs;
  double y = gs.parmsline295 ? x : x - 0.5;
  if (gs.parmsline16) {
    if (gs.isimperiallengths) {
      switch (core::intmod(taglength, 4)) {
        case 1: y -= 0.25; break;
        case 2: y -= 0.5; break;
        case 3: y += 0.25; break;
        default: break;
      }
    }
    y = std::floor(y + 0.5);
  }
  if (gs.parmsline593 == 0 && !keepnegative && y < 0) y = 0;
  return y;
}

std::int32_t roundtowholeinch(std::int32_t taglength) {
  std::int32_t t = taglength;
  switch (core::intmod(taglength, 4)) {
    case 1: t -= 1; break;
    case 2: t -= 2; break;
    case 3: t += 1; break;
    default: break;
  }
  return t < 0 ? 0 : t;
}

double developedlength(const linetype& type, std::int16_t barsize, const dimarray& dims,
                       std::int32_t& taglength, std::int16_t& pinclass, std::int32_t& bendcount,
                       bool* impossible, const enginetype* known) {
  double pindiameter = 0;
  return developedlengthengine(type, barsize, dims, taglength, pinclass, pindiameter, bendcount,
                               impossible, known);
}

double developedlengthengine(const linetype& type, std::int16_t barsize, const dimarray& dims,
                             std::int32_t& taglength, std::int16_t& pinclass,
                             double& pindiameter, std::int32_t& bendcount, bool* impossible,
                             const enginetype* known) {
  const auto& gs = settings::gs;
  const bool pfv = settings::gs.pinfilevariant != 0;
  bendcount = 0;
  pindiameter = 0;
  if (impossible) *impossible = false;
  if (barsize < 1) return 0;
  const std::string& upper = type.upper;

  // Types the site excludes from bend deductions.
  if (!isblanktype(gs.parmsline317)) {
    std::vector<std::string> pieces(21);
    std::int16_t count = 0;
    try {
      core::splitcommalist(gs.parmsline317, pieces, count);
    } catch (const std::out_of_range&) {
      count = 20;  // the first twenty entries count
    }
    for (std::int16_t i = 1; i <= count && i <= 20; ++i)
      if (core::sametextignorecase(pieces[static_cast<std::size_t>(i)], upper)) return 0;
  }

  // Everything the engine asks of the type's text, worked out here unless the caller has it.
  const enginetype own = known ? enginetype{} : enginetypeof(upper);
  const enginetype& k = known ? *known : own;

  // End-direction codes: their own amount, and a base type for the bends.
  bool enddir = false;
  double endamount = 0;
  if (k.enddir) {
    enddir = true;
    endamount = enddirectionamount(upper, barsize, dims);
  }
  const std::string& t = k.base;

  double total = 0;
  double extralength = 0;
  const bool kept = k.kept;
  if (!kept) {
    // An end-direction code's base type is another type, with a record of its own.
    const std::int32_t record = t == upper ? type.shaperecord : shaperecordfortype(t);
    const bool usershape = record > 0;
    const std::int32_t fixedbends = k.fixedcount ? fixedbendcount(t, dims) : -1;
    const bool fixedcount = fixedbends >= 0;
    const bool straightcount = k.straightlist || (k.starts26 && !usershape);
    const bool pitched = k.pitched;
    std::string sequence;
    std::int16_t slope = 0;
    if (fixedcount) {
      bendcount = fixedbends;
    } else if (straightcount) {
      auto given = [&](std::initializer_list<int> slots) {
        std::int32_t n = 0;
        for (int s : slots)
          if (dims[static_cast<std::size_t>(s)] != 0) ++n;
        return n;
      };
      bendcount = k.s12ors16 ? given({1, 7}) : given({2, 3, 4, 5});
    } else {
      if (pitched) {
        // No whole number of pitches: no deduction, and no sign of a bar that cannot be formed.
        // The run counted here is not the one the tag length counts (3D and the R2 forms
        // leave D or K in it), so a bar whose tag length was found is still a good bar.
        if (!pitchcount(t, k.threefamily, dims, bendcount, slope)) return 0;
      } else {
        static const std::pair<std::size_t, std::size_t> entries[] = {
            {1, 15}, {2, 16}, {3, 17}, {4, 18}, {5, 19}, {6, 20}, {7, 21},
            {8, 25}, {9, 24}, {10, 22}, {11, 23}, {12, 26}};
        // The dimensions in quarter-inches (imperial lengths are quarters already, and 0 is 0
        // in either unit).
        const bool imperial = gs.isimperiallengths != 0;
        sequencefieldarray fields(sequencefieldcount);
        fields[14] = core::right("   " + t, 3);
        for (const auto& [slot, entry] : entries)
          fields[entry] = sequencedimensionfield(imperial || dims[slot] == 0
                                                     ? dims[slot]
                                                     : core::lengthinquarterinches(dims[slot]));
        bool ruleimpossible = false;
        // The builder sees the type cut to three characters; the record looked up here is its
        // record too unless the cut changed the type.
        sequence = buildsequence(fields, extralength, barsize, core::flagtrue, &ruleimpossible,
                                 t.size() <= 3 ? record : -1);
        // The bar goes on as a bar without bends, but the caller learns why.
        if (ruleimpossible && impossible) *impossible = true;
        bendcount = static_cast<std::int32_t>(sequence.size() / 11) - 1;
      }
      // Only pitched types have the loop form.
      if (pitched && isr2loopform(t, dims)) --bendcount;
    }

    // Spirals count their turns.
    auto turns = [&](std::int32_t v) {
      return gs.isimperiallengths ? static_cast<std::int32_t>(core::roundhalfeven(v / 48.0)) : v;
    };
    if (k.spr)
      bendcount = turns(dims[1]) + turns(dims[2]) + turns(dims[4]) + turns(dims[6]) +
                  turns(dims[8]);
    else if (k.ninefx)
      bendcount = 2 * turns(dims[8]);

    pinclass = pinclassfor(k, barsize, bendcount);
    if (barsize > static_cast<std::int16_t>(pinrows)) return 0;
    pindiameter = pindiameterfor(barsize, pinclass);

    // What the loop asks of the type and the pin is the same for every bend.
    const double ninety = ninetyamount(barsize, pinclass);
    const bool threefamily = pitched && k.threefamily;
    const bool everyninety = k.spr || k.ninefx;
    const bool wideasninety = gs.parmsline302 != 0 && k.wideasninetylist;
    const bool twiceninety = k.twiceninety;
    const bool widesupplement = k.widesupplement;
    const bool halfsupplement = k.halfsupplement;
    // A spiral's turns are right angles and no other rule of the loop below names a spiral
    // type: the same sums, one turn after another, in a loop of its own (a metric spiral can
    // count thousands of turns).
    if (everyninety) {
      addrepeated(total, ninety, bendcount);
    } else {
      for (std::int32_t i = 1; i <= bendcount; ++i) {
        std::int16_t angle = 0;
        // A user shape's angles stand in its bending sequence, which is built only for types
        // counted from it; the fixed-count, straight-count and pitched types keep their own
        // right angles and slopes even when the shapes file has a record for them (reading
        // their angles from a sequence never built gave such bars no deduction at all).
        if (fixedcount || straightcount)
          angle = 90;
        else if (!pitched)
          angle = sequenceangle(sequence, i);
        else if (threefamily)
          angle = static_cast<std::int16_t>(i % 2 == 1 ? 90 - slope : slope);
        else
          angle = 90;

        if (angle > 0 && angle <= 90)
          total += angle == 90 ? ninety : generalamount(angle, pindiameter, barsize);
        const bool wide = angle > 90 && angle < 180;
        if (wideasninety && wide) {
          total += ninety;
          continue;
        }
        if (twiceninety) {
          total += ninety;
          continue;
        }
        if (wide && widesupplement) {
          double a = generalamount(180 - angle, pindiameter, barsize);
          if (halfsupplement) a /= 2;
          total += a;
        }
        if (gs.parmsline593 != 0 && angle == 180) total -= gs.parmsline593 / 4;
      }
    }
    // The extra length is in inches; with the extra settings file the total is in millimetres.
    total += pfv ? extralength * 25.4 : extralength;
  }

  // Rounding: the tag length's quarters move into the deduction, which goes to whole inches.
  // The end-direction amounts are inches too.
  if (enddir && !gs.parmsline128) total += pfv ? endamount * 25.4 : endamount;
  const core::flag keepnegative = core::toflag(enddir || extralength < 0);
  double result = 0;
  if (pfv) {
    if (gs.isimperiallengths) {
      const double inches = roundbenddeduction(total / 25.4, taglength, keepnegative);
      result = core::roundhalfeven(inches) * 4;
      taglength = roundtowholeinch(taglength);
    } else {
      result = total;
    }
  } else {
    bool roundtag = true;
    if (gs.parmsline269 == 2 && enddir) {
      result = 2 * total;
      roundtag = false;
    } else if (kept) {
      result = std::floor((total + 0.25) * 2);
    } else if (!gs.parmsline16) {
      result = 2 * roundbenddeduction(total, taglength, keepnegative);
    } else {
      result = 2 * core::roundhalfeven(roundbenddeduction(total, taglength, keepnegative));
    }
    if (roundtag && gs.isimperiallengths) taglength = roundtowholeinch(taglength);
  }
  if (k.nine) result = 0;
  return result;
}

void addrepeated(double& total, double step, std::int32_t count) {
  // A short run is added as it stands: the jumps pay only for long runs.
  if (count <= 64) {
    for (; count > 0; --count) total += step;
    return;
  }
  if (step == 0) {
    total += step;  // once is every time: only a -0 total changes (to +0)
    return;
  }
  while (count > 0) {
    const double next = total + step;
    // Only a positive step onto a positive normal total jumps; anything else goes one by one.
    if (!(total >= DBL_MIN && step > 0 && std::isfinite(next))) {
      total = next;
      --count;
      continue;
    }
    int e = 0;
    std::frexp(total, &e);  // total lies in [2^(e-1), 2^e), whose spacing is u
    const double u = std::ldexp(1.0, e - 53);
    const double top = std::ldexp(1.0, e) - u;  // the largest double of that range
    // Inside one range every addition rounds the same way unless the step's rest below u is
    // exactly half of u (then the rounding depends on the total's last bit).
    if (next > top || std::fmod(step, u) == u / 2) {
      total = next;
      --count;
      continue;
    }
    const double d = next - total;  // exact: both in the same range
    double m = count;
    if (d > 0) {
      m = std::min(m, std::floor((top - total) / d));
      while (m > 0 && total + m * d > top) m -= 1;
    }
    if (m < 1) {
      total = next;
      --count;
      continue;
    }
    total += m * d;
    count -= static_cast<std::int32_t>(m);
  }
}

}  // namespace bending
