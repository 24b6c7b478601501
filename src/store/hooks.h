#pragma once
// Services of the database mirror, the line checks, the job tracker and the report screens
// that the record files call. They live in higher libraries (store/dbmirror, lines, links, the
// screens), which install their own functions at start-up; until then the defaults do the
// least: the mirror is off, blank lines are those with every field blank, nothing is sent, no
// screen is shown.
#include <functional>
#include <string>
#include <vector>

#include "store/records.h"

namespace store {

struct storehooks {
  // The database mirror is on: every record-file reader and writer asks it first.
  std::function<bool()> isedbon = [] { return false; };
  // Sends a bar list (1-based lines, its release and job) to the job tracker; no result.
  std::function<void(const std::vector<barline>&, const releaserecord&, const jobrecord&)>
      jobtrackerputbarlist = [](const std::vector<barline>&, const releaserecord&,
                                const jobrecord&) {};
  // Whether a bar line is blank, by the line checks' field-by-field comparison (a coating "B"
  // alone and the fields it never compares do not count). store::islineblank asks it; unset,
  // store::iseveryfieldblank decides. What is installed must not call store::islineblank.
  std::function<bool(const barline&)> islineblank;
  // Shows the production report selections screen modally (the reports screens install it).
  // Without a screen nobody can pick: the selection counts as cancelled.
  std::function<void()> showproductionreportscreen;

  // The database mirror's readers and writers of bar lists, jobs, releases and the jobs-file
  // lock. They are asked only while isedbon() holds; until the mirror installs them they do
  // nothing (an unset hook is skipped), so the record files alone count.
  std::function<void(const std::string& name, std::vector<barline>& lines)> edbgetbarlist;
  std::function<void(const std::string& path, jobrecord& job, releaserecord& rel)> edbgetbarlistheader;
  std::function<void(const std::string& path, const std::vector<barline>& lines)> edbputbarlist;
  // The header writer answers whether it wrote: false when the database holds no row of the
  // release (or the write was given up), and the bar list file then keeps the header.
  std::function<bool(const std::string& path, const jobrecord& job, const releaserecord& rel)>
      edbputbarlistheader;
  std::function<void(std::vector<jobrecord>& jobs)> edbgetjobs;
  std::function<void(const std::vector<jobrecord>& jobs)> edbputjobs;
  std::function<void(const std::string& jobnumber, std::vector<releaserecord>& rels)> edbgetreleases;
  std::function<void(const std::string& jobnumber, const std::vector<releaserecord>& rels)> edbputreleases;
  // Takes (true) or clears (false) the jobs-file lock in the database; true when done.
  std::function<bool(bool take)> edblockjobfilenow;
  // True when the database holds the jobs-file lock; fills its holder and the time it was set.
  std::function<bool(std::string& holder, std::string& since)> edbjobfilelockis;
};

// The program-wide instance.
inline storehooks hooks;
// Back to the defaults (tests).
inline void resethooks() { hooks = storehooks{}; }

}  // namespace store
