#pragma once
// "Job Notes" of the releases screen: opens the job's notes document (<job>.DOC beside the
// job's release file) in the word processor. A missing document is copied from one the user
// browses for, or made from the template document. The program never reads the document.
#include <string>

#include "platform/seam.h"
#include "platform/state.h"

namespace jobs {

// The document opener the desktop offers, used when no word processor of the known places
// exists (the Qt screens fill it, installjobnotesopener). True when the document was handed over.
inline platform::seam<bool(const std::string& path)> jobnotesopener{"jobs::jobnotesopener"};
inline void resetjobnotesopener() { jobnotesopener = nullptr; }
inline const int jobnotesopenerreset = platform::registerstatereset(&resetjobnotesopener);

// The document's path: data drive \TRILK97\DATA\REL\ + the job number (upper case) + ".DOC".
std::string jobnotespath(const std::string& jobnumber);
// The word processor's program: the first of the known candidates that exists; "" for none.
std::string wordprogrampath();
// The command for store::stg.curjob.
void cmdJobnotes_Click();

}  // namespace jobs
