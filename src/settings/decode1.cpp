// Preference decoder, first half: drives and folders, the data-drive choice for this run,
// lines 3 to 304, the line 3 keywords and the defaults that belong to those lines.
#include <array>
#include <exception>
#include <string>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "settings/decodehelpers.h"
#include "settings/parms.h"
#include "data/settingsstate.h"

namespace settings::detail {
namespace {

// Lines whose setting is simply the answer of isy. The numbers may go up to 304, the last slot of
// lineindex. decodeline looks here before its switch, so a case added there for one of these lines
// would not be reached.
const flagline yeslines[] = {
    {30, &settingsglobals::parmsline30}, {39, &settingsglobals::parmsline39},
    {41, &settingsglobals::parmsline41}, {42, &settingsglobals::parmsline42},
    {43, &settingsglobals::parmsline43}, {44, &settingsglobals::parmsline44},
    {47, &settingsglobals::parmsline47}, {51, &settingsglobals::parmsline51},
    {52, &settingsglobals::parmsline52}, {54, &settingsglobals::parmsline54},
    {55, &settingsglobals::parmsline55}, {56, &settingsglobals::parmsline56},
    {71, &settingsglobals::parmsline71}, {72, &settingsglobals::parmsline72},
    {74, &settingsglobals::parmsline74}, {77, &settingsglobals::parmsline77},
    {78, &settingsglobals::parmsline78}, {86, &settingsglobals::parmsline86},
    {121, &settingsglobals::parmsline121}, {128, &settingsglobals::parmsline128},
    {129, &settingsglobals::parmsline129}, {130, &settingsglobals::parmsline130},
    {131, &settingsglobals::parmsline131}, {132, &settingsglobals::parmsline132},
    {134, &settingsglobals::parmsline134}, {136, &settingsglobals::parmsline136},
    {137, &settingsglobals::parmsline137}, {138, &settingsglobals::parmsline138},
    {139, &settingsglobals::parmsline139}, {141, &settingsglobals::parmsline141},
    {142, &settingsglobals::parmsline142}, {143, &settingsglobals::parmsline143},
    {144, &settingsglobals::parmsline144}, {145, &settingsglobals::parmsline145},
    {147, &settingsglobals::parmsline147}, {148, &settingsglobals::parmsline148},
    {150, &settingsglobals::parmsline150}, {152, &settingsglobals::parmsline152},
    {153, &settingsglobals::parmsline153}, {154, &settingsglobals::parmsline154},
    {156, &settingsglobals::parmsline156}, {157, &settingsglobals::parmsline157},
    {158, &settingsglobals::parmsline158}, {161, &settingsglobals::parmsline161},
    {162, &settingsglobals::parmsline162}, {165, &settingsglobals::parmsline165},
    {176, &settingsglobals::parmsline176}, {180, &settingsglobals::parmsline180},
    {181, &settingsglobals::parmsline181}, {207, &settingsglobals::parmsline207},
    {211, &settingsglobals::parmsline211}, {212, &settingsglobals::parmsline212},
    {231, &settingsglobals::parmsline231}, {232, &settingsglobals::parmsline232},
    {235, &settingsglobals::parmsline235}, {243, &settingsglobals::parmsline243},
    {244, &settingsglobals::parmsline244}, {246, &settingsglobals::parmsline246},
    {250, &settingsglobals::parmsline250}, {251, &settingsglobals::parmsline251},
    {252, &settingsglobals::parmsline252}, {255, &settingsglobals::parmsline255},
    {256, &settingsglobals::parmsline256}, {257, &settingsglobals::parmsline257},
    {258, &settingsglobals::parmsline258}, {259, &settingsglobals::parmsline259},
    {260, &settingsglobals::parmsline260}, {266, &settingsglobals::parmsline266},
    {267, &settingsglobals::parmsline267}, {270, &settingsglobals::parmsline270},
    {271, &settingsglobals::parmsline271}, {277, &settingsglobals::parmsline277},
    {281, &settingsglobals::parmsline281}, {285, &settingsglobals::parmsline285},
    {287, &settingsglobals::parmsline287}, {290, &settingsglobals::parmsline290},
    {293, &settingsglobals::parmsline293}, {295, &settingsglobals::parmsline295},
    {296, &settingsglobals::parmsline296}, {298, &settingsglobals::parmsline298},
    {299, &settingsglobals::parmsline299}, {302, &settingsglobals::parmsline302},
    {304, &settingsglobals::parmsline304}
};
// The same kind of table for the settings taken from notn. A number that stood in both tables
// would be decoded by yeslines alone.
const flagline notnolines[] = {
    {35, &settingsglobals::parmsline35}, {36, &settingsglobals::parmsline36},
    {68, &settingsglobals::parmsline68}, {70, &settingsglobals::parmsline70},
    {79, &settingsglobals::parmsline79}, {120, &settingsglobals::parmsline120},
    {123, &settingsglobals::parmsline123}, {126, &settingsglobals::parmsline126},
    {127, &settingsglobals::parmsline127}, {168, &settingsglobals::parmsline168},
    {173, &settingsglobals::parmsline173}, {182, &settingsglobals::parmsline182},
    {185, &settingsglobals::parmsline185}, {186, &settingsglobals::parmsline186},
    {189, &settingsglobals::parmsline189}, {192, &settingsglobals::parmsline192},
    {210, &settingsglobals::parmsline210}, {236, &settingsglobals::parmsline236},
    {282, &settingsglobals::parmsline282}
};  // line 197 is of this kind too, but also carries lines 198 to 201: see decodeline

const std::string crlf = "\r\n";

// Drive text as the preferences write it, made "X:" where it is recognisably one letter.
std::string normalisedrive(std::string d) {
  if (d.empty()) return "C:";
  if (d.size() == 1) return d + ":";
  // "D\" becomes "D:", as only the first letter is kept; "D:" passes as it is.
  if (d.size() == 2 && d[1] != ':') return d.substr(0, 1) + ":";
  return d;
}

void decodedrives() {
  gs.programdrive = tv(1);
  gs.datadrive = tv(2);
  // normalisedrive does not shorten text of three characters, so a program drive written as "C:\"
  // is brought to "C:" first. The folder names add their own backslash.
  if (gs.programdrive.size() == 3 && core::sametextignorecase(gs.programdrive.substr(0, 2), "C:"))
    gs.programdrive = "C:";
  gs.programdrive = normalisedrive(gs.programdrive);
  gs.datadrive = normalisedrive(gs.datadrive);
}

std::string productname() { return gs.cadproductmode ? "TrilkCAD" : "TRILK 97"; }

// Asked at most once per run; a drive switched earlier in the run survives every decoding.
void choosedatadrive() {
  if (!gs.isbrowsedatadrive) return;
  // From the second decoding on there is no question. Only datadriveswitched tells that the chosen
  // drive was accepted; datadrivechosen alone may still hold one that was turned down.
  if (gs.datadriveasked) {
    if (gs.datadriveswitched) gs.datadrive = gs.datadrivechosen;
    return;
  }
  // Set before the question, so an answer of No also counts as asked and does not bring the
  // question back at the next decoding.
  gs.datadriveasked = -1;
  if (platform::msgbox("Browse for DATA DRIVE?", platform::yesno + platform::defaultbutton2,
                       "Browse for DATA DRIVE") != platform::resyes)
    return;
  // Each round is the user's choice; the bound only stops a dialog layer that keeps
  // answering Yes by itself (batch use).
  for (int round = 0; round < 20; ++round) {
    std::string start = gs.browsedatadrivestart;
    std::string folder = parmshooks.winseek("Browse for DATA DRIVE", core::left(start, 2),
                                           start + "\\TRILK97\\", "TRILK97");
    // A blank answer or a folder that does not exist skips the drive test and goes on to the error
    // message and the offer to try again.
    if (!core::isblanktext(folder) && core::directoryexists(core::trimvariant(folder))) {
      // Only the drive part of the folder is kept: "e:\trilk97" gives "E:". The folder picked
      // inside that drive has no further effect.
      gs.datadrivechosen = core::ucase(core::left(core::trimvariant(folder), 2));
      if (!core::sametextignorecase(gs.datadrivechosen, gs.datadrive) &&
          core::directoryexists(gs.datadrivechosen + "\\TRILK97\\DATA\\")) {
        gs.datadrive = gs.datadrivechosen;
        // This makes the switch last: later decodings read it and restore the drive. The
        // preference line itself is not written, so the next run starts with the usual drive
        // again.
        gs.datadriveswitched = -1;
        core::playdonesound();
        gs.sessiondatadrive = gs.datadrive;
        platform::msgbox("For the duration of this " + productname() + " session," + crlf + crlf +
                             "the DATA DRIVE is changed to " + gs.datadrive,
                         platform::okonly, "DATA DRIVE is " + gs.datadrive);
        return;
      }
    }
    core::playerrorsound();
    std::string first = gs.datadrivechosen +
                        (core::sametextignorecase(gs.datadrivechosen, gs.datadrive)
                             ? " is your usual DATA DRIVE"
                             : " is an INVALID DATA DRIVE");
    if (platform::msgbox(first + crlf + crlf + "Try Again?", platform::yesno + platform::critical,
                         first) != platform::resyes)
      break;
  }
  // Reached after a No to trying again or after the twentieth round. gs.datadrive was not touched
  // on the way, so there is nothing to undo.
  platform::msgbox("DATA DRIVE reverts to the usual drive, namely " + gs.datadrive,
                   platform::okonly, "DATA DRIVE is " + gs.datadrive);
}

// All of these hang on the program drive alone, so a switched data drive does not move them. The
// folders end in a backslash, and file names are added straight to them: with "C:" the temporary
// file is C:\TRILK97\SYSTEM\misc\TEMP.TXT.
void derivefolders() {
  gs.systemfolder = gs.programdrive + "\\TRILK97\\SYSTEM\\";
  gs.miscfolder = gs.systemfolder + "misc\\";
  gs.acadfolder = gs.programdrive + "\\TRILK97\\SYSTEM\\ACAD\\";
  gs.osdfolder = gs.systemfolder + "osd\\";
  gs.tempfilepath = gs.miscfolder + "TEMP.TXT";
}

// Finds the table entry of a line by its number instead of a search. With 305 slots the line
// number is the index up to 304; slots without an entry stay null, which sends decodeline on to
// its next step. The pointers go into the two constant tables above, which last for the whole run.
struct lineindex {
  std::array<const flagline*, 305> yes{};
  std::array<const flagline*, 305> notno{};
  lineindex() {
    for (const auto& f : yeslines) yes[f.line] = &f;
    for (const auto& f : notnolines) notno[f.line] = &f;
  }
};

// Decodes one line: first the two tables, then the switch for lines with a form of their own.
// Numbers found in neither do nothing, among them lines that another line reads along with itself,
// such as 102 to 119. The changed flag is passed on to writeback where a default is put into the
// line. n must be from 0 to 304, the range of the index.
void decodeline(int n, flag& changed) {
  // Built at the first call and kept for the later ones.
  static const lineindex index;
  if (index.yes[n]) {
    gs.*(index.yes[n]->setting) = isy(n);
    return;
  }
  if (index.notno[n]) {
    gs.*(index.notno[n]->setting) = notn(n);
    return;
  }
  switch (n) {
    case 4: setchar(n, gs.parmsline4); break;
    case 5: setchar(n, gs.parmsline5); break;
    case 6: setchar(n, gs.parmsline6); break;
    case 7: setint(n, gs.customernumber); break;
    case 8: gs.parmsline8 = tv(n); break;
    case 9: gs.parmsline9 = tv(n); break;
    // Stored the other way round: a Y turns this setting off, a blank or any other text turns it
    // on.
    case 10: gs.parmsline10 = core::toflag(first(n) != "Y"); break;
    case 11: setdouble(n, gs.parmsline11); break;
    case 12: setdouble(n, gs.parmsline12); break;
    case 13: setdouble(n, gs.parmsline13); break;
    case 14: gs.parmsline14 = core::toflag(first(n) != "N"); break;
    case 15: gs.parmsline15 = core::toflag(first(n) != "N"); break;
    case 16: gs.parmsline16 = core::toflag(first(n) != "N"); break;
    case 18: gs.parmsline18 = core::toflag(first(n) == "Y"); break;
    case 20: setint(n, gs.parmsline20); break;
    case 21: gs.parmsline21 = core::toflag(first(n) == "Y"); break;
    case 22: gs.parmsline22 = tv(n); break;
    case 23:
      setdouble(n, gs.parmsline23);
      if (core::isblanktext(gs.parmsline22)) {
        gs.parmsline22 = "Courier";
        writeback(22, gs.parmsline22, changed);
      }
      // Zero is taken as not set. The 12 goes into the setting and back into the line, so the two
      // agree.
      if (gs.parmsline23 == 0) {
        gs.parmsline23 = 12;
        writeback(23, core::numstr(12), changed);
      }
      break;
    case 26: gs.printerport = tv(n); break;
    case 27: gs.parmsline27 = static_cast<float>(core::val(tv(n))); break;
    case 28: setint(n, gs.parmsline28); break;
    case 29: gs.parmsline29 = isy(n); break;
    case 32: {
      // One value chooses among four settings, and capitals do not matter. At most one of them
      // comes out on; any other text, or a blank, turns all four off.
      std::string v = tv(n);
      gs.parmsline32a = core::sametextignorecase(v, "Y");
      gs.parmsline32b = core::sametextignorecase(v, "C");
      gs.parmsline32c = core::sametextignorecase(v, "11X17");
      gs.parmsline32d = core::sametextignorecase(v, "85x14");
      break;
    }
    case 33: gs.parmsline33 = tv(n); break;
    case 34: setdouble(n, gs.parmsline34); break;
    case 37: setint(n, gs.parmsline37); break;
    case 45: gs.parmsline45 = tv(n); break;
    case 46: gs.parmsline46 = tv(n); break;
    case 48:
      gs.parmsline48 = isy(n);
      if (gs.parmsline66 == 0) gs.detailinglisthideweights = gs.parmsline48;
      break;
    case 50: setint(n, gs.parmsline50); break;
    case 66:
      setint(n, gs.parmsline66);
      if (gs.parmsline66 < 40 || gs.parmsline66 > 80) gs.parmsline66 = 80;
      break;
    case 67: setdouble(n, gs.scrappercent); break;
    case 69:
      setint(n, gs.autosaveminutes);
      // A 0 does not mean no autosave: it becomes 5 minutes, and the line is changed to say so.
      if (gs.autosaveminutes == 0) {
        gs.autosaveminutes = 5;
        writeback(69, core::numstr(5), changed);
      }
      break;
    case 73: gs.ismultiuser = isy(n); break;
    case 85: {
      std::string v = utv(n);
      gs.parmsline85 = core::toflag(core::left(v, 1) == "Y");
      // The line can carry a grade behind its Y. In "Y G=60" the "G=" is at position 3, so the
      // text from position 5, "60", is the grade. Without "G=" the grade keeps the value it had.
      std::size_t p = core::instr(v, "G=");
      if (p > 0) gs.parmsline85grade = core::trimvariant(core::mid(v, p + 2));
      break;
    }
    case 87: gs.parmsline87 = tv(n); break;
    case 91: setint(n, gs.parmsline91); break;
    case 101:
      gs.parmsline101 = isy(n);
      for (int k = 1; k <= 9; ++k) {
        gs.extraheadingcaptions[k] = tv(101 + k);
        gs.extraheadingfields[k] = utv(110 + k);
      }
      break;
    case 125: setint(n, gs.parmsline125); break;
    case 133: gs.isviewonly = isy(n); break;
    case 135: gs.donesoundfile = tv(n); break;
    case 140: setdouble(n, gs.parmsline140); break;
    case 151: setint(n, gs.parmsline151); break;
    case 163: gs.parmsline163 = tv(n); break;
    case 169: gs.logofile = tv(n); break;
    case 170: setdouble(n, gs.logoleft); break;
    case 171: setdouble(n, gs.logotop); break;
    case 174: setint(n, gs.parmsline174); break;
    case 175: setint(n, gs.parmsline175); break;
    case 183: setdouble(n, gs.taglengthwarning); break;
    // This setting is held as a number, so the answer is put into it as -1 or 0.
    case 191: gs.parmsline191 = isy(n) ? -1.0 : 0.0; break;
    case 194: gs.parmsline194 = tv(n); break;
    case 195: setdouble(n, gs.parmsline195); break;
    case 196: setdouble(n, gs.parmsline196); break;
    case 197:
      gs.parmsline197 = notn(n);
      for (int k = 1; k <= 4; ++k) gs.detailinglisttexts[k] = tv(197 + k);
      break;
    case 205: gs.archivefolder = tv(n); break;
    case 237: gs.parmsline237 = isn(n); break;
    case 240: gs.parmsline240 = column41(n); break;
    case 241: gs.parmsline241 = column41(n); break;
    case 242: setlong(n, gs.markstyle); break;
    case 248: setlong(n, gs.parmsline248); break;
    case 249: setdouble(n, gs.parmsline249); break;
    case 253: setlong(n, gs.parmsline253); break;
    case 261: setchar(n, gs.parmsline261); break;
    case 262: setchar(n, gs.parmsline262); break;
    case 263: setchar(n, gs.parmsline263); break;
    case 269: setint(n, gs.parmsline269); break;
    case 272: gs.parmsline272 = utv(n); break;
    case 283: setlong(n, gs.parmsline283); break;
    case 286: gs.parmsline286 = utv(n); break;
    case 288: setlong(n, gs.parmsline288); break;
    // Only the number 2 turns this on; 1 or any other number leaves it off.
    case 289: gs.parmsline289 = core::toflag(core::val(tv(n)) == 2); break;
    case 297: gs.errorsoundfile = utv(n); break;
    case 300: setint(n, gs.parmsline300); break;
    default: break;
  }
}

}  // namespace

void decodefirsthalf(flag& changed) {
  decodedrives();
  gs.isbrowsedatadrive = isy(518);
  gs.browsedatadrivestart = tv(519);
  choosedatadrive();
  derivefolders();
  for (int n = 3; n <= 304; ++n) {
    // A step that fails leaves its setting as it was; decoding goes on.
    try {
      decodeline(n, changed);
    } catch (const std::exception&) {
    }
  }
}

void decodeline3keywords() {
  std::string v = utv(3);
  gs.iseraseduplicates = core::toflag(v == "ERASEDUPLICATES");
  gs.isdebugedb = core::toflag(core::instr(v, "DEBUGEDB") > 0);
  gs.isdebugtrace = core::toflag(v == "DEBUGTRACE");
  gs.isdebugjobtracker = core::toflag(v == "DEBUGJTM");
  gs.isvalidfilescopy = core::toflag(v == "VALIDDATANDDETCOPYTOFOLDER");
}

void finaldefaultsfirsthalf(flag& changed) {
  // Both conditions are needed, customer number 4 and the program file. The path is fixed to drive
  // C and does not follow gs.programdrive.
  gs.isordernumbercheck =
      core::toflag(gs.customernumber == 4 && core::fileexists("c:\\trilk97\\plorvex.exe"));
  if (!gs.parmsline281) gs.parmsline29 = -1;
  if (gs.parmsline248 == 0) gs.parmsline248 = 30;
  // Whatever path the line gives, only its drive is kept: "d:\old" becomes "D:". An empty entry
  // stays empty and does not turn into a lone colon.
  if (!gs.archivefolder.empty()) gs.archivefolder = core::ucase(core::left(gs.archivefolder, 1)) + ":";
  if (gs.parmsline195 == 0) gs.parmsline195 = 3;
  if (gs.parmsline196 == 0) gs.parmsline196 = 1;
  if (gs.parmsline174 < 1) gs.parmsline174 = 1;
  if (gs.parmsline175 < 1) gs.parmsline175 = 1;
  // A logo position of exactly 0 cannot be asked for, as 0 becomes 0.75; a small number such as
  // 0.01 is kept.
  if (gs.logoleft == 0) gs.logoleft = 0.75;
  if (gs.logotop == 0) gs.logotop = 0.75;
  if (gs.parmsline125 == 0) gs.parmsline125 = 22;
  if (core::isblanktext(gs.parmsline33)) {
    gs.parmsline33 = "Courier";
    writeback(33, gs.parmsline33, changed);
  }
  // As with the font name above, the size goes into the line too, so the next decoding reads 9.75
  // from there.
  if (gs.parmsline34 == 0) {
    gs.parmsline34 = 9.75;
    writeback(34, core::numstr(9.75), changed);
  }
}

}  // namespace settings::detail
