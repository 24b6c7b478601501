/*
 * Converts callout and link records to and from fixed-size bytes, and loads and saves them as
 * whole files. One field list for each record type drives both packing and unpacking, so the two
 * directions cannot drift apart. The load hook first resets the shared arrays to one empty record
 * and then reads the link file and the callout file into them. Position matters for callouts,
 * whose index is the call number, while links may be closed up. The drawing folders are worked out
 * here too.
 */
#include "cad/drawing/companion.h"

#include "cad/connect/connection.h"

#include "cad/drawing/cadprefs.h"
#include "cad/drawing/callouttextchoices.h"
#include "core/files.h"
#include "core/text.h"
#include "data/pack.h"
#include "data/settingsstate.h"
#include "detailing/screenhooks.h"
#include "platform/files.h"
#include "store/barlistfiles.h"

namespace cad {

namespace {

// The order of the calls is the file layout: 8 + 4 + 2 + 20 bytes make the 34 of
// calloutlinkrecordsize. Moving or resizing a field makes existing files unreadable.
auto linkfields = [](auto& r, auto& v) {
  v.raw(r.handle, 8);
  v.i32(r.callno);
  v.i16(r.textflag);
  v.raw(r.spare, 20);
};

// The widths add up to the 258 bytes of calloutrecordsize. The numbers in the spare names are byte
// offsets: spare14 follows 4 + 2 + 8 bytes, and spare222 fills the last 36.
auto calloutfields = [](auto& r, auto& v) {
  v.i32(r.spare0);
  v.i16(r.structureplaced);
  v.f64(r.rotation);
  v.raw(r.spare14, 8);
  v.f64(r.pointx);
  v.f64(r.pointy);
  v.i16(r.haspoint);
  v.raw(r.handle1, 8);
  v.i16(r.lineeditflag);
  v.i16(r.hasplacement);
  v.f64(r.placex);
  v.f64(r.placey);
  v.i16(r.calloutformat);
  v.raw(r.callouttext, 80);
  // Element 0 of the flag arrays is unused and not stored; storing it would shift all later fields
  // by two bytes.
  for (int i = 1; i <= 6; ++i) v.i16(r.choiceflags[static_cast<std::size_t>(i)]);
  v.raw(r.spare162, 16);
  v.raw(r.handle2, 8);
  v.f64(r.textdx);
  v.f64(r.textdy);
  for (int i = 1; i <= 4; ++i) v.i16(r.choiceflags2[static_cast<std::size_t>(i)]);
  v.i16(r.deletetest);
  v.f64(r.extraoffset);
  v.i16(r.drawstate);
  v.raw(r.spare222, 36);
};

// A text set from a shorter one is blank padded; the raw field keeps whatever it holds.
std::string padded(const std::string& s, std::size_t n) {
  // A text that is too long is cut to the field width, because one extra byte would move the
  // fields behind it.
  if (s.size() >= n) return s.substr(0, n);
  // A never-set field (all NULs) keeps its zero bytes.
  if (s.find_first_not_of('\0') == std::string::npos) return s + std::string(n - s.size(), '\0');
  return s + std::string(n - s.size(), ' ');
}

// With 0.2 seconds after each failed try, a file that stays locked holds the caller for about one
// second before it gets false.
constexpr int tries = 5;

bool readwhole(const std::string& path, std::string& bytes) {
  for (int i = 0; i < tries; ++i) {
    if (platform::readall(path, bytes).ok) return true;
    core::waitseconds(0.2f);
  }
  return false;
}

bool writewhole(const std::string& path, const std::string& bytes) {
  for (int i = 0; i < tries; ++i) {
    if (platform::writeall(path, bytes).ok) return true;
    core::waitseconds(0.2f);
  }
  return false;
}

}  // namespace

std::string packcalloutlink(const calloutlinkrecord& r) {
  // The padding is done on a copy, so saving does not change the record in memory.
  calloutlinkrecord c = r;
  c.handle = padded(c.handle, 8);
  c.spare = padded(c.spare, 20);
  return core::packrecord(c, linkfields, calloutlinkrecordsize);
}

// offset counts bytes, not records; the caller multiplies the record index by the record size.
calloutlinkrecord unpackcalloutlink(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<calloutlinkrecord>(bytes, offset, linkfields);
}

std::string packcallout(const calloutrecord& r) {
  calloutrecord c = r;
  c.handle1 = padded(c.handle1, 8);
  c.handle2 = padded(c.handle2, 8);
  c.callouttext = padded(c.callouttext, 80);
  c.spare14 = padded(c.spare14, 8);
  c.spare162 = padded(c.spare162, 16);
  c.spare222 = padded(c.spare222, 36);
  return core::packrecord(c, calloutfields, calloutrecordsize);
}

calloutrecord unpackcallout(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<calloutrecord>(bytes, offset, calloutfields);
}

std::string dwgfolderfor(const std::string& drawingname) {
  const std::string name = core::replaceall(core::ucase(core::trimvariant(drawingname)), ".DWG", "");
  if (name.find('-') == std::string::npos || !cg.cadprefline36) return cg.caddrawingpath;
  const std::string job = core::trimvariant(store::jobnumberfromname(name));
  // A job number that is no plain folder name stays in the drawing folder itself.
  if (job.empty() || job.find_first_of("\\/:.") != std::string::npos) return cg.caddrawingpath;
  // For job 6789 this is the drawing path followed by "6789\". The path is joined without a
  // separator, so caddrawingpath has to end in one. The folder name is returned whether or not the
  // folder could be made.
  const std::string folder = cg.caddrawingpath + job + "\\";
  (void)core::makedirectorypath(folder);
  return folder;
}

std::string dwglibraryfolder() { return cg.caddrawingpath + "DWGLIBRARY\\"; }

// A missing or unreadable file leaves the links as the caller set them.
void readrecordarray(const std::string& path, std::vector<calloutlinkrecord>& links) {
  if (core::fileexists(path)) {
    std::string bytes;
    if (readwhole(path, bytes)) {
      // A tail shorter than a record is ignored: 100 bytes give 2 records and 32 bytes left over.
      // An empty file still gives one empty record.
      const std::size_t n = bytes.size() / calloutlinkrecordsize;
      links.assign(std::max<std::size_t>(n, 1) + 1, calloutlinkrecord{});
      for (std::size_t i = 0; i < n; ++i) links[i + 1] = unpackcalloutlink(bytes, i * calloutlinkrecordsize);
    }
  }
  std::size_t used = 0;
  for (std::size_t i = 1; i < links.size(); ++i)
    if (links[i].callno != 0) ++used;
  // Free records are dropped only when used ones stand among them. Call numbers 3, 0, 5 become 3,
  // 5 in the same order, while a list of only free records stays as it is.
  if (used == 0 || used == links.size() - 1) return;
  std::vector<calloutlinkrecord> kept(1);
  for (std::size_t i = 1; i < links.size(); ++i)
    if (links[i].callno != 0) kept.push_back(links[i]);
  links.swap(kept);
}

// Unlike the links, empty callouts are kept: closing the gaps would give the callouts behind them
// other call numbers.
void readrecordarray2(const std::string& path, std::vector<calloutrecord>& callouts) {
  if (!core::fileexists(path)) return;
  std::string bytes;
  if (!readwhole(path, bytes)) return;
  const std::size_t n = bytes.size() / calloutrecordsize;
  callouts.assign(std::max<std::size_t>(n, 1) + 1, calloutrecord{});
  for (std::size_t i = 0; i < n; ++i) callouts[i + 1] = unpackcallout(bytes, i * calloutrecordsize);
}

void loaddeefile(const std::string& path) { readrecordarray(path, ca.calloutlinks); }
void loaddecfile(const std::string& path) { readrecordarray2(path, ca.callouts); }

bool savedeefile(const std::string& path) {
  std::string bytes;
  for (std::size_t i = 1; i < ca.calloutlinks.size(); ++i) bytes += packcalloutlink(ca.calloutlinks[i]);
  return writewhole(path, bytes);
}

// Each record is written, empty ones included, so that its place in the file stays its call
// number.
bool savedecfile(const std::string& path) {
  std::string bytes;
  for (std::size_t i = 1; i < ca.callouts.size(); ++i) bytes += packcallout(ca.callouts[i]);
  return writewhole(path, bytes);
}

std::string companionpath(const std::string& detpath, const std::string& ext) {
  const std::string p = core::replaceall(detpath, ".DET", ext);
  // Without ".DET" the name would be the bar list itself: no companion file then.
  return p == detpath ? std::string() : p;
}

void installcompanionfiles() {
  detailing::screenhooks.loadcadcompanionfiles = [](const std::string& detpath) {
    // The records keep no length unit: a release's callouts are redone in the release's own
    // until a callout command chooses, never in the unit a program start or another job left.
    cs.calloutimperiallengths = settings::gs.isimperiallengths ? core::flagtrue : core::flagfalse;
    // Both arrays are emptied first, so that a release without companion files does not keep the
    // callouts of the release loaded before.
    ca.callouts.assign(2, calloutrecord{});
    ca.calloutlinks.assign(2, calloutlinkrecord{});
    if (const std::string dee = companionpath(detpath, ".DEE"); !dee.empty()) loaddeefile(dee);
    if (const std::string dec = companionpath(detpath, ".DEC"); !dec.empty()) loaddecfile(dec);
  };
  detailing::screenhooks.savecadcompanionfiles = [](const std::string& detpath) { return savereleasefiles(detpath); };
}

}  // namespace cad
