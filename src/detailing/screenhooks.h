#pragma once
// What the detailing screen asks of higher or later parts of the program: the line editing
// engine, the comment lines, the input grids, the jobs and releases screens, the CAD drawing and
// its companion files. Each has a default that keeps the screen working until its part is
// installed; a facility that is not there yet says so in a short message and does nothing.
#include <functional>
#include <optional>
#include <string>

#include "platform/seam.h"
#include "store/records.h"

namespace detailing {

// The release chosen on the jobs and releases screens ("Goto List").
struct releasechoice {
  std::string jobnumber;
  std::string releasenumber;
};

struct screenhookset {
  // The jobs screen opened from the "Enter Release Number" dialog; the release chosen there, if
  // any (the jobs library's screens fill it).
  platform::seam<std::optional<releasechoice>()> showjobsandreleases{"detailing::screenhooks.showjobsandreleases"};
  // Line editing engine: a committed cell change of a row (column 999: recompute the whole
  // line; -1: a comment box). Default: the typed text is stored into the line and shown back.
  std::function<void(int index, int col)> aroweditedperformallchanges;
  // Line editing engine: the checks of a line the cursor leaves. Default: none.
  std::function<void(int index)> leavingline;
  // Line editing engine: fields copied into a new line from the lines above. Default: the F
  // field, the REL number and Ep of the nearest earlier line that is neither blank nor a comment.
  std::function<void(int index)> setsomefieldssameaslineabove;
  // Comment lines: the note shorthand expansion (default: unchanged) and the placing of a row's
  // comment box (default: the box stands over its row).
  std::function<std::string(const std::string& text)> shorthandmaybe;
  std::function<void(int row)> settxtcomment;
  // Input grids: the colour of a held dimension's cell. Default: nothing.
  std::function<void(int row, int slot, int index, int vertical, int dimension)> colorcellifholdthisdimension;
  // Calculation functions: the abbreviation of a function code (default: "C" is the comment
  // code 1, nothing else is known).
  std::function<int(const std::string& text)> functioncodefromabbreviation;
  // Line length entry with the length calculator (default: the length text parsed).
  std::function<std::int32_t(std::string& text)> lengthcalcwrap;
  // Sizes in the other size mode (default: unchanged).
  std::function<std::string(const std::string& size)> barsizeunitstext;
  // CAD companion files of a bar list (.DEC, .DEE): written with each save and read on load.
  // Defaults: nothing written, nothing read (files already there are kept as they are).
  std::function<bool(const std::string& detpath)> savecadcompanionfiles;
  std::function<void(const std::string& detpath)> loadcadcompanionfiles;
  // The CAD drawing of the release: opened on loading, saved with every second automatic
  // save and by the Save button, saved and closed when the release is left. Defaults: nothing.
  std::function<void(const std::string& detpath)> openreleasedrawing;
  std::function<void()> savedrawing;
  std::function<void()> closereleasedrawing;
  // The takeoff chart offered when a release is left (default: none).
  std::function<void()> leavingreleasechart;
  // The entry tips viewer (the printing library's text viewer fills it).
  platform::seam<void()> entrytips{"detailing::screenhooks.entrytips"};
  // The one-time notices of new drawing features, shown once the CAD preferences are read at
  // start-up (default: none).
  std::function<void()> cadfeaturenotices;
};

extern screenhookset screenhooks;
void resetscreenhooks();

// A facility of a later part: "<name> is not built yet." in an information box.
void notbuiltyet(const std::string& name);

// The tests of lines that the calculation functions and CAD parts own.
bool iscommentline(const store::barline& line);
bool isgeneratedline(store::barline& line);

}  // namespace detailing
