// Reading a DXF drawing: the program's own group reader, in the way dxflib reads. The whole
// text is checked as it is read (drawings come from elsewhere) and the document is replaced
// only by a whole read. Here: the sections, the header's variables, and what the whole read
// gathers (the applications used, the notes for the detailer).
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>
#include <functional>

#include "platform/caddxfreader.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace platform::cad::dxf {

// Groups are gathered in groups_ until the next code 0, and finish() then turns them into one
// object. An empty result means success; any other text is a phrase that opendxftext() puts after
// the drawing's name. A refusal part way leaves doc_ partly filled, so the caller has to throw
// that document away.
std::string groupreader::read(std::string_view text) {
  // The converted text is kept in a member because type_ and the values in groups_ are views into
  // the text, not copies. text_ is set to the same buffer, so that lineof() can place such a view.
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
    // A pair of two empty lines is passed over once something has been read; as the very first
    // pair it goes on to the code check. After EOF, the first pair that is not empty ends the loop
    // with ended still true, so what follows the end of the drawing is ignored.
    if (code.empty() && value.empty() && any) continue;
    any = true;
    if (ended) break;
    int gc = 0;
    if (!groupcode(code, gc)) return "is not a DXF drawing";
    if (gc == 0) {
      // The object before this code 0 is made here, while type_ still names it; setting type_
      // first would make its groups into an object of the next type. Checking badnumber_ straight
      // after stops the read at the object with the bad number.
      finish();
      if (!badnumber_.empty()) return badnumber_;
      type_ = value;
      ended = value == "EOF";
      counted = countedtypeof(type_);
      continue;
    }
    if (counted != countedtype::none && iscountgroup(counted, gc)) {
      // The claimed count is held against what is left to scan, before the group is stored and so
      // before make() can see it. With remaining() at 300 a count of 100 passes and 101 is
      // refused. Negative counts and those above 0x0FFFFFFF (268435455) are refused whatever the
      // size of the file.
      const long long n = countvalue(value);
      if (n < 0 || static_cast<unsigned long long>(n) > scan.remaining() / 3 || n > 0x0FFFFFFF)
        return "claims more items in a " + std::string(type_) + " than the file holds";
    }
    // This notes just that a group 67 is there; its value is not looked at here. finish() clears
    // the flag for the next object.
    if (gc == 67) paperflag_ = true;
    // The index of the object's first 1001 is kept: with four groups before it, xdatastart_
    // becomes 4. Later 1001 groups leave it alone, as the index is then no longer above
    // groups_.size().
    if (gc == 1001 && xdatastart_ > groups_.size()) xdatastart_ = groups_.size();
    groups_.emplace_back(gc, value);
  }
  // No code 0 follows the last object, so it is finished here, and flush() delivers an entity
  // still held in pending_. Both can meet a bad number, hence the second check. The steps after it
  // work on the whole document, so they wait until nothing is pending.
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

// The match is exact, including case. A new name has to go under the case of its own length, or it
// comes out as other, which make() sends on by section.
groupreader::object groupreader::classify(std::string_view t) {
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

// The number in the placeholder is the index its file handle gets in unhandled_, so the size is
// taken before the push: the first entity gets "~0", the next "~1". As "~" is no hexadecimal
// digit, a placeholder cannot equal a hexadecimal handle.
void groupreader::placehold(entity& e, const std::string& file) {
  e.handle = "~" + std::to_string(unhandled_.size());
  unhandled_.push_back(file);
}

// The first group 5 before bodyend() counts, and the result is empty when there is none. Leading
// zeros are dropped so that one handle has one spelling: "001f" gives "1F", and "000" keeps its
// last digit as "0".
std::string groupreader::filehandle() const {
  for (std::size_t i = 0, n = bodyend(); i < n; ++i)
    if (groups_[i].first == 5) {
      std::string h = upperhandle(groups_[i].second);
      while (h.size() > 1 && h.front() == '0') h.erase(0, 1);
      return h;
    }
  return {};
}

// Works by address, so v has to be a view into text_. A view of a copied string gives 0, which is
// no line, since lines count from 1.
std::size_t groupreader::lineof(std::string_view v) const {
  if (v.data() < text_.data() || v.data() > text_.data() + text_.size()) return 0;
  return static_cast<std::size_t>(std::count(text_.data(), v.data(), '\n')) + 1;
}

// The first bad number is the one reported; later calls change nothing. The reading goes on with
// whatever value the caller returns until read() next checks badnumber_. At most 40 characters of
// the value are quoted.
void groupreader::refusenumber(std::string_view v) {
  if (badnumber_.empty())
    badnumber_ = "holds a number no drawing can hold (\"" + std::string(v.substr(0, 40)) + "\") in line " +
                 std::to_string(lineof(v));
}

// std::from_chars takes neither leading blanks nor a plus sign, so they are removed first: " +2.5"
// becomes "2.5". One plus is removed, and the result still points into the same text.
std::string_view groupreader::lead(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  if (!v.empty() && v.front() == '+') v.remove_prefix(1);
  return v;
}

// Gives handles one case and no blanks around them, so that " 1f " and "1F" compare equal. Leading
// zeros stay, unlike in filehandle().
std::string groupreader::upperhandle(std::string_view v) {
  std::string h(lead(v));
  while (!h.empty() && h.back() == ' ') h.pop_back();
  for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return h;
}

// Reads the number at the start of the text and ignores what follows it, except a comma, which is
// taken as a decimal one. For "1,5" the first from_chars stops at the comma with 1, so the value
// goes on to the lower part and is read again as "1.5". The untrimmed original is what
// refusenumber() gets, for its quote and line.
double groupreader::real(std::string_view original) {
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
    // from_chars leaves d unchanged when out of range and does not say on which side, so strtod
    // decides: "1e400" gives infinity and is refused, "1e-400" gives 0. The copy is needed because
    // strtod wants a terminated string and a view has no terminator.
    const double r = std::strtod(s.c_str(), nullptr);
    if (!std::isfinite(r)) {
      refusenumber(original);
      return 0;
    }
    return r;
  }
  // Text that starts with no number and holds no comma reads as 0; it does not refuse the drawing.
  if (v.find(',') == std::string_view::npos) return ec == std::errc() ? d : 0;
  std::string dotted(v);
  std::replace(dotted.begin(), dotted.end(), ',', '.');
  d = 0;
  ec = std::from_chars(dotted.data(), dotted.data() + dotted.size(), d).ec;
  // The same test of range as above, now for the text with its comma replaced: "1,5e400" is
  // refused, while a value too small to hold is accepted.
  if (ec == std::errc::result_out_of_range || !std::isfinite(d)) {
    const double r = std::strtod(dotted.c_str(), nullptr);
    if (!std::isfinite(r)) refusenumber(original);
    return std::isfinite(r) ? r : 0;
  }
  return d;
}

// Digits are read up to the first other character, so "70.0" gives 70, and text without a leading
// number gives 0. Where long has 64 bits, a value such as 3000000000 is clamped to INT32_MAX
// instead of wrapping in the cast.
int groupreader::integer(std::string_view v) {
  v = lead(v);
  long n = 0;
  std::from_chars(v.data(), v.data() + v.size(), n);
  return n > INT32_MAX ? INT32_MAX : n < INT32_MIN ? INT32_MIN : static_cast<int>(n);
}

// The cast to unsigned char is needed because toupper is undefined for negative values, which
// bytes above 127 can be as plain char.
std::string groupreader::upper(std::string_view v) {
  std::string u(v);
  for (char& c : u) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return u;
}

// Each 1001 group opens an application's list, and the items after it go there until the next
// 1001. An application named twice gets both runs in one list, and one without items keeps an
// empty list, which keepusedapps() does not count as use. Items before the first 1001 and codes
// outside 1000 to 1071 are skipped.
std::map<std::string, xdatalist> groupreader::xdata() {
  std::map<std::string, xdatalist> out;
  if (xdatastart_ >= groups_.size()) return out;
  // The pointer stays good while further applications are added, because a std::map does not move
  // its elements.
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
    // An item holds its code, a text and a number. Codes 1000 to 1009 fill the text, 1010 to 1059
    // a real number, and 1060 to 1071 a whole number held as a double, which is exact for 32 bits.
    if (gc <= 1009)
      list->push_back({code, std::string(v), 0});
    else if (gc <= 1059)
      list->push_back({code, "", real(v)});
    else
      list->push_back({code, "", static_cast<double>(integer(v))});
  }
  return out;
}

// Delivers the entity being held back, if there is one. Moving out of pending_ does not empty it,
// so without the reset a second flush would deliver a hollow entity.
void groupreader::flush() {
  if (!pending_) return;
  entity e = std::move(*pending_);
  pending_.reset();
  if (pendingkept_) e.kept = std::move(pendingkept_);
  pendingkept_.reset();
  indrawing(e);
  // Objects read since the entity was held may have changed filehandle_, so the handle recorded
  // with the entity is put back before deliver() runs.
  filehandle_ = pendinghandle_;
  deliver(std::move(e), pendingpaper_, pendingdictionary_);
}

// Before the first code 0 there is no type, so groups found there are dropped without making
// anything. Resetting xdatastart_ to SIZE_MAX means that no 1001 has been met yet.
void groupreader::finish() {
  if (!type_.empty()) make();
  groups_.clear();
  paperflag_ = false;
  xdatastart_ = SIZE_MAX;
}

// The codes of one point lie 10 apart: with base 11, code 11 sets x, 21 sets y and 31 sets z. Any
// other code leaves the point as it is, so a caller can pass every group through.
void groupreader::setpoint(point& p, int gc, int base, double v) {
  if (gc == base) p.x = v;
  else if (gc == base + 10) p.y = v;
  else if (gc == base + 20) p.z = v;
}

// Looks at the first n groups, and n must not exceed groups_.size().
std::size_t groupreader::groupcount(std::size_t n, int code) const {
  std::size_t k = 0;
  for (std::size_t i = 0; i < n; ++i) k += groups_[i].first == code ? 1 : 0;
  return k;
}

// Sends the finished object to its maker. The order of the tests matters: section marks come first
// because they change the state the later tests use, and LAYER and STYLE are taken by name before
// the section is looked at, so tablerecord() does not get them.
void groupreader::make() {
  kind_ = classify(type_);
  const std::size_t n = bodyend();
  if (kind_ == object::ksection) {
    // A held entity belongs to the section being left, so it is delivered before section_ and
    // block_ change.
    flush();
    section_.clear();
    // The section's name is its first name (the header's variables name styles and layers).
    for (std::size_t i = 0; i < n && section_.empty(); ++i)
      if (groups_[i].first == 2) section_ = std::string(groups_[i].second);
    // The header's variables have no code 0 of their own, so they arrive as further groups of the
    // SECTION object itself and are read from here.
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
    // Images are kept under their handle in the form upperhandle() gives; a definition without a
    // handle is not kept.
    if (!handle.empty()) doc_.keptimages.push_back({handle, {"IMAGEDEF", keptgroups(type_)}});
    return;
  }
  if (section_ == "TABLES") return tablerecord(n);
  if (!entitysection()) return;
  makeentity(n);
}

// Works in two passes: the first gathers the applications in use and drops the other registered
// ones, the second ranks the rest and sorts them. With "B", "ACAD" and "a" registered and data met
// just under "A", the table becomes "ACAD", "A". Names are compared in upper case throughout.
void groupreader::keepusedapps() {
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
  // This takes in more than entityapps() below, which skips extension records and followers. An
  // application used just there stays registered but gets no rank.
  auto ofentity = [&](const entity& e) {
    if (!saved(e, nullptr)) return;
    xdata(e.xdata);
    if (e.ties)
      for (const auto& x : e.ties->vertexxdata) xdata(x);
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
  // ACAD stays whether or not anything uses it.
  std::erase_if(doc_.registeredapps, [&](const std::string& app) { return upper(app) != "ACAD" && !used.contains(upper(app)); });
  // In the order a read of the save meets them where it registers them (the tables' records,
  // the blocks by name, the model space, the paper space), not the file's: a file may give
  // its blocks or sections in another order, and its save read again would then not give
  // the same table.
  // Each under the name it is first met by there (an application's name in another case is
  // the same application).
  std::map<std::string, std::pair<std::size_t, std::string>> rank;
  // emplace does nothing for a name already there, so the first place and the first spelling
  // stand. rank.size() is taken before the insertion, so the places run 0, 1, 2 and so on.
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
    if (e.ties)
      for (const auto& x : e.ties->vertexxdata)
        for (const auto& [app, list] : x)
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
  // ACAD sorts at 0 and a ranked name at its rank plus 1, so the first one met cannot tie with
  // ACAD. Names without a rank share SIZE_MAX and go last, where the stable sort keeps them in
  // their former order.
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

// Needs the finished document, so read() calls it last. The map lists each hidden type once, in
// order of name: two entities of type B and one of type A give "A, B".
void groupreader::notes() {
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
  // (The text styles' and block records' own dictionaries and reactors.)
  for (const auto& [what, count] : notkept_)
    doc_.readnotes.push_back("Not kept: " + (what == "text styles" || what == "block records" ? "the own dictionaries of " : std::string()) +
                             what + " (" + std::to_string(count) + ").");
}

// A group 9 opens a variable and the groups after it are its values. While keep is false, as after
// a name passed over, groups are skipped.
void groupreader::readheader(std::size_t n) {
  std::vector<headervariable>& header = doc_.header;
  bool keep = false, byhandle = false;
  const auto close = [&] {
    if (!keep) return;
    // Runs when the next variable starts and once after the loop. Because keep is true,
    // header.back() is the variable just read; it is taken out again if it has no values or if one
    // of them is a handle.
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
      // A variable given twice keeps its last place and value. close() has to come before this, as
      // it relies on header.back() still being the variable before.
      std::erase_if(header, [&](const headervariable& h) { return upper(h.name) == u; });
      header.push_back({std::move(name), {}, {}});
      keep = true;
      continue;
    }
    if (!keep) continue;
    // DXF uses these codes for handles; one such group is enough to have close() drop the whole
    // variable.
    if ((gc >= 320 && gc <= 369) || (gc >= 390 && gc <= 399)) byhandle = true;
    // Read for its check alone. headervalue() reads the number again from a copied string, where
    // lineof() would find no line, so a bad number has to be met here first, while v still points
    // into the text.
    if (isrealcode(gc)) (void)real(v);
    header.back().groups.push_back({gc, std::string(v)});
  }
  close();
  for (headervariable& h : header) {
    // The same value goes into h.read and doc_.sysvars, which is how writeheadervariables() tells
    // that the program has not changed a variable and writes its groups back as they were. The key
    // is in upper case, while h.name keeps the file's spelling.
    h.read = headervalue(h.groups);
    doc_.sysvars[upper(h.name)] = h.read;
  }
}

// A single group gives a real number, a whole number or a text by its code. Several groups become
// one text with commas: "1.0", "2.0" and "0.0" give "1.0,2.0,0.0", which numbers() splits again
// when a value is written.
sysvalue groupreader::headervalue(const std::vector<dxfgroup>& groups) {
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

}  // namespace platform::cad::dxf

namespace platform::cad {

fileresult opendxftext(std::string_view text, const std::string& winpath, document& doc) {
  // A file that is no whole DXF file (every code a number, its last group the end of file) is
  // refused, so it is never saved over as an empty drawing, and so is one claiming a count it
  // cannot hold (two billion vertices in 59 bytes), which other readers set room aside for.
  try {
    // Reading goes into a separate document, so a refusal or an exception leaves the caller's doc
    // as it was; the move below is the single place that changes it.
    document fresh(namepart(winpath));
    fresh.path = winpath;
    // The tables are read into a fresh document, so its default layer and style are replaced by
    // the file's where it has them.
    if (const std::string why = dxf::groupreader(fresh).read(text); !why.empty())
      return fileresult::failure("The drawing " + winpath + " " + why);
    // Cleared after the read and before the move, so the opened drawing starts as unmodified.
    fresh.modified = false;
    doc = std::move(fresh);
  } catch (const std::bad_alloc&) {
    // This handler has to stand before the one for std::exception, from which bad_alloc derives,
    // or running out of memory would get the general message.
    return fileresult::failure("The drawing " + winpath + " is too large to be read");
  } catch (const std::exception& e) {
    return fileresult::failure("The drawing " + winpath + " cannot be read: " + e.what());
  } catch (...) {
    return fileresult::failure("The drawing " + winpath + " cannot be read");
  }
  return fileresult::success();
}

}  // namespace platform::cad
