#pragma once
// The program's start: the hooks through which lower libraries reach the services of higher
// ones are installed here, once, before anything reads a file.
namespace detailing {

// Installs every cross-library hook (colours and letter orders for the preference decoder,
// dimension-letter indexes for the bend sequence fields, the database-mirror switch of the
// record files, the zipped-data opener of the preferences).
void installprogramhooks();

// Reads the setup preferences (laying down a default PARMS.TXT and the data folders on a new
// drive), then the materials, pin sizes and shapes. Returns false when the preferences could
// not be read; the messages have been shown.
bool loadprogramdata();

}  // namespace detailing
