// The drawing's DXF text as the program holds it: the code pages of files from elsewhere, the
// subclass markers an R12 entity is given, what the window draws of a kept entity, and the open
// of a drawing's file. Reading is caddxfread.cpp, writing caddxfwrite.cpp.
#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "platform/caddxf.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform::cad::dxf {

namespace {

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
}  // namespace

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
      if (c >= 1 && c <= 0x10 && i + 11 <= decoded.size()) {
        // Eight digits (as ezdxf writes a character beyond 16 bits in a file before R2007): held
        // as the program holds such a character, a pair of escapes.
        if (const std::uint32_t low = hexat(i + 7); low != 0xFFFFFFFF) {
          const std::uint32_t whole = (c << 16) | low;
          static constexpr char digits[] = "0123456789ABCDEF";
          for (const std::uint32_t half : {0xD800 + ((whole - 0x10000) >> 10), 0xDC00 + ((whole - 0x10000) & 0x3FF)}) {
            out += "\\U+";
            for (int shift = 12; shift >= 0; shift -= 4) out += digits[(half >> shift) & 0xF];
          }
          i += 10;
          continue;
        }
      }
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

namespace {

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
        // The angle goes with the points it measures between (where readers look for it), the
        // slant of the extension lines (52) with the dimension's own groups; the rotated
        // dimension's subclass is empty.
        return {{"AcDbDimension", "AcDbAlignedDimension", "AcDbRotatedDimension"},
                [](int gc) { return pointof(gc, {13, 14}) || gc == 50 ? 1 : 0; }};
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

}  // namespace

std::vector<dxfgroup> withsubclasses(std::string_view type, int flags, std::vector<dxfgroup> out) {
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

namespace {

std::string_view lead(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  return v;
}
int integer(std::string_view v) {
  v = lead(v);
  long n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int>(n);
}
void setpoint(point& p, int gc, int base, double v) {
  if (gc == base) p.x = v;
  else if (gc == base + 10) p.y = v;
  else if (gc == base + 20) p.z = v;
}

template <class N, class S>
void hatchstrokes(const std::vector<dxfgroup>& g, N number, S stroke) {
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

}  // namespace

// What the window draws of a kept entity: a point's dot, a solid's or face's outline, a
// spline's fit points (or else its control points), a hatch's boundary paths.
void keptstrokes(entity& e, keptentity& k) {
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

namespace {

// The number of the four hex digits at p, or -1.
long hex4(const char* p) {
  long c = 0;
  for (int k = 0; k < 4; ++k) {
    const char h = p[k];
    const int d = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
    if (d < 0) return -1;
    c = c * 16 + d;
  }
  return c;
}

// The character an escape (\U+XXXX) at i of v gives, a pair of them (a character beyond 16 bits,
// as the program holds one) taken whole; its length in `length`. -1 where none begins.
long escapedcharacter(std::string_view v, std::size_t i, std::size_t& length) {
  if (i + 7 > v.size() || v[i] != '\\' || (v[i + 1] != 'U' && v[i + 1] != 'u') || v[i + 2] != '+') return -1;
  const long c = hex4(v.data() + i + 3);
  if (c < 0) return -1;
  length = 7;
  if (c >= 0xD800 && c < 0xDC00 && i + 14 <= v.size() && v[i + 7] == '\\' && (v[i + 8] == 'U' || v[i + 8] == 'u') &&
      v[i + 9] == '+') {
    const long low = hex4(v.data() + i + 10);
    if (low >= 0xDC00 && low < 0xE000) {
      length = 14;
      return 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
    }
  }
  return c;
}

}  // namespace

char* utf8(std::string_view v, char* p) {
  auto put = [&p](unsigned long c) {
    if (c < 0x80) {
      *p++ = static_cast<char>(c);
    } else if (c < 0x800) {
      *p++ = static_cast<char>(0xC0 | (c >> 6));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      *p++ = static_cast<char>(0xE0 | (c >> 12));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
      *p++ = static_cast<char>(0xF0 | (c >> 18));
      *p++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      *p++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      *p++ = static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  for (std::size_t i = 0; i < v.size();) {
    const auto b = static_cast<unsigned char>(v[i]);
    std::size_t length = 1;
    if (b == '\\') {
      const long c = escapedcharacter(v, i, length);
      if (c >= 0 && (c < 0xD800 || c >= 0xE000)) {
        put(static_cast<unsigned long>(c));
        i += length;
        continue;
      }
      length = 1;
    }
    // The five bytes code page 1252 leaves undefined as the control characters of their number.
    put(b >= 0x80 && b < 0xA0 && cp1252high[b - 0x80] ? cp1252high[b - 0x80] : b);
    i += length;
  }
  return p;
}

namespace {

// Whether a text holds a character beyond 16 bits (a pair of escapes).
bool haspair(const std::string& s) {
  for (std::size_t at = s.find('\\'); at != std::string::npos; at = s.find('\\', at + 1)) {
    std::size_t length = 0;
    if (escapedcharacter(s, at, length) >= 0x10000) return true;
  }
  return false;
}

}  // namespace

bool beyond16bits(const document& doc) {
  auto groups = [](const std::vector<dxfgroup>& g) {
    return std::any_of(g.begin(), g.end(), [](const dxfgroup& x) { return haspair(x.value); });
  };
  auto record = [&](const dxfrecord& r) { return groups(r.groups); };
  auto ofentity = [&](const entity& e) {
    if (haspair(e.text) || haspair(e.layer) || haspair(e.style) || haspair(e.blockname)) return true;
    for (const auto& [app, list] : e.xdata) {
      if (haspair(app)) return true;
      for (const xdatum& x : list)
        if (haspair(x.text)) return true;
    }
    return e.kept && (haspair(e.kept->type) || groups(e.kept->groups) ||
                      std::any_of(e.kept->followers.begin(), e.kept->followers.end(), record));
  };
  for (const entity* e : doc.inorder())
    if (ofentity(*e)) return true;
  if (std::any_of(doc.paperspace.begin(), doc.paperspace.end(), ofentity)) return true;
  for (const auto& [key, b] : doc.blocks)
    if (haspair(b.name) || std::any_of(b.entities.begin(), b.entities.end(), ofentity)) return true;
  for (const layer& l : doc.layers)
    if (haspair(l.name)) return true;
  for (const textstyle& s : doc.textstyles)
    if (haspair(s.name) || haspair(s.font)) return true;
  return std::any_of(doc.registeredapps.begin(), doc.registeredapps.end(), haspair) ||
         std::any_of(doc.keptclasses.begin(), doc.keptclasses.end(), record) ||
         std::any_of(doc.keptdimstyles.begin(), doc.keptdimstyles.end(), record) ||
         std::any_of(doc.keptlinetypes.begin(), doc.keptlinetypes.end(), record) ||
         std::any_of(doc.keptimages.begin(), doc.keptimages.end(), [&](const auto& i) { return record(i.second); });
}

}  // namespace platform::cad::dxf

namespace platform::cad {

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

bool dxf::planecoordinates(entitykind kind) {
  return kind == entitykind::circle || kind == entitykind::arc || kind == entitykind::lwpolyline ||
         kind == entitykind::polyline || kind == entitykind::text || kind == entitykind::blockref;
}

void dxf::turnplane(entity& e) {
  constexpr double pi = 3.14159265358979323846;
  const auto flip = [](point& p) { p = {0.0 - p.x, p.y, 0.0 - p.z}; };  // no -0
  // An angle's direction (cos a, sin a) becomes (-cos a, sin a): the angle pi - a, in [0, 2 pi).
  const auto mirrored = [&](double a) {
    const double m = std::fmod(pi - a, 2 * pi);
    return m < 0 ? m + 2 * pi : m;
  };
  if (!planecoordinates(e.kind)) return;
  for (point& p : e.points) flip(p);
  flip(e.alignment);
  for (double& b : e.bulges) b = -b;
  if (e.kind == entitykind::arc) {
    const double start = e.startangle;
    e.startangle = mirrored(e.endangle);
    e.endangle = mirrored(start);
  }
  if (e.kind == entitykind::text) e.rotation = mirrored(e.rotation);
  if (e.kind == entitykind::blockref) {
    // The block's x axis turned as an angle is; its y and z axes, and the rows, the other way.
    e.rotation = mirrored(e.rotation);
    e.scale.y = -e.scale.y;
    e.scale.z = -e.scale.z;
    e.rowspacing = -e.rowspacing;
  }
}

}  // namespace platform::cad
