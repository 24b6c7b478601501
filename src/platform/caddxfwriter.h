#pragma once
// The DXF writer's own pieces (caddxfwrite.cpp, caddxfentities.cpp): the buffer the file's text
// is gathered in and the entity writer the model space, the paper space and the blocks share.
// Private to the writer.
#include <dxflib/dl_dxf.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/caddxf.h"

namespace platform::cad::dxf {

// dxflib's own writer flushes its file after every real number, one system call per group; this
// one gathers the whole file in memory, in the same text, for one checked write. Each group
// (its code line, its value and the line end) is written in one step into room the buffer
// already has: the buffer grows in large steps and is cut to the text by finish().
class bufferwriter final : public DL_WriterA {
 public:
  // The text is written into out from at on; out's size beyond it is room already there.
  bufferwriter(std::string& out, std::size_t at) : DL_WriterA("", DL_Codes::AC1015), out_(&out), n_(at) {}
  // The next handle dxflib gives a table record or object of its own.
  void sethandle(unsigned long h) const { m_handle = h; }
  void dxfReal(int gc, double value) const override {
    // The shortest plain decimals that read back as the same number, with a point and one
    // decimal at least ("2.0").
    constexpr std::size_t most = 400;  // a double's longest plain decimals, and its ".0"
    char* const start = room(codemost + most);
    char* p = code(gc, start);
    char* const digits = p;
    if (std::fabs(value) < 1e15 && static_cast<double>(static_cast<long long>(value)) == value &&
        !(value == 0 && std::signbit(value))) {
      // A whole number (most coordinates and every zero) in integer digits: the same text,
      // without the search for the shortest decimals.
      p = std::to_chars(p, p + most, static_cast<long long>(value)).ptr;
      *p++ = '.';
      *p++ = '0';
    } else {
      const auto [endp, ec] = std::to_chars(p, p + most - 2, value, std::chars_format::fixed);
      p = ec == std::errc() ? endp : p;
      if (p == digits) p += std::snprintf(p, most - 2, "%.6g", value);
      bool point = false;
      for (const char* c = digits; c < p && !point; ++c) point = *c == '.';
      if (std::isfinite(value) && !point) {
        *p++ = '.';
        *p++ = '0';
      }
    }
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  void dxfInt(int gc, int value) const override {
    char* const start = room(codemost + 16);
    char* p = code(gc, start);
    p = std::to_chars(p, p + 16, value).ptr;
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  void dxfHex(int gc, int value) const override {
    char* const start = room(codemost + 16);
    char* p = code(gc, start);
    char* const digits = p;
    p = std::to_chars(p, p + 16, static_cast<unsigned>(value), 16).ptr;
    for (char* c = digits; c < p; ++c)
      if (*c >= 'a' && *c <= 'f') *c = static_cast<char>(*c - 'a' + 'A');
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  void dxfString(int gc, const char* value) const override {
    if (!value) return;
    text(gc, std::string_view(value));
  }
  void dxfString(int gc, const std::string& value) const override { text(gc, value); }
  void put(int gc, std::string_view value) const { text(gc, value); }

  // The text written so far: its length, a copy of its part from a place, and that part
  // replaced.
  std::size_t size() const { return n_; }
  std::string textfrom(std::size_t at) const { return std::string(out_->data() + at, n_ - at); }
  void replacefrom(std::size_t at, std::string_view part) const {
    n_ = at;
    std::memcpy(room(part.size()), part.data(), part.size());
    n_ += part.size();
  }
  // The buffer cut to the text written.
  void finish() const { out_->resize(n_); }
  // Written again from the start of a buffer (its room kept).
  void restart(std::string& out) {
    out_ = &out;
    n_ = 0;
  }

 private:
  // The longest code line: a number of int and its line end.
  static constexpr std::size_t codemost = 16;
  // Room for n more bytes after the text.
  char* room(std::size_t n) const {
    if (out_->size() - n_ < n) out_->resize(std::max(out_->size() * 2, n_ + n + 4096));
    return out_->data() + n_;
  }
  // The code line, right-aligned in three places as dxflib writes it; returns its end. The
  // lines of the codes a DXF file has are made once (room always holds eight bytes more).
  struct codeline {
    char text[8];
    std::uint8_t size;
  };
  static constexpr int tabledcodes = 1072;
  static const std::array<codeline, tabledcodes>& codelines() {
    static const std::array<codeline, tabledcodes> table = [] {
      std::array<codeline, tabledcodes> t{};
      for (int gc = 0; gc < tabledcodes; ++gc) {
        char* p = t[static_cast<std::size_t>(gc)].text;
        char* const start = p;
        p = writecode(gc, p);
        t[static_cast<std::size_t>(gc)].size = static_cast<std::uint8_t>(p - start);
      }
      return t;
    }();
    return table;
  }
  static char* writecode(int gc, char* p) {
    if (gc >= 0 && gc < 100) {
      *p++ = ' ';
      if (gc < 10) *p++ = ' ';
    }
    p = std::to_chars(p, p + 12, gc).ptr;
    *p++ = '\n';
    return p;
  }
  static char* code(int gc, char* p) {
    if (gc < 0 || gc >= tabledcodes) return writecode(gc, p);
    static const std::array<codeline, tabledcodes>& table = codelines();
    const codeline& l = table[static_cast<std::size_t>(gc)];
    std::memcpy(p, l.text, 8);
    return p + l.size;
  }
  void text(int gc, std::string_view value) const {
    // The program's texts are the file's code page's (ANSI_1252) bytes, with \U+XXXX for a
    // character beyond it, as the reader leaves them: written as they are; in a UTF-8 file,
    // as UTF-8 (each byte at most three, an escape or a pair of them at most as long).
    char* const start = room(codemost + 3 * value.size() + 1);
    char* p = code(gc, start);
    if (unicode_) {
      p = utf8(value, p);
    } else {
      std::memcpy(p, value.data(), value.size());
      p += value.size();
    }
    *p++ = '\n';
    n_ += static_cast<std::size_t>(p - start);
  }
  std::string* out_;
  bool unicode_ = false;

 public:
  // Texts written as UTF-8 (a file of a version that takes it).
  void setunicode(bool on) { unicode_ = on; }
  bool unicode() const { return unicode_; }
  mutable std::size_t n_;  // the text's length; the buffer holds room after it
};

// The header's variables after those dxflib wrote (the text so far): the code page, then the
// drawing's as read, the program's values over them, and the program's others.
void writeheadervariables(const bufferwriter& w, const document& doc);

// A text style's record with its handle (returned), the table's its owner, and its own dictionary
// (its handle in dictionary, 0 for none); a block's BLOCK with
// its owner (its record), flags (an anonymous one marked so), its external drawing's path, its
// description and its extended data.
unsigned long writetextstyle(const bufferwriter& w, const textstyle& s, unsigned long& dictionary);
void writeblockbegin(bufferwriter& w, DL_Dxf& dxf, const blockdef& b, unsigned long record);
// The records of that type dxflib wrote from `at` given their owner (after the handle and the
// application groups, where they have none).
void ownedby(const bufferwriter& w, std::size_t at, unsigned long owner, std::string_view type);
// The table of dimension styles as dxflib writes it, its Standard naming the text style
// Standard by the handle this save gave it (0: none, and no name): dxflib would name a style it
// never wrote.
inline constexpr unsigned long standarddimstyle = 0x27;  // the handle of that Standard
void writedimstyles(const bufferwriter& w, unsigned long standard);

// Extended data; what its 1005 items name under the handles this save gives (with none, as a
// mark the head's last step makes a handle).
struct writing;
void writexdata(const bufferwriter& w, const std::map<std::string, xdatalist>& xdata, const writing* with = nullptr);

// How many objects the records of a dictionary are, the dictionaries among them with theirs.
std::size_t objectcount(const std::vector<dxfentry>& entries);
template <class L>
std::size_t objectcount(const L& records) {
  std::size_t n = 0;
  for (const auto& r : records) {
    const dxfrecord& record = [&]() -> const dxfrecord& {
      if constexpr (std::is_same_v<std::decay_t<decltype(r)>, dxfentry>) return r.record;
      else return r.second;
    }();
    n += 1 + objectcount(record.entries);
  }
  return n;
}

// An entity's dictionary of its own as the save writes it in the objects: the entity's handle,
// the dictionary's (its records' follow it) and the records.
struct extensionwritten {
  unsigned long owner = 0, dictionary = 0;
  std::vector<std::pair<std::string, dxfrecord>> records;
};

// What a save writes an entity with: the document (its blocks), the handles the save gives the
// image definitions kept from elsewhere (by the handles their file gave them) and the layers (by
// upper-case name), the linetypes the file holds (upper case), the paper space's entities by
// the handles they keep, and the entities' own dictionaries met so far.
struct writing {
  const document& doc;
  std::map<std::string, unsigned long, std::less<>> images;
  std::map<std::string, unsigned long> layers;
  std::set<std::string> linetypes{"BYLAYER", "BYBLOCK", "CONTINUOUS"};
  std::map<std::string, const entity*> paper;
  mutable std::vector<extensionwritten> extensions;
  // The handles this save gives what kept groups name by name (handlemark): kind and upper-case
  // name (a kept object's: "O" and its file's handle).
  std::map<std::string, unsigned long> named;
  // The entries of the multiline styles kept, for dxflib's dictionary of them.
  mutable std::string mlineentries;
  // A kept group's value as written: a name made the handle this save gave it ("0" for none).
  std::string pointer(const std::string& value) const {
    if (!value.starts_with(handlemark) || value.size() <= handlemark.size()) return value;
    std::string key = value.substr(handlemark.size());
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    const auto it = named.find(key);
    if (it == named.end()) return "0";
    char buf[16];
    std::string h(buf, std::to_chars(buf, buf + sizeof buf, it->second, 16).ptr);
    for (char& c : h) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return h;
  }
  // Whether the save writes an entity of that handle (in the model or the paper space).
  bool written(const std::string& handle) const { return doc.bykey(handle) || paper.count(handle); }
};

// What kept groups name by name (handlemark), given the handles this save gave the text
// styles, linetypes, block records and layers; the kept objects' handles (the drawing's
// Standard multiline style takes dxflib's) from spare on.
void namedrecords(writing& with, const std::map<std::string, unsigned long>& styles,
                  const std::map<std::string, unsigned long>& linetypes, const std::map<std::string, unsigned long>& records);
void keptobjecthandles(writing& with, unsigned long& spare);
// The records of the table of that type and handle dxflib wrote from `at` followed by the
// drawing's kept ones (document::kepttables), its count made theirs; one such record, named (by
// its file's handle) by the handle it is given, what it names as marks the head's end resolves.
void keptrecords(const bufferwriter& w, std::size_t at, std::string_view type, unsigned long table, writing& with);
void writekepttable(const bufferwriter& w, const dxfrecord& r, unsigned long table, writing& with);
// The block record of that handle dxflib wrote from `at` given its own dictionary of those
// records (handles after the last it took).
void ownextension(const bufferwriter& w, std::size_t at, unsigned long handle,
                  const std::vector<std::pair<std::string, dxfrecord>>& records, writing& with);
// The drawing's dictionaries of application data in the order the save writes them (the
// variables first: dxflib's dictionary of them comes first in the root); whether a variable is
// one of dxflib's own (its value goes into dxflib's record).
using keptdictionary = std::pair<std::string, std::vector<std::pair<std::string, dxfrecord>>>;
std::vector<const keptdictionary*> keptinorder(const document& doc);
bool dxflibvariable(const std::string& var);
// The handles the groups, dictionaries of application data and root records take in the
// objects, from `from` on in the order the save writes them, given before the entities are
// written so what they name follows; the first handle after them.
unsigned long numberkept(writing& with, unsigned long from);
// The kept objects (each dictionary of them new, spare giving handles, but the multiline
// styles', dxflib's) written in x; the root dictionary's entries for them.
std::string writekeptobjects(const bufferwriter& x, const writing& with, unsigned long& spare);
// The multiline styles kept in dxflib's dictionary of them, its Standard the drawing's own.
void mlinestyles(std::string& objects, const writing& with, bool unicode);

// Groups kept as read, the layer's as the entity has it now; the paper space's mark after the
// entity's subclass marker.
void writegroups(const bufferwriter& w, const std::vector<dxfgroup>& groups, const std::string* layer, bool paper,
                 const std::map<std::string, unsigned long, std::less<>>* images = nullptr,
                 const std::map<std::string, unsigned long>* layers = nullptr, const writing* with = nullptr);
// Whether the drawing keeps a dimension style of that name (any other is written as Standard).
bool keptdimstyle(const document& doc, const std::string& name);
// An entity (with what follows it) owned by parent; spare counts the handles it takes.
void writeentity(const bufferwriter& w, const entity& drawn, unsigned long& spare, unsigned long parent,
                 const writing& with, bool paper = false);
// The model space's entities from first up to last (in drawing order), owned by its record;
// an insert of a block the file does not hold is left out.
void writemodelspace(const bufferwriter& w, const writing& with, std::size_t first, std::size_t last,
                     unsigned long& spare);

}  // namespace platform::cad::dxf
