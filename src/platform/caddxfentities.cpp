// Writing a drawing's entities as DXF groups: each keeps its own handle (the callout records
// name entities by handle), its owner, the properties it has of its own and the groups kept as
// read of a kind the program does not model.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/caddxfwriter.h"

namespace platform::cad::dxf {

void writexdata(const bufferwriter& w, const std::map<std::string, xdatalist>& xdata, const writing* with) {
  for (const auto& [app, list] : xdata) {
    if (list.empty()) continue;
    w.dxfString(1001, app);
    for (const xdatum& x : list) {
      if (x.code >= 1010 && x.code <= 1059) {
        w.dxfReal(x.code, x.number);
      } else if (x.code == 1070 || x.code == 1071) {
        w.dxfInt(x.code, static_cast<int>(x.number));
      } else if (x.code == 1005 && with) {
        // What it names, under the handle this save gives it (none: a null handle, never
        // another's).
        if (x.text.starts_with(handlemark)) w.put(1005, with->pointer(x.text));
        else w.put(1005, x.text == "0" || with->written(x.text) ? std::string_view(x.text) : "0");
      } else {
        w.dxfString(x.code, x.text);
      }
    }
  }
}

namespace {

// A layer's or style's name as the file may hold it (the program's own names are allowed ones;
// a name from elsewhere was mapped when it was read).
std::string_view tablename(const std::string& name, std::string& spare, const document* doc) {
  if (name.empty()) return "0";
  if (document::validtablename(name)) return name;
  spare = doc ? doc->namefor(name) : document::tablename(name);
  return spare;
}

std::string upperof(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::size_t objectcount(const std::vector<dxfentry>& entries) { return objectcount<std::vector<dxfentry>>(entries); }


namespace {

// What is told when the entity changes, as this save names it (what it no longer writes left
// out).
void writereactors(const bufferwriter& w, const entity& e, const writing& with) {
  if (!e.ties || e.ties->reactors.empty()) return;
  std::vector<std::string> named;
  for (const std::string& r : e.ties->reactors)
    if (std::string h = r.starts_with(handlemark) ? with.pointer(r) : with.written(r) ? r : "0"; h != "0") named.push_back(std::move(h));
  if (named.empty()) return;
  w.put(102, "{ACAD_REACTORS");
  for (const std::string& h : named) w.put(330, h);
  w.put(102, "}");
}

// The entity's header: an entity of the paper space is marked so (67); the properties it has
// of its own, and its dictionary (given the handle xdictionary).
void header(const bufferwriter& w, std::string_view type, const std::string& handle, unsigned long owner, const entity& e,
            const char* subclass, bool paper, const writing& with, unsigned long xdictionary) {
  w.put(0, type);
  // A model space entity's handle is its number in upper-case hexadecimal already.
  const bool plain = !handle.empty() && handle.size() <= 8 && handle.front() != '0' &&
                     std::all_of(handle.begin(), handle.end(), [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
  if (plain) w.put(5, handle);
  else w.dxfHex(5, static_cast<int>(handlenumber(handle)));
  writereactors(w, e, with);
  if (xdictionary) {
    w.put(102, "{ACAD_XDICTIONARY");
    w.dxfHex(360, static_cast<int>(xdictionary));
    w.put(102, "}");
  }
  w.dxfHex(330, static_cast<int>(owner));
  w.put(100, "AcDbEntity");
  if (paper) w.dxfInt(67, 1);
  std::string spare;
  w.put(8, tablename(e.layer, spare, &with.doc));
  // A linetype the file holds no record of is not named (its layer's is drawn).
  if (!e.linetype.empty() && with.linetypes.count(upperof(e.linetype))) w.put(6, e.linetype);
  w.dxfInt(62, e.color);
  if (e.lineweight != -1) w.dxfInt(370, e.lineweight);
  if (e.linetypescale != 1) w.dxfReal(48, e.linetypescale);
  if (!e.visible) w.dxfInt(60, 1);
  if (e.truecolor >= 0) w.dxfInt(420, e.truecolor);
  if (e.transparency != -1) w.dxfInt(440, e.transparency);
  // Its colour's name, as read (the groups of the entity's own beyond the model).
  if (e.kept && e.kind != entitykind::kept)
    for (const dxfgroup& g : e.kept->groups)
      if (g.code == 430) w.dxfString(430, g.value);
  if (subclass) w.put(100, subclass);
}

// The thickness and the plane of an entity, where its kind writes them.
void thickness(const bufferwriter& w, const entity& e) {
  if (e.thickness != 0) w.dxfReal(39, e.thickness);
}
void plane(const bufferwriter& w, const entity& e) {
  if (!(e.extrusion == point{0, 0, 1})) {
    w.dxfReal(210, e.extrusion.x);
    w.dxfReal(220, e.extrusion.y);
    w.dxfReal(230, e.extrusion.z);
  }
}

}  // namespace

// Groups kept as read, the layer's as the entity has it now; the paper space's mark after the
// entity's subclass marker.
void writegroups(const bufferwriter& w, const std::vector<dxfgroup>& groups, const std::string* layer, bool paper,
                 const std::map<std::string, unsigned long, std::less<>>* images,
                 const std::map<std::string, unsigned long>* layers, const writing* with) {
  bool marked = !paper;
  if (!marked && std::none_of(groups.begin(), groups.end(), [](const dxfgroup& g) { return g.code == 100 && g.value == "AcDbEntity"; })) {
    // A kind without subclass markers: its mark first, among its common groups.
    w.dxfInt(67, 1);
    marked = true;
  }
  for (const dxfgroup& g : groups) {
    if ((g.code == 331 || g.code == 341) && layers) {
      // A viewport's frozen layer, kept by its name: the handle this save gave the layer.
      if (const auto it = layers->find(upperof(g.value)); it != layers->end()) w.dxfHex(g.code, static_cast<int>(it->second));
      continue;
    }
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
      w.put(8, tablename(*layer, spare, with ? &with->doc : nullptr));
    } else if (with && g.value.starts_with(handlemark)) {
      w.put(g.code, with->pointer(g.value));
    } else {
      w.dxfString(g.code, g.value);
    }
  }
}

namespace {

// The records that follow an entity (its vertices, its attributes) and its SEQEND.
void writefollowers(const bufferwriter& w, const entity& e, unsigned long& spare, bool paper, const writing& with) {
  const unsigned long owner = handlenumber(e.handle);
  for (const dxfrecord& r : e.kept->followers) {
    w.dxfString(0, r.type);
    const unsigned long h = spare++;
    w.dxfHex(5, static_cast<int>(h));
    if (!r.entries.empty()) {
      // Its own dictionary, written with the objects.
      extensionwritten own{h, spare, {}};
      spare += 1 + objectcount(r.entries);
      for (const dxfentry& x : r.entries) own.records.emplace_back(x.name, x.record);
      w.put(102, "{ACAD_XDICTIONARY");
      w.dxfHex(360, static_cast<int>(own.dictionary));
      w.put(102, "}");
      with.extensions.push_back(std::move(own));
    }
    w.dxfHex(330, static_cast<int>(owner));
    writegroups(w, r.groups, nullptr, paper, nullptr, nullptr, &with);
  }
  w.dxfString(0, "SEQEND");
  w.dxfHex(5, static_cast<int>(spare++));
  w.dxfHex(330, static_cast<int>(owner));
  w.dxfString(100, "AcDbEntity");
  if (paper) w.dxfInt(67, 1);
  std::string spare8;
  w.put(8, tablename(e.layer, spare8, &with.doc));
}

void xyz(const bufferwriter& w, int code, const point& p) {
  w.dxfReal(code, p.x);
  w.dxfReal(code + 10, p.y);
  w.dxfReal(code + 20, p.z);
}

// An MTEXT's text as DXF writes one: over 250 characters, in parts of 250 (group 3) and the
// rest (group 1), each character whole (an escape \U+XXXX is one character).
void writemtexttext(const bufferwriter& w, std::string_view text) {
  constexpr std::size_t part = 250;
  const auto escape = [&](std::size_t i) {
    return i + 7 <= text.size() && text[i] == '\\' && (text[i + 1] == 'U' || text[i + 1] == 'u') && text[i + 2] == '+' &&
           std::all_of(text.begin() + static_cast<std::ptrdiff_t>(i) + 3, text.begin() + static_cast<std::ptrdiff_t>(i) + 7,
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
  };
  for (;;) {
    std::size_t end = 0, characters = 0;
    while (end < text.size() && characters < part) {
      end += escape(end) ? 7 : 1;
      ++characters;
    }
    if (end >= text.size()) break;
    w.put(3, text.substr(0, end));
    text.remove_prefix(end);
  }
  w.put(1, text);
}

point at(const entity& e, std::size_t i) { return i < e.points.size() ? e.points[i] : point{}; }
double nth(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }

}  // namespace

// Whether the drawing keeps a dimension style of that name (any other is written as Standard).
bool keptdimstyle(const document& doc, const std::string& name) {
  for (const dxfrecord& r : doc.keptdimstyles)
    for (const dxfgroup& g : r.groups)
      if (g.code == 2) {
        if (g.value.size() == name.size() &&
            std::equal(g.value.begin(), g.value.end(), name.begin(), [](char a, char b) {
              return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
            }))
          return true;
        break;
      }
  return false;
}

void writeentity(const bufferwriter& w, const entity& drawn, unsigned long& spare, unsigned long parent,
                 const writing& with, bool paper) {
  const document& doc = with.doc;
  // An entity of the plane facing down is written in that plane's coordinates.
  std::optional<entity> turned;
  if (facingdown(drawn.extrusion) && planecoordinates(drawn.kind)) {
    turned = drawn;
    turnplane(*turned);
  }
  const entity& e = turned ? *turned : drawn;
  // Its own dictionary, written with the objects: handles for it and its records now.
  unsigned long xd = 0;
  if (!e.extension.empty()) {
    xd = spare;
    spare += 1 + objectcount(e.extension);
    with.extensions.push_back({handlenumber(e.handle), xd, e.extension});
  }
  switch (e.kind) {
    case entitykind::line:
      header(w, "LINE", e.handle, parent, e, "AcDbLine", paper, with, xd);
      thickness(w, e);
      xyz(w, 10, at(e, 0));
      xyz(w, 11, at(e, 1));
      plane(w, e);
      writexdata(w, e.xdata, &with);
      break;
    case entitykind::lwpolyline: {
      header(w, "LWPOLYLINE", e.handle, parent, e, "AcDbPolyline", paper, with, xd);
      w.dxfInt(90, static_cast<int>(e.points.size()));
      w.dxfInt(70, e.closed ? 1 : 0);
      const bool perwidth = !e.startwidths.empty() || !e.endwidths.empty();
      if (!perwidth) w.dxfReal(43, e.constantwidth);
      if (at(e, 0).z != 0) w.dxfReal(38, at(e, 0).z);
      thickness(w, e);
      for (std::size_t i = 0; i < e.points.size(); ++i) {
        w.dxfReal(10, e.points[i].x);
        w.dxfReal(20, e.points[i].y);
        if (perwidth) {
          w.dxfReal(40, nth(e.startwidths, i));
          w.dxfReal(41, nth(e.endwidths, i));
        }
        if (nth(e.bulges, i) != 0) w.dxfReal(42, nth(e.bulges, i));
      }
      plane(w, e);
      writexdata(w, e.xdata, &with);
      break;
    }
    case entitykind::polyline:
    case entitykind::polyline3d: {
      const bool three = e.kind == entitykind::polyline3d;
      header(w, "POLYLINE", e.handle, parent, e, three ? "AcDb3dPolyline" : "AcDb2dPolyline", paper, with, xd);
      w.dxfInt(66, 1);
      xyz(w, 10, point{});
      w.dxfInt(70, (e.closed ? 1 : 0) | (three ? 8 : 0));
      if (!three && e.constantwidth != 0) {
        w.dxfReal(40, e.constantwidth);
        w.dxfReal(41, e.constantwidth);
      }
      thickness(w, e);
      plane(w, e);
      // Extended data belong to the polyline's header, before its vertices.
      writexdata(w, e.xdata, &with);
      const unsigned long owner = handlenumber(e.handle);
      std::string spare8;
      const std::string_view layer = tablename(e.layer, spare8, &doc);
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
        if (e.ties && i < e.ties->vertexxdata.size()) writexdata(w, e.ties->vertexxdata[i], &with);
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
      header(w, "CIRCLE", e.handle, parent, e, "AcDbCircle", paper, with, xd);
      thickness(w, e);
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.radius);
      plane(w, e);
      writexdata(w, e.xdata, &with);
      break;
    case entitykind::arc:
      header(w, "ARC", e.handle, parent, e, "AcDbCircle", paper, with, xd);
      thickness(w, e);
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.radius);
      plane(w, e);
      w.dxfString(100, "AcDbArc");
      w.dxfReal(50, e.startangle * degrees);
      w.dxfReal(51, e.endangle * degrees);
      writexdata(w, e.xdata, &with);
      break;
    case entitykind::ellipse:
      header(w, "ELLIPSE", e.handle, parent, e, "AcDbEllipse", paper, with, xd);
      xyz(w, 10, at(e, 0));
      xyz(w, 11, e.majoraxis);
      w.dxfReal(40, e.ratio);
      w.dxfReal(41, e.startangle);
      w.dxfReal(42, e.endangle == 0 && e.startangle == 0 ? 6.283185307179586 : e.endangle);
      plane(w, e);
      writexdata(w, e.xdata, &with);
      break;
    case entitykind::text:
      header(w, "TEXT", e.handle, parent, e, "AcDbText", paper, with, xd);
      thickness(w, e);
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.height);
      w.dxfString(1, e.text);
      w.dxfReal(50, e.rotation * degrees);
      w.dxfReal(41, e.scalefactor);
      if (e.oblique != 0) w.dxfReal(51, e.oblique * degrees);
      {
        std::string spare7;
        w.put(7, e.style.empty() ? std::string_view("Standard") : tablename(e.style, spare7, &doc));
      }
      if (e.generation != 0) w.dxfInt(71, e.generation);
      w.dxfInt(72, e.halign);
      if (e.halign != 0 || e.valign != 0) xyz(w, 11, e.alignment);
      plane(w, e);
      w.dxfString(100, "AcDbText");
      w.dxfInt(73, e.valign);
      writexdata(w, e.xdata, &with);
      break;
    case entitykind::mtext: {
      header(w, "MTEXT", e.handle, parent, e, "AcDbMText", paper, with, xd);
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.height);
      // What it was read with beyond the model (its width, attachment, flow, spacing and
      // background), as read; the program's own notes hang from their top left corner.
      bool attached = false;
      // Its columns (an embedded object, from its 101 on) go after its own groups.
      std::size_t embedded = 0;
      if (e.kept)
        for (const dxfgroup& g : e.kept->groups) {
          if (g.code == 101) break;
          ++embedded;
          if (g.code != 430) {
            w.dxfString(g.code, g.value);
            attached = attached || g.code == 71;
          }
        }
      if (!attached) w.dxfInt(71, 1);
      writemtexttext(w, e.text);
      {
        std::string spare7;
        w.put(7, e.style.empty() ? std::string_view("Standard") : tablename(e.style, spare7, &doc));
      }
      plane(w, e);
      if (e.kept || !(e.extrusion == point{0, 0, 1})) {
        // A note from elsewhere, or of another plane, by its direction in the drawing (an angle
        // would be taken in its plane by some readers and in the drawing's by others).
        xyz(w, 11, point{std::cos(e.rotation), std::sin(e.rotation), 0});
      } else {
        w.dxfReal(50, e.rotation * degrees);
      }
      if (e.kept)
        for (std::size_t i = embedded; i < e.kept->groups.size(); ++i) w.put(e.kept->groups[i].code, e.kept->groups[i].value);
      writexdata(w, e.xdata, &with);
      break;
    }
    case entitykind::leader: {
      // Its note, when the save writes it with that handle in the leader's space and it is of the
      // kind the leader says (0 an MTEXT, 1 a TOLERANCE, 2 a block reference).
      const entity* note = nullptr;
      if (!e.annotation.empty() && parent == modelspacerecord && !paper) note = doc.bykey(e.annotation);
      if (!e.annotation.empty() && paper)
        if (const auto it = with.paper.find(e.annotation); it != with.paper.end()) note = it->second;
      if (note) {
        const bool fits = e.annotationtype == 0   ? note->kind == entitykind::mtext
                          : e.annotationtype == 1 ? note->kind == entitykind::kept && note->kept && note->kept->type == "TOLERANCE"
                          : e.annotationtype == 2 ? note->kind == entitykind::blockref && doc.block(note->blockname)
                                                  : false;
        if (!fits) note = nullptr;
      }
      header(w, "LEADER", e.handle, parent, e, "AcDbLeader", paper, with, xd);
      w.dxfString(3, keptdimstyle(doc, e.style) ? e.style : "Standard");
      w.dxfInt(71, (e.leadertype & 2) ? 1 : 0);
      w.dxfInt(72, e.leadertype & 1);
      w.dxfInt(73, note ? e.annotationtype : 3);
      w.dxfInt(74, 1);
      w.dxfInt(75, 0);
      w.dxfReal(40, 0);
      w.dxfReal(41, 0);
      w.dxfInt(76, static_cast<int>(e.points.size()));
      for (const point& p : e.points) xyz(w, 10, p);
      if (note) w.put(340, note->handle);
      plane(w, e);
      // The leader's own arrow size is a dimension-style override, as CAD applications keep it:
      // in the overrides read with it (kept whole), or alone after the other applications' data.
      if (const auto acad = e.xdata.find("ACAD"); acad != e.xdata.end() && e.arrowsize > 0) {
        std::map<std::string, xdatalist> x = e.xdata;
        xdatalist& l = x["ACAD"];
        bool given = false;
        for (std::size_t i = 0; i + 1 < l.size(); ++i)
          if (l[i].code == 1070 && l[i].number == 41 && l[i + 1].code == 1040) l[i + 1].number = e.arrowsize, given = true;
        if (!given && !l.empty() && l.front().text == "DSTYLE" && l.size() >= 2 && l[1].text == "{")
          l.insert(l.begin() + 2, {{1070, "", 41}, {1040, "", e.arrowsize}});
        writexdata(w, x, &with);
      } else {
        writexdata(w, e.xdata, &with);
        if (e.arrowsize > 0 && !e.xdata.count("ACAD")) writexdata(w, {{"ACAD", leaderoverride(e.arrowsize)}});
      }
      break;
    }
    case entitykind::blockref: {
      // Written only when the file holds its block (dxftext checks), by the block's own name;
      // the scales and rotation, and the attributes read with it.
      const blockdef* b = doc.block(e.blockname);
      const bool attributes = e.kept && !e.kept->followers.empty();
      // An array of copies is a reference of its own subclass with its counts and spacings.
      const bool array = e.columns > 1 || e.rows > 1;
      header(w, "INSERT", e.handle, parent, e, array ? "AcDbMInsertBlock" : "AcDbBlockReference", paper, with, xd);
      if (attributes) w.dxfInt(66, 1);
      w.dxfString(2, b ? b->name : e.blockname);
      xyz(w, 10, at(e, 0));
      w.dxfReal(41, e.scale.x);
      w.dxfReal(42, e.scale.y);
      w.dxfReal(43, e.scale.z);
      w.dxfReal(50, e.rotation * degrees);
      if (array) {
        w.dxfInt(70, e.columns);
        w.dxfInt(71, e.rows);
        w.dxfReal(44, e.columnspacing);
        w.dxfReal(45, e.rowspacing);
      }
      plane(w, e);
      writexdata(w, e.xdata, &with);
      if (attributes) writefollowers(w, e, spare, paper, with);
      break;
    }
    case entitykind::kept:
      // As it was read: its groups (its extended data among them) and what follows it.
      if (!e.kept) break;
      w.dxfString(0, e.kept->type);
      w.dxfHex(5, static_cast<int>(handlenumber(e.handle)));
      writereactors(w, e, with);
      if (xd) {
        w.put(102, "{ACAD_XDICTIONARY");
        w.dxfHex(360, static_cast<int>(xd));
        w.put(102, "}");
      }
      w.dxfHex(330, static_cast<int>(parent));
      writegroups(w, e.kept->groups, &e.layer, paper, &with.images, e.kept->type == "VIEWPORT" ? &with.layers : nullptr, &with);
      if (e.kept->type == "POLYLINE") writefollowers(w, e, spare, paper, with);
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

}  // namespace platform::cad::dxf
