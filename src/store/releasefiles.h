#pragma once
// Release files: one per job, \TRILK97\DATA\REL\<job>.REL, 693-byte release records from
// offset 0, read and written whole as a 1-based array. The first read on a day after the last
// write keeps a copy as <job>.BAK. In zipped-data mode the file is kept as <job>.REL.zip.
#include <string>
#include <vector>

#include "platform/files.h"
#include "store/records.h"

namespace store {

// Upper-case release-file path of the job on the data drive; a text holding ":" is a path
// already and returned as it is.
std::string releasefilepath(const std::string& jobnumber);

// Reads the job's releases from the data drive. A missing file leaves the array as passed and
// is no error; the result fails only when an existing file could not be read.
platform::fileresult readreleasefile(const std::string& jobnumber, std::vector<releaserecord>& rels);
// Reads the job's releases from a drive ("E" or "E:"). ok is set when the releases were read,
// and also when another drive simply has no file for the job.
platform::fileresult readreleasefilefromdrive(const std::string& jobnumber, std::vector<releaserecord>& rels,
                                              bool& ok, const std::string& drive);
// Writes the array as the job's release file (normalised; it grows to the old file's record
// count, the extra records cleared, so the file never gets shorter).
platform::fileresult writereleasefile(const std::string& jobnumber, std::vector<releaserecord>& rels);
// The release file's new bytes as writereleasefile lays them out (normalised, as long as the
// file held), for a move that writes it among other steps. False, with nothing given, where
// the file is not written as plain bytes: zipped-data mode, or the mirror on without dual
// write (the database's rows are moved instead), or a number that is no file name.
bool releasefilebytes(const std::string& jobnumber, std::vector<releaserecord> rels, std::string& path,
                      std::string& bytes);

}  // namespace store
