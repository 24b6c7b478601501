// Reading a DXF drawing's objects: layouts, groups, dictionaries of application data, and what
// the drawing names by handle, as the read made it.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/caddxfreader.h"

namespace platform::cad::dxf {

// Runs in two steps: a leader's link to its note is first moved to the handle the note now has,
// then the handles in the kept dimension styles and linetypes become names, taken from the tables
// gathered while reading.
void groupreader::resolvehandles() {
  for (const std::string& h : annotated_)
    if (entity* e = doc_.byhandle(h)) {
      // A link that already reaches a note stays. The moved handles are asked only when it does
      // not, since an entity of another kind may now hold the number the note had in the file.
      if (const entity* note = doc_.bykey(e->annotation); note && isnote(*note)) continue;
      if (const auto it = movedhandles_.find(e->annotation); it != movedhandles_.end()) e->annotation = it->second;
    }
  auto resolve = [&](dxfrecord& r, bool dimstyle) {
    std::vector<dxfgroup> out;
    out.reserve(r.groups.size());
    for (dxfgroup& g : r.groups) {
      const std::map<std::string, std::string>* names = nullptr;
      // Code 340 is looked up among the text styles in both kinds of record, but 341 to 347 only
      // in a dimension style. With names left null the group passes through as read.
      if (g.code == 340) names = &stylehandles_;
      else if (dimstyle && g.code >= 341 && g.code <= 344) names = &recordhandles_;
      else if (dimstyle && g.code >= 345 && g.code <= 347) names = &linetypehandles_;
      if (names) {
        const auto it = names->find(upperhandle(g.value));
        // A handle with no known name takes its whole group out of the record, so no raw file
        // handle stays behind under these codes.
        if (it == names->end()) continue;
        g.value = it->second;
      }
      out.push_back(std::move(g));
    }
    r.groups = std::move(out);
  };
  for (dxfrecord& r : doc_.keptdimstyles) resolve(r, true);
  for (dxfrecord& r : doc_.keptlinetypes) resolve(r, false);
}

// What a leader may be tied to. The kept record is tested for null before its type is read, as an
// entity need not have one.
bool groupreader::isnote(const entity& e) {
  return e.kind == entitykind::mtext || e.kind == entitykind::blockref ||
         (e.kind == entitykind::kept && e.kept && e.kept->type == "TOLERANCE");
}

// Stores the object now in groups_ under its handle. Only the first n groups are searched for that
// handle, and the first code 5 with a value wins.
void groupreader::keepobject(std::size_t n) {
  std::string handle;
  for (std::size_t i = 0; i < n && handle.empty(); ++i)
    if (groups_[i].first == 5) handle = upperhandle(groups_[i].second);
  // The handle is the key of objects_, so an object without one could never be found again and is
  // dropped.
  if (handle.empty()) return;
  // The first dictionary with a handle is taken as the root that resolveobjects and
  // keepnamedobjects start from, so objects must arrive here in file order.
  if (rootdictionary_.empty() && type_ == "DICTIONARY") rootdictionary_ = handle;
  if (type_ == "DICTIONARY" || type_ == "XRECORD" || type_ == "GROUP" || type_ == "LAYOUT" || type_ == "DICTIONARYVAR") {
    objects_.emplace(handle, fileobject{std::string(type_), keptgroups(type_)});
    return;
  }
  // Any other object (a style, a definition an entity may name): its groups as read but its
  // handle and its owner (the save gives those), its reactors first.
  std::vector<dxfgroup> kept;
  // These three decide what is still header: marked turns true at the first subclass marker (code
  // 100), and from there on a 330 is the object's own data. With 5 "2A", 330 "1F", 100, 330 "3B",
  // only the 100 and the last 330 are kept.
  bool owner = false, marked = false, handled = false;
  for (std::size_t i = 0; i < groups_.size(); ++i) {
    const auto& [gc, v] = groups_[i];
    if (gc == 102 && v == "{ACAD_REACTORS" && !marked) {
      std::vector<dxfgroup> reactors{{102, std::string(v)}};
      // Moves i itself on to the closing brace, so the outer loop goes on behind the list. If the
      // brace is missing the scan ends with the groups, and a closing one is added all the same.
      for (++i; i < groups_.size() && !(groups_[i].first == 102 && groups_[i].second == "}"); ++i)
        if (groups_[i].first == 330) reactors.push_back({330, std::string(groups_[i].second)});
      reactors.push_back({102, "}"});
      kept.insert(kept.begin(), reactors.begin(), reactors.end());
      continue;
    }
    if (applicationgroups(i)) continue;
    if (gc == 5 && !handled) {
      handled = true;
      continue;
    }
    if (gc == 330 && !owner && !marked) {
      owner = true;
      continue;
    }
    if (gc == 100) marked = true;
    kept.push_back({gc, std::string(v)});
  }
  objects_.emplace(handle, fileobject{std::string(type_), std::move(kept)});
}

// Pairs each name (code 3) with the handle after it (350 or 360), in file order. Clearing named
// lets one name take one handle: 3 "A", 350 "1F", 350 "20" gives only A with 1F. A name followed
// by another name is replaced by it.
std::vector<std::pair<std::string, std::string>> groupreader::entries(const fileobject& o) {
  std::vector<std::pair<std::string, std::string>> out;
  std::string name;
  bool named = false;
  for (const dxfgroup& g : o.groups) {
    if (g.code == 3) name = g.value, named = true;
    else if ((g.code == 350 || g.code == 360) && named) out.emplace_back(name, upperhandle(g.value)), named = false;
  }
  return out;
}

// Turns a handle from the file into the one its entity has now, or into an empty string when no
// model or paper space entity answers to it.
std::string groupreader::entityhandle(std::string_view v) const {
  // Leading zeros go, so "002F" is looked up as "2F"; the last digit stays, which leaves "0" as it
  // is.
  std::string h = upperhandle(v);
  while (h.size() > 1 && h.front() == '0') h.erase(0, 1);
  // Moved handles come first: the file's number may by now belong to a different entity, which the
  // later test would accept.
  if (const auto it = movedhandles_.find(h); it != movedhandles_.end()) return it->second;
  return doc_.bykey(h) || paperhandles_.count(h) ? h : std::string();
}

// The order of the steps matters. Paper space handles are settled before group members are looked
// up, entities are in their final lists before dictionaries are hung on them, and renumber comes
// last because it replaces the file handles the other steps read.
void groupreader::resolveobjects() {
  // A paper space's block reference to a block the file does not hold (a paper space's block
  // may name one defined after it) is left out now that every block is read: the save could
  // not write it.
  const auto unplaced = [&](const entity& e) {
    if (e.kind != entitykind::blockref || doc_.block(e.blockname)) return false;
    // The handle is forgotten with the entity, so that no group or pointer resolves to a reference
    // that is gone. A handle beginning with "~" is a placeholder and is passed over here.
    if (!e.handle.empty() && e.handle.front() != '~') paperhandles_.erase(e.handle);
    return true;
  };
  std::erase_if(doc_.paperspace, unplaced);
  for (auto& [block, list] : paperblocks_) std::erase_if(list, unplaced);
  // A paper space entity's handle the model space holds as well is given anew by the save; the
  // handles the program gives from now on come after every one kept.
  std::uint32_t top = 0;
  const auto own = [&](std::vector<entity>& list) {
    for (entity& e : list) {
      if (e.handle.empty() || e.handle.front() == '~') continue;
      if (doc_.bykey(e.handle)) {
        paperhandles_.erase(e.handle);
        // A copy, because the entity's own handle is about to be replaced.
        const std::string file = e.handle;
        placehold(e, file);
      } else {
        top = std::max<std::uint32_t>(top, static_cast<std::uint32_t>(handlenumber(e.handle)));
      }
    }
  };
  own(doc_.paperspace);
  for (auto& [block, list] : paperblocks_) own(list);
  // With a highest kept handle of 2F and a next one of 2A, the seed becomes 30. The test against
  // FFFFFFFF keeps top + 1 from wrapping round to zero.
  if (top >= handlenumber(doc_.nexthandle()) && top < 0xFFFFFFFFu) doc_.sethandleseed(top + 1);
  // The paper space's entities without a handle of their own get one now, above every kept
  // one; what the file named them by (a paper space leader's note) follows.
  const auto give = [&](std::vector<entity>& list) {
    for (entity& e : list) {
      if (e.handle.empty() || e.handle.front() != '~') continue;
      // The digits behind "~" are an index into unhandled_, which holds the handle the file used:
      // "~12" looks at entry 12. An empty entry means there is nothing to map from.
      const std::size_t index = static_cast<std::size_t>(std::stoul(e.handle.substr(1)));
      // n follows the seed while numbers held in the model or in a paper space are stepped over.
      std::uint32_t n = static_cast<std::uint32_t>(handlenumber(doc_.nexthandle()));
      while (doc_.bykey(doc_.nexthandle()) || paperhandles_.count(doc_.nexthandle())) doc_.sethandleseed(++n);
      e.handle = doc_.nexthandle();
      // The number is recorded in paperhandles_ only, so the seed has to be moved past it by hand
      // or the next entity would be offered it again.
      doc_.sethandleseed(n + 1);
      paperhandles_.insert(e.handle);
      if (index < unhandled_.size() && !unhandled_[index].empty()) papermoved_.emplace(unhandled_[index], e.handle);
    }
  };
  give(doc_.paperspace);
  for (auto& [block, list] : paperblocks_) give(list);
  // Runs after give has gone through every list, since a leader may stand before its note. A link
  // that already names a kept paper space handle is left alone.
  const auto relink = [&](std::vector<entity>& list) {
    for (entity& e : list)
      if (!e.annotation.empty() && !paperhandles_.count(e.annotation))
        if (const auto it = papermoved_.find(e.annotation); it != papermoved_.end()) e.annotation = it->second;
  };
  relink(doc_.paperspace);
  for (auto& [block, list] : paperblocks_) relink(list);
  // The layouts in the order of their handles' numbers (the save numbers them in its order of
  // them), so layouts of one tab order come back in the order they were saved.
  std::vector<std::pair<unsigned long, const fileobject*>> layouts;
  for (const auto& [handle, o] : objects_)
    if (o.type == "LAYOUT") layouts.emplace_back(handlenumber(handle), &o);
  // Compares numbers, not text: handle 9 comes before 10, while as strings "10" would come first.
  std::stable_sort(layouts.begin(), layouts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (const auto& [number, object] : layouts) {
    const fileobject& o = *object;
    std::string name, record;
    int order = 0;
    bool own = false, plot = false;
    std::vector<dxfgroup> page;
    for (const dxfgroup& g : o.groups) {
      // The subclass marker decides how the codes after it are read: code 1 is the layout's name
      // only under AcDbLayout, and under AcDbPlotSettings it belongs to the page. A 330 ahead of
      // both markers is therefore not taken for the block record.
      if (g.code == 100) own = g.value == "AcDbLayout", plot = g.value == "AcDbPlotSettings";
      else if (plot && g.code != 333) page.push_back(g);  // a handle (its shade plot) is the writer's
      else if (own && g.code == 1) name = g.value;
      else if (own && g.code == 71) order = integer(g.value);
      else if (own && g.code == 330) record = upperhandle(g.value);
    }
    const auto r = recordhandles_.find(record);
    // A layout without a name or a known block record is skipped. Entities of its block then stay
    // in paperblocks_ and are picked up by the loop over the leftovers below.
    if (r == recordhandles_.end() || name.empty()) continue;
    const std::string block = upper(r->second);
    // The model's layout gives only its page settings; its name and tab order are not kept.
    if (block == "*MODEL_SPACE") {
      doc_.modelpage = std::move(page);
      continue;
    }
    // Brings the tab order into the range of the 16 bit field before the cast: 0 becomes 1 and
    // 40000 becomes 32767.
    const auto tab = static_cast<std::int16_t>(std::clamp(order, 1, 32767));
    if (block == "*PAPER_SPACE") {
      doc_.papername = name;
      doc_.papertab = tab;
      doc_.paperpage = std::move(page);
      continue;
    }
    paperlayout l{name, tab, {}, std::move(page)};
    if (const auto b = paperblocks_.find(block); b != paperblocks_.end()) {
      l.entities = std::move(b->second);
      // Erased once taken, so that what remains in paperblocks_ after the loop is what no layout
      // claimed.
      paperblocks_.erase(b);
    }
    doc_.layouts.push_back(std::move(l));
  }
  // Stable, so layouts sharing a tab order keep the handle order set up above.
  std::stable_sort(doc_.layouts.begin(), doc_.layouts.end(),
                   [](const paperlayout& a, const paperlayout& b) { return a.taborder < b.taborder; });
  for (auto& [block, list] : paperblocks_) {
    if (list.empty()) continue;
    doc_.readnotes.push_back("The paper space block " + block + " belongs to no layout: its entities are kept in the layout " +
                             doc_.papername + ".");
    // Must happen before pointers to paper space entities are gathered below, as growing this
    // vector would leave them dangling.
    for (entity& e : list) doc_.paperspace.push_back(std::move(e));
  }
  const auto root = objects_.find(rootdictionary_);
  if (root != objects_.end())
    for (const auto& [name, h] : entries(root->second)) {
      const auto o = objects_.find(h);
      if (o == objects_.end()) continue;
      const std::string u = upper(name);
      if (u == "ACAD_GROUP") {
        for (const auto& [groupname, gh] : entries(o->second))
          if (const auto g = objects_.find(gh); g != objects_.end() && g->second.type == "GROUP") {
            // makegroup appends a group in every case, even one with no members left, which is why
            // back() on the next line is this group.
            makegroup(groupname, g->second);
            doc_.groups.back().handle = gh;
          }
      } else if (!u.starts_with("ACAD_") && !u.starts_with("ACDB") &&
                 (o->second.type == "XRECORD" || o->second.type == "DICTIONARYVAR")) {
        doc_.keptrootrecords.emplace_back(name, record(o->second, h));
      } else if (((!u.starts_with("ACAD_") && !u.starts_with("ACDB")) || u == "ACDBVARIABLEDICTIONARY") &&
                 o->second.type == "DICTIONARY") {
        auto records = xrecords(o->second);
        // Names are compared without regard to case, and the first dictionary with records wins;
        // an empty one is not kept and does not block a later one of the same name.
        const bool again = std::any_of(doc_.keptdictionaries.begin(), doc_.keptdictionaries.end(),
                                       [&](const auto& d) { return upper(d.first) == u; });
        if (!records.empty() && !again) {
          doc_.keptdictionaries.emplace_back(name, std::move(records));
          // A handle stored here counts as known in renumber, so pointers to the dictionary
          // survive. The variable dictionary's handle is not stored.
          if (u != "ACDBVARIABLEDICTIONARY") doc_.keptdictionaryhandles[name] = h;
        }
      }
    }
  if (!extended_.empty()) {
    // Paper space entities by handle, for the dictionaries whose owner the model does not hold.
    // The addresses stay good because the lists no longer change size from here on.
    std::map<std::string, entity*> paper;
    for (entity& e : doc_.paperspace) paper.emplace(e.handle, &e);
    for (paperlayout& l : doc_.layouts)
      for (entity& e : l.entities) paper.emplace(e.handle, &e);
    for (const auto& [h, dictionary] : extended_) {
      entity* e = doc_.byhandle(h);
      if (!e)
        if (const auto it = paper.find(h); it != paper.end()) e = it->second;
      const auto d = objects_.find(dictionary);
      if (e && d != objects_.end()) e->extension = xrecords(d->second);
    }
  }
  for (const auto& [name, dictionary] : layerdictionaries_)
    if (layer* l = doc_.findlayer(name))
      if (const auto d = objects_.find(dictionary); d != objects_.end()) l->extension = xrecords(d->second);
  // The index is checked against the followers, so a dictionary whose attribute is not there is
  // passed over.
  for (const auto& [kept, index, dictionary] : attribdictionaries_)
    if (const auto d = objects_.find(dictionary); d != objects_.end() && index < kept->followers.size())
      for (auto& [name, record] : xrecords(d->second)) kept->followers[index].entries.push_back({name, std::move(record)});
  for (const auto& [name, dictionary] : styledictionaries_)
    if (textstyle* s = doc_.style(name))
      if (const auto d = objects_.find(dictionary); d != objects_.end()) s->extension = xrecords(d->second);
  for (const auto& [block, dictionary] : recorddictionaries_) {
    const auto d = objects_.find(dictionary);
    if (d == objects_.end()) continue;
    if (block == "*MODEL_SPACE" || block == "$MODEL_SPACE") doc_.modelextension = xrecords(d->second);
    else if (blockdef* b = isspaceblock(block) ? nullptr : doc_.block(block)) b->recordextension = xrecords(d->second);
    else ++notkept_["the own dictionaries of paper space records"];
  }
  if (blocklinks_)
    doc_.readnotes.push_back("Leaders in blocks are kept without the link to their note (" + std::to_string(blocklinks_) + ").");
  if (blockdictionaries_)
    doc_.readnotes.push_back("Entities in blocks are kept without the application data of their own dictionaries (" +
                             std::to_string(blockdictionaries_) + ").");
  // Has to run before renumber: it follows raw file handles, which renumber overwrites, and it
  // fills keptobjects and listing_, which pointer needs to recognise what those handles name.
  keepnamedobjects();
  renumber();
  // Counted by renumber, so this note can only be written after it.
  if (unnamed_)
    doc_.readnotes.push_back("Handles naming what the drawing does not keep (objects of other kinds, entities of blocks) are left out (" +
                             std::to_string(unnamed_) + ").");
}

// Gives the form in which a handle is stored: empty if it names nothing kept, "0" unchanged, a
// marked name for objects and table records, a plain handle for entities. A known object "0A3"
// becomes the mark, then "O", then "A3". The kind letter tells the name spaces apart, as a layer
// and a linetype may share a name.
std::string groupreader::pointer(std::string_view v) const {
  std::string h = upperhandle(v);
  while (h.size() > 1 && h.front() == '0') h.erase(0, 1);
  if (h.empty()) return {};
  if (h == "0") return h;
  const auto mark = [](char kind, const std::string& name) { return std::string(handlemark) + kind + name; };
  if (known_.count(h)) return mark('O', h);
  if (const auto it = listing_.find(h); it != listing_.end()) return mark('K', it->second);
  if (const auto it = stylehandles_.find(h); it != stylehandles_.end()) return mark('S', it->second);
  if (const auto it = linetypehandles_.find(h); it != linetypehandles_.end()) return mark('L', it->second);
  if (const auto it = recordhandles_.find(h); it != recordhandles_.end()) return mark('B', it->second);
  if (const auto it = layerhandles_.find(h); it != layerhandles_.end()) return mark('Y', it->second);
  if (const auto it = dimstylehandles_.find(h); it != dimstylehandles_.end()) return mark('D', it->second);
  // An object given up, or an entity of a block (numbered anew by every save), names nothing
  // the save writes under that handle, even where the model now has an entity of that number.
  if (objects_.count(h) || blockhandles_.count(h)) return {};
  // As in entityhandle, the moved handles are asked before the plain ones, so a reused number does
  // not lead to the wrong entity.
  if (const auto it = movedhandles_.find(h); it != movedhandles_.end()) return it->second;
  if (const auto it = papermoved_.find(h); it != papermoved_.end()) return it->second;
  if (doc_.bykey(h) || paperhandles_.count(h)) return h;
  return {};
}

// Rewrites the pointers in a list of groups. With free set, a group naming nothing is removed;
// otherwise it stays as "0", so that the number and order of the groups hold.
void groupreader::renumber(std::vector<dxfgroup>& groups, bool free, bool viewport) {
  bool any = false;
  for (const dxfgroup& g : groups) any = any || ispointercode(g.code);
  if (!any) return;
  std::vector<dxfgroup> out;
  out.reserve(groups.size());
  // xdata is never reset, since extended data runs to the end of the record. application follows
  // the braces: a 102 beginning with "{" opens a list and any other 102 closes it.
  bool xdata = false, application = false;
  for (dxfgroup& g : groups) {
    if (g.code == 1001) xdata = true;
    // (What an application's groups name, reactors among them, is a list: one naming nothing
    // goes.)
    if (g.code == 102) application = !g.value.empty() && g.value.front() == '{';
    // (A viewport's frozen layers are kept by name already; in extended data only 1005 is a
    // handle.)
    if (!ispointercode(g.code) || (viewport && (g.code == 331 || g.code == 341)) || (xdata && g.code != 1005) ||
        (!xdata && g.code == 1005) || g.value.starts_with(handlemark)) {
      // A value already carrying the mark also passes here, so a record reached a second time does
      // not have its names looked up as handles.
      out.push_back(std::move(g));
      continue;
    }
    std::string p = pointer(g.value);
    if (p.empty()) {
      ++unnamed_;
      // Lists and extended data lose the group even when free is false.
      if (free || application || g.code == 1005) continue;
      p = "0";
    }
    g.value = std::move(p);
    out.push_back(std::move(g));
  }
  groups = std::move(out);
}

// In extended data only code 1005 is looked up, and one that names nothing is removed and counted.
void groupreader::renumber(std::map<std::string, xdatalist>& xdata) {
  for (auto& [app, list] : xdata)
    std::erase_if(list, [&](xdatum& x) {
      if (x.code != 1005 || x.text.starts_with(handlemark)) return false;
      std::string p = pointer(x.text);
      if (p.empty()) return ++unnamed_, true;
      x.text = std::move(p);
      return false;
    });
}

void groupreader::renumber(dxfrecord& r) {
  // (A draw order's entity goes in pairs with its place: one naming nothing is named as none.)
  renumber(r.groups, r.type != "SORTENTSTABLE");
  for (dxfentry& e : r.entries) renumber(e.record);
}

void groupreader::renumber(entity& e) {
  renumber(e.xdata);
  if (e.ties) {
    auto& t = ties(e);
    for (auto& x : t.vertexxdata) renumber(x);
    // Unlike a group's pointer, a reactor of "0" goes too: in a plain list of handles there is no
    // place to hold.
    std::erase_if(t.reactors, [&](std::string& h) {
      std::string p = pointer(h);
      if (p.empty() || p == "0") return ++unnamed_, true;
      h = std::move(p);
      return false;
    });
  }
  for (auto& [name, r] : e.extension) renumber(r);
  if (!e.kept) return;
  // Shared only by entities this read made of one record.
  auto& k = const_cast<keptentity&>(*e.kept);
  // Only an entity kept whole has its own groups rewritten. For the other kinds the kept record
  // matters here for its followers alone.
  if (e.kind == entitykind::kept) renumber(k.groups, false, k.type == "VIEWPORT");
  for (dxfrecord& r : k.followers) {
    renumber(r.groups, false);
    for (dxfentry& x : r.entries) renumber(x.record);
  }
}

// Works in two passes. known_ must be complete before the first pointer is looked up, because an
// object that is in objects_ but not yet known would be taken for one given up and its pointer
// lost.
void groupreader::renumber() {
  for (const document::keptobject& o : doc_.keptobjects) known_.insert(o.handle);
  for (const auto& [h, r] : doc_.keptimages) known_.insert(h);
  for (const entitygroup& g : doc_.groups)
    if (!g.handle.empty()) known_.insert(g.handle);
  for (const auto& [name, h] : doc_.keptdictionaryhandles) known_.insert(h);
  // A std::function so that it can call itself: records nest through their entries, and each inner
  // handle must be known as well.
  std::function<void(const dxfrecord&)> records = [&](const dxfrecord& r) {
    if (!r.handle.empty()) known_.insert(r.handle);
    for (const dxfentry& e : r.entries) records(e.record);
  };
  for (const auto& [name, list] : doc_.keptdictionaries)
    for (const auto& [n, r] : list) records(r);
  for (const auto& [n, r] : doc_.keptrootrecords) records(r);
  for (const dxfrecord& r : doc_.kepttables) records(r);
  // (The model space's entities in their order, as stored: most name nothing.)
  for (const entity* e : doc_.inorder())
    if (!e->xdata.empty() || e->ties || !e->extension.empty() || e->kept)
      renumber(const_cast<entity&>(*e));
  for (entity& e : doc_.paperspace) renumber(e);
  for (paperlayout& l : doc_.layouts)
    for (entity& e : l.entities) renumber(e);
  for (auto& [key, b] : doc_.blocks) {
    for (entity& e : b.entities) renumber(e);
    renumber(b.xdata);
    renumber(b.recordxdata);
  }
  for (layer& l : doc_.layers) {
    renumber(l.xdata);
    for (auto& [name, r] : l.extension) renumber(r);
  }
  for (textstyle& s : doc_.textstyles) {
    renumber(s.xdata);
    for (auto& [name, r] : s.extension) renumber(r);
  }
  for (auto& [name, r] : doc_.modelextension) renumber(r);
  for (auto& [key, b] : doc_.blocks)
    for (auto& [name, r] : b.recordextension) renumber(r);
  for (auto& [name, list] : doc_.keptdictionaries)
    for (auto& [n, r] : list) renumber(r);
  for (auto& [n, r] : doc_.keptrootrecords) renumber(r);
  // Here and for the kept objects free is false, so a pointer to nothing becomes "0" and the
  // layout of the record is unchanged.
  for (dxfrecord& r : doc_.kepttables) renumber(r.groups, false);
  for (auto& o : doc_.keptobjects) renumber(o.record.groups, false);
}

// Keeps only the listed objects that something kept really names. It starts from the groups of the
// kept entities and follows the pointers from object to object until no new one turns up.
void groupreader::keepnamedobjects() {
  // The objects the root's dictionaries of styles and definitions list, by handle: the
  // dictionary and the name.
  std::map<std::string, std::pair<std::string, std::string>> listed;
  if (const auto root = objects_.find(rootdictionary_); root != objects_.end())
    for (const auto& [dictionary, dh] : entries(root->second)) {
      const std::string u = upper(dictionary);
      if (u != "ACAD_MLINESTYLE" && u != "ACAD_MLEADERSTYLE" && u != "ACAD_TABLESTYLE" &&
          !(u.starts_with("ACAD_") && u.ends_with("DEFINITIONS")))
        continue;
      const auto d = objects_.find(dh);
      if (d == objects_.end() || d->second.type != "DICTIONARY") continue;
      // Lets pointer answer for the dictionary itself, which is stored by name and not as an
      // object.
      listing_.emplace(dh, dictionary);
      for (const auto& [name, h] : entries(d->second)) listed.emplace(h, std::pair{dictionary, name});
    }
  // The kept entities' groups (a viewport's layers are named otherwise).
  std::vector<std::vector<dxfgroup>*> lists;
  const auto of = [&](entity& e) {
    if (e.kind == entitykind::kept && e.kept && e.kept->type != "VIEWPORT")
      lists.push_back(&const_cast<keptentity&>(*e.kept).groups);
  };
  // Dereferenced without a test, so every handle in the document's order must belong to an entity.
  for (const std::string& h : doc_.order()) of(*doc_.byhandle(h));
  for (entity& e : doc_.paperspace) of(e);
  for (paperlayout& l : doc_.layouts)
    for (entity& e : l.entities) of(e);
  for (auto& [key, b] : doc_.blocks)
    for (entity& e : b.entities) of(e);
  // The listed objects they name, and those these name, kept in the order of their handles.
  std::set<std::string> kept;
  std::vector<std::string> todo;
  const auto look = [&](const std::vector<dxfgroup>& groups) {
    for (const dxfgroup& g : groups) {
      if (!ispointercode(g.code)) continue;
      std::string h = upperhandle(g.value);
      while (h.size() > 1 && h.front() == '0') h.erase(0, 1);
      if (listed.count(h) && objects_.count(h) && kept.insert(h).second) todo.push_back(h);
    }
  };
  for (const auto* l : lists) look(*l);
  while (!todo.empty()) {
    const std::string h = todo.back();
    todo.pop_back();
    look(objects_.at(h).groups);
  }
  std::vector<std::string> order(kept.begin(), kept.end());
  // The set is ordered as text, so it is sorted again by number.
  std::sort(order.begin(), order.end(), [](const std::string& a, const std::string& b) { return handlenumber(a) < handlenumber(b); });
  for (const std::string& h : order) {
    const fileobject& o = objects_.at(h);
    doc_.keptobjects.push_back({h, listed.at(h).first, listed.at(h).second, dxfrecord{o.type, o.groups, {}}});
  }
}

// Reads a dictionary's records, going down into dictionaries inside it. The set of dictionaries
// visited is shared by the whole descent, so one that contains itself ends there, and one
// reachable by two paths is read only at the first.
std::vector<std::pair<std::string, dxfrecord>> groupreader::xrecords(const fileobject& dictionary, std::set<const fileobject*>* within) {
  std::set<const fileobject*> top;
  if (!within) within = &top;
  within->insert(&dictionary);
  std::vector<std::pair<std::string, dxfrecord>> out;
  for (const auto& [name, h] : entries(dictionary)) {
    const auto r = objects_.find(h);
    if (r == objects_.end()) continue;
    if (r->second.type == "XRECORD" || r->second.type == "DICTIONARYVAR" || r->second.type == "SORTENTSTABLE") {
      // Entries of other types are left out without a count or a note.
      out.emplace_back(name, record(r->second, h));
    } else if (r->second.type == "DICTIONARY" && !within->count(&r->second) && within->size() < 64) {
      // Carries its own handle, which renumber collects so that pointers to the inner dictionary
      // still resolve. It is kept even when it holds no records.
      dxfrecord inner{"DICTIONARY", {}, {}, h};
      for (auto& [n, record] : xrecords(r->second, within)) inner.entries.push_back({n, std::move(record)});
      out.emplace_back(name, std::move(inner));
    }
  }
  return out;
}

// Builds a group from its object, its members in file order. It relies on the paper space handles
// being final, since entityhandle gives the handle each member has now; a member that resolves to
// nothing is left out.
void groupreader::makegroup(const std::string& name, const fileobject& o) {
  entitygroup g;
  g.name = name;
  for (const dxfgroup& x : o.groups) {
    if (x.code == 300) g.description = x.value;
    else if (x.code == 71) g.selectable = integer(x.value) != 0;
    else if (x.code == 340)
      if (std::string h = entityhandle(x.value); !h.empty()) g.members.push_back(std::move(h));
  }
  doc_.groups.push_back(std::move(g));
}

}  // namespace platform::cad::dxf
