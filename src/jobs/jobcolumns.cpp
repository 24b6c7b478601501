#include "jobs/jobcolumns.h"

#include <cmath>
#include <string_view>

#include "core/basic.h"
#include "core/numbers.h"
#include "core/text.h"
#include "settings/parms.h"
#include "data/settingsstate.h"
#include "store/fieldprompts.h"

namespace jobs {

namespace {

using settings::gs;
using store::jobrecord;

template <class S>
std::string fixed(const std::string& text, const S& field) {
  return core::padright(text, field.size());
}

// Pounds as the tons columns show them: metric-ton equivalents for the site that wants them.
std::string tonscell(std::int32_t pounds) {
  const double factor = gs.pinfilevariant ? 0.4536 * 2 : 1.0;
  return core::tonstext(core::clng32(pounds * factor));
}

// The recut rule a job's fabrication rule names, "NONE" when it names none.
std::string recutselection(const jobrecord& job) {
  const std::string s = core::trimvariant(job.fabrule);
  std::size_t k = 0;
  if (!core::isblanktext(s))
    for (std::size_t i = 0; i < settings::ps.recutrules.size(); ++i)
      if (core::sametextignorecase(s, core::trimvariant(settings::ps.recutrules[i]))) {
        k = i;
        break;
      }
  if (k == 0) return "NONE";
  return settings::ps.recutrules[k];
}

// Calls use(field) with the job's text field of the column code; false when the code names none.
template <class J, class U>
bool withtextfield(J& job, int code, U&& use) {
  switch (code) {
    case 9: use(job.startdate); return true;
    case 10: use(job.biddate); return true;
    case 11: use(job.location1); return true;
    case 12: use(job.location2); return true;
    case 13: use(job.citystzip); return true;
    case 14: use(job.pojobno); return true;
    case 15: use(job.phoneno); return true;
    case 16: use(job.dot); return true;
    case 17: use(job.idno); return true;
    case 18: use(job.inspectedby); return true;
    case 19: use(job.contact); return true;
    case 31: use(job.customerjobno); return true;
    case 34: use(job.jobcolor); return true;
    case 35: use(job.muswitch); return true;
    case 36: use(job.mtrrequired); return true;
    case 37: use(job.jobscrap); return true;
    default: break;
  }
  if (code >= 21 && code <= 30) {
    use(job.enotes[static_cast<std::size_t>(code - 20)]);
    return true;
  }
  return false;
}

}  // namespace

jobcolumn standardjobcolumn(int code) {
  using A = colalign;
  static const jobcolumn table[colcount + 1] = {
      {"", 6, 5, A::none, false},
      {"Job #", 9, 8, A::left, false},
      {"Job Name", 26, 25, A::left, false},
      {"Contractor", 26, 25, A::left, false},
      {"Sz", 3, 1, A::left, false},
      {"Ln", 3, 1, A::left, false},
      {"CTons", 6, 5, A::right, false},
      {"Shpd", 6, 0, A::right, true},
      {"Unsh", 6, 0, A::right, true},
      {"Start Date", 11, 8, A::left, false},
      {"Bid Date", 11, 8, A::left, false},
      {"Location 1", 31, 30, A::left, false},
      {"Location 2", 31, 30, A::left, false},
      {"City, ST  Zip", 31, 30, A::left, false},
      {"P.O. #", 16, 15, A::left, false},
      {"Phone #", 16, 15, A::left, false},
      {"D.O.T.", 16, 15, A::left, false},
      {"I.D. #", 16, 15, A::left, false},
      {"Inspected By", 16, 15, A::left, false},
      {"Contact", 16, 15, A::left, false},
      {"Fabrication Union Rule", 33, 0, A::none, false},
      {"", 31, 30, A::left, false}, {"", 31, 30, A::left, false}, {"", 31, 30, A::left, false},
      {"", 31, 30, A::left, false}, {"", 31, 30, A::left, false}, {"", 31, 30, A::left, false},
      {"", 31, 30, A::left, false}, {"", 31, 30, A::left, false}, {"", 31, 30, A::left, false},
      {"", 31, 30, A::left, false},
      {"Customer Job #", 18, 15, A::left, false},
      {"Load #", 7, 4, A::right, false},
      {"Co.", 4, 3, A::right, false},
      {"Job Color", 10, 8, A::left, false},
      {"MU Switch", 10, 1, A::left, false},
      {"MTR", 4, 1, A::left, false},
      {"Scrap", 6, 5, A::left, false},
      {"Qtr", 4, 1, A::left, false},
      {"EstCompar", 20, 8, A::left, false},
  };
  if (code < 0 || code > colcount) return {};
  jobcolumn c = table[code];
  if (code == 2 && gs.parmsline72) c.title = "Contractor";
  if (code == 3 && gs.parmsline72) c.title = "Job Name";
  if (code == 8 && gs.isestimatingmode) c.title = gs.pinfilevariant ? "MTon" : "Tons";
  if (code == 17 && gs.isvariant101) c.title = "Estimator";
  if (code >= 21 && code <= 30) c.title = "Estimating Note # " + std::to_string(code - 20);
  return c;
}

void jobcolumnlayout::rmNTOcolnoset() {
  ntocolno.fill(0);
  for (int p = 1; p <= colcount; ++p) {
    if (!iscustomcols) {
      ntocolno[static_cast<std::size_t>(p)] = p;
      continue;
    }
    for (int r = 1; r <= colcount; ++r)
      if (core::val(customcoltable.at(r, 5)) == p) {
        ntocolno[static_cast<std::size_t>(p)] = core::cint16(core::val(customcoltable.at(r, 2)));
        break;
      }
  }
}

int jobcolumnlayout::rmOTNcolno(int code) const {
  if (!iscustomcols || code < 1 || code > colcount) return code;
  return core::cint16(core::val(customcoltable.at(code, 5)));
}

int jobcolumnlayout::custommaxchars(int code) const {
  if (!iscustomcols || code == 20 || code < 1 || code > colcount) return 0;
  return core::cint16(core::val(customcoltable.at(code, 6)));
}

std::vector<int> jobcolumnlayout::hiddencolumns(bool isjobslayout) const {
  std::vector<int> hidden;
  if (iscustomcols) {
    for (int i = 1; i <= colcount; ++i)
      if (core::ucase(core::trimblanks(customcoltable.at(i, 7))) == "OFF") hidden.push_back(rmOTNcolno(i));
  } else if (isjobslayout) {
    hidden.push_back(10);
    for (int i = 21; i <= 30; ++i) hidden.push_back(i);
  } else if (gs.isestimatingmode) {
    hidden = {6, 7, 11, 12, 13, 14, 18, 20, 31, 32};
  }
  return hidden;
}

jobcolumnlayout loadjobcolumnlayout() {
  jobcolumnlayout layout;
  if (!gs.parmsline296) return layout;
  customcolumntable table(colcount);
  std::string title;
  readcustomcolumnfile(gs.miscfolder + (gs.isestimatingmode ? "rmejob.dat" : "rmjob.dat"), table, title);
  if (checkcolumnsettings(table, false) && core::sametextignorecase(title, "Custom")) {
    layout.customcoltable = table;
    layout.iscustomcols = true;
    layout.rmNTOcolnoset();
  }
  return layout;
}

std::vector<std::string> jobfieldprompts() {
  std::vector<std::string> prompts(51);
  store::setjobfieldprompts(prompts);
  return prompts;
}

std::string recutcombolist() {
  std::string list = "NONE\t";
  for (std::size_t i = 1; i <= 10 && i < settings::ps.recutrules.size(); ++i)
    if (!core::isblanktext(settings::ps.recutrules[i])) list += settings::ps.recutrules[i] + "\t";
  return list;
}

std::string zjobfieldtext(const jobrecord& job, int code) {
  std::string t;
  const auto& total = job.lbstable[20];
  switch (code) {
    case 1: t = core::ucase(job.jobnumber); break;
    case 2: t = gs.parmsline72 ? job.customer : job.jobname; break;
    case 3: t = gs.parmsline72 ? job.jobname : job.customer; break;
    case 4: t = core::ucase(job.szish); break;
    case 5: t = core::ucase(job.lenim); break;
    case 6: {
      std::string q = core::numtext(job.contracttons);
      t = core::quantitytext(q);
      break;
    }
    case 7: t = tonscell(total[1] + total[2]); break;
    case 8: t = tonscell(total[3] + total[4]); break;
    case 20: t = gs.parmsline21 ? recutselection(job) : std::string(); break;
    case 31: t = core::trimvariant(job.customerjobno); break;
    case 32: {
      std::string q = core::numtext(job.highestloadnumber);
      t = core::quantitytext(q);
      break;
    }
    case 33: t = std::to_string(job.companyindex); break;
    case 38: t = job.roundtaglenroundcu; break;
    case 39: t = job.jobcomparetothises; break;
    default: {
      // A text field is cut to its shown length before it is copied out.
      std::string_view v;
      withtextfield(job, code, [&v](const auto& f) { v = f.view(); });
      while (!v.empty() && v.back() == '\0') v.remove_suffix(1);
      while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
      return std::string(v);
    }
  }
  return core::trimrightnulsandblanks(t);
}

void zsetjobfield(jobrecord& job, int code, const std::string& text) {
  switch (code) {
    case 1: job.jobnumber = fixed(core::ucase(text), job.jobnumber); return;
    case 2: (gs.parmsline72 ? job.customer : job.jobname) = fixed(text, job.jobname); return;
    case 3: (gs.parmsline72 ? job.jobname : job.customer) = fixed(text, job.customer); return;
    case 4: job.szish = fixed(core::ucase(text), job.szish); return;
    case 5: job.lenim = fixed(core::ucase(text), job.lenim); return;
    case 6: {
      std::string q = text;
      job.contracttons = core::clng32(core::val(core::quantitytext(q)));
      return;
    }
    case 20:
      if (gs.parmsline21) job.fabrule = fixed(core::ucase(text), job.fabrule);
      return;
    case 32: {
      std::int16_t v = 0;
      if (core::tryint16(core::val(text), v)) job.highestloadnumber = v;
      return;
    }
    case 33: job.companyindex = core::numtextint16(text); return;
    case 38: job.roundtaglenroundcu = fixed(core::ucase(text), job.roundtaglenroundcu); return;
    case 39: job.jobcomparetothises = fixed(core::ucase(text), job.jobcomparetothises); return;
    default:
      withtextfield(job, code, [&text](auto& f) { f = fixed(text, f); });
      return;
  }
}

}  // namespace jobs
