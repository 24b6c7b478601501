#pragma once
// What every fuzz target shares: one temporary drives root for the process, dialogs that
// answer every box with its safe default (no, cancel, ok), no waits, no program ending, and
// the program's globals back at their start values before each input.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

#include "data/materialsstate.h"
#include "bending/types/state.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "data/settingsstate.h"
#include "store/datafile.h"
#include "store/hooks.h"
#include "data/storestate.h"

namespace fuzzsupport {

class quietdialogs : public platform::dialogs {
 public:
  platform::msgboxresult msgbox(const std::string&, int style, const std::string&) override {
    switch (style & 7) {
      case platform::okcancel:
      case platform::retrycancel:
      case platform::yesnocancel: return platform::rescancel;
      case platform::yesno: return platform::resno;
      case platform::abortretryignore: return platform::resabort;
      default: return platform::resok;
    }
  }
  std::string inputbox(const std::string&, const std::string&, const std::string&) override { return ""; }
  void displaybox(const std::string&, double) override {}
  void hourglass(bool) override {}
};

inline void begin() {
  static const bool ready = [] {
    const std::filesystem::path root = std::filesystem::temp_directory_path() /
                                       ("trilk-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "c");
    platform::setdrivesroot(root.string());
    platform::setui(std::make_shared<quietdialogs>());
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(platform::drivesroot(), ec);
    });
    return true;
  }();
  (void)ready;
  settings::resetsettings();
  store::resetstore();
  store::resetstorehooks();
  store::resetdatafile();
  materials::resetmaterials();
  bending::resetbendingstate();
  store::datafilehooks.waitseconds = [](double) {};
  store::datafilehooks.endprogram = [] {};
}

// The input as the whole content of the file at the Windows path.
inline std::string put(const std::string& winpath, const std::uint8_t* data, std::size_t size) {
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (!platform::makefolders(platform::folderpart(winpath)) || !platform::writeall(winpath, bytes)) std::abort();
  return bytes;
}

}  // namespace fuzzsupport
