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
#include "platform/state.h"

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
  flag isbrowsedatadrive = 0;        // line 518 "Y": offer another data drive once per run
  std::string browsedatadrivestart;  // line 519: where that choice starts
  flag datadriveasked = 0;           // the data-drive question was asked in this run
  std::string datadrivechosen;       // upper-case drive last chosen in the folder search
  flag datadriveswitched = 0;        // the data drive was switched for this run

  // --- preference lines 1 to 304 ---
  std::string parmsline4, parmsline5, parmsline6;  // characters printed for 1/2, 1/4, 3/4 inch
  flag parmsline158 = 0;  // decimal feet may be typed
  flag parmsline180 = 0;  // "+" typed in a length is the separator
  flag parmsline15 = 0;   // tag lengths shown rounded to whole inches
  flag parmsline16 = 0;   // cut lengths of varying bars rounded to whole inches
  flag parmsline18 = 0;   // printouts show bar sizes in both units
  flag parmsline21 = 0;   // lines with recut values are weighed by their ship values
  flag parmsline41 = 0;   // alternate size names read from files become inch fractions
  flag parmsline267 = 0;  // decimal feet round to the quarter-inch
  flag parmsline277 = 0;  // metric hook lengths come from the imperial tables, converted
  flag parmsline289 = 0;  // line holds 2: arc type "9A" for "37", alternative letters and pictures
  flag parmsline285 = 0;  // metric tag lengths rounded to the whole inch before weighing
  std::string donesoundfile;   // line 135, trimmed: .wav of the done sound; "NONE" silences it and the beep
  std::string errorsoundfile;  // line 297, trimmed, upper case: .wav of the error sound; "NONE" silences it
  // line 3 keywords
  flag iseraseduplicates = 0;   // "ERASEDUPLICATES": the jobs screen erases duplicate jobs
  flag isdebugedb = 0;          // contains "DEBUGEDB": trace boxes of the database mirror and tracker
  flag isdebugtrace = 0;        // "DEBUGTRACE": trace boxes while bar list files are written
  flag isdebugjobtracker = 0;   // "DEBUGJTM": job tracker trace
  flag isvalidfilescopy = 0;    // "VALIDDATANDDETCOPYTOFOLDER": offer the valid-files copy
  // yes/no switches read by printouts, screens and the line editor (true when the value is "Y")
  flag parmsline30 = 0, parmsline39 = 0, parmsline42 = 0, parmsline43 = 0, parmsline44 = 0, parmsline47 = 0, parmsline51 = 0, parmsline52 = 0;
  flag parmsline54 = 0, parmsline55 = 0, parmsline56 = 0, parmsline71 = 0, parmsline72 = 0, parmsline74 = 0, parmsline77 = 0, parmsline78 = 0;
  flag parmsline86 = 0, parmsline121 = 0, parmsline128 = 0, parmsline129 = 0, parmsline130 = 0, parmsline131 = 0, parmsline132 = 0, parmsline134 = 0;
  flag parmsline136 = 0, parmsline137 = 0, parmsline138 = 0, parmsline139 = 0, parmsline141 = 0, parmsline142 = 0, parmsline143 = 0, parmsline144 = 0;
  flag parmsline145 = 0, parmsline147 = 0, parmsline148 = 0, parmsline150 = 0, parmsline152 = 0, parmsline153 = 0, parmsline154 = 0, parmsline156 = 0;
  flag parmsline157 = 0, parmsline161 = 0, parmsline162 = 0, parmsline165 = 0, parmsline176 = 0, parmsline181 = 0, parmsline207 = 0, parmsline211 = 0;
  flag parmsline212 = 0, parmsline231 = 0, parmsline232 = 0, parmsline235 = 0, parmsline243 = 0, parmsline244 = 0, parmsline246 = 0, parmsline250 = 0;
  flag parmsline251 = 0, parmsline252 = 0, parmsline255 = 0, parmsline256 = 0, parmsline257 = 0, parmsline258 = 0, parmsline259 = 0, parmsline260 = 0;
  flag parmsline266 = 0, parmsline270 = 0, parmsline271 = 0, parmsline281 = 0, parmsline287 = 0, parmsline290 = 0, parmsline293 = 0, parmsline295 = 0;
  flag parmsline296 = 0, parmsline298 = 0, parmsline299 = 0, parmsline302 = 0, parmsline304 = 0;
  flag ismultiuser = 0;         // line 73 "Y": job and release locks (line 470 may force it on)
  flag parmsline29 = 0;         // bend dimensions shown vertically in the grid
  flag parmsline48 = 0;         // detailing lists hide weights (preset of the dialog)
  flag detailinglisthideweights = 0;  // "Hide Weights" preset of the detailing list dialog
  flag parmsline101 = 0;        // extra heading items on bar and shipping lists
  std::array<std::string, 10> extraheadingcaptions{};  // 1..9 from lines 102..110
  std::array<std::string, 10> extraheadingfields{};    // 1..9 from lines 111..119, upper case
  // switches that are on unless the value is "N"
  flag parmsline35 = 0, parmsline36 = 0, parmsline68 = 0, parmsline70 = 0, parmsline79 = 0, parmsline120 = 0, parmsline123 = 0, parmsline126 = 0;
  flag parmsline127 = 0, parmsline168 = 0, parmsline173 = 0, parmsline182 = 0, parmsline185 = 0, parmsline186 = 0, parmsline189 = 0, parmsline192 = 0;
  flag parmsline197 = 0, parmsline210 = 0, parmsline236 = 0, parmsline282 = 0;
  std::array<std::string, 5> detailinglisttexts{};  // 1..4 from lines 198..201
  flag parmsline237 = 0;        // true only when the value is "N"
  flag parmsline10 = 0;         // false when the first character is "Y" (bend type defaults)
  flag parmsline14 = 0;         // marks must begin with the bar size (first character not "N")
  double parmsline191 = 0;      // -1 when "Y", else 0 (release listing report)
  flag parmsline32a = 0, parmsline32b = 0, parmsline32c = 0, parmsline32d = 0;  // "Y", "C", "11X17", "85x14" layouts
  flag parmsline85 = 0;         // first character "Y"
  std::string parmsline85grade; // text after "G=" in line 85 (releases grid default grade)
  // whole numbers
  std::int16_t customernumber = 0;  // line 7: customer variant number
  flag isordernumbercheck = 0;      // customer 4 with the order-number program present
  std::int16_t parmsline20 = 0, parmsline28 = 0, parmsline37 = 0, parmsline50 = 0;
  std::int16_t parmsline91 = 0, parmsline151 = 0, parmsline269 = 0, parmsline300 = 0;
  std::int16_t parmsline66 = 0;     // estimating list width, 40 to 80
  std::int16_t autosaveminutes = 0; // line 69: automatic save interval (-1 off)
  std::int16_t parmsline125 = 0, parmsline174 = 0, parmsline175 = 0;  // grid cell texts, printer presets
  std::int32_t markstyle = 0;       // line 242: automatic mark style
  std::int32_t parmsline253 = 0;    // truck weight limit in pounds (0 or less: no check)
  std::int32_t parmsline288 = 0, parmsline248 = 0;
  std::int32_t parmsline283 = 0;    // cleared for variant 102
  // decimals
  double parmsline11 = 0, parmsline12 = 0;  // square feet per roll and per sheet of mesh
  double parmsline13 = 0, parmsline140 = 0, parmsline249 = 0;
  double scrappercent = 0;          // line 67
  double taglengthwarning = 0;      // line 183: tag length in feet above which to warn
  float parmsline27 = 0;            // bend sketch printouts
  double parmsline23 = 0;           // print preview font size
  double parmsline34 = 0;           // printout font size
  double parmsline195 = 0, parmsline196 = 0;
  double logoleft = 0, logotop = 0; // lines 170, 171: logo position on printouts
  // texts
  std::string parmsline8, parmsline9, parmsline45, parmsline46, parmsline87, parmsline163, parmsline194;
  std::string printerport;          // line 26
  std::string logofile;             // line 169
  std::string parmsline22;          // print preview font name
  std::string parmsline33;          // printout font name
  std::string parmsline240, parmsline241;  // first character only
  std::string parmsline272, parmsline286;  // upper case
  std::string archivefolder;        // line 205, reduced to a drive "X:"
  std::string parmsline261, parmsline262, parmsline263;  // 1/2, 1/4, 3/4 characters of bend sketches
  // weights and totals: 13 coatings by 101 entries, cleared at every decoding
  std::array<std::array<std::int32_t, 101>, 13> coatingtaglengthtable{};

  // --- preference lines 305 to 618 ---
  double parmsline466 = 0;  // added to a dividing quantity formula before rounding up
  std::string parmsline307;     // the user's order of the twelve dimension letters (trimmed, upper case)
  flag isvalidparmsline307 = 0;  // parmsline307 holds each of the twelve letters once
  std::int32_t archeightlimit = 352;  // bent-bar width and arc height limit, quarter-inches
  flag parmsline359 = 0;  // hard-metric sizes use the hard-metric hook tables
  flag parmsline363 = 0;  // bar list printout notes special bend types
  std::int32_t parmsline388 = 0;  // quarter-inches added to every 180-degree hook
  flag parmsline564 = 0;  // bend pictures and blocks may have a variant per labour code
  flag parmsline384 = 0;  // hard-metric sizes shown with a leading "#" instead of a trailing "m"
  flag parmsline572 = 0;  // release names ending in "RS_" are recognised
  std::int32_t parmsline614 = 0;  // 2: line weights round up to the next whole pound
  flag isvariant101 = 0;
  flag isvariant102 = 0;
  // yes/no switches read by printouts, screens and the calculation functions (true when "Y")
  flag parmsline308 = 0, parmsline311 = 0, parmsline313 = 0, parmsline327 = 0, parmsline328 = 0, parmsline330 = 0, parmsline333 = 0, parmsline335 = 0;
  flag parmsline337 = 0, parmsline338 = 0, parmsline340 = 0, parmsline355 = 0, parmsline356 = 0, parmsline357 = 0, parmsline358 = 0, parmsline360 = 0;
  flag parmsline361 = 0, parmsline362 = 0, parmsline364 = 0, parmsline367 = 0, parmsline376 = 0, parmsline377 = 0, parmsline379 = 0, parmsline380 = 0;
  flag parmsline381 = 0, parmsline383 = 0, parmsline391 = 0, parmsline392 = 0, parmsline395 = 0, parmsline397 = 0, parmsline398 = 0, parmsline404 = 0;
  flag parmsline405 = 0, parmsline410 = 0, parmsline413 = 0, parmsline414 = 0, parmsline415 = 0, parmsline437 = 0, parmsline438 = 0, parmsline439 = 0;
  flag parmsline440 = 0, parmsline443 = 0, parmsline450 = 0, parmsline451 = 0, parmsline456 = 0, parmsline457 = 0, parmsline459 = 0, parmsline461 = 0;
  flag parmsline462 = 0, parmsline463 = 0, parmsline500 = 0, parmsline501 = 0, parmsline504 = 0, parmsline505 = 0, parmsline507 = 0, parmsline508 = 0;
  flag parmsline509 = 0, parmsline510 = 0, parmsline511 = 0, parmsline512 = 0, parmsline515 = 0, parmsline517 = 0, parmsline520 = 0, parmsline521 = 0;
  flag parmsline522 = 0, parmsline525 = 0, parmsline526 = 0, parmsline529 = 0, parmsline530 = 0, parmsline531 = 0, parmsline533 = 0, parmsline534 = 0;
  flag parmsline535 = 0, parmsline539 = 0, parmsline542 = 0, parmsline544 = 0, parmsline545 = 0, parmsline546 = 0, parmsline548 = 0, parmsline549 = 0;
  flag parmsline550 = 0, parmsline556 = 0, parmsline558 = 0, parmsline559 = 0, parmsline563 = 0, parmsline568 = 0, parmsline569 = 0, parmsline573 = 0;
  flag parmsline574 = 0, parmsline575 = 0, parmsline576 = 0, parmsline578 = 0, parmsline581 = 0, parmsline587 = 0, parmsline590 = 0, parmsline591 = 0;
  flag parmsline595 = 0, parmsline596 = 0, parmsline599 = 0, parmsline600 = 0, parmsline607 = 0, parmsline608 = 0, parmsline610 = 0, parmsline612 = 0;
  flag iszipdatamode = 0;           // line 601: data files kept as zip archives
  // switches that are on unless the value is "N"
  flag parmsline332 = 0, parmsline387 = 0, parmsline389 = 0, parmsline407 = 0, parmsline538 = 0, parmsline565 = 0, parmsline585 = 0, parmsline605 = 0;
  flag parmsline606 = 0, parmsline617 = 0;  // true when "N": empty-tag and short-hook checks off
  // whole numbers
  std::int32_t parmsline305 = 0;    // 20, 3851 and 252 switch printout details
  flag isline305twenty = 0;         // parmsline305 is 20
  std::int32_t variantnumber = 0;   // line 312: customer variant (101, 102)
  std::int32_t parmsline331 = 0, parmsline336 = 0, parmsline393 = 0, parmsline396 = 0;
  std::int32_t parmsline449 = 0, parmsline460 = 0, parmsline464 = 0, parmsline527 = 0;
  std::int32_t parmsline561 = 0, parmsline514 = 0, parmsline567 = 0;
  std::int32_t nextordernumber = 0; // line 540: next order number of the releases screen
  std::int32_t jobscreenlines = 0;  // line 566: lines per screen of the jobs screens, 25 to 50
  std::int16_t parmsline403 = 0;    // printout copies, at least 1
  // decimals
  double parmsline315 = 0, parmsline318 = 0, parmsline394 = 0, parmsline547 = 0, parmsline593 = 0;
  double parmsline342 = 0;          // estimating list offset in tenths of an inch
  double parmsline442 = 0;          // fraction of a spacing for the quantity calculator
  std::string archeightlimittext;   // archeightlimit as feet-inch text
  // texts
  std::string wordprocessorpath;    // line 306, upper case
  std::string dimletterorder;       // line 307, upper case (parmsline307 holds the same)
  flag isdimletterordervalid = 0;   // holds each dimension letter once (isvalidparmsline307 too)
  std::string parmsline317, parmsline329, parmsline412, parmsline551, parmsline579, parmsline580;
  std::string parmsline609, parmsline611, parmsline490, parmsline592, parmsline616;
  std::string barlistblocksuffix;   // line 554
  std::string panelautomark;        // line 560: "Y" or "A"
  std::string defaultmaterialcode;  // line 577, "B" when blank
  std::string asaexportfolder;      // line 386
  std::array<std::string, 10> colordefinitions{};  // lines 345..354: name,r,g,b
  flag parmsline378 = 0;            // local-copy mode for a data drive other than C:
  flag parmsline528 = 0;            // release renames also rename the bar list files
  // database mirror keywords
  flag isedbusing = 0;              // line 468 "EDBUSING", sticky once on
  flag isedbonetimecreate = 0;      // line 469 "XEDBONETIMECREATE"
  flag isedbdualwrite = 0;          // line 470 "EDBDUALWRITEMODE"
  flag isedbreadfromflatfiles = 0;  // line 471 "EDBREADFROMFLATFILES"
  // grid colours and row marking
  flag isgriddark = 0, isgridblacktext = 0;  // line 597 "Y" / "B"
  std::string zipworkfolder;        // line 602: drive of the unzipped work copies, or empty
  std::int32_t jobrowmarkoff = 0, releaserowmarkoff = 0;  // -1: no current-row marking (sticky)
  std::int32_t jobrowshade = 0, releaserowshade = 0;      // grey shade 1..9
  std::int32_t currentrowcolor = 0; // detailing grid current row colour, -1 off
  // job tracker link
  flag isjobtrackerusing = 0;       // line 480 "JTMUSING"
  std::string jobtrackerbaseurl;    // lines 481..483
  flag jobtrackerdisabled = 0;      // set by the tracker login when no token can be had

  // --- extra settings file ---
  flag pinfilevariant = 0;  // site switch of the extra settings file (no both-units size texts)
  std::array<std::string, 13> extrasizetable{};  // 1..12: bar sizes of that file, each text begins with the diameter in mm

  // --- remembered values and small settings files ---
  std::vector<std::string> bupslines;  // 1..200: the backup list bupS.TXT, 40 characters each
  // the eleven bar list sort switches of parmsort.TXT, in file order
  flag issortallbentfirst = 0, issortbymark = 0, isdotsort = 0, isvarygroupmessages = 0;
  flag issortbysizestrfirst = 0, issortallstrfirst = 0, issortbylengthwithinsize = 0;
  flag issortmarkedfirst = 0, issortepoxyfirst = 0, issortbycutlength = 0, issortmeshfirst = 0;

  // --- company table: 200 headings of 5 lines, [company][line], both from 1 ---
  std::vector<std::array<std::string, 6>> companylines = std::vector<std::array<std::string, 6>>(201);

  // --- customer flags: set once at start-up from line 1 of the default company heading ---
  flag iscustomertavish = 0;
  flag iscustomerpellan = 0;
  flag iscustomergrellik = 0;
  flag iscustomerfenwisto = 0;  // with "TAGSSAVEDOC" in line 412 the preferences are not saved
  flag iscustomermirandole = 0;  // inches of lengths written without a leading zero
  // the single tests
  flag iscustomerorlaviste = 0, iscustomerlumardy = 0, iscustomertelworrin = 0, iscustomerrjt = 0;
  flag iscustomermeridox = 0, iscustomermorvantel = 0, iscustomerzirkovan = 0, iscustomersouthzelmora = 0;
  flag iscustomersolqua = 0, iscustomersalvirent = 0, iscustomergarvik = 0, iscustomerdrumovax = 0;
  flag iscustomerfelzor = 0, iscustomerquintor = 0, iscustomeryarvolin = 0, iscustomerquarme = 0;
  flag iscustomerqzj = 0, iscustomerelmskara = 0;
  // the list test (at most one of these, with brandik beside nestorvale)
  flag iscustomernestorvale = 0, iscustomerbrandik = 0, iscustomerulvan = 0, iscustomerpeloqua = 0;
  flag iscustomertrambolix = 0, iscustomeroberlan = 0, iscustomerflinmar = 0, iscustomergorvental = 0;
  flag iscustomerhobravik = 0, iscustomerbextool = 0, iscustomerkestravon = 0, iscustomerdorimvale = 0;
  flag iscustomervasken = 0, iscustomervt = 0, iscustomerglavcon = 0, iscustomerfennik = 0;
  flag iscustomergreva = 0, iscustomerkestolvane = 0, iscustomertorvis = 0, iscustomeryoskebro = 0;
  flag iscustomerwelkan = 0, iscustomerpolvetris = 0, iscustomertambrex = 0, iscustomerpentravis = 0;
  flag iscustomerduskaven = 0, iscustomerkvbrandal = 0, iscustomerorstan = 0, iscustomersouthveran = 0;
  flag iscustomerpalvor = 0, iscustomerxjq = 0, iscustomerkalven = 0, iscustomermorquacable = 0;
  flag iscustomerxqf = 0, iscustomerzeptaco = 0, iscustomerbrodelmar = 0, iscustomerquentiva = 0;
  flag iscustomerpravellon = 0, iscustomernovrik = 0, iscustomerwessendra = 0, iscustomerzjv = 0;
  flag iscustomerquorbel = 0, iscustomertruble = 0, iscustomerzelmora = 0, iscustomerfennikcage = 0;
  flag iscustomerfrindal = 0, iscustomerosklemar = 0, iscustomertanisorel = 0;

  // --- CAD preference switches (PARMSCAD.TXT), decoded when the CAD preferences are read ---
  flag uppercasetextoption = 0;  // line 45 "Y": notes of generated and split lines in capitals
  flag cadprefsline45 = 0;       // the same switch under the name the mark numbering reads
  flag cadprefsline96 = 0;       // line 96 "Y": the run length goes in front of the first note
  flag cadparmsline132 = 0;      // line 132 "Y": "+" computes a dimension in the dimension grid
  flag cadparmsline134 = 0;      // line 134 "Y": the narrower layout of the function grid
  std::int32_t gridrowsperpage = 25;  // line 104: rows of the main grid page, 25 to 50

  bool operator==(const settingsglobals&) const = default;
};

// The program-wide instance.
inline settingsglobals gs;
// Back to start values (tests).
inline void resetsettings() { gs = settingsglobals{}; }
inline const int settingsglobalsreset = platform::registerstatereset(&resetsettings);

}  // namespace settings
