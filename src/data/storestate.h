#pragma once
// Globals of the record files: the current job and release, the job's quarter-inch switch and
// the report selections of the jobs selection screen. One program-wide instance; others in
// src/store add their globals here.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/records.h"
#include "data/settingsstate.h"
#include "platform/state.h"

namespace store {

struct storeglobals {
  // The job and release the user works in; copied into the header of every bar list written.
  jobrecord curjob;
  releaserecord currelease;

  // The current job shows tag and cut lengths to the quarter inch.
  std::int16_t isjobquarterinches = 0;

  // --- jobs selection screen (shared with the production report selections) ---
  // Rows 1.. of job number, job name, contractor (element 0 unused).
  std::vector<std::array<std::string, 3>> jobselectionlist = std::vector<std::array<std::string, 3>>(1);
  std::vector<std::string> joblisttable = std::vector<std::string>(1);  // jobs picked, from 1
  std::array<std::string, 2> reportlengthbreaks;
  std::array<std::string, 2> reportdaterange;
  std::int16_t isjobanddaterange = 0;   // job range and date range (0: or)
  std::int16_t reportquantitykind = 0;  // 1 tons, 2 pieces, 3 linear feet
  std::int16_t reportdatekind = 0;      // 0 not yet used; 1 delivery, 2 tagged, 3 ordered, 4 fabbed
  std::int16_t isjoblistcancelled = 0;
  std::int16_t isjobselectionmode = 0;

  // --- stock and lap lengths: rows 1..21 by bar size, column 1 stock, 2 lap (all from 1) ---
  // Rows 1..13 hold quarter-inches (imperial sizes 2..12, 14, 18), rows 14..21 millimetres.
  std::array<std::array<std::int32_t, 3>, 22> stocklaptable{};
  // The three sets of the stock-and-lap screen, [set 1..3][row][column].
  std::array<std::array<std::array<std::int32_t, 3>, 22>, 4> stocklapsets{};

  // --- macro formulas: lines 1..900 of 100 characters (element 0 unused) ---
  std::vector<std::string> macrolines = std::vector<std::string>(901, std::string(100, ' '));
  std::string macrofilename;  // file loaded last: "DEFAULT" or a job number

  // --- archive copy: the CAD drawings settings, read at the first job copy of the run ---
  std::int16_t archivecadsettingsread = 0;
  std::string archivecadfolder;              // CAD drawings folder (upper case)
  std::int16_t archivecadperjobfolders = 0;  // each job's drawings in a folder of its own
};

// The program-wide instance.
inline storeglobals stg;
// Back to start values (tests).
inline void resetstore() { stg = storeglobals{}; }
inline const int storeglobalsreset = platform::registerstatereset(&resetstore);

// isjobquarterinches from the job's quarter-inch field ("Y" in any case). A one-character
// field: only its first character counts, whatever was assigned in code.
inline void setjobquarterinchswitch(const jobrecord& job) {
  const char c = job.roundtaglenroundcu.empty() ? '\0' : job.roundtaglenroundcu[0];
  stg.isjobquarterinches = (c == 'Y' || c == 'y') ? -1 : 0;
}
// Tag / cut lengths rounded to whole inches: the preference, never for a quarter-inch job.
inline bool roundtaglengths() { return settings::gs.parmsline15 != 0 && stg.isjobquarterinches == 0; }
inline bool roundcutlengths() { return settings::gs.parmsline16 != 0 && stg.isjobquarterinches == 0; }

}  // namespace store
