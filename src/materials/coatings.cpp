// Coating codes, colours and one-character codes.
#include "core/text.h"
#include "materials/materials.h"
#include "data/settingsstate.h"

namespace materials {

namespace {

// Codes are compared in this form, so the lists below need only capitals.
std::string upcode(const std::string& code) { return core::ucase(core::trimvariant(code)); }

bool oneof(const std::string& code, std::initializer_list<const char*> list) {
  for (const char* c : list)
    if (code == c) return true;
  return false;
}

// Red sits in the low byte and blue in the third, so 255, 128, 0 gives 255 + 32768 + 0 = 33023. A
// part outside 0 to 255 would spill into its neighbour.
std::int32_t rgb(std::int32_t r, std::int32_t g, std::int32_t b) { return r + 256 * g + 65536 * b; }

// The default rule: galvanized by a first "G", epoxy by an E, 1 or 7 anywhere, else black.
std::int16_t basiccoatingcolumn(const std::string& code) {
  // The first-letter test must come first: "G1" is galvanized (4) although it also holds a 1.
  if (!code.empty() && code[0] == 'G') return 4;
  if (code.find_first_of("E17") != std::string::npos) return 3;
  return 2;
}

}  // namespace

flag isepoxycoating(const std::string& code) {
  return core::toflag(oneof(upcode(code), {"E", "EP", "1", "10", "7"}));
}

// Reads the whole code, where linecoatingnumber cuts it to two characters. With the totals flag
// clear, only 2, 3 or 4 can come out.
std::int16_t coatingcodefromtext(const store::barline& line) {
  const std::string code = upcode(line.ep);
  if (mg.coatingtotalsflag) {
    if (oneof(code, {"EP", "E", "7", "1"})) return 3;
    if (oneof(code, {"GA", "G"})) return 4;
    if (code == "SS") return 5;
    if (code == "BL") return 2;
    if (oneof(code, {"WE", "W"})) return 7;
    if (code == "EW") return 8;
    if (code == "GW") return 9;
    if (oneof(code, {"MA", "M"})) return 10;
    if (oneof(code, {"FX", "F2", "F4"})) return 11;
    if (code == "FR") return 12;
  }
  // Codes the list lacks land here even with the flag set: "10" gives 3 because it holds a 1, and
  // a blank code gives 2.
  return basiccoatingcolumn(code);
}

// Only the first two characters count, so "EPX" is read as "EP" and gives 3. A blank code is black
// (2), while an unlisted one gives 0 and stays distinct from black.
std::int16_t linecoatingnumber(const store::barline& line) {
  const std::string code = upcode(core::left(line.ep, 2));
  if (oneof(code, {"", "BL", "B"})) return 2;
  if (oneof(code, {"EP", "E", "7", "1", "10"})) return 3;
  if (oneof(code, {"GA", "G"})) return 4;
  if (code == "SS") return 5;
  if (oneof(code, {"WE", "W"})) return 7;
  if (code == "EW") return 8;
  if (code == "GW") return 9;
  if (oneof(code, {"MA", "M"})) return 10;
  if (oneof(code, {"FX", "F4", "F2"})) return 11;
  if (code == "FR") return 12;
  return 0;
}

flag isknowncoatingcode(const std::string& code) {
  store::barline line;
  line.ep = core::left(code, 2);
  // The lowest number of a listed code is 2 and an unlisted one gives 0, so a blank code passes as
  // known.
  return core::toflag(linecoatingnumber(line) > 1);
}

std::string coatingnamefromcode(const std::string& code) {
  const std::string c = upcode(code);
  const std::string two = core::left(c, 2);
  const std::int16_t customer = settings::gs.customernumber;
  if (two == "EP") return customer == 10 ? "GREEN EPOXY" : "EPOXY";
  if (two == "PB") return "PRE-BENT EPOXY";
  if (two == "FX") return "MMFX";
  if (two == "SS") return "STAINLESS";
  if (two == "GA") return "GALVANIZED";
  if (two == "FS") return "FORM SAVER";
  if (two == "F2") return "MMF2";
  if (two == "F4") return "MMF4";
  if (two == "FR") return "FRP";
  // Reached when no two-character name matched: "FX" has returned MMFX by now, while "FA" becomes
  // FORM SAVER here. The default returns the text in the caller's own letter case.
  switch (c.empty() ? '\0' : c[0]) {
    case 'E': return customer == 1 ? "EPOXY" : "EPOXY COATED";
    case 'P': return "PRE-BENT EPOXY";
    case '7': return "7 MIL EPOXY";
    case '1': return "10 MIL EPOXY";
    case 'G': return "GALVANIZED";
    case 'B': return "BLACK";
    case 'W': return "WELDABLE";
    case 'F': return "FORM SAVER";
    default: return core::trimvariant(code);
  }
}

std::string coatingsuffix(std::int16_t coating) {
  switch (coating) {
    case 3: return "EP";
    case 4: return "GA";
    case 5: return "SS";
    case 6: return "BL";
    case 7: return "WE";
    case 8: return "EW";
    case 9: return "GW";
    case 10: return "MA";
    case 11: return "FX";
    case 12: return "FR";
    // Numbers without a case, 2 among them, give two blanks, which keeps the suffix two characters
    // wide.
    default: return "  ";
  }
}

bool linesmatchreleasematerial(const store::releaserecord& release,
                               const std::vector<store::barline>& lines) {
  const std::string matcode = core::trimvariant(release.matcode);
  const std::string grade = core::trimvariant(release.grade);
  if (matcode.empty() || grade.empty()) return false;
  store::barline releaseline;
  releaseline.ep = core::left(matcode, 2);
  const std::int16_t releasecoating = linecoatingnumber(releaseline);
  // Slot 0 is not compared, so a list with nothing after it matches.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    const store::barline& line = lines[i];
    if (core::isblanktext(line.szgr)) continue;  // empty and comment lines carry no material
    // A line with a blank coating is accepted whatever the release's coating is.
    if (!core::isblanktext(line.ep) && linecoatingnumber(line) != releasecoating) return false;
    // The grade is cut from the size text: "5G60" gives "60". A size without a grade gives "" and
    // fails, since the release's grade is not blank here.
    if (!core::sametextignorecase(gradecode(line.szgr), grade)) return false;
  }
  return true;
}

std::int32_t standardcolorrgb(const std::string& name) { return core::standardcolorrgb(name); }

std::int32_t colorrgbbyname(const std::string& name) {
  const std::string n = upcode(name);
  if (!n.empty()) {
    // The setup's definitions are searched before the standard colours, so one of them can
    // redefine a standard name; the first match wins.
    for (const std::string& def : settings::gs.colordefinitions) {
      if (upcode(core::commafield(def, 1)) != n) continue;
      auto component = [&](std::int16_t k) {
        const double v = core::val(core::commafield(def, k));
        // Clamped before the cast, so 300 becomes 255 and cannot spill into the next colour's
        // byte.
        return static_cast<std::int32_t>(v < 0 ? 0 : v > 255 ? 255 : v);
      };
      return rgb(component(2), component(3), component(4));
    }
  }
  return standardcolorrgb(n);
}

std::int32_t colorrgbblackoption(const std::string& name) {
  if (settings::gs.parmsline563) return standardcolorrgb("BLACK");
  return colorrgbbyname(name);
}

std::string colornamebyindex(std::int32_t index) {
  static const char* const fixed[] = {"Black", "Blue", "Red", "Green", "Purple", "Orange", "Yellow"};
  if (index >= 1 && index <= 7) return fixed[index - 1];
  // Indexes 8 to 17 read definition slots 0 to 9, so the list must hold at least ten entries.
  if (index >= 8 && index <= 17)
    return core::trimvariant(core::commafield(settings::gs.colordefinitions[static_cast<std::size_t>(index - 8)], 1));
  return " ";
}

std::string colorindexbyname(const std::string& text) {
  if (core::isblanktext(text)) return "";
  // The lowest index wins, so a fixed name hides a definition of the same name.
  for (std::int32_t i = 1; i <= 17; ++i) {
    const std::string name = colornamebyindex(i);
    if (!core::isblanktext(name) && core::sametextignorecase(name, text)) return std::to_string(i);
  }
  return "";
}

std::string codevalue(const std::string& ch) {
  if (ch.empty() || ch[0] == ' ') return "0";
  const unsigned char c = static_cast<unsigned char>(ch[0]);
  if (c >= '0' && c <= '9') return std::to_string(c - '0' + 1);
  // "A" (65) gives 11 and "Z" gives 36; lower case is kept apart, with "a" (97) giving 43.
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return std::to_string(static_cast<int>(c) - 54);
  return "0";
}

// Undoes codevalue for digits and letters: 1 gives "0", 10 gives "9" and 11 gives "A". Past 201
// the character would no longer fit a byte.
std::string indexdigitchar(std::int32_t n) {
  if (n <= 0) return "";
  if (n <= 10) return std::string(1, static_cast<char>('0' + n - 1));
  if (n + 54 <= 255) return std::string(1, static_cast<char>(n + 54));
  return "";
}

}  // namespace materials
