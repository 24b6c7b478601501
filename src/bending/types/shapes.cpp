#include "bending/types/shapes.h"

#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <string_view>

#include "bending/types/state.h"
#include "bending/types/typetext.h"
#include "core/basic.h"
#include "core/clock.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "data/settingsstate.h"
#include "store/datafile.h"

namespace bending {

namespace {

template <std::size_t N>
void filltexts(std::array<std::string, N>& a, std::size_t width) {
  for (std::size_t i = 1; i < N; ++i) a[i] = std::string(width, ' ');
}

// Texts 1.. of an array (element 0 is not in the file).
template <class A, class V>
void textsfields(A& a, std::size_t width, V& v) {
  for (std::size_t i = 1; i < a.size(); ++i) v.text(a[i], width);
}

// The shapes file record, in file order.
constexpr auto shaperecordfields = [](auto& r, auto& v) {
  v.text(r.bendtype, 3);
  v.text(r.classflag, 1);
  v.text(r.dimletters, 12);
  v.text(r.taglenformula, 20);
  textsfields(r.segments, 30, v);
  textsfields(r.triangles, 3, v);
  textsfields(r.dimformulas, 20, v);
  textsfields(r.sketchlabels, 6, v);
  textsfields(r.spare1, 9, v);
  textsfields(r.hookcodes, 4, v);
  for (std::size_t i = 1; i < r.benddirections.size(); ++i) v.i16(r.benddirections[i]);
  v.text(r.taglenformula2, 20);
  v.text(r.spare2, 154);
};

// A loader step that fails on a passing share error gets a few more tries; a file that stays
// unreadable must not hang the start-up.
constexpr int loadertries = 5;
constexpr float loaderpause = 0.001f;

bool retrystep(const std::function<bool()>& step) {
  for (int attempt = 1; attempt <= loadertries; ++attempt) {
    if (step()) return true;
    if (attempt < loadertries) core::waitseconds(loaderpause);
  }
  return false;
}

// Whole calendar days from the file's last change to today (local time); 0 when unknown.
long daysbeforetoday(const std::string& path) {
  auto t = platform::filemodified(path);
  if (!t) return 0;
  return core::daysbeforetoday(t->year, t->month, t->day);
}

void reportfailure(const std::string& what, const std::string& path, const std::string& error) {
  std::string prompt = what + "\r\n" + path;
  if (!error.empty()) prompt += "\r\n" + error;
  platform::msgbox(prompt, platform::okonly + platform::exclamation, "TrilkCAD Shapes File");
}

}  // namespace

shaperecord::shaperecord() {
  filltexts(segments, 30);
  filltexts(triangles, 3);
  filltexts(dimformulas, 20);
  filltexts(sketchlabels, 6);
  filltexts(spare1, 9);
  filltexts(hookcodes, 4);
}

void pack(const shaperecord& r, core::packer& p) { core::packfields(r, p, shaperecordfields); }
void unpack(core::unpacker& u, shaperecord& r) { core::unpackfields(u, r, shaperecordfields); }

std::string packshaperecord(const shaperecord& r) { return core::packrecord(r, shaperecordfields); }
shaperecord unpackshaperecord(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<shaperecord>(bytes, offset, shaperecordfields);
}

bool loadshapes(std::vector<shaperecord>& table, const std::string& path) {
  std::string file = path;
  if (core::isblanktext(file)) file = settings::gs.datadrive + "\\TRILK97\\DATA\\BENDING\\KURVATOR.DAT";
  file = core::ucase(core::trimvariant(file));

  table.assign(2, shaperecord{});
  if (!core::fileexists(file)) return true;

  bool ok = true;
  std::string error;
  if (daysbeforetoday(file) > 0) {
    // The backup is the same name with every ".DAT" taken out and ".BAK" added.
    std::string backup = core::replaceall(file, ".DAT", "") + ".BAK";
    if (!retrystep([&] {
          auto r = platform::copyfile(file, backup);
          error = r.error;
          return r.ok;
        })) {
      reportfailure("The shapes file could not be backed up; it is read without a backup.",
                    backup, error);
      ok = false;
    }
  }

  // Read through the data-file opener: it retries passing errors and reads the local copy of a
  // network data drive when that mode is on, removing the copy afterwards.
  std::string bytes;
  if (auto r = store::readdatafile(file, bytes); !r.ok) {
    error = r.error;
    reportfailure("The shapes file could not be read; shop-defined bend types are not available.",
                  file, error);
    return false;
  }

  // The count is kept as a 16-bit number in the file's own terms; bytes after the last whole
  // record are ignored, and a file shorter than one record still gives the one it starts.
  std::size_t count = bytes.size() / shaperecordsize;
  if (count > 32767) count = 32767;
  if (count == 0) count = 1;
  table.assign(count + 1, shaperecord{});
  for (std::size_t i = 1; i <= count; ++i)
    table[i] = unpackshaperecord(bytes, (i - 1) * shaperecordsize);
  return ok;
}

namespace {

// The type as the look-up compares it: trimmed of NULs and blanks (twice for the type looked
// for, once for a record's type) and upper-cased; the empty text for a blank type.
std::string lookedfor(const std::string& bendtype) {
  const std::string once = core::trimvariant(bendtype);
  if (once.find_first_not_of('\0') == std::string::npos) return "";
  return core::ucase(core::trimvariant(once));
}
std::string recordkey(const shaperecord& r) { return core::ucase(core::trimvariant(r.bendtype)); }

}  // namespace

std::int32_t shaperecordfortype(const std::string& bendtype) {
  const std::string key = lookedfor(bendtype);
  if (key.empty()) return 0;
  for (std::size_t i = 1; i < bs.shapes.size(); ++i)
    if (recordkey(bs.shapes[i]) == key) return static_cast<std::int32_t>(i);
  return 0;
}

shapesindex::shapesindex() {
  for (std::size_t i = 1; i < bs.shapes.size(); ++i)
    records_.emplace(recordkey(bs.shapes[i]), static_cast<std::int32_t>(i));  // the first one stays
}

std::int32_t shapesindex::find(const std::string& bendtype) const {
  const std::string key = lookedfor(bendtype);
  if (key.empty()) return 0;
  const auto it = records_.find(key);
  return it == records_.end() ? 0 : it->second;
}

linetype::linetype(const std::string& linetext)
    : text(linetext), trimmed(core::trimvariant(linetext)), upper(core::ucase(trimmed)),
      shaperecord(shaperecordfortype(trimmed)) {}

linetype::linetype(const std::string& linetext, const shapesindex& shapes)
    : text(linetext), trimmed(core::trimvariant(linetext)), upper(core::ucase(trimmed)),
      shaperecord(shapes.find(trimmed)) {}

}  // namespace bending
