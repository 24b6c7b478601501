// DXF R2000 files of the drawing: the tables and blocks that a strict reader needs come from
// dxflib's writer; the entities are written group by group so each keeps its own handle (the
// callout records name entities by handle) and its owner. Reading checks the whole text first
// (drawings come from elsewhere) and then reads it group by group, in the way dxflib reads.
#include <dxflib/dl_dxf.h>

#include <fcntl.h>
#include <iconv.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string_view>
#include <system_error>

#include "platform/cad.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform::cad {

namespace {

constexpr double degrees = 180.0 / 3.14159265358979323846;
constexpr unsigned long modelspacerecord = 0x1F;  // the block record dxflib writes for *Model_Space
constexpr unsigned long paperspacerecord = 0x1E;  // and for *Paper_Space

// The characters 0x80..0x9F of code page 1252 (0: none); the rest of its upper half is Latin-1.
constexpr std::uint16_t cp1252high[32] = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                          0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                          0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                          0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0};

unsigned long handlenumber(const std::string& h) {
  unsigned long n = 0;
  const auto [p, ec] = std::from_chars(h.data(), h.data() + h.size(), n, 16);
  return ec == std::errc() ? n : 0;
}

// dxflib's own writer flushes its file after every real number, one system call per group; this
// one gathers the whole file in memory, in the same text, for one checked write. Each group
// (its code line, its value and the line end) is written in one step into room the buffer
// already has: the buffer grows in large steps and is cut to the text by finish().
class bufferwriter final : public DL_WriterA {
 public:
  // The text is written into out from at on; out's size beyond it is room already there.
  bufferwriter(std::string& out, std::size_t at) : DL_WriterA("", DL_Codes::AC1015), out_(&out), n_(at) {}
  // The next handle dxflib gives a table record or object of its own.
  void sethandle(unsigned long h) const { m_handle = h; }
  void dxfReal(int gc, double value) const override {
    // The shortest plain decimals that read back as the same number, with a point and one
    // decimal at least ("2.0").
    constexpr std::size_t most = 400;  // a double's longest plain decimals, and its ".0"
    char* const start = room(codemost + most);
    char* p = code(gc, start);
    char* const digits = p;
    if (std::fabs(value) < 1e15 && static_cast<double>(static_cast<long long>(value)) == value &&
        !(value == 0 && std::signbit(value))) {
      // A whole number (most coordinates and every zero) in integer digits: the same text,
      // without the search for the shortest decimals.
      p = std::to_chars(p, p + most, static_cast<long long>(value)).ptr;
      *p++ = '.';
      *p++ = '0';
    } else {
      const auto [endp, ec] = std::to_chars(p, p + most - 2, value, std::chars_format::fixed);
      p = ec == std::errc() ? endp : p;
      if (p == digits) p += std::snprintf(p, most - 2, "%.6g", value);
      bool point = false;
      for (const char* c = digits; c < p && !point; ++c) point = *c == '.';
      if (std::isfinite(value) && !point) {
        *p++ = '.';
        *p++ = '0';
      }
    }
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  void dxfInt(int gc, int value) const override {
    char* const start = room(codemost + 16);
    char* p = code(gc, start);
    p = std::to_chars(p, p + 16, value).ptr;
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  void dxfHex(int gc, int value) const override {
    char* const start = room(codemost + 16);
    char* p = code(gc, start);
    char* const digits = p;
    p = std::to_chars(p, p + 16, static_cast<unsigned>(value), 16).ptr;
    for (char* c = digits; c < p; ++c)
      if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  void dxfString(int gc, const char* value) const override {
    if (!value) return;
    text(gc, std::string_view(value));
  }
  void dxfString(int gc, const std::string& value) const override { text(gc, value); }
  void put(int gc, std::string_view value) const { text(gc, value); }

  // The text written so far: its length, a copy of its part from a place, and that part
  // replaced.
  std::size_t size() const { return n_; }
  std::string textfrom(std::size_t at) const { return std::string(out_->data() + at, n_ - at); }
  void replacefrom(std::size_t at, std::string_view part) const {
    n_ = at;
    std::memcpy(room(part.size()), part.data(), part.size());
    n_ += part.size();
  }
  // The buffer cut to the text written.
  void finish() const { out_->resize(n_); }
  // Written again from the start of a buffer (its room kept).
  void restart(std::string& out) {
    out_ = &out;
    n_ = 0;
  }

 private:
  // The longest code line: a number of int and its line end.
  static constexpr std::size_t codemost = 16;
  // Room for n more bytes after the text.
  char* room(std::size_t n) const {
    if (out_->size() - n_ < n) out_->resize(std::max(out_->size() * 2, n_ + n + 4096));
    return out_->data() + n_;
  }
  // The code line, right-aligned in three places as dxflib writes it; returns its end. The
  // lines of the codes a DXF file has are made once (room always holds eight bytes more).
  struct codeline {
    char text[8];
    std::uint8_t size;
  };
  static constexpr int tabledcodes = 1072;
  static const std::array<codeline, tabledcodes>& codelines() {
    static const std::array<codeline, tabledcodes> table = [] {
      std::array<codeline, tabledcodes> t{};
      for (int gc = 0; gc < tabledcodes; ++gc) {
        char* p = t[static_cast<std::size_t>(gc)].text;
        char* const start = p;
        p = writecode(gc, p);
        t[static_cast<std::size_t>(gc)].size = static_cast<std::uint8_t>(p - start);
      }
      return t;
    }();
    return table;
  }
  static char* writecode(int gc, char* p) {
    if (gc >= 0 && gc < 100) {
      *p++ = ' ';
      if (gc < 10) *p++ = ' ';
    }
    p = std::to_chars(p, p + 12, gc).ptr;
    *p++ = '\n';
    return p;
  }
  static char* code(int gc, char* p) {
    if (gc < 0 || gc >= tabledcodes) return writecode(gc, p);
    static const std::array<codeline, tabledcodes>& table = codelines();
    const codeline& l = table[static_cast<std::size_t>(gc)];
    std::memcpy(p, l.text, 8);
    return p + l.size;
  }
  void text(int gc, std::string_view value) const {
    // The program's texts are the file's code page's (ANSI_1252) bytes, with \U+XXXX for a
    // character beyond it, as the reader leaves them: written as they are.
    char* const start = room(codemost + value.size() + 1);
    char* p = code(gc, start);
    std::memcpy(p, value.data(), value.size());
    p += value.size();
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  std::string* out_;
  mutable std::size_t n_;  // the text's length; the buffer holds room after it
};

void writexdata(const bufferwriter& w, const entity& e) {
  for (const auto& [app, list] : e.xdata) {
    if (list.empty()) continue;
    w.dxfString(1001, app);
    for (const xdatum& x : list) {
      if (x.code >= 1010 && x.code <= 1059)
        w.dxfReal(x.code, x.number);
      else if (x.code == 1070 || x.code == 1071)
        w.dxfInt(x.code, static_cast<int>(x.number));
      else
        w.dxfString(x.code, x.text);
    }
  }
}

// A layer's or style's name as the file may hold it (the program's own names are allowed ones;
// a name from elsewhere was mapped when it was read).
std::string_view tablename(const std::string& name, std::string& spare) {
  if (name.empty()) return "0";
  if (document::validtablename(name)) return name;
  spare = document::tablename(name);
  return spare;
}

// The entity's header: an entity of the paper space is marked so (67).
void header(const bufferwriter& w, std::string_view type, const std::string& handle, unsigned long owner, const entity& e,
            const char* subclass, bool paper = false) {
  w.put(0, type);
  // A model space entity's handle is its number in upper-case hexadecimal already.
  const bool plain = !handle.empty() && handle.size() <= 8 && handle.front() != '0' &&
                     std::all_of(handle.begin(), handle.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
  if (plain) w.put(5, handle);
  else w.dxfHex(5, static_cast<int>(handlenumber(handle)));
  w.dxfHex(330, static_cast<int>(owner));
  w.put(100, "AcDbEntity");
  if (paper) w.dxfInt(67, 1);
  std::string spare;
  w.put(8, tablename(e.layer, spare));
  w.dxfInt(62, e.color);
  if (!e.visible) w.dxfInt(60, 1);
  if (subclass) w.put(100, subclass);
}

// Groups kept as read, the layer's as the entity has it now; the paper space's mark after the
// entity's subclass marker.
void writegroups(const bufferwriter& w, const std::vector<dxfgroup>& groups, const std::string* layer, bool paper,
                 const std::map<std::string, unsigned long, std::less<>>* images = nullptr) {
  bool marked = !paper;
  for (const dxfgroup& g : groups) {
    if (g.code == 340 && images && !images->empty()) {
      // An image's definition, under the handle this save gave it.
      std::string key = g.value;
      for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (const auto it = images->find(key); it != images->end()) {
        w.dxfHex(340, static_cast<int>(it->second));
        continue;
      }
    }
    if (!marked && g.code == 100 && g.value == "AcDbEntity") {
      w.dxfString(100, g.value);
      w.dxfInt(67, 1);
      marked = true;
      continue;
    }
    if (g.code == 8 && layer) {
      std::string spare;
      w.put(8, tablename(*layer, spare));
    } else {
      w.dxfString(g.code, g.value);
    }
  }
}

// The records that follow an entity (its vertices, its attributes) and its SEQEND.
void writefollowers(const bufferwriter& w, const entity& e, unsigned long& spare, bool paper) {
  const unsigned long owner = handlenumber(e.handle);
  for (const dxfrecord& r : e.kept->followers) {
    w.dxfString(0, r.type);
    w.dxfHex(5, static_cast<int>(spare++));
    w.dxfHex(330, static_cast<int>(owner));
    writegroups(w, r.groups, nullptr, paper);
  }
  w.dxfString(0, "SEQEND");
  w.dxfHex(5, static_cast<int>(spare++));
  w.dxfHex(330, static_cast<int>(owner));
  w.dxfString(100, "AcDbEntity");
  if (paper) w.dxfInt(67, 1);
  std::string spare8;
  w.put(8, tablename(e.layer, spare8));
}

void xyz(const bufferwriter& w, int code, const point& p) {
  w.dxfReal(code, p.x);
  w.dxfReal(code + 10, p.y);
  w.dxfReal(code + 20, p.z);
}

point at(const entity& e, std::size_t i) { return i < e.points.size() ? e.points[i] : point{}; }
double nth(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }

// What a save writes an entity with: the document (its blocks), and the handles the save gives
// the image definitions kept from elsewhere, by the handles their file gave them.
struct writing {
  const document& doc;
  std::map<std::string, unsigned long, std::less<>> images;
};

void writeentity(const bufferwriter& w, const entity& e, unsigned long& spare, unsigned long parent,
                 const writing& with, bool paper = false) {
  const document& doc = with.doc;
  switch (e.kind) {
    case entitykind::line:
      header(w, "LINE", e.handle, parent, e, "AcDbLine", paper);
      xyz(w, 10, at(e, 0));
      xyz(w, 11, at(e, 1));
      writexdata(w, e);
      break;
    case entitykind::lwpolyline: {
      header(w, "LWPOLYLINE", e.handle, parent, e, "AcDbPolyline", paper);
      w.dxfInt(90, static_cast<int>(e.points.size()));
      w.dxfInt(70, e.closed ? 1 : 0);
      const bool perwidth = !e.startwidths.empty() || !e.endwidths.empty();
      if (!perwidth) w.dxfReal(43, e.constantwidth);
      for (std::size_t i = 0; i < e.points.size(); ++i) {
        w.dxfReal(10, e.points[i].x);
        w.dxfReal(20, e.points[i].y);
        if (perwidth) {
          w.dxfReal(40, nth(e.startwidths, i));
          w.dxfReal(41, nth(e.endwidths, i));
        }
        if (nth(e.bulges, i) != 0) w.dxfReal(42, nth(e.bulges, i));
      }
      writexdata(w, e);
      break;
    }
    case entitykind::polyline:
    case entitykind::polyline3d: {
      const bool three = e.kind == entitykind::polyline3d;
      header(w, "POLYLINE", e.handle, parent, e, three ? "AcDb3dPolyline" : "AcDb2dPolyline", paper);
      w.dxfInt(66, 1);
      xyz(w, 10, point{});
      w.dxfInt(70, (e.closed ? 1 : 0) | (three ? 8 : 0));
      if (!three && e.constantwidth != 0) {
        w.dxfReal(40, e.constantwidth);
        w.dxfReal(41, e.constantwidth);
      }
      // Extended data belong to the polyline's header, before its vertices.
      writexdata(w, e);
      const unsigned long owner = handlenumber(e.handle);
      std::string spare8;
      const std::string_view layer = tablename(e.layer, spare8);
      for (std::size_t i = 0; i < e.points.size(); ++i) {
        w.dxfString(0, "VERTEX");
        w.dxfHex(5, static_cast<int>(spare++));
        w.dxfHex(330, static_cast<int>(owner));
        w.dxfString(100, "AcDbEntity");
        if (paper) w.dxfInt(67, 1);
        w.put(8, layer);
        w.dxfString(100, "AcDbVertex");
        w.dxfString(100, three ? "AcDb3dPolylineVertex" : "AcDb2dVertex");
        xyz(w, 10, e.points[i]);
        if (!three) {
          if (!e.startwidths.empty()) w.dxfReal(40, nth(e.startwidths, i));
          if (!e.endwidths.empty()) w.dxfReal(41, nth(e.endwidths, i));
          if (nth(e.bulges, i) != 0) w.dxfReal(42, nth(e.bulges, i));
        }
        w.dxfInt(70, three ? 32 : 0);
      }
      w.dxfString(0, "SEQEND");
      w.dxfHex(5, static_cast<int>(spare++));
      w.dxfHex(330, static_cast<int>(owner));
      w.dxfString(100, "AcDbEntity");
      if (paper) w.dxfInt(67, 1);
      w.put(8, layer);
      break;
    }
    case entitykind::circle:
      header(w, "CIRCLE", e.handle, parent, e, "AcDbCircle", paper);
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.radius);
      writexdata(w, e);
      break;
    case entitykind::arc:
      header(w, "ARC", e.handle, parent, e, "AcDbCircle", paper);
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.radius);
      w.dxfString(100, "AcDbArc");
      w.dxfReal(50, e.startangle * degrees);
      w.dxfReal(51, e.endangle * degrees);
      writexdata(w, e);
      break;
    case entitykind::ellipse:
      header(w, "ELLIPSE", e.handle, parent, e, "AcDbEllipse", paper);
      xyz(w, 10, at(e, 0));
      xyz(w, 11, e.majoraxis);
      w.dxfReal(40, e.ratio);
      w.dxfReal(41, e.startangle);
      w.dxfReal(42, e.endangle == 0 && e.startangle == 0 ? 6.283185307179586 : e.endangle);
      writexdata(w, e);
      break;
    case entitykind::text:
      header(w, "TEXT", e.handle, parent, e, "AcDbText", paper);
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.height);
      w.dxfString(1, e.text);
      w.dxfReal(50, e.rotation * degrees);
      w.dxfReal(41, e.scalefactor);
      {
        std::string spare7;
        w.put(7, e.style.empty() ? std::string_view("Standard") : tablename(e.style, spare7));
      }
      w.dxfInt(72, e.halign);
      if (e.halign != 0 || e.valign != 0) xyz(w, 11, e.alignment);
      w.dxfString(100, "AcDbText");
      w.dxfInt(73, e.valign);
      writexdata(w, e);
      break;
    case entitykind::mtext:
      header(w, "MTEXT", e.handle, parent, e, "AcDbMText", paper);
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.height);
      w.dxfInt(71, 1);
      w.dxfString(1, e.text);
      {
        std::string spare7;
        w.put(7, e.style.empty() ? std::string_view("Standard") : tablename(e.style, spare7));
      }
      w.dxfReal(50, e.rotation * degrees);
      writexdata(w, e);
      break;
    case entitykind::leader:
      header(w, "LEADER", e.handle, parent, e, "AcDbLeader", paper);
      w.dxfString(3, "Standard");
      w.dxfInt(71, (e.leadertype & 2) ? 1 : 0);
      w.dxfInt(72, e.leadertype & 1);
      w.dxfInt(73, 3);
      w.dxfInt(74, 1);
      w.dxfInt(75, 0);
      w.dxfReal(40, 0);
      w.dxfReal(41, 0);
      w.dxfInt(76, static_cast<int>(e.points.size()));
      for (const point& p : e.points) xyz(w, 10, p);
      writexdata(w, e);
      // The leader's own arrow size is a dimension-style override, as CAD applications keep it.
      if (e.arrowsize > 0 && !e.xdata.count("ACAD")) {
        w.dxfString(1001, "ACAD");
        w.dxfString(1000, "DSTYLE");
        w.dxfString(1002, "{");
        w.dxfInt(1070, 41);
        w.dxfReal(1040, e.arrowsize);
        w.dxfString(1002, "}");
      }
      break;
    case entitykind::blockref: {
      // Written only when the file holds its block (dxftext checks), by the block's own name;
      // the scales and rotation, and the attributes read with it.
      const blockdef* b = doc.block(e.blockname);
      const bool attributes = e.kept && !e.kept->followers.empty();
      header(w, "INSERT", e.handle, parent, e, "AcDbBlockReference", paper);
      if (attributes) w.dxfInt(66, 1);
      w.dxfString(2, b ? b->name : e.blockname);
      xyz(w, 10, at(e, 0));
      w.dxfReal(41, e.scale.x);
      w.dxfReal(42, e.scale.y);
      w.dxfReal(43, e.scale.z);
      w.dxfReal(50, e.rotation * degrees);
      writexdata(w, e);
      if (attributes) writefollowers(w, e, spare, paper);
      break;
    }
    case entitykind::kept:
      // As it was read: its groups (its extended data among them) and what follows it.
      if (!e.kept) break;
      w.dxfString(0, e.kept->type);
      w.dxfHex(5, static_cast<int>(handlenumber(e.handle)));
      w.dxfHex(330, static_cast<int>(parent));
      writegroups(w, e.kept->groups, &e.layer, paper, &with.images);
      if (e.kept->type == "POLYLINE") writefollowers(w, e, spare, paper);
      break;
    default:
      // The other kinds are never made by the program and are not written.
      break;
  }
}

// The model space's entities from first up to last (in drawing order), owned by its record;
// an insert of a block the file does not hold is left out.
void writemodelspace(const bufferwriter& w, const writing& with, std::size_t first, std::size_t last,
                     unsigned long& spare) {
  const auto& all = with.doc.inorder();
  for (std::size_t i = first; i < last && i < all.size(); ++i) {
    const entity* e = all[i];
    if (e->kind != entitykind::blockref || with.doc.block(e->blockname)) writeentity(w, *e, spare, modelspacerecord, with);
  }
}

// dxflib's OBJECTS section names no owner for its objects, which a strict reader then mends.
// Each object gets the dictionary that lists it as its owner (330, after its handle); the first
// dictionary, the root, is owned by nothing (0).
std::string withowners(const std::string& objects) {
  std::vector<std::string_view> lines;
  for (std::size_t at = 0; at < objects.size();) {
    std::size_t end = objects.find('\n', at);
    if (end == std::string::npos) end = objects.size();
    lines.push_back(std::string_view(objects).substr(at, end - at));
    at = end + 1;
  }
  auto trimmed = [](std::string_view v) {
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    return v;
  };
  std::map<std::string, std::string, std::less<>> owner;
  std::string_view type, handle;
  bool root = true;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string_view code = trimmed(lines[i]), value = lines[i + 1];
    if (code == "0") {
      type = value;
      handle = {};
    } else if (code == "5") {
      handle = value;
      if (type == "DICTIONARY" && root) {
        owner.emplace(std::string(value), "0");
        root = false;
      }
    } else if (type.starts_with("DICTIONARY") || type == "ACDBDICTIONARYWDFLT") {
      if ((code == "350" || code == "360") && !handle.empty()) owner.emplace(std::string(value), std::string(handle));
    }
  }
  std::string out;
  out.reserve(objects.size() + 64 * 16);
  bool objectstart = false;
  for (std::size_t i = 0; i + 1 < lines.size(); i += 2) {
    const std::string_view code = trimmed(lines[i]), value = lines[i + 1];
    out.append(lines[i]).append("\n").append(value).append("\n");
    if (code == "0") {
      objectstart = true;
    } else if (code == "5" && objectstart) {
      objectstart = false;
      const bool hasowner = i + 2 < lines.size() && trimmed(lines[i + 2]) == "330";
      if (const auto it = owner.find(value); it != owner.end() && !hasowner) out.append("330\n").append(it->second).append("\n");
    } else {
      objectstart = false;
    }
  }
  return out;
}

// Every write of a drawing once left "<name>.tmp<process>" beside it; those of processes that no
// longer run are removed, as the record files' leftovers are.
void removeoldtemporaries(const std::filesystem::path& target) {
  std::error_code ec;
  const std::string prefix = target.filename().string() + ".tmp";
  auto lowered = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string lowprefix = lowered(prefix);
  for (std::filesystem::directory_iterator it(target.parent_path(), ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() <= prefix.size() || lowered(name.substr(0, prefix.size())) != lowprefix) continue;
    const std::string pidtext = name.substr(prefix.size());
    if (pidtext.size() > 9 || pidtext.find_first_not_of("0123456789") != std::string::npos) continue;
    const pid_t pid = static_cast<pid_t>(std::stol(pidtext));
    if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
    std::error_code rm;
    std::filesystem::remove(it->path(), rm);
  }
}

// The groups of a DXF text as the parser reads them: the code line without the blanks around it,
// the value line without its end of line only (a text may begin or end with spaces).
class groupscanner {
 public:
  explicit groupscanner(std::string_view text, std::size_t at = 0) : text_(text), at_(std::min(at, text.size())) {}
  // Where the next group's code line begins.
  std::size_t position() const { return at_; }
  void seek(std::size_t at) { at_ = std::min(at, text_.size()); }
  bool next(std::string_view& code, std::string_view& value) {
    if (!line(code) || !line(value)) return false;
    if (code.size() > longestline || value.size() > longestline) toolong_ = true;
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.remove_suffix(1);
    while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
    return true;
  }
  std::size_t remaining() const { return text_.size() - at_; }
  // Readers of DXF files (dxflib among them) take a line in parts of a 1024-byte buffer, so a
  // longer one is read by them as several groups: such a file is refused here too.
  static constexpr std::size_t longestline = DL_DXF_MAXLINE - 8;
  bool toolong() const { return toolong_; }

 private:
  bool toolong_ = false;
  bool line(std::string_view& out) {
    if (at_ >= text_.size()) return false;
    // A group's lines are a few bytes long: looked through byte by byte, which costs less than
    // a call to the library's search for each of them.
    const std::size_t size = text_.size();
    std::size_t end = at_;
    while (end < size && text_[end] != '\n') ++end;
    std::string_view l = text_.substr(at_, end - at_);
    at_ = end < text_.size() ? end + 1 : text_.size();
    while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.remove_suffix(1);
    out = l;
    return true;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

// A group code: one to six digits, read as the number they write.
bool groupcode(std::string_view s, int& gc) {
  if (s.empty() || s.size() > 6) return false;
  int n = 0;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
    n = n * 10 + (c - '0');
  }
  gc = n;
  return true;
}

// The groups whose value is a count of the items that follow, for which the parser sets aside
// room before it reads them, by the object types that have them (the type told once an object,
// not for each of its groups).
enum class countedtype { none, lwpolyline, spline, leader, hatch };

countedtype countedtypeof(std::string_view type) {
  if (type == "LWPOLYLINE") return countedtype::lwpolyline;
  if (type == "SPLINE") return countedtype::spline;
  if (type == "LEADER") return countedtype::leader;
  if (type == "HATCH") return countedtype::hatch;
  return countedtype::none;
}

bool iscountgroup(countedtype type, int code) {
  switch (type) {
    case countedtype::lwpolyline: return code == 90;
    case countedtype::spline: return code == 72 || code == 73 || code == 74;
    case countedtype::leader: return code == 76;
    case countedtype::hatch: return code == 91 || code == 93 || code == 95 || code == 96 || code == 97 || code == 98;
    case countedtype::none: break;
  }
  return false;
}

// The count as the parser takes it (blanks, a sign, the leading digits); -1 for one too large
// for any file.
long long countvalue(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  bool negative = false;
  if (!v.empty() && (v.front() == '-' || v.front() == '+')) {
    negative = v.front() == '-';
    v.remove_prefix(1);
  }
  long long n = 0;
  std::size_t digits = 0;
  while (digits < v.size() && v[digits] >= '0' && v[digits] <= '9') {
    if (digits >= 12) return -1;
    n = n * 10 + (v[digits] - '0');
    ++digits;
  }
  return negative && n != 0 ? -1 : n;
}

// The code pages of the files before R2007 (their $DWGCODEPAGE) by the name iconv knows them.
std::string iconvname(std::string_view cp) {
  std::string u;
  for (char c : cp) u += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (u.starts_with("ANSI_")) {
    const std::string n = u.substr(5);
    if (n == "936") return "GBK";
    if (n == "950") return "BIG5";
    return "CP" + n;
  }
  if (u.starts_with("DOS")) return "CP" + u.substr(3);
  if (u.starts_with("ISO8859-")) return "ISO-8859-" + u.substr(8);
  return "CP1252";
}

// UTF-8 as the program holds texts: code page 1252, \U+XXXX for a character beyond it (a pair
// for one beyond four hex digits); a byte that starts no UTF-8 character is kept as it is.
// Appended to out.
void tocp1252(std::string_view v, std::string& out) {
  auto escape = [&](std::uint32_t c) {
    static constexpr char digits[] = "0123456789ABCDEF";
    out += "\\U+";
    for (int shift = 12; shift >= 0; shift -= 4) out += digits[(c >> shift) & 0xF];
  };
  for (std::size_t i = 0; i < v.size();) {
    const auto b = static_cast<unsigned char>(v[i]);
    std::uint32_t c = b;
    std::size_t len = 1;
    if (b >= 0xC2 && b < 0xE0) c = b & 0x1F, len = 2;
    else if (b >= 0xE0 && b < 0xF0) c = b & 0x0F, len = 3;
    else if (b >= 0xF0 && b < 0xF5) c = b & 0x07, len = 4;
    bool whole = b < 0x80 || len > 1;
    if (len > 1) {
      if (i + len > v.size()) whole = false;
      for (std::size_t k = 1; whole && k < len; ++k) {
        const auto cb = static_cast<unsigned char>(v[i + k]);
        if ((cb & 0xC0) != 0x80) whole = false;
        else c = (c << 6) | (cb & 0x3F);
      }
    }
    if (!whole) {
      // A byte that starts no character of UTF-8: taken for the code page's own.
      out += static_cast<char>(b);
      ++i;
      continue;
    }
    i += len;
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
      out += static_cast<char>(c);
      continue;
    }
    const auto high = std::find(std::begin(cp1252high), std::end(cp1252high), static_cast<std::uint16_t>(c));
    if (c <= 0xFFFF && high != std::end(cp1252high)) {
      out += static_cast<char>(0x80 + (high - std::begin(cp1252high)));
    } else if (c > 0xFFFF) {
      escape(0xD800 + ((c - 0x10000) >> 10));
      escape(0xDC00 + ((c - 0x10000) & 0x3FF));
    } else {
      escape(c);
    }
  }
}

// The header's value of a variable (the group after "9 name"), found without reading the file.
std::string_view headervalue(std::string_view text, std::string_view name) {
  const std::size_t end = std::min(text.find("ENDSEC"), text.size());
  for (std::size_t at = text.find(name); at != std::string_view::npos && at < end; at = text.find(name, at + 1)) {
    std::size_t line = text.find('\n', at);
    if (line == std::string_view::npos) return {};
    std::size_t codeend = text.find('\n', line + 1);
    if (codeend == std::string_view::npos) return {};
    std::size_t valend = text.find('\n', codeend + 1);
    std::string_view v = text.substr(codeend + 1, (valend == std::string_view::npos ? text.size() : valend) - codeend - 1);
    while (!v.empty() && (v.back() == '\r' || v.back() == ' ')) v.remove_suffix(1);
    while (!v.empty() && v.front() == ' ') v.remove_prefix(1);
    return v;
  }
  return {};
}

// A drawing's text as the program holds texts (see text.h): code page 1252, with \U+XXXX for a
// character beyond it. An R12 to R2004 file's bytes are in its code page ($DWGCODEPAGE,
// ANSI_1252 when it names none), a later one's UTF-8; an escape of a character that code page
// 1252 holds becomes that character. Empty when the text needs nothing of it.
std::string programtext(std::string_view text) {
  // Most drawings are ASCII without escapes: both looked for in large steps.
  bool high = false;
  {
    std::uint64_t bits = 0;
    std::size_t i = 0;
    for (; i + 32 <= text.size(); i += 32) {
      std::uint64_t word[4];
      std::memcpy(word, text.data() + i, 32);
      bits |= word[0] | word[1] | word[2] | word[3];
    }
    for (; i + 8 <= text.size(); i += 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, 8);
      bits |= word;
    }
    for (; i < text.size(); ++i) bits |= static_cast<unsigned char>(text[i]);
    high = (bits & 0x8080808080808080ull) != 0;
  }
  bool escapes = false;
  for (const char* at = text.data(), *end = text.data() + text.size();
       !escapes && (at = static_cast<const char*>(std::memchr(at, '\\', static_cast<std::size_t>(end - at)))) != nullptr; ++at)
    escapes = end - at > 2 && (at[1] == 'U' || at[1] == 'u') && at[2] == '+';
  if (!high && !escapes) return {};
  const std::string_view version = headervalue(text, "$ACADVER");
  // AC1021 (R2007) and later are UTF-8 files; an unknown version is taken for an old one.
  const bool unicodefile = version.size() == 6 && version.substr(0, 2) == "AC" && version.substr(2) >= "1021";
  std::string utf8;  // the text as UTF-8, when it is to be made code page 1252
  if (high && !unicodefile) {
    const std::string_view cp = headervalue(text, "$DWGCODEPAGE");
    const std::string from = cp.empty() ? "CP1252" : iconvname(cp);
    if (from != "CP1252") {
      iconv_t cd = iconv_open("UTF-8", from.c_str());
      if (cd != reinterpret_cast<iconv_t>(-1)) {
        utf8.resize(text.size() * 4 + 16);
        char* in = const_cast<char*>(text.data());
        std::size_t inleft = text.size();
        char* out = utf8.data();
        std::size_t outleft = utf8.size();
        while (inleft > 0) {
          if (iconv(cd, &in, &inleft, &out, &outleft) != static_cast<std::size_t>(-1)) break;
          if (errno == E2BIG || outleft < 4) break;
          // A byte the code page does not hold: a question mark, and on.
          *out++ = '?';
          --outleft;
          ++in, --inleft;
        }
        iconv_close(cd);
        utf8.resize(utf8.size() - outleft);
      }
    }
  }
  std::string decoded;
  if (!utf8.empty() || (high && unicodefile)) {
    const std::string_view from = utf8.empty() ? text : std::string_view(utf8);
    decoded.reserve(from.size() + from.size() / 8);
    tocp1252(from, decoded);
  } else {
    decoded.assign(text);
  }
  if (!escapes) return decoded;
  auto hexat = [&](std::size_t i) {
    std::uint32_t c = 0;
    for (std::size_t k = 0; k < 4; ++k) {
      const char h = decoded[i + k];
      const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
      if (d < 0) return std::uint32_t{0xFFFFFFFF};
      c = c * 16 + static_cast<std::uint32_t>(d);
    }
    return c;
  };
  std::string out;
  out.reserve(decoded.size());
  for (std::size_t i = 0; i < decoded.size(); ++i) {
    if (decoded[i] == '\\' && i + 6 < decoded.size() && (decoded[i + 1] == 'U' || decoded[i + 1] == 'u') &&
        decoded[i + 2] == '+') {
      const std::uint32_t c = hexat(i + 3);
      char byte = 0;
      if (c >= 0x20 && c < 0x80) byte = static_cast<char>(c);
      else if (c >= 0xA0 && c <= 0xFF) byte = static_cast<char>(c);
      else if (const auto* h = std::find(std::begin(cp1252high), std::end(cp1252high), static_cast<std::uint16_t>(c));
               c > 0xFF && c <= 0xFFFF && h != std::end(cp1252high))
        byte = static_cast<char>(0x80 + (h - std::begin(cp1252high)));
      if (byte) {
        out += byte;
        i += 6;
        continue;
      }
    }
    out += decoded[i];
  }
  return out;
}

// The groups whose values are real numbers.
bool isrealcode(int gc) {
  return (gc >= 10 && gc <= 59) || (gc >= 110 && gc <= 149) || (gc >= 210 && gc <= 239) || (gc >= 460 && gc <= 469) ||
         (gc >= 1010 && gc <= 1059);
}

// The subclass markers an R2000 file gives an entity that an R12 file writes without them, and
// which marker each of its groups follows (common groups -1, the AcDbEntity ones).
struct r12classes {
  std::vector<const char*> markers;
  std::function<int(int)> of;
};

bool iscommoncode(int gc) {
  return gc == 6 || gc == 8 || gc == 48 || gc == 60 || gc == 62 || gc == 67 || gc == 284 || gc == 347 ||
         gc == 370 || gc == 390 || gc == 420 || gc == 430 || gc == 440;
}

bool pointof(int gc, std::initializer_list<int> bases) {
  for (int b : bases)
    if (gc == b || gc == b + 10 || gc == b + 20) return true;
  return false;
}

r12classes r12subclasses(std::string_view type, int flags) {
  auto all = [](int) { return 0; };
  if (type == "POINT") return {{"AcDbPoint"}, all};
  if (type == "SOLID" || type == "TRACE") return {{"AcDbTrace"}, all};
  if (type == "3DFACE") return {{"AcDbFace"}, all};
  if (type == "SHAPE") return {{"AcDbShape"}, all};
  if (type == "VIEWPORT") return {{"AcDbViewport"}, all};
  if (type == "ATTDEF")
    return {{"AcDbText", "AcDbAttributeDefinition"}, [](int gc) { return gc == 2 || gc == 3 || gc == 70 || gc == 73 || gc == 74 ? 1 : 0; }};
  if (type == "ATTRIB")
    return {{"AcDbText", "AcDbAttribute"}, [](int gc) { return gc == 2 || gc == 70 || gc == 73 || gc == 74 ? 1 : 0; }};
  if (type == "POLYLINE") return {{flags & 64 ? "AcDbPolyFaceMesh" : flags & 16 ? "AcDbPolygonMesh" : "AcDb2dPolyline"}, all};
  if (type == "VERTEX") {
    if ((flags & 128) && !(flags & 64)) return {{"AcDbFaceRecord"}, all};
    return {{"AcDbVertex", flags & 128 ? "AcDbPolyFaceMeshVertex" : flags & 64 ? "AcDbPolygonMeshVertex" : "AcDb2dVertex"},
            [](int) { return 1; }};
  }
  if (type == "DIMENSION") {
    switch (flags & 7) {
      case 0:
        return {{"AcDbDimension", "AcDbAlignedDimension", "AcDbRotatedDimension"},
                [](int gc) { return pointof(gc, {13, 14}) ? 1 : gc == 50 || gc == 52 ? 2 : 0; }};
      case 1:
        return {{"AcDbDimension", "AcDbAlignedDimension"}, [](int gc) { return pointof(gc, {13, 14}) || gc == 50 ? 1 : 0; }};
      case 2:
        return {{"AcDbDimension", "AcDb2LineAngularDimension"}, [](int gc) { return pointof(gc, {13, 14, 15, 16}) ? 1 : 0; }};
      case 3:
        return {{"AcDbDimension", "AcDbDiametricDimension"}, [](int gc) { return pointof(gc, {15}) || gc == 40 ? 1 : 0; }};
      case 4:
        return {{"AcDbDimension", "AcDbRadialDimension"}, [](int gc) { return pointof(gc, {15}) || gc == 40 ? 1 : 0; }};
      case 5:
        return {{"AcDbDimension", "AcDb3PointAngularDimension"}, [](int gc) { return pointof(gc, {13, 14, 15}) ? 1 : 0; }};
      default:
        return {{"AcDbDimension", "AcDbOrdinateDimension"}, [](int gc) { return pointof(gc, {13, 14}) ? 1 : 0; }};
    }
  }
  return {};
}

// The program's own reading of a drawing: each object's groups gathered from its code 0
// to the next, then made into a layer, a text style or an entity. Numbers are read as dxflib
// reads them (blanks before them skipped, a decimal comma taken for a point, anything else 0);
// a number no drawing holds (beyond a double's range, not a number, infinite) refuses the file.
// The entities the program does not model are kept as they were read, in their space or block.
class groupreader {
 public:
  explicit groupreader(document& d) : doc_(d) {}

  // Empty when the text is a whole DXF file (every code a number, the last group the end of
  // file) whose every count fits in what follows it; else why not, and what was read is to be
  // dropped. Each counted item takes one group at least, and a group three bytes at least.
  std::string read(std::string_view text) {
    converted_ = programtext(text);
    if (!converted_.empty()) text = converted_;
    text_ = text;
    // About one entity for each 200 bytes of a drawing: its table is made large enough once.
    doc_.reserve(std::min<std::size_t>(text.size() / 200, std::size_t{1} << 22));
    groupscanner scan(text);
    std::string_view code, value;
    bool any = false, ended = false;
    countedtype counted = countedtype::none;
    for (;;) {
      if (!scan.next(code, value)) break;
      if (code.empty() && value.empty() && any) continue;
      any = true;
      if (ended) break;
      int gc = 0;
      if (!groupcode(code, gc) || scan.toolong()) return "is not a DXF drawing";
      if (gc == 0) {
        finish();
        if (!badnumber_.empty()) return badnumber_;
        type_ = value;
        ended = value == "EOF";
        counted = countedtypeof(type_);
        continue;
      }
      if (counted != countedtype::none && iscountgroup(counted, gc)) {
        const long long n = countvalue(value);
        if (n < 0 || static_cast<unsigned long long>(n) > scan.remaining() / 3 || n > 0x0FFFFFFF)
          return "claims more items in a " + std::string(type_) + " than the file holds";
      }
      if (gc == 67) paperflag_ = true;
      if (gc == 1001 && xdatastart_ > groups_.size()) xdatastart_ = groups_.size();
      groups_.emplace_back(gc, value);
    }
    finish();
    flush();
    if (!badnumber_.empty()) return badnumber_;
    if (!ended) return "is not a DXF drawing";
    notes();
    return {};
  }

 private:
  using group = std::pair<int, std::string_view>;
  // The object types the reader tells apart, each found once by its name.
  enum class object {
    other, karc, kattrib, kblock, kcircle, kclass, kellipse, kendblk, kendsec, keof, kimagedef, kinsert,
    klayer, kleader, kline, klwpolyline, kmtext, kpolyline, ksection, kseqend, kstyle, ktext, kvertex
  };
  static object classify(std::string_view t) {
    // By length first: most names are told apart without comparing their letters.
    switch (t.size()) {
      case 3:
        if (t == "ARC") return object::karc;
        if (t == "EOF") return object::keof;
        break;
      case 4:
        if (t == "LINE") return object::kline;
        if (t == "TEXT") return object::ktext;
        break;
      case 5:
        if (t == "BLOCK") return object::kblock;
        if (t == "CLASS") return object::kclass;
        if (t == "LAYER") return object::klayer;
        if (t == "MTEXT") return object::kmtext;
        if (t == "STYLE") return object::kstyle;
        break;
      case 6:
        if (t == "ATTRIB") return object::kattrib;
        if (t == "CIRCLE") return object::kcircle;
        if (t == "ENDBLK") return object::kendblk;
        if (t == "ENDSEC") return object::kendsec;
        if (t == "INSERT") return object::kinsert;
        if (t == "LEADER") return object::kleader;
        if (t == "SEQEND") return object::kseqend;
        if (t == "VERTEX") return object::kvertex;
        break;
      case 7:
        if (t == "ELLIPSE") return object::kellipse;
        if (t == "SECTION") return object::ksection;
        break;
      case 8:
        if (t == "IMAGEDEF") return object::kimagedef;
        if (t == "POLYLINE") return object::kpolyline;
        break;
      case 10:
        if (t == "LWPOLYLINE") return object::klwpolyline;
        break;
      default:
        break;
    }
    return object::other;
  }
  document& doc_;
  std::string converted_;  // the text as the program holds texts, when the file's was not
  std::string_view text_;
  std::string_view type_;
  std::string section_;
  bool entitiesorblocks_ = false;  // the section is ENTITIES or BLOCKS
  object kind_ = object::other;    // the type of the object being made
  bool paperflag_ = false;         // the object has a paper space mark (67)
  std::size_t xdatastart_ = SIZE_MAX;  // its first group of extended data (1001), if any
  std::vector<group> groups_;
  blockdef* block_ = nullptr;  // the block whose definition is being read
  bool paperblock_ = false;    // a paper space's block is being read
  // A POLYLINE (or a block reference with attributes) waiting for its VERTEX (ATTRIB) records
  // up to its SEQEND, and where it goes then; kept here, not in its block or space, so nothing
  // added meanwhile can move it.
  std::optional<entity> pending_;
  std::shared_ptr<keptentity> pendingkept_;
  bool pendingpaper_ = false;
  std::string badnumber_;                 // why the file is refused for a number
  std::map<std::string, std::string> renamed_;  // names the DXF forbids and what they became

  void registerapp(const std::string& app) { doc_.registerapp(app); }

  // The line of the file a value stands on (counted only for a message).
  std::size_t lineof(std::string_view v) const {
    if (v.data() < text_.data() || v.data() > text_.data() + text_.size()) return 0;
    return static_cast<std::size_t>(std::count(text_.data(), v.data(), '\n')) + 1;
  }
  void refusenumber(std::string_view v) {
    if (badnumber_.empty())
      badnumber_ = "holds a number no drawing can hold (\"" + std::string(v.substr(0, 40)) + "\") in line " +
                   std::to_string(lineof(v));
  }

  static std::string_view lead(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    return v;
  }
  static std::string upperhandle(std::string_view v) {
    std::string h(lead(v));
    while (!h.empty() && h.back() == ' ') h.pop_back();
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return h;
  }
  double real(std::string_view original) {
    const std::string_view v = lead(original);
    double d = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec == std::errc() && (p == v.data() + v.size() || *p != ',')) {
      if (!std::isfinite(d)) refusenumber(original);
      return d;
    }
    if (ec == std::errc::result_out_of_range) {
      // Too small to hold is 0 (or next to it); too large is no number.
      const std::string s(v);
      const double r = std::strtod(s.c_str(), nullptr);
      if (!std::isfinite(r)) {
        refusenumber(original);
        return 0;
      }
      return r;
    }
    if (v.find(',') == std::string_view::npos) return ec == std::errc() ? d : 0;
    std::string dotted(v);
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    d = 0;
    ec = std::from_chars(dotted.data(), dotted.data() + dotted.size(), d).ec;
    if (ec == std::errc::result_out_of_range || !std::isfinite(d)) {
      const double r = std::strtod(dotted.c_str(), nullptr);
      if (!std::isfinite(r)) refusenumber(original);
      return std::isfinite(r) ? r : 0;
    }
    return d;
  }
  static int integer(std::string_view v) {
    v = lead(v);
    long n = 0;
    std::from_chars(v.data(), v.data() + v.size(), n);
    return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int>(n);
  }

  // A layer, style or block name as the file may hold it: a forbidden one mapped, and noted.
  std::string tablename(std::string_view v, bool isblock) {
    std::string n(v);
    if (!isblock && document::validtablename(n)) return n;  // nearly every name
    const std::string mapped = isblock ? document::blockname(n) : document::tablename(n);
    if (mapped != n) renamed_.emplace(n, mapped);
    return mapped;
  }

  // The groups before the extended data, and the extended data by application.
  std::size_t bodyend() const { return std::min(xdatastart_, groups_.size()); }
  std::map<std::string, xdatalist> xdata() {
    std::map<std::string, xdatalist> out;
    if (xdatastart_ >= groups_.size()) return out;
    xdatalist* list = nullptr;
    for (std::size_t i = bodyend(); i < groups_.size(); ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 1001) {
        list = &out[std::string(v)];
        // Room for the application's items at once (most have two or three).
        std::size_t items = 0;
        for (std::size_t j = i + 1; j < groups_.size() && groups_[j].first != 1001; ++j)
          if (groups_[j].first >= 1000 && groups_[j].first <= 1071) ++items;
        list->reserve(list->size() + items);
        continue;
      }
      if (!list || gc < 1000 || gc > 1071) continue;
      const auto code = static_cast<std::int16_t>(gc);
      if (gc <= 1009)
        list->push_back({code, std::string(v), 0});
      else if (gc <= 1059)
        list->push_back({code, "", real(v)});
      else
        list->push_back({code, "", static_cast<double>(integer(v))});
    }
    return out;
  }

  entity base(entitykind k) {
    entity e;
    e.kind = k;
    e.layer = "0";
    e.color = 256;
    for (std::size_t i = 0, n = bodyend(); i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 5) {
        unsigned long h = 0;
        const std::string_view t = lead(v);
        // The handles below 0x30 are those dxflib gives its own tables and objects: an entity
        // from elsewhere that has one gets a new handle.
        if (std::from_chars(t.data(), t.data() + t.size(), h, 16).ec == std::errc() && h >= 0x30 &&
            h <= 0x7FFFFFFF) {
          char buf[16];
          const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, h, 16);
          for (char* c = buf; c < p; ++c)
            if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
          e.handle.assign(buf, p);
        }
      } else if (gc == 8 && !v.empty()) {
        e.layer = tablename(v, false);
      } else if (gc == 62) {
        e.color = integer(v);
      }
    }
    e.xdata = xdata();
    return e;
  }
  // Paper space: a paper space's block, or an entity of the ENTITIES section marked (67 1).
  bool inpaper() const {
    if (paperblock_) return true;
    if (block_ || !paperflag_) return false;
    for (std::size_t i = 0, n = bodyend(); i < n; ++i)
      if (groups_[i].first == 67) return integer(groups_[i].second) == 1;
    return false;
  }
  void deliver(entity&& e, bool paper) {
    for (const auto& [app, list] : e.xdata) registerapp(app);
    if (block_) {
      // An entity of a block definition belongs to the block, not to the model space; its
      // handle is given again when the drawing is written.
      e.handle.clear();
      block_->entities.push_back(std::move(e));
    } else if (paper) {
      e.handle.clear();
      doc_.paperspace.push_back(std::move(e));
    } else {
      doc_.add(std::move(e));
    }
  }
  void add(entity&& e) { deliver(std::move(e), inpaper()); }
  // An entity whose records follow it up to a SEQEND.
  void hold(entity e, std::shared_ptr<keptentity> k) {
    pendingpaper_ = inpaper();
    pending_ = std::move(e);
    pendingkept_ = std::move(k);
  }
  void flush() {
    if (!pending_) return;
    entity e = std::move(*pending_);
    pending_.reset();
    if (pendingkept_) e.kept = std::move(pendingkept_);
    pendingkept_.reset();
    deliver(std::move(e), pendingpaper_);
  }

  // The groups of the object as a save writes them again: without the handle, the owner and the
  // application groups (reactors, extension dictionary: objects this program does not keep),
  // without the paper space mark (the save gives it), its names as allowed, every number
  // checked, and an R12 entity's groups under the subclass markers of an R2000 file.
  std::vector<dxfgroup> keptgroups(std::string_view type) {
    std::vector<dxfgroup> out;
    out.reserve(groups_.size());
    bool marked = false, owner = false;
    int flags = 0;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 102 && !v.empty() && v.front() == '{') {
        while (i + 1 < groups_.size() && !(groups_[i + 1].first == 102 && groups_[i + 1].second == "}")) ++i;
        ++i;
        continue;
      }
      if (gc == 5 && out.empty()) continue;
      if (gc == 330 && !owner && !marked) {
        owner = true;
        continue;
      }
      if (gc == 67) continue;
      if (gc == 100) marked = true;
      if (gc == 70) flags = integer(v);
      if (isrealcode(gc)) (void)real(v);
      if (gc == 8) out.push_back({gc, tablename(v, false)});
      else if (gc == 2 && (type == "DIMENSION" || type == "ACAD_TABLE")) out.push_back({gc, tablename(v, true)});
      else out.push_back({gc, std::string(v)});
    }
    if (marked) return out;
    // An R12 entity: the groups in the order of the subclasses an R2000 reader expects.
    const r12classes classes = r12subclasses(type, flags);
    if (classes.markers.empty()) return out;
    std::vector<dxfgroup> sorted;
    sorted.reserve(out.size() + 4);
    sorted.push_back({100, "AcDbEntity"});
    std::size_t tail = out.size();
    for (std::size_t i = 0; i < out.size(); ++i)
      if (out[i].code >= 1000) {
        tail = i;
        break;
      }
    for (std::size_t i = 0; i < tail; ++i)
      if (iscommoncode(out[i].code)) sorted.push_back(out[i]);
    for (std::size_t m = 0; m < classes.markers.size(); ++m) {
      sorted.push_back({100, classes.markers[m]});
      for (std::size_t i = 0; i < tail; ++i)
        if (!iscommoncode(out[i].code) && classes.of(out[i].code) == static_cast<int>(m)) sorted.push_back(out[i]);
    }
    sorted.insert(sorted.end(), out.begin() + static_cast<std::ptrdiff_t>(tail), out.end());
    return sorted;
  }


  void finish() {
    if (!type_.empty()) make();
    groups_.clear();
    paperflag_ = false;
    xdatastart_ = SIZE_MAX;
  }

  // The point of the group code and the two after it (x, y, z).
  static void setpoint(point& p, int gc, int base, double v) {
    if (gc == base) p.x = v;
    else if (gc == base + 10) p.y = v;
    else if (gc == base + 20) p.z = v;
  }

  // How many of the object's groups before its extended data have the code.
  std::size_t groupcount(std::size_t n, int code) const {
    std::size_t k = 0;
    for (std::size_t i = 0; i < n; ++i) k += groups_[i].first == code ? 1 : 0;
    return k;
  }

  bool entitysection() const { return section_.empty() || entitiesorblocks_; }

  void make() {
    kind_ = classify(type_);
    const std::size_t n = bodyend();
    if (kind_ == object::ksection) {
      flush();
      section_.clear();
      for (std::size_t i = 0; i < n; ++i)
        if (groups_[i].first == 2) section_ = std::string(groups_[i].second);
      entitiesorblocks_ = section_ == "ENTITIES" || section_ == "BLOCKS";
      block_ = nullptr;
      paperblock_ = false;
      return;
    }
    if (kind_ == object::kendsec || kind_ == object::keof) {
      flush();
      block_ = nullptr;
      paperblock_ = false;
      return;
    }
    if (kind_ == object::klayer) return makelayer(n);
    if (kind_ == object::kstyle) return makestyle(n);
    if (section_ == "CLASSES" && kind_ == object::kclass) {
      doc_.keptclasses.push_back({"CLASS", keptgroups(type_)});
      return;
    }
    if (section_ == "OBJECTS" && kind_ == object::kimagedef) {
      std::string handle;
      for (std::size_t i = 0; i < n && handle.empty(); ++i)
        if (groups_[i].first == 5) handle = upperhandle(groups_[i].second);
      if (!handle.empty()) doc_.keptimages.push_back({handle, {"IMAGEDEF", keptgroups(type_)}});
      return;
    }
    if (!entitysection()) return;
    if (kind_ == object::kvertex) {
      if (!pending_) return;
      if (pendingkept_) {
        pendingkept_->followers.push_back({std::string(type_), keptgroups(type_)});
        return;
      }
      if (pending_->kind != entitykind::polyline && pending_->kind != entitykind::polyline3d) return;
      entity& pl = *pending_;
      point p;
      double bulge = 0, start = 0, end = 0;
      bool widths = false;
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 10 || gc == 20 || gc == 30) setpoint(p, gc, 10, real(v));
        else if (gc == 42) bulge = real(v);
        else if (gc == 40) start = real(v), widths = true;
        else if (gc == 41) end = real(v), widths = true;
      }
      pl.points.push_back(p);
      pl.bulges.push_back(bulge);
      if (widths) {
        const std::size_t count = pl.points.size();
        pl.startwidths.resize(count, 0);
        pl.endwidths.resize(count, 0);
        pl.startwidths[count - 1] = start;
        pl.endwidths[count - 1] = end;
      }
      return;
    }
    if (kind_ == object::kattrib) {
      if (pending_ && pending_->kind == entitykind::blockref) {
        if (!pendingkept_) pendingkept_ = std::make_shared<keptentity>();
        pendingkept_->type = "INSERT";
        pendingkept_->followers.push_back({std::string(type_), keptgroups(type_)});
      }
      return;
    }
    flush();
    if (kind_ == object::kseqend) return;
    if (kind_ == object::kblock) {
      std::string name;
      point base;
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 2) name = std::string(v);
        else if (gc == 10 || gc == 20 || gc == 30) setpoint(base, gc, 10, real(v));
      }
      std::string upper = name;
      for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      // The model space's block holds what the model space does; a paper space's block, the
      // paper space; any other block (anonymous ones too) its own definition.
      paperblock_ = upper.starts_with("*PAPER_SPACE") || upper.starts_with("$PAPER_SPACE");
      const bool model = upper == "*MODEL_SPACE" || upper == "$MODEL_SPACE";
      block_ = name.empty() || paperblock_ || model ? nullptr : doc_.addblock(tablename(name, true));
      if (block_) {
        block_->base = base;
        block_->entities.clear();
      }
      return;
    }
    if (kind_ == object::kendblk) {
      block_ = nullptr;
      paperblock_ = false;
      return;
    }
    if (kind_ == object::kinsert) {
      entity e = base(entitykind::blockref);
      e.points.assign(1, point{});
      bool attributes = false;
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 10 || gc == 20 || gc == 30) setpoint(e.points[0], gc, 10, real(v));
        else if (gc == 2) e.blockname = tablename(v, true);
        else if (gc == 41) e.scale.x = real(v);
        else if (gc == 42) e.scale.y = real(v);
        else if (gc == 43) e.scale.z = real(v);
        else if (gc == 50) e.rotation = real(v) / degrees;
        else if (gc == 66) attributes = integer(v) != 0;
        else if (isrealcode(gc)) (void)real(v);
      }
      // A reference in the model space to a block the file does not hold is left out (a block
      // may name one defined after it).
      if (!block_ && !paperblock_ && !doc_.block(e.blockname)) return;
      if (attributes) hold(std::move(e), nullptr);
      else add(std::move(e));
      return;
    }
    if (kind_ == object::kline) {
      entity e = base(entitykind::line);
      e.points.assign(2, point{});
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc >= 10 && gc <= 30 && gc % 10 == 0) setpoint(e.points[0], gc, 10, real(v));
        else if (gc >= 11 && gc <= 31 && gc % 10 == 1) setpoint(e.points[1], gc, 11, real(v));
      }
      add(std::move(e));
    } else if (kind_ == object::kcircle || kind_ == object::karc) {
      entity e = base(kind_ == object::karc ? entitykind::arc : entitykind::circle);
      e.points.assign(1, point{});
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 10 || gc == 20 || gc == 30) setpoint(e.points[0], gc, 10, real(v));
        else if (gc == 40) e.radius = real(v);
        else if (gc == 50) e.startangle = real(v) / degrees;
        else if (gc == 51) e.endangle = real(v) / degrees;
      }
      add(std::move(e));
    } else if (kind_ == object::kellipse) {
      entity e = base(entitykind::ellipse);
      e.points.assign(1, point{});
      e.ratio = 1;
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 10 || gc == 20 || gc == 30) setpoint(e.points[0], gc, 10, real(v));
        else if (gc == 11 || gc == 21 || gc == 31) setpoint(e.majoraxis, gc, 11, real(v));
        else if (gc == 40) e.ratio = real(v);
        else if (gc == 41) e.startangle = real(v);
        else if (gc == 42) e.endangle = real(v);
      }
      add(std::move(e));
    } else if (kind_ == object::klwpolyline) {
      entity e = base(entitykind::lwpolyline);
      // Room for the vertices at once; the widths only once a vertex has one.
      const std::size_t vertices = groupcount(n, 10);
      e.points.reserve(vertices);
      e.bulges.reserve(vertices);
      bool perwidth = false;
      const auto widths = [&] {
        if (perwidth) return;
        perwidth = true;
        e.startwidths.reserve(vertices);
        e.endwidths.reserve(vertices);
        e.startwidths.assign(e.points.size(), 0);
        e.endwidths.assign(e.points.size(), 0);
      };
      // A vertex's widths and bulge follow its point; one without them has none (0).
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 70) e.closed = (integer(v) & 1) != 0;
        else if (gc == 43) e.constantwidth = real(v);
        else if (gc == 10) {
          e.points.push_back({real(v), 0, 0});
          e.bulges.push_back(0);
          if (perwidth) {
            e.startwidths.push_back(0);
            e.endwidths.push_back(0);
          }
        } else if (e.points.empty()) {
          if (isrealcode(gc)) (void)real(v);
          continue;
        } else if (gc == 20) e.points.back().y = real(v);
        else if (gc == 42) e.bulges.back() = real(v);
        else if (gc == 40) widths(), e.startwidths.back() = real(v);
        else if (gc == 41) widths(), e.endwidths.back() = real(v);
      }
      add(std::move(e));
    } else if (kind_ == object::kpolyline) {
      int flags = 0;
      for (std::size_t i = 0; i < n; ++i)
        if (groups_[i].first == 70) flags = integer(groups_[i].second);
      if (flags & (16 | 64)) {
        // A polygon or polyface mesh: kept as read, with its vertices and faces.
        entity e = base(entitykind::kept);
        auto k = std::make_shared<keptentity>();
        k->type = "POLYLINE";
        k->groups = keptgroups(type_);
        e.xdata.clear();
        hold(std::move(e), std::move(k));
        return;
      }
      entity e = base(entitykind::polyline);
      e.closed = (flags & 1) != 0;
      if (flags & 8) e.kind = entitykind::polyline3d;
      for (std::size_t i = 0; i < n; ++i)
        if (groups_[i].first == 40) e.constantwidth = real(groups_[i].second);
      hold(std::move(e), nullptr);
    } else if (kind_ == object::ktext) {
      entity e = base(entitykind::text);
      e.points.assign(1, point{});
      e.scalefactor = 1;
      e.style = "STANDARD";
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 10 || gc == 20 || gc == 30) setpoint(e.points[0], gc, 10, real(v));
        else if (gc == 11 || gc == 21 || gc == 31) setpoint(e.alignment, gc, 11, real(v));
        else if (gc == 40) e.height = real(v);
        else if (gc == 41) e.scalefactor = real(v);
        else if (gc == 72) e.halign = static_cast<std::int16_t>(integer(v));
        else if (gc == 73) e.valign = static_cast<std::int16_t>(integer(v));
        else if (gc == 1) e.text = std::string(v);
        else if (gc == 7) e.style = tablename(v, false);
        else if (gc == 50) e.rotation = real(v) / degrees;
      }
      add(std::move(e));
    } else if (kind_ == object::kmtext) {
      entity e = base(entitykind::mtext);
      e.points.assign(1, point{});
      e.style = "STANDARD";
      std::string chunks, last;
      double dx = 0, dy = 0;
      bool angle = false, direction = false;
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 10 || gc == 20 || gc == 30) setpoint(e.points[0], gc, 10, real(v));
        else if (gc == 40) e.height = real(v);
        else if (gc == 3) chunks += v;
        else if (gc == 1) last = std::string(v);
        else if (gc == 7) e.style = tablename(v, false);
        else if (gc == 50) e.rotation = real(v) / degrees, angle = true;
        else if (gc == 11) dx = real(v), direction = true;
        else if (gc == 21) dy = real(v), direction = true;
      }
      if (!angle && direction) e.rotation = std::atan2(dy, dx);
      e.text = chunks + last;
      add(std::move(e));
    } else if (kind_ == object::kleader) {
      entity e = base(entitykind::leader);
      e.points.reserve(groupcount(n, 10));
      int arrow = 1, path = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 71) arrow = integer(v);
        else if (gc == 72) path = integer(v);
        else if (gc == 10) e.points.push_back({real(v), 0, 0});
        else if (gc == 20 && !e.points.empty()) e.points.back().y = real(v);
        else if (gc == 30 && !e.points.empty()) e.points.back().z = real(v);
      }
      e.leadertype = static_cast<std::int16_t>((arrow ? 2 : 0) | (path ? 1 : 0));
      // The arrow size override written with the leader: (1070 41, 1040 size) in ACAD's DSTYLE.
      const auto acad = e.xdata.find("ACAD");
      if (acad != e.xdata.end() && !acad->second.empty() && acad->second.front().text == "DSTYLE") {
        const xdatalist& l = acad->second;
        for (std::size_t i = 0; i + 1 < l.size(); ++i)
          if (l[i].code == 1070 && l[i].number == 41 && l[i + 1].code == 1040) e.arrowsize = l[i + 1].number;
        e.xdata.erase(acad);
      }
      add(std::move(e));
    } else if (kind_ != object::kendblk && !type_.empty() && entitiesorblocks_) {
      keep();
    }
  }

  // An entity of a kind the program does not model: kept as read, with what the window draws.
  void keep() {
    entity e = base(entitykind::kept);
    auto k = std::make_shared<keptentity>();
    k->type = std::string(type_);
    k->groups = keptgroups(type_);
    for (const auto& [app, list] : e.xdata) registerapp(app);
    e.xdata.clear();  // written back with the rest of its groups
    strokes(e, *k);
    if (k->type == "DIMENSION")
      for (const dxfgroup& g : k->groups)
        if (g.code == 2) e.blockname = g.value;
    k->shown = !k->strokes.empty() || (k->type == "DIMENSION" && !e.blockname.empty());
    e.kept = std::move(k);
    add(std::move(e));
  }

  // What the window draws of a kept entity: a point's dot, a solid's or face's outline, a
  // spline's fit points (or else its control points), a hatch's boundary paths.
  void strokes(entity& e, keptentity& k) {
    const std::vector<dxfgroup>& g = k.groups;
    auto number = [](const std::string& text) {
      const std::string_view v = lead(text);
      double d = 0;
      std::from_chars(v.data(), v.data() + v.size(), d);
      return std::isfinite(d) ? d : 0.0;
    };
    auto stroke = [&](std::vector<point> pts) {
      if (pts.empty()) return;
      k.strokes.push_back(static_cast<std::uint32_t>(pts.size()));
      e.points.insert(e.points.end(), pts.begin(), pts.end());
    };
    auto corners = [&](std::initializer_list<int> order) {
      point c[4];
      for (const dxfgroup& x : g)
        for (int i = 0; i < 4; ++i)
          if (x.code == 10 + i) c[i].x = number(x.value);
          else if (x.code == 20 + i) c[i].y = number(x.value);
          else if (x.code == 30 + i) c[i].z = number(x.value);
      std::vector<point> pts;
      for (int i : order) pts.push_back(c[i]);
      pts.push_back(pts.front());
      stroke(pts);
    };
    if (k.type == "POINT") {
      point p;
      for (const dxfgroup& x : g) setpoint(p, x.code, 10, x.code == 10 || x.code == 20 || x.code == 30 ? number(x.value) : 0);
      stroke({p});
    } else if (k.type == "SOLID" || k.type == "TRACE") {
      corners({0, 1, 3, 2});
    } else if (k.type == "3DFACE") {
      corners({0, 1, 2, 3});
    } else if (k.type == "SPLINE") {
      std::vector<point> fit, control;
      for (const dxfgroup& x : g) {
        if (x.code == 11) fit.push_back({number(x.value), 0, 0});
        else if (x.code == 21 && !fit.empty()) fit.back().y = number(x.value);
        else if (x.code == 10) control.push_back({number(x.value), 0, 0});
        else if (x.code == 20 && !control.empty()) control.back().y = number(x.value);
      }
      stroke(fit.size() >= 2 ? fit : control);
    } else if (k.type == "HATCH") {
      hatchstrokes(g, number, stroke);
    }
  }

  template <class N, class S>
  static void hatchstrokes(const std::vector<dxfgroup>& g, N number, S stroke) {
    std::size_t i = 0;
    while (i < g.size() && g[i].code != 91) ++i;
    std::vector<point> path;
    bool polyline = false;
    int edge = 0;
    // One edge's data, drawn when the next begins.
    point a, b;
    double radius = 0, start = 0, end = 360, ratio = 1;
    bool ccw = true;
    std::vector<point> control;
    auto endedge = [&] {
      if (edge == 1) {
        path.push_back(a);
        path.push_back(b);
      } else if (edge == 2 || edge == 3) {
        const double r1 = edge == 2 ? radius : std::hypot(b.x, b.y);
        const double r2 = edge == 2 ? radius : r1 * ratio;
        const double turn = edge == 2 ? 0 : std::atan2(b.y, b.x);
        double s = start / degrees, t = end / degrees;
        if (!ccw) std::swap(s, t), s = -s, t = -t;
        while (t <= s) t += 2 * 3.14159265358979323846;
        for (int k = 0; k <= 24; ++k) {
          const double q = s + (t - s) * k / 24;
          const double x = r1 * std::cos(q), y = r2 * std::sin(q);
          path.push_back({a.x + x * std::cos(turn) - y * std::sin(turn), a.y + x * std::sin(turn) + y * std::cos(turn), 0});
        }
      } else if (edge == 4) {
        path.insert(path.end(), control.begin(), control.end());
      }
      edge = 0;
      control.clear();
    };
    auto endpath = [&] {
      endedge();
      if (!path.empty()) {
        if (polyline) path.push_back(path.front());
        stroke(path);
      }
      path.clear();
    };
    for (++i; i < g.size(); ++i) {
      const int c = g[i].code;
      const double v = isrealcode(c) ? number(g[i].value) : 0;
      if (c == 75 || c == 98) break;  // the paths are over: the style and the seed points follow
      if (c == 92) {
        endpath();
        polyline = (integer(g[i].value) & 2) != 0;
      } else if (c == 97) {
        endpath();
      } else if (polyline) {
        if (c == 10) path.push_back({v, 0, 0});
        else if (c == 20 && !path.empty()) path.back().y = v;
      } else if (c == 72) {
        endedge();
        edge = integer(g[i].value);
        a = b = {};
        radius = 0, start = 0, end = 360, ratio = 1, ccw = true;
      } else if (edge == 4) {
        if (c == 10) control.push_back({v, 0, 0});
        else if (c == 20 && !control.empty()) control.back().y = v;
      } else if (c == 10) a.x = v;
      else if (c == 20) a.y = v;
      else if (c == 11) b.x = v;
      else if (c == 21) b.y = v;
      else if (c == 40) (edge == 3 ? ratio : radius) = v;
      else if (c == 50) start = v;
      else if (c == 51) end = v;
      else if (c == 73) ccw = integer(g[i].value) != 0;
    }
    endpath();
  }

  // The detailer is told once what was changed or not shown.
  void notes() {
    for (const auto& [from, to] : renamed_)
      doc_.readnotes.push_back("The name \"" + from + "\" is not allowed in a drawing: it is kept as \"" + to + "\".");
    std::map<std::string, int> hidden;
    auto look = [&](const entity& e) {
      if (e.kind == entitykind::kept && e.kept && !e.kept->shown) ++hidden[e.kept->type];
    };
    for (const entity* e : doc_.inorder()) look(*e);
    for (const auto& [key, b] : doc_.blocks)
      for (const entity& e : b.entities) look(e);
    if (!hidden.empty()) {
      std::string kinds;
      for (const auto& [type, count] : hidden) kinds += (kinds.empty() ? "" : ", ") + type;
      doc_.readnotes.push_back("Kept but not shown: " + kinds + ".");
    }
  }

  void makelayer(std::size_t n) {
    std::string name;
    int color = 256, flags = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 2) name = std::string(v);
      else if (gc == 62) color = integer(v);
      else if (gc == 70) flags = integer(v);
    }
    if (name.empty()) return;
    layer& l = doc_.addlayer(tablename(name, false));
    l.color = std::abs(color);
    l.on = color >= 0 && !(flags & 1);
  }

  void makestyle(std::size_t n) {
    std::string name, font;
    double height = 0, width = 1, last = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 2) name = std::string(v);
      else if (gc == 3) font = std::string(v);
      else if (gc == 40) height = real(v);
      else if (gc == 41) width = real(v);
      else if (gc == 42) last = real(v);
    }
    // The font file is group 3, or (as dxflib writes it) the first text of ACAD's data.
    if (font.empty()) {
      const auto x = xdata();
      if (const auto it = x.find("ACAD"); it != x.end())
        for (const xdatum& d : it->second)
          if (d.code == 1000) {
            font = d.text;
            break;
          }
    }
    if (name.empty()) return;
    textstyle& s = doc_.addstyle(tablename(name, false));
    s.height = height;
    s.lastheight = last;
    s.widthfactor = width;
    s.font = font;
  }
};

}  // namespace

namespace {

// The file's text in parts, as the save writes it: the header, tables and blocks; the model
// space's entities a few thousand at a time; the paper space and the objects. Each part is made
// in one buffer used again and again, so a large drawing is never held whole and each part is
// written while it is still in the processor's cache.
class dxfparts {
 public:
  explicit dxfparts(const document& doc) : doc_(doc), w_(buf_, 0), with_{doc, {}} {}
  // The next part (valid until the next call); false after the last.
  bool next(std::string_view& part) {
    std::size_t size = 0;
    if (!next(buf_, size)) return false;
    part = std::string_view(buf_.data(), size);
    return true;
  }
  // The head (the header, tables and blocks, up to the model space's entities) made in out;
  // its size. The spare handles the blocks used are counted in spare().
  std::size_t head(std::string& out) {
    w_.restart(out);
    begin();
    return w_.size();
  }
  // The tail (the paper space and the objects) made in out after the model space's entities
  // have used the spare handles up to spare; its size.
  std::size_t tail(std::string& out, unsigned long spare) {
    w_.restart(out);
    spare_ = spare;
    end();
    return w_.size();
  }
  unsigned long spare() const { return spare_; }
  const writing& with() const { return with_; }
  static constexpr std::size_t entitiesapart = 2048;

  // The next part made in out (its first size bytes; the rest is room kept for the next time);
  // false after the last.
  bool next(std::string& out, std::size_t& size) {
    w_.restart(out);
    switch (phase_) {
      case 0:
        begin();
        phase_ = doc_.inorder().empty() ? 2 : 1;
        break;
      case 1:
        entities();
        if (at_ >= doc_.inorder().size()) phase_ = 2;
        break;
      case 2:
        end();
        phase_ = 3;
        break;
      default:
        return false;
    }
    size = w_.size();
    return true;
  }

 private:
  const document& doc_;
  std::string buf_;
  bufferwriter w_;
  DL_Dxf dxf_;
  writing with_;
  std::map<std::string, unsigned long> records_;  // each block's record, by its key
  unsigned long spare_ = 0, imagedictionary_ = 0;
  std::size_t at_ = 0;  // the next entity of the model space
  int phase_ = 0;

  // An entity of a block or of the paper space gets its handle here.
  entity withhandle(const entity& inner) {
    entity e = inner;
    char buf[16];
    const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, spare_++, 16);
    e.handle.assign(buf, p);
    return e;
  }

  void begin() {
    const document& doc = doc_;
    bufferwriter& w = w_;
    DL_Dxf& dxf = dxf_;
    // The records dxflib numbers itself come above every entity's handle (a drawing from
    // elsewhere may use any), and the vertices and objects above those.
    w.sethandle(std::max<unsigned long>(0x30, handlenumber(doc.nexthandle())));
    dxf.writeHeader(w);
    // The code page of the file's texts, as the program holds them.
    w.dxfString(9, "$DWGCODEPAGE");
    w.dxfString(3, "ANSI_1252");
    w.sectionEnd();
    if (!doc.keptclasses.empty()) {
      // The classes of the kinds kept from a drawing from elsewhere.
      w.dxfString(0, "SECTION");
      w.dxfString(2, "CLASSES");
      for (const dxfrecord& c : doc.keptclasses) {
        w.dxfString(0, c.type);
        writegroups(w, c.groups, nullptr, false);
      }
      w.sectionEnd();
    }
    w.sectionTables();
    dxf.writeVPort(w);
    w.tableLinetypes(3);
    dxf.writeLinetype(w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    w.tableEnd();
    w.tableLayers(static_cast<int>(doc.layers.size()));
    for (const layer& l : doc.layers)
      dxf.writeLayer(w, DL_LayerData(l.name, 0), DL_Attributes("", l.on ? l.color : -l.color, -1, -1, "CONTINUOUS"));
    w.tableEnd();
    w.tableStyle(static_cast<int>(doc.textstyles.size()));
    for (const textstyle& s : doc.textstyles)
      dxf.writeStyle(w, DL_StyleData(s.name, 0, s.height, s.widthfactor, 0.0, 0, s.lastheight, s.font, ""));
    w.tableEnd();
    dxf.writeView(w);
    dxf.writeUcs(w);
    w.tableAppid(static_cast<int>(doc.registeredapps.size()));
    for (const std::string& a : doc.registeredapps) dxf.writeAppid(w, a);
    w.tableEnd();
    dxf.writeDimStyle(w, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(w);
    // One record a block definition; its entities name it as their owner.
    for (const auto& [key, b] : doc.blocks) {
      records_[key] = w.getNextHandle();
      dxf.writeBlockRecord(w, b.name);
    }
    w.tableEnd();
    w.sectionEnd();
    w.sectionBlocks();
    dxf.writeBlock(w, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Model_Space");
    dxf.writeBlock(w, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Paper_Space");
    dxf.writeBlock(w, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(w, "*Paper_Space0");
    // Vertex and end-of-sequence records, and the entities of blocks, need handles of their
    // own, above every entity's and table record's.
    spare_ = std::max<unsigned long>(0x10000, w.getNextHandle() + 0x1000);
    imagedictionary_ = doc.keptimages.empty() ? 0 : spare_++;
    for (const auto& [handle, record] : doc.keptimages) with_.images.emplace(handle, spare_++);
    for (const auto& [key, b] : doc.blocks) {
      // An anonymous block (a dimension's) is marked so (flag 1).
      dxf.writeBlock(w, DL_BlockData(b.name, b.name.starts_with('*') ? 1 : 0, b.base.x, b.base.y, b.base.z));
      for (const entity& inner : b.entities) {
        // A reference to a block the file holds, other than the block itself.
        if (inner.kind == entitykind::blockref) {
          const blockdef* placed = doc.block(inner.blockname);
          if (!placed || placed == &b) continue;
        }
        writeentity(w, withhandle(inner), spare_, records_[key], with_);
      }
      dxf.writeEndBlock(w, b.name);
    }
    w.sectionEnd();
    w.sectionEntities();
  }

  void entities() {
    const std::size_t last = std::min(doc_.inorder().size(), at_ + entitiesapart);
    writemodelspace(w_, with_, at_, last, spare_);
    at_ = last;
  }

  void end() {
    const document& doc = doc_;
    bufferwriter& w = w_;
    DL_Dxf& dxf = dxf_;
    for (const entity& inner : doc.paperspace)
      if (inner.kind != entitykind::blockref || doc.block(inner.blockname))
        writeentity(w, withhandle(inner), spare_, paperspacerecord, with_, true);
    w.sectionEnd();
    w.sethandle(spare_);
    // Written by the same writer, so the objects' handles follow those of the tables.
    const std::size_t objectsat = w.size();
    dxf.writeObjects(w);
    if (imagedictionary_) {
      // The image definitions kept, listed in the root dictionary's ACAD_IMAGE_DICT.
      w.dxfString(0, "DICTIONARY");
      w.dxfHex(5, static_cast<int>(imagedictionary_));
      w.dxfHex(330, 0xC);
      w.dxfString(100, "AcDbDictionary");
      w.dxfInt(281, 1);
      std::size_t number = 0;
      for (const auto& [handle, record] : doc.keptimages) {
        w.dxfString(3, "IMAGE" + std::to_string(++number));
        w.dxfHex(350, static_cast<int>(with_.images.at(handle)));
      }
      for (const auto& [handle, record] : doc.keptimages) {
        w.dxfString(0, record.type);
        w.dxfHex(5, static_cast<int>(with_.images.at(handle)));
        w.dxfHex(330, static_cast<int>(imagedictionary_));
        writegroups(w, record.groups, nullptr, false);
      }
    }
    dxf.writeObjectsEnd(w);
    std::string objects = withowners(w.textfrom(objectsat));
    if (imagedictionary_) {
      char buf[16];
      const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, imagedictionary_, 16);
      std::string entry = "  3\nACAD_IMAGE_DICT\n350\n" + std::string(buf, p) + "\n";
      for (char& c : entry) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (const std::size_t at = objects.find("  3\nACAD_GROUP\n"); at != std::string::npos) objects.insert(at, entry);
    }
    w.replacefrom(objectsat, objects);
    w.dxfEOF();
  }
};

}  // namespace

std::string dxftext(const document& doc) {
  std::string out;
  // About what an entity of the program's takes, so the text is seldom moved while it grows.
  out.reserve((std::size_t{1} << 14) + doc.count() * 256);
  dxfparts parts(doc);
  for (std::string_view part; parts.next(part);) out.append(part);
  return out;
}

fileresult savedxf(const document& doc, const std::string& winpath) {
  bool ok = true;
  const std::string target = hostpath(winpath, &ok);
  if (!ok || target.empty()) return fileresult::failure("The drawing cannot be saved as " + winpath);
  std::error_code ec;
  const std::filesystem::path targetpath(target);
  if (!std::filesystem::is_directory(targetpath.parent_path(), ec))
    return fileresult::failure("The drawing cannot be saved as " + winpath + ": the folder does not exist");
  removeoldtemporaries(targetpath);
  // One checked write to a temporary file moved over the target: a failed save (a full disk)
  // leaves the old drawing whole. The text is made part by part as the write takes it.
  try {
    dxfparts parts(doc);
    if (fileresult r = writeall(winpath, [&parts](std::string_view& part) { return parts.next(part); }); !r)
      return fileresult::failure("The drawing cannot be saved as " + winpath + " (" + r.error + ")");
  } catch (const std::exception& e) {
    // A part that could not be made (no memory for it, say).
    return fileresult::failure("The drawing cannot be saved as " + winpath + " (" + e.what() + ")");
  }
  return fileresult::success();
}

fileresult opendxftext(std::string_view text, const std::string& winpath, document& doc) {
  // A file that is no whole DXF file (every code a number, its last group the end of file) is
  // refused, so it is never saved over as an empty drawing, and so is one claiming a count it
  // cannot hold (two billion vertices in 59 bytes), which other readers set room aside for.
  try {
    document fresh(namepart(winpath));
    fresh.path = winpath;
    // The tables are read into a fresh document, so its default layer and style are replaced by
    // the file's where it has them.
    if (const std::string why = groupreader(fresh).read(text); !why.empty())
      return fileresult::failure("The drawing " + winpath + " " + why);
    fresh.modified = false;
    doc = std::move(fresh);
  } catch (const std::bad_alloc&) {
    return fileresult::failure("The drawing " + winpath + " is too large to be read");
  } catch (const std::exception& e) {
    return fileresult::failure("The drawing " + winpath + " cannot be read: " + e.what());
  } catch (...) {
    return fileresult::failure("The drawing " + winpath + " cannot be read");
  }
  return fileresult::success();
}

namespace {

// A drawing's bytes in one fresh buffer of their own, not set to zeros first. False when the
// file cannot be read so; readall then reads it and names why not.
bool readdrawing(const std::string& host, std::unique_ptr<char[]>& buffer, std::size_t& size) {
  const int fd = ::open(host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || st.st_size <= 0) {
    ::close(fd);
    return false;
  }
  // One byte more than the file holds, so its end is seen without a second buffer; a file
  // that grows meanwhile is left to readall.
  const std::size_t room = static_cast<std::size_t>(st.st_size) + 1;
  try {
    buffer.reset(new char[room]);
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return false;
  }
  size = 0;
  for (;;) {
    if (size == room) {
      ::close(fd);
      return false;
    }
    const ssize_t n = ::read(fd, buffer.get() + size, room - size);
    if (n < 0) {
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    size += static_cast<std::size_t>(n);
  }
  ::close(fd);
  return true;
}

}  // namespace

fileresult opendxf(const std::string& winpath, document& doc) {
  bool ok = true;
  const std::string source = hostpath(winpath, &ok);
  std::error_code ec;
  if (!ok || source.empty() || !std::filesystem::is_regular_file(source, ec))
    return fileresult::failure("The drawing " + winpath + " does not exist");
  std::unique_ptr<char[]> buffer;
  std::size_t size = 0;
  if (readdrawing(source, buffer, size)) return opendxftext(std::string_view(buffer.get(), size), winpath, doc);
  buffer.reset();
  std::string bytes;
  if (fileresult r = readall(winpath, bytes); !r) return fileresult::failure("The drawing " + winpath + " cannot be read (" + r.error + ")");
  return opendxftext(bytes, winpath, doc);
}

}  // namespace platform::cad
