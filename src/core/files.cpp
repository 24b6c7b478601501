#include "core/files.h"

#include <array>
#include <cctype>

#include "core/state.h"
#include "core/text.h"
#include "platform/dialogs.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "data/settingsstate.h"

namespace core {

namespace {

std::string droponetrailingbackslash(std::string p) {
  if (!p.empty() && (p.back() == '\\' || p.back() == '/')) p.pop_back();
  return p;
}

// "D", "d:", "D:\X" -> "D:\"; "" when the text does not start with a letter.
std::string driveroot(const std::string& drive) {
  std::string t = trimvariant(drive);
  if (t.empty() || !std::isalpha(static_cast<unsigned char>(t[0]))) return "";
  return std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(t[0])))) + ":\\";
}

const std::array<const char*, 45> reservednames = {
    "CON", "PRN", "AUX", "CLOCK$", "NUL", "COM1", "COM2", "COM3", "COM4", "LPT1", "LPT2", "LPT3",
    "LPT4", "NULL", "WORLD", "LOCAL", "CREATOR OWNER", "CREATOR GROUP", "NT DOMAIN",
    "NT AUTHORITY", "DIALUP", "NETWORK", "BATCH", "INTERACTIVE", "SERVICE", "BUILTIN", "SYSTEM",
    "ANONYMOUS", "CREATOR OWNER SERVER", "CREATOR GROUP SERVER", "SERVER", "SELF",
    "AUTHENTICATED USER", "RESTRICTED", "INTERNET", "TERMINAL SERVER", "PROXY", "LOCALSERVICE",
    "NETWORKSERVICE", "REMOTE INTERACTIVE", "USERS", "NTLM AUTH", "DIGEST AUTH", "SCHANNEL AUTH",
    "THIS ORGANIZATION"};

const std::string removedchars = ".\"'+/\\[]:;|=*?,<>";

void reservednamemessage(const std::string& name) {
  playerrorsound();
  platform::msgbox(name + " -- is a Microsoft Reserved Name, and is Invalid for usage here." +
                       "\r\n\r\n" + "Please try entering a different name.",
                   platform::critical, "Invalid Name: " + name);
}

std::string cleaned(const std::string& name) {
  std::string t = ucase(trimvariant(name));
  std::string out;
  for (char c : t)
    if (removedchars.find(c) == std::string::npos) out += c;
  return out;
}

}  // namespace

// --- files, folders and drives ---

flag fileexists(const std::string& path) {
  if (path.find('*') != std::string::npos) {
    if (isblanktext(path)) return flagfalse;
    return toflag(!platform::listfiles(path).empty());
  }
  if (trimvariant(path).empty()) return flagfalse;
  return toflag(platform::pathexists(path));
}

flag directoryexists(const std::string& path) {
  std::string p = droponetrailingbackslash(path);
  if (trimvariant(p).empty()) return flagfalse;
  // A bare "X:" names the drive's root.
  if (p.size() == 2 && p[1] == ':') p += "\\";
  return toflag(platform::pathexists(p));
}

flag driveisavailable(const std::string& drive) {
  std::string root = driveroot(drive);
  if (root.empty()) return flagfalse;
  return toflag(platform::folderexists(root));
}

flag driveisready(const std::string& drive) {
  // Drives here are folders: one that exists can always be listed (no removable media).
  return driveisavailable(drive);
}

platform::fileresult makedirectorypath(const std::string& path) {
  std::string p = droponetrailingbackslash(trimvariant(path));
  if (p.empty()) return platform::fileresult::failure("Cannot make folder: no folder named");
  if (directoryexists(p)) return platform::fileresult::success();
  return platform::makefolders(p);
}

std::int64_t filelenretry(const std::string& path) {
  for (int attempt = 0; attempt < filelenretrylimit; ++attempt) {
    if (auto len = platform::filelength(path)) return *len;
    waitseconds(0.001f);
  }
  return -1;
}

flag copyfileapi(const std::string& source, const std::string& target, flag failifexists) {
  return toflag(static_cast<bool>(platform::copyfile(source, target, failifexists != 0)));
}

std::string readtextfile(const std::string& path) {
  std::vector<std::string> lines;
  if (!platform::readlines(path, lines)) return "";
  std::string out;
  for (const auto& l : lines) {
    out += l;
    out += "\r\n";
  }
  return out;
}

void writetextplaceholderfile(const std::string& path) {
  (void)platform::writelines(path, {"text"});
}

void listfiles(const std::string& pattern, std::vector<std::string>& names) {
  std::vector<std::string> found = platform::listfiles(pattern);
  names.assign(found.size() + 1 < 2 ? 2 : found.size() + 1, std::string());
  for (std::size_t i = 0; i < found.size(); ++i) names[i + 1] = found[i];
}

std::int64_t diskfreespace(const std::string& drive, flag& errorflag) {
  if (settings::gs.isvariant101) {
    errorflag = flagfalse;
    return 9999999;
  }
  if (drive.empty()) return 0;
  std::string root = driveroot(drive);
  if (root.empty() || !platform::folderexists(root)) {
    errorflag = flagtrue;
    return 0;
  }
  auto free = platform::freespace(root);
  if (!free) {
    errorflag = flagtrue;
    return 0;
  }
  // The error flag is left as it was on success, as the callers expect.
  return static_cast<std::int64_t>(*free > static_cast<std::uint64_t>(INT64_MAX) ? INT64_MAX : *free);
}

std::string pathondrivec(const std::string& path) {
  std::string t = trimvariant(path);
  if (t.size() >= 2 && t[1] == ':') t[0] = 'C';
  return t;
}

// --- file names ---

flag isreservedname(const std::string& name) {
  std::string t = ucase(trimvariant(name));
  for (const char* r : reservednames)
    if (t == r) return flagtrue;
  return flagfalse;
}

std::string cleanfilename(const std::string& name) {
  std::string out = cleaned(name);
  if (isreservedname(name) || isreservedname(out)) {
    reservednamemessage(name);
    return "";
  }
  return out;
}

std::string validfilename(const std::string& name) {
  std::string c = cleaned(name);
  std::string out;
  for (char ch : c)
    if (ch != ' ') out += ch;
  if (isreservedname(name) || isreservedname(c) || isreservedname(out)) {
    reservednamemessage(name);
    return "";
  }
  return out;
}

// --- windows and forms ---

std::string findwindowtitle(const std::string&, const std::string&) { return ""; }

std::string taskbarside() { return "L"; }

flag isformloaded(const std::string& formname) {
  if (!loadedformnames) return flagfalse;
  for (const auto& n : loadedformnames())
    if (sametextignorecase(n, formname)) return flagtrue;
  return flagfalse;
}

// --- waiting, sounds and prompts ---

void waitseconds(double seconds) {
  if (crg.waitingclock) {
    crg.waitsseen.push_back(seconds);
    if (seconds > 0) *crg.waitingclock += seconds;
    return;
  }
  platform::sleepprocessing(seconds);
}

std::string soundfileforkind(std::int16_t kind) {
  const auto& gs = settings::gs;
  std::string chosen;
  if (kind == 1) {
    if (sametextignorecase(gs.donesoundfile, "NONE")) return "";
    if (!isblanktext(gs.donesoundfile) && fileexists(gs.donesoundfile))
      chosen = gs.donesoundfile;
    else
      chosen = "C:\\windows\\media\\tada.wav";
  } else if (kind == 2) {
    if (sametextignorecase(gs.errorsoundfile, "NONE")) return "";
    if (!isblanktext(gs.errorsoundfile) && fileexists(gs.errorsoundfile)) {
      chosen = gs.errorsoundfile;
    } else {
      chosen = fileexists("C:\\windows\\media\\music~16.wav") ? "C:\\windows\\media\\music~16.wav"
                                                               : "C:\\windows\\media\\ir_begin.wav";
      if (!fileexists(chosen)) chosen = "C:\\windows\\media\\Windows XP Error.wav";
      if (!fileexists(chosen))
        chosen = replaceall("C:\\windows\\media\\Windows Critical Ztop.wav", "Zto", "Sto");
    }
  } else {
    return "";
  }
  if (!fileexists(chosen)) {
    std::string alt = replaceall(chosen, "\\windows\\", "\\winnt\\");
    if (fileexists(alt)) chosen = alt;
  }
  return fileexists(chosen) ? chosen : "";
}

void playsoundkind(std::int16_t kind) {
  if (soundfileforkind(kind).empty()) return;
  platform::playsound(kind == 1 ? platform::sound::done : platform::sound::error);
}

void playdonesound() { playsoundkind(1); }
void playerrorsound() { playsoundkind(2); }

bool beepunlesssoundsoff() {
  if (!sametextignorecase(settings::gs.donesoundfile, "NONE")) platform::playsound(platform::sound::beep);
  return true;
}

void showdisplaybox(const std::string& message, float seconds) {
  crg.displayboxtext = message;
  crg.displayboxseconds = seconds;
  platform::ui().displaybox(message, static_cast<double>(seconds));
}

flag confirmproceed(const std::string& title) {
  std::string text = "Do you want to continue ?";
  if (isblanktext(title))
    text += "\r\n\r\nClick YES below to proceed:";
  else
    text += "\r\n\r\n\r\nClick YES below to proceed with:\r\n\r\n" + title;
  bool yes = platform::msgbox(text, platform::yesno + platform::question, title) == platform::resyes;
  crg.lastproceedanswer = toflag(yes);
  return crg.lastproceedanswer;
}

}  // namespace core
