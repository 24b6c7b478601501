#pragma once
// The program's start: the hooks through which lower libraries reach the services of higher
// ones are installed here, once, before anything reads a file.
namespace detailing {

// Installs every cross-library hook (colours and letter orders for the preference decoder,
// dimension-letter indexes for the bend sequence fields, the database-mirror switch of the
// record files, the zipped-data opener of the preferences, the orderly end of the program).
void installprogramhooks();

// The program drive (where the setup preferences live) is connected; otherwise the user is
// told which drive to connect and false is returned: the start then ends, having read and laid
// down nothing. Asked first, before anything reads or writes a file of the program drive.
bool programdriveready();

// Reads the setup preferences (laying down a default PARMS.TXT and the data folders on a new
// drive), then the materials, pin sizes and shapes. Every failure has reached the user as a
// message naming the file. Returns false when the program cannot go on: the program drive is
// not connected (programdriveready), or the preferences file could not be read or created. A failed materials, pin size or shapes load leaves that table
// empty (or at its defaults) and the program starts. A database setting without a database
// link is said to be ignored.
bool loadprogramdata();

}  // namespace detailing
