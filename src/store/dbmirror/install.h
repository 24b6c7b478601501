#pragma once
// Puts the database mirror into the hooks of the record files and the setup preferences.
namespace store::dbmirror {

// Names this workstation as the mirror's user (settings::ps.edbsetupprefname, the name its
// preference and jobs-lock rows carry) and installs store::storehooks.isedbon, the jobs-lock hooks
// and the four preference hooks. The program calls it at start-up after the platform (and the
// Qt database layer, platform::db::installqtdatabase) are installed.
void installdbmirror();

}  // namespace store::dbmirror
