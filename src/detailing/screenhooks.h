#pragma once
// What the detailing screen asks of higher parts of the program: the jobs and releases
// screens, the text viewer, the CAD drawing and its companion files. Each is a seam the program
// fills at start-up.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

// The release chosen on the jobs and releases screens ("Goto List").
struct releasechoice {
  std::string jobnumber;
  std::string releasenumber;
};

// The "Enter Release Number" question asked through an input box: the recent releases offered,
// the release name typed or picked returned ("" when cancelled).
std::string askreleasenumberbybox(const std::vector<std::string>& recent);

struct screenhookset {
  // The "Enter Release Number" question (see askreleasenumberbybox, its own behaviour until the
  // Qt screens install the dialog with its "Job and Releases Screens" button).
  platform::seam<std::string(const std::vector<std::string>& recent)> askreleasenumber{
      "detailing::screenhooks.askreleasenumber", askreleasenumberbybox};
  // The jobs screen opened from the "Enter Release Number" dialog; the release chosen there, if
  // any (the jobs library's screens fill it).
  platform::seam<std::optional<releasechoice>()> showjobsandreleases{"detailing::screenhooks.showjobsandreleases"};
  // "New Release": the current job's releases screen on its first empty line with its offer of
  // a new release, and on leaving it the offer of the new release's detailing file; the release
  // to open then (the new one with its file, or one chosen with Goto List), if any.
  platform::seam<std::optional<releasechoice>()> shownewrelease{"detailing::screenhooks.shownewrelease"};
  // Sizes in the other size mode (the drawing's call numbers fill it).
  platform::seam<std::string(const std::string& size)> barsizeunitstext{"detailing::screenhooks.barsizeunitstext"};
  // CAD companion files of a bar list (.DEC, .DEE): written with each save and read on load
  // (the drawing library fills them).
  platform::seam<bool(const std::string& detpath)> savecadcompanionfiles{"detailing::screenhooks.savecadcompanionfiles"};
  platform::seam<void(const std::string& detpath)> loadcadcompanionfiles{"detailing::screenhooks.loadcadcompanionfiles"};
  // The CAD drawing of the release: opened on loading, saved with every second automatic
  // save and by the Save button, saved and closed when the release is left (the drawing's
  // connection fills them).
  platform::seam<void(const std::string& detpath)> openreleasedrawing{"detailing::screenhooks.openreleasedrawing"};
  platform::seam<void()> savedrawing{"detailing::screenhooks.savedrawing"};
  platform::seam<void()> closereleasedrawing{"detailing::screenhooks.closereleasedrawing"};
  // The entry tips viewer (the printing library's text viewer fills it).
  platform::seam<void()> entrytips{"detailing::screenhooks.entrytips"};
  // The one-time notices of new drawing features, shown once the CAD preferences are read at
  // start-up (the drawing library's preferences fill it).
  platform::seam<void()> cadfeaturenotices{"detailing::screenhooks.cadfeaturenotices"};
};

extern screenhookset screenhooks;

// The tests of lines that the calculation functions and CAD parts own.
bool iscommentline(const store::barline& line);
bool isgeneratedline(store::barline& line);

}  // namespace detailing
