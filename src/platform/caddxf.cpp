// DXF R2000 files of the drawing: the tables and blocks that a strict reader needs come from
// dxflib's writer; the entities are written group by group so each keeps its own handle (the
// callout records name entities by handle) and its owner. Reading goes through dxflib's parser.
#include <dxflib/dl_creationadapter.h>
#include <dxflib/dl_dxf.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/cad.h"
#include "platform/paths.h"

namespace platform::cad {

namespace {

constexpr double degrees = 180.0 / 3.14159265358979323846;
constexpr unsigned long modelspacerecord = 0x1F;  // the block record dxflib writes for *Model_Space

unsigned long handlenumber(const std::string& h) {
  try {
    return std::stoul(h, nullptr, 16);
  } catch (...) {
    return 0;
  }
}

void writexdata(DL_WriterA& w, const entity& e) {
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

void header(DL_WriterA& w, const char* type, const std::string& handle, unsigned long owner, const entity& e,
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

void xyz(DL_WriterA& w, int code, const point& p) {
  w.dxfReal(code, p.x);
  w.dxfReal(code + 10, p.y);
  w.dxfReal(code + 20, p.z);
}

point at(const entity& e, std::size_t i) { return i < e.points.size() ? e.points[i] : point{}; }
double nth(const std::vector<double>& v, std::size_t i) { return i < v.size() ? v[i] : 0.0; }

void writeentity(DL_WriterA& w, const entity& e, unsigned long& spare) {
  switch (e.kind) {
    case entitykind::line:
      header(w, "LINE", e.handle, modelspacerecord, e, "AcDbLine");
      xyz(w, 10, at(e, 0));
      xyz(w, 11, at(e, 1));
      writexdata(w, e);
      break;
    case entitykind::lwpolyline: {
      header(w, "LWPOLYLINE", e.handle, modelspacerecord, e, "AcDbPolyline");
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
      header(w, "POLYLINE", e.handle, modelspacerecord, e, three ? "AcDb3dPolyline" : "AcDb2dPolyline");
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
      header(w, "CIRCLE", e.handle, modelspacerecord, e, "AcDbCircle");
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.radius);
      writexdata(w, e);
      break;
    case entitykind::arc:
      header(w, "ARC", e.handle, modelspacerecord, e, "AcDbCircle");
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.radius);
      w.dxfString(100, "AcDbArc");
      w.dxfReal(50, e.startangle * degrees);
      w.dxfReal(51, e.endangle * degrees);
      writexdata(w, e);
      break;
    case entitykind::ellipse:
      header(w, "ELLIPSE", e.handle, modelspacerecord, e, "AcDbEllipse");
      xyz(w, 10, at(e, 0));
      xyz(w, 11, e.majoraxis);
      w.dxfReal(40, e.ratio);
      w.dxfReal(41, e.startangle);
      w.dxfReal(42, e.endangle == 0 && e.startangle == 0 ? 6.283185307179586 : e.endangle);
      writexdata(w, e);
      break;
    case entitykind::text:
      header(w, "TEXT", e.handle, modelspacerecord, e, "AcDbText");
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
      header(w, "MTEXT", e.handle, modelspacerecord, e, "AcDbMText");
      xyz(w, 10, at(e, 0));
      w.dxfReal(40, e.height);
      w.dxfInt(71, 1);
      w.dxfString(1, e.text);
      w.dxfString(7, e.style.empty() ? "Standard" : e.style);
      w.dxfReal(50, e.rotation * degrees);
      writexdata(w, e);
      break;
    case entitykind::leader:
      header(w, "LEADER", e.handle, modelspacerecord, e, "AcDbLeader");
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
    default:
      // Block references and the other kinds are never made by the program; nothing is
      // written for them rather than a reference to a block the file does not hold.
      break;
  }
}

// Reads the parser's callbacks into a document.
class reader : public DL_CreationAdapter {
 public:
  explicit reader(document& d) : doc(d) {}
  document& doc;
  std::string entitytype;  // the DXF name of the entity being read
  std::string previoustype;  // the one before: the parser adds an entity when the next begins
  std::map<std::string, xdatalist> pending;
  std::string pendingapp;
  entity* polyline = nullptr;
  entity* leader = nullptr;

  // The widths dxflib does not hand over, gathered from the raw groups of the entity being
  // read (current) and of the one the parser is about to add (previous).
  struct widths {
    double constant = 0, start = 0, end = 0;
    bool hasconstant = false, hasstart = false, hasend = false;
    std::vector<double> starts, ends;  // per vertex of a lightweight polyline
  };
  widths current, previous;

  void processCodeValuePair(unsigned int code, const std::string& value) override {
    if (code == 0) {
      previoustype = entitytype;
      entitytype = value;
      previous = std::move(current);
      current = widths{};
      return;
    }
    if (entitytype != "LWPOLYLINE" && entitytype != "POLYLINE" && entitytype != "VERTEX") return;
    double v = 0;
    try {
      v = std::stod(value);
    } catch (...) {
      return;
    }
    if (code == 43) {
      current.constant = v;
      current.hasconstant = true;
    } else if (code == 40) {
      current.start = v;
      current.hasstart = true;
      current.starts.push_back(v);
    } else if (code == 41) {
      current.end = v;
      current.hasend = true;
      current.ends.push_back(v);
    }
  }
  entity base(entitykind k) {
    entity e;
    e.kind = k;
    const DL_Attributes& a = getAttributes();
    char buf[16];
    std::snprintf(buf, sizeof buf, "%X", a.getHandle() < 0 ? 0 : a.getHandle());
    e.handle = a.getHandle() < 0 ? std::string() : std::string(buf);
    e.layer = a.getLayer().empty() ? "0" : a.getLayer();
    e.color = a.getColor();
    e.xdata = std::move(pending);
    pending.clear();
    pendingapp.clear();
    return e;
  }
  entity& add(entity e) {
    for (const auto& [app, list] : e.xdata) doc.registerapp(app);
    return doc.add(std::move(e));
  }

  void addXDataApp(const std::string& app) override {
    pendingapp = app;
    pending[app];
  }
  void addXDataString(int code, const std::string& value) override {
    pending[pendingapp].push_back({static_cast<std::int16_t>(code), value, 0});
  }
  void addXDataReal(int code, double value) override {
    pending[pendingapp].push_back({static_cast<std::int16_t>(code), "", value});
  }
  void addXDataInt(int code, int value) override {
    pending[pendingapp].push_back({static_cast<std::int16_t>(code), "", static_cast<double>(value)});
  }

  // Extended data of a table record belong to it, not to the first entity after the tables.
  void droppending() {
    pending.clear();
    pendingapp.clear();
  }
  void addLayer(const DL_LayerData& d) override {
    droppending();
    layer& l = doc.addlayer(d.name);
    const int c = getAttributes().getColor();
    l.color = std::abs(c);
    l.on = c >= 0 && !(d.flags & 1);
  }
  void addTextStyle(const DL_StyleData& d) override {
    // The font file is group 3, or (as dxflib writes it) the first text of ACAD's data.
    std::string font = d.primaryFontFile;
    if (font.empty())
      if (const auto it = pending.find("ACAD"); it != pending.end())
        for (const xdatum& x : it->second)
          if (x.code == 1000) {
            font = x.text;
            break;
          }
    droppending();
    if (d.name.empty()) return;
    textstyle& s = doc.addstyle(d.name);
    s.height = d.fixedTextHeight;
    s.lastheight = d.lastHeightUsed;
    s.widthfactor = d.widthFactor;
    s.font = font;
  }
  void addLine(const DL_LineData& d) override {
    entity e = base(entitykind::line);
    e.points = {{d.x1, d.y1, d.z1}, {d.x2, d.y2, d.z2}};
    add(std::move(e));
  }
  void addArc(const DL_ArcData& d) override {
    entity e = base(entitykind::arc);
    e.points = {{d.cx, d.cy, d.cz}};
    e.radius = d.radius;
    e.startangle = d.angle1 / degrees;
    e.endangle = d.angle2 / degrees;
    add(std::move(e));
  }
  void addCircle(const DL_CircleData& d) override {
    entity e = base(entitykind::circle);
    e.points = {{d.cx, d.cy, d.cz}};
    e.radius = d.radius;
    add(std::move(e));
  }
  void addEllipse(const DL_EllipseData& d) override {
    entity e = base(entitykind::ellipse);
    e.points = {{d.cx, d.cy, d.cz}};
    e.majoraxis = {d.mx, d.my, d.mz};
    e.ratio = d.ratio;
    e.startangle = d.angle1;
    e.endangle = d.angle2;
    add(std::move(e));
  }
  void addPolyline(const DL_PolylineData& d) override {
    entitykind k = entitykind::lwpolyline;
    if (previoustype == "POLYLINE") k = (d.flags & 8) ? entitykind::polyline3d : entitykind::polyline;
    entity e = base(k);
    e.closed = (d.flags & 1) != 0;
    if (k == entitykind::lwpolyline) {
      if (previous.hasconstant) e.constantwidth = previous.constant;
      if (!previous.starts.empty() || !previous.ends.empty()) {
        e.startwidths = previous.starts;
        e.endwidths = previous.ends;
      }
    } else if (previous.hasstart) {
      e.constantwidth = previous.start;
    }
    polyline = &add(std::move(e));
  }
  void addVertex(const DL_VertexData& d) override {
    if (!polyline) return;
    polyline->points.push_back({d.x, d.y, d.z});
    polyline->bulges.push_back(d.bulge);
    if (polyline->kind != entitykind::lwpolyline && (previous.hasstart || previous.hasend)) {
      const std::size_t n = polyline->points.size();
      polyline->startwidths.resize(n, 0);
      polyline->endwidths.resize(n, 0);
      polyline->startwidths[n - 1] = previous.start;
      polyline->endwidths[n - 1] = previous.end;
    }
  }
  void endSequence() override { polyline = nullptr; }
  void addText(const DL_TextData& d) override {
    entity e = base(entitykind::text);
    e.points = {{d.ipx, d.ipy, d.ipz}};
    e.alignment = {d.apx, d.apy, d.apz};
    e.height = d.height;
    e.scalefactor = d.xScaleFactor;
    e.halign = static_cast<std::int16_t>(d.hJustification);
    e.valign = static_cast<std::int16_t>(d.vJustification);
    e.text = d.text;
    e.style = d.style;
    e.rotation = d.angle;
    add(std::move(e));
  }
  void addMText(const DL_MTextData& d) override {
    entity e = base(entitykind::mtext);
    e.points = {{d.ipx, d.ipy, d.ipz}};
    e.height = d.height;
    e.text = d.text;
    e.style = d.style;
    e.rotation = d.angle;
    add(std::move(e));
  }
  void addLeader(const DL_LeaderData& d) override {
    entity e = base(entitykind::leader);
    e.leadertype = static_cast<std::int16_t>((d.arrowHeadFlag ? 2 : 0) | (d.leaderPathType ? 1 : 0));
    // The arrow size override written with the leader: (1070 41, 1040 size) in ACAD's DSTYLE.
    const auto acad = e.xdata.find("ACAD");
    if (acad != e.xdata.end() && !acad->second.empty() && acad->second.front().text == "DSTYLE") {
      const xdatalist& l = acad->second;
      for (std::size_t i = 0; i + 1 < l.size(); ++i)
        if (l[i].code == 1070 && l[i].number == 41 && l[i + 1].code == 1040) e.arrowsize = l[i + 1].number;
      e.xdata.erase(acad);
    }
    leader = &add(std::move(e));
  }
  void addLeaderVertex(const DL_LeaderVertexData& d) override {
    if (leader) leader->points.push_back({d.x, d.y, d.z});
  }
};

}  // namespace

fileresult savedxf(const document& doc, const std::string& winpath) {
  bool ok = true;
  const std::string target = hostpath(winpath, &ok);
  if (!ok || target.empty()) return fileresult::failure("The drawing cannot be saved as " + winpath);
  // Written next to the target and moved over it, so a failed save leaves the old drawing.
  const std::string temp = target + ".tmp" + std::to_string(::getpid());
  {
    DL_Dxf dxf;
    DL_WriterA* w = dxf.out(temp.c_str(), DL_Codes::AC1015);
    if (!w) return fileresult::failure("The drawing cannot be written: " + winpath);
    dxf.writeHeader(*w);
    w->sectionEnd();
    w->sectionTables();
    dxf.writeVPort(*w);
    w->tableLinetypes(3);
    dxf.writeLinetype(*w, DL_LinetypeData("BYBLOCK", "", 0, 0, 0.0));
    dxf.writeLinetype(*w, DL_LinetypeData("BYLAYER", "", 0, 0, 0.0));
    dxf.writeLinetype(*w, DL_LinetypeData("CONTINUOUS", "Solid line", 0, 0, 0.0));
    w->tableEnd();
    w->tableLayers(static_cast<int>(doc.layers.size()));
    for (const layer& l : doc.layers)
      dxf.writeLayer(*w, DL_LayerData(l.name, 0), DL_Attributes("", l.on ? l.color : -l.color, -1, -1, "CONTINUOUS"));
    w->tableEnd();
    w->tableStyle(static_cast<int>(doc.textstyles.size()));
    for (const textstyle& s : doc.textstyles)
      dxf.writeStyle(*w, DL_StyleData(s.name, 0, s.height, s.widthfactor, 0.0, 0, s.lastheight, s.font, ""));
    w->tableEnd();
    dxf.writeView(*w);
    dxf.writeUcs(*w);
    w->tableAppid(static_cast<int>(doc.registeredapps.size()));
    for (const std::string& a : doc.registeredapps) dxf.writeAppid(*w, a);
    w->tableEnd();
    dxf.writeDimStyle(*w, 1, 1, 1, 1, 1);
    dxf.writeBlockRecord(*w);
    w->tableEnd();
    w->sectionEnd();
    w->sectionBlocks();
    dxf.writeBlock(*w, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*w, "*Model_Space");
    dxf.writeBlock(*w, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*w, "*Paper_Space");
    dxf.writeBlock(*w, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
    dxf.writeEndBlock(*w, "*Paper_Space0");
    w->sectionEnd();
    w->sectionEntities();
    // Vertex and end-of-sequence records need handles of their own, above every entity's.
    unsigned long spare = std::max<unsigned long>(0x10000, handlenumber(doc.nexthandle()) + 1);
    for (const std::string& h : doc.order())
      if (const entity* e = doc.byhandle(h)) writeentity(*w, *e, spare);
    w->sectionEnd();
    dxf.writeObjects(*w);
    dxf.writeObjectsEnd(*w);
    w->dxfEOF();
    w->close();
    delete w;
  }
  std::error_code ec;
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return fileresult::failure("The drawing cannot be saved as " + winpath);
  }
  return fileresult::success();
}

fileresult opendxf(const std::string& winpath, document& doc) {
  bool ok = true;
  const std::string source = hostpath(winpath, &ok);
  if (!ok || source.empty() || !std::filesystem::is_regular_file(source))
    return fileresult::failure("The drawing " + winpath + " does not exist");
  // The parser takes any text for an empty drawing; a file that is no whole DXF file (its
  // first line a group code, its last group the end of file) is refused, so it is never
  // saved over as an empty drawing.
  {
    std::ifstream in(source, std::ios::binary);
    std::string first, lastpair[2], lineread;
    bool any = false;
    while (std::getline(in, lineread)) {
      while (!lineread.empty() && (lineread.back() == '\r' || lineread.back() == ' ')) lineread.pop_back();
      const std::size_t start = lineread.find_first_not_of(' ');
      lineread = start == std::string::npos ? std::string() : lineread.substr(start);
      if (!any) first = lineread;
      any = true;
      if (lineread.empty()) continue;
      lastpair[0] = lastpair[1];
      lastpair[1] = lineread;
    }
    const bool code = !first.empty() && first.find_first_not_of("0123456789") == std::string::npos;
    if (!code || lastpair[0] != "0" || lastpair[1] != "EOF")
      return fileresult::failure("The drawing " + winpath + " is not a DXF drawing");
  }
  document fresh(namepart(winpath));
  fresh.path = winpath;
  // The tables are read into a fresh document, so its default layer and style are replaced by
  // the file's where it has them.
  reader r(fresh);
  DL_Dxf dxf;
  if (!dxf.in(source, &r)) return fileresult::failure("The drawing " + winpath + " cannot be read");
  fresh.modified = false;
  doc = std::move(fresh);
  return fileresult::success();
}

}  // namespace platform::cad
