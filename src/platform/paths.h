#pragma once
// Windows-style paths on Linux. The program keeps the paths the way its files and settings
// write them ("C:\TRILK97\SYSTEM\PARMS.TXT"); each drive letter is a folder under one drives
// root, and every component is matched case-insensitively against what exists, because the
// same file is spelled "JOBMAS.TXT", "jobmas.TXT" and "Jobmas.txt" in different places.
#include <string>
#include <vector>

namespace platform {

// The upper-case form of one Windows-1252 byte: ASCII letters and the accented letters of the
// code page (the same table the program upper-cases its file names with). Names are compared
// ignoring case by this fold.
char foldcase(char c);

// The folder that holds one sub-folder per drive letter ("c", "d", ...). Tests point it at a
// temporary folder of their own; the program at its data folder.
void setdrivesroot(const std::string& hostfolder);
const std::string& drivesroot();
// This workstation's own folder on this machine (host path, with its trailing slash), beside
// the drives root and never inside it: what only this workstation writes and reads back (the
// records of its moves, the roll-ups its saves left due) is kept here, where no other
// workstation sharing a drive can read or change it.
std::string workstationfolder();

// Host path for a Windows-style path. "C:\A\b.txt", "c:/a/B.TXT" and "\A\b.txt" (drive C:)
// are accepted. Existing components are matched ignoring case; missing ones keep the spelling
// given. ".." and "." components are refused: the result is empty and ok is false.
std::string hostpath(const std::string& winpath, bool* ok = nullptr);

// The one spelling of a path as the drives fold it, which a check judges and the step then
// uses: its letter upper-cased ("C:" when it has none), the parts hostpath finds the file by
// ("\" and "/" alike, no empty part from a doubled or trailing separator, each part without
// its trailing blanks and dots), joined by one "\"; the parts keep their case (compare with
// samepath or pathwithin, which fold it). False where a part is "." or "..", or nothing but
// dots and blanks: such a path names no file.
bool canonicalpath(const std::string& winpath, std::string& canonical);
// Whether two paths name one file as the drives fold them (their canonical spellings, ignoring case).
bool samepath(const std::string& a, const std::string& b);
// Whether the path is the folder or lies below it, as the drives fold both.
bool pathwithin(const std::string& path, const std::string& folder);

// The upper-case drive letter of a Windows path ('C' when it has none).
char driveletter(const std::string& winpath);

// Splits a Windows path at its last separator ("\" or "/"): folder without the trailing
// separator, and the name. "C:\A\B.TXT" gives "C:\A" and "B.TXT".
std::string folderpart(const std::string& winpath);
std::string namepart(const std::string& winpath);
// Joins a folder and a name with one backslash.
std::string joinpath(const std::string& folder, const std::string& name);

// True when a name typed by a user or read from an outside file may be used as one file-name
// component: not empty, no "\" "/" ":" no wildcard, not "." or "..", no control character.
bool issafefilename(const std::string& name);

// DOS wildcard match, ignoring case: "*" any run, "?" any one character. "*.*" matches every
// name, also one without a dot.
bool wildcardmatch(const std::string& pattern, const std::string& name);

}  // namespace platform
