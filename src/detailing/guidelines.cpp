/*
 * Finds the stretch of a text manual that belongs to a function code and shows it in a viewer, and
 * also puts up two fixed pieces of help. The code is trimmed and matched in a table that gives a
 * start and an end text; the manual is then read whole and the lines between those two texts are
 * kept. They travel to the viewer through the temporary file named in the settings, so that file
 * must be written before the viewer is opened. Nothing is kept between calls except the table.
 */
#include "detailing/guidelines.h"

#include <utility>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "detailing/gridactions.h"
#include "detailing/screenhooks.h"
#include "platform/dialogs.h"
#include "platform/files.h"

namespace detailing {

namespace {

// Both texts are searched for inside the manual's lines. The start line belongs to the section,
// the end line does not.
struct section {
  const char* start;
  const char* end;
};

// The section of the manual that explains a function code.
bool sectionofcode(const std::string& code, section& out) {
  struct entry {
    std::vector<const char*> codes;
    section s;
  };
  // Built on the first call and kept. Each entry ends where the next one starts, so a changed
  // number has to be changed in both: "VARY" gives 6.12 to 6.13, and "DNUT" goes on from 6.13.
  static const std::vector<entry> table = {
      {{"LINE", "GRID"}, {"6.10", "6.12"}},
      {{"GRIX", "VARY"}, {"6.12", "6.13"}},
      {{"DNUT", "CIRC"}, {"6.13", "6.14"}},
      {{"RADI", "SPRL"}, {"6.14", "6.16"}},
      {{"MESH", "COLV"}, {"6.16", "6.18"}},
      {{"RTI", "RTIS", "CTI", "CTIS", "3RT", "3RTS", "BDT", "BDTS"}, {"6.18", "6.20"}},
      {{"MLEN", "OCTA", "HEXA"}, {"6.20", "6.22"}},
      {{"CMUV", "MACR", "C"}, {"6.22", "6.24"}},
      {{"RANG"}, {"6.24", "6.25"}},
      {{"ELLI"}, {"6.25", "6.41"}},
      {{"PANL"}, {"6.41", "6.45"}},
      {{"BEAM"}, {"6.45", "6.50"}},
      {{"DRPR"}, {"6.50", "6.60"}},
      {{"COLM"}, {"6.60", "6.70"}},
      {{"FCON"}, {"6.70", "6.75"}},
      {{"STIF"}, {"6.75", "6.80"}},
      {{"FPAD"}, {"6.80", "ESTIMATING"}},
  };
  for (const auto& e : table)
    for (const char* c : e.codes)
      if (code == c) {
        out = e.s;
        return true;
      }
  // out is left untouched here, so the caller must not use it after false.
  return false;
}

bool holds(const std::string& line, const char* text) { return line.find(text) != std::string::npos; }

// The number after each sentence counts line ends, not blank lines: 3 leaves two blank lines
// before the next sentence.
std::string withbreaks(const std::vector<std::pair<const char*, int>>& sentences) {
  std::string out;
  for (const auto& [text, breaks] : sentences) {
    out += text;
    for (int k = 0; k < breaks; ++k) out += "\r\n";
  }
  return out;
}

}  // namespace

std::string manualfilepath() { return settings::gs.programdrive + "\\TRILK97\\SYSTEM\\MISC\\T97MANUA.TXT"; }

std::vector<std::string> functioncodesection(const std::string& code) {
  std::vector<std::string> out;
  const std::string path = manualfilepath();
  if (!platform::fileexists(path)) {
    core::playerrorsound();
    return out;
  }
  section s{};
  // s still holds null pointers when the code is unknown, and searching for those would be
  // undefined, hence the return before the manual is read.
  if (!sectionofcode(core::trimvariant(code), s)) return out;
  std::vector<std::string> lines;
  if (!platform::readlines(path, lines)) {
    core::playerrorsound();
    return out;
  }
  constexpr std::size_t most = 500;
  for (const std::string& line : lines) {
    // An empty out doubles as the mark that the heading has not been found yet. The heading line
    // is never tested for the end text, because of the continue.
    if (out.empty()) {
      if (holds(line, "TRILK 97 >>") && holds(line, s.start)) out.push_back(core::trimrightnulsandblanks(line));
      continue;
    }
    if (holds(line, s.end)) break;
    // The heading counts towards the limit. Further lines are passed over, not treated as an
    // error.
    if (out.size() < most) out.push_back(core::trimrightnulsandblanks(line));
  }
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

void functioncodeguidelines(std::string& code) {
  code = core::trimvariant(code);
  const std::string title = "*****************  " + code + ": Guidelines from the TRILK 97 Manual for Function Code " +
                            code + " *****************";
  // A section of 10 lines makes 13 here: title, blank line, section, blank line. A code without a
  // section still opens the viewer, with 3 lines.
  std::vector<std::string> lines = {title, ""};
  const std::vector<std::string> body = functioncodesection(code);
  lines.insert(lines.end(), body.begin(), body.end());
  lines.emplace_back();
  const std::string path = settings::gs.tempfilepath;
  // On a failed write the viewer stays closed, since the file could hold another code's text or
  // none.
  if (const auto r = platform::writelines(path, lines); !r) {
    platform::msgbox(r.error, platform::okonly + platform::exclamation, title);
    return;
  }
  actionhooks.showguidelinesviewer(path, title, static_cast<int>(lines.size()));
}

void noticepanelzones(std::string& text) {
  text = withbreaks({
      {"Important: Please take a minute now to carefully STUDY this message!", 3},
      {"New TRILK 97 and TrilkCAD Feature:", 4},
      {"Panels can now have from 1 to 4 Vertical Zones which you can specify.", 3},
      {"These vertical zones will be cleared of all vert bars. Horizontal bars remain the same.", 3},
      {"To use zones, for the prompt entitled 'Zones enter 1 or ?', you enter 1", 3},
      {"'# 5 Opg. Width' is where you will enter the Width of the first zone.", 2},
      {"Instead of '# 5 Opg. Height', you enter the first zone Distance from the left of the Panel.", 3},
      {"'# 5 Dist from Left' is where you will enter the second zone Width.", 2},
      {"'# 5 Dist from Botm' is where you will enter the second zone Distance from the left of the Panel.", 3},
      {"The next 2 inputs are used similarly for zone #3, if needed.", 2},
      {"The next 2 inputs after that are used similarly for zone #4, if needed.", 3},
      {"Important! Remember to enter ? for the input 'Zones enter 1 or ?' to view these instructions again.", 2},
  });
  platform::msgbox(text, platform::okonly + platform::information, "BEFORE you click okay, first READ this CAREFULLY!");
}

void cmdEntrytips_Click() {
  screenhooks.entrytips();
  gridtakesfocus();
}

}  // namespace detailing
