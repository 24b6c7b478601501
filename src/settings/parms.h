#pragma once
// The setup preferences: the line store PARMS.TXT is read into, its prompt update, the save
// with its backup, and the decoder that turns the lines into the settings of settings::gs.
//
// Lines are 1-based in gs.parmslines; a loaded line is exactly 100 characters: the prompt in
// columns 1 to 40, the value from column 41. Code that changes a setting overwrites the value
// in place, calls writeparmsfile and then refreshparmsettings.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/settingsstate.h"
#include "platform/seam.h"
#include "platform/state.h"

namespace settings {

constexpr int parmslinecount = 800;
constexpr std::size_t parmslinewidth = 100;
constexpr std::size_t parmsvaluecolumn = 41;

// Services of higher libraries that the preferences use, each a seam the higher library fills
// at start-up. Unfilled: no database mirror (the file counts), plain files.
// A plain delete, tried up to five times a fifth of a second apart.
void plaindeleteretry(const std::string& path);

struct parmshookset {
  // The folder-search form, shown modally: caption, start drive "X:", start folder, search
  // text. Returns the folder shown when it closed (empty: cancelled or nothing chosen).
  platform::seam<std::string(const std::string& title, const std::string& drive, const std::string& folder,
                             const std::string& productfolder)>
      winseek{"settings::parmshooks.winseek"};

  // Database mirror of the preferences (table UsersSetupPref / SetupPrompts), installed by the
  // mirror. Until it is, the database setting is ignored and PARMS.TXT is read and written.
  // Fills columns 41..100 of the lines from the rows stored under the name and returns true;
  // false, the lines untouched, when the database holds no rows for the name (the reader then
  // takes PARMS.TXT and stores it in the database).
  // Asked only once filled (the mirror is optional).
  platform::seam<bool(const std::string& name)> edbgetparms{"settings::parmshooks.edbgetparms"};
  // Fills up to 800 prompts of 40 characters (element 0 unused).
  platform::seam<void(std::vector<std::string>& prompts)> edbgetparmsprompts{"settings::parmshooks.edbgetparmsprompts"};
  platform::seam<void(const std::string& name)> edbputparms{"settings::parmshooks.edbputparms"};
  platform::seam<void()> edbputparmsprompts{"settings::parmshooks.edbputparmsprompts"};
  // The mirror can keep them: false once it found its tables missing and not to be made, and
  // PARMS.TXT then counts for the run.
  platform::seam<bool()> edbready{"settings::parmshooks.edbready", [] { return true; }};

  // Zipped-data mode (the record-file library installs these). True when the file belongs to
  // the zipped set; without the record-file library no file does.
  platform::seam<bool(const std::string& path)> iszippedfile{"settings::parmshooks.iszippedfile",
                                                             [](const std::string&) { return false; }};
  // Reads a zipped-set text file through the data-file opener into lines; false on failure.
  // Asked only once filled; the plain file is read otherwise.
  platform::seam<bool(const std::string& path, std::vector<std::string>& lines)> readzippedlines{
      "settings::parmshooks.readzippedlines"};
  // Packs a written work copy into the archive kept beside the data file (reached only for a
  // file of the zipped set).
  platform::seam<void(const std::string& path, const std::string& workpath)> packworkcopy{
      "settings::parmshooks.packworkcopy"};
  // Deletes a file with a few retries; the fallback tries a plain delete five times.
  platform::seam<void(const std::string& path)> deletefileretry{"settings::parmshooks.deletefileretry",
                                                                plaindeleteretry};
};

inline parmshookset parmshooks;
inline void resetparmshooks() { parmshooks = parmshookset{}; }
inline const int parmshooksreset = platform::registerstatereset(&resetparmshooks);

// State of the preference file routines (not decoded settings).
struct parmsstate {
  std::array<std::string, 11> recutrules{};  // 0 is "NONE", 1..10 the recut rule file
  std::string edbsetupprefname;               // database name of the preferences (the mirror sets it)
  flag parmschanged = 0;                      // the last decoding wrote a default back
  // This run laid down PARMS.TXT on a drive that had none: a new user, whom the notices about
  // what changed since earlier versions do not concern.
  flag drivemadenew = 0;
};
inline parmsstate ps;
inline void resetparmsstate() { ps = parmsstate{}; }
inline const int parmsstatereset = platform::registerstatereset(&resetparmsstate);

// The database mirror is on: line 468 "EDBUSING" and not the one-time create of line 469.
inline bool isedbon() { return gs.isedbusing != 0 && gs.isedbonetimecreate == 0; }

// The drive of the system files: first line of C:\TRILK97\SYSTEM\PARMSDRV.TXT, else "C:".
std::string getprogramdrive();
// Path of PARMS.TXT on the program drive.
std::string parmsfilepath();
// The program drive is there to read the setup preferences from and to lay them down on. This
// workstation's own C: always is (a new machine's first start lays its tree down there). A drive
// the drive file names is there only while its \TRILK97\SYSTEM\PARMS.TXT stands: a drive that is
// away (its folder absent), the empty place it is mounted on, or its folder without the settings
// file is not connected, and nothing is read from it or laid down on it.
bool programdriveconnected();
// What the start says when it is not: the drive to connect, and that the program ends.
std::string programdriveawaytext();

// Loads the lines (file or database), merges a waiting PARMS.que, decodes, loads the recut
// rules and saves again when the decoding wrote a default back. A missing PARMS.TXT in an
// existing-or-new system folder is first laid down with the defaults (first run).
void readparmsfile();
// Saves the lines (refused while line 1's value is blank, and, said, while the program drive is
// not connected) and renews PARMS.BAK when older than 30 days.
void writeparmsfile();
// Decodes the lines as held, without reading or saving.
void refreshparmsettings();
// The decoder: every setting of lines 1 to 618; sets changed when it wrote a default back.
void decodeparmslines(flag& changed);

// A line of the file a new drive starts with: its prompt (at most 40 characters) and its default
// value, which decodes to the setting an empty value gives.
struct defaultprefline {
  int line;
  const char* prompt;
  const char* value;
};
// Every line the program reads, in line order (line 1's value is the program drive).
const std::vector<defaultprefline>& defaultparmslines();

// First run: writes PARMS.TXT with the default values when the system folder of the program
// drive has none, and makes the data folders the program expects on drive C:. True when it
// wrote the file. Nothing is made while the program drive is not connected.
bool writedefaultparmsfile();

// The value of a line: from column 41 on, untrimmed ("" for a short or missing line).
std::string parmsvalue(int line);
// The same, trimmed of blanks and NULs at both ends (trimvariant): how every reader takes it.
std::string parmstext(int line);
// Overwrites a line's value from column 41 (the line is padded to 100 characters first).
void setparmsvalue(int line, const std::string& value);

namespace detail {
// The two halves of the decoder (drives and lines 1 to 304; lines 305 to 618).
void decodefirsthalf(flag& changed);
void decodesecondhalf();
void decodeline3keywords();
void finaldefaultsfirsthalf(flag& changed);
void derivedsecondhalf();
}  // namespace detail

}  // namespace settings
