#pragma once
// Release-file operations of the detailing screen that the misc menu starts: copying lines of
// another bar list in at a line, copying the open release's files to or from a drive or
// folder, the detailing selective takeoff into a bar list or another detailing file, the
// totals chart file and the end of the program. Each asks its own questions and reports its
// own failures; they work on detailing::dg.
#include <cstdint>
#include <string>

#include "detailing/gridstate.h"

namespace detailing {

// Copies lines first..last of the bar list zfile (a release name such as 1234-001; a name
// that is no plain file name is refused) in before line insertline of the open list; with
// deletefromother the lines then leave the other file; eraseffields clears their F field.
void insertfileatlinex(const std::string& zfile, std::int16_t insertline, std::int16_t first, std::int16_t last,
                       flag deletefromother, flag eraseffields);

// Copies the open release's .DET (and, with alsocopy, its .DWG, .DEE and .DEC) to (copyto)
// or from a drive letter or an existing folder. fdrive is given back as used ("F", "E:\X").
void copytofromfloppyask(std::string& fdrive, flag copyto, flag alsocopy);

// The lines of the open list whose F (REL) field matches the code go into the bar list
// zfilebar (.DAT) or, when that is blank, the detailing file zfiledet (.DET); replacefile
// erases the target's lines first. With createall one bar list per REL value of the list.
void detailingselectivetakeoff(const std::string& zfilebar, const std::string& zfiledet, const std::string& code,
                               flag replacefile, flag createall);

// Asks quantity or linear feet (imperial lengths) and writes the totals chart of the open list
// into the report text file. False (the user told) when it could not be written.
bool charttofile();

// Unloads every form, which ends the program.
void unloadallforms();

}  // namespace detailing
