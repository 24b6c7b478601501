#include "bending/types/shapes.h"

#include <array>
#include <chrono>
#include <ctime>
#include <functional>
#include <string_view>

#include "bending/types/state.h"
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

// Narrows [first, last) of the text to what core::trimvariant keeps of that part.
void trimrange(const std::string& text, std::size_t& first, std::size_t& last) {
  while (first < last && text[first] == '\0') ++first;
  while (first < last && text[first] == ' ') ++first;
  while (last > first && text[last - 1] == '\0') --last;
  while (last > first && text[last - 1] == ' ') --last;
}

}  // namespace

// Asked several times for every bar of every recompute, mostly with no shapes file loaded (the
// table then holds one blank record), so the type is trimmed and folded in place instead of
// through copies. The answer is that of comparing, ignoring case, each record's type with the
// trimmed upper-cased type.
namespace {
const shapesindexscope* openindex = nullptr;

// A type of up to seven characters, upper-cased, packed with its length.
constexpr std::size_t keychars = 7;
std::uint64_t packedkey(std::string_view text) {
  const auto& up = core::upperbytes();
  std::uint64_t key = std::uint64_t{text.size()} << 56;
  for (std::size_t k = 0; k < text.size(); ++k)
    key |= std::uint64_t{up[static_cast<unsigned char>(text[k])]} << (8 * k);
  return key;
}

// A record's type as the look-up compares it: trimmed once.
std::string_view recordtype(const shaperecord& r) {
  std::size_t s0 = 0;
  std::size_t s1 = r.bendtype.size();
  trimrange(r.bendtype, s0, s1);
  return std::string_view(r.bendtype).substr(s0, s1 - s0);
}

// The search over the whole table, each record's type compared ignoring case.
std::int32_t searchshapes(const std::string& bendtype, std::size_t k0, std::size_t keysize) {
  const auto& up = core::upperbytes();
  const auto& shapes = bs.shapes;
  for (std::size_t i = 1; i < shapes.size(); ++i) {
    const std::string_view t = recordtype(shapes[i]);
    if (t.size() != keysize) continue;
    std::size_t n = 0;
    while (n < keysize && up[static_cast<unsigned char>(t[n])] ==
                              up[static_cast<unsigned char>(bendtype[k0 + n])])
      ++n;
    if (n == keysize) return static_cast<std::int32_t>(i);
  }
  return 0;
}
}  // namespace

shapesindexscope::shapesindexscope() : outer_(openindex) {
  const auto& shapes = bs.shapes;
  for (std::size_t i = 1; i < shapes.size(); ++i) {
    const std::string_view t = recordtype(shapes[i]);
    if (t.empty()) continue;  // matches no type: a type looked for is never empty
    if (t.size() > keychars) {
      anylong_ = true;
      continue;
    }
    bykey_.emplace(packedkey(t), static_cast<std::int32_t>(i));  // the first one stays
  }
  openindex = this;
}

shapesindexscope::~shapesindexscope() { openindex = outer_; }

namespace {
// The bounds of the type looked for: trimmed, and trimmed once more for the comparison; false
// for a blank type.
bool lookedfor(const std::string& bendtype, std::size_t& k0, std::size_t& k1) {
  k0 = 0;
  k1 = bendtype.size();
  trimrange(bendtype, k0, k1);
  const std::size_t solid = bendtype.find_first_not_of('\0', k0);
  if (solid == std::string::npos || solid >= k1) return false;
  trimrange(bendtype, k0, k1);
  return true;
}
}  // namespace

std::int32_t shapesindexscope::find(const std::string& bendtype) const {
  if (bykey_.empty() && !anylong_) return 0;  // no record has a type
  std::size_t k0 = 0, k1 = 0;
  if (!lookedfor(bendtype, k0, k1)) return 0;
  // A type longer than a key is compared with the long records as the table search does.
  if (k1 - k0 > keychars) return anylong_ ? searchshapes(bendtype, k0, k1 - k0) : 0;
  const auto it = bykey_.find(packedkey(std::string_view(bendtype).substr(k0, k1 - k0)));
  return it == bykey_.end() ? 0 : it->second;
}

std::int32_t shaperecordfortype(const std::string& bendtype) {
  if (openindex) return openindex->find(bendtype);
  std::size_t k0 = 0, k1 = 0;
  if (!lookedfor(bendtype, k0, k1)) return 0;
  return searchshapes(bendtype, k0, k1 - k0);
}

}  // namespace bending
