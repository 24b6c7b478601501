#include "printing/pages.h"

#include "core/basic.h"
#include "platform/files.h"

namespace printing {

std::string document::textdump() const {
  std::string out;
  for (std::size_t p = 0; p < pages.size(); ++p) {
    out += "--- page " + std::to_string(p + 1) + " ---\n";
    for (const auto& b : pages[p].boxes) out += "[band " + core::numtext(b.y) + "]\n";
    for (const auto& t : pages[p].texts) out += core::rtrimblanks(t.text) + "\n";
  }
  return out;
}

document layouttextlines(const std::vector<std::string>& lines, const std::string& title,
                         bool pattern, bool shading, int firstshaded, int pagelimit) {
  document doc;
  doc.title = title;
  const double step = 1.0 / textfilelinesperinch;
  const int perpage = static_cast<int>((doc.paperheight - 2 * textfilemargin) * textfilelinesperinch);
  int lineonpage = perpage;  // a page is started before the first line
  bool breakpending = false;
  bool started = false;
  for (const std::string& raw : lines) {
    std::string text;
    bool formfeed = false;
    for (char c : raw) {
      if (c == '\f') formfeed = true;
      else text += c;
    }
    if (formfeed && started) breakpending = true;
    const bool blank = core::trimblanks(text).empty();
    if (breakpending && blank) continue;
    if (formfeed && blank) continue;  // a form feed before anything was printed
    if (breakpending || lineonpage >= perpage) {
      if (static_cast<int>(doc.pages.size()) >= pagelimit) break;
      doc.pages.emplace_back();
      lineonpage = 0;
      breakpending = false;
    }
    started = true;
    ++lineonpage;
    const double y = textfilemargin + (lineonpage - 1) * step;
    if (shading && lineonpage >= firstshaded) {
      const int k = lineonpage - firstshaded;
      const bool band = pattern ? (k / 2) % 2 == 0 : k % 2 == 0;
      if (band)
        doc.pages.back().boxes.push_back(
            {textfilemargin, y, doc.paperwidth - 2 * textfilemargin, step, textfileband});
    }
    doc.pages.back().texts.push_back({textfilemargin, y, step, text, textfilefont, textfilepoints, false});
  }
  return doc;
}

void printtextfile(bool pattern, flag shading, std::int16_t firstshaded, const std::string& path,
                   const std::string& title, std::int16_t pagelimit) {
  if (hooks.printerdialog && !hooks.printerdialog(title)) return;
  std::vector<std::string> lines;
  if (!platform::readlines(path, lines)) return;
  lastdocument = layouttextlines(lines, title, pattern, shading != 0, firstshaded, pagelimit);
  if (hooks.showpreview) hooks.showpreview(lastdocument);
}

}  // namespace printing
