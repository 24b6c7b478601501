/*
 * Compares one job's estimated and produced tons code by code. After an explanation and a job
 * number question, the job's code lines are loaded and the whole job is run through comparejob
 * once for each code. Each pass leaves its figures in the shared run totals; the all-material row
 * is copied from there into two tables whose rows are codes instead of materials, and the run
 * totals are emptied for the next code. The tables then go to the common comparison output.
 */
#include "jobs/reports/saccodes.h"

#include "core/files.h"
#include "core/text.h"
#include "data/materialsstate.h"
#include "data/storestate.h"
#include "jobs/jobscreen.h"
#include "jobs/reports/comparison.h"
#include "jobs/reports/releasereports.h"
#include "materials/materials.h"
#include "platform/dialogs.h"

namespace jobs::reports {

namespace {
const std::string crlf = "\r\n";
}

void saccodecomparisonreport(jobscreen& screen) {
  comparisonrun run;
  run.sacvariant = true;
  run.title = "SAC Code: Job Estimated Tons Versus Production Barlists Comparison Report";
  const std::string q = "\"";
  const std::string explanation =
      "For one job, this SAC report compares this job's Production barlist (.DAT) files to the" + crlf +
      "Estimate file named in the 'ESTCOMPAR' column in the (barlisting/det Mode) JOBMASTER screen" + crlf + crlf +
      "The saccodes are specified by the (default) file X:\\TRILK97\\DATA\\ESTIMATE\\SACCODES.TXT, or" + crlf +
      "by a job specific saccode file, example X:\\TRILK97\\DATA\\ESTIMATE\\SACCODES-T678.TXT, where" + crlf +
      "T678 is the job and X: is the 'Data Drive' as specified on line 2 of your TRILK 97 setup preferences" + crlf +
      crlf + "The file X:\\TRILK97\\DATA\\ESTIMATE\\SACCODES-T678.TXT, can be created with Notepad, and" + crlf +
      "has, for example, lines like the following:" + crlf + q + "FT" + q + "," + q + "1001 Footings" + q + crlf + q +
      "SL" + q + "," + q + "2002 Slabs" + q + crlf + "Etc." + crlf + crlf +
      "If the TRILK 97 preference on line 244 is set to Y, you will see" + crlf +
      "SAC BidItem on the turqoise release screen. If you enter, for example FT for SAC BidItem for some releases" +
      crlf + "and SL for other releases, and you set the F column on each barline of your ESTIMATE comparison file" +
      crlf + "to either FT or SL, then you can view/print this SAC code report comparing these SAC codes." + crlf + crlf;
  if (platform::msgbox(explanation, platform::okcancel, run.title) == platform::rescancel) return;

  const std::string answer =
      core::ucase(core::trimvariant(platform::inputbox("Enter the Job Number below" + crlf + crlf, run.title, "")));
  // An empty answer stops with the error sound and no message.
  if (answer.empty()) {
    core::playerrorsound();
    return;
  }
  const store::jobrecord* job = nullptr;
  // Element 0 is unused, and the loop stops at the first job whose number matches in any case.
  for (std::size_t i = 1; i < screen.joblst.size() && !job; ++i)
    if (core::sametextignorecase(screen.joblst[i].jobnumber, answer)) job = &screen.joblst[i];
  if (!job) {
    platform::msgbox("Must cancel. Job not found: " + answer, platform::okonly, run.title);
    core::playerrorsound();
    return;
  }

  std::vector<std::string> saccodelines(2);
  materials::loadsaccodes(0, answer, saccodelines);
  // Guarantees one code line even if none was loaded, so n is at least 1.
  if (saccodelines.size() < 2) saccodelines.assign(2, std::string());
  const auto n = static_cast<std::int32_t>(saccodelines.size()) - 1;
  lines::weighttotals productionbycode, estimatebycode;
  // Rows 1 to n hold the codes and row n + 1 their sum: four codes need five rows.
  productionbycode.create(n + 1, 5);
  estimatebycode.create(n + 1, 5);
  emptycomparisontotals(run);
  const std::string subtitle = forjobheading(*job);
  const store::jobrecord thejob = *job;  // the job processing replaces curjob, not the list

  {
    hourglass busy;
    // Row materialcount of the run totals holds the sum over the materials, the only row needed
    // here.
    const std::int32_t total = materials::mg.materialcount;
    for (std::int32_t k = 1; k <= n; ++k) {
      // The first two characters of a line are its code.
      run.saccode = core::leftbounded(saccodelines[static_cast<std::size_t>(k)], 2);
      // A blank line is skipped but keeps its row, so row k still belongs to saccodelines[k].
      if (core::isblanktext(run.saccode)) continue;
      // Leaving here writes no report; the hourglass object restores the cursor.
      if (!comparejob(run, thejob)) return;
      for (std::int32_t c = 1; c <= 5; ++c)
        for (std::int32_t m = 1; m <= 3; ++m)
          for (std::int32_t u = 1; u <= 2; ++u)
            for (std::int32_t item = 1; item <= 5; ++item) {
              const double p = run.production(total, c, m, u, item), e = run.estimate(total, c, m, u, item);
              productionbycode.add(k, c, m, u, item, p);
              // Every figure is added twice, to its code's row and to the sum row, so the sum
              // needs no later pass.
              productionbycode.add(n + 1, c, m, u, item, p);
              estimatebycode.add(k, c, m, u, item, e);
              estimatebycode.add(n + 1, c, m, u, item, e);
            }
      // Without this the next code would also contain the tons of the codes before it.
      emptycomparisontotals(run);
    }
  }
  // Estimate comes before production in the arguments; both have the same type, so the compiler
  // would not notice a swap.
  writecomparisonoutput("", estimatebycode, productionbycode, run.title, subtitle, "", true, saccodelines);
}

}  // namespace jobs::reports
