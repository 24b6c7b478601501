/*
 * Keeps small text files between runs: the values last used, the sort switches, the scale
 * calculation entries and the bupslines. A remembered value is the first field of its file's first
 * line; a missing or unreadable file gives an empty string, and a blank value is not written. The
 * list files go by line position, so each reader and its writer must keep the same order. The
 * folder for CAD drawings is taken straight from the CAD preferences file.
 */
#include "settings/remembered.h"

#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "settings/filesteps.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"

namespace settings {

namespace {

using filesteps::onfailure;

// The first field of a line read as a delimited field: leading blanks skipped; a field in
// double quotes runs to the closing quote; any other ends at a comma or the end of the line.
std::string firstfield(const std::string& line) {
  // For example, a line holding "A,B",C gives A,B, while A,B without quotes gives A. A quote that
  // is not closed takes the rest of the line.
  std::size_t i = 0;
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  if (i < line.size() && line[i] == '"') {
    const std::size_t close = line.find('"', i + 1);
    return line.substr(i + 1, close == std::string::npos ? std::string::npos : close - i - 1);
  }
  // On an empty or blank line i equals the line's size, which substr accepts, giving an empty
  // field.
  const std::size_t comma = line.find(',', i);
  return line.substr(i, comma == std::string::npos ? std::string::npos : comma - i);
}

std::string readremembered(const std::string& path, onfailure how) {
  if (path.empty() || !core::fileexists(path)) return "";
  std::vector<std::string> lines;
  if (!filesteps::readlines(path, lines, how) || lines.empty()) return "";
  return firstfield(lines[0]);
}

void writeremembered(const std::string& path, const std::string& value, bool trim) {
  // A blank value leaves the file alone, so the value remembered before survives. The empty path
  // is how lastlistpath switches the writing off.
  if (path.empty() || core::isblanktext(value)) return;
  filesteps::writelines(path, {trim ? core::trimvariant(value) : value}, onfailure::pauseandskip);
}

std::string rememberedpath(const char* name) { return rememberedfolder() + name; }
std::string lastjobpath() { return rememberedpath(gs.isestimatingmode ? "lastest.TXT" : "lastjob.TXT"); }
// Estimating has no last list: the empty path makes lastlistget return an empty string and
// lastlistput do nothing.
std::string lastlistpath() { return gs.isestimatingmode ? std::string() : rememberedpath("lastlist.TXT"); }
std::string controlcodepath() { return gs.datadrive + "\\TRILK97\\DATA\\controlcodelast.TXT"; }
std::string systempath(const char* name) { return gs.systemfolder + name; }
std::string bupspath() { return getprogramdrive() + "\\TRILK97\\SYSTEM\\bupS.TXT"; }

// The order here is the line order of parmsort.TXT, for reading and writing alike. A new switch
// belongs at the end; put in between, it would shift the meaning of the lines in files already
// saved.
std::array<flag*, 11> sortswitches() {
  return {&gs.issortallbentfirst,   &gs.issortbymark,      &gs.isdotsort,
          &gs.isvarygroupmessages,  &gs.issortbysizestrfirst, &gs.issortallstrfirst,
          &gs.issortbylengthwithinsize, &gs.issortmarkedfirst, &gs.issortepoxyfirst,
          &gs.issortbycutlength,    &gs.issortmeshfirst};
}

}  // namespace

std::string rememberedfolder() { return core::pathondrivec(gs.miscfolder); }

void lastjobget(std::string& value) { value = readremembered(lastjobpath(), onfailure::skip); }
void lastlistget(std::string& value) { value = readremembered(lastlistpath(), onfailure::repeat); }
void lastcptfget(std::string& value) { value = readremembered(rememberedpath("lastcptf.TXT"), onfailure::repeat); }
void lastimpoget(std::string& value) { value = readremembered(rememberedpath("lastimpo.TXT"), onfailure::repeat); }
void laststklapget(std::string& value) {
  value = readremembered(rememberedpath("laststklap.TXT"), onfailure::pauseandskip);
}
std::string lastcontrolcodeget() { return readremembered(controlcodepath(), onfailure::skip); }

void lastjobput(const std::string& value) { writeremembered(lastjobpath(), value, true); }
void lastlistput(const std::string& value) { writeremembered(lastlistpath(), value, true); }
void lastcptfput(const std::string& value) { writeremembered(rememberedpath("lastcptf.TXT"), value, true); }
void lastimpoput(const std::string& value) { writeremembered(rememberedpath("lastimpo.TXT"), value, true); }
void laststklapput(const std::string& value) { writeremembered(rememberedpath("laststklap.TXT"), value, true); }
void lastcontrolcodeput(const std::string& value) { writeremembered(controlcodepath(), value, false); }

int lastscreenwidthget() {
  const std::string text = core::trimvariant(readremembered(rememberedpath("lastscreenwidth.TXT"), onfailure::skip));
  // Digits only, and no wider than any screen: anything else is no width.
  if (text.empty() || text.size() > 5 || text.find_first_not_of("0123456789") != std::string::npos) return 0;
  // One to five digits are left here, so stoi can neither throw nor overflow; the largest result
  // is 99999.
  return std::stoi(text);
}

void lastscreenwidthput(int width) {
  if (width > 0) writeremembered(rememberedpath("lastscreenwidth.TXT"), std::to_string(width), false);
}

void readbupsfile() {
  gs.bupslines.assign(201, std::string());
  const std::string path = bupspath();
  if (core::fileexists(path)) {
    std::vector<std::string> lines;
    filesteps::readlines(path, lines, onfailure::repeat);
    for (std::size_t i = 1; i <= 200; ++i)
      gs.bupslines[i] = core::padright(i <= lines.size() ? lines[i - 1] : std::string(), 40);
  }
  // Without a file the entries are still empty strings, and this lays down a file of 200 empty
  // lines.
  writebupsfile();
}

void writebupsfile() {
  std::vector<std::string> lines(200);
  // An entry beyond the end of gs.bupslines is written as an empty line, so the file has 200 lines
  // whatever is held.
  for (std::size_t i = 1; i <= 200; ++i)
    if (i < gs.bupslines.size()) lines[i - 1] = gs.bupslines[i];
  filesteps::writelines(bupspath(), lines, onfailure::repeat);
}

void readsortoptions() {
  const std::string path = systempath("parmsort.TXT");
  if (!core::fileexists(path)) return;
  std::vector<std::string> lines;
  if (!filesteps::readlines(path, lines, onfailure::repeat)) return;
  auto sw = sortswitches();
  // Only a T acts, setting its switch to -1. An F, other text or a missing line leaves the switch
  // as it was before the call.
  for (std::size_t i = 0; i < sw.size() && i < lines.size(); ++i)
    if (core::ucase(core::trimvariant(lines[i])) == "T") *sw[i] = -1;
}

void writesortoptions() {
  std::vector<std::string> lines;
  for (flag* f : sortswitches()) lines.push_back(*f ? "T" : "F");
  filesteps::writelines(systempath("parmsort.TXT"), lines, onfailure::repeat);
}

void readscalecalcparms(std::array<std::string, 7>& texts, std::array<flag, 5>& switches) {
  const std::string path = systempath("parmscalecalc.TXT");
  if (!core::fileexists(path)) return;
  std::vector<std::string> lines;
  if (!filesteps::readlines(path, lines, onfailure::repeat)) return;
  for (std::size_t i = 0; i < lines.size() && i < 12; ++i) {
    // The file holds seven texts, then five switches: index 6 is the last text, index 7 goes to
    // switches[0] and index 11 to switches[4]. Entries without a line keep the caller's values.
    if (i < 7) texts[i] = lines[i];
    else if (lines[i] == "T") switches[i - 7] = -1;
  }
}

void writescalecalcparms(const std::array<std::string, 7>& texts, const std::array<flag, 5>& switches) {
  std::vector<std::string> lines(texts.begin(), texts.end());
  for (flag f : switches) lines.push_back(f ? "T" : "F");
  filesteps::writelines(systempath("parmscalecalc.TXT"), lines, onfailure::repeat);
}

// Reads the file itself, not the lines held by the screens, and neither merges an update nor lays
// down a default file. The folder comes back empty when the file is missing, unreadable or shorter
// than four lines; subfolderperjob then keeps the caller's value, as it does for fewer than 36
// lines.
void getcaddrawingfolderparm(std::string& folder, flag& subfolderperjob) {
  folder.clear();
  const std::string path = cadprefsfilepath();
  if (!core::fileexists(path)) return;
  std::vector<std::string> lines;
  if (!filesteps::readlines(path, lines, onfailure::skip)) return;
  if (lines.size() >= 36) {
    const std::string v = core::ucase(core::trimvariant(core::mid(lines[35], 41)));
    subfolderperjob = core::sametextignorecase(core::leftbounded(v, 1), "Y") ? -1 : 0;
  }
  if (lines.size() >= 4) folder = core::trimvariant(core::ucase(core::mid(lines[3], 41)));
}

// The first mode set wins, in the order tested; with none set the name is empty.
std::string programmodename() {
  if (gs.isbarlistingmode) return "Barlisting";
  if (gs.isdetailingmode) return "Detailing";
  if (gs.isestimatingmode) return "Estimating";
  return "";
}

std::string producttitle() { return gs.cadproductmode ? "TrilkCAD" : "TRILK 97"; }

}  // namespace settings
