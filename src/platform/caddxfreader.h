#pragma once
// The DXF reader's own pieces (caddxfread.cpp: the sections, the header and what the whole read
// gathers; caddxfreadtables.cpp: the tables; caddxfreadentities.cpp: the entities and blocks;
// caddxfreadobjects.cpp: the objects and what names them by handle). Private to the reader.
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
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/caddxf.h"

namespace platform::cad::dxf {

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
inline bool groupcode(std::string_view s, int& gc) {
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

inline countedtype countedtypeof(std::string_view type) {
  if (type == "LWPOLYLINE") return countedtype::lwpolyline;
  if (type == "SPLINE") return countedtype::spline;
  if (type == "LEADER") return countedtype::leader;
  if (type == "HATCH") return countedtype::hatch;
  return countedtype::none;
}

inline bool iscountgroup(countedtype type, int code) {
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
inline long long countvalue(std::string_view v) {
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
  std::string read(std::string_view text);

 private:
  using group = std::pair<int, std::string_view>;
  // The object types the reader tells apart, each found once by its name.
  enum class object {
    other, karc, kattrib, kblock, kcircle, kclass, kellipse, kendblk, kendsec, keof, kimagedef, kinsert,
    klayer, kleader, kline, klwpolyline, kmtext, kpolyline, ksection, kseqend, kstyle, ktext, kvertex
  };
  static object classify(std::string_view t);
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
  void placehold(entity& e, const std::string& file);
  // The file's handle of the object being made (upper case, no leading zeros); empty for none.
  std::string filehandle() const;
  std::string badnumber_;                 // why the file is refused for a number
  // Names the DXF forbids and what they became, each table's by its upper-case name; the names
  // of each table the file holds (read only once one is mapped).
  enum class table { layers, styles, blocks };
  std::set<std::pair<std::string, std::string>> renamed_;
  std::map<std::string, std::string> mapped_[3];
  std::set<std::string> names_[3];
  bool namesread_ = false;
  // Handles the file gives its text styles, linetypes, block records and dimension styles, and
  // the names they have here: what names them by handle is kept by name.
  std::map<std::string, std::string> stylehandles_, linetypehandles_, recordhandles_, dimstylehandles_;
  // The blocks defined so far (upper case), and those defined again (as named).
  std::set<std::string> definedblocks_, redefined_;
  // The extended data of the block records, and the groups they have of their own (units,
  // explode, scale), by their blocks' upper-case names.
  std::map<std::string, std::map<std::string, xdatalist>> recordxdata_;
  std::map<std::string, std::vector<dxfgroup>> recordgroups_;
  // Model space entities whose handle the read changed (taken, or dxflib's own), by the file's.
  std::map<std::string, std::string> movedhandles_;
  std::vector<std::string> annotated_;  // model space leaders with a note
  // The paper space's block being read (upper case), and the entities of each paper space block
  // other than the first layout's, until the layouts say which layout each is.
  std::string paperblockname_;
  std::map<std::string, std::vector<entity>> paperblocks_;
  std::set<std::string> paperhandles_;  // the handles the paper space's entities keep
  // The paper space's entities given a handle anew, by the file's; the file's handles of the
  // entities of blocks (the save gives them anew).
  std::map<std::string, std::string> papermoved_;
  std::set<std::string> blockhandles_;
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
  std::size_t lineof(std::string_view v) const;
  void refusenumber(std::string_view v);

  static std::string_view lead(std::string_view v);
  static std::string upperhandle(std::string_view v);
  double real(std::string_view original);
  static int integer(std::string_view v);

  // A layer, style or block name as the file may hold it: a forbidden one mapped, and noted.
  // A mapped name that meets a name the file holds, or one another name was mapped to, takes a
  // suffix that makes it its own ("X<1" beside "X_1" becomes "X_1_2"): two names never become one.
  std::string tablename(std::string_view v, table t);
  // The blocks that hold a space's entities, not a definition of their own (by upper-case name).
  static bool isspaceblock(const std::string& upper);
  static std::string upper(std::string_view v);
  // The names of layers, text styles and blocks as the file writes them (upper case), gathered
  // once a name has to be mapped.
  void readnames();

  // Whether the group at i opens an application's groups ("{ACAD_REACTORS" and the like, which
  // name objects the save gives anew): i is then at the group that closes them.
  bool applicationgroups(std::size_t& i) const {
    const auto& [gc, v] = groups_[i];
    if (gc != 102 || v.empty() || v.front() != '{') return false;
    while (i + 1 < groups_.size() && !(groups_[i + 1].first == 102 && groups_[i + 1].second == "}")) ++i;
    ++i;
    return true;
  }

  // What the read could not keep of the records (their reactors, their own dictionaries), by
  // what they are, for the notes.
  std::map<std::string, std::size_t> notkept_;
  // Whether the object's groups before its first subclass marker name its reactors.
  bool hasreactors() const {
    for (std::size_t i = 0, n = bodyend(); i < n && groups_[i].first != 100; ++i)
      if (groups_[i].first == 102 && groups_[i].second == "{ACAD_REACTORS") return true;
    return false;
  }

  // The groups before the extended data, and the extended data by application.
  std::size_t bodyend() const { return std::min(xdatastart_, groups_.size()); }
  std::map<std::string, xdatalist> xdata();

  entity base(entitykind k);
  // The groups every entity has that base() takes into the model (its handle, layer, linetype,
  // colour, lineweight, thickness...): written from the model, so never kept as well.
  static bool commongroup(int gc);
  // What an entity of a kind the program models has beyond the model (its colour name, an
  // MTEXT's width and spacing), kept with it; only entities this read made share none of it.
  static keptentity& extras(entity& e);
  // What it is tied to beyond its groups; only entities this read made share none of it.
  static entityties& ties(entity& e) {
    if (!e.ties) e.ties = std::make_shared<entityties>();
    return const_cast<entityties&>(*e.ties);
  }
  // Paper space: a paper space's block, or an entity of the ENTITIES section marked (67 1).
  bool inpaper() const;
  // The entity where it belongs; the stored entity when that is the model space.
  entity* deliver(entity&& e, bool paper, const std::string& dictionary);
  // The handle of the object's extension dictionary ({ACAD_XDICTIONARY 360 ...} before its
  // first subclass marker); empty for none.
  std::string extensiondictionary() const;
  // A kind given in its plane's coordinates, in the drawing's: false for a plane the program
  // cannot draw in (neither the drawing's nor the one facing down).
  static bool indrawing(entity& e);
  void add(entity&& e);
  // What the file names by handle, as the read made it: a leader's note, a dimension style's
  // text style, arrow blocks and linetypes (kept by name; a handle naming nothing is dropped).
  void resolvehandles();

  // What a leader may point at: an MTEXT, a block reference or a TOLERANCE.
  static bool isnote(const entity& e);

  // An object of the OBJECTS section kept for what the drawing holds in it.
  void keepobject(std::size_t n);
  // A dictionary's entries: name and handle, in its order.
  static std::vector<std::pair<std::string, std::string>> entries(const fileobject& o);
  // An entity's handle in the file as the read made it; empty when the drawing keeps no entity
  // of it (an object's, or one of a block's).
  std::string entityhandle(std::string_view v) const;
  // A record's groups with its file's handle.
  dxfrecord record(const fileobject& o, const std::string& handle) const { return dxfrecord{o.type, o.groups, {}, handle}; }
  std::size_t unnamed_ = 0;  // handles naming what the drawing does not keep, left out
  // Leaders of blocks with a note, and entities of blocks with a dictionary of their own.
  std::size_t blocklinks_ = 0, blockdictionaries_ = 0;

  // The layouts, groups and application data of the OBJECTS section.
  void resolveobjects();
  // The objects the kept entities name, kept, and what the kept entities and objects name by
  // handle as the save can name it again (pointer: empty for a value left as read).
  void keepnamedobjects();
  // What a handle of the file names, as the save names it again (the one handle map): a kept
  // record or object by a mark (handlemark, its kind and its name, or "O" and the file's
  // handle), an entity by its handle here; "0" for none; empty for what the drawing does not
  // keep (an object given up, an entity of a block, nothing at all).
  std::string pointer(std::string_view v) const;
  std::set<std::string> known_;  // the file's handles of the objects and records kept
  // The root's dictionaries listing the objects kept, by their handles in the file (what the
  // objects' reactors name: "K" and the dictionary's name).
  std::map<std::string, std::string> listing_;
  // Every group holding a handle in what the drawing keeps, through pointer: one naming what is
  // not kept is left out (in extended data and application data) or made a null handle (in
  // the groups of a kind kept as read, whose counts and order readers rely on), and counted.
  void renumber();
  void renumber(std::vector<dxfgroup>& groups, bool free, bool viewport = false);
  void renumber(std::map<std::string, xdatalist>& xdata);
  void renumber(dxfrecord& r);
  void renumber(entity& e);
  // The records a dictionary lists, by name: its XRECORDs and variables (DICTIONARYVAR), and
  // the dictionaries in it with theirs (each once: a dictionary listing itself is no loop).
  std::vector<std::pair<std::string, dxfrecord>> xrecords(const fileobject& dictionary, std::set<const fileobject*>* within = nullptr);
  void makegroup(const std::string& name, const fileobject& o);

  // A record of the TABLES section other than a layer or a text style: a linetype or a
  // dimension style kept as read, a block record's handle noted.
  void tablerecord(std::size_t n);
  // Whether the object's extrusion is the drawing's plane or the one facing down.
  bool planar();
  // An entity whose records follow it up to a SEQEND.
  void hold(entity e, std::shared_ptr<keptentity> k);
  void flush();

  // The groups of the object as a save writes them again: without the handle, the owner and the
  // application groups (reactors, extension dictionary: objects this program does not keep),
  // without the paper space mark (the save gives it), its names as allowed, every number
  // checked, and an R12 entity's groups under the subclass markers of an R2000 file.
  // A class of the CLASSES section has no owner (nor does the save write one): any 330 of it is
  // its own, and kept (owned false).
  std::vector<dxfgroup> keptgroups(std::string_view type, bool owned = true);


  void finish();

  // The point of the group code and the two after it (x, y, z).
  static void setpoint(point& p, int gc, int base, double v);

  // How many of the object's groups before its extended data have the code.
  std::size_t groupcount(std::size_t n, int code) const;

  bool entitysection() const { return section_.empty() || entitiesorblocks_; }

  void make();

  // An entity of the ENTITIES or BLOCKS section (or a block's begin or end) of n groups.
  void makeentity(std::size_t n);

  // An entity of a kind the program does not model: kept as read, with what the window draws.
  void keep();

  // The applications the drawing as read still gives data to, in the order they were
  // registered: an application only what the read did not keep used (a block defined again,
  // an object given up) is not written in the drawing's table, or a save read again would not
  // give the same table.
  void keepusedapps();

  // The detailer is told once what was changed, left out or not shown.
  void notes();

  // The header's variables, each (9 $NAME) with the groups up to the next, kept as read and
  // given to the document's variables. Those the save writes of its own (the version, the next
  // handle, the code page) are not kept, nor one naming an object by handle (a visual style),
  // which the save does not keep; a variable given twice is its later one.
  void readheader(std::size_t n);
  // A variable's value as the program holds it: a whole number, a real number or a text (a
  // point as its numbers with commas between them, as read).
  sysvalue headervalue(const std::vector<dxfgroup>& groups);

  void makelayer(std::size_t n);
  // Layers with a dictionary of their own (their name, its handle in the file).
  std::vector<std::pair<std::string, std::string>> layerdictionaries_;
  // Text styles and block records (by their blocks' upper-case names) with a dictionary of their
  // own (its handle in the file).
  std::vector<std::pair<std::string, std::string>> styledictionaries_, recorddictionaries_;
  // Attributes with a dictionary of their own: the reference's records, the attribute's place
  // among them, the dictionary's handle in the file.
  std::vector<std::tuple<std::shared_ptr<keptentity>, std::size_t, std::string>> attribdictionaries_;

  void makestyle(std::size_t n);
};

}  // namespace platform::cad::dxf
