// The one message that the database setting is ignored while no mirror is installed.
#include "store/mirror.h"

#include "platform/dialogs.h"
#include "settings/parms.h"
#include "store/hooks.h"

namespace store {
namespace {
bool shown = false;
}

bool databasemirrorinstalled() {
  const storehookset& h = storehooks;
  return h.edbgetbarlist || h.edbgetbarlistheader || h.edbputbarlist || h.edbputbarlistheader ||
         h.edbgetjobs || h.edbputjobs || h.edbgetreleases || h.edbputreleases || h.edblockjobfilenow ||
         h.edbjobfilelockis;
}

std::string databasesettingignoredtext() {
  if (!settings::isedbon() || databasemirrorinstalled()) return "";
  return "Setup preferences line 468 is set to EDBUSING, but this program has no database "
         "connection.\r\n\r\nThe setting is ignored: jobs, releases and bar lists are read from and "
         "saved to the files on the data drive.";
}

bool databasesettingignoredmessage() {
  if (shown) return false;
  const std::string text = databasesettingignoredtext();
  if (text.empty()) return false;
  shown = true;
  platform::msgbox(text, platform::okonly + platform::information, "Database Setting Ignored");
  return true;
}

void resetdatabasesettingignoredmessage() { shown = false; }

}  // namespace store
