/*
 * Finds the standard hook for one dimension letter of a bend type and looks up its length for a
 * bar size. hooklength settles the size system and length unit from the settings, asks
 * hookkindforletter for the kind and passes it to tablelength, which reads the imperial or the
 * hard-metric table. hookkindforletter is a chain in which the first matching rule wins: shop hook
 * codes, end-direction types, a table of named types, then rules on the type's prefix or number.
 * Settings and shop shapes are global state that is read here and not changed. A letter without a
 * hook gives length 0.
 */
#include "bending/types/hooklengths.h"

#include <array>
#include <unordered_map>
#include <vector>

#include "bending/types/bendtypes.h"
#include "bending/types/enddirections.h"
#include "bending/types/shapes.h"
#include "bending/types/state.h"
#include "bending/types/typetext.h"
#include "core/basic.h"
#include "units/sizes.h"
#include "core/text.h"
#include "data/settingsstate.h"

namespace bending {

namespace {

// Letter indexes of "ABCDEFGJOHKR".
constexpr std::int16_t la = 1, lb = 2, lc = 3, ld = 4, le = 5, lf = 6, lg = 7, lj = 8, lo = 9,
                       lh = 10, lk = 11;

// The value of the digits at the start of the text ("36B" 36, "B14" 0), from position start.
std::int32_t leadingnumber(const std::string& text, std::size_t start = 0) {
  std::int32_t n = 0;
  // A start at or past the end of the text runs no step and gives 0.
  for (std::size_t i = start; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    n = n * 10 + (text[i] - '0');
    // Stops a long digit run before the next multiplication could overflow 32 bits.
    if (n > 100000) break;
  }
  return n;
}

bool sameas(const std::string& type, std::initializer_list<const char*> types) {
  for (const char* t : types)
    if (core::sametextignorecase(type, t)) return true;
  return false;
}


// Kinds of the letters of the first named group; letters not listed give none.
const std::unordered_map<std::string, std::vector<std::pair<std::int16_t, hookkind>>>& firstgroup() {
  using hk = hookkind;
  // Built on the first call and kept for the life of the program, so the returned reference stays
  // valid.
  static const auto table = [] {
    std::unordered_map<std::string, std::vector<std::pair<std::int16_t, hookkind>>> m;
    auto put = [&m](std::initializer_list<const char*> types,
                    std::vector<std::pair<std::int16_t, hookkind>> letters) {
      // The lookup uppercases the type first, so a name must be entered in capitals to be found. A
      // name entered twice keeps the later list.
      for (const char* t : types) m[t] = letters;
    };
    put({"SPS"}, {{le, hk::hook135}, {lf, hk::hook135}});
    put({"T89", "T92"}, {{la, hk::hook135}});
    put({"S28"}, {{la, hk::hook135}, {lg, hk::hook135}});
    put({"S29"}, {{la, hk::hook180}, {lg, hk::hook180}});
    put({"T46", "T52", "T50"}, {{la, hk::hook180}});
    // Here J is itself a hook and K carries the height, so the general rule that J is a height
    // must not be reached for this type.
    put({"B17"}, {{la, hk::hook180}, {lj, hk::hook180}, {lk, hk::jheight}});
    put({"H16"}, {{la, hk::hook180}, {lg, hk::hook90}, {lj, hk::jheight}});
    put({"H15"}, {{la, hk::hook90}, {lg, hk::hook180}, {lj, hk::jheight}});
    put({"T57", "T56"}, {{la, hk::hook135}, {lg, hk::hook135}, {lj, hk::jheight}});
    put({"T9B"}, {{la, hk::hook135}, {lg, hk::hook180}, {lj, hk::jheight}});
    put({"T67", "T66"}, {{la, hk::stirrup90}, {lg, hk::stirrup90}, {lj, hk::jheight}});
    put({"T58"}, {{la, hk::hook180}, {lj, hk::jheight}});
    put({"H14"}, {{la, hk::hook90}});
    put({"T7F", "9G", "9H", "T63"}, {{la, hk::stirrup90}, {lg, hk::stirrup90}});
    put({"T7E"}, {{la, hk::hook135}, {lg, hk::hook135}});
    put({"T51"}, {{la, hk::hook180}});
    put({"T47"}, {{la, hk::hook180}, {lg, hk::stirrup90}});
    put({"S7A", "S7B"}, {{la, hk::hook180}, {lg, hk::stirrup90}});
    put({"9B", "9E", "9L", "10A"}, {{la, hk::hook90}, {lg, hk::hook90}});
    put({"9M"}, {{ld, hk::hook90}, {le, hk::hook90}});
    // The empty list is deliberate data: the type is found, so each letter gets none instead of
    // the 180 hook that the S rule would give for the number 9.
    put({"S9H"}, {});
    put({"B11", "B16"}, {{la, hk::hook135}, {lh, hk::hook135}});
    put({"B12"}, {{la, hk::hook135}, {lk, hk::stirrup90}});
    put({"B2A"}, {{la, hk::stirrup90}, {lo, hk::stirrup90}});
    put({"B1", "B2", "B3"}, {{la, hk::hook135}, {lj, hk::hook135}});
    put({"B4", "B5", "B13", "B19"}, {{la, hk::hook135}, {lg, hk::hook135}});
    put({"B5A"}, {{la, hk::stirrup90}, {lg, hk::stirrup90}});
    put({"B6"}, {{la, hk::stirrup90}, {lj, hk::stirrup90}});
    put({"B7", "B8", "B9", "B10"}, {{la, hk::hook135}});
    return m;
  }();
  return table;
}

// Exact names are tested before the number after the S, because they override it: S9B gives 135,
// though 9 alone would give 180. Only S2D and S9R depend on the letter.
hookkind sruleforletter(std::int16_t letter, const std::string& type) {
  using hk = hookkind;
  if (isoneof(type, "S9M", "S9P", "S9Q", "S9D", "S9K", "S9E", "S9F", "S9J")) return hk::stirrup90;
  if (type == "S2D") return letter == la ? hk::stirrup90 : letter == le ? hk::hook135 : hk::none;
  if (type == "S9R") return letter == la ? hk::stirrup90 : letter == lg ? hk::hook180 : hk::none;
  if (isoneof(type, "S9B", "S9L", "S9S")) return hk::hook135;
  if (type == "S9G") return hk::hook180;
  // The whole number counts, not its first digit: S13 gives 13 and a 180 hook, S1 gives 1 and
  // falls to 135.
  const std::int32_t m = leadingnumber(type, 1);
  if (m == 7 || m == 8 || m == 9 || m == 13) return hk::hook180;
  if (m == 4 || m == 5 || m == 6 || m == 12) return hk::stirrup90;
  return hk::hook135;
}

// Works from exact names to the number after the T, and the order matters: T5 gives 180 on A from
// an early test, while its G goes on to the numbered rule and gets the 90 tie hook.
hookkind truleforletter(std::int16_t letter, const std::string& type) {
  using hk = hookkind;
  const std::int32_t m = leadingnumber(type, 1);
  if (type == "T90") return letter == la ? hk::hook135 : hk::none;
  const bool ag = letter == la || letter == lg;
  if (isoneof(type, "T34", "T36", "T60") && ag) return hk::stirrup90;
  if (isoneof(type, "T35", "T54", "T55", "T59") && ag) return hk::hook135;
  if (letter == la && m == 5) return hk::hook180;
  if (type == "T37") return hk::hook180;
  if (type == "T3G" && letter == la) return hk::stirrup90;
  if (type == "T3H" && ag) return hk::hook180;
  if (letter == la && (type == "T23" || type == "T24")) return hk::hook180;
  if (letter == la && type == "T25") return hk::stirrup90;
  const bool numbered = m == 2 || m == 4 || m == 5 || m == 7 || m == 10 || m == 11 || m == 12 ||
                        m == 18 || (letter == la && (m == 6 || m == 8)) || (letter == lg && m == 9);
  // For T9A, G passes through the number 9 and is turned to 180 here; A fails the numbered test
  // and ends at 135.
  if (numbered) return (letter == lg && type == "T9A") ? hk::hook180 : hk::stirrup90;
  return hk::hook135;
}

// Table rows by imperial bar number: 90, 180, J, 90 tie, 135, 135 seismic, H, H seismic.
using sizerow = std::array<std::int16_t, 8>;

const sizerow* imperialrow(std::int16_t bar, bool imperiallengths) {
  // Sizes from 9 up hold 0 for the tie, 135 and H columns, which reads as no hook of that kind.
  static const std::unordered_map<std::int16_t, sizerow> quarters = {
      {2, {12, 20, 12, 12, 12, 12, 8, 8}},       {3, {24, 20, 12, 16, 16, 17, 10, 12}},
      {4, {32, 24, 16, 18, 18, 18, 12, 12}},     {5, {40, 28, 20, 24, 22, 22, 15, 15}},
      {6, {48, 32, 24, 48, 32, 32, 18, 18}},     {7, {56, 40, 28, 56, 36, 36, 21, 21}},
      {8, {64, 44, 32, 64, 42, 42, 24, 24}},     {9, {76, 60, 47, 0, 0, 0, 0, 0}},
      {10, {88, 68, 53, 0, 0, 0, 0, 0}},         {11, {96, 76, 59, 0, 0, 0, 0, 0}},
      {14, {124, 108, 87, 0, 0, 0, 0, 0}},       {18, {164, 144, 114, 0, 0, 0, 0, 0}}};
  static const std::unordered_map<std::int16_t, sizerow> millimetres = {
      {2, {75, 125, 80, 75, 75, 75, 50, 75}},        {3, {150, 125, 80, 105, 105, 110, 65, 80}},
      {4, {200, 150, 105, 115, 115, 115, 80, 80}},   {5, {250, 175, 130, 155, 140, 140, 95, 95}},
      {6, {300, 200, 155, 305, 205, 205, 115, 115}}, {7, {375, 250, 180, 355, 230, 230, 135, 135}},
      {8, {425, 275, 205, 410, 270, 270, 155, 155}}, {9, {475, 375, 300, 0, 0, 0, 0, 0}},
      {10, {550, 425, 335, 0, 0, 0, 0, 0}},          {11, {600, 475, 375, 0, 0, 0, 0, 0}},
      {14, {775, 675, 550, 0, 0, 0, 0, 0}},          {18, {1050, 925, 725, 0, 0, 0, 0, 0}}};
  // The millimetre table has its own rounded values: the 180 hook of bar 4 is 24 quarter-inches,
  // exactly 152.4 mm, but 150 here.
  const auto& table = imperiallengths ? quarters : millimetres;
  auto it = table.find(bar);
  return it == table.end() ? nullptr : &it->second;
}

// Hard-metric sizes in millimetres: 90, 180, J, 90 tie, 135, H.
const std::array<std::int16_t, 6>* hardmetricrow(std::int16_t size) {
  static const std::unordered_map<std::int16_t, std::array<std::int16_t, 6>> table = {
      {10, {180, 140, 90, 100, 100, 70}},     {15, {260, 180, 130, 140, 140, 100}},
      {20, {310, 220, 160, 220, 220, 160}},   {25, {400, 280, 200, 280, 280, 200}},
      {30, {510, 400, 310, 400, 400, 290}},   {35, {610, 480, 370, 480, 480, 340}},
      {45, {790, 680, 540, 680, 680, 480}},   {55, {1030, 900, 710, 900, 900, 640}}};
  auto it = table.find(size);
  return it == table.end() ? nullptr : &it->second;
}

// The length of a hook kind for the size, in quarter-inches (imperial) or millimetres.
double tablelength(hookkind kind, std::int16_t size, bool hardcase, bool imperial, bool seismic) {
  // Needed before the lookups: with none the column would stay 0 and the 90 hook's length would be
  // returned.
  if (kind == hookkind::none) return 0;
  double value = 0;
  // These rows have one 135 and one H column, so the seismic flag has no effect in this branch. A
  // size missing from them gives 0 and does not fall back to the imperial table.
  if (hardcase) {
    if (const auto* row = hardmetricrow(size)) {
      int col = 0;
      switch (kind) {
        case hookkind::hook90: col = 0; break;
        case hookkind::hook180: col = 1; break;
        case hookkind::jheight: col = 2; break;
        case hookkind::stirrup90: col = 3; break;
        case hookkind::hook135: col = 4; break;
        case hookkind::hheight: col = 5; break;
        case hookkind::none: break;
      }
      value = (*row)[static_cast<std::size_t>(col)];
      // Millimetres to whole quarter-inches, dropping the fraction: 180 mm gives 28.35, so 28.
      if (imperial) value = core::wholepart(value * 4 * 0.03937);
    }
  } else if (const auto* row = imperialrow(size, imperial)) {
    int col = 0;
    switch (kind) {
      case hookkind::hook90: col = 0; break;
      case hookkind::hook180: col = 1; break;
      case hookkind::jheight: col = 2; break;
      case hookkind::stirrup90: col = 3; break;
      // For bar 3 in quarter-inches the seismic column raises the 135 hook from 16 to 17.
      case hookkind::hook135: col = seismic ? 5 : 4; break;
      case hookkind::hheight: col = seismic ? 7 : 6; break;
      case hookkind::none: break;
    }
    value = (*row)[static_cast<std::size_t>(col)];
  }
  // A size without a table row has no standard hook to lengthen: it stays 0, so that callers
  // still read 0 as "no hook".
  if (kind == hookkind::hook180 && value != 0 && settings::gs.parmsline388 > 0) {
    // The extra length is in quarter-inches, so it is converted when the table value is in
    // millimetres: 150 mm with an extra of 2 is 150 + 12.7, rounded to 163.
    if (imperial)
      value += settings::gs.parmsline388;
    else
      value = core::roundhalfeven(value + settings::gs.parmsline388 * 25.4 / 4);
  }
  return value;
}

}  // namespace

hookkind hookkindforletter(std::int16_t letter, const std::string& bendtype) {
  using hk = hookkind;
  const std::string type = core::trimvariant(bendtype);
  const std::int32_t n = leadingnumber(type);

  // The shop's own hook codes name the letter.
  const std::int32_t rec = shaperecordfortype(type);
  // Record 0 means the type has no shop shape.
  if (rec) {
    const auto& codes = bs.shapes[static_cast<std::size_t>(rec)].hookcodes;
    for (std::size_t slot = 1; slot <= 2; ++slot) {
      const std::string code = core::trimvariant(codes[slot]);
      if (dimensionletterindex(core::left(code, 1)) != letter) continue;
      // The code is a letter followed by an angle, so A135 gives 135 for letter A. Once the letter
      // matches, the answer is final: another angle gives none and no later rule is tried.
      const double angle = core::val(core::mid(code, 2));
      if (angle == 90)
        return (!type.empty() && (type[0] == 'S' || type[0] == 'T')) ? hk::stirrup90 : hk::hook90;
      if (angle == 135) return hk::hook135;
      if (angle == 180) return hk::hook180;
      return hk::none;
    }
  }

  // Only A can carry a hook on these types. Without this exit a type such as N, which has no
  // number, would reach the closing rule and get 180 on other letters too.
  if (enddirectioncode(type)) {
    if (letter != la) return hk::none;
    if (isoneof(type, "G", "GT", "GP", "N", "111")) return hk::hook180;
    if (isoneof(type, "TR2", "RLY", "112")) return hk::hook90;
    return hk::none;
  }

  // Must come before the number rules, which would give 46B a 180 hook and T53 a 135 hook.
  if (isoneof(type, "46B", "46C", "T53")) return hk::none;

  const auto& named = firstgroup();
  if (auto it = named.find(core::ucase(type)); it != named.end()) {
    for (const auto& [l, kind] : it->second)
      if (l == letter) return kind;
    // A named type gives none for a letter it does not list. The exception is J of S7A and S7B,
    // which goes on to the height rule below.
    if (!(letter == lj && sameas(type, {"S7A", "S7B"}))) return hk::none;
  }

  // H and J are heights unless a rule above has already decided them, as for B11, where H is a 135
  // hook. The S and T rules below therefore never see these two letters.
  if (letter == lh) return hk::hheight;
  if (letter == lj) return isoneof(type, "7C", "7D", "35B") ? hk::none : hk::jheight;

  // A shop shape gets hooks only from its codes or the named table; the standard number rules must
  // not add one.
  if (rec) return hk::none;

  const bool ag = letter == la || letter == lg;
  if (type == "3E") return letter == la ? hk::hook90 : hk::none;
  if (isoneof(type, "3C", "3F", "3D") && ag) return hk::stirrup90;
  // The 37 arc family is recognised whatever the case, as everywhere else it is tested.
  if (istype37abc(type)) {
    const std::string arc = core::ucase(type);
    if (arc == "37A") return ag ? hk::stirrup90 : hk::none;
    if (arc == "37B") return ag ? hk::hook135 : hk::none;
    return letter == la ? hk::stirrup90 : letter == lg ? hk::hook135 : hk::none;
  }

  const char first = type.empty() ? '\0' : type[0];
  if (first == 'S') return sruleforletter(letter, type);
  if (first == 'T') return truleforletter(letter, type);
  // From here on most rules ignore the letter, so whichever letter gets this far receives the kind
  // of the type's number.
  if (n == 41) return hk::hook135;
  if (letter == lg && (type == "1A" || type == "1B")) return hk::hook90;
  if (n == 2 || n == 4 || n == 6 || n == 8 || n == 16 || n == 23 || n == 27 || n == 35)
    return hk::hook90;
  // Also the answer for types without a leading number: B14 gives 0 and ends here.
  return hk::hook180;
}

// The result is in quarter-inches when lengths are imperial, otherwise in millimetres. For height
// kinds it is the hook's height, not its length.
std::int16_t hooklength(std::int16_t letterindex, const std::string& bendtype, std::int16_t barsize,
                        bool seismic) {
  const auto& gs = settings::gs;
  // The hard-metric table needs all three: a hard-metric size, the hard-metric mode and the
  // setting.
  const bool hardcase = core::ishardmetricsize(barsize) && gs.ishardmetricsizes && gs.parmsline359;
  const bool imperialsizes = !gs.ishardmetricsizes && !gs.issoftmetricsizes;
  // Outside the hard case the tables are keyed by imperial bar number, so a size in a metric mode
  // is translated before the lookup.
  if (!hardcase && !imperialsizes) barsize = core::sizenumbercurrentmode(static_cast<double>(barsize));

  const hookkind kind = hookkindforletter(letterindex, bendtype);
  const bool imperial = gs.isimperiallengths != 0;
  double length = 0;
  // For the 180 hook of bar 4 with no extra length, this way gives 24 quarter-inches, 152.4 and so
  // 152 mm; the millimetre table would give 150.
  if (!hardcase && !imperial && gs.parmsline277) {
    // The imperial length, converted to the whole millimetre.
    length = core::roundhalfeven(tablelength(kind, barsize, false, true, seismic) * 25.4 / 4);
  } else {
    length = tablelength(kind, barsize, hardcase, imperial, seismic);
  }
  return core::cint16(length);
}

}  // namespace bending
