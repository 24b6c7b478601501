#pragma once
// The bar list of every release of a job in one run (the releases screen's "Print All
// Barlists"): each release's bar list file is read and printed with printbarlist, all into one
// print-preview document, with the choices asked once.
#include <string>
#include <vector>

namespace printing {

// names: up to 30 release names (1-based, element 0 unused), read only when the job number is
// blank; otherwise the job's release file gives the releases in file order. Releases without a
// bar list line to print are passed over: the choices are asked, the document started and the
// check list begun anew for the first release that reaches printing, and the run ends after
// the last one that prints. The current job and release and the unit modes are the same
// after the run as before it; so are setup line 21 and the every-release switches.
void printbarlistallreleases(std::vector<std::string>& names, const std::string& jobnumber);

}  // namespace printing
