#include "settings/prefscreens.h"

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "settings/cadswitches.h"
#include "settings/filesteps.h"
#include "settings/parms.h"

namespace settings {

namespace {

using filesteps::onfailure;
constexpr int cadlinecount = 400;

std::vector<std::string>& defaultcadlines() {
  static std::vector<std::string> lines(cadlinecount + 1, std::string(100, ' '));
  return lines;
}

std::string cadpath(const char* ext) { return getprogramdrive() + "\\TRILK97\\SYSTEM\\PARMSCAD." + ext; }

void defaultsavecadprefs() {
  auto& lines = prefscreenhook.cadparmslines();
  filesteps::writelines(cadpath("TXT"), std::vector<std::string>(lines.begin() + 1, lines.end()), onfailure::repeat);
}

void defaultloadcadprefs() {
  auto& lines = prefscreenhook.cadparmslines();
  lines.assign(cadlinecount + 1, std::string(100, ' '));
  std::vector<std::string> file;
  if (core::fileexists(cadpath("TXT"))) filesteps::readlines(cadpath("TXT"), file, onfailure::repeat);
  std::size_t inuse = 0;
  for (std::size_t i = 0; i < file.size() && i < cadlinecount; ++i) {
    lines[i + 1] = core::padright(file[i], 100);
    inuse = i + 1;
  }
  if (!core::fileexists(cadpath("que"))) return;
  std::vector<std::string> que;
  filesteps::readlines(cadpath("que"), que, onfailure::repeat);
  for (std::size_t i = 0; i < que.size() && i < cadlinecount; ++i) {
    const std::string q = core::padright(que[i], 100);
    if (i + 1 <= inuse) lines[i + 1].replace(0, 40, q.substr(0, 40));
    else lines[i + 1] = q;
  }
  prefscreenhook.savecadprefs();
}

}  // namespace

prefscreenhooks prefscreenhook;

void resetprefscreenhooks() {
  prefscreenhook = prefscreenhooks{};
  prefscreenhook.cadparmslines = [] () -> std::vector<std::string>& { return defaultcadlines(); };
  prefscreenhook.loadcadprefs = [] {
    defaultloadcadprefs();
    decodecadswitches(prefscreenhook.cadparmslines());
  };
  prefscreenhook.savecadprefs = defaultsavecadprefs;
}

namespace {
// The defaults are in place before anything runs.
const bool installed = (resetprefscreenhooks(), true);
}  // namespace

std::string prefprompt(const std::string& line) { return core::trimrightnulsandblanks(core::leftbounded(line, 40)); }

std::string prefvalue(const std::string& line) { return core::trimrightnulsandblanks(core::mid(line, 41)); }

void storeprefvalue(std::string& line, const std::string& typed) {
  const std::string v = core::normalizeyesno(typed);
  line = core::padright(line, 100);
  line.replace(40, 40, std::string(40, ' '));
  line.replace(40, std::min<std::size_t>(v.size(), 60), v.substr(0, 60));
}

int lastnonblankprefline(const std::vector<std::string>& lines, int upper) {
  for (int n = upper; n >= 1; --n)
    if (static_cast<std::size_t>(n) < lines.size() && !core::isblanktext(lines[static_cast<std::size_t>(n)])) return n;
  return 0;
}

std::vector<std::string> prefsprintoutlines(const std::vector<std::string>& lines, int first, int last,
                                            const std::string& title) {
  std::vector<std::string> out;
  auto heading = [&] {
    out.push_back(std::string(30, ' ') + title);
    out.push_back(std::string(30, ' ') + std::string(19, '*'));
    out.push_back("");
    std::string h(75, ' ');
    h.replace(0, 23, "Setup Parameters Prompt");
    h.replace(40, 24, "Setup Parameters Setting");
    h.replace(70, 4, "Line");
    out.push_back(h);
    out.push_back("");
  };
  heading();
  int onpage = 0;
  for (int n = first; n <= last; ++n) {
    if (onpage == 50) {
      out.push_back("\f");
      heading();
      onpage = 0;
    }
    const std::string line = static_cast<std::size_t>(n) < lines.size() ? lines[static_cast<std::size_t>(n)] : "";
    std::string p(75, ' ');
    const std::string prompt = core::leftbounded(line, 40);
    p.replace(0, prompt.size(), prompt);
    const std::string value = core::leftbounded(prefvalue(line), 35);
    p.replace(40, value.size(), value);
    if (core::rtrimblanks(p).size() < 70) p = p.substr(0, 70) + "[" + std::to_string(n) + "]";
    out.push_back(p);
    ++onpage;
  }
  out.push_back(std::string(75, '*'));
  return out;
}

}  // namespace settings
