// Reading a DXF drawing's entities and blocks: each made into the program's entity, or kept as
// read, and delivered to its space or block.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <memory>
#include <optional>

#include "platform/caddxfreader.h"

namespace platform::cad::dxf {

entity groupreader::base(entitykind k) {
  entity e;
  e.kind = k;
  e.layer = "0";
  e.color = 256;
  bool handled = false;  // the handle is the first 5 (as the file's handle is taken); any other is kept as read
  for (std::size_t i = 0, n = bodyend(); i < n; ++i) {
    const auto& [gc, v] = groups_[i];
    if (gc == 5 && !handled) {
      handled = true;
      // Its reactors follow its handle (among its application groups, before its owner).
      for (std::size_t j = i + 1; j < n && groups_[j].first == 102 && groups_[j].second.starts_with('{'); ++j) {
        const bool reactors = groups_[j].second == "{ACAD_REACTORS";
        for (++j; j < n && !(groups_[j].first == 102 && groups_[j].second == "}"); ++j)
          if (reactors && groups_[j].first == 330) ties(e).reactors.push_back(upperhandle(groups_[j].second));
        i = j;
      }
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
      e.layer = tablename(v, table::layers);
    } else if (gc == 62) {
      e.color = integer(v);
    } else if (gc == 6) {
      if (upper(v) != "BYLAYER") e.linetype = std::string(v);
    } else if (gc == 48) {
      e.linetypescale = real(v);
    } else if (gc == 370) {
      e.lineweight = static_cast<std::int16_t>(std::clamp(integer(v), -3, 211));
    } else if (gc == 420) {
      e.truecolor = integer(v) & 0xFFFFFF;
    } else if (gc == 440) {
      e.transparency = integer(v);
    } else if (gc == 430) {
      extras(e).groups.push_back({430, std::string(v)});
    } else if (gc == 39) {
      e.thickness = real(v);
    } else if (gc == 210 || gc == 220 || gc == 230) {
      setpoint(e.extrusion, gc, 210, real(v));
    }
  }
  e.xdata = xdata();
  return e;
}

bool groupreader::commongroup(int gc) {
  return gc == 5 || gc == 6 || gc == 8 || gc == 39 || gc == 48 || gc == 62 || gc == 67 || gc == 370 || gc == 420 ||
         gc == 430 || gc == 440;
}

keptentity& groupreader::extras(entity& e) {
  if (!e.kept) e.kept = std::make_shared<keptentity>();
  return const_cast<keptentity&>(*e.kept);
}

bool groupreader::inpaper() const {
  if (paperblock_) return true;
  if (block_ || !paperflag_) return false;
  for (std::size_t i = 0, n = bodyend(); i < n; ++i)
    if (groups_[i].first == 67) return integer(groups_[i].second) == 1;
  return false;
}

entity* groupreader::deliver(entity&& e, bool paper, const std::string& dictionary) {
  // (An application without data is not written back, so not registered.)
  for (const auto& [app, list] : e.xdata)
    if (!list.empty()) registerapp(app);
  if (block_) {
    // An entity of a block definition belongs to the block, not to the model space; its
    // handle (and so a leader's link by handle) is given again when the drawing is written:
    // what names it by handle cannot follow, and the detailer is told.
    if (!e.annotation.empty()) ++blocklinks_;
    if (!dictionary.empty()) ++blockdictionaries_;
    if (!filehandle_.empty()) blockhandles_.insert(filehandle_);
    e.handle.clear();
    e.annotation.clear();
    block_->entities.push_back(std::move(e));
    return nullptr;
  }
  if (paper) {
    // A paper space entity keeps its handle (what links to it names it so) when it is its own;
    // one without (taken, or below the writer's own) gets one once the read is done.
    if (!e.handle.empty() && !paperhandles_.insert(e.handle).second) e.handle.clear();
    if (e.handle.empty()) placehold(e, filehandle_);
    if (!dictionary.empty() && !e.handle.empty()) extended_.emplace_back(e.handle, dictionary);
    const bool first = !paperblock_ || paperblockname_ == "*PAPER_SPACE" || paperblockname_ == "$PAPER_SPACE";
    (first ? doc_.paperspace : paperblocks_[paperblockname_]).push_back(std::move(e));
    return nullptr;
  }
  entity* put = &doc_.add(std::move(e));
  if (!dictionary.empty()) extended_.emplace_back(put->handle, dictionary);
  return put;
}

std::string groupreader::extensiondictionary() const {
  for (std::size_t i = 0, n = bodyend(); i < n && groups_[i].first != 100; ++i)
    if (groups_[i].first == 102 && groups_[i].second == "{ACAD_XDICTIONARY")
      for (std::size_t j = i + 1; j < n && groups_[j].first != 102; ++j)
        if (groups_[j].first == 360) return upperhandle(groups_[j].second);
  return {};
}

bool groupreader::indrawing(entity& e) {
  point& x = e.extrusion;
  if (x == point{0, 0, 1} || !planecoordinates(e.kind)) return true;
  if (std::fabs(x.x) > 1e-12 || std::fabs(x.y) > 1e-12 || x.z == 0) return false;
  x = {0, 0, x.z < 0 ? -1.0 : 1.0};
  if (x.z < 0) turnplane(e);
  return true;
}

void groupreader::add(entity&& e) {
  if (!indrawing(e)) return keep();  // kept as read, where it was drawn
  filehandle_ = filehandle();
  entity* put = deliver(std::move(e), inpaper(), extensiondictionary());
  if (!put) return;
  // A leader names its note by the note's handle in the file, which the read may have changed.
  for (std::size_t i = 0, n = bodyend(); i < n; ++i)
    if (groups_[i].first == 5) {
      if (std::string file = upperhandle(groups_[i].second); file != put->handle) movedhandles_.emplace(std::move(file), put->handle);
      break;
    }
  if (!put->annotation.empty()) annotated_.push_back(put->handle);
}

bool groupreader::planar() {
  entity probe = base(entitykind::circle);
  return indrawing(probe);
}

void groupreader::hold(entity e, std::shared_ptr<keptentity> k) {
  pendingpaper_ = inpaper();
  pendingdictionary_ = extensiondictionary();
  pendinghandle_ = filehandle();
  if (!k && e.kind == entitykind::blockref && e.kept) k = std::const_pointer_cast<keptentity>(e.kept);
  pending_ = std::move(e);
  pendingkept_ = std::move(k);
}

std::vector<dxfgroup> groupreader::keptgroups(std::string_view type, bool owned) {
  std::vector<dxfgroup> out;
  out.reserve(groups_.size());
  bool marked = false, owner = false;
  int flags = 0;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const auto& [gc, v] = groups_[i];
    if (applicationgroups(i)) continue;
    if (gc == 5 && out.empty()) continue;
    if (gc == 330 && !owner && !marked && owned) {
      owner = true;
      continue;
    }
    if (gc == 67) continue;
    if (gc == 100) marked = true;
    if (gc == 70) flags = integer(v);
    if (isrealcode(gc)) (void)real(v);
    if (gc == 8) out.push_back({gc, tablename(v, table::layers)});
    else if ((gc == 331 || gc == 341) && type == "VIEWPORT") {
      // A frozen layer, by its name: the save gives the layers handles of its own.
      if (const auto it = layerhandles_.find(upperhandle(v)); it != layerhandles_.end()) out.push_back({gc, it->second});
    }
    else if (gc == 2 && (type == "DIMENSION" || type == "ACAD_TABLE")) out.push_back({gc, tablename(v, table::blocks)});
    else out.push_back({gc, std::string(v)});
  }
  if (marked) return out;
  // An R12 entity: the groups in the order of the subclasses an R2000 reader expects.
  return withsubclasses(type, flags, std::move(out));
}

void groupreader::makeentity(std::size_t n) {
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
    if (xdatastart_ < groups_.size()) {
      // Its extended data (the polyline's own comes before its vertices).
      auto& vertices = ties(pl).vertexxdata;
      vertices.resize(pl.points.size());
      vertices.back() = xdata();
      for (const auto& [app, list] : vertices.back())
        if (!list.empty()) registerapp(app);
    }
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
      if (std::string dictionary = extensiondictionary(); !dictionary.empty())
        attribdictionaries_.emplace_back(pendingkept_, pendingkept_->followers.size() - 1, std::move(dictionary));
    }
    return;
  }
  flush();
  if (kind_ == object::kseqend) return;
  if (kind_ == object::kblock) {
    std::string name, path, description;
    point base;
    int flags = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 2) name = std::string(v);
      else if (gc == 10 || gc == 20 || gc == 30) setpoint(base, gc, 10, real(v));
      else if (gc == 70) flags = integer(v);
      else if (gc == 1) path = std::string(v);
      else if (gc == 4) description = std::string(v);
    }
    std::string upper = name;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // The model space's block holds what the model space does; a paper space's block, the
    // paper space; any other block (anonymous ones too) its own definition.
    paperblock_ = upper.starts_with("*PAPER_SPACE") || upper.starts_with("$PAPER_SPACE");
    paperblockname_ = paperblock_ ? upper : std::string();
    block_ = name.empty() || isspaceblock(upper) ? nullptr : doc_.addblock(tablename(name, table::blocks));
    if (block_) {
      // A block defined again takes the later definition (and the detailer is told).
      if (!definedblocks_.insert(groupreader::upper(block_->name)).second) redefined_.insert(block_->name);
      block_->base = base;
      block_->entities.clear();
      block_->flags = static_cast<std::int16_t>(flags & 0x7F);
      block_->xrefpath = path;
      block_->xdata = xdata();
      for (const auto& [app, list] : block_->xdata)
        if (!list.empty()) registerapp(app);
      if (const auto it = recordxdata_.find(groupreader::upper(block_->name)); it != recordxdata_.end()) block_->recordxdata = it->second;
      if (const auto it = recordgroups_.find(groupreader::upper(block_->name)); it != recordgroups_.end()) block_->recordgroups = it->second;
      block_->description = description;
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
      else if (gc == 2) e.blockname = tablename(v, table::blocks);
      else if (gc == 41) e.scale.x = real(v);
      else if (gc == 42) e.scale.y = real(v);
      else if (gc == 43) e.scale.z = real(v);
      else if (gc == 50) e.rotation = real(v) / degrees;
      else if (gc == 66) attributes = integer(v) != 0;
      else if (gc == 70) e.columns = static_cast<std::int16_t>(std::clamp(integer(v), 1, 32767));
      else if (gc == 71) e.rows = static_cast<std::int16_t>(std::clamp(integer(v), 1, 32767));
      else if (gc == 44) e.columnspacing = real(v);
      else if (gc == 45) e.rowspacing = real(v);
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
    double elevation = 0;  // every vertex's z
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
        if (gc == 38) elevation = real(v);
        else if (isrealcode(gc)) (void)real(v);
        continue;
      } else if (gc == 20) e.points.back().y = real(v);
      else if (gc == 42) e.bulges.back() = real(v);
      else if (gc == 40) widths(), e.startwidths.back() = real(v);
      else if (gc == 41) widths(), e.endwidths.back() = real(v);
    }
    if (elevation != 0)
      for (point& p : e.points) p.z = elevation;
    add(std::move(e));
  } else if (kind_ == object::kpolyline) {
    int flags = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (groups_[i].first == 70) flags = integer(groups_[i].second);
    if ((flags & (16 | 64)) || (!(flags & 8) && !planar())) {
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
      else if (gc == 51) e.oblique = real(v) / degrees;
      else if (gc == 71) e.generation = static_cast<std::int16_t>(integer(v));
      else if (gc == 72) e.halign = static_cast<std::int16_t>(integer(v));
      else if (gc == 73) e.valign = static_cast<std::int16_t>(integer(v));
      else if (gc == 1) e.text = std::string(v);
      else if (gc == 7) e.style = tablename(v, table::styles);
      else if (gc == 50) e.rotation = real(v) / degrees;
    }
    add(std::move(e));
  } else if (kind_ == object::kmtext) {
    entity e = base(entitykind::mtext);
    e.points.assign(1, point{});
    e.style = "STANDARD";
    std::string chunks, last;
    double dx = 0, dy = 0;
    bool angle = false, direction = false, own = false;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 101) {
        // Its columns, an object of their own embedded in it up to its extended data: kept
        // as read, its groups never taken for the note's.
        for (std::size_t k = i; k < n; ++k) {
          if (isrealcode(groups_[k].first)) (void)real(groups_[k].second);
          extras(e).groups.push_back({groups_[k].first, std::string(groups_[k].second)});
        }
        break;
      }
      if (gc == 100) own = v == "AcDbMText";
      if (gc == 10 || gc == 20 || gc == 30) setpoint(e.points[0], gc, 10, real(v));
      else if (gc == 40) e.height = real(v);
      else if (gc == 3) chunks += v;
      else if (gc == 1) last = std::string(v);
      else if (gc == 7) e.style = tablename(v, table::styles);
      else if (gc == 50) e.rotation = real(v) / degrees, angle = true;
      else if (gc == 11) dx = real(v), direction = true;
      else if (gc == 21) dy = real(v), direction = true;
      else if (own && gc != 31 && gc != 100 && !(gc >= 210 && gc <= 230) && !commongroup(gc)) {
        // Its width, attachment, flow, line spacing, background and columns: kept as read.
        if (isrealcode(gc)) (void)real(v);
        extras(e).groups.push_back({gc, std::string(v)});
      }
    }
    // The direction given, or else the angle (of the drawing's plane, as readers take it).
    const bool directed = direction && (dx != 0 || dy != 0);
    if (directed) e.rotation = std::atan2(dy, dx);
    else if (!angle) e.rotation = 0;
    // Hung from its top left corner and given by its angle, it is a note as the program writes
    // its own: nothing of it is kept beyond the model (so it is written back so).
    if (e.kept && !direction && e.kept->groups.size() == 1 && e.kept->groups[0].code == 71 && integer(e.kept->groups[0].value) == 1)
      e.kept.reset();
    // A note the save writes by its direction, given by an angle: the angle its direction
    // is read back as (270 degrees as -90), so a save read again writes the same direction.
    if (!directed && (e.kept || !(e.extrusion == point{0, 0, 1}))) e.rotation = std::atan2(std::sin(e.rotation), std::cos(e.rotation));
    if (e.kept) extras(e).type = "MTEXT";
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
      else if (gc == 3) e.style = std::string(v);  // its dimension style
      else if (gc == 340) e.annotation = upperhandle(v);
      else if (gc == 73) e.annotationtype = static_cast<std::int16_t>(integer(v));
      else if (gc == 10) e.points.push_back({real(v), 0, 0});
      else if (gc == 20 && !e.points.empty()) e.points.back().y = real(v);
      else if (gc == 30 && !e.points.empty()) e.points.back().z = real(v);
    }
    e.leadertype = static_cast<std::int16_t>((arrow ? 2 : 0) | (path ? 1 : 0));
    // The arrow size override written with the leader: (1070 41, 1040 size) in ACAD's DSTYLE.
    // The program's own (that override alone) is made again by the save; any other is kept
    // whole, the arrow size written into it.
    const auto acad = e.xdata.find("ACAD");
    if (acad != e.xdata.end() && !acad->second.empty() && acad->second.front().text == "DSTYLE") {
      const xdatalist& l = acad->second;
      for (std::size_t i = 0; i + 1 < l.size(); ++i)
        if (l[i].code == 1070 && l[i].number == 41 && l[i + 1].code == 1040) e.arrowsize = l[i + 1].number;
      if (l == leaderoverride(e.arrowsize)) e.xdata.erase(acad);
    }
    add(std::move(e));
  } else if (kind_ != object::kendblk && !type_.empty() && entitiesorblocks_) {
    keep();
  }
}

void groupreader::keep() {
  entity e = base(entitykind::kept);
  auto k = std::make_shared<keptentity>();
  k->type = std::string(type_);
  k->groups = keptgroups(type_);
  for (const auto& [app, list] : e.xdata) registerapp(app);
  e.xdata.clear();  // written back with the rest of its groups
  keptstrokes(e, *k);
  if (k->type == "DIMENSION")
    for (const dxfgroup& g : k->groups)
      if (g.code == 2) e.blockname = g.value;
  k->shown = !k->strokes.empty() || (k->type == "DIMENSION" && !e.blockname.empty());
  e.kept = std::move(k);
  add(std::move(e));
}

}  // namespace platform::cad::dxf
