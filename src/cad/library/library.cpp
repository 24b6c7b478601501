/*
 * Exports the open drawing with its bar list and callout tables as a library entry, and imports
 * such an entry into the current release. The click handler makes the library folder and saves the
 * bar list before running either. The export stamps linked entities with their handle and the
 * library name while the drawing is saved; the import reads those stamps to translate old handles
 * in lines, links and callout records. Call numbers and function groups are shifted past the
 * release's own. The import reads and checks first, and adds to the drawing, list and callout
 * tables afterwards.
 */
#include "cad/library/library.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>

#include "cad/drawing/cadentities.h"
#include "cad/drawing/cadlink.h"
#include "cad/drawing/cadpick.h"
#include "cad/drawing/cadselect.h"
#include "cad/drawing/callnumbers.h"
#include "cad/drawing/calloutrecord.h"
#include "cad/drawing/companion.h"
#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "detailing/gridactions.h"
#include "detailing/gridscreen.h"
#include "detailing/gridstate.h"
#include "detailing/menus/menus.h"
#include "detailing/menus/winseek.h"
#include "detailing/releases.h"
#include "lines/compare.h"
#include "lines/conflicts.h"
#include "platform/cad.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "store/barlistcheck.h"
#include "store/barlistfiles.h"
#include "units/quantities.h"

namespace cad {

namespace {

using detailing::dg;
const std::string crlf = "\r\n";

void setbuttonenabled(bool on) { dg.controls["cmdLibrary"].enabled = on; }

void exportfailed() {
  core::playerrorsound();
  platform::msgbox("Library drawing NOT EXPORTED", platform::okonly + platform::exclamation,
                   "Library Drawing NOT EXPORTED");
}

void importfailed() {
  core::playerrorsound();
  platform::msgbox("Library drawing NOT IMPORTED", platform::okonly + platform::exclamation,
                   "Library Drawing NOT IMPORTED");
}

// Handle translation through the map of old to new handle numbers (first match).
struct handlemap {
  // Parallel lists: oldh[k] in the library drawing became newh[k] in this one, so the two must
  // grow together.
  std::vector<std::int32_t> oldh, newh;
  // A blank handle, or one with no entry in the map, is left as it stands. A width above 0 cuts
  // and pads the result for a fixed-width field; 0 gives the bare text.
  void translate(std::string& handle, std::size_t width) const {
    if (core::isblanktext(handle)) return;
    // Handles are compared as numbers, so padding, letter case and leading zeros do not matter.
    const std::int32_t h = handlenumber(core::trimvariant(handle));
    for (std::size_t k = 0; k < oldh.size(); ++k)
      if (oldh[k] == h) {
        handle = width ? core::padright(core::left(handletext(newh[k]), static_cast<std::int64_t>(width)), width)
                       : handletext(newh[k]);
        return;
      }
  }
};

std::optional<std::string> chooselibraryfile() {
  const std::string folder = dwglibraryfolder();
  for (;;) {
    detailing::browse.browsetitle = "Browse for TrilkCAD Library Drawing";
    detailing::browse.browsepattern = "*.DXF";
    detailing::browse.browsedrive = core::left(folder, 2);
    detailing::browse.browsefolder = folder.size() > 2 ? folder.substr(2) : std::string();
    detailing::browse.browseresult1.clear();
    detailing::browse.browseresult2.clear();
    detailing::showwinseek();
    const std::string file = detailing::browse.browseresult1;
    std::string shown = detailing::browse.browseresult2;
    // One trailing backslash is dropped and added back for the comparison, so the browser may
    // return the folder with or without it. The comparison needs dwglibraryfolder() to end in a
    // backslash.
    if (!shown.empty() && shown.back() == '\\') shown.pop_back();
    if (!core::sametextignorecase(shown + "\\", folder)) {
      core::playerrorsound();
      if (platform::msgbox("The file you choose must be from this folder: " + crlf + crlf + folder + crlf + crlf +
                               "Try again?",
                           platform::yesno + platform::exclamation, "Choose file from folder: " + folder) ==
          platform::resyes)
        continue;
      return std::nullopt;
    }
    const std::string chosen = shown + "\\" + file;
    if (core::isblanktext(file) || core::isblanktext(shown)) {
      core::playerrorsound();
      if (platform::msgbox("You did not click to choose a particular Library Drawing." + crlf + crlf + "Try again?",
                           platform::yesno, chosen) == platform::resyes)
        continue;
      return std::nullopt;
    }
    return chosen;
  }
}

// --- the four files of an entry, whole or not at all ---
//
// An export writes the four files under temporary names (the name + ".NEW"), then the entry's
// marker (NAME.LIB: each file's length and digest), then renames the four into place. The
// marker is the moment the new set takes over: before it, the old marker still describes the
// old files, which nothing has touched; after it, each file is either in place or still under
// its temporary name, and the import takes whichever matches. A set that matches neither
// marker is refused. An entry without a marker was written before entries had one and is
// read as it is.

const char* const setexts[4] = {".DXF", ".DET", ".DEE", ".DEC"};
const char* const markerfirstline = "TrilkCAD library entry";

std::string temporaryname(const std::string& path) { return path + ".NEW"; }

// FNV-1a over the bytes: enough to tell one export's file from another's.
std::string digestof(const std::string& bytes) {
  std::uint64_t h = 14695981039346656037ull;
  for (const char c : bytes) {
    h ^= static_cast<unsigned char>(c);
    h *= 1099511628211ull;
  }
  // The longest text is 20 digits of length, a space, 16 hex digits and the end mark, 38
  // characters in all.
  char text[40];
  std::snprintf(text, sizeof text, "%zu %016llx", bytes.size(), static_cast<unsigned long long>(h));
  return text;
}

// A missing or unreadable file gives nullopt, which compares unequal to any listed digest, so
// callers need no separate test for it.
std::optional<std::string> filedigest(const std::string& path) {
  std::string bytes;
  if (!platform::fileexists(path) || !platform::readall(path, bytes).ok) return std::nullopt;
  return digestof(bytes);
}

// Writes the entry base + the four extensions; "" when done, otherwise why not.
std::string writelibraryset(const platform::cad::document& d, const std::string& base) {
  // The steps stop at the first failure. Until the marker is written just the temporary names have
  // been touched, so an error up to that point leaves the previous entry as it was.
  if (auto r = platform::cad::savedxf(d, temporaryname(base + ".DXF")); !r.ok) return r.error;
  if (auto c = platform::copyfile(dg.curbarlistpath, temporaryname(base + ".DET")); !c.ok) return c.error;
  if (!savedeefile(temporaryname(base + ".DEE"))) return base + ".DEE could not be written";
  if (!savedecfile(temporaryname(base + ".DEC"))) return base + ".DEC could not be written";
  std::string marker = std::string(markerfirstline) + crlf;
  for (const char* ext : setexts) {
    // The digest is taken from the file read back from disk, not from what was meant to be
    // written. A marker line is the extension without its dot, the length and the hash, in the
    // order of setexts.
    const auto digest = filedigest(temporaryname(base + ext));
    if (!digest) return temporaryname(base + ext) + " could not be read back";
    marker += std::string(ext + 1) + " " + *digest + crlf;
  }
  if (auto m = platform::writeall(base + ".LIB", marker); !m.ok) return m.error;
  for (const char* ext : setexts)
    if (auto r = platform::renamefile(temporaryname(base + ext), base + ext); !r.ok) return r.error;
  return "";
}

// The files an import reads: the four of the entry as its marker names them.
struct libraryset {
  std::string paths[4];  // in the order of setexts
  std::string why;       // not empty: the entry is refused
};

// Works out which file to read for each part of the entry. The paths start as the final names;
// without a marker they are returned unchecked, and with one each must match its digest or why is
// filled.
libraryset resolvelibraryset(const std::string& dxfpath) {
  libraryset set;
  // The path is put in upper case so that .DXF is found however it was typed; the drawing's own
  // path stays as given.
  const std::string upper = core::ucase(dxfpath);
  for (std::size_t k = 0; k < 4; ++k)
    set.paths[k] = k == 0 ? dxfpath : core::replaceall(upper, ".DXF", setexts[k]);
  const std::string markerpath = core::replaceall(upper, ".DXF", ".LIB");
  if (!platform::fileexists(markerpath)) return set;
  std::vector<std::string> marker;
  const std::string incomplete = "The library drawing " + dxfpath + " is incomplete: ";
  // A whole marker has at least five lines: the heading and one for each of the four files.
  if (!platform::readlines(markerpath, marker).ok || marker.size() < 5 || marker[0] != markerfirstline) {
    set.why = incomplete + "its list of files " + markerpath + " cannot be read. Export it again.";
    return set;
  }
  for (std::size_t k = 0; k < 4; ++k) {
    const std::string& line = marker[k + 1];
    const std::string name = std::string(setexts[k] + 1);
    const std::string listed = line.size() > name.size() + 1 && line.compare(0, name.size() + 1, name + " ") == 0
                                   ? line.substr(name.size() + 1)
                                   : std::string();
    if (!listed.empty() && filedigest(set.paths[k]) == listed) continue;
    // The choice is made file by file, so an export stopped between renames still resolves: .DXF
    // and .DET may come from their final names while .DEE and .DEC come from the temporary ones.
    if (!listed.empty() && filedigest(temporaryname(set.paths[k])) == listed) {
      set.paths[k] = temporaryname(set.paths[k]);
      continue;
    }
    set.why = incomplete + "its file " + set.paths[k] + " is not the one its export wrote. Export it again.";
    return set;
  }
  return set;
}

void refuseimport(const std::string& why) {
  core::playerrorsound();
  platform::msgbox(why, platform::okonly + platform::exclamation, "Library Drawing NOT IMPORTED");
}

constexpr std::int32_t highestnumber = std::numeric_limits<std::int16_t>::max();

}  // namespace

// Reads a hexadecimal handle: 1F gives 1 * 16 + 15 = 31. Empty text, more than 8 digits or any
// other character gives 0. Eight digits fill all 32 bits, so FFFFFFFF comes back as -1, and
// handletext turns it into the same digits again.
std::int32_t handlenumber(const std::string& handle) {
  const std::string h = core::trimvariant(handle);
  if (h.empty() || h.size() > 8) return 0;
  std::uint32_t v = 0;
  for (const char c : h) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else return 0;
    v = (v << 4) | static_cast<std::uint32_t>(d);
  }
  return static_cast<std::int32_t>(v);
}

std::string handletext(std::int32_t number) {
  static const char* digits = "0123456789ABCDEF";
  // Taken as unsigned so that a negative number yields its 32-bit pattern and the shift brings in
  // zeros, which ends the loop after at most 8 digits.
  auto v = static_cast<std::uint32_t>(number);
  if (v == 0) return "0";
  std::string out;
  while (v) {
    out.insert(out.begin(), digits[v & 15u]);
    v >>= 4;
  }
  return out;
}

// Takes the old handle out of a stamp when the text after "LIB =" is libraryname, ignoring case;
// otherwise the result is empty. The handle starts at offset 9 and ends two characters before "LIB
// =": with that found at 13, it is the 2 characters at 9 and 10.
std::string libraryoldhandle(const std::string& mark, const std::string& libraryname) {
  const std::size_t at = mark.find("LIB =");
  if (at == std::string::npos || at < 11) return {};
  if (!core::sametextignorecase(mark.substr(at + 5), libraryname)) return {};
  return core::trimvariant(mark.substr(9, at - 11));
}

namespace {

// The library drawing's entities (and the layers, styles and applications they need) added to
// the drawing moved by (x, y); their new handles in order.
void addlibraryentities(platform::cad::document& d, const platform::cad::document& lib, double x, double y,
                        std::vector<std::string>& added) {
  // A layer or text style the drawing already has by name keeps the drawing's settings; the
  // imported entities then take on those.
  for (const auto& l : lib.layers)
    if (!d.findlayer(l.name)) d.addlayer(l.name) = l;
  for (const auto& s : lib.textstyles)
    if (!d.style(s.name)) d.addstyle(s.name) = s;
  for (const auto& app : lib.registeredapps) d.registerapp(app);
  // The linetypes and dimension styles the drawing has none of that name of.
  const auto named = [](const platform::cad::dxfrecord& r) {
    for (const auto& g : r.groups)
      if (g.code == 2) return core::ucase(g.value);
    return std::string();
  };
  const auto bring = [&](const std::vector<platform::cad::dxfrecord>& from, std::vector<platform::cad::dxfrecord>& to) {
    // The test runs against the growing list, so a name that occurs twice in the library is
    // brought once. Names are compared in upper case.
    for (const auto& r : from)
      if (std::none_of(to.begin(), to.end(), [&](const auto& own) { return named(own) == named(r); })) to.push_back(r);
  };
  bring(lib.keptlinetypes, d.keptlinetypes);
  bring(lib.keptdimstyles, d.keptdimstyles);
  // The block definitions its references place: a block the drawing has of that name is the
  // drawing's (as CAD programs insert); an anonymous one (a dimension's picture) gets a name of
  // its own where the drawing has one of that name.
  std::map<std::string, std::string> renamed;
  // The definitions copied in, kept so that references nested inside them can be renamed once the
  // new names are all known.
  std::vector<platform::cad::blockdef*> brought;
  for (const auto& [key, b] : lib.blocks) {
    if (!d.block(b.name)) {
      if (platform::cad::blockdef* own = d.addblock(b.name)) {
        *own = b;
        brought.push_back(own);
      }
    } else if (b.name.starts_with('*')) {
      // The first two characters are kept and the lowest free number is put after them: with *D1
      // and *D2 in the drawing, a clashing *D1 becomes *D3.
      std::string prefix = b.name.substr(0, 2);
      int number = 1;
      while (d.block(prefix + std::to_string(number))) ++number;
      platform::cad::blockdef* own = d.addblock(prefix + std::to_string(number));
      if (!own) continue;
      // Copying the definition over the new block overwrites its name, so the name is saved first
      // and put back.
      const std::string name = own->name;
      *own = b;
      own->name = name;
      renamed[key] = name;
      brought.push_back(own);
    }
  }
  const auto rename = [&](entity& e) {
    if (e.blockname.empty()) return;
    // The lookup uses the name in upper case, so a rename is found where lib.blocks is keyed that
    // way.
    const auto it = renamed.find(core::ucase(e.blockname));
    if (it == renamed.end()) return;
    e.blockname = it->second;
    if (e.kind == platform::cad::entitykind::kept && e.kept) {
      // The kept record is shared with the library's entity through its pointer. It is copied
      // before the name in group 2 is changed, so the other holders keep their own text.
      auto k = std::make_shared<platform::cad::keptentity>(*e.kept);
      for (auto& g : k->groups)
        if (g.code == 2) g.value = it->second;
      e.kept = std::move(k);
    }
  };
  for (platform::cad::blockdef* b : brought)
    for (entity& inner : b->entities) rename(inner);
  // Each entity where the point was picked; what cannot be moved exactly is told of. A leader's
  // note keeps its link under the handle it is given here.
  std::map<std::string, int> notmoved;
  std::map<std::string, std::string> handles;
  for (const auto& h : lib.order()) {
    const entity* e = lib.bykey(h);
    if (!e) continue;
    entity copy = *e;
    // The rename comes before the entity is added, so it enters the drawing already pointing at
    // the right block.
    rename(copy);
    entity& n = d.add(std::move(copy));
    handles[h] = n.handle;
    // No move is tried for a zero offset. An entity that cannot be moved stays in the drawing at
    // its library position and is counted by kind for the message below.
    if ((x != 0 || y != 0) && !d.move(n, {0, 0, 0}, {x, y, 0})) ++notmoved[platform::cad::dxfkind(n)];
    added.push_back(n.handle);
  }
  // A second pass, because a leader may come before its note in the order and the note's new
  // handle is known only after both are added. A link to something that was not brought in is
  // emptied, since the old handle could belong to another entity here.
  for (const std::string& h : added)
    if (entity* e = d.byhandle(h); e && !e->annotation.empty()) {
      const auto it = handles.find(e->annotation);
      e->annotation = it == handles.end() ? std::string() : it->second;
    }
  platform::cad::tellnotmoved(d, notmoved, "library import");
  d.modified = true;
}

// The imported entities' link texts renumbered as their lines and links are: call number k of
// the library becomes k + above. A library mark stays for the handle map.
void renumberlinktexts(platform::cad::document& d, const std::vector<std::string>& added, std::int32_t above) {
  for (const auto& h : added) {
    entity* e = d.byhandle(h);
    if (!e) continue;
    for (auto& [app, list] : e->xdata) {
      if (!core::sametextignorecase(app, cadappname)) continue;
      for (auto& x : list) {
        // Texts holding HANDLE are the library stamps, which the handle map still has to read.
        // With above = 40 a text of 3 becomes 43; text with no number or a 0 stays.
        if (x.code != 1000 || x.text.find("HANDLE") != std::string::npos) continue;
        const double v = core::val(x.text);
        if (v >= 1 && v <= highestnumber) x.text = std::to_string(std::llround(v) + above);
      }
    }
  }
}

}  // namespace

// Brings in the drawing alone: no marker check, bar list lines, call numbers or handle map. False
// means there was no active drawing or the file did not open, and the drawing is then unchanged.
bool cadimportdxf(const std::string& path, double x, double y, std::vector<std::string>& added) {
  platform::cad::document* d = activedocument();
  if (!d) return false;
  platform::cad::document lib;
  if (!platform::cad::opendxf(path, lib).ok) return false;
  addlibraryentities(*d, lib, x, y, added);
  return true;
}

// Stamps the linked entities, writes the entry, then takes the stamps off again. A blank title or
// no active drawing skips the writing and ends in the not-exported message.
bool cmdLibraryExportSUB() {
  caddeleteselectionsets();
  zassigncallnumberinDarrayifzero();
  std::string suggested = core::replaceall(core::ucase(store::filenamefrompath(dg.curbarlistpath)), ".DET", "");
  const std::string answer = platform::inputbox(
      crlf + "Library drawing Export" + crlf + crlf + crlf + "EXPORT this drawing, saving it to the Library" + crlf +
          crlf + "Please enter the TITLE of this Library Drawing below" + crlf + crlf,
      "TrilkCAD Library Export", suggested);
  bool done = false;
  platform::cad::document* d = activedocument();
  std::vector<entity*> marked;
  const std::string name = core::isblanktext(answer) ? std::string() : core::cleanfilename(answer);
  if (!name.empty() && d) {
    cadstatuspleasewait();
    auto& sx = d->selectionset("SX");
    sx = d->withxdata(cadappname);
    for (const auto& h : sx) {
      entity* e = d->byhandle(h);
      std::string mark;
      if (e && Coval(e, mark) > 0) {
        // The stamp has to be in the drawing before writelibraryset saves it, because the import
        // finds an entity's old handle there. The entity is remembered so that its stamp can be
        // removed below.
        cadentityxdata(e, "", 0, 0, 0, name);
        marked.push_back(e);
      }
    }
    const std::string base = core::ucase(dwglibraryfolder()) + name;
    auto& all = d->selectionset("SXALL");
    all = d->order();
    if (all.empty()) {
      core::playerrorsound();
      platform::msgbox("No Drawing Objects found!", platform::okonly + platform::exclamation,
                       "Drawing Empty! Library Drawing NOT EXPORTED");
    } else {
      // Each file step is checked: a library missing a file would import without its lines.
      const std::string why = writelibraryset(*d, base);
      if (!why.empty()) {
        core::playerrorsound();
        platform::msgbox(why, platform::okonly + platform::exclamation, "Library Drawing NOT EXPORTED");
      } else {
        core::playdonesound();
        done = true;
      }
    }
    // The marks come off in every case, so a failed export leaves the drawing as it was.
    for (entity* e : marked) cadentityxdata(e, "", 0, 0, -1, "");
    if (done) {
      core::playdonesound();
      platform::msgbox(base + crlf + crlf + "Library drawing successfully Exported", platform::okonly,
                       "Successful Library Export");
    }
  }
  if (!done) exportfailed();
  caddeleteselectionsets();
  if (d) {
    d->selectionsets.erase("SX");
    d->selectionsets.erase("SXALL");
  }
  return done;
}

// Runs in two halves: choosing, reading and checking, where each way out reports that nothing was
// imported, and then the changes, which have no early return.
bool cmdLibraryImportSUB() {
  caddeleteselectionsets();
  bool done = false;
  // Slot 0 is unused here as in dg.linearray: lines run from 1, and the size is one more than
  // their number.
  std::vector<store::barline> insertbuffer(2);
  std::size_t n = 0;
  std::string chosen;
  // The common way out. It captures by reference, so it reports the values of done, chosen and n
  // at the moment it is called, and a return before done is set shows the failure message.
  auto finish = [&] {
    detailing::actionhooks.hidescreen(false);
    if (done) {
      core::playdonesound();
      platform::msgbox(chosen + crlf + crlf + "Library drawing successfully imported" + " " + std::to_string(n) +
                           " Lines",
                       platform::okonly, "Successful Library Import");
    } else {
      importfailed();
    }
    caddeleteselectionsets();
    return done;
  };
  if (platform::msgbox("Browse for Library Drawing to Import?", platform::yesno,
                       "Browse for Library Drawing to Import?") != platform::resyes)
    return finish();
  const auto picked = chooselibraryfile();
  if (!picked) return finish();
  chosen = *picked;
  if (!platform::fileexists(chosen)) return finish();
  const std::string libname = core::replaceall(core::ucase(store::filenamefrompath(chosen)), ".DXF", "");
  if (platform::msgbox("Import Library Drawing File " + core::trimvariant(libname) + " ?", platform::yesno,
                       "Import File " + libname) != platform::resyes)
    return finish();

  // Everything is read and checked before the drawing or the list changes, so a refused import
  // leaves both as they were (the call numbers given below included).
  std::vector<std::int16_t> callnosbefore;
  // Slot 0 is copied too, so the indices match when refused puts the numbers back. The copy has to
  // be taken before zassigncallnumberinDarrayifzero fills in missing ones.
  for (const auto& l : dg.linearray) callnosbefore.push_back(l.callno);
  // With a reason, that is shown before the general message of finish; an empty reason shows just
  // the latter.
  auto refused = [&](const std::string& why) {
    for (std::size_t i = 0; i < callnosbefore.size() && i < dg.linearray.size(); ++i)
      dg.linearray[i].callno = callnosbefore[i];
    platform::ui().hourglass(false);
    if (!why.empty()) refuseimport(why);
    return finish();
  };
  zassigncallnumberinDarrayifzero();
  detailing::actionhooks.hidescreen(true);
  double x = 0, y = 0;
  flag ok = 0;
  cadpickpoint(x, y, ok, "Pick the Insertion POINT");
  detailing::actionhooks.hidescreen(false);
  if (!ok) {
    core::playerrorsound();
    return refused("");
  }
  platform::ui().hourglass(true);
  core::waitseconds(0.4f);
  cadstatuspleasewait();
  core::waitseconds(0.2f);
  cadstatuspleasewait();

  platform::cad::document* d = activedocument();
  if (!d) return refused("");
  const libraryset set = resolvelibraryset(chosen);
  if (!set.why.empty()) return refused(set.why);
  platform::cad::document lib;
  if (auto r = platform::cad::opendxf(set.paths[0], lib); !r.ok) return refused(r.error);

  // The library's lines: a list like any other, or none.
  if (auto r = store::readcheckedbarlistlines(set.paths[1], insertbuffer); !r.ok) return refused(r.error);
  n = insertbuffer.size() - 1;
  // A list holding a single blank line counts as having no lines.
  if (n == 0 || (n == 1 && lines::islineblank(insertbuffer[1]))) {
    core::playerrorsound();
    n = 0;
    return refused("");
  }
  // Call numbers and function groups are 16-bit: numbers that would pass 32767 are refused
  // rather than wrapped into numbers other callouts own.
  const std::string toohigh = "The library drawing " + chosen + " cannot be imported into this release: ";
  std::int32_t m = 0;
  for (std::size_t i = 1; i <= n; ++i) m = std::max<std::int32_t>(m, insertbuffer[i].callno);
  std::vector<std::int32_t> callnos(n + 1, 0);
  // Lines without a call number are numbered on from the library's highest, so they clash with
  // none of its own: 4, 0, 7, 0 becomes 4, 8, 7, 9, and m ends at 9.
  for (std::size_t i = 1; i <= n; ++i) callnos[i] = insertbuffer[i].callno <= 0 ? ++m : insertbuffer[i].callno;
  std::int32_t b = Callnohigh();
  auto& callouts = ca.callouts;
  const auto records = static_cast<std::int32_t>(callouts.size()) - 1;
  // Callout records are matched to call numbers by position, so the offset must also clear the
  // records already there, even when no line uses a number that high.
  if (records > b) b = records;
  const std::int32_t g = core::highestfunctiongroupno(dg.linearray);
  std::int32_t groups = 0;
  for (std::size_t i = 1; i <= n; ++i) groups = std::max<std::int32_t>(groups, insertbuffer[i].functiongroup);
  // The sum is made in 32 bits before anything is narrowed; a total of exactly 32767 is accepted.
  if (m + b > highestnumber)
    return refused(toohigh + "its call numbers (up to " + std::to_string(m) + ") after the release's " +
                   std::to_string(b) + " would pass " + std::to_string(highestnumber) + ".");
  if (groups > 0 && groups + g > highestnumber)
    return refused(toohigh + "its function groups (up to " + std::to_string(groups) + ") after the release's " +
                   std::to_string(g) + " would pass " + std::to_string(highestnumber) + ".");

  // The companion tables, read only for a release with a bar list file.
  std::vector<calloutlinkrecord> links(2);
  std::vector<calloutrecord> libcallouts(2);
  const bool companions = !dg.curbarlistpath.empty();
  if (companions) {
    readrecordarray(set.paths[2], links);
    // The link table can hold call numbers that the lines do not, so it gets its own check.
    // Subtracting b from the limit avoids an overflow that adding it to a large number could
    // cause.
    for (std::size_t k = 1; k < links.size(); ++k)
      if (links[k].callno > 0 && links[k].callno > highestnumber - b)
        return refused(toohigh + "its callout link table " + set.paths[2] + " holds call number " +
                       std::to_string(links[k].callno) + ", which after the release's " + std::to_string(b) +
                       " would pass " + std::to_string(highestnumber) + ".");
    readrecordarray2(set.paths[3], libcallouts);
  }

  // From here the import goes through.
  std::vector<std::string> added;
  addlibraryentities(*d, lib, x, y, added);
  // Limited to the handles just added, so that the link texts of the drawing's own entities keep
  // their numbers.
  renumberlinktexts(*d, added, b);
  handlemap map;
  {
    auto& sx = d->selectionset(workingselectionset);
    sx = d->withxdata(cadappname);
    const std::string mapname = store::releasenamewithoutext(chosen);
    for (const auto& h : sx) {
      entity* e = d->byhandle(h);
      std::string mark;
      if (!e || Coval(e, mark) <= 0 || core::isblanktext(mark)) continue;
      // A stamp naming another library gives an empty handle and adds nothing to the map. The
      // entity's present handle is the one it was given on being added.
      const std::string old = libraryoldhandle(mark, mapname);
      if (old.empty()) continue;
      map.oldh.push_back(handlenumber(old));
      map.newh.push_back(handlenumber(e->handle));
    }
    // The stamps come off in a separate pass once the map is complete, as the old handles cannot
    // be read afterwards.
    for (const auto& h : sx) {
      entity* e = d->byhandle(h);
      std::string mark;
      if (e && Coval(e, mark) > 0) cadentityxdata(e, "", 0, 0, -1, "");
    }
  }
  // Pads the records up to index b, so that library record k lands at b + k when they are
  // appended. With b = 40 the size becomes 41, and record 3 goes to 43, the same as call number 3
  // + 40.
  if (records < b) callouts.resize(static_cast<std::size_t>(b) + 1);
  for (std::size_t i = 1; i <= n; ++i) {
    auto& l = insertbuffer[i];
    map.translate(l.cadentityhandle, 8);
    // The cast cannot wrap, since m + b was checked above. Function group 0 stays 0, so ungrouped
    // lines do not join a group.
    l.callno = static_cast<std::int16_t>(callnos[i] + b);
    if (l.functiongroup > 0) l.functiongroup = static_cast<std::int16_t>(l.functiongroup + g);
  }
  // The list's own trailing blank line gives way to the library's lines.
  int last = dg.n();
  while (last > 1 && lines::islineblank(dg.linearray[static_cast<std::size_t>(last)])) --last;
  if (last == 1 && lines::islineblank(dg.linearray[1])) last = 0;
  dg.linearray.resize(static_cast<std::size_t>(last) + 1);
  const int s = last + 1;
  for (std::size_t i = 1; i <= n; ++i) dg.linearray.push_back(insertbuffer[i]);
  int count = dg.n() + 1;
  detailing::resetarraytotallines(count);
  detailing::renumberlines();
  detailing::runningtotalrefresh();
  detailing::showgridpageofindex(dg.n());
  detailing::showgridpageofindex(dg.n());
  detailing::zactivateindex(dg.n(), detailing::Leftmostcolpermode());
  core::waitseconds(0.05f);
  // The scan runs from the first imported line to the end of the list.
  lines::markconflictscan(dg.linearray, s, dg.n(), true);

  if (companions) {
    for (std::size_t k = 1; k < links.size(); ++k) {
      auto& r = links[k];
      // A link without a call number keeps it as it is; its handle is still translated.
      if (r.callno > 0) r.callno += b;
      map.translate(r.handle, 8);
    }
    ca.calloutlinks.insert(ca.calloutlinks.end(), links.begin() + 1, links.end());
    for (std::size_t k = 1; k < libcallouts.size(); ++k) {
      auto& r = libcallouts[k];
      // The record's points move by the same offset as the entities, so the callouts stay beside
      // their bars.
      r.placex += x;
      r.pointx += x;
      r.placey += y;
      r.pointy += y;
      map.translate(r.handle1, 8);
      map.translate(r.handle2, 8);
    }
    // Relies on the padding done before: slot 0 of the library's table is skipped, and record 1
    // follows directly after index b.
    callouts.insert(callouts.end(), libcallouts.begin() + 1, libcallouts.end());
  }
  platform::ui().hourglass(false);
  platform::cad::app().notify();  // the drawing window shows the import at once
  done = true;
  return finish();
}

void cmdLibrary_Click() {
  // The cell is noted before any work, to be activated again after choice 1. A successful import
  // activates the last line of the list itself.
  const int row = dg.zgrid.activerow(), col = dg.zgrid.activecol();
  int choice = 0;
  for (;;) {
    const std::string answer = platform::inputbox(
        crlf + "Library drawing: Import or Export" + crlf + crlf + crlf +
            "1) EXPORT this drawing, saving it to the Library" + crlf + crlf +
            "2) IMPORT from the Library into this drawing" + crlf + crlf + "3) Cancel" + crlf + crlf + crlf +
            "Please enter your choice below (1-3)" + crlf + crlf,
        "TrilkCAD Library: Export or Import", "");
    const double v = std::nearbyint(core::val(answer));  // halves to the even neighbour
    // A number outside 0 to 3 asks again. An empty answer reads as 0 and, like 3, leaves without
    // doing anything.
    if (v < 0 || v > 3) continue;
    choice = static_cast<int>(v);
    break;
  }
  if (choice == 1 || choice == 2) {
    // The button is off while the work runs and comes back on whether the folder, the save or the
    // action itself succeeded or not.
    setbuttonenabled(false);
    const auto made = core::makedirectorypath(dwglibraryfolder());
    if (!made.ok) {
      core::playerrorsound();
      platform::msgbox("The library folder " + dwglibraryfolder() + " could not be made: " + made.error,
                       platform::okonly + platform::exclamation, "TrilkCAD Library");
    } else if (detailing::savebarlst(false, true)) {
      // Reached only after the bar list was saved, which the export depends on: it copies the
      // list's file from disk, not the lines in memory.
      if (choice == 1) cmdLibraryExportSUB();
      else cmdLibraryImportSUB();
    }
    setbuttonenabled(true);
  }
  detailing::actionhooks.hidescreen(false);
  detailing::gridtakesfocus();
  if (choice == 1) detailing::zactivaterowcol(row, col);
}

void installlibrary() { detailing::actionhooks.cmdLibrary_Click = cmdLibrary_Click; }

}  // namespace cad
