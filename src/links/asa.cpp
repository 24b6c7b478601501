/*
 * Turns a saved bar list into a text file of fixed-column records for the outside ASA system.
 * createasabarlistfile drives the run: it asks its questions, loads the list, gathers the records
 * in one vector and writes them in a single step near the end, so a run that stops earlier leaves
 * no ASA file. Lines are held from index 1, with slot 0 as a spare. asabendtranslation may change
 * a line it translates, and headrecords reaches it through asabentlinerecords, so the item records
 * have to be built after the head records. Settings changed for the run are put back by
 * restoreflag.
 */
#include "links/asa.h"

#include <cmath>
#include <utility>

#include "bending/lengths/linelengths.h"
#include "bending/types/bendtypes.h"
#include "bending/types/stirrups.h"
#include "core/files.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "detailing/menus/menus.h"
#include "functions/engine/functioncodes.h"
#include "jobs/reports/releasereports.h"
#include "lines/relfield.h"
#include "lines/weights.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "settings/parms.h"
#include "store/barlistfiles.h"
#include "store/releasefiles.h"
#include "data/storestate.h"
#include "units/lengths.h"
#include "units/quantities.h"
#include "units/sizes.h"

namespace links {

namespace {

const std::string crlf = "\r\n";

// A record of fixed length: a field replaces the columns it covers and never lengthens it.
struct asarecord {
  std::string text;
  explicit asarecord(std::size_t length) : text(length, ' ') {}
  // Columns count from 1, so column 79 is text[78]; code that touches text directly has to
  // subtract one.
  void put(std::size_t column, const std::string& value) {
    jobs::reports::putat(text, static_cast<std::int64_t>(column), value);
  }
};

// Too long a text keeps its last n characters, so a number loses its leading digits: "12345" in 3
// gives "345", while "7" in 2 gives " 7".
std::string rightjustified(const std::string& text, std::size_t n) {
  if (text.size() >= n) return text.substr(text.size() - n);
  return std::string(n - text.size(), ' ') + text;
}

// Unlike rightjustified, this cuts the end: "ABCDEFGH" in 6 gives "ABCDEF".
std::string leftjustified(const std::string& text, std::size_t n) {
  if (text.size() >= n) return text.substr(0, n);
  return text + std::string(n - text.size(), ' ');
}


// The text is trimmed before it is cut, so leading blanks do not use up the n characters.
std::string firstof(const std::string& text, std::int32_t n) { return core::leftbounded(core::trimvariant(text), n); }

bool same(const std::string& a, const std::string& b) { return core::sametextignorecase(a, b) != 0; }

std::string markof(const store::barline& line) { return core::ucase(core::trimvariant(line.mark)); }

// A whole or fractional number as plain decimal text.
std::string plainnumber(double x) { return core::numtext(x); }

// Program dimension index (1..12 of "ABCDEFGJOHKR") of each ASA field A B C D E F G H J K O.
enum : int { pa = 1, pb, pc, pd, pe, pf, pg, pj, po, ph, pk, pr };
// The two orders agree up to G and then part: J is 8 in a line's dimensions but 9 here, and O is 9
// there but 11 here. Dimensions must therefore be copied by name and not by index. This order is
// also the order of fieldcolumn in asabentlinerecords.
enum : int { fa = 1, fb, fc, fd, fe, ff, fg, fh, fj, fk, fo };

void swapfields(asadimarray& d, int x, int y) { std::swap(d[x], d[y]); }

// Whole part of a product, left as it was when the result leaves the 32-bit range.
void setwhole(std::int32_t& target, double value) {
  // The range is tested before the cast, because converting an infinite, NaN or too large double
  // to a 32-bit integer is undefined.
  const double w = std::floor(value);
  if (std::isfinite(w) && w >= -2147483648.0 && w <= 2147483647.0) target = static_cast<std::int32_t>(w);
}

void setrounded(std::int32_t& target, double value) {
  // Halves go to the even neighbour, so 1.5 and 2.5 both become 2.
  const double r = core::roundhalfeven(value);
  if (std::isfinite(r) && r >= -2147483648.0 && r <= 2147483647.0) target = static_cast<std::int32_t>(r);
}

std::string formattedshapecode(const std::string& code) {
  // The result is three characters wide for codes of up to three: "X" is padded on the right, "T3"
  // becomes "T 3", "S11" stays as it is and "9" becomes "  9".
  if (code == "X") return "X  ";
  if (code.size() == 2 && (code[0] == 'S' || code[0] == 'T' || code[0] == 'L' || code[0] == 'H') &&
      code[1] >= '0' && code[1] <= '9')
    return std::string(1, code[0]) + " " + code[1];
  return rightjustified(code, 3);
}

bool imperiallengths() { return settings::gs.isimperiallengths != 0; }

// Puts back a setting when the run leaves, whichever way it leaves.
struct restoreflag {
  flag& target;
  flag saved;
  // The old value is taken here, so the guard has to be built before the setting is changed.
  explicit restoreflag(flag& t) : target(t), saved(t) {}
  ~restoreflag() { target = saved; }
};

// A name the export may write in its folder: no folder, drive or parent part.
bool plainfilename(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  for (char ch : name)
    if (ch == '\\' || ch == '/' || ch == ':' || static_cast<unsigned char>(ch) < 32) return false;
  // Two dots in a row are refused anywhere in the name, so "a..b" fails as well as "..".
  return name.find("..") == std::string::npos;
}

}  // namespace

// --- text routines ---

std::string asalengthtext(std::int32_t length, flag wholeinch, const flag& estformat) {
  // A zero or negative length gives no text, so an unused dimension shows as blanks and not as 0.
  if (length < 1) return "";
  std::string t;
  {
    // Estimating mode is on just while formatlength runs; the inner block ends the guard before
    // the text is worked on further.
    restoreflag keep(settings::gs.isestimatingmode);
    if (estformat) settings::gs.isestimatingmode = core::flagtrue;
    t = core::formatlength(length);
  }
  t = core::replaceall(t, "-", "");
  if (imperiallengths()) {
    // Whole inches drop the last character and gain a blank in front, which keeps the width:
    // "10063" becomes " 1006".
    if (wholeinch && t.size() > 1) t = " " + t.substr(0, t.size() - 1);
  } else if (t.size() > 1) {
    // Metric texts lose their first character instead, and wholeinch has no effect on them.
    t = t.substr(1);
  }
  if (estformat) t = rightjustified(t, 6);
  return t;
}

// Gives the text between the first "[" and the first "]" of the material's name: a name such as
// "BAR [AB]" gives "AB". An unknown material, a missing or reversed bracket and an empty pair "[]"
// all give "".
std::string materialbracketcode(const std::string& code) {
  const std::int16_t i = materials::materialindexbysize(code);
  if (i <= 0 || materials::mg.materialcount == 0) return "";
  if (static_cast<std::size_t>(i) >= materials::mg.materials.size()) return "";
  const std::string& name = materials::mg.materials[static_cast<std::size_t>(i)].mat12;
  const std::size_t open = name.find('[');
  const std::size_t close = name.find(']');
  if (open == std::string::npos || close == std::string::npos || close < open + 2) return "";
  return name.substr(open + 1, close - open - 1);
}

// Epoxy is tested first and is "E" whatever its suffix. Other codes are looked up through a probe
// line that carries nothing but the coating; a number above 7 or a blank suffix gives "", else the
// suffix's first letter is used.
std::string asacoatingletter(const std::string& code) {
  const std::string c = core::ucase(core::trimvariant(code));
  if (materials::isepoxycoating(c)) return "E";
  store::barline probe;
  probe.ep = c;
  const std::int16_t n = materials::linecoatingnumber(probe);
  if (n > 7) return "";
  const std::string suffix = core::trimvariant(materials::coatingsuffix(n));
  return suffix.empty() ? "" : suffix.substr(0, 1);
}

// --- the bent-bar records ---

std::string asabendtranslation(store::barline& line, asadimarray& d, flag dotssuffix, flag translatet3a) {
  // Returns the ASA shape code and fills d with the dimensions under their ASA field letters. The
  // fields are first copied one to one, then the branch for the bend type moves, derives or clears
  // some of them. A type without a branch keeps its own name and the plain copy.
  std::string code = core::ucase(core::trimvariant(line.typ));
  std::string type = code;
  if (type == "37") {
    // Type 37 is restated as type 9. The copy gets O less H as its H (O 100 and H 30 give 70) and
    // loses B and O before its lengths are worked out. The new type and O go back into the
    // caller's line, so whatever reads that line afterwards sees a type 9.
    store::barline copy = line;
    copy.typ = store::cleartext(3);
    copy.typ.replace(0, 1, "9");
    copy.dim[ph] = line.dim[po] - line.dim[ph];
    copy.dim[pb] = 0;
    copy.dim[po] = 0;
    std::int16_t outflag = 0;
    bending::computetagcutlengths(copy, outflag);
    line.typ = copy.typ;
    line.dim[po] = copy.dim[po];
    code = type = "9";
  }
  const auto& m = line.dim;
  // Clearing first matters because a field left at 0 is written as blanks.
  d = asadimarray{};
  d[fa] = m[pa]; d[fb] = m[pb]; d[fc] = m[pc]; d[fd] = m[pd]; d[fe] = m[pe]; d[fg] = m[pg];
  d[fh] = m[ph]; d[fj] = m[pj]; d[fk] = m[pk]; d[fo] = m[po];
  // ASA field F takes R when R is set and F is empty, and in any case for the types named here. A
  // type 37 line is included, since its code is already "9" at this point.
  const bool rtof = (m[pr] > 0 && m[pf] == 0) || code == "9" || code == "10" || code == "11" ||
                    code == "13" || code == "T3";
  d[ff] = rtof ? m[pr] : m[pf];

  // B takes G, G takes K and K is emptied. Each value is read before it is overwritten, so the
  // order of the three assignments matters.
  auto bgk = [&] { d[fb] = d[fg]; d[fg] = d[fk]; d[fk] = 0; };
  // C becomes O times 3.14159, cut to a whole number: O 100 gives 314.
  auto circumference = [&] { setwhole(d[fc], d[fo] * 3.14159); };
  if (type == "T1") {
    d[fh] = 0;
  } else if (type == "2") {
    if (d[fa] == 0) { d[fa] = d[fg]; d[fg] = 0; }
  } else if (type == "20") {
    // Type 20 keeps its own code only when B, C and D are all present.
    if (d[fb] == 0 || d[fc] == 0 || d[fd] == 0) code = "17";
  } else if (type == "T11") {
    swapfields(d, fa, fg); swapfields(d, fb, ff); swapfields(d, fc, fe);
  } else if (type == "3A") {
    code = "15";
  } else if (type == "12A") {
    code = "21";
  } else if (type == "T3") {
    // With the ".S" suffix the T3 dimensions go out as copied. Without it, G falls back to K when
    // empty, K is cleared and C is computed from O.
    if (!dotssuffix) {
      if (d[fg] == 0) d[fg] = d[fk];
      d[fk] = 0;
      circumference();
    }
  } else if (type == "T3A") {
    // Without the suffix the fields are shifted in either case; the user's answer decides whether
    // the code also becomes T3 with a computed C.
    if (!dotssuffix) {
      bgk();
      if (translatet3a) { circumference(); code = "T3"; }
    }
  } else if (type == "T3B") {
    if (!dotssuffix) { bgk(); code = "T3"; }
  } else if (type == "T3G" || type == "T3H") {
    // These two types are shifted and renamed whatever the suffix says, unlike T3A and T3B.
    bgk();
    code = "T3";
  } else if (type == "14") {
    // K is the third side of a right triangle with B as its longest side: B 50 and H 30 give K 40.
    // When H exceeds B the root would be of a negative number, so K stays as copied. Working in
    // double also keeps the squares from overflowing.
    const double b = d[fb], h = d[fh];
    if (h <= b) setrounded(d[fk], std::sqrt(b * b - h * h));
  } else if (type == "19") {
    // A 19 becomes 29 when D is set and either F differs from J or H differs from K. The test has
    // to come before F and J are cleared, and so does the copy of F into K for a line that stays
    // 19.
    code = (d[fd] != 0 && (d[ff] != d[fj] || d[fh] != d[fk])) ? "29" : "19";
    if (code == "19") d[fk] = d[ff];
    d[ff] = 0;
    d[fj] = 0;
  } else if (type == "5A") {
    code = "28";
  } else if (type == "36") {
    code = "30";
    // A moves to G, and B and C change places.
    d[fg] = d[fa]; d[fa] = 0; swapfields(d, fb, fc);
  } else if (type == "72") {
    code = "L32";
    // Every field moves one letter down, starting from the lowest, so that none is overwritten
    // before it has been read.
    d[fa] = d[fb]; d[fb] = d[fc]; d[fc] = d[fd]; d[fd] = d[fe]; d[fe] = 0;
  } else if (type == "S11") {
    // An empty B with O set takes the whole tag length.
    if (d[fb] == 0 && d[fo] > 0) d[fb] = line.taglen;
  } else if (type == "S12") {
    // B is what A and G leave of the tag length: 200 less 30 and 20 gives 150. The sum is done in
    // 64 bits so it cannot overflow, and a result beyond 32 bits leaves B as copied.
    const std::int64_t b = static_cast<std::int64_t>(line.taglen) - d[fa] - d[fg];
    if (b >= INT32_MIN && b <= INT32_MAX) d[fb] = static_cast<std::int32_t>(b);
  } else if (type == "SP" || type == "T99") {
    // A, B, C and D move to H, O, F and J and are cleared last, once they have been read. In
    // imperial mode J is D divided by 48 and rounded, so 96 gives 2; it is then a plain number and
    // not a length, and asabentlinerecords writes it that way.
    code = "X";
    d[fh] = d[fa]; d[fo] = d[fb]; d[ff] = d[fc];
    if (imperiallengths()) setrounded(d[fj], d[fd] / 48.0);
    else d[fj] = d[fd];
    d[fk] = 0;
    d[fa] = d[fb] = d[fc] = d[fd] = 0;
  } else if (type == "S9A") {
    code = "S13";
    swapfields(d, fh, fk);
  } else if (type == "S4A") {
    code = "S14";
  } else if (type == "T17") {
    // The chain tests type and not code, so a T17 that becomes T12 here is not renamed again to
    // T13 by the next branch.
    code = "T12";
  } else if (type == "T12") {
    code = "T13";
  } else if (type == "T7A") {
    code = "T14";
  } else if (type == "T18") {
    code = "T16";
  } else if (type == "33") {
    code = "31";
  } else if (type == "6A") {
    code = "27";
    d[fj] = 0;
  }
  return code;
}

// Appends one 160-column record for each bent line whose mark has not appeared on an earlier line;
// bent lines without a mark each get their own. The lines are taken by reference because the
// translation may change them.
void asabentlinerecords(std::vector<store::barline>& lines, std::vector<std::string>& records, flag dotssuffix,
                        flag translatet3a) {
  // Start columns of fields 1 to 11, in the order of the fa to fo indexes and five columns apart.
  // Entry 0 is a filler, as field numbers start at 1.
  static constexpr std::size_t fieldcolumn[12] = {0, 18, 23, 28, 33, 38, 43, 48, 53, 58, 63, 68};
  const flag whole = core::flagtrue, estimating = core::flagtrue, plain = core::flagfalse;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& line = lines[i];
    if (materials::isaccessoryitemline(line) || functions::ismeshline(line)) continue;
    if (!bending::linehasbendtype(line)) continue;
    if (!core::isblanktext(line.mark)) {
      bool earlier = false;
      for (std::size_t j = 1; j < i && !earlier; ++j) earlier = same(lines[j].mark, line.mark);
      if (earlier) continue;
    }
    asarecord r(160);
    r.put(1, core::linesizeisfractionname(line) ? "2P" : "2R");
    r.put(3, rightjustified(plainnumber(core::sizenumberfromtext(line.szgr)), 2));
    const std::string mark = markof(line);
    // A long mark is written twice: "ABC12345" goes in full at column 116 and as "ABC123" in the
    // six columns at 12.
    if (mark.size() > 6) r.put(116, leftjustified(mark, 10));
    r.put(12, leftjustified(mark, 6));
    asadimarray d{};
    // This has to run before the type, tag length and cut length are used below, because it may
    // rewrite the line's type and O.
    const std::string code = asabendtranslation(line, d, dotssuffix, translatet3a);
    const std::string shape = formattedshapecode(code);
    r.put(5, shape);
    r.put(74, materialbracketcode(line.lab));
    if (!shape.empty() && (shape[0] == 'L' || shape[0] == 'H')) r.put(78, "0");
    const bool isx = code == "X";
    for (int k = 1; k <= 11; ++k) {
      std::string field = asalengthtext(d[k], plain, plain);
      // For shape X in imperial mode J holds a plain number, so the length text just made for it
      // is replaced.
      if (isx && k == fj && imperiallengths()) field = rightjustified(plainnumber(d[k]), 5);
      r.put(fieldcolumn[k], field);
    }
    if (isx)
      for (std::size_t c = 64; c <= 66; ++c)
        if (r.text[c - 1] == '0') r.text[c - 1] = ' ';
    if (line.cutlen != 0) {
      const double diff = std::fabs(static_cast<double>(line.taglen) - static_cast<double>(line.cutlen));
      // The gap between tag and cut length is counted in steps of 2 in imperial mode and 10 in
      // metric, with the remainder dropped: 100 against 95 gives 2 in imperial.
      const double w = std::floor(diff / (imperiallengths() ? 2.0 : 10.0));
      const std::string digits = plainnumber(w);
      if (line.taglen >= line.cutlen) {
        // The field is two columns wide. A count of three digits is left out rather than cut, and
        // when the cut length is the longer one the minus sign leaves room for a single digit.
        if (digits.size() <= 2) r.put(79, rightjustified(digits, 2));
      } else if (digits.size() == 1) {
        r.put(79, "-" + digits);
      }
    }
    const std::string ptype = core::ucase(core::trimvariant(line.typ));
    // The line's own type is tested because the translated code no longer tells: S4A has become
    // S14 and 3A has become 15.
    if (ptype == "S4A" || ptype == "3A") {
      std::int32_t n = 0;
      try {
        n = bending::s4typesdims(line.typ, line.dim);
      } catch (const std::exception&) {
        // A failure in working out the count is taken as 0, so the record still goes out, with
        // "0/3" here.
        n = 0;
      }
      // This goes over field J, which starts at the same column 58, so it must follow the loop
      // that writes the dimensions.
      r.put(58, rightjustified(plainnumber(n) + "/3", 5));
    }
    r.put(81, asalengthtext(line.taglen, whole, estimating));
    // Shape X shows "0" in column 79 when the length difference above left that column blank.
    if (isx && r.text[78] == ' ') r.text[78] = '0';
    records.push_back(r.text);
  }
}

// --- the export ---

namespace {

std::string askcomment(int k, const std::string& offered) {
  const std::string prompt = "You can enter from 1 to 20 Comment/Address Records" + crlf + crlf +
                             "Enter records below, leave empty when done" + crlf + crlf +
                             "Enter Comment/Address Record # " + std::to_string(k) + " below:" + crlf;
  return platform::inputbox(prompt, "File Creation", offered);
}

// The item grade of a bar line.
std::string itemgrade(const store::barline& line, const std::string& releasecoating,
                      const std::string& asareleasegrade, const std::string& plainreleasegrade) {
  // A release coating of E, G, S or W applies to every item; otherwise the line's own coating
  // decides.
  const std::string rc = core::trimvariant(releasecoating);
  std::string c = (rc == "E" || rc == "G" || rc == "S" || rc == "W") ? rc : asacoatingletter(line.ep);
  std::string g = materials::gradecode(materials::materialnamefor(line.szgr));
  auto a706 = [&] { return c.empty() ? std::string("A706") : c.substr(0, 1) + "706"; };
  if (g == "706") {
    g = a706();
  } else {
    // 420 is shortened to 42 except under coating W, which keeps the three digits.
    if (c != "W" && g == "420") g = "42";
    if (core::trimvariant(asareleasegrade) == "52" && settings::gs.issoftmetricsizes) g = "52";
    // Grade 60 gives way to the release's grade unless the size name itself contains "60". A
    // release grade with 706 in it is rebuilt with this line's coating letter, since the release's
    // letter may differ.
    if (g == "60" && line.szgr.find("60") == std::string::npos) {
      g = plainreleasegrade;
      if (g.find("706") != std::string::npos) g = a706();
    }
  }
  // W follows the grade, as in "60W", and other letters precede it, as in "E60".
  if (c == "W") g += "W";
  else g = c + g;
  // Keeping the last four characters also drops a doubled letter: coating E with "E706" makes
  // "EE706" and comes out as "E706".
  return rightjustified(g, 4);
}

// 1. A second "." with a final ".S" asks for the program's own reading of some bend types.
// False (after a message) when the name is no plain file name.
bool asafilename(const std::string& typed, std::string& filename, flag& dotssuffix) {
  filename = core::trimvariant(typed);
  // "list.tx.S" has two dots, so it becomes "list.tx" with the suffix flag set; "list.S" has one
  // dot and is kept as a plain name.
  if (std::count(filename.begin(), filename.end(), '.') >= 2 && filename.size() >= 2 &&
      same(filename.substr(filename.size() - 2), ".S")) {
    filename = core::trimvariant(filename.substr(0, filename.size() - 2));
    dotssuffix = core::flagtrue;
  }
  if (plainfilename(filename)) return true;
  platform::msgbox("The ASA file name " + filename + " is not a plain file name.", platform::okonly, "File Creation");
  return false;
}

// 2. Comment and address records (1..20, up to the first blank answer); offered is what the
// last question offered.
void askcomments(const store::jobrecord& job, std::array<std::string, 21>& comments, std::string& offered) {
  const std::string mtr = core::ucase(core::trimvariant(job.mtrrequired));
  // "D" offers "DOMESTIC, MTR'S REQUIRED", "Y" offers "MTR'S REQUIRED", and other values offer
  // nothing.
  std::string first;
  if (mtr == "D") first = "DOMESTIC";
  if (mtr == "Y" || mtr == "D") {
    if (!first.empty()) first += ", ";
    first += "MTR'S REQUIRED";
  }
  for (int k = 1; k <= 20; ++k) {
    // The offer is emptied from the second question on, so askreference receives the MTR text only
    // when the first question was left blank.
    offered = k == 1 ? first : "";
    const std::string answer = askcomment(k, offered);
    if (core::isblanktext(answer)) break;
    comments[static_cast<std::size_t>(k)] = answer;
  }
}

// 3. The reference record offers what the last comment question offered.
std::string askreference(const std::string& offered) {
  return core::leftbounded(platform::inputbox("You can enter 1-15 characters for 3B Reference Record" + crlf + crlf +
                                                  "Enter 1-15 characters below:" + crlf,
                                              "File Creation", offered),
                           15);
}

// 4. The saved bar list with its header: job and release take the file's copies. False (after
// a message) when it cannot be read.
bool readsavedlist(const std::string& barlistpath, std::vector<store::barline>& lines, store::jobrecord& job,
                   store::releaserecord& release) {
  const platform::fileresult read = store::readbarlistwithheader(barlistpath, lines);
  if (!read.ok) {
    platform::msgbox(read.error, platform::okonly + platform::exclamation, "File Creation");
    return false;
  }
  // The header of the file just read is taken from the shared store. Whatever the caller passed in
  // is overwritten, so steps that depend on the file's job or release must come after this.
  job = store::stg.curjob;
  release = store::stg.currelease;
  // Keeps the spare slot 0 in place even for an empty list.
  if (lines.empty()) lines.resize(1);
  return true;
}

// 5. Only the lines of one F value (or REL number), when the list has any.
void keeponefvalue(std::vector<store::barline>& lines) {
  bool anyf = false;
  for (std::size_t i = 1; i < lines.size() && !anyf; ++i) anyf = !lines::relorfempty(lines[i]);
  if (!anyf) return;
  const std::string prompt = lines::ftorelfieldtext("You can create an ASA Barlist for All lines or") + crlf + crlf +
                             lines::ftorelfieldtext("just for those lines matching an F field value.") + crlf + crlf +
                             crlf + "If you want to include only particular lines, then" + crlf + crlf +
                             lines::ftorelfieldtext("(enter the F field value below:") + crlf + crlf;
  const bool relmode = settings::gs.cadproductmode && settings::gs.isrelfieldmode;
  std::string f;
  for (;;) {
    f = core::ucase(core::trimvariant(platform::inputbox(prompt, "ASA File Creation", "")));
    // Accepts a blank answer, up to two characters, or up to four in REL mode; anything longer
    // sounds the error and asks again.
    if (f.empty() || f.size() <= 2 || (f.size() <= 4 && relmode)) break;
    core::playerrorsound();
  }
  if (f.empty()) return;
  std::vector<store::barline> kept(1);
  // A value that matches no line leaves just the spare slot, and the run goes on with an empty
  // list.
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (same(lines::relorftext(lines[i]), f)) kept.push_back(lines[i]);
  lines.swap(kept);
}

// 6. and 7. The release's coating and grade.
struct releasegrades {
  std::string coating;  // the release's coating letter
  std::string asa;      // coating and grade, right-justified in 4
  std::string plain;    // the grade as the items compare it
};

// An empty grade counts as 60. Grade 420 with coating E gives plain "42" and asa " E42". For 706
// the letter is part of the grade itself, so plain carries it too, with A standing for no coating.
releasegrades gradesof(const store::releaserecord& release) {
  releasegrades out;
  out.coating = asacoatingletter(release.matcode);
  std::string g = core::trimvariant(core::replaceall(release.grade, "420", "42"));
  if (same(release.grade, "75") && settings::gs.issoftmetricsizes) g = "52";
  if (g.empty()) g = "60";
  if (g == "706") {
    g = out.coating.empty() ? "A706" : out.coating.substr(0, 1) + "706";
    out.plain = g;
  } else {
    out.plain = g;
    g = out.coating + g;
  }
  out.asa = rightjustified(g, 4);
  return out;
}

// 8. T3A as the outside system's T3, when the list has one and the user says so.
flag askt3a(const std::vector<store::barline>& lines, flag dotssuffix) {
  // The ".S" suffix already asks for the program's own reading, so the question is not put.
  // Otherwise the second button is the default, and any answer but yes leaves T3A as it is.
  if (dotssuffix) return 0;
  bool t3a = false;
  for (std::size_t i = 1; i < lines.size() && !t3a; ++i) t3a = same(lines[i].typ, "T3A");
  if (!t3a) return 0;
  return core::toflag(platform::msgbox("Do you want to translate the TRILK 97 type T3A to the ASA type T3",
                                       platform::yesno + platform::defaultbutton2,
                                       "Translate the TRILK 97 type T3A to ASA type T3") == platform::resyes);
}

// 9. Accessories are not exported: false when the user stops at the warning.
bool accessoriesconfirmed(const std::vector<store::barline>& lines) {
  std::int32_t accessories = 0;
  for (std::size_t i = 1; i < lines.size(); ++i)
    if (materials::isaccessoryitemline(lines[i])) ++accessories;
  // With no accessories the first test settles the result and no box is shown.
  return accessories == 0 ||
         platform::msgbox("Warning: There are " + std::to_string(accessories) +
                              " Accessories Line(s). They will not be converted." + crlf + crlf +
                              "Continue file creation?",
                          platform::yesno, "File Creation") == platform::resyes;
}

// 10. The records before the items: "1A", the shapes, "8", "3A", "3B" and the comments.
void headrecords(std::vector<store::barline>& lines, const store::jobrecord& job,
                 const store::releaserecord& release, const releasegrades& grades, const std::string& jobno,
                 const std::string& releasenumbertext, const std::string& controlcode,
                 const std::string& referencetext, const std::array<std::string, 21>& comments, flag dotssuffix,
                 flag translatet3a, std::vector<std::string>& records) {
  {
    asarecord r(160);
    r.put(1, "1A");
    r.put(4, jobno);
    r.put(14, firstof(job.customer, 20));
    r.put(35, firstof(job.jobname, 20));
    const bool soft = same(job.szish, "S");
    r.put(78, soft ? "Y" : "N");
    r.put(79, soft ? "S" : (same(job.szish, "I") ? "I" : "M"));
    const std::string lengths = same(job.lenim, "I") ? "I" : "M";
    r.put(80, lengths);
    r.put(81, lengths);
    r.put(82, grades.asa);
    r.put(87, grades.asa);
    r.put(98, "1996BB");
    records.push_back(r.text);
  }
  // The bent-bar records belong between the "1A" and "8" records. Building them may also change
  // lines, which itemrecords reads later.
  asabentlinerecords(lines, records, dotssuffix, translatet3a);
  records.push_back(asarecord(160).text.replace(0, 1, "8"));
  {
    asarecord r(71);
    r.put(1, "3A");
    r.put(4, jobno);
    r.put(14, firstof(releasenumbertext, 5));
    r.put(20, leftjustified(core::trimvariant(controlcode), 4));
    r.put(24, firstof(release.materialusage, 30));
    r.put(55, firstof(release.dwgno, 10));
    r.put(66, firstof(release.inputby, 3));
    records.push_back(r.text);
  }
  {
    asarecord r(61);
    r.put(1, "3B");
    r.put(4, referencetext);
    r.put(21, grades.asa);
    r.put(27, grades.asa);
    r.put(39, "40000");
    records.push_back(r.text);
  }
  // Comments run from index 1 and end at the first blank, matching how askcomments fills them.
  for (int k = 1; k <= 20 && !core::isblanktext(comments[static_cast<std::size_t>(k)]); ++k) {
    asarecord r(80);
    r.put(1, "0");
    // 77 characters from column 4 end exactly at column 80, the length of this record.
    r.put(4, core::leftbounded(comments[static_cast<std::size_t>(k)], 77));
    records.push_back(r.text);
  }
}

// 11. and 12. The items and the weight record; every line but an accessory counts in the
// weight.
void itemrecords(std::vector<store::barline>& lines, const releasegrades& grades, double weightfactor,
                 std::vector<std::string>& records) {
  double totalweight = 0;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& line = lines[i];
    if (materials::isaccessoryitemline(line)) continue;
    // The weight is added before the skips below, so function lines and lines without a quantity
    // may count here although they write no item. lineweight also normalises the line's function
    // code in place, before the tests that follow read it.
    totalweight += lines::lineweight(line) * weightfactor;
    // A mesh line is written as mesh before it is taken for a function line: its MESH code
    // generates the sheets the line itself counts, and left out it would be lost.
    const bool mesh = functions::ismeshline(line);
    if ((!mesh && functions::linehasfunctioncode(line)) || functions::iscommentline(line) || line.qty <= 0) continue;
    asarecord r(160);
    r.put(1, mesh ? "6M" : (core::linesizeisfractionname(line) ? "6P" : "6R"));
    const double pieces = core::linetotalpieces(line);
    const std::string mark = markof(line);
    if (mesh) {
      r.put(4, core::trimvariant(line.szgr));
      r.put(15, rightjustified(plainnumber(line.qty), 5));
      // The quantity is above 0 here, because other lines were skipped above, so the division is
      // defined. With 10 pieces ordered and 30 in total, the multiplier written is 3; a multiplier
      // of 1 is left blank.
      if (pieces > line.qty) r.put(21, rightjustified(plainnumber(pieces / line.qty), 12));
      r.put(80, rightjustified(plainnumber(std::floor(lines::lineweight(line) * weightfactor)), 7));
    } else {
      const bool straight = !bending::linehasbendtype(line);
      r.put(4, rightjustified(plainnumber(line.qty), 5));
      if (pieces > line.qty) r.put(9, rightjustified(plainnumber(pieces / line.qty), 3));
      // A bent item leaves out its size and length, which its "2R" or "2P" record gives; the mark
      // ties the two together.
      if (straight) {
        r.put(13, rightjustified(plainnumber(core::sizenumberfromtext(line.szgr)), 2));
        r.put(16, asalengthtext(line.taglen, core::flagtrue, core::flagfalse));
      }
      if (mark.size() > 6) r.put(91, leftjustified(mark, 10));
      r.put(22, leftjustified(mark, 6));
      if (straight) r.put(31, materialbracketcode(line.lab));
      r.put(49, itemgrade(line, grades.coating, grades.asa, grades.plain));
      if (!core::isblanktext(line.comment)) r.put(63, leftjustified(core::trimvariant(line.comment), 16));
    }
    records.push_back(r.text);
  }
  asarecord r(160);
  r.put(1, "8 WEIGHT:");
  // The sum is cut once, at the end, so it can exceed the total of separately cut line weights.
  r.put(11, plainnumber(std::floor(totalweight)));
  records.push_back(r.text);
}

// 14. The folder of setup line 386, and the location code's sub-folder when it exists; ""
// (after a message) when the folder cannot be made.
std::string asafilepath(const std::string& filename) {
  std::string folder = core::trimvariant(settings::parmsvalue(386));
  if (folder.empty()) folder = "c:\\asafiles";
  // A closing backslash is removed because the joins below add their own.
  if (!folder.empty() && folder.back() == '\\') folder.pop_back();
  if (const platform::fileresult made = core::makedirectorypath(folder); !made.ok) {
    platform::msgbox(made.error, platform::okonly + platform::exclamation, "File Creation");
    return "";
  }
  // The location is what follows the first dot: "list.tx" goes into the sub-folder "tx" if that
  // exists. A name without a dot is itself tried as the location. The sub-folder is never created
  // here.
  const std::size_t dot = filename.find('.');
  const std::string location = core::trimvariant(dot == std::string::npos ? filename : filename.substr(dot + 1));
  if (!location.empty() && plainfilename(location) && core::directoryexists(folder + "\\" + location))
    return folder + "\\" + location + "\\" + filename;
  return folder + "\\" + filename;
}

// 15. The records, CR LF after each, replacing an existing file when the user agrees; false
// when nothing was written.
bool writeasafile(const std::string& fullpath, const std::vector<std::string>& records) {
  if (core::fileexists(fullpath) &&
      platform::msgbox(fullpath + ": File already exists." + crlf + crlf + "Replace existing file?", platform::yesno,
                       "File Creation") != platform::resyes) {
    core::playerrorsound();
    return false;
  }
  std::string bytes;
  for (const auto& rec : records) bytes += rec + crlf;
  if (const platform::fileresult written = platform::writeall(fullpath, bytes); !written.ok) {
    platform::msgbox(written.error, platform::okonly + platform::exclamation, "File Creation");
    return false;
  }
  return true;
}

// 16. The file's name in the first free note of the release, when the user wants it there.
void offernameinnote(const std::string& fullpath, const store::jobrecord& job, store::releaserecord& release) {
  if (core::isblanktext(job.jobnumber) || core::isblanktext(release.releasenumber) ||
      platform::msgbox(store::filenamefrompath(fullpath) +
                           ": Store this name in the next available Release screen Note field?",
                       platform::yesno, "File Creation") != platform::resyes)
    return;
  std::vector<store::releaserecord> rels;
  const std::string jobnumber = core::trimvariant(job.jobnumber);
  // The release file is read afresh, and the note is put into that copy, so the file's other
  // releases are written back as they were read.
  if (const platform::fileresult r = store::readreleasefile(jobnumber, rels); !r.ok) {
    platform::msgbox(r.error, platform::okonly + platform::exclamation, "File Creation");
    return;
  }
  store::releaserecord* target = nullptr;
  for (std::size_t i = 1; i < rels.size() && !target; ++i)
    if (same(rels[i].releasenumber, release.releasenumber)) target = &rels[i];
  int slot = 0;
  if (target)
    for (int n = 1; n <= 10 && slot == 0; ++n)
      if (core::isblanktext(target->note[static_cast<std::size_t>(n)])) slot = n;
  // Nothing is stored, and no message appears, when the release is not in the file or its ten
  // notes are taken.
  if (slot == 0) return;
  std::string offer = store::filenamefrompath(fullpath);
  for (;;) {
    const std::string typed = core::ucase(core::trimvariant(platform::inputbox(
        "You can add to the note below which will be saved in Release note # " + std::to_string(slot) + crlf + crlf,
        "Store Control Code in Note Field", offer)));
    if (typed.size() > 15) {
      platform::msgbox(" " + std::to_string(typed.size() - 15) +
                           " Too many characters, 15 characters maximum - please try again",
                       platform::okonly, typed);
      // The overlong text is offered again, so the user can shorten it instead of starting from
      // the file name.
      offer = typed;
      continue;
    }
    target->note[static_cast<std::size_t>(slot)] = typed;
    break;
  }
  // The caller's release takes the file's whole record, not just the new note.
  release = *target;
  if (const platform::fileresult w = store::writereleasefile(jobnumber, rels); !w.ok)
    platform::msgbox(w.error, platform::okonly + platform::exclamation, "File Creation");
}

}  // namespace

// succeeded is set to true once the file is written and is otherwise left untouched, so the caller
// must clear it beforehand. The comment questions use the job as passed in, because they come
// before the saved list replaces it.
void createasabarlistfile(flag& succeeded, const std::string& barlistpath, const std::string& typedname,
                          const std::string& jobnumbertext, const std::string& releasenumbertext,
                          const std::string& controlcode, store::jobrecord& job, store::releaserecord& release) {
  std::string filename;
  flag dotssuffix = 0;
  if (!asafilename(typedname, filename, dotssuffix)) return;
  std::array<std::string, 21> comments{};
  std::string offered;
  askcomments(job, comments, offered);
  const std::string referencetext = askreference(offered);
  // Lengths under a foot are written with 0 feet for the rest of the run.
  restoreflag keep137(settings::gs.parmsline137);
  settings::gs.parmsline137 = core::flagtrue;
  const double weightfactor = imperiallengths() ? 1.0 : 0.4536;  // pounds or kilograms
  std::vector<store::barline> lines(1);
  if (!readsavedlist(barlistpath, lines, job, release)) return;
  keeponefvalue(lines);
  // The grades must wait until readsavedlist has filled release from the file.
  const releasegrades grades = gradesof(release);
  const flag translatet3a = askt3a(lines, dotssuffix);
  if (!accessoriesconfirmed(lines)) return;

  std::vector<std::string> records;
  headrecords(lines, job, release, grades, firstof(jobnumbertext, 10), releasenumbertext, controlcode, referencetext,
              comments, dotssuffix, translatet3a, records);
  itemrecords(lines, grades, weightfactor, records);
  // 13. No record ends in a blank.
  for (auto& rec : records) rec = core::trimrightnulsandblanks(rec);

  const std::string fullpath = asafilepath(filename);
  if (fullpath.empty() || !writeasafile(fullpath, records)) return;
  // Set before the note is offered, so declining or failing to store the note does not undo the
  // export's success.
  succeeded = core::flagtrue;
  offernameinnote(fullpath, job, release);
  core::playdonesound();
}

// The hook ignores the job and release records it is given and passes the shared store's own,
// because createasabarlistfile needs records it can change.
void installasaexport() {
  detailing::menuhooks.writeasabarlistfile = [](const std::string& path, const std::string& name,
                                                const std::string& job, const std::string& rel,
                                                const std::string& control, const store::jobrecord&,
                                                const store::releaserecord&) {
    flag ok = 0;
    createasabarlistfile(ok, path, name, job, rel, control, store::stg.curjob, store::stg.currelease);
    return ok != 0;
  };
}

}  // namespace links
