#pragma once
// What a screen left with "Leave the ... screen anyway?" Yes keeps for its next opening in this
// run: the typed releases, jobs, materials rows or unit prices whose save was refused. The
// program never ends with them unsaid: its close saves each, as the screen's next opening would,
// and asks about one that still cannot be saved; an end it cannot stop tells what was lost.
#include <functional>
#include <string>
#include <vector>

namespace store {

struct leftedit {
  std::string what;  // as a box names it: "the releases typed for job 4711"
  // Saves what is kept from the file as it stands, as the screen's next opening would; tells a
  // failure itself. True when saved (the screen's own keeping of it is then let go).
  std::function<bool()> save;
};

// Kept under key (one per screen and file): a later leave of the same screen replaces it.
void keepleftedit(const std::string& key, leftedit edit);
// The screen opened again took it up: no longer the close's to save.
void takeleftedit(const std::string& key);
bool anyleftedits();
// Each kept edit saved, in the order kept; answers what could not be saved (it stays kept).
std::vector<std::string> saveleftedits();
// An end that told them lost: the screens' close asks about them no more.
void forgetleftedits();

}  // namespace store
