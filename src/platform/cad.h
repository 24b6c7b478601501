#pragma once
// The drawing the program draws its callouts, bending shapes and structures into: an in-process
// CAD document in place of an outside CAD application. A document holds the model space's
// entities in drawing order, each with a handle (hexadecimal text, unique in the document and
// kept through a save and an open), its layer and colour, its geometry and the extended data of
// registered applications; the layers, text styles, system variables and named selection sets.
// Documents are saved and opened as DXF (R2000); a drawing from another CAD program (R12 to
// R2018) keeps what the program does not model as it was read (entitykind::kept). Picks
// (points, entities, windows) go through a picker: the drawing window on screen, a script in
// tests.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/files.h"
#include "platform/programthread.h"
#include "platform/seam.h"

namespace platform::cad {

struct point {
  double x = 0, y = 0, z = 0;
  bool operator==(const point&) const = default;
};

enum class entitykind { line, arc, lwpolyline, polyline, polyline3d, circle, ellipse, text, mtext, leader, blockref, face3d, attribute, xref, kept };

// A group of a DXF file as read: its code and its value's text.
struct dxfgroup {
  int code = 0;
  std::string value;
};
// A record that belongs to an entity (a VERTEX of a polyline, an ATTRIB of a block reference),
// kept as read: its type and its groups after the type, the handle and the owner.
struct dxfentry;
struct dxfrecord {
  std::string type;
  std::vector<dxfgroup> groups;
  // A DICTIONARY kept among the records of another: its own entries, by name.
  std::vector<dxfentry> entries;
  // The handle its file gave it, by which what names it finds it in the save (empty: none).
  std::string handle;
};
struct dxfentry {
  std::string name;
  dxfrecord record;
};
// What the program does not model of an entity from another CAD program, kept as read so a
// save writes it back unchanged: its DXF type and groups (after the type, handle and owner;
// the layer as the entity's layer; the subclass markers of an R2000 file even when it came
// from an R12 file), and the records that follow it up to its SEQEND. The entity's points are
// what the window draws of it: `strokes` gives how many of them each stroke takes (one: a dot).
struct keptentity {
  std::string type;
  std::vector<dxfgroup> groups;
  std::vector<dxfrecord> followers;
  std::vector<std::uint32_t> strokes;
  bool shown = false;  // the window draws it (its strokes, or a dimension's block)
};

// One item of extended data: DXF group code (1000 text, 1002 brace, 1040 real, 1070 16-bit,
// 1071 32-bit) and its value.
struct xdatum {
  std::int16_t code = 1000;
  std::string text;
  double number = 0;
  bool operator==(const xdatum&) const = default;
};
using xdatalist = std::vector<xdatum>;

// What a drawing from elsewhere ties an entity to beyond its own groups, kept apart (most
// entities have none): the extended data of each vertex of a polyline (empty: none), and what is
// told when it changes (its reactors: an associative hatch it bounds, a group it is in), by
// handle as the read made it. A copy of an entity is told of nothing.
struct entityties {
  std::vector<std::map<std::string, xdatalist>> vertexxdata;
  std::vector<std::string> reactors;
};

struct entity {
  std::string handle;
  entitykind kind = entitykind::line;
  std::int32_t color = 256;  // 256 by layer, 0 by block, 1..255 the colour numbers
  std::string layer = "0";
  bool visible = true;
  // Lines: start and end. Polylines and leaders: the vertices. Circles, arcs and ellipses: the
  // centre. Texts and block references: the insertion point.
  std::vector<point> points;
  std::vector<double> bulges;                  // polylines: one a vertex (0 straight)
  std::vector<double> startwidths, endwidths;  // polylines: one a vertex
  double constantwidth = 0;
  bool closed = false;
  // Texts: the string, its style, height, rotation (radians), width factor and second point.
  std::string text, style = "Standard";
  double height = 0, rotation = 0, scalefactor = 1;
  point alignment;
  std::int16_t halign = 0, valign = 0;
  // TEXT: its letters' slant (radians) and its generation flags (2 backwards, 4 upside down),
  // written back as read.
  double oblique = 0;
  std::int16_t generation = 0;
  // Circles and arcs: radius and angles (radians). Ellipses: the major axis from the centre,
  // the minor-to-major ratio and the parameters.
  double radius = 0, startangle = 0, endangle = 0;
  point majoraxis;
  double ratio = 1;
  std::string blockname;  // block references: the block, its X, Y and Z scale (and rotation)
  point scale{1, 1, 1};
  // Block references placed as an array (a CAD application's MINSERT): columns x rows copies,
  // the columns and rows apart by their spacings along the reference's turned axes (not
  // scaled); 1 x 1 is one plain reference.
  std::int16_t columns = 1, rows = 1;
  double columnspacing = 0, rowspacing = 0;
  double arrowsize = 0;   // leaders
  // Leaders: 0 straight without arrow, 1 spline without arrow, 2 straight with arrow, 3 spline
  // with arrow (the CAD applications' leader types).
  std::int16_t leadertype = 2;
  // Leaders: the handle of the note (an MTEXT of the model space) the leader points at, whose
  // moves move it in other CAD programs; empty for none.
  std::string annotation;
  // Leaders: what the note is (0 an MTEXT, 1 a TOLERANCE, 2 a block reference).
  std::int16_t annotationtype = 0;
  // The plane the entity lies in, as the direction it faces (its extrusion); (0, 0, 1) the
  // drawing's own. Other CAD programs keep a mirrored circle, arc, polyline, text or block
  // reference in the plane that faces down, (0, 0, -1), in that plane's coordinates; the
  // document holds it in the drawing's (world) coordinates like every other entity, so its
  // edits, boxes and picture need nothing of it, and the file's reader and writer turn it.
  point extrusion{0, 0, 1};
  // What a drawing from elsewhere gives an entity of its own, written back as read: its
  // linetype (empty: its layer's), that linetype's scale, its lineweight in hundredths of a
  // millimetre (-1 its layer's, -2 its block's, -3 the default), a colour of its own (0xRRGGBB,
  // over the colour number; -1 none), its transparency as the file writes it (-1 its layer's)
  // and its thickness.
  std::string linetype;
  double linetypescale = 1;
  std::int16_t lineweight = -1;
  std::int32_t truecolor = -1, transparency = -1;
  double thickness = 0;
  std::map<std::string, xdatalist> xdata;
  // What a drawing from elsewhere ties it to beyond its groups (none for most entities).
  std::shared_ptr<const entityties> ties;
  // Application data in the entity's own dictionary (its extension dictionary): the records
  // (XRECORDs) by their names, what they name by handle as the document's handles.
  std::vector<std::pair<std::string, dxfrecord>> extension;
  // entitykind::kept: the entity as read (its block, for a dimension, in blockname). A block
  // reference: its ATTRIB records in followers.
  std::shared_ptr<const keptentity> kept;
};

// A swept bar (a solid bar: a circle swept along a path) is kept as its path, a 3-D polyline
// (or the polyline it was swept along), carrying its profile's radius as one real (1040) in the
// extended data of sweptbarapp; the DXF file keeps it so, and the window draws the path as wide
// as the bar.
inline const std::string sweptbarapp = "TRILKSWEEP";
// The profile radius of a swept bar; 0 for any other entity.
double sweptbarradius(const entity& e);

// A block definition: entities drawn about the base point, placed in the drawing by block
// references (entitykind::blockref), each scaled, turned and moved to its insertion point.
struct blockdef {
  std::string name;  // "*" first: an anonymous block (a dimension's, say)
  point base;
  std::vector<entity> entities;  // their handles are given when the file is written
  // What a drawing from elsewhere gives a block, written back as read: its flags (1 anonymous,
  // 2 with attribute definitions, 4 an external reference, 8 an overlay, 16 of one), the path
  // of the drawing an external reference names, and the extended data of the definition and
  // of its record in the table of blocks.
  std::int16_t flags = 0;
  std::string xrefpath;
  std::map<std::string, xdatalist> xdata, recordxdata;
  // Its description (the BLOCK's group 4) and what its record gives beyond its name (its units,
  // whether it may be exploded, whether it scales uniformly), as read.
  std::string description;
  std::vector<dxfgroup> recordgroups;
  // The records of its record's own dictionary (application data), as read.
  std::vector<std::pair<std::string, dxfrecord>> recordextension;
};

// An entity of a block as a reference to the block places it in the drawing.
entity placedblockentity(const entity& reference, const blockdef& block, const entity& inner);
// The copies a block reference places (columns x rows of an array, at least 1), and the plain
// reference that places one of them (column and row from 0).
std::int32_t insertcopies(const entity& reference);
entity insertcopy(const entity& reference, std::int32_t column, std::int32_t row);

struct layer {
  std::string name;
  std::int32_t color = 7;
  bool on = true;
  std::string linetype;  // empty: continuous
  // What a drawing from elsewhere gives a layer, written back as read: frozen and locked (apart
  // from off), a colour of its own (0xRRGGBB, over the colour number; -1 none), its lineweight
  // in hundredths of a millimetre (-3 the default), whether it is plotted, its extended data (its
  // transparency among them) and the records (XRECORDs) of its own dictionary.
  bool frozen = false, locked = false, plotted = true;
  // Its other flags as read: 16 of an external drawing ("X|Y", the layer Y of the drawing X),
  // 32 that drawing found, 2 frozen in new viewports.
  std::int16_t otherflags = 0;
  std::int32_t truecolor = -1;
  std::int16_t lineweight = -3;
  std::map<std::string, xdatalist> xdata;
  std::vector<std::pair<std::string, dxfrecord>> extension;
};

// A paper space layout after the first: its name, its place among the layouts' tabs and its
// entities, kept as read and written back (the program draws none).
struct paperlayout {
  std::string name;
  std::int16_t taborder = 2;
  std::vector<entity> entities;
  // Its page (the plot settings: paper size, margins, scale) as read, written back; empty for
  // the writer's own.
  std::vector<dxfgroup> page;
};

// A group of entities (a CAD program's GROUP): named, or anonymous ("*A1"), its members by
// handle in their order. An entity the program erases leaves every group it was in.
struct entitygroup {
  std::string name;
  std::string description;
  bool selectable = true;
  std::vector<std::string> members;
  std::string handle;  // the one its file gave it (its members' reactors name it by that)
};

struct textstyle {
  std::string name;
  double height = 0;      // 0: the height is asked for each text
  double lastheight = 2.5;
  double widthfactor = 1;
  std::string font = "txt";
  // What a drawing from elsewhere gives a style, written back as read: its big font file, its
  // letters' slant (degrees), its flags (1 shapes, 4 vertical), its generation flags (2
  // backwards, 4 upside down) and its extended data (a TrueType font's family among them).
  std::string bigfont;
  double oblique = 0;
  std::int16_t flags = 0, generation = 0;
  std::map<std::string, xdatalist> xdata;
  // The records of its own dictionary (application data), as read.
  std::vector<std::pair<std::string, dxfrecord>> extension;
};

using sysvalue = std::variant<std::int32_t, double, std::string>;

// A variable of a drawing's header as read: its name (after the "$", as the file spells it),
// its groups, and the value the read gave the document's variable of that name (sysvars). It is
// written back as read unless the program has set the variable since.
struct headervariable {
  std::string name;
  std::vector<dxfgroup> groups;
  sysvalue read;
};

struct bbox {
  point min, max;
};

class document {
 public:
  explicit document(std::string name = "Drawing1.dxf");
  document(const document& other);
  document& operator=(const document& other);
  document(document&&) noexcept = default;
  document& operator=(document&&) noexcept = default;

  std::string name;  // file name shown for the document
  std::string path;  // where it was last opened or saved; empty for a new document
  bool modified = false;
  bool readonly = false;  // opened read-only, or its file cannot be written

  // --- entities ---
  // Adds at the end of model space with a new handle; returns the stored entity.
  entity& add(entity e);
  // Room for n entities in all (a reader that knows about how many will come).
  void reserve(std::size_t n);
  entity* byhandle(const std::string& handle);  // case and blanks ignored; nullptr when absent
  const entity* byhandle(const std::string& handle) const;
  bool erase(const std::string& handle);
  const std::vector<std::string>& order() const { return order_; }  // handles in drawing order
  // The entity of a handle exactly as order() gives it (no case or blanks to mend); nullptr
  // when absent.
  const entity* bykey(const std::string& key) const {
    std::uint32_t n = 0;
    if (!keynumber(key, n)) return nullptr;
    const auto it = entities_.find(n);
    return it == entities_.end() ? nullptr : &it->second;
  }
  std::size_t count() const { return order_.size(); }
  // The entities in drawing order (as order() names them).
  const std::vector<const entity*>& inorder() const { return ordered_; }
  // The paper space's entities (its first layout's, named papername), kept as read and written
  // back (the program draws none), and the layouts after the first in their tabs' order. Each
  // keeps the handles its entities were read with.
  std::vector<entity> paperspace;
  std::string papername = "Layout1";
  // The paper space layout's tab and page as read (an empty page: the writer's own).
  std::int16_t papertab = 1;
  std::vector<dxfgroup> paperpage, modelpage;  // and the model space's
  // The records of the model space's own dictionary as read: its draw order (SORTENTSTABLE:
  // what stands behind what, by handle) and application data.
  std::vector<std::pair<std::string, dxfrecord>> modelextension;
  std::vector<paperlayout> layouts;
  // The groups of the drawing, and its application data kept in dictionaries of their own under
  // the drawing's root dictionary (each dictionary's records, XRECORDs, by name).
  std::vector<entitygroup> groups;
  std::vector<std::pair<std::string, std::vector<std::pair<std::string, dxfrecord>>>> keptdictionaries;
  // The handles their file gave those dictionaries, by their names (what names one finds it).
  std::map<std::string, std::string> keptdictionaryhandles;
  // Records (XRECORDs, variables) the root dictionary lists itself, by name.
  std::vector<std::pair<std::string, dxfrecord>> keptrootrecords;
  // The CLASSES of a file from elsewhere (the kinds its kept entities are of), and the image
  // definitions its images name (by the handle the file gave them), written back.
  std::vector<dxfrecord> keptclasses;
  std::vector<std::pair<std::string, dxfrecord>> keptimages;
  // The dimension styles and linetypes of a drawing from elsewhere (other than the linetypes
  // every save writes), kept as read and written back; what they name by handle (a text style,
  // a block, a linetype) they hold by its name.
  std::vector<dxfrecord> keptdimstyles, keptlinetypes;
  // The author's named views, user coordinate systems and viewport setups (VIEW, UCS and VPORT
  // records other than the active viewport) and text styles of shape files (no name of their
  // own), kept as read; what they name by handle as the read made it.
  std::vector<dxfrecord> kepttables;
  // The objects of a drawing from elsewhere its kept entities name (a multiline's style, a
  // multileader's, an underlay's definition): the handle the file gave each, the root
  // dictionary that lists it and its name there, and its groups (what they name by handle as
  // the read made it). Written back with handles of the save's, every reference renumbered.
  struct keptobject {
    std::string handle, dictionary, name;
    dxfrecord record;
  };
  std::vector<keptobject> keptobjects;
  // A copy of the entity with a new handle (and no extended data of its own? kept, as CAD
  // copies keep them); empty when the handle is absent.
  std::string copy(const std::string& handle);
  // Each false (the entity left as it was) where the move cannot be made exactly: a rotation
  // or a scale of a kind kept as read, a translation of one whose groups the program does not
  // know. A block reference takes its attributes along; a kept dimension gets a block of its
  // own, moved with it.
  bool move(entity& e, const point& from, const point& to);
  bool rotate(entity& e, const point& base, double radians);
  bool scale(entity& e, const point& base, double factor);
  // A mirrored copy about the line through a and b; returns its handle (empty for a kind kept as
  // read, which is not mirrored).
  std::string mirror(const std::string& handle, const point& a, const point& b);
  std::optional<bbox> boundingbox(const entity& e) const;

  // --- tables ---
  std::vector<layer> layers;
  std::vector<textstyle> textstyles;
  std::string activestyle = "Standard";
  textstyle* style(const std::string& name);
  layer* findlayer(const std::string& name);
  layer& addlayer(const std::string& name);
  // Layer and style names a CAD application accepts: not empty, at most 255 characters, none
  // of < > / \ " : ; ? * | = ` and no control character. A name it refuses is never added as
  // it is: addlayer, addstyle and addblock (and the lookups) take it as tablename gives it.
  static bool validtablename(const std::string& name);
  // Whether a name is of the form of a record an external drawing brings ("X|Y": the record Y
  // of the drawing X, each part an accepted name).
  static bool dependentname(const std::string& name);
  // The names (upper case) of the records an external drawing brought (read with its flag): kept
  // as they are, "|" and all, where tablename would change them.
  std::set<std::string> dependentnames;
  // A layer's or style's name as the drawing keeps it: one of dependentnames as it is, any other
  // as tablename gives it.
  std::string namefor(const std::string& name) const;
  // The allowed name for a name: each forbidden or control character an underscore, cut to
  // 255 bytes (whole characters), "_" for an empty one. The same name always gives the same.
  // A block's leading "*" (an anonymous block) is kept.
  static std::string tablename(const std::string& name);
  static std::string blockname(const std::string& name);
  textstyle& addstyle(const std::string& name);
  std::vector<std::string> registeredapps = {"ACAD"};
  void registerapp(const std::string& name);

  // The drawing's variables by upper-case name: those of the header as read, and those the
  // program sets (written in the header too, the application's state CMDACTIVE apart).
  std::map<std::string, sysvalue> sysvars;
  std::vector<headervariable> header;
  std::optional<sysvalue> getvariable(const std::string& name) const;
  void setvariable(const std::string& name, sysvalue value);

  // --- block definitions, by name (case ignored) ---
  std::map<std::string, blockdef> blocks;  // by upper-case name
  blockdef* block(const std::string& name);
  const blockdef* block(const std::string& name) const;
  // The block of that name (as blockname gives it), added empty when missing; nullptr for an
  // empty name or a space's own (*Model_Space, *Paper_Space).
  blockdef* addblock(const std::string& name);

  // What the reader changed or could not show (a name the DXF forbids, kinds kept but not
  // drawn), for the detailer, told once by the window (readnotestold).
  std::vector<std::string> readnotes;
  bool readnotestold = false;

  // --- selection sets ---
  std::map<std::string, std::vector<std::string>> selectionsets;
  std::vector<std::string>& selectionset(const std::string& name);  // added when missing
  // Entities wholly inside the window, or crossing it as well.
  std::vector<std::string> inwindow(const point& a, const point& b, bool crossing) const;
  std::vector<std::string> withxdata(const std::string& app) const;

  // The next handle a new entity gets (hexadecimal, upper case).
  std::string nexthandle() const;
  void sethandleseed(std::uint32_t seed) { seed_ = seed; }

 private:
  // By handle, as its number: every handle in the table is a hexadecimal number of 32 bits
  // written in upper case without leading zeros (handlekey), so the text and the number name
  // each other. Only looked up, never walked (order_ gives the drawing order), so a hashed
  // table: every entity of a save or an open is found by its handle.
  std::unordered_map<std::uint32_t, entity> entities_;
  // The number of a handle written as the table's keys are; false for any other text.
  static bool keynumber(const std::string& key, std::uint32_t& n);
  std::vector<std::string> order_;
  std::vector<const entity*> ordered_;  // the same, as the entities (their nodes never move)
  std::uint32_t seed_ = 0x100;
};

// DXF R2000 with the handles, layers, text styles, registered applications and extended data,
// written whole through one checked write (a failure, a full disk say, keeps the old file and
// names the drawing). dxftext is the file's text.
fileresult savedxf(const document& doc, const std::string& winpath);
std::string dxftext(const document& doc);
// A DXF file into a new document (the handles as the file gives them). A file that is no whole
// DXF file, or that claims more items than it holds, is refused with its name; no failure of
// the parser leaves it. opendxftext reads the text of a file of that name.
fileresult opendxf(const std::string& winpath, document& doc);
fileresult opendxftext(std::string_view text, const std::string& winpath, document& doc);

// A pick the application could not complete (not a cancel): its error description. Pickers
// throw it; the drawing layer decides whether to ask again.
struct pickfailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Picks in the drawing. Each answers nothing when the user cancelled.
class picker {
 public:
  virtual ~picker() = default;
  virtual std::optional<point> getpoint(document& doc, const std::string& prompt, const point* base) = 0;
  // The entity picked and the point it was picked at.
  virtual std::optional<std::pair<std::string, point>> getentity(document& doc, const std::string& prompt) = 0;
  // Entities chosen on the screen (window, crossing or one by one), in the order chosen.
  virtual std::optional<std::vector<std::string>> select(document& doc, const std::string& prompt) = 0;
  virtual void prompt(const std::string& text) = 0;  // the command line
  virtual void regenerate(document&) {}
  // The point an object snap of that mode (the OSMODE bits) takes the picked point to; the
  // point itself when nothing is near.
  virtual point snap(document&, const point& p, std::int32_t /*osmode*/) { return p; }
};

// A scripted picker: answers from queues; an empty queue answers as a cancel. What was asked
// and written on the command line is kept.
class scriptpicker : public picker {
 public:
  std::vector<std::optional<point>> points;
  std::vector<std::optional<std::pair<std::string, point>>> entities;
  std::vector<std::optional<std::vector<std::string>>> selections;
  // Failures raised (as pickfailure) by the next point picks, before the queue is answered.
  std::vector<std::string> pointfailures;
  // Where a snap takes a point: the first entry whose first point is the picked one.
  std::vector<std::pair<point, point>> snaps;
  std::vector<std::string> transcript;
  std::optional<point> getpoint(document& doc, const std::string& prompt, const point* base) override;
  std::optional<std::pair<std::string, point>> getentity(document& doc, const std::string& prompt) override;
  std::optional<std::vector<std::string>> select(document& doc, const std::string& prompt) override;
  void prompt(const std::string& text) override;
  point snap(document& doc, const point& p, std::int32_t osmode) override;
};

struct application;
application& app();

// The kind of an entity as a DXF file names it (a kept one's as read).
std::string dxfkind(const entity& e);
// What an edit (a "library import", a "copy") could not move exactly: the kinds, each with how
// many, told in the drawing's notes and on the command line; nothing when everything moved.
void tellnotmoved(document& doc, const std::map<std::string, int>& kinds, const std::string& edit);

// The application: its documents, the active one, and the picker in use.
struct application {
  std::vector<std::shared_ptr<document>> documents;
  std::shared_ptr<document> active;
  bool visible = false;
  std::string caption = "TrilkCAD drawing";
  std::shared_ptr<picker> picks = std::make_shared<scriptpicker>();
  // The window on screen as the program places it (state 1 normal, 2 minimized, 3 maximized;
  // a width of 0 leaves the window's own).
  int windowleft = 0, windowtop = 0, windowwidth = 0, windowstate = 1;
  // Brings the window whose title is the caption, or else one whose title begins with it, to
  // the front; false when none does. Filled by the drawing window; without a screen the
  // application's window is there exactly while it is visible.
  seam<bool(const std::string& caption)> activatewindow{"platform::cad::app.activatewindow",
                                                       [](const std::string&) { return app().visible; }};
  // Tells the window on screen, when there is one, to show the application's state again
  // (visibility, place, the active document): a listener, none while nothing shows it.
  std::function<void()> changed;
  // The view zoomed to a window of the drawing (lower left, upper right): kept here, counted
  // so the window on screen takes each new zoom, and told at once.
  std::optional<bbox> zoomedwindow;
  std::uint32_t zoomcount = 0;
  void zoomwindow(const point& lowerleft, const point& upperright) {
    zoomedwindow = bbox{lowerleft, upperright};
    ++zoomcount;
    notify();
  }
  bool activate(const std::string& caption) { return activatewindow(caption); }
  // The window on screen is a widget: only the program's thread tells it.
  void notify() {
    if (changed && programthreadonly("the drawing window")) changed();
  }
  std::shared_ptr<document> add(const std::string& name);
  // The document of that name (ignoring case), or nullptr.
  std::shared_ptr<document> byname(const std::string& name) const;
  std::shared_ptr<document> open(const std::string& winpath, fileresult& result);
  void close(const std::shared_ptr<document>& doc);
};

application& app();
// The application back to its start, the finder below included (tests).
void resetapp();

// What a lookup of a drawing application by class name gives: the application, or the error's
// number (13: not the expected interface) and description.
struct applicationlookup {
  platform::cad::application* application = nullptr;
  std::int32_t error = 0;
  std::string description;
};
// The running application of the class, or (create) a new one: the program's own drawing
// application, always there, unless a test set a finder of its own.
applicationlookup findapplication(const std::string& classname, bool create);
void setapplicationfinder(std::function<applicationlookup(const std::string& classname, bool create)> finder);

}  // namespace platform::cad
