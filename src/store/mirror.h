#pragma once
// The database switch of the setup (line 468 "EDBUSING") without a database mirror in this
// program: the record files are read and written as if the switch were off, and the user is
// told so once at start.
#include <string>
#include "platform/state.h"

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
inline const int databasesettingignoredmessagereset = platform::registerstatereset(&resetdatabasesettingignoredmessage);

}  // namespace store
