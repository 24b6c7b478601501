#include "printing/pages.h"

#include "core/basic.h"
#include "platform/files.h"
#include "settings/prefscreens.h"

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
  auto printline = [&](const std::string& text) {
    const bool blank = core::trimblanks(text).empty();
    if (breakpending && blank) return true;
    if (breakpending || lineonpage >= perpage) {
      if (static_cast<int>(doc.pages.size()) >= pagelimit) return false;
      doc.pages.emplace_back();
      lineonpage = 0;
      breakpending = false;
    }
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
    return true;
  };
  for (const std::string& raw : lines) {
    if (raw.find('\f') == std::string::npos) {
      if (!printline(raw)) return doc;
      continue;
    }
    // Text before a form feed ends the current page, text after it begins the next one; the
    // blank pieces around a form feed are no lines of their own.
    std::size_t from = 0;
    for (;;) {
      const std::size_t ff = raw.find('\f', from);
      const std::string part = raw.substr(from, ff == std::string::npos ? std::string::npos : ff - from);
      if (!core::trimblanks(part).empty() && !printline(part)) return doc;
      if (ff == std::string::npos) break;
      if (!doc.pages.empty()) breakpending = true;
      from = ff + 1;
    }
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

void installsettingshooks() { settings::prefscreenhook.printtextfile = printtextfile; }

}  // namespace printing
