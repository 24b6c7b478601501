#pragma once
// File, folder, drive, window and sound helpers on the program's Windows-style paths (see
// platform/paths.h). Existence tests and readers never raise or show anything: a failure reads
// as a missing file or folder. Flags are -1 true, 0 false.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/files.h"
#include "platform/seam.h"
#include "platform/state.h"

namespace core {

// --- files, folders and drives ---

// A file or a folder at the path. A path holding "*" is a pattern: true when an ordinary file
// (not a folder) matches it.
flag fileexists(const std::string& path);
// True when a file or a folder of that name exists (one trailing "\" is dropped first).
flag directoryexists(const std::string& path);
// The drive of a letter or a path ("D", "D:", "D:\X") exists.
flag driveisavailable(const std::string& drive);
// The drive exists and its root can be listed.
flag driveisready(const std::string& drive);
// Makes the folder and every missing folder above it; nothing when it exists. The result says
// whether the folder exists afterwards.
platform::fileresult makedirectorypath(const std::string& path);

// How often filelenretry asks for a busy file's length (about a millisecond apart) before it
// gives up.
constexpr int filelenretrylimit = 500;
// The file's length in bytes, retrying while it cannot be read (a file being written or locked
// elsewhere); -1 when it still cannot be read after filelenretrylimit tries.
std::int64_t filelenretry(const std::string& path);

// The system file copy; with failifexists an existing target is kept and the copy fails.
flag copyfileapi(const std::string& source, const std::string& target, flag failifexists);
// The whole text file, every line (the last one too) followed by CR LF; "" when missing.
std::string readtextfile(const std::string& path);
// Creates or overwrites the file with the one line "text"; a failure is ignored.
void writetextplaceholderfile(const std::string& path);
// Names of the ordinary files matching the pattern into elements 1..count (element 0 unused);
// element 1 exists in every case and is "" when nothing matches.
void listfiles(const std::string& pattern, std::vector<std::string>& names);
// Free bytes on the drive named by the first character of the text. An empty text gives 0 and
// leaves errorflag alone; a drive that cannot be asked sets it and gives 0. With the site switch
// isvariant101 the answer is 9999999 without asking. 64 bits: today's drives overflow 32.
std::int64_t diskfreespace(const std::string& drive, flag& errorflag);
// The path trimmed, its drive letter (when it has one) replaced by C.
std::string pathondrivec(const std::string& path);

// --- file names ---

// One of the names the old platform reserves for devices and accounts (trimmed, any case).
flag isreservedname(const std::string& name);
// Trimmed, upper-cased, without . " ' + / \ [ ] : ; | = * ? , < >. A reserved name (tested
// after cleaning, so "CON." counts) gives the error sound, a message and "".
std::string cleanfilename(const std::string& name);
// cleanfilename with every blank removed; reserved names are refused after that too.
std::string validfilename(const std::string& name);

// --- windows and forms ---

// The trimmed title of the first visible top-level window of another program whose title
// contains a or b. Linux gives a program no portable way to walk other programs' windows, so
// this finds none and answers "", which callers already treat as "not running".
std::string findwindowtitle(const std::string& a, const std::string& b);
// The screen edge of the task bar: "L", "T", "R" or "B". There is no task bar to ask here; the
// answer is the one given when the shell cannot answer, "L".
std::string taskbarside();
// The names of the program's loaded forms, a seam the screens layer fills at start-up; a run
// without screens (unfilled) has no form loaded.
inline platform::seam<std::vector<std::string>()> loadedformnames{"core::loadedformnames"};
inline void resetloadedformnames() { loadedformnames = nullptr; }
inline const int loadedformnamesreset = platform::registerstatereset(&resetloadedformnames);
// A loaded form has that name, ignoring case.
flag isformloaded(const std::string& formname);

// --- waiting, sounds and prompts ---

// Returns after the time has passed, letting the screen handle its events meanwhile (event
// handlers of the program may run inside). Measured on a steady clock, so midnight is no issue.
// Under a test's waiting clock (core/clock.h) it moves that clock on instead of sleeping.
void waitseconds(double seconds);

// The sound file for kind 1 (done) or 2 (error) as the settings and the fall-back list choose
// it; "" when the sound is switched off ("NONE") or no file of the list exists.
std::string soundfileforkind(std::int16_t kind);
// Plays kind 1 (done) or 2 (error) asynchronously when its file exists; any other kind, a
// switched-off sound or a missing file plays nothing.
void playsoundkind(std::int16_t kind);
void playdonesound();
void playerrorsound();
// The plain beep unless the done sound is switched off; always true.
bool beepunlesssoundsoff();

// Shows the timed display box with the message for that many seconds; returns when it closed.
void showdisplaybox(const std::string& message, float seconds);
// "Do you want to continue ?" with Yes and No; true for Yes, also kept in lastproceedanswer.
flag confirmproceed(const std::string& title);

}  // namespace core
