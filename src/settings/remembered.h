#pragma once
// Values kept from one run to the next outside the setup preferences: the last job, release,
// copy and import sources and stock-and-lap set the user chose (one line each, kept on the
// workstation's own drive C:), the control code of the last bar list export (data drive), the
// backup list, the bar list sort switches and the scale calculator settings (system folder),
// two values of the CAD preferences, the two title words of screens and message boxes, and the
// width the user last gave the detailing screen beside the drawing (drive C:).
//
// None of these reports a failure: a file that cannot be read gives the empty text or leaves
// the values as they were, a file that cannot be written stays as it was.
#include <array>
#include <string>

#include "data/settingsstate.h"

namespace settings {

// The folder of the remembered values: the misc folder moved to drive C:.
std::string rememberedfolder();

void lastjobget(std::string& value);     // lastjob.TXT (lastest.TXT in estimating mode)
void lastlistget(std::string& value);    // lastlist.TXT; always empty in estimating mode
void lastcptfget(std::string& value);    // lastcptf.TXT: the USB copy drive
void lastimpoget(std::string& value);    // lastimpo.TXT: the import source
void laststklapget(std::string& value);  // laststklap.TXT: the activated stock-and-lap set
std::string lastcontrolcodeget();        // controlcodelast.TXT on the data drive

// A blank value never overwrites a remembered one. All but the control code are stored trimmed.
void lastjobput(const std::string& value);
void lastlistput(const std::string& value);  // nothing in estimating mode
void lastcptfput(const std::string& value);
void lastimpoput(const std::string& value);
void laststklapput(const std::string& value);
void lastcontrolcodeput(const std::string& value);

// lastscreenwidth.TXT: the width in pixels the user last gave the detailing screen beside the
// drawing; 0 when there is none or the file holds no width.
int lastscreenwidthget();
void lastscreenwidthput(int width);  // nothing for a width below 1

// The backup list bupS.TXT on the program drive: read into gs.bupslines (1..200, each exactly
// 40 characters; empty when the file was missing) and written straight back, so the file keeps
// its 200-line shape.
void readbupsfile();
void writebupsfile();

// The eleven sort switches of parmsort.TXT ("T" / "F" a line). Reading only turns switches on.
void readsortoptions();
void writesortoptions();

// The scale calculator: lines 1..7 its texts as typed, lines 8..12 its switches ("T" / "F").
// A missing file or missing lines leave the values as passed in.
void readscalecalcparms(std::array<std::string, 7>& texts, std::array<flag, 5>& switches);
void writescalecalcparms(const std::array<std::string, 7>& texts, const std::array<flag, 5>& switches);

// Line 4 (the CAD drawings folder, upper case, trimmed) and line 36 (each job's drawings in a
// folder of its own when its value begins with Y) of PARMSCAD.TXT. The folder is empty and
// the switch left as passed in when the file or the line is missing.
void getcaddrawingfolderparm(std::string& folder, flag& subfolderperjob);

// "Barlisting", "Detailing", "Estimating" (the first mode flag set) or "".
std::string programmodename();
// "TrilkCAD" for the detailing-and-drawing product, else "TRILK 97".
std::string producttitle();

}  // namespace settings
