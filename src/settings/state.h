#pragma once
// The one table of settings: every value decoded from the setup preferences, the drives and
// folders, the program and unit mode flags, the customer flags. Header-only so that every
// library (core's length helpers too) can read it without a link to the decoder; the decoder
// (settings/parms.*) writes it. Each setting keeps its start value (false, 0 or empty) until
// the decoding step that sets it has run. Flags are 16-bit: -1 true, 0 false.
//
// Add a setting under its program name in the section of the preference lines it comes from;
// keep the sections in line order so the table stays easy to search.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace settings {

using flag = std::int16_t;

struct settingsglobals {
  // --- the preference lines themselves (1-based; element 0 unused) ---
  std::vector<std::string> parmslines = std::vector<std::string>(801);

  // --- program modes and units ---
  flag isbarlistingmode = 0;
  flag isdetailingmode = 0;
  flag isestimatingmode = 0;
  flag cadproductmode = 0;  // detailing-and-drawing product (TrilkCAD)
  flag isrelfieldmode = 0;
  flag isviewonly = 0;
  flag isimperialsizes = -1;
  flag issoftmetricsizes = 0;
  flag ishardmetricsizes = 0;
  flag isimperiallengths = -1;
  flag ismetriclengths = 0;

  // --- drives and folders ---
  std::string programdrive = "C:";
  std::string datadrive = "C:";
  std::string systemfolder = "C:\\TRILK97\\SYSTEM\\";
  std::string miscfolder = "C:\\TRILK97\\SYSTEM\\misc\\";
  std::string acadfolder = "C:\\TRILK97\\SYSTEM\\ACAD\\";
  std::string osdfolder = "C:\\TRILK97\\SYSTEM\\osd\\";
  std::string tempfilepath = "C:\\TRILK97\\SYSTEM\\misc\\TEMP.TXT";
  std::string sessiondatadrive;

  // --- preference lines 1 to 304 ---
  std::string parmsline4, parmsline5, parmsline6;  // characters printed for 1/2, 1/4, 3/4 inch
  flag parmsline158 = 0;  // decimal feet may be typed
  flag parmsline180 = 0;  // "+" typed in a length is the separator
  flag parmsline267 = 0;  // decimal feet round to the quarter-inch

  // --- preference lines 305 to 618 ---
  double parmsline466 = 0;  // added to a dividing quantity formula before rounding up
  flag isvariant101 = 0;
};

// The program-wide instance.
inline settingsglobals gs;
// Back to start values (tests).
inline void resetsettings() { gs = settingsglobals{}; }

}  // namespace settings
