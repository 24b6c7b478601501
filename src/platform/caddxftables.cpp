// Writing the records of a drawing's tables and blocks that keep what a drawing from elsewhere
// gives them: text styles with their fonts, slant, flags and own dictionaries, blocks with their
// flags, external drawing, description and extended data, the named views, coordinate systems
// and viewport setups kept as read; the table of dimension styles; and the handles the save gives
// the kept objects, dictionaries and groups, by which what names them is written.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/caddxfwriter.h"

namespace platform::cad::dxf {

namespace {
// Writes table records and kept objects with the groups the drawing brought, and hands out the new
// handles by which they name each other. Much of it edits text already in the buffer: a piece is
// taken from a position with textfrom, searched for the exact lines dxflib writes, changed and put
// back with replacefrom. The map named in writing ties the steps together: records and objects
// enter their new handle there under a letter and their name or old handle. Those entries must be
// made before the groups that refer to them are written, so handles are numbered in one pass and
// the objects written in a later one that takes the same order.
constexpr int styletable = 0x3;  // the handle dxflib gives the table of text styles
}  // namespace

// Returns the style's handle. In dictionary the caller gets the handle set aside for the style's
// own dictionary, or 0 if it has none, and has to see that this dictionary is written later.
unsigned long writetextstyle(const bufferwriter& w, const textstyle& s, unsigned long& dictionary) {
  w.dxfString(0, "STYLE");
  const unsigned long h = w.handle(5);
  dictionary = 0;
  if (!s.extension.empty()) {
    // Its own dictionary, written with the objects (its records' handles after its own).
    dictionary = w.getNextHandle();
    // Sets aside the dictionary's handle and one for each object below it: with dictionary 0x50
    // and three objects the next free handle is 0x54.
    w.sethandle(dictionary + 1 + objectcount(s.extension));
    w.put(102, "{ACAD_XDICTIONARY");
    w.dxfHex(360, static_cast<int>(dictionary));
    w.put(102, "}");
  }
  w.dxfHex(330, styletable);
  w.dxfString(100, "AcDbSymbolTableRecord");
  w.dxfString(100, "AcDbTextStyleTableRecord");
  w.dxfString(2, s.name);
  w.dxfInt(70, s.flags);
  w.dxfReal(40, s.height);
  w.dxfReal(41, s.widthfactor);
  w.dxfReal(50, s.oblique);
  w.dxfInt(71, s.generation);
  w.dxfReal(42, s.lastheight);
  w.dxfString(3, s.font);
  w.dxfString(4, s.bigfont);
  writexdata(w, s.xdata);
  return h;
}

// Gives each record of the type found from at onward a 330 with its owner, right after its handle
// or the application group that follows the handle. A record is recognised by its 0 and 5 lines
// exactly as spaced here, so one whose handle stands under 105 is not found.
void ownedby(const bufferwriter& w, std::size_t at, unsigned long owner, std::string_view type) {
  std::string text = w.textfrom(at);
  char buf[16];
  std::string h(buf, std::to_chars(buf, buf + sizeof buf, owner, 16).ptr);
  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string record = "  0\n" + std::string(type) + "\n  5\n";
  bool changed = false;
  // The search goes on from behind the lines just matched. The insertion lies further on, so from
  // stays valid and no record is met twice.
  for (std::size_t from = 0, r; (r = text.find(record, from)) != std::string::npos;) {
    from = r + record.size();
    const std::size_t end = text.find('\n', from);
    if (end == std::string::npos) break;
    // The closing 102 and brace take six characters, hence close + 6. Without them the owner goes
    // directly after the handle.
    std::size_t after = end + 1;
    // (After its application groups: its own dictionary.)
    if (text.compare(after, 5, "102\n{") == 0)
      if (const std::size_t close = text.find("102\n}\n", after); close != std::string::npos) after = close + 6;
    // A record that already names an owner keeps it, so a second call over the same text adds
    // nothing.
    if (text.compare(after, 4, "330\n") == 0) continue;
    text.insert(after, "330\n" + h + "\n");
    changed = true;
  }
  if (changed) w.replacefrom(at, text);
}

// Takes the handle of the block's record as the owner. The description and extended data are
// written last, because the path can be filled in only while the text still ends with the BLOCK's
// empty group 1.
void writeblockbegin(bufferwriter& w, DL_Dxf& dxf, const blockdef& b, unsigned long record) {
  const std::size_t at = w.size();
  // An anonymous block (a dimension's) is marked so (flag 1).
  const int flags = b.flags | (b.name.starts_with('*') ? 1 : 0);
  dxf.writeBlock(w, DL_BlockData(b.name, flags, b.base.x, b.base.y, b.base.z));
  ownedby(w, at, record, "BLOCK");
  if (flags != 0 || !b.xrefpath.empty()) {
    // dxflib writes the flags as 0 and the path (its group 1, the BLOCK's last) empty.
    std::string text = w.textfrom(at);
    // The search for the flags starts at the marker, so no earlier line can be taken for them.
    const std::string zero = "AcDbBlockBegin\n", flagsline = " 70\n0\n";
    if (const std::size_t own = text.find(zero); own != std::string::npos)
      if (const std::size_t f = text.find(flagsline, own); f != std::string::npos)
        text.replace(f, flagsline.size(), " 70\n" + std::to_string(flags) + "\n");
    // The path goes in before the last line end and so fills the empty line. A text that ends in
    // another way is left without it.
    const std::string empty = "\n  1\n\n";
    if (!b.xrefpath.empty() && text.size() >= empty.size() && text.compare(text.size() - empty.size(), empty.size(), empty) == 0)
      text.insert(text.size() - 1, b.xrefpath);
    w.replacefrom(at, text);
  }
  if (!b.description.empty()) w.put(4, b.description);
  writexdata(w, b.xdata);
}

// Writes the table with a single style. The argument is the handle of the text style called
// Standard; with 0 the reference to it (340) is left out.
void writedimstyles(const bufferwriter& w, unsigned long standard) {
  w.dxfString(0, "TABLE");
  w.dxfString(2, "DIMSTYLE");
  w.dxfHex(5, 0xA);
  w.dxfString(100, "AcDbSymbolTable");
  // Counts the one style; keptdimstyles replaces the number when the drawing has styles of its
  // own.
  w.dxfInt(70, 1);
  w.dxfString(100, "AcDbDimStyleTable");
  w.dxfInt(71, 0);
  w.dxfString(0, "DIMSTYLE");
  w.dxfHex(105, static_cast<int>(standarddimstyle));
  w.dxfHex(330, 0xA);
  w.dxfString(100, "AcDbSymbolTableRecord");
  w.dxfString(100, "AcDbDimStyleTableRecord");
  w.dxfString(2, "Standard");
  // dxflib's values (its arrow size, extension and gap all 1).
  w.dxfReal(41, 1.0);
  w.dxfReal(42, 1.0);
  w.dxfReal(43, 3.75);
  w.dxfReal(44, 1.0);
  w.dxfInt(70, 0);
  w.dxfInt(73, 0);
  w.dxfInt(74, 0);
  w.dxfInt(77, 1);
  w.dxfInt(78, 8);
  w.dxfReal(140, 1.0);
  w.dxfReal(141, 2.5);
  w.dxfReal(143, 0.03937007874016);
  w.dxfReal(147, 1.0);
  w.dxfInt(171, 3);
  w.dxfInt(172, 1);
  w.dxfInt(271, 2);
  w.dxfInt(272, 2);
  w.dxfInt(274, 3);
  w.dxfInt(278, 44);
  w.dxfInt(283, 0);
  w.dxfInt(284, 8);
  if (standard) w.dxfHex(340, static_cast<int>(standard));
  w.dxfString(0, "ENDTAB");
}

namespace {

// The dictionary of multiline styles dxflib writes and its Standard.
constexpr unsigned long dxflibmlinestyles = 0x17, dxflibmlinestyle = 0x18;

// Goes through unsigned char because toupper is undefined for a negative char.
std::string upperof(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}
// Handles are compared as text, so they are written in one form, upper case without leading zeros:
// 26 gives "1A".
std::string hexof(unsigned long h) {
  char buf[16];
  return upperof(std::string(buf, std::to_chars(buf, buf + sizeof buf, h, 16).ptr));
}
bool mlinestyles(const document::keptobject& o) { return upperof(o.dictionary) == "ACAD_MLINESTYLE"; }
// The one kept object that takes over a handle of dxflib's instead of getting a new one.
bool standardmlinestyle(const document::keptobject& o) { return mlinestyles(o) && upperof(o.name) == "STANDARD"; }

}  // namespace

// Files the handles under a letter for the kind and the upper-case name, so "S" and "L" entries of
// the same name stay apart. Call it once the tables are written, when their handles are known,
// layers included.
void namedrecords(writing& with, const std::map<std::string, unsigned long>& styles,
                  const std::map<std::string, unsigned long>& linetypes, const std::map<std::string, unsigned long>& records) {
  for (const auto& [name, h] : styles) with.named["S" + upperof(name)] = h;
  for (const auto& [name, h] : linetypes) with.named["L" + upperof(name)] = h;
  for (const auto& [name, h] : records) with.named["B" + upperof(name)] = h;
  // Set after the block records, so these two handles win over a block of the same name.
  with.named["B*MODEL_SPACE"] = modelspacerecord;
  with.named["B*PAPER_SPACE"] = paperspacerecord;
  for (const auto& [name, h] : with.layers) with.named["Y" + upperof(name)] = h;
}

// Must run before writekeptobjects, which looks each object up here and throws if it is missing.
// The multiline style Standard uses up no spare handle.
void keptobjecthandles(writing& with, unsigned long& spare) {
  for (const document::keptobject& o : with.doc.keptobjects)
    with.named["O" + o.handle] = standardmlinestyle(o) ? dxflibmlinestyle : spare++;
}

namespace {

// A kept object's groups: its reactors (application groups first) before its owner, which names
// its dictionary as this save numbers it (owners, by name), then the rest.
void keptobjectgroups(const bufferwriter& x, const writing& with, const std::vector<dxfgroup>& groups, unsigned long owner,
                      const std::map<std::string, unsigned long>& owners) {
  // A value marked with K holds the name of a dictionary and becomes its new handle, or 0 if that
  // dictionary is not written. Other values are left to pointer.
  const auto value = [&](const std::string& v) {
    const std::string mark = std::string(handlemark) + 'K';
    if (!v.starts_with(mark)) return with.pointer(v);
    const auto it = owners.find(v.substr(mark.size()));
    return it == owners.end() ? std::string("0") : hexof(it->second);
  };
  std::size_t i = 0;
  // Takes the application groups at the front: an opening brace sets within, the closing one
  // clears it, and the loop goes on only if another 102 follows.
  for (bool within = false; i < groups.size() && (within || groups[i].code == 102); ++i) {
    if (groups[i].code == 102) within = groups[i].value.starts_with('{');
    // A reactor that comes out as 0 is left out, while other codes keep their 0.
    if (std::string v = value(groups[i].value); groups[i].code != 330 || v != "0") x.put(groups[i].code, v);
  }
  x.dxfHex(330, static_cast<int>(owner));
  for (; i < groups.size(); ++i) x.put(groups[i].code, value(groups[i].value));
}

}  // namespace

// Writes the dictionaries and their objects to x and returns the entries the caller has to put
// into the root dictionary.
std::string writekeptobjects(const bufferwriter& x, const writing& with, unsigned long& spare) {
  std::string root;
  std::vector<std::string> dictionaries;
  for (const document::keptobject& o : with.doc.keptobjects)
    if (std::find(dictionaries.begin(), dictionaries.end(), o.dictionary) == dictionaries.end()) dictionaries.push_back(o.dictionary);
  // Each dictionary's handle (the multiline styles', dxflib's), in their order.
  std::map<std::string, unsigned long> owners;
  // All dictionaries are numbered before the first object is written, since an object may name one
  // that comes later.
  for (const std::string& d : dictionaries) owners[d] = upperof(d) == "ACAD_MLINESTYLE" ? dxflibmlinestyles : spare++;
  for (const std::string& d : dictionaries) {
    const bool mline = upperof(d) == "ACAD_MLINESTYLE";
    const unsigned long owner = owners.at(d);
    if (!mline) {
      root += "  3\n" + d + "\n350\n" + hexof(owner) + "\n";
      x.dxfString(0, "DICTIONARY");
      x.dxfHex(5, static_cast<int>(owner));
      x.dxfHex(330, 0xC);
      x.dxfString(100, "AcDbDictionary");
      x.dxfInt(281, 1);
    }
    // The entries belong to the DICTIONARY record, so they must all be out before its first object
    // begins; hence two loops over the same objects.
    for (const document::keptobject& o : with.doc.keptobjects) {
      if (o.dictionary != d || standardmlinestyle(o)) continue;
      const std::string h = hexof(with.named.at("O" + o.handle));
      // The multiline styles' dictionary is dxflib's own, so their entries are collected for
      // mlinestyles to insert.
      if (mline) with.mlineentries += "  3\n" + o.name + "\n350\n" + h + "\n";
      else x.dxfString(3, o.name), x.put(350, h);
    }
    for (const document::keptobject& o : with.doc.keptobjects) {
      if (o.dictionary != d || standardmlinestyle(o)) continue;
      x.dxfString(0, o.record.type);
      x.put(5, hexof(with.named.at("O" + o.handle)));
      keptobjectgroups(x, with, o.record.groups, owner, owners);
    }
  }
  return root;
}

// Call it right after the table is written: the text from at has to end with ENDTAB. If that or
// the count is not found, the table stays as it is and the records are not added.
void keptrecords(const bufferwriter& w, std::size_t at, std::string_view type, unsigned long table, writing& with) {
  std::size_t n = 0;
  for (const dxfrecord& r : with.doc.kepttables) n += r.type == type ? 1 : 0;
  if (!n) return;
  std::string text = w.textfrom(at);
  const std::string count = "AcDbSymbolTable\n 70\n", end = "  0\nENDTAB\n";
  const std::size_t c = text.find(count);
  if (c == std::string::npos || !text.ends_with(end)) return;
  const std::size_t from = c + count.size(), to = text.find('\n', from);
  // A table that says 1 and gets two kept records then says 3.
  text.replace(from, to - from, std::to_string(std::atoi(text.c_str() + from) + static_cast<int>(n)));
  // The end of the table is cut off here and written again after the added records.
  text.resize(text.size() - end.size());
  w.replacefrom(at, text);
  for (const dxfrecord& r : with.doc.kepttables)
    if (r.type == type) writekepttable(w, r, table, with);
  w.dxfString(0, "ENDTAB");
}

void writekepttable(const bufferwriter& w, const dxfrecord& r, unsigned long table, writing& with) {
  w.dxfString(0, r.type);
  const unsigned long h = w.handle(5);
  w.dxfHex(330, static_cast<int>(table));
  for (const dxfgroup& g : r.groups) w.dxfString(g.code, g.value);
  // What named the record by its old handle finds the new one through this entry.
  if (!r.handle.empty()) with.named["O" + r.handle] = h;
}

// Gives the block record with this handle a dictionary of its own, named right after its handle.
// The dictionary itself is written with the objects, from the entry in extensions.
void ownextension(const bufferwriter& w, std::size_t at, unsigned long handle,
                  const std::vector<std::pair<std::string, dxfrecord>>& records, writing& with) {
  if (records.empty()) return;
  std::string text = w.textfrom(at);
  const std::string record = "  0\nBLOCK_RECORD\n  5\n" + hexof(handle) + "\n";
  const std::size_t r = text.find(record);
  if (r == std::string::npos) return;
  // Handles are taken only after the record was found, so no dictionary is listed that its owner
  // does not name.
  const unsigned long xd = w.getNextHandle();
  w.sethandle(xd + 1 + objectcount(records));
  with.extensions.push_back({handle, xd, records});
  text.insert(r + record.size(), "102\n{ACAD_XDICTIONARY\n360\n" + hexof(xd) + "\n102\n}\n");
  w.replacefrom(at, text);
}

// Puts the variables' dictionary first and leaves the others in their order. Numbering and writing
// both walk this list, which keeps their handles in step. The pointers lead into doc, which must
// outlive them.
std::vector<const keptdictionary*> keptinorder(const document& doc) {
  std::vector<const keptdictionary*> kept;
  for (const auto& d : doc.keptdictionaries)
    if (upperof(d.first) == "ACDBVARIABLEDICTIONARY") kept.insert(kept.begin(), &d);
    else kept.push_back(&d);
  return kept;
}

// These two stand in dxflib's own dictionary of variables: they get no new handle, and the
// drawing's value is put into dxflib's record.
bool dxflibvariable(const std::string& var) { return upperof(var) == "DIMASSOC" || upperof(var) == "HIDETEXT"; }

namespace {

// A dictionary's records numbered as the save writes them: its records in order, then the
// records of the dictionaries among them.
template <class L>
void numberdictionary(writing& with, const L& records, unsigned long& next) {
  std::vector<const dxfrecord*> inner;
  for (const auto& r : records) {
    const dxfrecord& record = [&]() -> const dxfrecord& {
      if constexpr (std::is_same_v<std::decay_t<decltype(r)>, dxfentry>) return r.record;
      else return r.second;
    }();
    // A record without an old handle still uses up a number, as it is written all the same.
    if (!record.handle.empty()) with.named["O" + record.handle] = next;
    ++next;
    inner.push_back(&record);
  }
  // Goes inside only after the whole level is numbered: three records from 0x60, the second a
  // dictionary of two, get 60, 61 and 62, and the inner two 63 and 64. The writer's
  // writedictionary counts in the same way.
  for (const dxfrecord* r : inner)
    if (r->type == "DICTIONARY") numberdictionary(with, r->entries, next);
}

}  // namespace

// Foretells the handles that the writing of the objects gives from the same start: groups,
// dictionaries, then root records. A change of order or of what is skipped must be made in both
// places. Returns the first handle left free.
unsigned long numberkept(writing& with, unsigned long from) {
  const document& doc = with.doc;
  unsigned long next = from;
  for (const entitygroup& g : doc.groups) {
    if (!g.handle.empty()) with.named["O" + g.handle] = next;
    ++next;
  }
  for (const keptdictionary* one : keptinorder(doc)) {
    const auto& [name, records] = *one;
    if (upperof(name) == "ACDBVARIABLEDICTIONARY") {
      // The dictionary itself gets no number here, since its variables go into dxflib's.
      for (const auto& [var, record] : records)
        if (record.type == "DICTIONARYVAR" && !dxflibvariable(var)) {
          if (!record.handle.empty()) with.named["O" + record.handle] = next;
          ++next;
        }
      continue;
    }
    if (const auto h = doc.keptdictionaryhandles.find(name); h != doc.keptdictionaryhandles.end()) with.named["O" + h->second] = next;
    ++next;
    numberdictionary(with, records, next);
  }
  for (const auto& [name, record] : doc.keptrootrecords) {
    if (!record.handle.empty()) with.named["O" + record.handle] = next;
    ++next;
  }
  return next;
}

// Works on the finished text of the objects, after writekeptobjects has collected the entries. It
// adds them to dxflib's dictionary and puts the drawing's Standard in place of dxflib's.
void mlinestyles(std::string& objects, const writing& with, bool unicode) {
  const std::string dictionary = "  0\nDICTIONARY\n  5\n17\n";
  if (!with.mlineentries.empty())
    if (const std::size_t at = objects.find(dictionary); at != std::string::npos)
      if (const std::size_t end = objects.find("\n  0\n", at + 4); end != std::string::npos) objects.insert(end + 1, with.mlineentries);
  for (const document::keptobject& o : with.doc.keptobjects) {
    if (!standardmlinestyle(o)) continue;
    const std::string own = "  0\nMLINESTYLE\n  5\n18\n";
    const std::size_t at = objects.find(own);
    // Starting at + 4 passes the object's own 0 line, so the match is the start of the next
    // object.
    const std::size_t end = at == std::string::npos ? at : objects.find("\n  0\n", at + 4);
    if (end == std::string::npos) return;
    std::string text;
    bufferwriter g(text, 0);
    g.setunicode(unicode);
    g.dxfString(0, "MLINESTYLE");
    g.put(5, "18");
    // The handle and the owner are fixed ones, so the references other objects hold to this style
    // stay right.
    keptobjectgroups(g, with, o.record.groups, dxflibmlinestyles, {{o.dictionary, dxflibmlinestyles}});
    g.finish();
    objects.replace(at, end + 1 - at, text);
  }
}

}  // namespace platform::cad::dxf
