#include "store/records.h"

#include "core/text.h"
#include "store/hooks.h"

namespace store {

namespace {

bool blankfield(const std::string& s) { return core::isblanktext(s) != 0; }

}  // namespace

// ---- bar line services ----

void clearbarline(barline& line) { line = barline{}; }

bool islineblank(const barline& l) {
  return hooks.islineblank(l);
}

bool iseveryfieldblank(const barline& l) {
  for (const std::string* t :
       {&l.fab, &l.lab, &l.ep, &l.adde, &l.structure, &l.code, &l.plusminus, &l.szgr, &l.mark,
        &l.typ, &l.comment, &l.markexists, &l.rccode, &l.accunits, &l.accdesc,
        &l.cadentityhandle, &l.cadautolabelfcnco, &l.detlabel, &l.commentexpanded})
    if (!blankfield(*t)) return false;
  for (std::int32_t n : {l.qty, l.taglen, l.cutlen, l.k9, l.rcshoplen, l.lineweightlbs,
                         l.relindex, l.acclbs})
    if (n != 0) return false;
  for (std::int16_t n : {l.noteonnextline, l.taglenentered, l.cutlenentered, l.callno,
                         l.functiongroup, l.calloutondrawing, l.holddims})
    if (n != 0) return false;
  for (auto d : l.dim)
    if (d != 0) return false;
  for (auto d : l.dfinputs)
    if (d != 0) return false;
  return true;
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
