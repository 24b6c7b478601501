#include "platform/cad.h"
#include "platform/cadtextink.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

namespace platform::cad {

namespace {

// Handles compare as numbers: upper case, no blanks, no leading zeros.
std::string handlekey(const std::string& handle) {
  std::string k;
  k.reserve(handle.size());
  for (char c : handle)
    if (c != ' ' && c != '\0') k += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
  if (k.size() > 2 && k[0] == '&' && k[1] == 'H') k.erase(0, 2);
  const std::size_t nz = k.find_first_not_of('0');
  if (nz == std::string::npos) return k.empty() ? k : "0";
  return k.substr(nz);
}

std::string hex(std::uint32_t n) {
  char buf[16];
  char* const end = std::to_chars(buf, buf + sizeof buf, n, 16).ptr;
  for (char* c = buf; c < end; ++c)
    if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
  return std::string(buf, end);
}

std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

point rotated(const point& p, const point& base, double a) {
  const double c = std::cos(a), s = std::sin(a);
  const double dx = p.x - base.x, dy = p.y - base.y;
  return {base.x + dx * c - dy * s, base.y + dx * s + dy * c, p.z};
}

point reflected(const point& p, const point& a, const point& b) {
  const double dx = b.x - a.x, dy = b.y - a.y;
  const double len2 = dx * dx + dy * dy;
  if (len2 == 0) return p;
  const double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2;
  const double fx = a.x + t * dx, fy = a.y + t * dy;
  return {2 * fx - p.x, 2 * fy - p.y, p.z};
}

void grow(bbox& b, bool& any, const point& p) {
  if (!any) {
    b.min = b.max = p;
    any = true;
    return;
  }
  b.min.x = std::min(b.min.x, p.x);
  b.min.y = std::min(b.min.y, p.y);
  b.min.z = std::min(b.min.z, p.z);
  b.max.x = std::max(b.max.x, p.x);
  b.max.y = std::max(b.max.y, p.y);
  b.max.z = std::max(b.max.z, p.z);
}

constexpr double twopi = 6.283185307179586;

}  // namespace

document::document(std::string n) : name(std::move(n)) {
  layers.push_back({"0", 7, true});
  textstyles.push_back(textstyle{"Standard"});
}

document::document(const document& o)
    : name(o.name), path(o.path), modified(o.modified), readonly(o.readonly), paperspace(o.paperspace),
      papername(o.papername), papertab(o.papertab), paperpage(o.paperpage), modelpage(o.modelpage), modelextension(o.modelextension), layouts(o.layouts), groups(o.groups), keptdictionaries(o.keptdictionaries), keptdictionaryhandles(o.keptdictionaryhandles), keptrootrecords(o.keptrootrecords),
      keptclasses(o.keptclasses), keptimages(o.keptimages), keptdimstyles(o.keptdimstyles), keptlinetypes(o.keptlinetypes), kepttables(o.kepttables), keptobjects(o.keptobjects),
      layers(o.layers), textstyles(o.textstyles), activestyle(o.activestyle), dependentnames(o.dependentnames), registeredapps(o.registeredapps),
      sysvars(o.sysvars), header(o.header), blocks(o.blocks), readnotes(o.readnotes), readnotestold(o.readnotestold),
      selectionsets(o.selectionsets), entities_(o.entities_), order_(o.order_), seed_(o.seed_) {
  // The copied table has entities of its own: the drawing order points at those.
  ordered_.reserve(order_.size());
  for (const std::string& k : order_) ordered_.push_back(bykey(k));
}

bool document::keynumber(const std::string& key, std::uint32_t& n) {
  if (key.empty() || key.size() > 8 || (key.size() > 1 && key[0] == '0')) return false;
  std::uint32_t v = 0;
  for (const char c : key) {
    if (c >= '0' && c <= '9') v = v * 16 + static_cast<std::uint32_t>(c - '0');
    else if (c >= 'A' && c <= 'F') v = v * 16 + static_cast<std::uint32_t>(c - 'A' + 10);
    else return false;
  }
  n = v;
  return true;
}

document& document::operator=(const document& o) {
  if (this != &o) *this = document(o);
  return *this;
}

std::string document::nexthandle() const { return hex(seed_); }

entity& document::add(entity e) {
  // A handle already in use (an opened file's) is kept only when it is free. A reader's
  // handles are written as the keys are already; any other is mended first.
  std::uint32_t n = 0;
  bool own = keynumber(e.handle, n);
  std::string key;
  if (own) {
    key = e.handle;
  } else {
    key = handlekey(e.handle);
    // A handle that is no hexadecimal number of 32 bits is no handle: the entity gets a new one.
    const auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), n, 16);
    own = !key.empty() && ec == std::errc() && end == key.data() + key.size();
  }
  auto place = [&](std::unordered_map<std::uint32_t, entity>::iterator it, std::string handle) -> entity& {
    it->second.handle = handle;
    order_.push_back(std::move(handle));
    ordered_.push_back(&it->second);
    modified = true;
    return it->second;
  };
  if (own) {
    // One look-up: the entity goes in under its own handle when that is free.
    // (try_emplace leaves e as it was when the handle is taken.)
    if (const auto [it, inserted] = entities_.try_emplace(n, std::move(e)); inserted) {
      if (n >= seed_ && n < 0xFFFFFFFFu) seed_ = n + 1;
      return place(it, std::move(key));
    }
  }
  while (entities_.count(seed_)) ++seed_;
  const std::uint32_t given = seed_++;
  return place(entities_.try_emplace(given, std::move(e)).first, hex(given));
}

void document::reserve(std::size_t n) {
  entities_.reserve(n);
  order_.reserve(n);
  ordered_.reserve(n);
}

entity* document::byhandle(const std::string& handle) {
  std::uint32_t n = 0;
  if (!keynumber(handlekey(handle), n)) return nullptr;
  const auto it = entities_.find(n);
  return it == entities_.end() ? nullptr : &it->second;
}

const entity* document::byhandle(const std::string& handle) const {
  std::uint32_t n = 0;
  if (!keynumber(handlekey(handle), n)) return nullptr;
  const auto it = entities_.find(n);
  return it == entities_.end() ? nullptr : &it->second;
}

bool document::erase(const std::string& handle) {
  const std::string key = handlekey(handle);
  std::uint32_t n = 0;
  if (!keynumber(key, n)) return false;
  const auto it = entities_.find(n);
  if (it == entities_.end()) return false;
  const entity* gone = &it->second;
  ordered_.erase(std::remove(ordered_.begin(), ordered_.end(), gone), ordered_.end());
  entities_.erase(it);
  order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
  for (auto& [name, set] : selectionsets) set.erase(std::remove(set.begin(), set.end(), key), set.end());
  // As a CAD program does: the entity leaves its groups, which stay (an empty one too).
  for (entitygroup& g : groups) g.members.erase(std::remove(g.members.begin(), g.members.end(), key), g.members.end());
  modified = true;
  return true;
}

namespace {
// A copy is told of nothing (no hatch it bounds, no group it is in).
void untie(entity& e) {
  if (!e.ties || e.ties->reactors.empty()) return;
  auto own = std::make_shared<entityties>(*e.ties);
  own->reactors.clear();
  e.ties = std::move(own);
}
}  // namespace

std::string document::copy(const std::string& handle) {
  const entity* e = byhandle(handle);
  if (!e) return "";
  entity c = *e;
  c.handle.clear();
  untie(c);
  return add(std::move(c)).handle;
}

namespace {

double number(const std::string& text) {
  double d = 0;
  std::string_view v(text);
  while (!v.empty() && (v.front() == ' ' || v.front() == '+')) v.remove_prefix(1);
  std::from_chars(v.data(), v.data() + v.size(), d);
  return std::isfinite(d) ? d : 0.0;
}
std::string numbertext(double v) {
  char buf[64];
  const auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
  std::string t(buf, ec == std::errc() ? p : buf);
  if (t.find_first_of(".en") == std::string::npos) t += ".0";
  return t;
}
void shift(dxfgroup& g, double by) { g.value = numbertext(number(g.value) + by); }

// The axes of the plane an entity of that extrusion lies in (the arbitrary axis rule of DXF).
struct planeaxes {
  point x, y, z;
};
planeaxes axesof(point n) {
  const double len = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
  if (len == 0) return {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  n = {n.x / len, n.y / len, n.z / len};
  const auto cross = [](const point& a, const point& b) {
    return point{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  };
  const auto unit = [](point p) {
    const double l = std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z);
    return l == 0 ? p : point{p.x / l, p.y / l, p.z / l};
  };
  const point ax = unit(std::fabs(n.x) < 1.0 / 64 && std::fabs(n.y) < 1.0 / 64 ? cross({0, 1, 0}, n) : cross({0, 0, 1}, n));
  return {ax, unit(cross(n, ax)), n};
}

// The extrusion the groups give (the drawing's plane when none).
point extrusionof(const std::vector<dxfgroup>& g) {
  point n{0, 0, 1};
  for (const dxfgroup& x : g) {
    if (x.code == 210) n.x = number(x.value);
    else if (x.code == 220) n.y = number(x.value);
    else if (x.code == 230) n.z = number(x.value);
  }
  return n;
}

// Groups of a record kept as read moved by d (in the drawing's coordinates): false for a kind
// whose groups the program does not know. What is given in the plane's coordinates moves by d
// in that plane (its elevation too), so a translation is exact in any plane.
bool translated(const std::string& type, std::vector<dxfgroup>& g, const point& d, int flags = 0) {
  const planeaxes a = axesof(extrusionof(g));
  const point o{d.x * a.x.x + d.y * a.x.y + d.z * a.x.z, d.x * a.y.x + d.y * a.y.y + d.z * a.y.z,
                d.x * a.z.x + d.y * a.z.y + d.z * a.z.z};
  // Points of these codes (x at the code, y and z 10 and 20 on) moved by the vector.
  const auto points = [&](std::initializer_list<int> codes, const point& by) {
    for (dxfgroup& x : g)
      for (int c : codes) {
        if (x.code == c) shift(x, by.x);
        else if (x.code == c + 10) shift(x, by.y);
        else if (x.code == c + 20) shift(x, by.z);
      }
  };
  if (type == "POINT" || type == "3DFACE" || type == "TOLERANCE" || type == "IMAGE" || type == "WIPEOUT" ||
      type == "RAY" || type == "XLINE" || type == "LINE" || type == "ELLIPSE" || type == "MTEXT") {
    points({10, 11, 12, 13}, d);
    // Directions and axes are no points: put back.
    if (type == "RAY" || type == "XLINE" || type == "ELLIPSE" || type == "MTEXT") points({11}, {-d.x, -d.y, -d.z});
    if (type == "IMAGE" || type == "WIPEOUT") points({11, 12, 13}, {-d.x, -d.y, -d.z});
    if (type == "TOLERANCE") points({11, 12, 13}, {-d.x, -d.y, -d.z});
    return true;
  }
  if (type == "SPLINE" || type == "MLINE") {
    points({10, 11}, d);
    return true;
  }
  if (type == "CIRCLE" || type == "ARC" || type == "TEXT" || type == "ATTRIB" || type == "ATTDEF" || type == "SHAPE" ||
      type == "INSERT" || type == "SOLID" || type == "TRACE") {
    points({10, 11, 12, 13}, o);
    if (type == "INSERT") points({11, 12, 13}, {-o.x, -o.y, -o.z});
    return true;
  }
  if (type == "LWPOLYLINE") {
    for (dxfgroup& x : g)
      if (x.code == 10) shift(x, o.x);
      else if (x.code == 20) shift(x, o.y);
      else if (x.code == 38) shift(x, o.z);
    if (std::none_of(g.begin(), g.end(), [](const dxfgroup& x) { return x.code == 38; }) && o.z != 0) {
      const auto at = std::find_if(g.begin(), g.end(), [](const dxfgroup& x) { return x.code == 90; });
      g.insert(at == g.end() ? g.end() : at + 1, {38, numbertext(o.z)});
    }
    return true;
  }
  if (type == "POLYLINE") {
    // Its header's elevation (a 2-D one) or nothing; its vertices are moved as VERTEX records.
    if (!(flags & (8 | 16 | 64))) points({10}, {0, 0, o.z});
    return true;
  }
  if (type == "VERTEX") {
    points({10}, (flags & (8 | 16 | 64)) ? d : o);
    return true;
  }
  if (type == "DIMENSION") {
    points({10, 13, 14, 15}, d);
    points({11, 12, 16}, o);
    return true;
  }
  if (type == "HATCH") {
    bool elevation = false, paths = false, over = false, polyline = false;
    int edge = 0;
    for (dxfgroup& x : g) {
      const int c = x.code;
      if (!paths && !over) {
        if (c == 30 && !elevation) elevation = true, shift(x, o.z);
        if (c == 91) paths = true;
        continue;
      }
      if (paths) {
        if (c == 75) {
          paths = false, over = true;
          continue;
        }
        if (c == 92) polyline = (static_cast<int>(number(x.value)) & 2) != 0, edge = 0;
        else if (c == 72 && !polyline) edge = static_cast<int>(number(x.value));
        else if (c == 10) shift(x, o.x);
        else if (c == 20) shift(x, o.y);
        else if (c == 11 && edge != 3) shift(x, o.x);
        else if (c == 21 && edge != 3) shift(x, o.y);
        continue;
      }
      // The pattern lines' base points and the seed points.
      if (c == 43 || c == 10) shift(x, o.x);
      else if (c == 44 || c == 20) shift(x, o.y);
    }
    return true;
  }
  return false;
}

// An attribute's groups (in the plane its extrusion gives, the drawing's or the one facing
// down) turned about base, scaled from it, or both; false for another plane.
bool placedattribute(std::vector<dxfgroup>& g, const point& base, double turn, double factor) {
  const point n = extrusionof(g);
  if (n.x != 0 || n.y != 0 || n.z == 0) return false;
  const double sign = n.z < 0 ? -1 : 1;  // x runs the other way in the plane facing down
  const double c = std::cos(turn), s = std::sin(turn);
  for (int code : {10, 11}) {
    dxfgroup* gx = nullptr;
    dxfgroup* gy = nullptr;
    for (dxfgroup& x : g)
      if (x.code == code) gx = &x;
      else if (x.code == code + 10) gy = &x;
    if (!gx || !gy) continue;
    const double wx = sign * number(gx->value) - base.x, wy = number(gy->value) - base.y;
    const double rx = (wx * c - wy * s) * factor + base.x, ry = (wx * s + wy * c) * factor + base.y;
    gx->value = numbertext(sign * rx);
    gy->value = numbertext(ry);
  }
  for (dxfgroup& x : g) {
    if (x.code == 50) x.value = numbertext(number(x.value) + sign * turn * 180 / 3.14159265358979323846);
    else if (x.code == 40) x.value = numbertext(number(x.value) * factor);
  }
  return true;
}

// The kept part of an entity, to be changed: its own copy (other entities may share it).
keptentity& ownkept(entity& e) {
  auto own = std::make_shared<keptentity>(*e.kept);
  keptentity& k = *own;
  e.kept = std::move(own);
  return k;
}

}  // namespace

bool document::move(entity& e, const point& from, const point& to) {
  const point d{to.x - from.x, to.y - from.y, to.z - from.z};
  if (e.kind == entitykind::kept) {
    // Kept as read: its groups are what is saved, so they are what moves.
    if (!e.kept) return false;
    keptentity probe = *e.kept;
    int flags = 0;
    for (const dxfgroup& g : probe.groups)
      if (g.code == 70) flags = static_cast<int>(number(g.value));
    if (!translated(probe.type, probe.groups, d, flags)) return false;
    for (dxfrecord& r : probe.followers)
      if (!translated(r.type, r.groups, d, r.type == "VERTEX" ? flags : 0)) return false;
    if (probe.type == "DIMENSION" && !e.blockname.empty())
      if (const blockdef* drawn = block(e.blockname)) {
        // Its picture, a block it may share with a copy of it, is made its own and moved with it.
        blockdef own = *drawn;
        int number = 1;
        while (block("*D" + std::to_string(number))) ++number;
        own.name = "*D" + std::to_string(number);
        for (entity& inner : own.entities) move(inner, from, to);
        e.blockname = own.name;
        for (dxfgroup& g : probe.groups)
          if (g.code == 2) g.value = own.name;
        blocks[upper(own.name)] = std::move(own);
      }
    e.kept = std::make_shared<keptentity>(std::move(probe));
  } else if (e.kind == entitykind::blockref && e.kept && !e.kept->followers.empty()) {
    // Its attributes go along.
    keptentity& k = ownkept(e);
    for (dxfrecord& r : k.followers) translated(r.type, r.groups, d);
  }
  for (point& p : e.points) p = {p.x + d.x, p.y + d.y, p.z + d.z};
  e.alignment = {e.alignment.x + d.x, e.alignment.y + d.y, e.alignment.z + d.z};
  modified = true;
  return true;
}

bool document::rotate(entity& e, const point& base, double a) {
  if (e.kind == entitykind::kept) return false;  // kept as read: its groups are what is saved
  if (e.kind == entitykind::blockref && e.kept && !e.kept->followers.empty()) {
    keptentity& k = ownkept(e);
    for (dxfrecord& r : k.followers) placedattribute(r.groups, base, a, 1);
  }
  for (point& p : e.points) p = rotated(p, base, a);
  e.alignment = rotated(e.alignment, base, a);
  e.majoraxis = rotated(e.majoraxis, point{}, a);
  if (e.kind == entitykind::text || e.kind == entitykind::mtext || e.kind == entitykind::blockref) e.rotation += a;
  if (e.kind == entitykind::arc) {
    e.startangle += a;
    e.endangle += a;
  }
  modified = true;
  return true;
}

bool document::scale(entity& e, const point& base, double f) {
  if (e.kind == entitykind::kept) return false;  // kept as read: its groups are what is saved
  if (e.kind == entitykind::blockref && e.kept && !e.kept->followers.empty()) {
    keptentity& k = ownkept(e);
    for (dxfrecord& r : k.followers) placedattribute(r.groups, base, 0, f);
  }
  if (e.kind == entitykind::mtext && e.kept) {
    // A note's width (and its background's frame) scale with it.
    keptentity& k = ownkept(e);
    for (dxfgroup& g : k.groups)
      if (g.code == 41 || g.code == 46) g.value = numbertext(number(g.value) * f);
  }
  auto sc = [&](const point& p) { return point{base.x + (p.x - base.x) * f, base.y + (p.y - base.y) * f, p.z}; };
  for (point& p : e.points) p = sc(p);
  e.alignment = sc(e.alignment);
  e.majoraxis = {e.majoraxis.x * f, e.majoraxis.y * f, e.majoraxis.z};
  e.height *= f;
  e.radius *= f;
  e.constantwidth *= f;
  e.arrowsize *= f;
  for (double& w : e.startwidths) w *= f;
  for (double& w : e.endwidths) w *= f;
  if (e.kind == entitykind::blockref) {
    e.scale = {e.scale.x * f, e.scale.y * f, e.scale.z};
    e.columnspacing *= f;
    e.rowspacing *= f;
  }
  modified = true;
  return true;
}

blockdef* document::block(const std::string& name) {
  const auto it = blocks.find(upper(blockname(name)));
  return it == blocks.end() ? nullptr : &it->second;
}

const blockdef* document::block(const std::string& name) const {
  const auto it = blocks.find(upper(blockname(name)));
  return it == blocks.end() ? nullptr : &it->second;
}

blockdef* document::addblock(const std::string& name) {
  if (name.empty()) return nullptr;
  const std::string n = blockname(name);
  const std::string key = upper(n);
  if (key == "*MODEL_SPACE" || key.starts_with("*PAPER_SPACE")) return nullptr;
  blockdef& b = blocks[key];
  if (b.name.empty()) b.name = n;
  return &b;
}

std::int32_t insertcopies(const entity& e) {
  if (e.kind != entitykind::blockref) return 1;
  return std::max<std::int32_t>(1, e.columns) * std::max<std::int32_t>(1, e.rows);
}

entity insertcopy(const entity& ref, std::int32_t column, std::int32_t row) {
  entity e = ref;
  e.columns = e.rows = 1;
  const double dx = column * ref.columnspacing, dy = row * ref.rowspacing;
  const double c = std::cos(ref.rotation), s = std::sin(ref.rotation);
  if (!e.points.empty()) {
    e.points[0].x += dx * c - dy * s;
    e.points[0].y += dx * s + dy * c;
  }
  return e;
}

entity placedblockentity(const entity& ref, const blockdef& b, const entity& inner) {
  entity e = inner;
  const point at = ref.points.empty() ? point{} : ref.points[0];
  const double c = std::cos(ref.rotation), s = std::sin(ref.rotation);
  const point k = ref.scale;
  auto place = [&](const point& p) {
    const double x = (p.x - b.base.x) * k.x, y = (p.y - b.base.y) * k.y;
    return point{at.x + x * c - y * s, at.y + x * s + y * c, at.z + (p.z - b.base.z) * k.z};
  };
  for (point& p : e.points) p = place(p);
  e.alignment = place(e.alignment);
  const double ax = e.majoraxis.x * k.x, ay = e.majoraxis.y * k.y;
  e.majoraxis = {ax * c - ay * s, ax * s + ay * c, e.majoraxis.z};
  const double size = std::sqrt(std::fabs(k.x * k.y));
  e.radius *= size;
  e.height *= std::fabs(k.y);
  e.constantwidth *= size;
  for (double& w : e.startwidths) w *= size;
  for (double& w : e.endwidths) w *= size;
  if (k.x * k.y < 0)
    for (double& bulge : e.bulges) bulge = -bulge;
  if (e.kind == entitykind::text || e.kind == entitykind::mtext) e.rotation += ref.rotation;
  if (e.kind == entitykind::arc) {
    e.startangle += ref.rotation;
    e.endangle += ref.rotation;
  }
  if (e.kind == entitykind::blockref) {
    // A block placed in a block: turned and scaled with it (an array's spacings too).
    e.rotation += ref.rotation;
    e.scale = {e.scale.x * k.x, e.scale.y * k.y, e.scale.z * k.z};
    e.columnspacing *= k.x;
    e.rowspacing *= k.y;
  }
  if (e.layer == "0" && !ref.layer.empty()) e.layer = ref.layer;
  if (e.color == 0) e.color = ref.color;
  return e;
}

std::string document::mirror(const std::string& handle, const point& a, const point& b) {
  const entity* src = byhandle(handle);
  if (!src || src->kind == entitykind::kept) return "";  // a kind kept as read is not mirrored
  entity m = *src;
  m.handle.clear();
  untie(m);
  for (point& p : m.points) p = reflected(p, a, b);
  m.alignment = reflected(m.alignment, a, b);
  for (double& bulge : m.bulges) bulge = -bulge;
  const double axis = std::atan2(b.y - a.y, b.x - a.x);
  if (m.kind == entitykind::arc) {
    const double s = 2 * axis - m.endangle, t = 2 * axis - m.startangle;
    m.startangle = std::fmod(s + 2 * twopi, twopi);
    m.endangle = std::fmod(t + 2 * twopi, twopi);
  }
  if (m.kind == entitykind::ellipse) {
    const point tip = reflected({src->points.empty() ? 0 : src->points[0].x + src->majoraxis.x,
                                 src->points.empty() ? 0 : src->points[0].y + src->majoraxis.y, 0},
                                a, b);
    const point c = m.points.empty() ? point{} : m.points[0];
    m.majoraxis = {tip.x - c.x, tip.y - c.y, 0};
    const double s = -m.endangle, t = -m.startangle;
    m.startangle = s;
    m.endangle = t;
  }
  // Texts stay readable: only their place is mirrored. A block reference's attributes stay
  // where they stand on it.
  if (m.kind == entitykind::blockref && m.kept && !m.kept->followers.empty() && !src->points.empty() && !m.points.empty()) {
    const point from = src->points[0], to = m.points[0];
    keptentity& k = ownkept(m);
    for (dxfrecord& r : k.followers) translated(r.type, r.groups, {to.x - from.x, to.y - from.y, to.z - from.z});
  }
  return add(std::move(m)).handle;
}

std::string dxfkind(const entity& e) {
  switch (e.kind) {
    case entitykind::line: return "LINE";
    case entitykind::arc: return "ARC";
    case entitykind::lwpolyline: return "LWPOLYLINE";
    case entitykind::polyline:
    case entitykind::polyline3d: return "POLYLINE";
    case entitykind::circle: return "CIRCLE";
    case entitykind::ellipse: return "ELLIPSE";
    case entitykind::text: return "TEXT";
    case entitykind::mtext: return "MTEXT";
    case entitykind::leader: return "LEADER";
    case entitykind::blockref: return "INSERT";
    case entitykind::face3d: return "3DFACE";
    case entitykind::attribute: return "ATTRIB";
    case entitykind::xref: return "XREF";
    case entitykind::kept: return e.kept ? e.kept->type : "?";
  }
  return "?";
}

void tellnotmoved(document& doc, const std::map<std::string, int>& kinds, const std::string& edit) {
  if (kinds.empty()) return;
  std::string list;
  for (const auto& [kind, count] : kinds) list += (list.empty() ? "" : ", ") + kind + " (" + std::to_string(count) + ")";
  const std::string note = "Not moved by the " + edit + ", as the program cannot move them exactly: " + list + ".";
  doc.readnotes.push_back(note);
  if (app().picks) app().picks->prompt(note);
}

std::optional<bbox> document::boundingbox(const entity& e) const {
  bbox b;
  bool any = false;
  if (e.kind == entitykind::blockref) {
    if (const blockdef* def = e.points.empty() ? nullptr : block(e.blockname)) {
      // An array's copies lie between those at its four corners.
      const std::int32_t cols = std::max<std::int32_t>(1, e.columns), rows = std::max<std::int32_t>(1, e.rows);
      for (const auto& [col, row] : {std::pair{0, 0}, std::pair{cols - 1, 0}, std::pair{0, rows - 1}, std::pair{cols - 1, rows - 1}}) {
        const entity copy = insertcopy(e, col, row);
        for (const entity& inner : def->entities)
          if (inner.kind != entitykind::blockref)
            if (const auto ib = boundingbox(placedblockentity(copy, *def, inner))) {
              grow(b, any, ib->min);
              grow(b, any, ib->max);
            }
        if (cols == 1 && rows == 1) break;
      }
      if (any) return b;
    }
  }
  if (e.kind == entitykind::kept && e.kept && e.kept->type == "DIMENSION") {
    // A dimension from elsewhere is drawn by its block, in the drawing's coordinates.
    if (const blockdef* def = block(e.blockname)) {
      entity place;
      place.kind = entitykind::blockref;
      place.points = {def->base};
      for (const entity& inner : def->entities)
        if (inner.kind != entitykind::blockref)
          if (const auto ib = boundingbox(placedblockentity(place, *def, inner))) {
            grow(b, any, ib->min);
            grow(b, any, ib->max);
          }
    }
    if (!any) return std::nullopt;
    return b;
  }
  switch (e.kind) {
    case entitykind::circle:
      if (e.points.empty()) return std::nullopt;
      grow(b, any, {e.points[0].x - e.radius, e.points[0].y - e.radius, e.points[0].z});
      grow(b, any, {e.points[0].x + e.radius, e.points[0].y + e.radius, e.points[0].z});
      break;
    case entitykind::arc: {
      if (e.points.empty()) return std::nullopt;
      const point c = e.points[0];
      double s = e.startangle, t = e.endangle;
      while (t < s) t += twopi;
      grow(b, any, {c.x + e.radius * std::cos(s), c.y + e.radius * std::sin(s), c.z});
      grow(b, any, {c.x + e.radius * std::cos(t), c.y + e.radius * std::sin(t), c.z});
      for (int k = -8; k <= 8; ++k) {
        const double q = k * twopi / 4;
        if (q > s && q < t) grow(b, any, {c.x + e.radius * std::cos(q), c.y + e.radius * std::sin(q), c.z});
      }
      break;
    }
    case entitykind::ellipse: {
      if (e.points.empty()) return std::nullopt;
      const point c = e.points[0];
      const double minorx = -e.majoraxis.y * e.ratio, minory = e.majoraxis.x * e.ratio;
      double s = e.startangle, t = e.endangle;
      if (t <= s) t += twopi;
      for (int k = 0; k <= 128; ++k) {
        const double q = s + (t - s) * k / 128;
        grow(b, any,
             {c.x + e.majoraxis.x * std::cos(q) + minorx * std::sin(q),
              c.y + e.majoraxis.y * std::cos(q) + minory * std::sin(q), c.z});
      }
      break;
    }
    case entitykind::text:
    case entitykind::mtext: {
      if (e.points.empty()) return std::nullopt;
      const textstyle* st = const_cast<document*>(this)->style(e.style);
      const double wf = (e.scalefactor > 0 ? e.scalefactor : 1) * (st && st->widthfactor > 0 ? st->widthfactor : 1);
      // The box the window draws the letters in, in its face: from the line's start to its
      // advance (so that a text keeps its box where a digit changes), and wherever the ink
      // reaches beyond, from the lowest ink to the highest (a note: its widest line, from the
      // baseline to the height).
      textink ink;
      if (e.kind == entitykind::text) {
        ink = measuretextink(e.text, e.height);
        ink.left = std::min(ink.left, 0.0), ink.right = std::max(ink.right, ink.advance);
      } else {
        for (std::size_t at = 0;;) {
          const std::size_t next = e.text.find("\\P", at);
          const textink line = measuretextink(std::string_view(e.text).substr(at, next == std::string::npos ? std::string::npos : next - at), e.height);
          ink.right = std::max(ink.right, line.right);
          if (next == std::string::npos) break;
          at = next + 2;
        }
        ink.left = 0, ink.bottom = 0, ink.top = e.height;
      }
      const point o = textorigin(e, wf);
      // A text of a plane that faces down stands below its baseline in the drawing.
      const double up = e.extrusion.z < 0 ? -1 : 1;
      const double x0 = o.x + ink.left * wf, x1 = o.x + ink.right * wf, y0 = o.y + up * ink.bottom, y1 = o.y + up * ink.top;
      for (const point& p : {point{x0, y0, o.z}, point{x1, y0, o.z}, point{x0, y1, o.z}, point{x1, y1, o.z}})
        grow(b, any, rotated(p, o, e.rotation));
      break;
    }
    default:
      for (const point& p : e.points) grow(b, any, p);
  }
  if (!any) return std::nullopt;
  return b;
}

textstyle* document::style(const std::string& n) {
  const std::string u = upper(namefor(n));
  for (textstyle& s : textstyles)
    if (upper(s.name) == u) return &s;
  return nullptr;
}

layer* document::findlayer(const std::string& n) {
  const std::string u = upper(namefor(n));
  for (layer& l : layers)
    if (upper(l.name) == u) return &l;
  return nullptr;
}

namespace {
// A character beyond code page 1252 as the program's texts hold it: \U+ and four hex digits;
// one beyond 16 bits as two of them (its halves). The escape's length at i, 0 for none.
bool escape4at(const std::string& n, std::size_t i) {
  if (i + 7 > n.size() || n[i] != '\\' || (n[i + 1] != 'U' && n[i + 1] != 'u') || n[i + 2] != '+') return false;
  for (std::size_t k = i + 3; k < i + 7; ++k)
    if (!std::isxdigit(static_cast<unsigned char>(n[k]))) return false;
  return true;
}
std::size_t escapeat(const std::string& n, std::size_t i) {
  if (!escape4at(n, i)) return 0;
  const auto half = [&](std::size_t at) { return std::toupper(static_cast<unsigned char>(n[at + 3])) == 'D' ? std::toupper(static_cast<unsigned char>(n[at + 4])) : 0; };
  const int first = half(i);
  if ((first == '8' || first == '9' || first == 'A' || first == 'B') && escape4at(n, i + 7)) {
    const int second = half(i + 7);
    if (second == 'C' || second == 'D' || second == 'E' || second == 'F') return 14;
  }
  return 7;
}
// The characters no table name may hold: the control characters and < > / \\ " : ; ? * | = `.
constexpr std::array<bool, 256> forbiddenchars = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 32; ++c) t[static_cast<std::size_t>(c)] = true;
  for (const char c : std::string_view("<>/\\\":;?*|=`")) t[static_cast<unsigned char>(c)] = true;
  return t;
}();
bool forbiddenat(const std::string& n, std::size_t i) { return forbiddenchars[static_cast<unsigned char>(n[i])]; }
}  // namespace

bool document::validtablename(const std::string& n) {
  if (n.empty()) return false;
  // The common name: short, nothing forbidden (every save asks this of each entity's layer).
  if (n.size() <= 255 && std::none_of(n.begin(), n.end(), [](char c) { return forbiddenchars[static_cast<unsigned char>(c)]; }))
    return true;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < n.size(); ++i, ++characters) {
    if (const std::size_t e = escapeat(n, i)) i += e - 1;
    else if (forbiddenat(n, i)) return false;
  }
  return characters <= 255;
}

bool document::dependentname(const std::string& n) {
  const std::size_t bar = n.find('|');
  if (bar == std::string::npos || n.size() > 255) return false;
  for (std::size_t from = 0; from <= n.size();) {
    std::size_t to = n.find('|', from);
    if (to == std::string::npos) to = n.size();
    if (!validtablename(n.substr(from, to - from))) return false;
    from = to + 1;
  }
  return true;
}

std::string document::namefor(const std::string& n) const {
  if (validtablename(n) || dependentnames.empty() || !dependentnames.count(upper(n))) return tablename(n);
  return n;
}

std::string document::tablename(const std::string& n) {
  if (validtablename(n)) return n;
  std::string out;
  out.reserve(n.size());
  // At most 255 characters, an escaped one whole (both halves of one beyond 16 bits).
  for (std::size_t i = 0, characters = 0; i < n.size() && characters < 255; ++i, ++characters) {
    if (const std::size_t e = escapeat(n, i)) {
      out.append(n, i, e);
      i += e - 1;
    } else {
      out += forbiddenat(n, i) ? '_' : n[i];
    }
  }
  return out.empty() ? "_" : out;
}

std::string document::blockname(const std::string& n) {
  if (!n.empty() && n.front() == '*') return n.size() == 1 ? "*_" : "*" + tablename(n.substr(1));
  return tablename(n);
}

layer& document::addlayer(const std::string& name) {
  if (layer* l = findlayer(name)) return *l;
  const std::string n = namefor(name);
  layers.push_back({n, 7, true});
  modified = true;
  return layers.back();
}

textstyle& document::addstyle(const std::string& n) {
  if (textstyle* s = style(n)) return *s;
  textstyle s;
  s.name = namefor(n);
  textstyles.push_back(s);
  modified = true;
  return textstyles.back();
}

void document::registerapp(const std::string& n) {
  // Asked for every entity an opened drawing gives extended data: compared without copies.
  auto same = [&n](const std::string& a) {
    return a.size() == n.size() && std::equal(a.begin(), a.end(), n.begin(), [](char x, char y) {
             return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
           });
  };
  if (std::none_of(registeredapps.begin(), registeredapps.end(), same)) registeredapps.push_back(n);
}

std::optional<sysvalue> document::getvariable(const std::string& n) const {
  const auto it = sysvars.find(upper(n));
  if (it == sysvars.end()) return std::nullopt;
  return it->second;
}

void document::setvariable(const std::string& n, sysvalue value) { sysvars[upper(n)] = std::move(value); }

std::vector<std::string>& document::selectionset(const std::string& n) { return selectionsets[upper(n)]; }

std::vector<std::string> document::inwindow(const point& a, const point& b, bool crossing) const {
  const double x1 = std::min(a.x, b.x), x2 = std::max(a.x, b.x), y1 = std::min(a.y, b.y), y2 = std::max(a.y, b.y);
  std::vector<std::string> out;
  for (const std::string& h : order_) {
    const entity& e = *bykey(h);
    const auto bb = boundingbox(e);
    if (!bb) continue;
    const bool inside = bb->min.x >= x1 && bb->max.x <= x2 && bb->min.y >= y1 && bb->max.y <= y2;
    const bool touches = bb->max.x >= x1 && bb->min.x <= x2 && bb->max.y >= y1 && bb->min.y <= y2;
    if (inside || (crossing && touches)) out.push_back(h);
  }
  return out;
}

std::vector<std::string> document::withxdata(const std::string& appname) const {
  std::vector<std::string> out;
  for (const std::string& h : order_) {
    const entity& e = *bykey(h);
    for (const auto& [name, list] : e.xdata)
      if (upper(name) == upper(appname) && !list.empty()) {
        out.push_back(h);
        break;
      }
  }
  return out;
}

// --- the scripted picker ---

namespace {
template <class T>
T takefront(std::vector<T>& q) {
  if (q.empty()) return T{};
  T v = q.front();
  q.erase(q.begin());
  return v;
}
}  // namespace

std::optional<point> scriptpicker::getpoint(document&, const std::string& p, const point* base) {
  transcript.push_back("point: " + p + (base ? " (from a base point)" : ""));
  if (!pointfailures.empty()) throw pickfailure(takefront(pointfailures));
  return takefront(points);
}

point scriptpicker::snap(document&, const point& p, std::int32_t osmode) {
  transcript.push_back("snap: " + std::to_string(osmode));
  for (const auto& [from, to] : snaps)
    if (from == p) return to;
  return p;
}

std::optional<std::pair<std::string, point>> scriptpicker::getentity(document&, const std::string& p) {
  transcript.push_back("entity: " + p);
  return takefront(entities);
}

std::optional<std::vector<std::string>> scriptpicker::select(document&, const std::string& p) {
  transcript.push_back("select: " + p);
  return takefront(selections);
}

void scriptpicker::prompt(const std::string& text) { transcript.push_back("prompt: " + text); }

// --- the application ---

std::shared_ptr<document> application::add(const std::string& n) {
  auto d = std::make_shared<document>(n);
  documents.push_back(d);
  active = d;
  return d;
}

std::shared_ptr<document> application::byname(const std::string& n) const {
  for (const auto& d : documents)
    if (upper(d->name) == upper(n)) return d;
  return nullptr;
}

std::shared_ptr<document> application::open(const std::string& winpath, fileresult& result) {
  auto d = std::make_shared<document>();
  result = opendxf(winpath, *d);
  if (!result.ok) return nullptr;
  documents.push_back(d);
  active = d;
  return d;
}

void application::close(const std::shared_ptr<document>& d) {
  documents.erase(std::remove(documents.begin(), documents.end(), d), documents.end());
  if (active == d) active = documents.empty() ? nullptr : documents.back();
}

application& app() {
  static application a;
  return a;
}

namespace {
std::function<applicationlookup(const std::string&, bool)>& finder() {
  static std::function<applicationlookup(const std::string&, bool)> f;
  return f;
}
}  // namespace

void resetapp() {
  app() = application{};
  finder() = nullptr;
}

applicationlookup findapplication(const std::string& classname, bool create) {
  if (finder()) return finder()(classname, create);
  applicationlookup own;
  own.application = &app();
  return own;
}

void setapplicationfinder(std::function<applicationlookup(const std::string&, bool)> f) { finder() = std::move(f); }

double sweptbarradius(const entity& e) {
  const auto it = e.xdata.find(sweptbarapp);
  if (it == e.xdata.end()) return 0;
  for (const xdatum& x : it->second)
    if (x.code == 1040 && x.number > 0) return x.number;
  return 0;
}

}  // namespace platform::cad
