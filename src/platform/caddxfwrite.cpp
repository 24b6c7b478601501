// Writing a DXF R2000 drawing: the tables and blocks that a strict reader needs come from
// dxflib's writer; the entities are written group by group so each keeps its own handle (the
// callout records name entities by handle) and its owner; the whole file goes through one
// checked write.
#include <dxflib/dl_dxf.h>

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <string_view>
#include <system_error>
#include <type_traits>

#include "platform/caddxf.h"
#include "platform/caddxfwriter.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform::cad {

namespace {

using namespace dxf;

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
      // (An object of the save's own writing names its owner after its application groups.)
      const bool hasowner = i + 2 < lines.size() && (trimmed(lines[i + 2]) == "330" || trimmed(lines[i + 2]) == "102");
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

// The file's text in parts, as the save writes it: the header, tables and blocks; the model
// space's entities a few thousand at a time; the paper space and the objects. Each part is made
// in one buffer used again and again, so a large drawing is never held whole and each part is
// written while it is still in the processor's cache.
class dxfparts {
 public:
  explicit dxfparts(const document& doc) : doc_(doc), w_(buf_, 0), with_{doc, {}} {
    w_.setunicode(beyond16bits(doc));
    for (const dxfrecord& r : doc.keptlinetypes) with_.linetypes.insert(upper(keptname(r)));
    for (const entity& e : doc.paperspace)
      if (!e.handle.empty()) with_.paper.emplace(e.handle, &e);
    for (const paperlayout& l : doc.layouts)
      for (const entity& e : l.entities)
        if (!e.handle.empty()) with_.paper.emplace(e.handle, &e);
  }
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
  // The handles of the text styles and kept linetypes as written, by upper-case name.
  std::map<std::string, unsigned long> styles_, linetypes_;
  // The tables' own handles as dxflib writes them, the owners of their kept records.
  static constexpr unsigned long linetypetable = 0x5, dimstyletable = 0xA;
  // Begins a kept record's value that names a table record instead of giving its handle: an
  // empty line and two control characters. A drawing's texts may hold the characters (a file
  // from elsewhere keeps what it has), but no value read holds a line end and no code line is
  // empty, so only a mark has an empty line after a code line followed by them.
  static constexpr std::string_view namemark = "\n\x01\x02";
  static constexpr std::string_view markedline = "\n\n\x01\x02";  // the code line's end and the mark
  unsigned long spare_ = 0, imagedictionary_ = 0, keptbase_ = 0;
  // The handles of the dimension styles as written, by upper-case name.
  std::map<std::string, unsigned long> dimstyles_;
  static constexpr unsigned long recordtable = 0x1, layertable = 0x2;
  // The drawing's values of dxflib's own variables, and the entries of its other variables.
  std::vector<std::pair<std::string, std::string>> variablevalues_;
  std::string variableentries_;
  std::size_t at_ = 0;  // the next entity of the model space
  int phase_ = 0;

  // The block records and layouts of the paper space layouts after the second (the second's
  // are dxflib's own).
  std::vector<std::pair<unsigned long, unsigned long>> layoutrecords_;
  // The entities of a paper space layout, owned by its block record; each keeps its handle.
  void writepaper(const std::vector<entity>& list, unsigned long record) {
    for (const entity& inner : list) {
      if (inner.kind == entitykind::blockref && !doc_.block(inner.blockname)) continue;
      if (!inner.handle.empty()) writeentity(w_, inner, spare_, record, with_, true);
      else writeentity(w_, withhandle(inner), spare_, record, with_, true);
    }
  }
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
    {
      // dxflib's comment naming itself goes: another reader takes the file for one of an older
      // writer for it (and spaces a note's lines otherwise). Nothing reads it back.
      std::string head = w.textfrom(0);
      if (head.starts_with("999\n"))
        if (const std::size_t end = head.find('\n', 4); end != std::string::npos) w.replacefrom(0, std::string_view(head).substr(end + 1));
    }
    if (w.unicode()) {
      // A character beyond 16 bits is one character only in UTF-8: the file is R2007's, the
      // first version whose texts are UTF-8.
      std::string head = w.textfrom(0);
      if (const std::size_t at = head.find("\nAC1015\n"); at != std::string::npos) head.replace(at + 1, 6, "AC1021");
      w.replacefrom(0, head);
    }
    writeheadervariables(w, doc);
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
    const std::size_t vportsat = w.size();
    dxf.writeVPort(w);
    ownedby(w, vportsat, 0x8, "VPORT");
    keptrecords(w, vportsat, "VPORT", 0x8, with_);
    w.tableLinetypes(3 + static_cast<int>(doc.keptlinetypes.size()));
    for (const char* own : {"BYBLOCK", "BYLAYER", "CONTINUOUS"}) {
      const std::size_t at = w.size();
      dxf.writeLinetype(w, DL_LinetypeData(own, own[0] == 'C' ? "Solid line" : "", 0, 0, 0.0));
      ownedby(w, at, linetypetable, "LTYPE");
      const std::string text = w.textfrom(at);
      if (const std::size_t h = text.find("\n  5\n"); h != std::string::npos)
        linetypes_[own] = handlenumber(text.substr(h + 5, text.find('\n', h + 5) - h - 5));
    }
    for (const dxfrecord& r : doc.keptlinetypes) linetypes_[upper(keptname(r))] = writekept(w, r, 5, linetypetable);
    w.tableEnd();
    w.tableLayers(static_cast<int>(doc.layers.size()));
    for (const layer& l : doc.layers) {
      const bool known = !l.linetype.empty() && with_.linetypes.count(upper(l.linetype));
      const std::size_t at = w.size();
      dxf.writeLayer(w, DL_LayerData(l.name, (l.frozen ? 1 : 0) | (l.locked ? 4 : 0) | l.otherflags),
                     DL_Attributes("", l.on ? l.color : -l.color, l.truecolor, l.lineweight == -3 ? -1 : l.lineweight,
                                   known ? l.linetype : "CONTINUOUS"));
      // What dxflib does not write of a layer: its plot flag, its extended data and its own
      // dictionary (given handles after the layer's).
      std::string text = w.textfrom(at);
      const std::size_t handleat = text.find("\n  5\n");
      if (handleat == std::string::npos) continue;
      const std::size_t handleend = text.find('\n', handleat + 5);
      const unsigned long handle = handlenumber(text.substr(handleat + 5, handleend - handleat - 5));
      with_.layers[upper(l.name)] = handle;
      if (!l.extension.empty()) {
        const unsigned long xd = w.getNextHandle();
        w.sethandle(xd + 1 + objectcount(l.extension));
        with_.extensions.push_back({handle, xd, l.extension});
        char buf[16];
        const std::string h = upper(std::string(buf, std::to_chars(buf, buf + sizeof buf, xd, 16).ptr));
        text.insert(handleend + 1, "102\n{ACAD_XDICTIONARY\n360\n" + h + "\n102\n}\n");
      }
      if (!l.plotted && text.find("\n290\n") == std::string::npos) text += "290\n0\n";
      w.replacefrom(at, text);
      ownedby(w, at, layertable, "LAYER");
      writexdata(w, l.xdata);
    }
    w.tableEnd();
    std::size_t shapes = 0;
    for (const dxfrecord& r : doc.kepttables) shapes += r.type == "STYLE" ? 1 : 0;
    w.tableStyle(static_cast<int>(doc.textstyles.size() + shapes));
    for (const textstyle& s : doc.textstyles) {
      unsigned long dictionary = 0;
      const unsigned long h = styles_[upper(s.name)] = writetextstyle(w, s, dictionary);
      if (dictionary) with_.extensions.push_back({h, dictionary, s.extension});
    }
    for (const dxfrecord& r : doc.kepttables)
      if (r.type == "STYLE") writekepttable(w, r, 0x3, with_);
    w.tableEnd();
    const std::size_t viewsat = w.size();
    dxf.writeView(w);
    keptrecords(w, viewsat, "VIEW", 0x6, with_);
    const std::size_t ucsat = w.size();
    dxf.writeUcs(w);
    keptrecords(w, ucsat, "UCS", 0x7, with_);
    const std::size_t appsat = w.size();
    w.tableAppid(static_cast<int>(doc.registeredapps.size()));
    for (const std::string& a : doc.registeredapps) dxf.writeAppid(w, a);
    w.tableEnd();
    ownedby(w, appsat, 0x9, "APPID");
    const std::size_t dimstylesat = w.size();
    writedimstyles(w, styles_.count("STANDARD") ? styles_.at("STANDARD") : 0);
    dimstyles_["STANDARD"] = standarddimstyle;
    if (!doc.keptdimstyles.empty()) keptdimstyles(w, dimstylesat);
    const std::size_t recordsat = w.size();
    dxf.writeBlockRecord(w);
    if (doc.layouts.empty()) {
      // A drawing of one paper space layout has no second (dxflib writes one, empty).
      std::string records = w.textfrom(recordsat);
      if (const std::size_t at = records.find("  0\nBLOCK_RECORD\n  5\n23\n"); at != std::string::npos) {
        const std::size_t end = records.find("  0\n", at + 4);
        records.erase(at, (end == std::string::npos ? records.size() : end) - at);
        w.replacefrom(recordsat, records);
      }
    }
    // The layouts after the second: a record each, naming its layout (a handle kept for it).
    for (std::size_t i = 1; i < doc.layouts.size(); ++i) {
      const unsigned long record = w.getNextHandle();
      w.sethandle(record + 2);
      layoutrecords_.emplace_back(record, record + 1);
      w.dxfString(0, "BLOCK_RECORD");
      w.dxfHex(5, static_cast<int>(record));
      w.dxfHex(330, 1);
      w.dxfString(100, "AcDbSymbolTableRecord");
      w.dxfString(100, "AcDbBlockTableRecord");
      w.dxfString(2, "*Paper_Space" + std::to_string(i));
      w.dxfHex(340, static_cast<int>(record + 1));
    }
    // One record a block definition; its entities name it as their owner.
    ownextension(w, recordsat, modelspacerecord, doc.modelextension, with_);
    ownedby(w, recordsat, recordtable, "BLOCK_RECORD");
    for (const auto& [key, b] : doc.blocks) {
      records_[key] = w.getNextHandle();
      const std::size_t at = w.size();
      dxf.writeBlockRecord(w, b.name);
      ownextension(w, at, records_[key], b.recordextension, with_);
      ownedby(w, at, recordtable, "BLOCK_RECORD");
      for (const dxfgroup& g : b.recordgroups) w.dxfString(g.code, g.value);
      writexdata(w, b.recordxdata);
    }
    w.tableEnd();
    w.sectionEnd();
    // The tables are written: the handles what names their records by name is given.
    namedrecords(with_, styles_, linetypes_, records_);
    for (const auto& [name, h] : dimstyles_) with_.named["D" + name] = h;
    w.sectionBlocks();
    std::size_t at = w.size();
    dxf.writeBlock(w, DL_BlockData("*Model_Space", 0, 0.0, 0.0, 0.0));
    ownedby(w, at, modelspacerecord, "BLOCK");
    dxf.writeEndBlock(w, "*Model_Space");
    at = w.size();
    dxf.writeBlock(w, DL_BlockData("*Paper_Space", 0, 0.0, 0.0, 0.0));
    ownedby(w, at, paperspacerecord, "BLOCK");
    dxf.writeEndBlock(w, "*Paper_Space");
    // Vertex and end-of-sequence records, and the entities of blocks, need handles of their
    // own, above every entity's and table record's.
    spare_ = std::max<unsigned long>(0x10000, w.getNextHandle() + 0x1000);
    if (!doc.layouts.empty()) {
      dxf.writeBlock(w, DL_BlockData("*Paper_Space0", 0, 0.0, 0.0, 0.0));
      writepaper(doc.layouts[0].entities, secondpaperrecord);
      dxf.writeEndBlock(w, "*Paper_Space0");
    }
    for (std::size_t i = 1; i < doc.layouts.size(); ++i) {
      const std::string name = "*Paper_Space" + std::to_string(i);
      dxf.writeBlock(w, DL_BlockData(name, 0, 0.0, 0.0, 0.0));
      writepaper(doc.layouts[i].entities, layoutrecords_[i - 1].first);
      dxf.writeEndBlock(w, name);
    }
    imagedictionary_ = doc.keptimages.empty() ? 0 : spare_++;
    for (const auto& [handle, record] : doc.keptimages) {
      with_.named["O" + handle] = spare_;
      with_.images.emplace(handle, spare_++);
    }
    keptobjecthandles(with_, spare_);
    numberkept();
    for (const auto& [key, b] : doc.blocks) {
      writeblockbegin(w, dxf, b, records_[key]);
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
    // What the tables and blocks name by name (the kept records' handles, extended data) made
    // the handles this save gave it.
    namedhandles(0);
    w.sectionEntities();
  }

  void numberkept() {
    keptbase_ = spare_;
    spare_ = dxf::numberkept(with_, spare_);
  }

  std::string groupentries_, rootentries_;
  static std::string entry(const std::string& name, unsigned long h, int code) {
    char buf[16];
    char* const e = std::to_chars(buf, buf + sizeof buf, h, 16).ptr;
    return "  3\n" + name + "\n" + std::to_string(code) + "\n" + upper(std::string(buf, e)) + "\n";
  }
  // A dictionary of records (XRECORDs) and the records; the records' handles follow the
  // dictionary's when `following`, else they are taken here. What a record names by handle is
  // an entity of the drawing; one the save no longer writes is named as none (0).
  // The records' handles are taken from next on (a dictionary's records after it, those of
  // the dictionaries among them after those).
  template <class L>
  void writedictionary(const bufferwriter& x, unsigned long h, unsigned long owner, const L& records, int code, unsigned long& next) {
    x.dxfString(0, "DICTIONARY");
    x.dxfHex(5, static_cast<int>(h));
    x.dxfHex(330, static_cast<int>(owner));
    x.dxfString(100, "AcDbDictionary");
    x.dxfInt(281, 1);
    const auto of = [](const auto& r) -> std::pair<const std::string&, const dxfrecord&> {
      if constexpr (std::is_same_v<std::decay_t<decltype(r)>, dxfentry>) return {r.name, r.record};
      else return {r.first, r.second};
    };
    std::vector<unsigned long> handles;
    handles.reserve(records.size());
    for (const auto& r : records) {
      handles.push_back(next++);
      x.dxfString(3, of(r).first);
      x.dxfHex(code, static_cast<int>(handles.back()));
    }
    std::size_t i = 0;
    for (const auto& r : records) {
      const dxfrecord& record = of(r).second;
      const unsigned long own = handles[i++];
      if (record.type == "DICTIONARY") {
        writedictionary(x, own, h, record.entries, code, next);
        continue;
      }
      x.dxfString(0, record.type);
      x.dxfHex(5, static_cast<int>(own));
      x.dxfHex(330, static_cast<int>(h));
      recordgroups(x, record.groups);
    }
  }
  // An application record's groups: what they name by handle (a mark, or an entity's handle)
  // as this save names it; an entity the save no longer writes is named as none (0).
  void recordgroups(const bufferwriter& x, const std::vector<dxfgroup>& groups) const {
    bool xdata = false;
    for (const dxfgroup& g : groups) {
      xdata = xdata || g.code == 1001;
      if (g.value.starts_with(handlemark)) x.put(g.code, with_.pointer(g.value));
      else if (ispointercode(g.code) && xdata == (g.code == 1005)) x.put(g.code, g.value == "0" || with_.written(g.value) ? std::string_view(g.value) : "0");
      else x.dxfString(g.code, g.value);
    }
  }
  // The entries put at the end of the dictionary of that handle.
  static void insertentries(std::string& objects, const std::string& handle, const std::string& entries) {
    const std::size_t at = objects.find("  0\nDICTIONARY\n  5\n" + handle + "\n");
    if (at == std::string::npos) return;
    const std::size_t end = objects.find("\n  0\n", at + 4);
    if (end != std::string::npos) objects.insert(end + 1, entries);
  }
  // The layouts named as the drawing names them, the second's tab its own, and a layout object
  // for each after the second (made as dxflib makes the second's).
  void layoutobjects(std::string& objects) const {
    // The layout of that handle named anew, in the layouts' dictionary and in itself.
    const auto rename = [&](const std::string& handle, const std::string& from, const std::string& to) {
      if (from == to) return;
      const std::string entry = "  3\n" + from + "\n350\n" + handle + "\n";
      if (const std::size_t at = objects.find(entry); at != std::string::npos) objects.replace(at + 4, from.size(), to);
      const std::size_t object = objects.find("  0\nLAYOUT\n  5\n" + handle + "\n");
      const std::string own = "AcDbLayout\n  1\n" + from + "\n";
      if (const std::size_t at = object == std::string::npos ? object : objects.find(own, object); at != std::string::npos)
        objects.replace(at + own.size() - from.size() - 1, from.size(), to);
    };
    const std::size_t second = objects.find("  0\nLAYOUT\n  5\n26\n");
    std::string model;
    if (second != std::string::npos) {
      const std::size_t end = objects.find("\n  0\n", second + 4);
      if (end != std::string::npos) model = objects.substr(second, end + 1 - second);
    }
    rename("1E", "Layout1", doc_.papername);
    // A layout's page as read (its plot settings) in place of dxflib's, and its tab.
    const auto page = [this](std::string& text, const std::vector<dxfgroup>& groups) {
      if (groups.empty()) return;
      const std::string from = "100\nAcDbPlotSettings\n", to = "100\nAcDbLayout\n";
      const std::size_t a = text.find(from), b = a == std::string::npos ? a : text.find(to, a);
      if (b == std::string::npos) return;
      std::string groupstext;
      bufferwriter g(groupstext, 0);
      g.setunicode(w_.unicode());
      for (const dxfgroup& x : groups) g.dxfString(x.code, x.value);
      g.finish();
      text.replace(a + from.size(), b - a - from.size(), groupstext);
    };
    const auto tab = [](std::string& text, int order) {
      const std::size_t own = text.find("AcDbLayout\n");
      const std::size_t at = own == std::string::npos ? own : text.find(" 71\n", own);
      if (at == std::string::npos) return;
      const std::size_t value = at + 4, end = text.find('\n', value);
      text.replace(value, end - value, std::to_string(order));
    };
    // The layout object of that handle, changed by f.
    const auto layout = [&](const std::string& handle, const auto& f) {
      const std::size_t at = objects.find("  0\nLAYOUT\n  5\n" + handle + "\n");
      const std::size_t end = at == std::string::npos ? at : objects.find("\n  0\n", at + 4);
      if (end == std::string::npos) return;
      std::string text = objects.substr(at, end + 1 - at);
      f(text);
      objects.replace(at, end + 1 - at, text);
    };
    layout("22", [&](std::string& text) { page(text, doc_.modelpage); });
    layout("1E", [&](std::string& text) {
      page(text, doc_.paperpage);
      tab(text, doc_.papertab);
    });
    if (doc_.layouts.empty()) {
      // dxflib's second layout goes with its block.
      // (The object first: it comes after the entry, and the entry's place stays.)
      const std::size_t at = objects.find("  0\nLAYOUT\n  5\n26\n");
      const std::size_t end = at == std::string::npos ? at : objects.find("\n  0\n", at + 4);
      if (end != std::string::npos) objects.erase(at, end + 1 - at);
      const std::string entry = "  3\nLayout2\n350\n26\n";
      if (const std::size_t e = objects.find(entry); e != std::string::npos) objects.erase(e, entry.size());
      return;
    }
    // The second layout: dxflib's, with the name, tab and page of the drawing's.
    layout("26", [&](std::string& text) {
      page(text, doc_.layouts[0].page);
      tab(text, doc_.layouts[0].taborder);
    });
    rename("26", "Layout2", doc_.layouts[0].name);
    if (model.empty()) return;
    std::string more, entries;
    for (std::size_t i = 1; i < doc_.layouts.size(); ++i) {
      const auto [record, layout] = layoutrecords_[i - 1];
      std::string text = model;
      const auto hexof = [](unsigned long h) {
        char buf[16];
        char* const e = std::to_chars(buf, buf + sizeof buf, h, 16).ptr;
        return upper(std::string(buf, e));
      };
      const std::string handle = "  5\n26\n", owner = "330\n23\n";
      text.replace(text.find(handle), handle.size(), "  5\n" + hexof(layout) + "\n");
      if (const std::size_t r = text.rfind(owner); r != std::string::npos) text.replace(r, owner.size(), "330\n" + hexof(record) + "\n");
      const std::string from = "AcDbLayout\n  1\nLayout2\n";
      if (const std::size_t n = text.find(from); n != std::string::npos)
        text.replace(n, from.size(), "AcDbLayout\n  1\n" + doc_.layouts[i].name + "\n");
      tab(text, doc_.layouts[i].taborder);
      page(text, doc_.layouts[i].page);
      more += text;
      entries += entry(doc_.layouts[i].name, layout, 350);
    }
    const std::size_t after = objects.find("  0\nLAYOUT\n");
    if (after != std::string::npos) objects.insert(after, more);
    insertentries(objects, "1A", entries);
  }

  // The name of a kept table record.
  static std::string keptname(const dxfrecord& r) {
    for (const dxfgroup& g : r.groups)
      if (g.code == 2) return g.value;
    return {};
  }
  static std::string upper(std::string s) {
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  }
  // A table record kept as read, with a handle of its own (under the code the table takes);
  // what it names by handle is written as a mark with the name, made a handle by namedhandles
  // once the tables are written. Its handle.
  // A record given a handle of its own (fixed: the one dxflib gives that record).
  unsigned long writekept(const bufferwriter& w, const dxfrecord& r, int handlecode, unsigned long table,
                          unsigned long fixed = 0) {
    const bool dimstyle = r.type == "DIMSTYLE";
    w.dxfString(0, r.type);
    unsigned long h = fixed;
    if (fixed) w.dxfHex(handlecode, static_cast<int>(fixed));
    else h = w.handle(handlecode);
    w.dxfHex(330, static_cast<int>(table));
    for (const dxfgroup& g : r.groups) {
      char kind = 0;
      if (g.code == 340) kind = 'S';
      else if (dimstyle && g.code >= 341 && g.code <= 344) kind = 'B';
      else if (dimstyle && g.code >= 345 && g.code <= 347) kind = 'L';
      if (kind) w.put(g.code, std::string(namemark) + kind + g.value);
      else w.dxfString(g.code, g.value);
    }
    return h;
  }
  // The dimension styles kept as read after (or, for a Standard of their own, in place of) the
  // one dxflib wrote from `at`, and the table's count made theirs.
  void keptdimstyles(bufferwriter& w, std::size_t at) {
    std::string table = w.textfrom(at);
    const std::size_t first = table.find("  0\nDIMSTYLE\n"), end = table.rfind("  0\nENDTAB\n");
    if (first == std::string::npos || end == std::string::npos || end < first) return;
    bool standard = false;
    for (const dxfrecord& r : doc_.keptdimstyles) standard = standard || upper(keptname(r)) == "STANDARD";
    std::string head = table.substr(0, first);
    const std::string count = "AcDbSymbolTable\n 70\n";
    if (const std::size_t c = head.find(count); c != std::string::npos) {
      const std::size_t from = c + count.size(), to = head.find('\n', from);
      head.replace(from, to - from, std::to_string(doc_.keptdimstyles.size() + (standard ? 0 : 1)));
    }
    std::string records;
    bufferwriter kept(records, 0);
    kept.setunicode(w.unicode());
    kept.sethandle(w.getNextHandle());
    // A Standard of the drawing's own takes the handle dxflib gives its Standard, so a drawing
    // saved, read and saved again keeps it (the one the first save wrote is read as the drawing's).
    unsigned long standardhandle = 0;
    if (const std::size_t h = table.find("\n105\n", first); h != std::string::npos && h < end) {
      const std::size_t he = table.find('\n', h + 5);
      standardhandle = handlenumber(table.substr(h + 5, he - h - 5));
    }
    for (const dxfrecord& r : doc_.keptdimstyles)
      dimstyles_[upper(keptname(r))] = writekept(kept, r, 105, dimstyletable, upper(keptname(r)) == "STANDARD" ? standardhandle : 0);
    kept.finish();
    w.sethandle(kept.getNextHandle());
    w.replacefrom(at, head + (standard ? std::string() : table.substr(first, end - first)) + records + table.substr(end));
  }
  // The marks writekept left in the text from `at` made the handles of what they name (a text
  // style, block record or linetype as written); a mark naming nothing written goes with its code.
  void namedhandles(std::size_t at) {
    std::string text = w_.textfrom(at);
    if (text.find(markedline) == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    for (std::size_t c; (c = text.find(markedline, from)) != std::string::npos;) {
      const std::size_t m = c + 1;  // the mark, after its code line's end
      const std::size_t lineend = text.find('\n', m + namemark.size());
      const std::size_t codestart = text.rfind('\n', c - 1) + 1;  // the code line before the mark's
      const char kind = text[m + namemark.size()];
      const std::string name = upper(text.substr(m + namemark.size() + 1, lineend - m - namemark.size() - 1));
      unsigned long h = 0;
      if (kind == 'S') {
        if (const auto it = styles_.find(name); it != styles_.end()) h = it->second;
      } else if (kind == 'L') {
        if (const auto it = linetypes_.find(name); it != linetypes_.end()) h = it->second;
      } else if (kind == 'B') {
        if (const auto it = records_.find(upper(document::blockname(name))); it != records_.end()) h = it->second;
        else if (const auto own = with_.named.find(kind + name); own != with_.named.end()) h = own->second;
      } else if (const auto it = with_.named.find(kind + name); it != with_.named.end()) {
        h = it->second;
      }
      if (h) {
        char buf[16];
        char* const e = std::to_chars(buf, buf + sizeof buf, h, 16).ptr;
        out.append(text, from, m - from).append(upper(std::string(buf, e)));
        from = lineend;
      } else {
        out.append(text, from, codestart - from);
        from = lineend + 1;
      }
    }
    out.append(text, from, std::string::npos);
    w_.replacefrom(at, out);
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
    writepaper(doc.paperspace, paperspacerecord);
    w.sectionEnd();
    // The groups, the dictionaries of application data and the entities' own dictionaries,
    // written after dxflib's objects with handles of their own.
    std::string extra;
    {
      bufferwriter x(extra, 0);
      x.setunicode(w.unicode());
      groupentries_.clear();
      rootentries_.clear();
      unsigned long next = keptbase_;  // (as numberkept gave them)
      for (const entitygroup& g : doc.groups) {
        const unsigned long h = next++;
        groupentries_ += entry(g.name, h, 350);
        x.dxfString(0, "GROUP");
        x.dxfHex(5, static_cast<int>(h));
        x.dxfHex(330, 0xD);
        x.dxfString(100, "AcDbGroup");
        x.dxfString(300, g.description);
        x.dxfInt(70, g.name.starts_with('*') ? 1 : 0);
        x.dxfInt(71, g.selectable ? 1 : 0);
        for (const std::string& m : g.members)
          if (with_.written(m)) x.put(340, m);
      }
      for (const auto* one : keptinorder(doc)) {
        const auto& [name, records] = *one;
        if (upper(name) == "ACDBVARIABLEDICTIONARY") {
          // The drawing's variables go into dxflib's dictionary of them: the two it writes take
          // the drawing's values, the others are added (owned by it once it is written).
          for (const auto& [var, record] : records) {
            if (record.type != "DICTIONARYVAR") continue;
            if (dxflibvariable(var)) {
              for (const dxfgroup& g : record.groups)
                if (g.code == 1) variablevalues_.emplace_back(upper(var), g.value);
              continue;
            }
            const unsigned long h = next++;
            variableentries_ += entry(var, h, 350);
            x.dxfString(0, "DICTIONARYVAR");
            x.dxfHex(5, static_cast<int>(h));
            for (const dxfgroup& g : record.groups) x.dxfString(g.code, g.value);
          }
          continue;
        }
        const unsigned long h = next++;
        rootentries_ += entry(name, h, 350);
        writedictionary(x, h, 0xC, records, 350, next);
      }
      for (const auto& [name, record] : doc.keptrootrecords) {
        const unsigned long h = next++;
        rootentries_ += entry(name, h, 350);
        x.dxfString(0, record.type);
        x.dxfHex(5, static_cast<int>(h));
        x.dxfHex(330, 0xC);
        recordgroups(x, record.groups);
      }
      rootentries_ += writekeptobjects(x, with_, spare_);
      for (const extensionwritten& e : with_.extensions) {
        unsigned long next = e.dictionary + 1;
        writedictionary(x, e.dictionary, e.owner, e.records, 360, next);
      }
      x.finish();
    }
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
    w.replacefrom(w.size(), extra);
    dxf.writeObjectsEnd(w);
    std::string objects = withowners(w.textfrom(objectsat));
    if (!variablevalues_.empty() || !variableentries_.empty()) {
      // The drawing's variables in dxflib's dictionary of them.
      const std::string key = "  3\nAcDbVariableDictionary\n350\n";
      if (const std::size_t at = objects.find(key); at != std::string::npos) {
        const std::size_t end = objects.find('\n', at + key.size());
        const std::string handle = objects.substr(at + key.size(), end - at - key.size());
        const std::size_t object = objects.find("  0\nDICTIONARY\n  5\n" + handle + "\n");
        const std::size_t objectend = object == std::string::npos ? object : objects.find("\n  0\n", object + 4);
        for (const auto& [var, value] : variablevalues_) {
          const std::string named = "  3\n" + var + "\n350\n";
          const std::size_t e = objectend == std::string::npos ? objectend : objects.find(named, object);
          if (e == std::string::npos || e > objectend) continue;
          const std::size_t he = objects.find('\n', e + named.size());
          const std::string varhandle = objects.substr(e + named.size(), he - e - named.size());
          const std::size_t v = objects.find("  0\nDICTIONARYVAR\n  5\n" + varhandle + "\n");
          const std::size_t one = v == std::string::npos ? v : objects.find("\n  1\n", v);
          if (one == std::string::npos) continue;
          const std::size_t ve = objects.find('\n', one + 5);
          objects.replace(one + 5, ve - one - 5, value);
        }
        if (!variableentries_.empty()) insertentries(objects, handle, variableentries_);
      }
    }
    layoutobjects(objects);
    mlinestyles(objects, with_, w.unicode());
    // The groups in the groups' dictionary, the dictionaries of application data in the root.
    if (!groupentries_.empty()) insertentries(objects, "D", groupentries_);
    if (!rootentries_.empty()) insertentries(objects, "C", rootentries_);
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

}  // namespace platform::cad
