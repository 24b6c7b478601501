#pragma once
// The database switch of the setup (line 468 "EDBUSING") without a database mirror in this
// program: the record files are read and written as if the switch were off, and the user is
// told so once at start.
#include <string>
#include <vector>

#include "platform/state.h"
#include "store/records.h"

namespace store {

// True when some reader or writer of the database mirror is installed in store::storehooks.
bool databasemirrorinstalled();
// The text that says the database setting is ignored; empty when the setting is off or a
// mirror is installed.
std::string databasesettingignoredtext();
// Shows that text once per run (an information box); true when it was shown now. The program
// calls it at start-up after the setup preferences are read.
bool databasesettingignoredmessage();
// Lets the message be shown again (tests).
void resetdatabasesettingignoredmessage();

// The jobs of the data drive's jobs file whose numbers the database's jobs list (1-based, as
// read) does not hold: with the mirror on they are out of sight, and their numbers, release
// files, bar lists and drawings are still taken.
std::vector<jobrecord> recordfilejobsnotindatabase(const std::vector<jobrecord>& indatabase);
// Copies those jobs into the database with their releases and their releases' bar lists and
// headers, as read from the record files; the database's jobs list grows by them. What could
// not be copied is named, one line each; empty when all was copied.
std::vector<std::string> copyrecordfilejobstodatabase(std::vector<jobrecord> indatabase,
                                                      const std::vector<jobrecord>& missing);
// Once per run, while the mirror reads from the database: when the record files hold jobs the
// database lacks, says so and offers to copy them in. True when a copy was made (the caller
// reads its list again).
bool offerrecordfilejobsonce(const std::vector<jobrecord>& indatabase);
inline const int databasesettingignoredmessagereset = platform::registerstatereset(&resetdatabasesettingignoredmessage);

}  // namespace store
