// Reading a DXF drawing's tables: layers, text styles, linetypes and dimension styles kept as
// read, block records, and the names the DXF forbids mapped.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/caddxfreader.h"

namespace platform::cad::dxf {

// Sorts the groups of one table record, held in groups_, into layers, text styles, kept records
// and facts about blocks, and settles the name a record is stored under. The record methods look
// for a record's own values among its first n groups, while the loops that keep a record as read
// run over all of groups_. A name that has to change is mapped once, made unique among the names
// of the whole text and remembered in mapped_, so later uses of it come out the same. Handles are
// filed beside the settled or read names for what refers to a record by handle.
std::string groupreader::tablename(std::string_view v, table t) {
  std::string n(v);
  if (t != table::blocks && document::validtablename(n)) return n;  // nearly every name
  // A record an external drawing brought, and what names it, as sent.
  if (t != table::blocks && !doc_.dependentnames.empty() && doc_.dependentnames.count(upper(n))) return n;
  std::string mapped = t == table::blocks ? document::blockname(n) : document::tablename(n);
  if (mapped == n) return n;
  // A block's name mapped to a space's ("$Paper<1>Space" to "$Paper_Space") would make its
  // block that space when the save is read: it is kept apart from them.
  if (t == table::blocks && isspaceblock(upper(mapped)) && !isspaceblock(upper(n)))
    mapped = document::blockname(mapped.insert(1, "_"));
  // One map for each table, keyed by the upper-case name: a second call for the same name, in
  // whatever case, gets the name settled first and not a further numbered one.
  auto& given = mapped_[static_cast<int>(t)];
  const std::string key = upper(n);
  if (const auto it = given.find(key); it != given.end()) return it->second;
  // The whole text is scanned only once a name has to change, and then only once.
  if (!namesread_) readnames();
  std::set<std::string>& taken = names_[static_cast<int>(t)];
  std::string unique = mapped;
  // With "A_B" taken the result is "A_B_2", and with that taken too, "A_B_3". The name is cut to
  // make room for the tail within 255: one of 255 loses its last two for "_2".
  for (int k = 2; taken.count(upper(unique)); ++k) {
    const std::string tail = "_" + std::to_string(k);
    unique = mapped.substr(0, std::min(mapped.size(), 255 - tail.size())) + tail;
  }
  // Taken from now on, so another name that maps to the same text gets the next number.
  taken.insert(upper(unique));
  given.emplace(key, unique);
  renamed_.emplace(n, unique);
  return unique;
}

// Expects an upper-case name. Paper spaces match by their beginning, so "*PAPER_SPACE0" counts;
// the model space must match whole.
bool groupreader::isspaceblock(const std::string& upper) {
  return upper.starts_with("*PAPER_SPACE") || upper.starts_with("$PAPER_SPACE") || upper == "*MODEL_SPACE" ||
         upper == "$MODEL_SPACE";
}

// Gathers names that are defined and names that are merely used, with a scanner of its own from
// the start of the text. A name further on than the record being read is thus avoided as well.
void groupreader::readnames() {
  namesread_ = true;
  groupscanner scan(text_);
  std::string_view code, value, type;
  int gc = 0;
  while (scan.next(code, value)) {
    if (!groupcode(code, gc)) continue;
    // The last 0 group decides what the groups after it mean: a 2 names a layer after LAYER and a
    // block after INSERT.
    if (gc == 0) type = value;
    else if (gc == 8) names_[static_cast<int>(table::layers)].insert(upper(value));
    else if (gc == 2 && type == "LAYER") names_[static_cast<int>(table::layers)].insert(upper(value));
    else if ((gc == 2 && type == "STYLE") || (gc == 7 && (type == "TEXT" || type == "MTEXT" || type == "ATTRIB" || type == "ATTDEF")))
      names_[static_cast<int>(table::styles)].insert(upper(value));
    else if (gc == 2 && (type == "BLOCK" || type == "INSERT" || type == "BLOCK_RECORD" || type == "DIMENSION"))
      names_[static_cast<int>(table::blocks)].insert(upper(value));
  }
}

// Files a record by its type: facts about a block go into maps under the block's settled name,
// views and their like into kepttables, linetypes and dimension styles into lists of their own.
// The first name and the first handle found count.
void groupreader::tablerecord(std::size_t n) {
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
      // Assigned, so a later record of the same block replaces this one, whereas the handle map
      // keeps its first entry. The move has to follow the loop that reads x.
      recordxdata_[upper(block)] = std::move(x);
    }
    // Its units, whether it may be exploded and whether it scales uniformly, as read.
    std::vector<dxfgroup> own;
    bool marked = false;
    for (std::size_t i = 0; i < n; ++i) {
      const auto& [gc, v] = groups_[i];
      // True only from the block record's own marker to the next 100, so a 70 under another marker
      // is not taken.
      if (gc == 100) marked = v == "AcDbBlockTableRecord";
      else if (marked && (gc == 70 || gc == 280 || gc == 281)) own.push_back({gc, std::string(v)});
    }
    if (!own.empty()) recordgroups_[upper(block)] = std::move(own);
    if (const std::string dictionary = extensiondictionary(); !dictionary.empty()) recorddictionaries_.emplace_back(upper(block), dictionary);
    return;
  }
  // The "*ACTIVE" viewport fails this test and is dropped by the type test further down.
  if (type_ == "VIEW" || type_ == "UCS" || (type_ == "VPORT" && upper(name) != "*ACTIVE")) {
    // The author's named views, coordinate systems and viewport setups, as read.
    std::vector<dxfgroup> kept;
    bool marked = false;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      const auto& [gc, v] = groups_[i];
      if (applicationgroups(i)) continue;
      // Compared by value: a 5 that holds something other than the record's handle stays.
      if (gc == 5 && upperhandle(v) == handle) continue;
      // Until the first 100 a 330 names the owner; after it, it is a reference of the record's own
      // and stays.
      if (gc == 330 && !marked) continue;
      if (gc == 100) marked = true;
      if (gc == 1001) registerapp(std::string(v));
      // Called for its effect alone; the value is kept as the text read.
      if (isrealcode(gc)) (void)real(v);
      kept.push_back({gc, std::string(v)});
    }
    // "001F" becomes "1F" and "000" becomes "0"; the writer looks the record up by this form.
    std::string h = handle;
    while (h.size() > 1 && h.front() == '0') h.erase(0, 1);
    doc_.kepttables.push_back({std::string(type_), std::move(kept), {}, h});
    return;
  }
  if (type_ != "LTYPE" && !dimstyle) return;
  const std::string u = upper(name);
  if (dimstyle && !handle.empty()) dimstylehandles_.emplace(handle, name);
  if (!dimstyle && !handle.empty()) linetypehandles_.emplace(handle, name);
  // Comes after the handle is filed, so a reference by handle to one of these three still finds
  // its name although the record is not kept.
  if (!dimstyle && (u == "BYBLOCK" || u == "BYLAYER" || u == "CONTINUOUS")) return;  // the save's own
  std::vector<dxfgroup> kept;
  // Two more than read, for the markers an R12 record gets at its front.
  kept.reserve(groups_.size() + 2);
  bool marked = false;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const auto& [gc, v] = groups_[i];
    if (applicationgroups(i)) continue;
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

// Collects the values first, since the groups may come in any order and the layer can be added
// only once its name is known. A record without a name leaves nothing.
void groupreader::makelayer(std::size_t n) {
  std::string name, handle, linetype;
  // These stand when a group is missing. A truecolor of -1 means none was given, as the mask on
  // 420 yields 0 to 0xFFFFFF.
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
  // Must come before tablename, which returns a name found in dependentnames unchanged.
  if ((flags & 16) && document::dependentname(name)) doc_.dependentnames.insert(upper(name));
  layer& l = doc_.addlayer(tablename(name, table::layers));
  if (!handle.empty()) layerhandles_.emplace(handle, l.name);
  // CONTINUOUS is not stored: the writer puts it for a layer whose linetype is empty or not among
  // those kept.
  if (upper(linetype) != "CONTINUOUS") l.linetype = linetype;
  // A colour of -3 is stored as 3 with the layer off, and the writer makes it negative again.
  l.color = std::abs(color);
  // Off (a colour below 0) and frozen (flag 1) are apart: the window shows neither.
  l.on = color >= 0;
  l.frozen = (flags & 1) != 0;
  l.locked = (flags & 4) != 0;
  l.truecolor = truecolor;
  l.lineweight = static_cast<std::int16_t>(lineweight);
  l.plotted = plotted;
  // The bits 2, 16, 32 and 64; frozen (1) and locked (4) have fields of their own, and the writer
  // joins them again. Flags of 69 give frozen, locked and 64 here.
  l.otherflags = static_cast<std::int16_t>(flags & 0x72);
  l.xdata = xdata();
  for (const auto& [app, list] : l.xdata)
    if (!list.empty()) registerapp(app);
  if (const std::string dictionary = extensiondictionary(); !dictionary.empty()) layerdictionaries_.emplace_back(l.name, dictionary);
}

// A named record becomes a text style. One without a name is kept as read if flag 1 is set and is
// dropped otherwise.
void groupreader::makestyle(std::size_t n) {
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
  if (name.empty() && (flags & 1)) {
    // A shape file's style (named by its file alone): kept as read.
    std::vector<dxfgroup> kept;
    std::string handle;
    bool marked = false;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
      const auto& [gc, v] = groups_[i];
      if (applicationgroups(i)) continue;
      // The first 5 is the handle and is taken out; a later one stays in the record.
      if (gc == 5 && handle.empty()) {
        handle = upperhandle(v);
        continue;
      }
      if (gc == 330 && !marked) continue;
      if (gc == 100) marked = true;
      if (gc == 1001) registerapp(std::string(v));
      if (isrealcode(gc)) (void)real(v);
      kept.push_back({gc, std::string(v)});
    }
    if (!marked) kept.insert(kept.begin(), {{100, "AcDbSymbolTableRecord"}, {100, "AcDbTextStyleTableRecord"}});
    while (handle.size() > 1 && handle.front() == '0') handle.erase(0, 1);
    doc_.kepttables.push_back({"STYLE", std::move(kept), {}, handle});
    return;
  }
  if (name.empty()) return;
  // As for layers, the name has to be entered before tablename is asked.
  if ((flags & 16) && document::dependentname(name)) doc_.dependentnames.insert(upper(name));
  const std::string own = tablename(name, table::styles);
  // Filed under the settled name, so a reference by handle leads to the style as stored even if it
  // was renamed.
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
  if (const std::string dictionary = extensiondictionary(); !dictionary.empty()) styledictionaries_.emplace_back(s.name, dictionary);
}

}  // namespace platform::cad::dxf
