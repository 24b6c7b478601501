#pragma once
// "Import/Merge" of the jobs screen: bar list files made on another workstation (a USB drive,
// a CD, a folder) are copied into the data drive's bar list folder and registered in the jobs
// file and the job's release file. A file that already exists on the data drive goes through
// the conflict dialogue (replace, skip, cancel, or import under another release name).
//
// Names that come from the import folder or from the user only ever become one file name in
// the bar list folder: a name that could reach another folder is refused and reported.
#include <cstdint>
#include <string>
#include <vector>

namespace jobs {

class jobscreen;

// The state of one import run, from the click until the handler returns.
struct importrun {
  std::string importpath;    // as typed, trimmed and upper-cased
  std::string driveletter;   // first character of the path without ":"
  std::string runtitle;
  std::string importfolder;  // ends with "\" once the list is taken
  std::string filepattern;
  std::vector<std::string> files;      // 1-based, in listing order
  std::vector<std::string> emptylist;  // taken right after: what "EMPTY" deletes
  std::int32_t filecount = 0;
  std::int32_t filenumber = 0;
  std::int32_t importcount = 0, newjoblines = 0, newreleaselines = 0;
  std::string standing;  // "", "R", "RALL", "N", "S", "SALL", "C"
  bool skip = false;
  bool underscoreasked = false, convertunderscores = false;
  std::string importednames;  // " NAME" for every imported file
  std::string name, sourcepath, destpath;  // of the file being handled
  std::vector<std::string> failures;  // files not imported, with the reason
};

// Preference line 3 keywords: "REBUILDDATABASE" anywhere in the value, "REBUILDDATABASENOCOPY"
// as the whole value.
bool isrebuilddatabase();
bool isrebuilddatabasenocopy();

// The destination exists: the file (mirror off) or its release in the database (mirror on).
bool importdestinationexists(const std::string& path);

// The next free release name offered for a file that exists: the job's highest release number
// plus 1, zero-padded to the width of the name's release part; "" when none is offered.
std::string importsuggestion(const std::string& name, const std::string& destpath);

// The conflict dialogue of the run's current file (the standing answer, the skip flag, and after
// a rename the name and the destination path change).
void importfileask(importrun& run);

// "Import/Merge" as the user clicks it.
void cmdImportmergedatdetfiles_Click(jobscreen& s);

}  // namespace jobs
