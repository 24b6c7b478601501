#include "support/tempdrive.h"

#include <filesystem>
#include <fstream>
#include <random>

#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/state.h"
// The state headers below register their libraries' resets in every test program.
#include "bending/lengths/linelengths.h"
#include "bending/types/bendletters.h"
#include "bending/types/state.h"
#include "core/files.h"
#include "core/state.h"
#include "data/materialsstate.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "materials/materials.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "store/incoming.h"
#include "functions/engine/state.h"
#include "store/permissions.h"
#include "store/mirror.h"
#include "units/bendseqfields.h"

namespace fs = std::filesystem;

namespace testsupport {

// Every library registers its own reset with its state (core, bending, functions, settings,
// store, materials and the libraries above them); a library linked into the test program is
// put back with the rest.
void resetglobals() { platform::resetallstate(); }

tempdrive::tempdrive() {
  std::random_device rd;
  std::mt19937_64 gen(rd());
  fs::path base = fs::temp_directory_path() / ("trilk-test-" + std::to_string(gen()));
  fs::create_directories(base / "c");
  fs::create_directories(base / "d");
  root_ = base.string();
  previousroot_ = platform::drivesroot();
  platform::setdrivesroot(root_);
  resetglobals();
}

tempdrive::~tempdrive() {
  resetglobals();
  platform::setdrivesroot(previousroot_);
  std::error_code ec;
  fs::remove_all(root_, ec);
  // What the program keeps for this workstation alone lies beside the drives root.
  fs::remove_all(root_ + "-workstation", ec);
}

std::string tempdrive::host(const std::string& winpath) const { return platform::hostpath(winpath); }

void tempdrive::write(const std::string& winpath, const std::string& bytes) const {
  fs::path p = platform::hostpath(winpath);
  fs::create_directories(p.parent_path());
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string tempdrive::read(const std::string& winpath) const {
  std::string s;
  if (!platform::readall(winpath, s)) s.clear();  // a missing file reads as empty
  return s;
}

scripteddialogs::scripteddialogs() : impl_(std::make_shared<platform::headless::scriptdialogs>()) {
  previous_ = platform::setui(impl_);
}

scripteddialogs::~scripteddialogs() { platform::setui(previous_); }

}  // namespace testsupport
