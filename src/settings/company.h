#pragma once
// The company headings printed at the top of documents, and the customer firm the installation
// serves. A job names its heading by number (1 to 200, jobrecord.companyindex); any other
// number takes the default heading of comp.TXT. The customer flags (settings::gs.iscustomer...)
// are set once at start-up from line 1 of the default heading; four further firm tests are
// asked at the moment a printout needs them and set nothing.
#include <array>
#include <cstdint>
#include <string>

#include "data/settingsstate.h"

namespace settings {

using companyheading = std::array<std::string, 6>;  // lines 1..5 (element 0 unused)

// Fills gs.companylines (200 x 5) from companyx.TXT: on the data drive's misc folder, else in
// the system misc folder; without either, company 1 gets the default heading.
void loadcompanytable();
// Lines 1..5 of a company (1..200) or, for any other number, of the default heading. Unless
// keepwhole, line 5 is cut before its first "!".
void getcompanylines(companyheading& lines, std::int16_t company, flag keepwhole);
// Lines of comp.TXT into elements 1..5 while the file has them; a missing file leaves the lines.
void getdefaultcompanylines(companyheading& lines);
// Every "*" replaced by the current job's company number.
std::string substitutecompanynumber(const std::string& text);

// The 21 single firm tests and the list test, on the current company's heading.
void setallcustomerflags();
// The list test: sets the flag of the first firm of its list that line 1 names.
bool findlistedcustomer();
// On demand, no flag set.
bool iscustomermorneva();
bool iscustomerpuj();
bool iscustomerplanterox();
bool iscustomertuvo();

}  // namespace settings
