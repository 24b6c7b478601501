#pragma once
// The jobs screen's "Job Weight" ('Wt Per Size': the pounds by size of the job at the cursor,
// then of all jobs added together, each shown and offered for printing; in estimating mode the
// estimate's totals page) and its release report button ("Rel Report").
namespace jobs {

class jobscreen;

void cmdJobweight_Click(jobscreen& s);
// "Rel Report": the not-available notice in estimating mode, else the job-releases listing.
void releasereport_Click(jobscreen& s);

}  // namespace jobs
