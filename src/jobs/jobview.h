#pragma once
// The jobs screen's smaller commands: the vertical view of one job (right click), the notice of
// the commands this program does not carry out, and installing the screen's commands.
#include <cstdint>
#include <string>

namespace jobs {

class jobscreen;

// One line of the vertical view: 75 characters of ".", the title from position 1 (18
// characters, 21 in estimating mode), the value from position 20 (23), both trimmed and
// upper-cased, the value cut at position 75.
std::string verticalviewline(const std::string& title, const std::string& value);
// The grid's right click: the vertical view of the row's job, then the ordinary click; the
// error sound outside the job rows.
void zgrid_RightClick(jobscreen& s, int col, std::int32_t row);
// Writes the job of the grid row into TEMP.TXT, line by shown column, and shows it.
void jobviewvertically(jobscreen& s, std::int32_t row);

// "This command is not available in TrilkCAD mode" with the error sound.
void notavailablenotice(std::int16_t commandnumber);

// The sort replay ("sort") and the screen's own buttons (sorts, truncate, goto, the archive and
// floppy notices); any other button gets a short "not available in this version yet" notice.
void jobviewcommand(jobscreen& s, const std::string& name);

}  // namespace jobs
