/*
 * Keeps links and library marks in an entity's extended data. Each change reads the application's
 * list, works on a copy and writes it back whole; a link also adds a record to ca.calloutlinks.
 * Items are appended rather than replaced, and the reader returns the last of each sort.
 */
#include "cad/drawing/cadlink.h"

#include <cmath>

#include "cad/drawing/companion.h"
#include "core/text.h"

namespace cad {

namespace {

// The pointer leads into the entity's own data and no longer holds once setappdata has replaced
// the list. An empty list counts as none.
const platform::cad::xdatalist* appdata(const entity* e) {
  for (const auto& [app, list] : e->xdata)
    if (core::sametextignorecase(app, cadappname) && !list.empty()) return &list;
  return nullptr;
}

// The list as the application hands it over: the 1001 name item first, then the items.
platform::cad::xdatalist withname(const platform::cad::xdatalist& items) {
  platform::cad::xdatalist l;
  l.push_back({1001, cadappname, 0});
  l.insert(l.end(), items.begin(), items.end());
  return l;
}

// Writes the list back whole (the stored form leaves the name item to the file's 1001 group).
void setappdata(entity* e, const platform::cad::xdatalist& list) {
  platform::cad::xdatalist items;
  for (const auto& x : list)
    if (x.code != 1001) items.push_back(x);
  // Entries whose name differs only in case are erased too, so a single list remains under
  // cadappname.
  for (auto it = e->xdata.begin(); it != e->xdata.end();)
    it = core::sametextignorecase(it->first, cadappname) ? e->xdata.erase(it) : std::next(it);
  e->xdata[cadappname] = std::move(items);
  if (platform::cad::document* d = activedocument()) {
    d->registerapp(cadappname);
    d->modified = true;
  }
}

}  // namespace

void cadlinkentity(entity* e, const std::string& linktext, flag textflag) {
  cadentityxdata(e, linktext, textflag, core::flagtrue, core::flagfalse, "");
}

void cadentityxdata(entity* e, const std::string& linktext, flag textflag, flag linkmode, flag removemode,
                    const std::string& libraryname) {
  // Checked before the entity is touched, so a link text worth 0 leaves neither data nor record.
  if (linkmode && core::val(linktext) == 0) return;
  if (!e) return;
  const platform::cad::xdatalist* found = appdata(static_cast<const entity*>(e));
  if (removemode) {
    if (!found) return;
    platform::cad::xdatalist kept = withname(*found);
    const std::size_t before = kept.size();
    std::erase_if(kept, [](const platform::cad::xdatum& x) { return x.text.find("HANDLE =") != std::string::npos; });
    // Writing only when something was removed keeps an unchanged drawing from being marked
    // modified.
    if (kept.size() != before) setappdata(e, kept);
    return;
  }
  platform::cad::xdatalist list = found ? withname(*found) : withname({});
  if (!linkmode) {
    list.push_back({1000, "HANDLE = " + e->handle + " - LIB = " + libraryname, 0});
    setappdata(e, list);
    return;
  }
  list.push_back({1000, linktext, 0});
  setappdata(e, list);
  auto& links = ca.calloutlinks;
  // Slot 0 stays unused. A blank last slot is filled; otherwise a new one is added, so linking the
  // same entity twice leaves two records.
  if (links.size() < 2) links.resize(2);
  if (!core::isblanktext(links.back().handle)) links.emplace_back();
  calloutlinkrecord& r = links.back();
  // The stored handle is exactly eight characters, so 2F is followed by six blanks and must be
  // trimmed before comparing.
  r.handle = core::padright(core::left(e->handle, 8), 8);
  r.callno = core::clng32(core::val(linktext));
  r.textflag = textflag;
}

void cadreadcalloutxdata(const entity* e, std::string& othertext, std::string& handletext) {
  othertext.clear();
  handletext.clear();
  if (!e) return;
  const platform::cad::xdatalist* list = appdata(e);
  if (!list) return;
  for (const auto& x : *list) {
    if (x.code != 1000) continue;
    // Any text containing HANDLE counts as a library mark; later items overwrite earlier ones.
    if (x.text.find("HANDLE") != std::string::npos)
      handletext = x.text;
    else
      othertext = x.text;
  }
}

}  // namespace cad
