#include "materials/materials.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <type_traits>

#include "core/basic.h"
#include "units/sizes.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/paths.h"
#include "data/settingsstate.h"

namespace materials {

namespace {

// Record fields read from a file may be padded with NULs as well as blanks.
std::string_view trimmedview(std::string_view s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\0')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\0')) --e;
  return s.substr(b, e - b);
}

std::string trimfield(const std::string& s) { return std::string(trimmedview(s)); }

// The trimmed field, upper-cased, equals the word (capitals and digits). Upper-casing turns no
// other byte into an ASCII letter, so this is a comparison ignoring ASCII case, without a copy.
bool isword(std::string_view field, std::string_view word) {
  if (field.size() != word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = field[i];
    if (c != word[i] && !(c >= 'a' && c <= 'z' && c - 32 == word[i])) return false;
  }
  return true;
}

bool validindex(std::int32_t index) {
  return index >= 1 && index <= mg.materialcount &&
         static_cast<std::size_t>(index) < mg.materials.size();
}

// The materials file record, by the record's field table.
constexpr auto materialrecordfields = [](auto& r, auto& v) {
  store::fileonly<std::remove_reference_t<decltype(v)>> f{v};
  eachmaterialfield(r, f);
};

}  // namespace

void pack(const materialrecord& r, core::packer& p) {
  core::packfields(r, p, materialrecordfields);
}
void unpack(core::unpacker& u, materialrecord& r) {
  core::unpackfields(u, r, materialrecordfields);
}

std::string packmaterialrecord(const materialrecord& r) {
  return core::packrecord(r, materialrecordfields, materialrecordsize);
}
materialrecord unpackmaterialrecord(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<materialrecord>(bytes, offset, materialrecordfields);
}

double pricevalue(std::int64_t scaled) { return static_cast<double>(scaled) / 10000.0; }

std::int64_t pricescaled(double value) {
  double v = core::roundhalfaway(value * 10000.0);
  if (!(v == v)) return 0;
  if (v > 9.2e18) return INT64_MAX;
  if (v < -9.2e18) return INT64_MIN;
  return static_cast<std::int64_t>(v);
}

std::string currentsizemode() {
  if (settings::gs.ishardmetricsizes) return "H";
  if (settings::gs.issoftmetricsizes) return "S";
  return "I";
}

namespace {

std::int32_t lastsizerow() {
  return std::min<std::int32_t>({mg.materialcount, static_cast<std::int32_t>(mg.materials.size()) - 1,
                                 INT16_MAX});
}

// A rebar row counts only in its own size mode (or in every mode when it names none).
// Every row is tested on every lookup, so the fields are compared where they stand.
bool rowinmode(const materialrecord& m, char mode) {
  if (isword(trimmedview(m.category), "R")) {
    const std::string_view ish = trimmedview(m.ish);
    if (!ish.empty() && !isword(ish, std::string_view(&mode, 1))) return false;
  }
  return true;
}

std::int16_t scanbysize(std::string_view want, char mode) {
  const std::int32_t last = lastsizerow();
  for (std::int32_t i = 1; i <= last; ++i) {
    const materialrecord& m = mg.materials[static_cast<std::size_t>(i)];
    if (trimmedview(m.mat6) == want && rowinmode(m, mode)) return static_cast<std::int16_t>(i);
  }
  return 0;
}

bool sizeindexcurrent() {
  const materialsizeindex& ix = mg.sizeindex;
  return ix.built && ix.count == mg.materialcount && ix.storage == mg.materials.data() &&
         ix.size == mg.materials.size();
}

// Rebuilds of the index so far: a remembered list of rows is good until the next one.
std::uint64_t sizeindexbuilds = 0;

// The last size text looked up and its rows in the index. Consecutive lookups mostly ask the
// same size (a line's weight, its totals and its checks all ask it), and the rows of a name
// change only with a rebuild; the rows themselves are still checked on every lookup.
struct rememberedlookup {
  std::string text;  // as the caller gave it
  std::string want;  // trimmed
  std::uint64_t build = 0;
  bool inindex = false;
  std::array<std::int16_t, 8> rows{};
  std::size_t count = 0;
};
rememberedlookup remembered;


// The rows of a name read straight from the index, for a name too common to remember.
std::int16_t materialindexbysizefromindex(const std::string& want, char mode) {
  const auto it = mg.sizeindex.rows.find(want);
  if (it != mg.sizeindex.rows.end()) {
    for (const std::int16_t i : it->second) {
      const materialrecord& m = mg.materials[static_cast<std::size_t>(i)];
      if (trimmedview(m.mat6) != want) {
        rebuildsizeindex();
        return scanbysize(want, mode);
      }
      if (rowinmode(m, mode)) return i;
    }
  }
  return scanbysize(want, mode);
}

}  // namespace

void rebuildsizeindex() {
  ++sizeindexbuilds;
  materialsizeindex& ix = mg.sizeindex;
  ix.rows.clear();
  const std::int32_t last = lastsizerow();
  for (std::int32_t i = 1; i <= last; ++i) {
    std::string name = trimfield(mg.materials[static_cast<std::size_t>(i)].mat6);
    if (!name.empty()) ix.rows[std::move(name)].push_back(static_cast<std::int16_t>(i));
  }
  ix.built = true;
  ix.count = mg.materialcount;
  ix.storage = mg.materials.data();
  ix.size = mg.materials.size();
}

std::int16_t materialindexbysize(const std::string& sizetext) {
  const char mode = settings::gs.ishardmetricsizes ? 'H' : settings::gs.issoftmetricsizes ? 'S' : 'I';
  if (!sizeindexcurrent()) rebuildsizeindex();
  rememberedlookup& r = remembered;
  if (r.build != sizeindexbuilds || r.text != sizetext) {
    // Size texts from bar lines may be padded with NULs as well as blanks.
    r.build = 0;
    r.text = sizetext;
    r.want = trimfield(sizetext);
    r.count = 0;
    r.inindex = false;
    if (!r.want.empty()) {
      const auto it = mg.sizeindex.rows.find(r.want);
      if (it != mg.sizeindex.rows.end()) {
        if (it->second.size() > r.rows.size()) {
          // Too many rows of one name to remember: looked up the long way.
          return materialindexbysizefromindex(r.want, mode);
        }
        r.inindex = true;
        r.count = it->second.size();
        std::copy(it->second.begin(), it->second.end(), r.rows.begin());
      }
    }
    r.build = sizeindexbuilds;
  }
  if (r.want.empty()) return 0;
  if (r.inindex) {
    for (std::size_t k = 0; k < r.count; ++k) {
      const std::int16_t i = r.rows[k];
      const materialrecord& m = mg.materials[static_cast<std::size_t>(i)];
      if (trimmedview(m.mat6) != r.want) {
        // A row was renamed in place: the index is rebuilt and the table read row by row.
        const std::string want = r.want;
        rebuildsizeindex();
        return scanbysize(want, mode);
      }
      if (rowinmode(m, mode)) return i;
    }
  }
  // No row by the index: the table says so itself (a row may have been given the name in
  // place since the index was built).
  return scanbysize(r.want, mode);
}

std::string sizewithoutgrade(const std::string& shortname) {
  std::string u = core::ucase(shortname);
  std::size_t pos = core::instr(u, "GR");
  if (pos == 0) pos = core::instr(u, "G");
  if (pos <= 1) return shortname;
  return core::left(shortname, static_cast<std::int64_t>(pos) - 1);
}

std::string gradecode(const std::string& text) {
  const std::string t = trimfield(text);
  const std::string u = core::ucase(t);
  std::size_t pos = core::instr(u, "GR");
  std::size_t skip = 2;
  bool bare = false;
  if (pos == 0) {
    pos = core::instr(u, "G");
    skip = 1;
    bare = true;
  } else if (core::mid(u, pos, 5) == "GRADE") {
    skip = 5;
  }
  if (pos <= 1) return "";
  std::string rest = core::mid(t, pos + skip);
  std::size_t b = rest.find_first_not_of(" .-:#");
  if (b == std::string::npos) return "";
  rest = rest.substr(b);
  rest = rest.substr(0, rest.find(' '));
  // A lone "G" is a grade mark only when a number follows ("5G60"), not in "GALV".
  if (bare && !(rest[0] >= '0' && rest[0] <= '9')) return "";
  return rest;
}

void materiallookup(std::int32_t index, const std::string& grade, std::string& size,
                    std::string& description, std::string& gradeout) {
  if (!validindex(index)) return;
  const materialrecord& m = mg.materials[static_cast<std::size_t>(index)];
  std::string shortname = trimfield(m.mat6);
  std::string longname = trimfield(m.mat12);
  if (core::ucase(trimfield(m.category)) == "R") {
    size = trimfield(sizewithoutgrade(shortname));
    description = longname.empty() ? size : longname;
    std::string g = trimfield(grade);
    if (!g.empty()) {
      gradeout = g;
    } else if (core::isfractionsizename(size)) {
      gradeout.clear();  // smooth inch-fraction sizes carry no grade
    } else {
      gradeout = trimfield(gradecode(description));
    }
  } else {
    size = shortname;
    description = longname.empty() ? shortname : longname;
    gradeout.clear();
  }
}

std::int32_t bagsforpieces(std::int32_t pieces, std::int32_t index) {
  if (!validindex(index)) return 0;
  std::int32_t perbag = mg.materials[static_cast<std::size_t>(index)].qtyperbag;
  if (perbag <= 0) return 0;
  double bags = core::wholepart((static_cast<double>(pieces) - 1.0) / perbag) + 1.0;
  return core::clng32(bags);
}

std::int32_t bagsforquantity(std::int32_t quantity, std::int32_t index) {
  return bagsforpieces(quantity, index);
}

bool istypet(const store::barline& line) {
  return isword(trimmedview(std::string_view(line.fab).substr(0, 2)), "T");
}

bool linehasfunctioncode(store::barline& line) {
  if (materialshooks.linehasfunctioncode) return materialshooks.linehasfunctioncode(line);
  // "NONE" is the function-code table's entry for a plain bar line.
  const std::string_view code = trimmedview(line.code);
  return !code.empty() && !isword(code, "NONE");
}

bool isaccessoryline(const store::barline& line) {
  // Only an "ACC" line needs the function-code test, which works on a copy here.
  if (!isword(trimmedview(line.szgr), "ACC")) return false;
  store::barline copy = line;
  return isaccessoryline(copy);
}

bool isaccessoryline(store::barline& line) {
  if (linehasfunctioncode(line)) return false;
  return isword(trimmedview(line.szgr), "ACC");
}


std::int16_t materialcategory(std::int32_t index) {
  if (!validindex(index)) return 0;
  const std::string_view c = trimmedview(mg.materials[static_cast<std::size_t>(index)].category);
  if (isword(c, "R")) return 1;
  if (isword(c, "M")) return 2;
  if (isword(c, "A")) return 3;
  if (isword(c, "L")) return 4;
  return 0;
}

bool materialisrebar(const std::string& sizetext) {
  return materialcategory(materialindexbysize(sizetext)) == 1;
}

// The lookup trims the size text itself.
bool isrebarsize(const store::barline& line) { return materialisrebar(line.szgr); }

void loadsizemodes() {
  const std::string mode = currentsizemode();
  const std::string file = core::trimvariant(settings::gs.parmsline163);
  // Also rebuilt when the setup names another size-name file (the preferences were reloaded).
  if (mg.sizegradetablemode == mode && mg.sizegradetablefile == file) return;
  mg.sizegradetable.assign(1, sizegradeentry{});
  mg.sizegradetablefromfile = false;
  std::vector<std::string> lines;
  if (!file.empty() && platform::fileexists(file) && platform::readlines(file, lines)) {
    mg.sizegradetablefromfile = true;
    for (const std::string& raw : lines) {
      if (core::isblanktext(raw)) continue;
      sizegradeentry e;
      for (std::int16_t c = 1; c <= 9; ++c) e[static_cast<std::size_t>(c)] = core::trimvariant(core::commafield(raw, c));
      if (e[1].empty()) continue;
      mg.sizegradetable.push_back(e);
    }
  } else {
    for (std::int32_t i = 1; i <= mg.materialcount && static_cast<std::size_t>(i) < mg.materials.size(); ++i) {
      const materialrecord& m = mg.materials[static_cast<std::size_t>(i)];
      const std::string c = core::ucase(trimfield(m.category));
      if (c != "M" && c != "A") continue;
      const std::string name = trimfield(m.mat6);
      if (name.empty() || core::ucase(name) == "ACC") continue;
      const std::string ish = core::ucase(trimfield(m.ish));
      if (!ish.empty() && ish != mode) continue;
      sizegradeentry e;
      e[1] = name;
      e[2] = trimfield(m.mat12);
      mg.sizegradetable.push_back(e);
    }
  }
  mg.sizegradetablemode = mode;
  mg.sizegradetablefile = file;
}

std::int16_t materialindexbyname(const std::string& text) {
  if (core::trimvariant(settings::gs.parmsline163).empty()) return 0;
  loadsizemodes();
  if (core::isblanktext(text)) return 0;
  for (std::size_t e = 1; e < mg.sizegradetable.size() && e <= INT16_MAX; ++e)
    if (core::sametextignorecase(mg.sizegradetable[e][1], text)) return static_cast<std::int16_t>(e);
  return 0;
}

namespace {
// Size and description of a name the size-grade table knows; false when it does not.
bool sizegradelookup(const std::string& name, std::string& size, std::string& description) {
  if (core::isblanktext(name)) return false;
  loadsizemodes();
  for (std::size_t e = 1; e < mg.sizegradetable.size(); ++e)
    if (core::sametextignorecase(mg.sizegradetable[e][1], name)) {
      size = trimfield(mg.sizegradetable[e][1]);
      description = trimfield(mg.sizegradetable[e][2]);
      return true;
    }
  return false;
}

std::int16_t indexbykeycode(const std::string& text) {
  if (core::isblanktext(text)) return 0;
  for (std::int32_t i = 1; i <= mg.materialcount && i <= INT16_MAX && static_cast<std::size_t>(i) < mg.materials.size(); ++i) {
    const std::string key = mg.materials[static_cast<std::size_t>(i)].keycode;
    if (!core::isblanktext(key) && core::sametextignorecase(key, text)) return static_cast<std::int16_t>(i);
  }
  return 0;
}

}  // namespace

void materialdescription(const std::string& shortname, const std::string& grade,
                         std::string& size, std::string& description, std::string& gradeout) {
  size.clear();
  description.clear();
  gradeout.clear();
  std::int16_t i = materialindexbysize(shortname);
  if (i > 0) {
    materiallookup(i, grade, size, description, gradeout);
    return;
  }
  sizegradelookup(shortname, size, description);
}

std::string materialnamefor(const std::string& text) {
  std::int16_t i = materialindexbysize(text);
  if (i == 0) i = indexbykeycode(text);
  if (i > 0) {
    const materialrecord& m = mg.materials[static_cast<std::size_t>(i)];
    if (materialcategory(i) == 1) return trimfield(m.mat6);
    const std::string longname = trimfield(m.mat12);
    return longname.empty() ? trimfield(m.mat6) : longname;
  }
  std::string size, description;
  if (sizegradelookup(text, size, description)) return description;
  return "";
}

std::string gradetext(const std::string& sizetext, const std::string& grade) {
  const std::string g = trimfield(grade);
  if (g.empty() || core::instr(core::ucase(sizetext), core::ucase(g)) > 0) return sizetext;
  return sizetext + " Gr" + g;
}

flag validatesizetext(std::string& sizetext, std::string& keycodesize) {
  keycodesize.clear();
  if (core::isblanktext(sizetext)) {
    sizetext.clear();
    return 0;
  }
  if (materialindexbysize(sizetext) > 0) return -1;
  if (std::int16_t k = indexbykeycode(core::trimvariant(sizetext)); k > 0) {
    keycodesize = trimfield(mg.materials[static_cast<std::size_t>(k)].mat6);
    return -1;
  }
  return core::toflag(materialindexbyname(sizetext) > 0);
}

std::string sizealias(const std::string& sizetext) {
  std::string t = sizetext;
  if (settings::gs.parmsline41) {
    for (std::size_t n = 2; n <= 12; ++n)
      if (!core::crg.barsizetable[n][1].empty() &&
          core::sametextignorecase(core::crg.barsizetable[n][1], t)) {
        t = core::crg.barsizetable[n][2];
        break;
      }
  }
  std::int16_t i = materialindexbysize(t);
  if (i > 0) return core::padright(mg.materials[static_cast<std::size_t>(i)].mat6, 6);
  return t;
}

flag issizeknown(std::string& sizetext) {
  if (core::isblanktext(sizetext)) return 0;
  if (materialindexbysize(sizetext) > 0 || materialindexbyname(sizetext) > 0) return -1;
  return core::toflag(materialindexbysize(sizealias(sizetext)) > 0);
}

flag hashardmetricrebaronly() {
  bool result = false;
  for (std::int32_t i = 1; i <= mg.materialcount && static_cast<std::size_t>(i) < mg.materials.size(); ++i) {
    const materialrecord& m = mg.materials[static_cast<std::size_t>(i)];
    if (core::ucase(trimfield(m.category)) != "R" || core::ucase(trimfield(m.ish)) != "H") continue;
    const double size = core::val(sizewithoutgrade(trimfield(m.mat6)));
    const bool hard = size == std::floor(size) && size >= 10 && size <= 55 &&
                      core::ishardmetricsize(static_cast<std::int16_t>(size));
    if (!hard) return 0;
    result = true;
  }
  return core::toflag(result);
}

flag hashardmetricsizenames() { return hashardmetricrebaronly(); }

flag linematerialindex(store::barline& line) {
  if (isaccessoryline(line)) return -1;
  const std::string size = trimfield(line.szgr);
  std::int16_t i = materialindexbysize(size);
  if (i == 0) return core::toflag(materialindexbyname(size) > 0);
  return core::toflag(materialcategory(i) == 3);
}

flag linematerialindex(const store::barline& line) {
  store::barline copy = line;
  return linematerialindex(copy);
}

flag isaccessoryitemline(const store::barline& line) { return linematerialindex(line); }
flag isaccessorykindline(const store::barline& line) { return linematerialindex(line); }

double roundupint(double value) { return core::wholepart(value + 0.9999999); }

}  // namespace materials
