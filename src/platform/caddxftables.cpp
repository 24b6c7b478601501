// Writing the records of a drawing's tables and blocks that keep what a drawing from elsewhere
// gives them: text styles with their fonts, slant and flags, blocks with their flags, external
// drawing and extended data.
#include <cctype>
#include <charconv>
#include <string>

#include "platform/caddxfwriter.h"

namespace platform::cad::dxf {

namespace {
constexpr int styletable = 0x3;  // the handle dxflib gives the table of text styles
}  // namespace

unsigned long writetextstyle(const bufferwriter& w, const textstyle& s) {
  w.dxfString(0, "STYLE");
  const unsigned long h = w.handle(5);
  w.dxfHex(330, styletable);
  w.dxfString(100, "AcDbSymbolTableRecord");
  w.dxfString(100, "AcDbTextStyleTableRecord");
  w.dxfString(2, s.name);
  w.dxfInt(70, s.flags);
  w.dxfReal(40, s.height);
  w.dxfReal(41, s.widthfactor);
  w.dxfReal(50, s.oblique);
  w.dxfInt(71, s.generation);
  w.dxfReal(42, s.lastheight);
  w.dxfString(3, s.font);
  w.dxfString(4, s.bigfont);
  writexdata(w, s.xdata);
  return h;
}

void writeblockbegin(bufferwriter& w, DL_Dxf& dxf, const blockdef& b) {
  const std::size_t at = w.size();
  // An anonymous block (a dimension's) is marked so (flag 1).
  const int flags = b.flags | (b.name.starts_with('*') ? 1 : 0);
  dxf.writeBlock(w, DL_BlockData(b.name, flags, b.base.x, b.base.y, b.base.z));
  if (flags == 0 && b.xrefpath.empty()) return writexdata(w, b.xdata);
  // dxflib writes the flags as 0 and the path (its group 1, the BLOCK's last) empty.
  std::string text = w.textfrom(at);
  const std::string zero = "AcDbBlockBegin\n", flagsline = " 70\n0\n";
  if (const std::size_t own = text.find(zero); own != std::string::npos)
    if (const std::size_t f = text.find(flagsline, own); f != std::string::npos)
      text.replace(f, flagsline.size(), " 70\n" + std::to_string(flags) + "\n");
  const std::string empty = "\n  1\n\n";
  if (!b.xrefpath.empty() && text.size() >= empty.size() && text.compare(text.size() - empty.size(), empty.size(), empty) == 0)
    text.insert(text.size() - 1, b.xrefpath);
  w.replacefrom(at, text);
  writexdata(w, b.xdata);
}

void dimstyletextstyle(bufferwriter& w, std::size_t at, unsigned long standard) {
  std::string text = w.textfrom(at);
  const std::size_t named = text.find("\n340\n");
  if (named == std::string::npos) return;
  const std::size_t end = text.find('\n', named + 5);
  if (end == std::string::npos) return;
  if (standard) {
    char buf[16];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, standard, 16);
    std::string h(buf, p);
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    text.replace(named + 5, end - named - 5, h);
  } else {
    text.erase(named + 1, end - named);
  }
  w.replacefrom(at, text);
}

}  // namespace platform::cad::dxf
