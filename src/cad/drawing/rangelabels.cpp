/*
 * Builds the label of a bar run from pending state in rl and cg, compares generated bar lines, and
 * reads range numbers out of the structure field. The label override, suffix and count are set
 * before the call, and a label that gets the prefix uses them up.
 */
#include "cad/drawing/rangelabels.h"

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/calloutsize.h"
#include "core/text.h"
#include "lines/compare.h"

namespace cad {

void resetrangelabels() {
  rl = rangelabelstate{};
  cg.pendingrangecount = 0;
}

std::string rangebentlabeltext(const std::string& label, std::int32_t size, std::int16_t flagvalue,
                               const std::string& coating, std::int32_t times) {
  std::string s = label;
  bool overridetaken = false;
  // The replacement label is used up here, before the preference test, so it goes even when the
  // plain label is returned; the suffix and count then stay pending.
  if (!core::isblanktext(rl.pendingrangelabel)) {
    s = rl.pendingrangelabel;
    overridetaken = true;
    rl.pendingrangelabel.clear();
  }
  if (!(cg.cadprefline84 && (cg.pendingrangecount > 0 || overridetaken) && !core::isblanktext(s))) return s;
  std::string front;
  if (!overridetaken && (flagvalue == 0 || !cg.cadprefline122)) front = std::to_string(cg.pendingrangecount) + "-";
  front += barsizecallouttext(std::to_string(size));
  if (!core::isblanktext(coating)) front += core::trimvariant(coating) + " ";
  // A label that starts with MK follows the size directly; other text is joined with an x.
  const std::string joint = core::ucase(core::trimvariant(s)).rfind("MK", 0) == 0 ? "" : "x";
  s = front + joint + s;
  if (!core::isblanktext(rl.pendingrangesuffix)) s += rl.pendingrangesuffix;
  if (times > 0 && flagvalue != 0) s = std::to_string(times) + "x" + s;
  rl.pendingrangesuffix.clear();
  cg.pendingrangecount = 0;
  return s;
}

flag barlinessame(const store::barline& a, const store::barline& b) {
  store::barline x = a, y = b;
  for (store::barline* l : {&x, &y}) {
    l->structure = store::cleartext(15);
    l->comment = store::cleartext(30);
    l->k9 = 0;
  }
  return core::toflag(lines::samebarline(x, y) || lines::samehookedbarreversed(x, y));
}

namespace {

std::int32_t numberafter(const store::barline& line, const char* first, const char* second) {
  // Positions count from 1 and 0 means absent, so RN12 gives p = 1 and the digits are read from
  // position 3. The second code is tried when the first is absent.
  std::size_t p = core::instr(line.structure, first);
  if (p == 0) p = core::instr(line.structure, second);
  if (p == 0) return 0;
  return core::clng32(core::val(core::mid(line.structure, p + 2)));
}

}  // namespace

std::int32_t rangenumberrhfirst(const store::barline& line) { return numberafter(line, "RH", "RN"); }
std::int32_t rangenumberrnfirst(const store::barline& line) { return numberafter(line, "RN", "RH"); }

std::int32_t rangehashnumber(const store::barline& line) {
  if (core::instr(line.structure, "RN") == 0 && core::instr(line.structure, "RH") == 0) return 0;
  const std::size_t p = core::instr(line.structure, "#");
  if (p == 0) return 0;
  return core::clng32(core::val(core::mid(line.structure, p + 1)));
}

double estlistcadstub(const std::string&, const std::string&, const std::string&) { return 0; }

}  // namespace cad
