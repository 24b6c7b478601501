#pragma once
// What a screen left with "Leave the ... screen anyway?" Yes keeps for its next opening in this
// run: the typed releases, jobs, materials rows or unit prices whose save was refused. The
// program never ends with them unsaid: its close saves each, as the screen's next opening would,
// and asks about one that still cannot be saved; an end nobody can answer (a shutdown, a
// logout, a quit after a file error) first writes each on this workstation's C: drive, where the
// next start keeps it again for its screen, then saves what it can.
#include <functional>
#include <string>
#include <vector>

namespace store {

struct leftedit {
  std::string what;  // as a box names it: "the releases typed for job 4711"
  // Saves what is kept from the file as it stands, as the screen's next opening would; tells a
  // failure itself. True when saved (the screen's own keeping of it is then let go).
  std::function<bool()> save;
  // What is kept as bytes for a later run (the kind's own packing, in parts), read back by the
  // kind's reader (registerleftkind). Without them the edit lives only as long as the run.
  std::string kind;
  std::function<std::vector<std::string>()> parts;
};

// Kept under key (one per screen and file): a later leave of the same screen replaces it.
void keepleftedit(const std::string& key, leftedit edit);
// The screen opened again took it up: no longer the close's to save (nor the next start's).
void takeleftedit(const std::string& key);
bool anyleftedits();
// Each kept edit saved, in the order kept; answers what could not be saved (it stays kept).
std::vector<std::string> saveleftedits();
// An end that told them lost or written: the screens' close asks about them no more.
void forgetleftedits();

// Where the kept edits an end could not save wait for the next start on this workstation.
std::string leftwritingfolder();
// Each kept edit with parts written there (one file for each, replaced as a later end writes it
// again); answers what could not be written. A written edit saved or taken up by its screen
// loses its file.
std::vector<std::string> writeleftedits();
// The reader of one kind: keeps again (keepleftedit, and the screen's own keeping) what an
// earlier run wrote under key. False when the parts are not its own.
using leftreader = std::function<bool(const std::string& key, const std::vector<std::string>& parts)>;
int registerleftkind(const std::string& kind, leftreader reader);
// At the start: every edit an earlier run wrote is kept again for its screen (its file stays
// until it is saved or taken up); answers what each is. A file no kind can read is left where it
// is and named in unreadable.
std::vector<std::string> takeupwrittenleftedits(std::vector<std::string>* unreadable = nullptr);

// An end nobody attends (a shutdown, a logout): a screen closed by it and asked "Leave the ...
// screen anyway?" keeps what was typed, as Yes does, without asking.
void setunattendedend(bool on);
bool unattendedend();

// A list of texts (packed records, a row's cells) as one part, and back: false when the part
// is not such a list.
std::string joinedparts(const std::vector<std::string>& texts);
bool splitparts(const std::string& part, std::vector<std::string>& texts);

}  // namespace store
