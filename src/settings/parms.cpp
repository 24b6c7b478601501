// The setup preferences file: reading with the prompt update merged, saving with its backup,
// the refresh, the program drive and the first-run default file.
#include "core/clock.h"
#include "settings/parms.h"

#include <chrono>
#include <ctime>

#include "core/basic.h"
#include "core/files.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/paths.h"

namespace settings {
namespace {

// The database mirror keeps the preferences only where it has installed the step (and, to read
// them, named them); until then the setup switch is ignored and PARMS.TXT counts.
bool mirrorreads() {
  return isedbon() && !gs.isedbreadfromflatfiles && parmshooks.edbgetparms && parmshooks.edbgetparmsprompts &&
         !core::isblanktext(ps.edbsetupprefname) && parmshooks.edbready();
}
bool mirrorwrites() { return isedbon() && static_cast<bool>(parmshooks.edbputparms) && parmshooks.edbready(); }

// A file step that fails because another workstation holds the file or a network drive is
// briefly away is tried again; a lasting failure ends after about a second.
constexpr int filesteptries = 100;

template <class step>
platform::fileresult retried(step s) {
  platform::fileresult r = s();
  for (int i = 1; i < filesteptries && !r.ok; ++i) {
    core::waitseconds(0.01f);
    r = s();
  }
  return r;
}

std::string blankline() { return std::string(parmslinewidth, ' '); }

void deletewithretry(const std::string& path) { parmshooks.deletefileretry(path); }

// Days from a file's date to today, by calendar date.
long daysold(const platform::filetime& t) { return core::daysbeforetoday(t.year, t.month, t.day); }

std::vector<std::string> heldlines() {
  std::vector<std::string> out;
  out.reserve(parmslinecount);
  for (int n = 1; n <= parmslinecount; ++n) out.push_back(gs.parmslines[n]);
  return out;
}

bool readfilelines(const std::string& path, std::vector<std::string>& lines) {
  if (gs.iszipdatamode && !gs.zipworkfolder.empty() && parmshooks.readzippedlines)
    return parmshooks.readzippedlines(path, lines);
  return retried([&] { return platform::readlines(path, lines); }).ok;
}

// Lines 1 to 800 from the file: each padded or cut to 100 characters. Returns the last
// non-blank line, or -1 when the file could not be read (the held lines are then kept).
int loadfromfile(const std::string& path) {
  std::vector<std::string> lines;
  if (!readfilelines(path, lines)) {
    platform::msgbox("The setup preferences file " + path +
                         " could not be read.\r\n\r\nThe settings held so far stay in use.",
                     platform::okonly + platform::exclamation, "Setup Preferences");
    return -1;
  }
  int last = 0;
  for (int n = 1; n <= parmslinecount; ++n) {
    gs.parmslines[n] = blankline();
    if (static_cast<std::size_t>(n) <= lines.size()) {
      gs.parmslines[n] = core::padright(lines[n - 1], parmslinewidth);
      if (!core::isblanktext(lines[n - 1])) last = n;
    }
  }
  return last;
}

// The database holds no preferences for this user yet.
constexpr int nodatabaserows = -2;

int loadfromdatabase() {
  const std::vector<std::string> held = heldlines();
  for (int n = 1; n <= parmslinecount; ++n) gs.parmslines[n] = blankline();
  if (!parmshooks.edbgetparms(ps.edbsetupprefname)) {
    // Nothing stored for this user: the preferences file counts, and the lines stay as held
    // should it be unreadable.
    for (int n = 1; n <= parmslinecount; ++n) gs.parmslines[n] = held[static_cast<std::size_t>(n - 1)];
    return nodatabaserows;
  }
  int last = 0;
  for (int n = parmslinecount; n >= 1; --n)
    if (!core::isblanktext(gs.parmslines[n])) {
      last = n;
      break;
    }
  std::vector<std::string> prompts(parmslinecount + 1);
  parmshooks.edbgetparmsprompts(prompts);
  for (int n = 1; n <= parmslinecount; ++n) {
    std::string prompt = core::padright(prompts[n], 40);
    std::string& line = gs.parmslines[n];
    line = core::padright(line, parmslinewidth);
    line.replace(0, 40, prompt);
  }
  return last;
}

// The prompt update: prompts of existing lines, whole new lines after the last one.
void mergeque(const std::string& quepath, int lastnonblank) {
  std::vector<std::string> que;
  if (!retried([&] { return platform::readlines(quepath, que); }).ok) return;
  int lastnew = 0;
  for (int n = 1; n <= parmslinecount && static_cast<std::size_t>(n) <= que.size(); ++n) {
    const std::string& q = que[n - 1];
    std::string& line = gs.parmslines[n];
    if (n <= lastnonblank) {
      line = core::padright(line, parmslinewidth);
      line.replace(0, 40, core::padright(core::left(q, 40), 40));
    } else {
      line = core::padright(q, parmslinewidth);
      if (!core::isblanktext(q)) lastnew = n;
    }
  }
  if (lastnew > lastnonblank) writeparmsfile();
  core::waitseconds(0.02f);
  std::string qufpath = core::left(quepath, static_cast<std::int64_t>(quepath.size()) - 4) + ".quf";
  // The update file goes only once its copy stands; otherwise it is merged again next time.
  if (!retried([&] { return platform::copyfile(quepath, qufpath); })) return;
  core::waitseconds(0.02f);
  deletewithretry(quepath);
  core::waitseconds(0.02f);
  if (isedbon() && !gs.isedbreadfromflatfiles && parmshooks.edbputparmsprompts) parmshooks.edbputparmsprompts();
}

void loadrecutrules() {
  ps.recutrules.fill(std::string());
  ps.recutrules[0] = "NONE";
  if (!gs.parmsline21) return;
  std::string path = gs.systemfolder + "misc\\recut.TXT";
  if (!core::fileexists(path)) return;
  std::vector<std::string> lines;
  if (!retried([&] { return platform::readlines(path, lines); }).ok) return;
  for (std::size_t k = 1; k <= 10 && k <= lines.size(); ++k) ps.recutrules[k] = lines[k - 1];
}

}  // namespace

void plaindeleteretry(const std::string& path) {
  for (int i = 0; i < 5 && platform::fileexists(path); ++i) {
    if (platform::deletefile(path)) return;
    core::waitseconds(0.2f);
  }
}

std::string parmsvalue(int line) {
  if (line < 1 || line >= static_cast<int>(gs.parmslines.size())) return {};
  const std::string& s = gs.parmslines[line];
  return s.size() < parmsvaluecolumn ? std::string() : s.substr(parmsvaluecolumn - 1);
}

std::string parmstext(int line) { return core::trimvariant(parmsvalue(line)); }

void setparmsvalue(int line, const std::string& value) {
  if (line < 1 || line >= static_cast<int>(gs.parmslines.size())) return;
  std::string& s = gs.parmslines[line];
  if (s.size() < parmslinewidth) s = core::padright(s, parmslinewidth);
  std::size_t room = s.size() - (parmsvaluecolumn - 1);
  s.replace(parmsvaluecolumn - 1, std::min(room, value.size()), value.substr(0, room));
}

std::string getprogramdrive() {
  const std::string drvfile = "C:\\TRILK97\\SYSTEM\\PARMSDRV.TXT";
  if (!core::fileexists(drvfile)) return "C:";
  std::vector<std::string> lines;
  if (!platform::readlines(drvfile, lines)) return "C:";
  std::string drive = lines.empty() ? std::string() : core::trimvariant(lines[0]);
  // An empty or unreadable drive file counts as absent.
  if (drive.empty()) return "C:";
  while (drive.size() > 2 && (drive.back() == '\\' || drive.back() == '/')) drive.pop_back();
  return drive;
}

std::string parmsfilepath() { return getprogramdrive() + "\\TRILK97\\SYSTEM\\PARMS.TXT"; }

// A drive every workstation shares is there by its settings file: its folder standing without
// one is no program drive (a share half restored, a folder made by hand), and default settings
// laid there would become every workstation's.
bool programdriveconnected() {
  const std::string drive = getprogramdrive();
  if (core::sametextignorecase(drive, "C:")) return true;
  return platform::folderexists(drive + "\\TRILK97\\SYSTEM\\") && platform::fileexists(drive + "\\TRILK97\\SYSTEM\\PARMS.TXT");
}

std::string programdriveawaytext() {
  const std::string drive = core::ucase(getprogramdrive());
  if (platform::folderexists(drive + "\\TRILK97\\SYSTEM\\"))
    return "The program drive " + drive + " is not connected as the program drive: " + drive +
           "\\TRILK97\\SYSTEM\\ stands without its setup preferences file PARMS.TXT. TrilkCAD lays no default "
           "preferences on a drive every workstation shares.\r\n\r\nConnect the program drive, or put its "
           "PARMS.TXT back, then start TrilkCAD again.";
  return "The program drive " + drive + " is not connected (" + drive +
         "\\TRILK97\\SYSTEM\\ is not there): TrilkCAD reads its setup preferences from it and lays nothing "
         "down in its place.\r\n\r\nConnect it, then start TrilkCAD again.";
}

void decodeparmslines(flag& changed) {
  detail::decodefirsthalf(changed);
  detail::decodesecondhalf();
  detail::decodeline3keywords();
  detail::finaldefaultsfirsthalf(changed);
  detail::derivedsecondhalf();
  gs.coatingtaglengthtable = {};
}

void refreshparmsettings() {
  flag changed = 0;
  decodeparmslines(changed);
  ps.parmschanged = changed;
}

void readparmsfile() {
  const std::string path = parmsfilepath();
  int last = mirrorreads() ? loadfromdatabase() : nodatabaserows;
  // The first start with the mirror on finds no rows for this user: the file's preferences are
  // read and then stored in the database, so they are never blanked.
  const bool storeindatabase = last == nodatabaserows && mirrorreads();
  if (last == nodatabaserows) {
    // The drive away is not a new drive: nothing is laid down, and the settings held stay.
    if (!programdriveconnected()) {
      platform::msgbox("The setup preferences file " + path + " could not be read:\r\n" + programdriveawaytext(),
                       platform::okonly + platform::exclamation + platform::unasked, "Setup Preferences");
      return;
    }
    if (!core::fileexists(path) && writedefaultparmsfile()) ps.drivemadenew = core::flagtrue;
    last = loadfromfile(path);
  }
  std::string quepath = core::left(path, static_cast<std::int64_t>(path.size()) - 4) + ".que";
  if (last >= 0 && core::fileexists(quepath)) mergeque(quepath, last);

  flag changed = 0;
  decodeparmslines(changed);
  ps.parmschanged = changed;
  loadrecutrules();
  if (storeindatabase && last >= 0) {
    if (parmshooks.edbputparmsprompts) parmshooks.edbputparmsprompts();
    writeparmsfile();
  }
  if (!mirrorwrites() && changed) writeparmsfile();
}

void writeparmsfile() {
  if (gs.iscustomerfenwisto && core::instr(parmsvalue(412), "TAGSSAVEDOC") > 0) return;
  // An empty or never loaded line store must replace neither the file nor the database rows.
  if (core::isblanktext(parmsvalue(1))) return;
  if (mirrorwrites()) {
    parmshooks.edbputparms(ps.edbsetupprefname);
    if (!gs.isedbdualwrite) return;
  }
  const std::string path = parmsfilepath();
  // Written while the drive is away, the save would lay a new tree in the empty place it is
  // mounted on, and the next start would take that for the program drive.
  if (!programdriveconnected()) {
    platform::msgbox("The setup preferences could not be saved:\r\n" + programdriveawaytext(),
                     platform::okonly + platform::exclamation + platform::unasked, "Setup Preferences");
    return;
  }
  const std::vector<std::string> lines = heldlines();
  platform::fileresult r = retried([&] { return platform::writelines(path, lines); });
  if (!r.ok) {
    platform::msgbox("The setup preferences could not be saved:\r\n" + r.error,
                     platform::okonly + platform::exclamation + platform::unasked,
                     "Setup Preferences");
    return;
  }
  core::waitseconds(0.01f);
  std::string backup = core::replaceall(path, ".TXT", ".BAK");
  auto stamp = platform::filemodified(backup);
  if (!platform::fileexists(backup) || !stamp || daysold(*stamp) > 30)
    if (platform::fileresult b = retried([&] { return platform::copyfile(path, backup); }); !b)
      platform::msgbox("The backup of the setup preferences could not be made:\r\n" + b.error,
                       platform::okonly + platform::exclamation + platform::unasked, "Setup Preferences");
  if (parmshooks.iszippedfile(path)) {
    std::string work = (gs.zipworkfolder.empty() ? gs.miscfolder : gs.zipworkfolder + "\\") +
                       core::ucase(core::trimvariant(platform::namepart(path)));
    if (retried([&] { return platform::writelines(work, lines); }).ok) parmshooks.packworkcopy(path, work);
  }
}

bool writedefaultparmsfile() {
  if (!programdriveconnected()) return false;
  const std::string drive = getprogramdrive();
  const std::string system = drive + "\\TRILK97\\SYSTEM\\";
  const std::string path = system + "PARMS.TXT";
  // The first folder that cannot be made is said; the rest of the layout is still tried.
  platform::fileresult folders;
  auto make = [&](const std::string& folder) {
    if (platform::fileresult r = platform::makefolders(folder); !r && folders) folders = r;
  };
  for (const char* sub : {"", "misc\\", "ACAD\\", "osd\\"}) make(system + sub);
  for (const char* sub : {"", "REL\\", "BARLISTS\\", "MISC\\", "MACROS\\", "STOCKLAP\\", "MATERIAL\\",
                          "UNITPRIC\\", "BUNDLING\\", "BENDING\\", "ESTIMATE\\", "DETBACK\\",
                          "CADDWGS\\", "JOBTRACKER\\"})
    make(std::string("C:\\TRILK97\\DATA\\") + sub);
  if (!folders) platform::msgbox(folders.error, platform::okonly + platform::exclamation, "Setup Preferences");
  if (platform::fileexists(path)) return false;

  std::vector<std::string> lines(parmslinecount, std::string(parmslinewidth, ' '));
  for (const defaultprefline& d : defaultparmslines()) {
    const std::string value = d.line == 1 ? drive : d.value;
    lines[static_cast<std::size_t>(d.line - 1)] = core::padright(d.prompt, 40) + core::padright(value, 60);
  }
  std::string text;
  for (const auto& l : lines) text += l + "\r\n";
  // Exclusive creation: a workstation that laid the file down first keeps its file.
  return platform::createexclusive(path, text).ok;
}

}  // namespace settings
