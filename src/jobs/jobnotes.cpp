// The job notes document.
#include "jobs/jobnotes.h"

#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "data/storestate.h"
#include "detailing/menus/winseek.h"
#include "platform/dialogs.h"
#include "platform/files.h"
#include "platform/os.h"
#include "platform/paths.h"
#include "store/barlistfiles.h"

namespace jobs {

using settings::gs;

namespace {

const std::string crlf = "\r\n";

// The template on the data drive is the one new documents are made from; the one in the misc
// folder only serves to fill it in when it is absent.
std::string datatemplate() { return gs.datadrive + "\\TRILK97\\DATA\\REL\\TEMPLATEJOBNOTES.DOC"; }
// No separator is added here, so gs.miscfolder has to end in a backslash, unlike gs.datadrive.
std::string systemtemplate() { return gs.miscfolder + "TEMPLATEJOBNOTES.DOC"; }

// A failed copy is only shown to the user, not returned, so the caller has to test for the target
// file afterwards.
void copyreported(const std::string& from, const std::string& to) {
  if (auto r = platform::copyfile(from, to, false); !r.ok)
    platform::msgbox("The file was not copied:" + crlf + crlf + r.error, platform::okonly + platform::exclamation,
                     "Job Notes");
}

// Without a known Word program the document goes to the desktop's opener, and the "not found" box
// appears only when that opener returns false.
void openinword(const std::string& document) {
  const std::string word = wordprogrampath();
  if (word.empty()) {
    if (jobnotesopener(document)) {
      core::playdonesound();
      return;
    }
    platform::msgbox("Microsoft Word: Program Not Found" + crlf + "See Setup Preference on line 306",
                     platform::okonly + platform::critical, "Job Notes");
    return;
  }
  core::playdonesound();
  bool okword = false, okdoc = false;
  // Both paths must convert before anything is started: a false flag skips the launch, and the
  // failure box then shows an empty error text.
  const std::string program = platform::hostpath(word, &okword);
  const std::string file = platform::hostpath(document, &okdoc);
  std::string error;
  // The document goes as one argument, never through a shell.
  if (!okword || !okdoc || !platform::launchprogram(program, {file}, &error))
    platform::msgbox("The word processor could not be started." + crlf + crlf + word + crlf + error,
                     platform::okonly + platform::exclamation, "Job Notes");
}

// Offers to copy a browsed document over; true when one was copied.
bool browseforjobnotes(const std::string& document) {
  // Only a No answer or a finished copy leaves this loop. A cancelled browse, a declined
  // confirmation or a failed copy ends in the "not copied" box and the question is asked again.
  for (;;) {
    if (platform::msgbox("Browse for Job Notes File?" + crlf + crlf +
                             "(If you answer NO, then the standard Job Notes .doc file will be used)",
                         platform::yesno + platform::defaultbutton2, "Browse for Job Notes File?") != platform::resyes)
      return false;
    // The browse window takes its settings from, and leaves its answer in, this shared record.
    // Both results are cleared first so that a choice left from an earlier browse is not taken for
    // a new one.
    detailing::browse.browsetitle = "Browse for Job Notes File";
    detailing::browse.browsepattern = "*.DOC";
    detailing::browse.browsedrive = gs.datadrive;
    detailing::browse.browsefolder = "\\TRILK97\\DATA\\REL\\";
    detailing::browse.browseresult1.clear();
    detailing::browse.browseresult2.clear();
    detailing::showwinseek();
    const std::string file = detailing::browse.browseresult1;
    std::string folder = detailing::browse.browseresult2;
    // The folder may come with or without its closing backslash; dropping it gives one separator
    // either way, so "D:\" and "A.DOC" join to "D:\A.DOC".
    if (!folder.empty() && folder.back() == '\\') folder.pop_back();
    const std::string chosen = folder + "\\" + file;
    // The blank tests come first because an empty choice still makes the path "\". Upper-casing
    // lets "notes.doc" pass as well.
    bool copy = !core::isblanktext(folder) && !core::isblanktext(file) && platform::fileexists(chosen) &&
                core::ucase(chosen).find(".DOC") != std::string::npos;
    if (copy)
      copy = platform::msgbox("Copy Job Notes File " + store::filenamefrompath(chosen) + " to " +
                                  store::filenamefrompath(document),
                              platform::yesno, chosen) == platform::resyes;
    if (copy) {
      if (auto r = platform::copyfile(chosen, document, false); r.ok) {
        core::waitseconds(0.25f);
        core::playdonesound();
        return true;
      } else {
        platform::msgbox(r.error, platform::okonly + platform::exclamation, chosen);
      }
    }
    core::playerrorsound();
    platform::msgbox("Job Notes not copied!", platform::okonly + platform::exclamation, chosen);
  }
}

}  // namespace

// With data drive "D:" and job "ab12" this gives D:\TRILK97\DATA\REL\AB12.DOC. The number is not
// checked here, so callers must do that before using the path.
std::string jobnotespath(const std::string& jobnumber) {
  return gs.datadrive + "\\TRILK97\\DATA\\REL\\" + core::ucase(core::trimvariant(jobnumber)) + ".DOC";
}

std::string wordprogrampath() {
  static const char* const folders[] = {
      "c:\\Program Files\\Microsoft Office\\", "c:\\Program Files (x86)\\Microsoft Office\\",
      "c:\\Program Files\\Microsoft Office 15\\root\\", "c:\\Program Files\\Microsoft Office 16\\root\\",
      "C:\\Program Files\\Microsoft Office\\root\\"};
  static const char* const candidates[] = {"Office12\\winword.exe", "Office11\\winword.exe", "Office10\\winword.exe",
                                           "Office15\\winword.exe", "Office14\\winword.exe", "Office16\\winword.exe"};
  // This setting is joined to each folder below, so it works as a path relative to them, such as
  // "Office13\winword.exe".
  const std::string own = core::trimvariant(gs.wordprocessorpath);
  // Folder order outranks version order: Office16 in the first folder wins over Office12 in the
  // second. The user's own setting is tried after the six fixed names of each folder.
  for (const char* folder : folders) {
    for (const char* c : candidates)
      if (platform::fileexists(std::string(folder) + c)) return std::string(folder) + c;
    if (!own.empty() && platform::fileexists(folder + own)) return folder + own;
  }
  return "";
}

// Tries three sources in turn: the job's existing document, a file the user browses for, then the
// template.
void cmdJobnotes_Click() {
  std::string why;
  const std::string job = core::trimvariant(store::stg.curjob.jobnumber);
  if (!store::issafenumberforpath(job, why)) {
    // The job number names the document: nothing outside the release folder is touched.
    platform::msgbox(why, platform::okonly + platform::exclamation, "Job Notes");
    return;
  }
  const std::string document = jobnotespath(job);
  // A successful browse copy goes round again, so the same existence test opens the new document;
  // declining to browse leads on to the template.
  for (;;) {
    if (platform::fileexists(document)) return openinword(document);
    if (!browseforjobnotes(document)) break;
  }
  // If this copy fails, the test below still finds no template and stops the command.
  if (!platform::fileexists(datatemplate()) && platform::fileexists(systemtemplate()))
    copyreported(systemtemplate(), datatemplate());
  if (!platform::fileexists(datatemplate())) {
    core::playerrorsound();
    platform::msgbox("Job Notes File Not Found. Template file missing." + crlf + crlf +
                         "Use Microsoft Word to create your own Job Notes template .doc file" + crlf + crlf +
                         "Save the template file in C:\\TRILK97\\SYSTEM\\MISC\\TEMPLATEJOBNOTES.DOC" + crlf + crlf +
                         "Call Zelbrook Software if you'd like assistance with creating your Job Notes template .doc file.",
                     platform::okonly + platform::critical, "Job Notes Not Found");
    return;
  }
  if (platform::msgbox("Job Notes File Not Found. Create from Template File?", platform::yesno, "Job Notes") !=
      platform::resyes)
    return;
  // The document is opened only once the template copy has succeeded.
  if (auto r = platform::copyfile(datatemplate(), document, false); !r.ok) {
    platform::msgbox("The job notes document was not made:" + crlf + crlf + r.error,
                     platform::okonly + platform::exclamation, "Job Notes");
    return;
  }
  openinword(document);
}

}  // namespace jobs
