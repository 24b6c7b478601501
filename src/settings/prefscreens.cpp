/*
 * Turns the lines of a setup preferences file into what an entry screen shows and prints, and puts
 * typed values back into them. A line is cut at column 41 into prompt and value. The CAD
 * preferences pass through the seams of prefscreenhooks, whose plain fallbacks keep the lines here
 * and read or write them as a file.
 */
#include "settings/prefscreens.h"

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "settings/cadswitches.h"
#include "settings/filesteps.h"
#include "settings/parms.h"

namespace settings {

std::vector<std::string>& plaincadprefslines() {
  static std::vector<std::string> lines(cadprefslinecount + 1, std::string(cadprefslinewidth, ' '));
  return lines;
}

// Both steps ask the seam for the lines, so a replaced cadparmslines is filled and decoded too.
// The decoding must follow the reading, which merges a waiting update.
void plainloadcadprefs() {
  readcadprefslines(prefscreenhooks.cadparmslines());
  decodecadswitches(prefscreenhooks.cadparmslines());
}

void plainsavecadprefs() { writecadprefslines(prefscreenhooks.cadparmslines()); }

prefscreenhookset prefscreenhooks;

void resetprefscreenhooks() { prefscreenhooks = prefscreenhookset{}; }

std::string prefprompt(const std::string& line) { return core::trimrightnulsandblanks(core::leftbounded(line, 40)); }

std::string prefvalue(const std::string& line) { return core::trimrightnulsandblanks(core::mid(line, 41)); }

void storeprefvalue(std::string& line, const std::string& typed) {
  const std::string v = core::normalizeyesno(typed);
  line = core::padright(line, 100);
  line.replace(40, 40, std::string(40, ' '));
  // At most 60 characters go in and as many are replaced, so the line stays 100 long.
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
    // Tested before a line is added, so exactly 50 lines end without an empty second page.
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
    // A 29-character value ends at column 69 and leaves room for "[412]" in columns 71 to 75; one
    // of 30 characters does not.
    if (core::rtrimblanks(p).size() < 70) p = p.substr(0, 70) + "[" + std::to_string(n) + "]";
    out.push_back(p);
    ++onpage;
  }
  out.push_back(std::string(75, '*'));
  return out;
}

}  // namespace settings
