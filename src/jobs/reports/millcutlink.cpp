// The job report's millcut steps and its release listing, joined to the reports that do them.
#include <memory>

#include "core/text.h"
#include "data/settingsstate.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/jobreport.h"
#include "jobs/reports/millcut.h"
#include "jobs/reports/releasereports.h"
#include "store/releasefiles.h"

namespace jobs {

namespace {

// One millcut report for the job report being run.
std::unique_ptr<reports::millcutreport> current;

// The first call of a run makes the report and copies the choices from r. Later calls return the
// same object without looking at r again, so a choice changed in mid-run has no effect until
// current is reset.
reports::millcutreport& forrun(const jobreportrun& r) {
  if (!current) {
    current = std::make_unique<reports::millcutreport>();
    auto& ch = current->choices;
    ch.millcutonly = r.c.millcutonly;
    ch.millcutcutlengths = r.c.millcutcutlengths;
    ch.millcutcombine = r.c.millcutcombine;
    ch.millcutminweight = r.c.millcutminweight;
    ch.unshippedonly = r.c.unshippedonly;
    ch.selectiontext = r.selectiontext;
    ch.filtertext = r.filtertext;
    ch.showcontractor = r.c.showcontractor;
    ch.showjobname = r.c.showjobname;
    ch.estimatelistlayout = r.estimatelistlayout;
  }
  return *current;
}

// The job list counts from 1. An index outside 1..n gives null, which the callers take as nothing
// to do. The pointer refers into s.joblst, so it must not be kept across a change of that list.
const store::jobrecord* jobat(jobscreen& s, std::int32_t i) {
  if (i < 1 || i > s.n()) return nullptr;
  return &s.joblst[static_cast<std::size_t>(i)];
}

}  // namespace

void resetmillcutlink() { current.reset(); }

void millcutbeforejob(jobreportrun& r, jobscreen& s, std::int32_t i) {
    if (!r.c.millcut) return;
    const store::jobrecord* job = jobat(s, i);
    if (!job) return;
    auto& m = forrun(r);
    m.firstjob(*job);
    if (settings::gs.isestimatingmode) m.gatherestimate(*job);
}

void millcutreleases(jobreportrun& r, jobscreen& s, std::int32_t i) {
    const store::jobrecord* job = jobat(s, i);
    if (!job) return;
    auto& m = forrun(r);
    std::vector<store::releaserecord> rels(1);
    if (!store::readreleasefile(core::trimvariant(job->jobnumber), rels).ok) return;
    // The vector starts with one element so that releases begin at 1; blank release numbers are
    // passed over.
    for (std::size_t k = 1; k < rels.size(); ++k)
      if (!core::isblanktext(rels[k].releasenumber)) m.gatherrelease(*job, core::trimvariant(rels[k].releasenumber));
}

void millcutreport(jobreportrun& r) {
    auto& m = forrun(r);
    // The report works on 32-bit counters; the run keeps them as a 16-bit page count and a float
    // line count, so they are converted in and back.
    std::int32_t pages = r.jobreportpagecount, count = static_cast<std::int32_t>(r.jobreportlinecount);
    m.report(r.lines, pages, count);
    r.jobreportpagecount = static_cast<std::int16_t>(pages);
    r.jobreportlinecount = static_cast<float>(count);
    // The next run must build a new report, or it would go on with these choices and gathered
    // lines.
    current.reset();
}

}  // namespace jobs
