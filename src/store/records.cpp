#include "store/records.h"

#include <cstring>

#include "core/text.h"
#include "store/hooks.h"

namespace store {

namespace {

bool blankfield(const std::string& s) { return core::isblanktext(s) != 0; }

}  // namespace

// ---- bar line services ----

void clearbarline(barline& line) { line = barline{}; }

bool islineblank(const barline& l) {
  return storehooks.islineblank(l);
}

namespace {

// Walks the bar line's field table: a line is blank when every field is, apart from the
// numbers that place a line and that a new line carries before anything is typed (its number,
// required and times counts, vary group and estimating multiplier). A new field counts as it
// is added to the table.
struct blankfields {
  bool blank = true;
  static bool placing(const char* column) {
    for (const char* c : {"req", "line", "times", "varygroup", "estmult"})
      if (std::strcmp(column, c) == 0) return true;
    return false;
  }
  template <class S>
  void text(const char* column, const S& field, std::size_t, dbread) {
    if (blank && !blankfield(field) && !placing(column)) blank = false;
  }
  template <class I>
  void i32(const char* column, const I& field) {
    if (blank && field != 0 && !placing(column)) blank = false;
  }
  template <class I>
  void i16(const char* column, const I& field) { i32(column, field); }
  template <class F>
  void f32(const char* column, const F& field) {
    if (blank && field != 0 && !placing(column)) blank = false;
  }
  void extra(bool) {}
};

}  // namespace

bool iseveryfieldblank(const barline& l) {
  blankfields b;
  eachbarlinefield(l, b);
  return b.blank;
}

std::size_t lastusedbarline(const std::vector<barline>& lines) {
  for (std::size_t i = lines.size(); i-- > 1;)
    if (!islineblank(lines[i])) return i;
  return 0;
}

// ---- job services ----

void clearjobrecord(jobrecord& job) { job = jobrecord{}; }

bool isjobrecordblank(const jobrecord& job) { return blankfield(job.jobnumber); }

std::size_t lastusedjobline(const std::vector<jobrecord>& jobs) {
  for (std::size_t i = jobs.size(); i-- > 1;)
    if (!isjobrecordblank(jobs[i])) return i;
  return 0;
}

// ---- release services ----

void clearreleaserecord(releaserecord& rel) { rel = releaserecord{}; }

void normalisereleaserecord(releaserecord& rel) {
  if (!blankfield(rel.oldloadno) && blankfield(rel.shipperloadno)) {
    std::string v = rel.oldloadno.substr(0, 2);  // the field's own width
    v.resize(3, ' ');
    rel.shipperloadno = v;
    rel.oldloadno = "  ";
  }
  if (blankfield(rel.releasenumber)) {
    std::string v = rel.jobnumber.substr(0, 8);
    v.resize(8, ' ');
    rel.releasenumber = v + "    ";
  }
}

void normalisereleasearray(std::vector<releaserecord>& rels) {
  for (std::size_t i = 1; i < rels.size(); ++i) normalisereleaserecord(rels[i]);
}

bool isreleaserecordblank(const releaserecord& rel) {
  return blankfield(rel.releasenumber) && blankfield(rel.jobnumber);
}

std::size_t lastusedreleaseline(const std::vector<releaserecord>& rels) {
  for (std::size_t i = rels.size(); i-- > 1;)
    if (!isreleaserecordblank(rels[i])) return i;
  return 0;
}

}  // namespace store
