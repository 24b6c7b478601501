#pragma once
// The millcut report of the job report: the bar lines of the reported jobs by size and length
// with their quantities and weights, to decide which lengths to order cut from the mill. The
// job report owns the run: it makes one millcutreport when the choice is on, calls firstjob
// and gather for the jobs and releases it takes, and report after its totals, handing over
// its text lines and page and line counters.
#include <cstdint>
#include <string>
#include <vector>

#include "store/records.h"

namespace jobs::reports {

// The job report's choices the millcut report reads.
struct millcutchoices {
  bool millcutonly = false;        // the millcut report replaces the job report's text
  bool millcutcutlengths = false;  // cut lengths instead of tag lengths
  bool millcutcombine = false;     // identical lines combined
  double millcutminweight = 0;     // lighter lines are left out
  bool unshippedonly = false;      // tagged lines ("T" in the F field) are left out
  std::string selectiontext, filtertext;
  bool showcontractor = false, showjobname = false;
  bool estimatelistlayout = false;  // the job report's estimating layout: one more heading line
};

class millcutreport {
 public:
  millcutchoices choices;
  std::vector<store::barline> millcutlines = std::vector<store::barline>(1);  // 1..; element 0 unused
  bool millcutbasisimperial = true;
  bool firstjobpending = true;
  std::string firstsizemode;  // "I", "S" or "H" of the first job

  // Every job the job report takes (before its job line): the first one sets the unit basis of
  // the report and the size mode flag of its size mode.
  void firstjob(const store::jobrecord& job);
  // One bar list file of the job: its lines that are taken, with quantities, lengths and sizes
  // brought to the report's basis; a file that does not exist adds nothing.
  void gather(const std::string& path, const store::jobrecord& job);
  // The job's estimate (estimating mode) or one of its releases.
  void gatherestimate(const store::jobrecord& job);
  void gatherrelease(const store::jobrecord& job, const std::string& releasenumber);
  // After the job report's totals: sorts, combines and writes the report's lines onto text
  // (with millcutonly in place of it, the counters restarting at 0).
  void report(std::vector<std::string>& text, std::int32_t& pagecount, std::int32_t& linecount);

 private:
  void heading(std::vector<std::string>& text, std::int32_t& pagecount) const;
};

}  // namespace jobs::reports
