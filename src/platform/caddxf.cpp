// DXF R2000 files of the drawing: the tables and blocks that a strict reader needs come from
// dxflib's writer; the entities are written group by group so each keeps its own handle (the
// callout records name entities by handle) and its owner. Reading checks the whole text first
// (drawings come from elsewhere) and then reads it group by group, in the way dxflib reads.
#include <dxflib/dl_dxf.h>

#include <signal.h>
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
#include <map>
#include <string_view>

#include "platform/cad.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform::cad {

namespace {

constexpr double degrees = 180.0 / 3.14159265358979323846;
constexpr unsigned long modelspacerecord = 0x1F;  // the block record dxflib writes for *Model_Space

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
  explicit bufferwriter(std::string& out) : DL_WriterA("", DL_Codes::AC1015), out_(out), n_(out.size()) {}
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
    } else {
      const auto [endp, ec] = std::to_chars(p, p + most - 2, value, std::chars_format::fixed);
      p = ec == std::errc() ? endp : p;
      if (p == digits) p += std::snprintf(p, most - 2, "%.6g", value);
    }
    if (std::isfinite(value) && std::memchr(digits, '.', static_cast<std::size_t>(p - digits)) == nullptr) {
      *p++ = '.';
      *p++ = '0';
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

  // The text written so far: its length, a copy of its part from a place, and that part
  // replaced.
  std::size_t size() const { return n_; }
  std::string textfrom(std::size_t at) const { return std::string(out_.data() + at, n_ - at); }
  void replacefrom(std::size_t at, std::string_view part) const {
    n_ = at;
    std::memcpy(room(part.size()), part.data(), part.size());
    n_ += part.size();
  }
  // The buffer cut to the text written.
  void finish() const { out_.resize(n_); }

 private:
  // The longest code line: a number of int and its line end.
  static constexpr std::size_t codemost = 16;
  // Room for n more bytes after the text.
  char* room(std::size_t n) const {
    if (out_.size() - n_ < n) out_.resize(std::max(out_.size() * 2, n_ + n + 4096));
    return out_.data() + n_;
  }
  // The code line, right-aligned in three places as dxflib writes it; returns its end.
  static char* code(int gc, char* p) {
    if (gc >= 0 && gc < 100) {
      *p++ = ' ';
      if (gc < 10) *p++ = ' ';
    }
    p = std::to_chars(p, p + 12, gc).ptr;
    *p++ = '\n';
    return p;
  }
  void text(int gc, std::string_view value) const {
    char* const start = room(codemost + value.size() + 1);
    char* p = code(gc, start);
    std::memcpy(p, value.data(), value.size());
    p += value.size();
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  std::string& out_;
  mutable std::size_t n_;  // the text's length; the buffer holds room after it
};

void writexdata(const bufferwriter& w, const entity& e) {
  for (const auto& [app, list] : e.xdata) {
    if (list.empty()) continue;
    w.dxfString(1001, app);
    for (const xdatum& x : list) {
      if (x.code == 1040 || x.code == 1041 || x.code == 1042)
        w.dxfReal(x.code, x.number);
      else if (x.code == 1070 || x.code == 1071)
        w.dxfInt(x.code, static_cast<int>(x.number));
      else
        w.dxfString(x.code, x.text);
    }
  }
}

void header(const bufferwriter& w, const char* type, const std::string& handle, unsigned long owner, const entity& e,
            const char* subclass) {
  w.dxfString(0, type);
  w.dxfHex(5, static_cast<int>(handlenumber(handle)));
  w.dxfHex(330, static_cast<int>(owner));
  w.dxfString(100, "AcDbEntity");
  w.dxfString(8, e.layer.empty() ? "0" : e.layer);
  w.dxfInt(62, e.color);
  if (!e.visible) w.dxfInt(60, 1);
  if (subclass) w.dxfString(100, subclass);
}

void xyz(const bufferwriter& w, int code, const point& p) {
  w.dxfReal(code, p.x);
  w.dxfReal(code + 10, p.y);
  w.dxfReal(code + 20, p.z);
}

point at(const entity& e, std::size_t i) { return i < e.points.size() ? e.points[i] : point{}; }
double nth(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }

void writeentity(const bufferwriter& w, const entity& e, unsigned long& spare,
                 unsigned long parent = modelspacerecord) {
  switch (e.kind) {
    case entitykind::line:
      header(w, "LINE", e.handle, parent, e, "AcDbLine");
      xyz(w, 10, at(e, 0));
      xyz(w, 11, at(e, 1));
      writexdata(w, e);
      break;
    case entitykind::lwpolyline: {
      header(w, "LWPOLYLINE", e.handle, parent, e, "AcDbPolyline");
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
      header(w, "POLYLINE", e.handle, parent, e, three ? "AcDb3dPolyline" : "AcDb2dPolyline");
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
      for (std::size_t i = 0; i < e.points.size(); ++i) {
        entity v;
        v.layer = e.layer;
        v.color = e.color;
        w.dxfString(0, "VERTEX");
        w.dxfHex(5, static_cast<int>(spare++));
        w.dxfHex(330, static_cast<int>(owner));
        w.dxfString(100, "AcDbEntity");
        w.dxfString(8, e.layer.empty() ? "0" : e.layer);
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
      w.dxfString(8, e.layer.empty() ? "0" : e.layer);
      break;
    }
    case entitykind::circle:
      header(w, "CIRCLE", e.handle, parent, e, "AcDbCircle");
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.radius);
      writexdata(w, e);
      break;
    case entitykind::arc:
      header(w, "ARC", e.handle, parent, e, "AcDbCircle");
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.radius);
      w.dxfString(100, "AcDbArc");
      w.dxfReal(50, e.startangle * degrees);
      w.dxfReal(51, e.endangle * degrees);
      writexdata(w, e);
      break;
    case entitykind::ellipse:
      header(w, "ELLIPSE", e.handle, parent, e, "AcDbEllipse");
      xyz(w, 10, at(e, 0));
      xyz(w, 11, e.majoraxis);
      w.dxfReal(40, e.ratio);
      w.dxfReal(41, e.startangle);
      w.dxfReal(42, e.endangle == 0 && e.startangle == 0 ? 6.283185307179586 : e.endangle);
      writexdata(w, e);
      break;
    case entitykind::text:
      header(w, "TEXT", e.handle, parent, e, "AcDbText");
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.height);
      w.dxfString(1, e.text);
      w.dxfReal(50, e.rotation * degrees);
      w.dxfReal(41, e.scalefactor);
      w.dxfString(7, e.style.empty() ? "Standard" : e.style);
      w.dxfInt(72, e.halign);
      if (e.halign != 0 || e.valign != 0) xyz(w, 11, e.alignment);
      w.dxfString(100, "AcDbText");
      w.dxfInt(73, e.valign);
      writexdata(w, e);
      break;
    case entitykind::mtext:
      header(w, "MTEXT", e.handle, parent, e, "AcDbMText");
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.height);
      w.dxfInt(71, 1);
      w.dxfString(1, e.text);
      w.dxfString(7, e.style.empty() ? "Standard" : e.style);
      w.dxfReal(50, e.rotation * degrees);
      writexdata(w, e);
      break;
    case entitykind::leader:
      header(w, "LEADER", e.handle, parent, e, "AcDbLeader");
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
    case entitykind::blockref:
      // Written only when the file holds its block (dxftext checks); the scales and rotation.
      header(w, "INSERT", e.handle, parent, e, "AcDbBlockReference");
      w.dxfString(2, e.blockname);
      xyz(w, 10, at(e, 0));
      w.dxfReal(41, e.scale.x);
      w.dxfReal(42, e.scale.y);
      w.dxfReal(43, e.scale.z);
      w.dxfReal(50, e.rotation * degrees);
      writexdata(w, e);
      break;
    default:
      // The other kinds are never made by the program and are not written.
      break;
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
  explicit groupscanner(std::string_view text) : text_(text) {}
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
    std::size_t end = text_.find('\n', at_);
    if (end == std::string_view::npos) end = text_.size();
    std::string_view l = text_.substr(at_, end - at_);
    at_ = end < text_.size() ? end + 1 : text_.size();
    while (!l.empty() && (l.back() == '\r' || l.back() == '\n')) l.remove_suffix(1);
    out = l;
    return true;
  }
  std::string_view text_;
  std::size_t at_ = 0;
};

bool isdigits(std::string_view s) {
  return !s.empty() && s.size() <= 6 && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// The groups whose value is a count of the items that follow, for which the parser sets aside
// room before it reads them.
bool iscountgroup(std::string_view type, int code) {
  if (type == "LWPOLYLINE") return code == 90;
  if (type == "SPLINE") return code == 72 || code == 73 || code == 74;
  if (type == "LEADER") return code == 76;
  if (type == "HATCH") return code == 91 || code == 93 || code == 95 || code == 96 || code == 97 || code == 98;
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

int codevalue(std::string_view code) {
  int gc = 0;
  std::from_chars(code.data(), code.data() + code.size(), gc);
  return gc;
}

// The program's own reading of a drawing: each object's groups gathered from its code 0
// to the next, then made into a layer, a text style or an entity. Numbers are read as dxflib
// reads them (blanks before them skipped, a decimal comma taken for a point, anything else 0).
class groupreader {
 public:
  explicit groupreader(document& d) : doc_(d) {}

  // Empty when the text is a whole DXF file (every code a number, the last group the end of
  // file) whose every count fits in what follows it; else why not, and what was read is to be
  // dropped. Each counted item takes one group at least, and a group three bytes at least.
  std::string read(std::string_view text) {
    groupscanner scan(text);
    std::string_view code, value;
    bool any = false, ended = false;
    while (scan.next(code, value)) {
      if (code.empty() && value.empty() && any) continue;
      any = true;
      if (ended) break;
      if (!isdigits(code) || scan.toolong()) return "is not a DXF drawing";
      const int gc = codevalue(code);
      if (gc == 0) {
        finish();
        type_ = value;
        ended = value == "EOF";
        continue;
      }
      if (iscountgroup(type_, gc)) {
        const long long n = countvalue(value);
        if (n < 0 || static_cast<unsigned long long>(n) > scan.remaining() / 3 || n > 0x0FFFFFFF)
          return "claims more items in a " + std::string(type_) + " than the file holds";
      }
      groups_.emplace_back(gc, value);
    }
    finish();
    if (!ended) return "is not a DXF drawing";
    return {};
  }

 private:
  using group = std::pair<int, std::string_view>;
  document& doc_;
  std::string_view type_;
  std::vector<group> groups_;
  entity* polyline_ = nullptr;  // the POLYLINE whose vertices follow
  blockdef* block_ = nullptr;   // the block whose definition is being read

  static std::string_view lead(std::string_view v) {
    while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
    if (!v.empty() && v.front() == '+') v.remove_prefix(1);
    return v;
  }
  static double real(std::string_view v) {
    v = lead(v);
    double d = 0;
    const auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), d);
    if (ec == std::errc() && (p == v.data() + v.size() || *p != ',')) return d;
    if (v.find(',') == std::string_view::npos) return ec == std::errc() ? d : 0;
    std::string dotted(v);
    std::replace(dotted.begin(), dotted.end(), ',', '.');
    d = 0;
    std::from_chars(dotted.data(), dotted.data() + dotted.size(), d);
    return d;
  }
  static int integer(std::string_view v) {
    v = lead(v);
    long n = 0;
    std::from_chars(v.data(), v.data() + v.size(), n);
    return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int>(n);
  }

  // The groups before the extended data, and the extended data by application.
  std::size_t bodyend() const {
    for (std::size_t i = 0; i < groups_.size(); ++i)
      if (groups_[i].first == 1001) return i;
    return groups_.size();
  }
  std::map<std::string, xdatalist> xdata() const {
    std::map<std::string, xdatalist> out;
    xdatalist* list = nullptr;
    for (std::size_t i = bodyend(); i < groups_.size(); ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 1001) {
        list = &out[std::string(v)];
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

  entity base(entitykind k) const {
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
          e.handle.assign(buf, p);
          for (char& c : e.handle) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
      } else if (gc == 8 && !v.empty()) {
        e.layer = std::string(v);
      } else if (gc == 62) {
        e.color = integer(v);
      }
    }
    e.xdata = xdata();
    return e;
  }
  entity& add(entity e) {
    for (const auto& [app, list] : e.xdata) doc_.registerapp(app);
    if (block_) {
      // An entity of a block definition belongs to the block, not to the model space; its
      // handle is given again when the drawing is written.
      e.handle.clear();
      block_->entities.push_back(std::move(e));
      return block_->entities.back();
    }
    return doc_.add(std::move(e));
  }
  // The point of the group code and the two after it (x, y, z).
  static void setpoint(point& p, int gc, int base, double v) {
    if (gc == base) p.x = v;
    else if (gc == base + 10) p.y = v;
    else if (gc == base + 20) p.z = v;
  }

  void finish() {
    if (!type_.empty()) make();
    groups_.clear();
  }

  void make() {
    const std::size_t n = bodyend();
    if (type_ == "VERTEX") {
      if (!polyline_) return;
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
      polyline_->points.push_back(p);
      polyline_->bulges.push_back(bulge);
      if (widths) {
        const std::size_t count = polyline_->points.size();
        polyline_->startwidths.resize(count, 0);
        polyline_->endwidths.resize(count, 0);
        polyline_->startwidths[count - 1] = start;
        polyline_->endwidths[count - 1] = end;
      }
      return;
    }
    if (type_ == "SEQEND") {
      polyline_ = nullptr;
      return;
    }
    if (type_ == "BLOCK") {
      std::string name;
      point base;
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 2) name = std::string(v);
        else if (gc == 10 || gc == 20 || gc == 30) setpoint(base, gc, 10, real(v));
      }
      // The model and paper space blocks hold nothing of their own here; an entity of any
      // other block goes into its definition.
      block_ = name.empty() || name.front() == '*' ? nullptr : doc_.addblock(name);
      if (block_) {
        block_->base = base;
        block_->entities.clear();
      }
      polyline_ = nullptr;
      return;
    }
    if (type_ == "ENDBLK") {
      block_ = nullptr;
      polyline_ = nullptr;
      return;
    }
    if (type_ == "SECTION") block_ = nullptr;
    if (type_ == "INSERT") {
      entity e = base(entitykind::blockref);
      e.points.assign(1, point{});
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 10 || gc == 20 || gc == 30) setpoint(e.points[0], gc, 10, real(v));
        else if (gc == 2) e.blockname = std::string(v);
        else if (gc == 41) e.scale.x = real(v);
        else if (gc == 42) e.scale.y = real(v);
        else if (gc == 43) e.scale.z = real(v);
        else if (gc == 50) e.rotation = real(v) / degrees;
      }
      // A reference inside a block, or to a block the file does not hold, is left out.
      if (!block_ && doc_.block(e.blockname)) add(std::move(e));
      return;
    }
    if (type_ == "LAYER") return makelayer(n);
    if (type_ == "STYLE") return makestyle(n);
    if (type_ == "LINE") {
      entity e = base(entitykind::line);
      e.points.assign(2, point{});
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc >= 10 && gc <= 30 && gc % 10 == 0) setpoint(e.points[0], gc, 10, real(v));
        else if (gc >= 11 && gc <= 31 && gc % 10 == 1) setpoint(e.points[1], gc, 11, real(v));
      }
      add(std::move(e));
    } else if (type_ == "CIRCLE" || type_ == "ARC") {
      entity e = base(type_ == "ARC" ? entitykind::arc : entitykind::circle);
      e.points.assign(1, point{});
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 10 || gc == 20 || gc == 30) setpoint(e.points[0], gc, 10, real(v));
        else if (gc == 40) e.radius = real(v);
        else if (gc == 50) e.startangle = real(v) / degrees;
        else if (gc == 51) e.endangle = real(v) / degrees;
      }
      add(std::move(e));
    } else if (type_ == "ELLIPSE") {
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
    } else if (type_ == "LWPOLYLINE") {
      entity e = base(entitykind::lwpolyline);
      bool perwidth = false;
      // A vertex's widths and bulge follow its point; one without them has none (0).
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 70) e.closed = (integer(v) & 1) != 0;
        else if (gc == 43) e.constantwidth = real(v);
        else if (gc == 10) {
          e.points.push_back({real(v), 0, 0});
          e.bulges.push_back(0);
          e.startwidths.push_back(0);
          e.endwidths.push_back(0);
        } else if (e.points.empty()) {
          continue;
        } else if (gc == 20) e.points.back().y = real(v);
        else if (gc == 42) e.bulges.back() = real(v);
        else if (gc == 40) e.startwidths.back() = real(v), perwidth = true;
        else if (gc == 41) e.endwidths.back() = real(v), perwidth = true;
      }
      if (!perwidth) e.startwidths.clear(), e.endwidths.clear();
      add(std::move(e));
    } else if (type_ == "POLYLINE") {
      entity e = base(entitykind::polyline);
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 70) {
          const int flags = integer(v);
          e.closed = (flags & 1) != 0;
          if (flags & 8) e.kind = entitykind::polyline3d;
        } else if (gc == 40) {
          e.constantwidth = real(v);
        }
      }
      polyline_ = &add(std::move(e));
    } else if (type_ == "TEXT") {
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
        else if (gc == 7) e.style = std::string(v);
        else if (gc == 50) e.rotation = real(v) / degrees;
      }
      add(std::move(e));
    } else if (type_ == "MTEXT") {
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
        else if (gc == 7) e.style = std::string(v);
        else if (gc == 50) e.rotation = real(v) / degrees, angle = true;
        else if (gc == 11) dx = real(v), direction = true;
        else if (gc == 21) dy = real(v), direction = true;
      }
      if (!angle && direction) e.rotation = std::atan2(dy, dx);
      e.text = chunks + last;
      add(std::move(e));
    } else if (type_ == "LEADER") {
      entity e = base(entitykind::leader);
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
    layer& l = doc_.addlayer(name);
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
    textstyle& s = doc_.addstyle(name);
    s.height = height;
    s.lastheight = last;
    s.widthfactor = width;
    s.font = font;
  }
};

}  // namespace

std::string dxftext(const document& doc) {
  std::string out;
  // About what an entity of the program's takes, so the text is seldom moved while it grows.
  out.reserve((std::size_t{1} << 14) + doc.count() * 256);
  bufferwriter w(out);
  // The records dxflib numbers itself come above every entity's handle (a drawing from
  // elsewhere may use any), and the vertices and objects above those.
  w.sethandle(std::max<unsigned long>(0x30, handlenumber(doc.nexthandle())));
  DL_Dxf dxf;
  dxf.writeHeader(w);
  w.sectionEnd();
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
  std::map<std::string, unsigned long> records;
  for (const auto& [key, b] : doc.blocks) {
    records[key] = w.getNextHandle();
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
  // Vertex and end-of-sequence records, and the entities of blocks, need handles of their own,
  // above every entity's and table record's.
  unsigned long spare = std::max<unsigned long>(0x10000, w.getNextHandle() + 0x1000);
  for (const auto& [key, b] : doc.blocks) {
    dxf.writeBlock(w, DL_BlockData(b.name, 0, b.base.x, b.base.y, b.base.z));
    for (const entity& inner : b.entities) {
      if (inner.kind == entitykind::blockref) continue;  // no block inside a block
      entity e = inner;
      char buf[16];
      const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, spare++, 16);
      e.handle.assign(buf, p);
      writeentity(w, e, spare, records[key]);
    }
    dxf.writeEndBlock(w, b.name);
  }
  w.sectionEnd();
  w.sectionEntities();
  for (const std::string& h : doc.order())
    if (const entity* e = doc.bykey(h))
      if (e->kind != entitykind::blockref || doc.block(e->blockname)) writeentity(w, *e, spare);
  w.sectionEnd();
  w.sethandle(spare);
  // Written by the same writer, so the objects' handles follow those of the tables.
  const std::size_t objectsat = w.size();
  dxf.writeObjects(w);
  dxf.writeObjectsEnd(w);
  w.replacefrom(objectsat, withowners(w.textfrom(objectsat)));
  w.dxfEOF();
  w.finish();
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
  std::string text;
  try {
    text = dxftext(doc);
  } catch (const std::exception& e) {
    return fileresult::failure("The drawing cannot be saved as " + winpath + ": " + e.what());
  }
  // One checked write to a temporary file moved over the target: a failed save (a full disk)
  // leaves the old drawing whole.
  if (fileresult r = writeall(winpath, text); !r)
    return fileresult::failure("The drawing cannot be saved as " + winpath + " (" + r.error + ")");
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

fileresult opendxf(const std::string& winpath, document& doc) {
  bool ok = true;
  const std::string source = hostpath(winpath, &ok);
  std::error_code ec;
  if (!ok || source.empty() || !std::filesystem::is_regular_file(source, ec))
    return fileresult::failure("The drawing " + winpath + " does not exist");
  std::string bytes;
  if (fileresult r = readall(winpath, bytes); !r) return fileresult::failure("The drawing " + winpath + " cannot be read (" + r.error + ")");
  return opendxftext(bytes, winpath, doc);
}

}  // namespace platform::cad
