// Reading a DXF drawing: the program's own group reader, in the way dxflib reads. The whole
// text is checked as it is read (drawings come from elsewhere) and the document is replaced
// only by a whole read.

#include <algorithm>
#include <cctype>
#include <climits>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>

#include "platform/caddxf.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform::cad {

namespace {

using namespace dxf;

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
    while (!code.empty() && (code.back() == ' ' || code.back() == '\t')) code.remove_suffix(1);
    while (!code.empty() && (code.front() == ' ' || code.front() == '\t')) code.remove_prefix(1);
    return true;
  }
  // A line is read whole, however long: the save writes what it holds longer than a DXF
  // line should be (an MTEXT's text) in parts, but a text kept as read, or one of characters
  // written as escapes, may still come out longer than other readers take.
  std::size_t remaining() const { return text_.size() - at_; }

 private:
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
      if (!groupcode(code, gc)) return "is not a DXF drawing";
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
    resolvehandles();
    resolveobjects();
    keepusedapps();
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
  std::string pendingdictionary_, pendinghandle_;
  // The handle the file gives the entity being delivered, and those of the paper space's
  // entities that keep none of their own (in the order they were put), given one by the end.
  std::string filehandle_;
  std::vector<std::string> unhandled_;
  // Marks a paper space entity for a handle of its own ("~" and its number: no handle), the
  // file's handle noted so what named it by that finds it.
  void placehold(entity& e, const std::string& file) {
    e.handle = "~" + std::to_string(unhandled_.size());
    unhandled_.push_back(file);
  }
  // The file's handle of the object being made (upper case, no leading zeros); empty for none.
  std::string filehandle() const {
    for (std::size_t i = 0, n = bodyend(); i < n; ++i)
      if (groups_[i].first == 5) {
        std::string h = upperhandle(groups_[i].second);
        while (h.size() > 1 && h.front() == '0') h.erase(0, 1);
        return h;
      }
    return {};
  }
  std::string badnumber_;                 // why the file is refused for a number
  // Names the DXF forbids and what they became, each table's by its upper-case name; the names
  // of each table the file holds (read only once one is mapped).
  enum class table { layers, styles, blocks };
  std::set<std::pair<std::string, std::string>> renamed_;
  std::map<std::string, std::string> mapped_[3];
  std::set<std::string> names_[3];
  bool namesread_ = false;
  // Handles the file gives its text styles, linetypes and block records, and the names they
  // have here: what its dimension styles and linetypes name by handle is kept by name.
  std::map<std::string, std::string> stylehandles_, linetypehandles_, recordhandles_;
  // The blocks defined so far (upper case), and those defined again (as named).
  std::set<std::string> definedblocks_, redefined_;
  // The extended data of the block records, by their blocks' upper-case names.
  std::map<std::string, std::map<std::string, xdatalist>> recordxdata_;
  // Model space entities whose handle the read changed (taken, or dxflib's own), by the file's.
  std::map<std::string, std::string> movedhandles_;
  std::vector<std::string> annotated_;  // model space leaders with a note
  // The paper space's block being read (upper case), and the entities of each paper space block
  // other than the first layout's, until the layouts say which layout each is.
  std::string paperblockname_;
  std::map<std::string, std::vector<entity>> paperblocks_;
  std::set<std::string> paperhandles_;  // the handles the paper space's entities keep
  // The handles the file gives its layers (a viewport names its frozen layers by them).
  std::map<std::string, std::string> layerhandles_;
  // The objects of the OBJECTS section the read keeps something of (dictionaries, groups,
  // application data, layouts), by handle: each one's type and groups; the root dictionary's.
  struct fileobject {
    std::string type;
    std::vector<dxfgroup> groups;
  };
  std::map<std::string, fileobject> objects_;
  std::string rootdictionary_;
  // Entities with a dictionary of their own (their handle, its handle in the file).
  std::vector<std::pair<std::string, std::string>> extended_;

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
  // A mapped name that meets a name the file holds, or one another name was mapped to, takes a
  // suffix that makes it its own ("X<1" beside "X_1" becomes "X_1_2"): two names never become one.
  std::string tablename(std::string_view v, table t) {
    std::string n(v);
    if (t != table::blocks && document::validtablename(n)) return n;  // nearly every name
    std::string mapped = t == table::blocks ? document::blockname(n) : document::tablename(n);
    if (mapped == n) return n;
    // A block's name mapped to a space's ("$Paper<1>Space" to "$Paper_Space") would make its
    // block that space when the save is read: it is kept apart from them.
    if (t == table::blocks && isspaceblock(upper(mapped)) && !isspaceblock(upper(n)))
      mapped = document::blockname(mapped.insert(1, "_"));
    auto& given = mapped_[static_cast<int>(t)];
    const std::string key = upper(n);
    if (const auto it = given.find(key); it != given.end()) return it->second;
    if (!namesread_) readnames();
    std::set<std::string>& taken = names_[static_cast<int>(t)];
    std::string unique = mapped;
    for (int k = 2; taken.count(upper(unique)); ++k) {
      const std::string tail = "_" + std::to_string(k);
      unique = mapped.substr(0, std::min(mapped.size(), 255 - tail.size())) + tail;
    }
    taken.insert(upper(unique));
    given.emplace(key, unique);
    renamed_.emplace(n, unique);
    return unique;
  }
  // The blocks that hold a space's entities, not a definition of their own (by upper-case name).
  static bool isspaceblock(const std::string& upper) {
    return upper.starts_with("*PAPER_SPACE") || upper.starts_with("$PAPER_SPACE") || upper == "*MODEL_SPACE" ||
           upper == "$MODEL_SPACE";
  }
  static std::string upper(std::string_view v) {
    std::string u(v);
    for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return u;
  }
  // The names of layers, text styles and blocks as the file writes them (upper case), gathered
  // once a name has to be mapped.
  void readnames() {
    namesread_ = true;
    groupscanner scan(text_);
    std::string_view code, value, type;
    int gc = 0;
    while (scan.next(code, value)) {
      if (!groupcode(code, gc)) continue;
      if (gc == 0) type = value;
      else if (gc == 8) names_[static_cast<int>(table::layers)].insert(upper(value));
      else if (gc == 2 && type == "LAYER") names_[static_cast<int>(table::layers)].insert(upper(value));
      else if ((gc == 2 && type == "STYLE") || (gc == 7 && (type == "TEXT" || type == "MTEXT" || type == "ATTRIB" || type == "ATTDEF")))
        names_[static_cast<int>(table::styles)].insert(upper(value));
      else if (gc == 2 && (type == "BLOCK" || type == "INSERT" || type == "BLOCK_RECORD" || type == "DIMENSION"))
        names_[static_cast<int>(table::blocks)].insert(upper(value));
    }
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
    bool handled = false;  // the handle is the first 5 (as the file's handle is taken); any other is kept as read
    for (std::size_t i = 0, n = bodyend(); i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 5 && !handled) {
        handled = true;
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
  // The groups every entity has that base() takes into the model (its handle, layer, linetype,
  // colour, lineweight, thickness...): written from the model, so never kept as well.
  static bool commongroup(int gc) {
    return gc == 5 || gc == 6 || gc == 8 || gc == 39 || gc == 48 || gc == 62 || gc == 67 || gc == 370 || gc == 420 ||
           gc == 430 || gc == 440;
  }
  // What an entity of a kind the program models has beyond the model (its colour name, an
  // MTEXT's width and spacing), kept with it; only entities this read made share none of it.
  static keptentity& extras(entity& e) {
    if (!e.kept) e.kept = std::make_shared<keptentity>();
    return const_cast<keptentity&>(*e.kept);
  }
  // Paper space: a paper space's block, or an entity of the ENTITIES section marked (67 1).
  bool inpaper() const {
    if (paperblock_) return true;
    if (block_ || !paperflag_) return false;
    for (std::size_t i = 0, n = bodyend(); i < n; ++i)
      if (groups_[i].first == 67) return integer(groups_[i].second) == 1;
    return false;
  }
  // The entity where it belongs; the stored entity when that is the model space.
  entity* deliver(entity&& e, bool paper, const std::string& dictionary) {
    // (An application without data is not written back, so not registered.)
    for (const auto& [app, list] : e.xdata)
      if (!list.empty()) registerapp(app);
    if (block_) {
      // An entity of a block definition belongs to the block, not to the model space; its
      // handle (and so a leader's link by handle) is given again when the drawing is written:
      // what names it by handle cannot follow, and the detailer is told.
      if (!e.annotation.empty()) ++blocklinks_;
      if (!dictionary.empty()) ++blockdictionaries_;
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
  // The handle of the object's extension dictionary ({ACAD_XDICTIONARY 360 ...} before its
  // first subclass marker); empty for none.
  std::string extensiondictionary() const {
    for (std::size_t i = 0, n = bodyend(); i < n && groups_[i].first != 100; ++i)
      if (groups_[i].first == 102 && groups_[i].second == "{ACAD_XDICTIONARY")
        for (std::size_t j = i + 1; j < n && groups_[j].first != 102; ++j)
          if (groups_[j].first == 360) return upperhandle(groups_[j].second);
    return {};
  }
  // A kind given in its plane's coordinates, in the drawing's: false for a plane the program
  // cannot draw in (neither the drawing's nor the one facing down).
  static bool indrawing(entity& e) {
    point& x = e.extrusion;
    if (x == point{0, 0, 1} || !planecoordinates(e.kind)) return true;
    if (std::fabs(x.x) > 1e-12 || std::fabs(x.y) > 1e-12 || x.z == 0) return false;
    x = {0, 0, x.z < 0 ? -1.0 : 1.0};
    if (x.z < 0) turnplane(e);
    return true;
  }
  void add(entity&& e) {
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
  // What the file names by handle, as the read made it: a leader's note, a dimension style's
  // text style, arrow blocks and linetypes (kept by name; a handle naming nothing is dropped).
  void resolvehandles() {
    for (const std::string& h : annotated_)
      if (entity* e = doc_.byhandle(h)) {
        if (const entity* note = doc_.bykey(e->annotation); note && isnote(*note)) continue;
        if (const auto it = movedhandles_.find(e->annotation); it != movedhandles_.end()) e->annotation = it->second;
      }
    auto resolve = [&](dxfrecord& r, bool dimstyle) {
      std::vector<dxfgroup> out;
      out.reserve(r.groups.size());
      for (dxfgroup& g : r.groups) {
        const std::map<std::string, std::string>* names = nullptr;
        if (g.code == 340) names = &stylehandles_;
        else if (dimstyle && g.code >= 341 && g.code <= 344) names = &recordhandles_;
        else if (dimstyle && g.code >= 345 && g.code <= 347) names = &linetypehandles_;
        if (names) {
          const auto it = names->find(upperhandle(g.value));
          if (it == names->end()) continue;
          g.value = it->second;
        }
        out.push_back(std::move(g));
      }
      r.groups = std::move(out);
    };
    for (dxfrecord& r : doc_.keptdimstyles) resolve(r, true);
    for (dxfrecord& r : doc_.keptlinetypes) resolve(r, false);
  }

  // What a leader may point at: an MTEXT, a block reference or a TOLERANCE.
  static bool isnote(const entity& e) {
    return e.kind == entitykind::mtext || e.kind == entitykind::blockref ||
           (e.kind == entitykind::kept && e.kept && e.kept->type == "TOLERANCE");
  }

  // An object of the OBJECTS section kept for what the drawing holds in it.
  void keepobject(std::size_t n) {
    if (type_ != "DICTIONARY" && type_ != "XRECORD" && type_ != "GROUP" && type_ != "LAYOUT" && type_ != "DICTIONARYVAR") return;
    std::string handle;
    for (std::size_t i = 0; i < n && handle.empty(); ++i)
      if (groups_[i].first == 5) handle = upperhandle(groups_[i].second);
    if (handle.empty()) return;
    if (rootdictionary_.empty() && type_ == "DICTIONARY") rootdictionary_ = handle;
    objects_.emplace(handle, fileobject{std::string(type_), keptgroups(type_)});
  }
  // A dictionary's entries: name and handle, in its order.
  static std::vector<std::pair<std::string, std::string>> entries(const fileobject& o) {
    std::vector<std::pair<std::string, std::string>> out;
    std::string name;
    bool named = false;
    for (const dxfgroup& g : o.groups) {
      if (g.code == 3) name = g.value, named = true;
      else if ((g.code == 350 || g.code == 360) && named) out.emplace_back(name, upperhandle(g.value)), named = false;
    }
    return out;
  }
  // An entity's handle in the file as the read made it; empty when the drawing keeps no entity
  // of it (an object's, or one of a block's).
  std::string entityhandle(std::string_view v) const {
    std::string h = upperhandle(v);
    while (h.size() > 1 && h.front() == '0') h.erase(0, 1);
    if (const auto it = movedhandles_.find(h); it != movedhandles_.end()) return it->second;
    return doc_.bykey(h) || paperhandles_.count(h) ? h : std::string();
  }
  // A record's groups with what they name by handle as the read made it; a name of anything
  // but an entity is left out (the save numbers objects anew), and counted for the note.
  std::vector<dxfgroup> referenced(std::vector<dxfgroup> groups) {
    std::vector<dxfgroup> out;
    out.reserve(groups.size());
    for (dxfgroup& g : groups) {
      if (g.code >= 320 && g.code <= 369) {
        const std::string h = entityhandle(g.value);
        if (h.empty()) {
          ++unnamed_;
          continue;
        }
        g.value = h;
      }
      out.push_back(std::move(g));
    }
    return out;
  }
  std::size_t unnamed_ = 0;  // handles of application data left out
  // Leaders of blocks with a note, and entities of blocks with a dictionary of their own.
  std::size_t blocklinks_ = 0, blockdictionaries_ = 0;

  // The layouts, groups and application data of the OBJECTS section.
  void resolveobjects() {
    // A paper space's block reference to a block the file does not hold (a paper space's block
    // may name one defined after it) is left out now that every block is read: the save could
    // not write it.
    const auto unplaced = [&](const entity& e) {
      if (e.kind != entitykind::blockref || doc_.block(e.blockname)) return false;
      if (!e.handle.empty() && e.handle.front() != '~') paperhandles_.erase(e.handle);
      return true;
    };
    std::erase_if(doc_.paperspace, unplaced);
    for (auto& [block, list] : paperblocks_) std::erase_if(list, unplaced);
    // A paper space entity's handle the model space holds as well is given anew by the save; the
    // handles the program gives from now on come after every one kept.
    std::uint32_t top = 0;
    const auto own = [&](std::vector<entity>& list) {
      for (entity& e : list) {
        if (e.handle.empty() || e.handle.front() == '~') continue;
        if (doc_.bykey(e.handle)) {
          paperhandles_.erase(e.handle);
          const std::string file = e.handle;
          placehold(e, file);
        } else {
          top = std::max<std::uint32_t>(top, static_cast<std::uint32_t>(handlenumber(e.handle)));
        }
      }
    };
    own(doc_.paperspace);
    for (auto& [block, list] : paperblocks_) own(list);
    if (top >= handlenumber(doc_.nexthandle()) && top < 0xFFFFFFFFu) doc_.sethandleseed(top + 1);
    // The paper space's entities without a handle of their own get one now, above every kept
    // one; what the file named them by (a paper space leader's note) follows.
    std::map<std::string, std::string> papermoved;
    const auto give = [&](std::vector<entity>& list) {
      for (entity& e : list) {
        if (e.handle.empty() || e.handle.front() != '~') continue;
        const std::size_t index = static_cast<std::size_t>(std::stoul(e.handle.substr(1)));
        std::uint32_t n = static_cast<std::uint32_t>(handlenumber(doc_.nexthandle()));
        while (doc_.bykey(doc_.nexthandle()) || paperhandles_.count(doc_.nexthandle())) doc_.sethandleseed(++n);
        e.handle = doc_.nexthandle();
        doc_.sethandleseed(n + 1);
        paperhandles_.insert(e.handle);
        if (index < unhandled_.size() && !unhandled_[index].empty()) papermoved.emplace(unhandled_[index], e.handle);
      }
    };
    give(doc_.paperspace);
    for (auto& [block, list] : paperblocks_) give(list);
    const auto relink = [&](std::vector<entity>& list) {
      for (entity& e : list)
        if (!e.annotation.empty() && !paperhandles_.count(e.annotation))
          if (const auto it = papermoved.find(e.annotation); it != papermoved.end()) e.annotation = it->second;
    };
    relink(doc_.paperspace);
    for (auto& [block, list] : paperblocks_) relink(list);
    // The layouts in the order of their handles' numbers (the save numbers them in its order of
    // them), so layouts of one tab order come back in the order they were saved.
    std::vector<std::pair<unsigned long, const fileobject*>> layouts;
    for (const auto& [handle, o] : objects_)
      if (o.type == "LAYOUT") layouts.emplace_back(handlenumber(handle), &o);
    std::stable_sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [number, object] : layouts) {
      const fileobject& o = *object;
      std::string name, record;
      int order = 0;
      bool own = false, plot = false;
      std::vector<dxfgroup> page;
      for (const dxfgroup& g : o.groups) {
        if (g.code == 100) own = g.value == "AcDbLayout", plot = g.value == "AcDbPlotSettings";
        else if (plot && g.code != 333) page.push_back(g);  // a handle (its shade plot) is the writer's
        else if (own && g.code == 1) name = g.value;
        else if (own && g.code == 71) order = integer(g.value);
        else if (own && g.code == 330) record = upperhandle(g.value);
      }
      const auto r = recordhandles_.find(record);
      if (r == recordhandles_.end() || name.empty()) continue;
      const std::string block = upper(r->second);
      if (block == "*MODEL_SPACE") {
        doc_.modelpage = std::move(page);
        continue;
      }
      const auto tab = static_cast<std::int16_t>(std::clamp(order, 1, 32767));
      if (block == "*PAPER_SPACE") {
        doc_.papername = name;
        doc_.papertab = tab;
        doc_.paperpage = std::move(page);
        continue;
      }
      paperlayout l{name, tab, {}, std::move(page)};
      if (const auto b = paperblocks_.find(block); b != paperblocks_.end()) {
        l.entities = std::move(b->second);
        paperblocks_.erase(b);
      }
      doc_.layouts.push_back(std::move(l));
    }
    std::stable_sort(doc_.layouts.begin(), doc_.layouts.end(),
                     [](const paperlayout& a, const paperlayout& b) { return a.taborder < b.taborder; });
    for (auto& [block, list] : paperblocks_) {
      if (list.empty()) continue;
      doc_.readnotes.push_back("The paper space block " + block + " belongs to no layout: its entities are kept in the layout " +
                               doc_.papername + ".");
      for (entity& e : list) doc_.paperspace.push_back(std::move(e));
    }
    const auto root = objects_.find(rootdictionary_);
    if (root != objects_.end())
      for (const auto& [name, h] : entries(root->second)) {
        const auto o = objects_.find(h);
        if (o == objects_.end()) continue;
        const std::string u = upper(name);
        if (u == "ACAD_GROUP") {
          for (const auto& [groupname, gh] : entries(o->second))
            if (const auto g = objects_.find(gh); g != objects_.end() && g->second.type == "GROUP") makegroup(groupname, g->second);
        } else if (!u.starts_with("ACAD_") && !u.starts_with("ACDB") &&
                   (o->second.type == "XRECORD" || o->second.type == "DICTIONARYVAR")) {
          doc_.keptrootrecords.emplace_back(name, dxfrecord{o->second.type, referenced(o->second.groups), {}});
        } else if (((!u.starts_with("ACAD_") && !u.starts_with("ACDB")) || u == "ACDBVARIABLEDICTIONARY") &&
                   o->second.type == "DICTIONARY") {
          auto records = xrecords(o->second);
          const bool again = std::any_of(doc_.keptdictionaries.begin(), doc_.keptdictionaries.end(),
                                         [&](const auto& d) { return upper(d.first) == u; });
          if (!records.empty() && !again) doc_.keptdictionaries.emplace_back(name, std::move(records));
        }
      }
    if (!extended_.empty()) {
      std::map<std::string, entity*> paper;
      for (entity& e : doc_.paperspace) paper.emplace(e.handle, &e);
      for (paperlayout& l : doc_.layouts)
        for (entity& e : l.entities) paper.emplace(e.handle, &e);
      for (const auto& [h, dictionary] : extended_) {
        entity* e = doc_.byhandle(h);
        if (!e)
          if (const auto it = paper.find(h); it != paper.end()) e = it->second;
        const auto d = objects_.find(dictionary);
        if (e && d != objects_.end()) e->extension = xrecords(d->second);
      }
    }
    for (const auto& [name, dictionary] : layerdictionaries_)
      if (layer* l = doc_.findlayer(name))
        if (const auto d = objects_.find(dictionary); d != objects_.end()) l->extension = xrecords(d->second);
    if (blocklinks_)
      doc_.readnotes.push_back("Leaders in blocks are kept without the link to their note (" + std::to_string(blocklinks_) + ").");
    if (blockdictionaries_)
      doc_.readnotes.push_back("Entities in blocks are kept without the application data of their own dictionaries (" +
                               std::to_string(blockdictionaries_) + ").");
    if (unnamed_)
      doc_.readnotes.push_back("Application data naming objects other than entities is kept without those names (" +
                               std::to_string(unnamed_) + ").");
  }
  // The records a dictionary lists, by name: its XRECORDs and variables (DICTIONARYVAR), and
  // the dictionaries in it with theirs (each once: a dictionary listing itself is no loop).
  std::vector<std::pair<std::string, dxfrecord>> xrecords(const fileobject& dictionary, std::set<const fileobject*>* within = nullptr) {
    std::set<const fileobject*> top;
    if (!within) within = &top;
    within->insert(&dictionary);
    std::vector<std::pair<std::string, dxfrecord>> out;
    for (const auto& [name, h] : entries(dictionary)) {
      const auto r = objects_.find(h);
      if (r == objects_.end()) continue;
      if (r->second.type == "XRECORD" || r->second.type == "DICTIONARYVAR") {
        out.emplace_back(name, dxfrecord{r->second.type, referenced(r->second.groups), {}});
      } else if (r->second.type == "DICTIONARY" && !within->count(&r->second) && within->size() < 64) {
        dxfrecord inner{"DICTIONARY", {}, {}};
        for (auto& [n, record] : xrecords(r->second, within)) inner.entries.push_back({n, std::move(record)});
        out.emplace_back(name, std::move(inner));
      }
    }
    return out;
  }
  void makegroup(const std::string& name, const fileobject& o) {
    entitygroup g;
    g.name = name;
    for (const dxfgroup& x : o.groups) {
      if (x.code == 300) g.description = x.value;
      else if (x.code == 71) g.selectable = integer(x.value) != 0;
      else if (x.code == 340)
        if (std::string h = entityhandle(x.value); !h.empty()) g.members.push_back(std::move(h));
    }
    doc_.groups.push_back(std::move(g));
  }

  // A record of the TABLES section other than a layer or a text style: a linetype or a
  // dimension style kept as read, a block record's handle noted.
  void tablerecord(std::size_t n) {
    std::string handle, name;
    const bool dimstyle = type_ == "DIMSTYLE";
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      // A dimension style's handle is 105 (its 5 is a block's name in R12).
      if ((gc == (dimstyle ? 105 : 5)) && handle.empty()) handle = upperhandle(v);
      else if (gc == 2 && name.empty()) name = std::string(v);
    }
    if (name.empty()) return;
    if (type_ == "BLOCK_RECORD") {
      const std::string block = tablename(name, table::blocks);
      if (!handle.empty()) recordhandles_.emplace(handle, block);
      if (auto x = xdata(); !x.empty()) {
        for (const auto& [app, list] : x)
          if (!list.empty()) registerapp(app);
        recordxdata_[upper(block)] = std::move(x);
      }
      return;
    }
    if (type_ != "LTYPE" && !dimstyle) return;
    const std::string u = upper(name);
    if (!dimstyle && (u == "BYBLOCK" || u == "BYLAYER" || u == "CONTINUOUS")) return;  // the save's own
    if (!dimstyle && !handle.empty()) linetypehandles_.emplace(handle, name);
    std::vector<dxfgroup> kept;
    kept.reserve(groups_.size() + 2);
    bool marked = false;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 102 && !v.empty() && v.front() == '{') {
        while (i + 1 < groups_.size() && !(groups_[i + 1].first == 102 && groups_[i + 1].second == "}")) ++i;
        ++i;
        continue;
      }
      if (gc == (dimstyle ? 105 : 5) && upperhandle(v) == handle) continue;
      // Its owner (the table, which the save names itself), however many times the file gives it.
      if (gc == 330 && !marked) continue;
      if (gc == 100) marked = true;
      if (gc == 1001) registerapp(std::string(v));
      if (isrealcode(gc)) (void)real(v);
      kept.push_back({gc, std::string(v)});
    }
    if (!marked) {
      // An R12 record: the subclass markers an R2000 reader expects first.
      kept.insert(kept.begin(), {{100, "AcDbSymbolTableRecord"}, {100, dimstyle ? "AcDbDimStyleTableRecord" : "AcDbLinetypeTableRecord"}});
    }
    (dimstyle ? doc_.keptdimstyles : doc_.keptlinetypes).push_back({std::string(type_), std::move(kept)});
  }
  // Whether the object's extrusion is the drawing's plane or the one facing down.
  bool planar() {
    entity probe = base(entitykind::circle);
    return indrawing(probe);
  }
  // An entity whose records follow it up to a SEQEND.
  void hold(entity e, std::shared_ptr<keptentity> k) {
    pendingpaper_ = inpaper();
    pendingdictionary_ = extensiondictionary();
    pendinghandle_ = filehandle();
    if (!k && e.kind == entitykind::blockref && e.kept) k = std::const_pointer_cast<keptentity>(e.kept);
    pending_ = std::move(e);
    pendingkept_ = std::move(k);
  }
  void flush() {
    if (!pending_) return;
    entity e = std::move(*pending_);
    pending_.reset();
    if (pendingkept_) e.kept = std::move(pendingkept_);
    pendingkept_.reset();
    indrawing(e);
    filehandle_ = pendinghandle_;
    deliver(std::move(e), pendingpaper_, pendingdictionary_);
  }

  // The groups of the object as a save writes them again: without the handle, the owner and the
  // application groups (reactors, extension dictionary: objects this program does not keep),
  // without the paper space mark (the save gives it), its names as allowed, every number
  // checked, and an R12 entity's groups under the subclass markers of an R2000 file.
  // A class of the CLASSES section has no owner (nor does the save write one): any 330 of it is
  // its own, and kept (owned false).
  std::vector<dxfgroup> keptgroups(std::string_view type, bool owned = true) {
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
      // The section's name is its first name (the header's variables name styles and layers).
      for (std::size_t i = 0; i < n && section_.empty(); ++i)
        if (groups_[i].first == 2) section_ = std::string(groups_[i].second);
      if (section_ == "HEADER") readheader(n);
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
      doc_.keptclasses.push_back({"CLASS", keptgroups(type_, false)});
      return;
    }
    if (section_ == "OBJECTS" && kind_ != object::kimagedef) return keepobject(n);
    if (section_ == "OBJECTS" && kind_ == object::kimagedef) {
      std::string handle;
      for (std::size_t i = 0; i < n && handle.empty(); ++i)
        if (groups_[i].first == 5) handle = upperhandle(groups_[i].second);
      if (!handle.empty()) doc_.keptimages.push_back({handle, {"IMAGEDEF", keptgroups(type_)}});
      return;
    }
    if (section_ == "TABLES") return tablerecord(n);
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
      std::string name, path;
      point base;
      int flags = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const auto& [gc, v] = groups_[i];
        if (gc == 2) name = std::string(v);
        else if (gc == 10 || gc == 20 || gc == 30) setpoint(base, gc, 10, real(v));
        else if (gc == 70) flags = integer(v);
        else if (gc == 1) path = std::string(v);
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

  // An entity of a kind the program does not model: kept as read, with what the window draws.
  void keep() {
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

  // The applications the drawing as read still gives data to, in the order they were
  // registered: an application only what the read did not keep used (a block defined again,
  // an object given up) is not written in the drawing's table, or a save read again would not
  // give the same table.
  void keepusedapps() {
    std::set<std::string> used;
    auto groups = [&](const std::vector<dxfgroup>& g) {
      for (const dxfgroup& x : g)
        if (x.code == 1001) used.insert(upper(x.value));
    };
    std::function<void(const dxfrecord&)> record = [&](const dxfrecord& r) {
      groups(r.groups);
      for (const dxfentry& e : r.entries) record(e.record);
    };
    auto xdata = [&](const std::map<std::string, xdatalist>& x) {
      for (const auto& [app, list] : x)
        if (!list.empty()) used.insert(upper(app));
    };
    // A block reference the save leaves out (to a block the drawing does not hold, or a block's
    // to itself) gives none.
    const auto saved = [&](const entity& e, const blockdef* in) {
      if (e.kind != entitykind::blockref) return true;
      const blockdef* placed = doc_.block(e.blockname);
      return placed && placed != in;
    };
    auto ofentity = [&](const entity& e) {
      if (!saved(e, nullptr)) return;
      xdata(e.xdata);
      for (const auto& [name, r] : e.extension) record(r);
      if (!e.kept) return;
      groups(e.kept->groups);
      for (const dxfrecord& r : e.kept->followers) record(r);
    };
    for (const entity* e : doc_.inorder()) ofentity(*e);
    for (const entity& e : doc_.paperspace) ofentity(e);
    for (const paperlayout& l : doc_.layouts)
      for (const entity& e : l.entities) ofentity(e);
    for (const auto& [key, b] : doc_.blocks)
      for (const entity& e : b.entities)
        if (saved(e, &b)) ofentity(e);
    for (const layer& l : doc_.layers) {
      xdata(l.xdata);
      for (const auto& [name, r] : l.extension) record(r);
    }
    for (const textstyle& s : doc_.textstyles) xdata(s.xdata);
    for (const auto& [key, b] : doc_.blocks) {
      xdata(b.xdata);
      xdata(b.recordxdata);
    }
    for (const auto* kept : {&doc_.keptclasses, &doc_.keptdimstyles, &doc_.keptlinetypes})
      for (const dxfrecord& r : *kept) record(r);
    for (const auto& [name, r] : doc_.keptimages) record(r);
    std::erase_if(doc_.registeredapps, [&](const std::string& app) { return upper(app) != "ACAD" && !used.contains(upper(app)); });
    // In the order a read of the save meets them where it registers them (the tables' records,
    // the blocks by name, the model space, the paper space), not the file's: a file may give
    // its blocks or sections in another order, and its save read again would then not give
    // the same table.
    // Each under the name it is first met by there (an application's name in another case is
    // the same application).
    std::map<std::string, std::pair<std::size_t, std::string>> rank;
    const auto meet = [&](const std::string& app) { rank.emplace(upper(app), std::pair{rank.size(), app}); };
    const auto tablerecord = [&](const dxfrecord& r) {
      for (const dxfgroup& g : r.groups)
        if (g.code == 1001) meet(g.value);
    };
    const auto entityapps = [&](const entity& e, const blockdef* in = nullptr) {
      if (!saved(e, in)) return;
      std::set<std::string> apps;  // met in the order of their names, as the read registers them
      for (const auto& [app, list] : e.xdata)
        if (!list.empty()) apps.insert(app);
      if (e.kind == entitykind::kept && e.kept)
        for (const dxfgroup& g : e.kept->groups)
          if (g.code == 1001) apps.insert(g.value);
      for (const std::string& app : apps) meet(app);
    };
    for (const dxfrecord& r : doc_.keptlinetypes) tablerecord(r);
    for (const layer& l : doc_.layers)
      for (const auto& [app, list] : l.xdata)
        if (!list.empty()) meet(app);
    const auto listapps = [&](const std::map<std::string, xdatalist>& x) {
      for (const auto& [app, list] : x)
        if (!list.empty()) meet(app);
    };
    for (const textstyle& s : doc_.textstyles) listapps(s.xdata);
    for (const dxfrecord& r : doc_.keptdimstyles) tablerecord(r);
    for (const auto& [key, b] : doc_.blocks) listapps(b.recordxdata);
    for (const paperlayout& l : doc_.layouts)
      for (const entity& e : l.entities) entityapps(e);
    for (const auto& [key, b] : doc_.blocks) {
      listapps(b.xdata);
      for (const entity& e : b.entities) entityapps(e, &b);
    }
    for (const entity* e : doc_.inorder()) entityapps(*e);
    for (const entity& e : doc_.paperspace) entityapps(e);
    const auto place = [&](const std::string& app) {
      const std::string u = upper(app);
      if (u == "ACAD") return std::size_t{0};
      const auto it = rank.find(u);
      return it == rank.end() ? SIZE_MAX : it->second.first + 1;
    };
    std::stable_sort(doc_.registeredapps.begin(), doc_.registeredapps.end(),
                     [&](const std::string& a, const std::string& b) { return place(a) < place(b); });
    for (std::string& app : doc_.registeredapps)
      if (const auto it = rank.find(upper(app)); it != rank.end() && upper(app) != "ACAD") app = it->second.second;
  }

  // The detailer is told once what was changed, left out or not shown.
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
    for (const std::string& name : redefined_)
      doc_.readnotes.push_back("The block \"" + name + "\" is defined more than once: its last definition is kept.");
  }

  // The header's variables, each (9 $NAME) with the groups up to the next, kept as read and
  // given to the document's variables. Those the save writes of its own (the version, the next
  // handle, the code page) are not kept, nor one naming an object by handle (a visual style),
  // which the save does not keep; a variable given twice is its later one.
  void readheader(std::size_t n) {
    std::vector<headervariable>& header = doc_.header;
    bool keep = false, byhandle = false;
    const auto close = [&] {
      if (!keep) return;
      if (byhandle || header.back().groups.empty()) header.pop_back();
      keep = byhandle = false;
    };
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 9) {
        close();
        std::string name(lead(v));
        while (!name.empty() && name.back() == ' ') name.pop_back();
        if (!name.empty() && name.front() == '$') name.erase(0, 1);
        const std::string u = upper(name);
        if (u.empty() || u == "ACADVER" || u == "HANDSEED" || u == "DWGCODEPAGE") continue;
        std::erase_if(header, [&](const headervariable& h) { return upper(h.name) == u; });
        header.push_back({std::move(name), {}, {}});
        keep = true;
        continue;
      }
      if (!keep) continue;
      if ((gc >= 320 && gc <= 369) || (gc >= 390 && gc <= 399)) byhandle = true;
      if (isrealcode(gc)) (void)real(v);
      header.back().groups.push_back({gc, std::string(v)});
    }
    close();
    for (headervariable& h : header) {
      h.read = headervalue(h.groups);
      doc_.sysvars[upper(h.name)] = h.read;
    }
  }
  // A variable's value as the program holds it: a whole number, a real number or a text (a
  // point as its numbers with commas between them, as read).
  sysvalue headervalue(const std::vector<dxfgroup>& groups) {
    if (groups.size() == 1) {
      const int gc = groups[0].code;
      if (isrealcode(gc)) return real(groups[0].value);
      if ((gc >= 60 && gc <= 99) || (gc >= 170 && gc <= 179) || (gc >= 270 && gc <= 299) || (gc >= 370 && gc <= 389) ||
          (gc >= 400 && gc <= 409) || (gc >= 1060 && gc <= 1071))
        return static_cast<std::int32_t>(integer(groups[0].value));
      return groups[0].value;
    }
    std::string joined;
    for (const dxfgroup& g : groups) joined += (joined.empty() ? "" : ",") + std::string(lead(g.value));
    return joined;
  }

  void makelayer(std::size_t n) {
    std::string name, handle, linetype;
    int color = 256, flags = 0, truecolor = -1, lineweight = -3;
    bool plotted = true;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 2) name = std::string(v);
      else if (gc == 62) color = integer(v);
      else if (gc == 70) flags = integer(v);
      else if (gc == 6) linetype = std::string(v);
      else if (gc == 5 && handle.empty()) handle = upperhandle(v);
      else if (gc == 420) truecolor = integer(v) & 0xFFFFFF;
      else if (gc == 370) lineweight = std::clamp(integer(v), -3, 211);
      else if (gc == 290) plotted = integer(v) != 0;
    }
    if (name.empty()) return;
    layer& l = doc_.addlayer(tablename(name, table::layers));
    if (!handle.empty()) layerhandles_.emplace(handle, l.name);
    if (upper(linetype) != "CONTINUOUS") l.linetype = linetype;
    l.color = std::abs(color);
    // Off (a colour below 0) and frozen (flag 1) are apart: the window shows neither.
    l.on = color >= 0;
    l.frozen = (flags & 1) != 0;
    l.locked = (flags & 4) != 0;
    l.truecolor = truecolor;
    l.lineweight = static_cast<std::int16_t>(lineweight);
    l.plotted = plotted;
    l.xdata = xdata();
    for (const auto& [app, list] : l.xdata)
      if (!list.empty()) registerapp(app);
    if (const std::string dictionary = extensiondictionary(); !dictionary.empty()) layerdictionaries_.emplace_back(l.name, dictionary);
  }
  // Layers with a dictionary of their own (their name, its handle in the file).
  std::vector<std::pair<std::string, std::string>> layerdictionaries_;

  void makestyle(std::size_t n) {
    std::string name, font, bigfont;
    double height = 0, width = 1, last = 0, oblique = 0;
    int flags = 0, generation = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      if (gc == 2) name = std::string(v);
      else if (gc == 3) font = std::string(v);
      else if (gc == 4) bigfont = std::string(v);
      else if (gc == 40) height = real(v);
      else if (gc == 41) width = real(v);
      else if (gc == 42) last = real(v);
      else if (gc == 50) oblique = real(v);
      else if (gc == 70) flags = integer(v);
      else if (gc == 71) generation = integer(v);
    }
    if (name.empty()) return;
    const std::string own = tablename(name, table::styles);
    for (std::size_t i = 0; i < n; ++i)
      if (groups_[i].first == 5) {
        stylehandles_.emplace(upperhandle(groups_[i].second), own);
        break;
      }
    textstyle& s = doc_.addstyle(own);
    s.height = height;
    s.lastheight = last;
    s.widthfactor = width;
    // The font file as read (empty for a TrueType font its extended data names).
    s.font = font;
    s.bigfont = bigfont;
    s.oblique = oblique;
    s.flags = static_cast<std::int16_t>(flags);
    s.generation = static_cast<std::int16_t>(generation);
    s.xdata = xdata();
    for (const auto& [app, list] : s.xdata)
      if (!list.empty()) registerapp(app);
  }
};

}  // namespace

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

}  // namespace platform::cad
