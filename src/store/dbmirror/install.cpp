#include "store/dbmirror/install.h"

#include "settings/parms.h"
#include "store/dbmirror/connection.h"
#include "store/dbmirror/joblock.h"
#include "store/dbmirror/lists.h"
#include "store/dbmirror/moverows.h"
#include "store/dbmirror/prefs.h"
#include "store/hooks.h"
#include "store/permissions.h"

namespace store::dbmirror {

void installdbmirror() {
  // The rows of this station carry the name its lock files carry.
  settings::ps.edbsetupprefname = store::thisworkstation();
  store::storehooks.isedbon = [] { return isedbon(); };
  store::storehooks.edblockjobfilenow = [](bool take) { return EDBLocjobmasfilenow(take); };
  // Asked right after a refused take, the holder is the one the take was refused for, even if
  // that station has let go since.
  store::storehooks.edbjobfilelockis = [](std::string& holder, std::string& since) {
    return EDBlastrefusal(holder, since) || EDBjobfilelockholder(holder, since);
  };
  store::storehooks.edbclearjobfilelock = [](const std::string& holder) { return EDBclearjobfilelock(holder); };
  // The reader takes the database's values only where it holds this user's rows.
  settings::parmshooks.edbgetparms = [](const std::string& name) {
    if (!EDBhasparms(name)) return false;
    EDBgetparms(name);
    return true;
  };
  settings::parmshooks.edbgetparmsprompts = [](std::vector<std::string>& prompts) { EDBgetparmsprompts(prompts); };
  settings::parmshooks.edbputparms = [](const std::string& name) { EDBputparms(name); };
  settings::parmshooks.edbputparmsprompts = [] { EDBputparmsprompts(); };
  settings::parmshooks.edbready = [] { return isedbon(); };
  // A move's rows (renames, renumbers) go in one transaction, a step of the move's journal.
  store::storehooks.edbmoverows = [](const store::rowmove& m, std::string& why) { return EDBmoverows(m, why); };
  store::storehooks.edbmarkowner = [](const std::string& mark, std::string& journal, std::string& why) {
    return EDBmarkowner(mark, journal, why);
  };
  // A list a move replaces whole is staged out of sight first; its rows step puts it in place.
  store::storehooks.edbstagelist = [](const store::stagedlistrows& l, store::rowmove& step, std::string& why) {
    return EDBstagelistrows(l, step, why);
  };
  store::storehooks.edbclearstagedlist = [](const store::rowmove& step, bool committed) {
    EDBclearstagedrows(step, committed);
  };
  // The rows a finished move took out of sight (a delete, an archive move) go.
  store::storehooks.edbsweephiddenrows = [] { EDBsweephiddenrows(); };
  // The list tables' hooks (jobs, releases, bar lists and their headers, materials):
  installlisthooks();
}

}  // namespace store::dbmirror
