/*
 * Turns the CAD preference lines into typed settings in one shared global, and writes those lines
 * back on request. Loading reads the lines, decodes them field by field, passes them on to a
 * second decoder and then sets the entity type numbers, which depend on the host flag decoded just
 * before. The lines are the master copy: a setting changed only in its decoded form is not saved.
 * Other modules reach the same lines, and the load and save steps, through hooks that must be
 * installed first.
 */
#include "cad/drawing/cadprefs.h"

#include <cmath>
#include <limits>

#include "cad/drawing/notices.h"
#include "core/files.h"
#include "detailing/screenhooks.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "materials/materials.h"
#include "platform/dialogs.h"
#include "settings/cadswitches.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"

namespace cad {

namespace {


std::string value(int line) {
  const std::string& l = cg.cadparmslines[static_cast<std::size_t>(line)];
  return l.size() > 40 ? l.substr(40) : std::string();
}
std::string text(int line) { return core::trimvariant(value(line)); }
std::string uppertext(int line) { return core::ucase(text(line)); }
// The two readers differ in what they make of a blank or odd entry: yes takes it as off, notno as
// on. Swapping them changes the default of a setting.
flag yes(int line) { return core::toflag(uppertext(line) == "Y"); }
flag notno(int line) { return core::toflag(uppertext(line) != "N"); }
double number(int line) { return core::val(value(line)); }

template <class I>
I whole(double x) {
  // Halves go to the even neighbour, 2.5 to 2. For a 16-bit setting 40000 is held at 32767.
  // Something that is not a number fails the first test and gives the lower limit.
  const double r = core::roundhalfeven(x);
  // A value beyond the setting's range is held at its limit rather than wrapped.
  if (!(r >= static_cast<double>(std::numeric_limits<I>::min()))) return std::numeric_limits<I>::min();
  if (r > static_cast<double>(std::numeric_limits<I>::max())) return std::numeric_limits<I>::max();
  return static_cast<I>(r);
}

std::string charcode(int line) { return std::string(1, static_cast<char>(whole<std::int32_t>(number(line)) & 255)); }

std::int32_t colour(int line) {
  const std::string v = uppertext(line);
  if (v.empty()) return 0;
  bool numeric = true;
  for (char c : v)
    if (!((c >= '0' && c <= '9') || c == ',' || c == ' ' || c == '.' || c == '-' || c == '+')) numeric = false;
  // An entry of digits, commas, blanks, points and signs is read as three numbers, the first in
  // the lowest byte: 255,128,0 gives 255 + 256 * 128 = 33023. Other entries are looked up as a
  // colour name.
  if (numeric) {
    auto part = [&](int n) { return whole<std::int32_t>(core::val(core::commafield(v, static_cast<std::int16_t>(n)))); };
    return part(1) + 256 * part(2) + 65536 * part(3);
  }
  return materials::standardcolorrgb(v);
}

void decode() {
  auto& g = cg;
  g.cadprefline2 = yes(2);
  g.cadprefline3 = static_cast<float>(number(3));
  if (!(g.cadprefline3 > 0 && g.cadprefline3 <= 10)) g.cadprefline3 = 2;

  std::string path = uppertext(4);
  if (path.find(':') == std::string::npos) path = "C:\\TRILK97\\DATA\\CADDWGS\\";
  const std::string session = core::trimvariant(settings::gs.sessiondatadrive);
  if (!core::isblanktext(session) && !core::sametextignorecase(session, core::left(path, 2))) {
    path = session + path.substr(std::min<std::size_t>(2, path.size()));
    if (!g.drivenoticeshown) {
      g.drivenoticeshown = core::flagtrue;
      core::playdonesound();
      platform::msgbox("For the duration of this TrilkCAD session,\r\n\r\nthe Cad Drawing path\r\n\r\nis temporarily changed to " + path,
                       platform::okonly, "CAD DRAWING PATH DRIVE CHANGED TO " + session);
    }
  }
  g.caddrawingpath = path;
  (void)core::makedirectorypath(path);

  g.cadprefline5 = notno(5);
  g.cadprefline6 = charcode(6);
  g.cadprefline7 = charcode(7);
  g.cadprefline8 = charcode(8);
  g.cadprefline10 = notno(10);
  g.cadprefline11 = yes(11);
  g.cadprefline12 = yes(12);
  g.cadprefline13 = whole<std::int16_t>(number(13));
  g.cadprefline14 = std::max(1, whole<std::int32_t>(number(14)));
  g.cadprefline15 = std::max(1, whole<std::int32_t>(number(15)));
  g.cadprefline16 = whole<std::int32_t>(number(16));
  g.cadprefline17 = whole<std::int32_t>(number(17));
  g.cadtextstyle = text(19);
  g.cadtextfont = text(20);
  g.cadprefline22 = whole<std::int16_t>(number(22));
  // Here and in the checks like it below, 0 stands for an entry not filled in, so a real 0 cannot
  // be chosen.
  if (g.cadprefline22 == 0) g.cadprefline22 = 4;
  g.isintellicadhost = core::toflag(uppertext(24) != "Y");
  g.cadprefline26 = whole<std::int16_t>(number(26));
  if (g.cadprefline26 == 0) g.cadprefline26 = 1;
  g.cadprefline27 = yes(27);
  g.cadprefline28 = whole<std::int16_t>(number(28));
  if (g.cadprefline28 == 0) g.cadprefline28 = 10;
  g.cadtextheight = static_cast<float>(number(29));
  if (g.cadtextheight == 0) g.cadtextheight = 12;
  g.cadprefline30 = yes(30);
  g.cadprefline31 = number(31);
  if (g.cadprefline31 == 0) g.cadprefline31 = 12;
  g.cadprefline32 = number(32);
  if (g.cadprefline32 == 0) g.cadprefline32 = 2;
  g.cadprefline36 = yes(36);
  g.cadprefline37 = whole<std::int32_t>(number(37));
  if (g.cadprefline37 < 2 || g.cadprefline37 > 10) g.cadprefline37 = 5;
  g.cadprefline38 = yes(38);
  // The width factor the user set during the run outlives a reload.
  if (g.cadtextwidthfactor <= 0.1f) g.cadtextwidthfactor = static_cast<float>(number(39));
  if (!(g.cadtextwidthfactor > 0.1f && g.cadtextwidthfactor <= 3)) g.cadtextwidthfactor = 1;
  g.cadprefline40 = whole<std::int32_t>(number(40));
  if (g.cadprefline40 <= 0) g.cadprefline40 = 999999;
  g.cadprefline41 = notno(41);
  g.cadprefline42 = notno(42);
  g.cadprefline43 = static_cast<float>(number(43));
  g.cadprefline44 = yes(44);
  g.cadprefline45 = yes(45);
  g.cadprefline46 = yes(46);
  g.cadprefline47 = yes(47);
  g.cadprefline48 = number(48);
  if (!(g.cadprefline48 > 0 && g.cadprefline48 <= 1)) g.cadprefline48 = 1;
  g.cadprefline49 = number(49);
  if (g.cadprefline49 < 1) g.cadprefline49 = 1;
  g.acadclasssuffix = text(50);
  g.cadprefline51 = yes(51);
  g.cadprefline52 = notno(52);
  g.cadprefline53 = text(53);
  g.cadprefline54 = text(54);
  g.cadprefline55 = yes(55);
  g.cadprefline56 = yes(56);
  g.cadprefline57 = yes(57);
  g.cadprefline58 = yes(58);
  g.cadprefline59 = yes(59);
  g.cadprefline60 = yes(60);
  g.cadprefline61 = yes(61);
  g.cadprefline62 = yes(62);
  g.cadprefline63 = number(63);
  g.cadprefline64 = yes(64);
  g.cadprefline65 = yes(65);
  g.cadprefline66 = yes(66);
  g.cadprefline67 = yes(67);
  g.cadprefline71 = notno(71);
  g.cadprefline72 = number(72);
  if (g.cadprefline72 <= 0) g.cadprefline72 = 0.5;
  g.cadprefline73 = yes(73);
  g.cadprefline74 = number(74);
  g.cadprefline75 = yes(75);
  g.cadprefline76 = notno(76);
  g.cadprefline77 = notno(77);
  g.cadprefline78 = yes(78);
  g.cadcolour1 = whole<std::int32_t>(number(79));
  g.cadcolour2 = whole<std::int32_t>(number(80));
  g.cadcolour3 = whole<std::int32_t>(number(81));
  g.cadprefline82 = yes(82);
  g.cadprefline83 = yes(83);
  g.cadprefline84 = yes(84);
  g.cadprefline85 = yes(85);
  g.cadprefline86 = yes(86);
  g.cadprefline87 = yes(87);
  g.cadprefline88 = number(88);
  g.cadepoxytextcolour = whole<std::int32_t>(number(89));
  g.cadcoatedtextcolour = whole<std::int32_t>(number(90));
  g.cadprefline91 = text(91);
  g.cadprefline92 = yes(92);
  g.cadprefline93 = yes(93);
  g.isrelfieldmode = yes(94);
  g.cadprefline95 = yes(95);
  g.cadprefline96 = yes(96);
  g.cadprefline97 = yes(97);
  g.cadprefline98 = yes(98);
  g.cadprefline99 = number(99);
  g.cadprefline100 = number(100);
  g.cadprefline101 = yes(101);
  g.cadprefline102 = core::toflag(core::left(uppertext(102), 1) == "Y");
  {
    // The number sits right after the letter, from the 42nd character: Y-3 gives -3. Positive
    // values become 0, so the setting is zero or below.
    const std::string& l = cg.cadparmslines[102];
    g.cadprefline102value = l.size() > 41 ? core::val(l.substr(41)) : 0;
    if (g.cadprefline102value > 0) g.cadprefline102value = 0;
  }
  g.cadprefline103 = yes(103);
  g.cadprefline104 = whole<std::int32_t>(number(104));
  if (g.cadprefline104 < 25 || g.cadprefline104 > 50) g.cadprefline104 = 25;
  g.cadprefline105 = number(105);
  g.cadprefline106 = yes(106);
  g.cadprefline107 = yes(107);
  g.cadprefline108 = yes(108);
  g.cadprefline109 = yes(109);
  g.cadprefline110 = yes(110);
  g.cadprefline111 = colour(111);
  g.cadprefline112 = yes(112);
  g.cadprefline113 = yes(113);
  g.cadprefline114 = yes(114);
  g.cadprefline115 = yes(115);
  g.cadprefline116 = notno(116);
  g.cadprefline117 = notno(117);
  g.cadprefline118 = yes(118);
  g.cadprefline119 = g.cadprefline117 ? core::left(uppertext(119), 1) : std::string("N");
  g.cadprefline120 = yes(120);
  g.cadprefline121 = notno(121);
  g.cadprefline122 = yes(122);
  g.cadlayer1 = text(123);
  g.cadlayer2 = text(124);
  g.cadlayer3 = text(125);
  g.cadprefline126 = core::left(uppertext(126), 1);
  g.cadprefline127 = yes(127);
  g.cadprefline128 = yes(128);
  g.cadprefline129 = yes(129);
  g.cadprefline130 = notno(130);
  g.cadprefline131 = colour(131);
  g.cadprefline132 = yes(132);
  g.cadprefline133 = notno(133);
  g.cadprefline134 = yes(134);
  // The percent sign is dropped before the number is read: 15% gives 15, not 0.15.
  g.cadprefline135 = core::val(core::replaceall(value(135), "%", ""));
  g.cadprefline136 = notno(136);
  g.cadprefline137 = yes(137);
  g.cadprefline138 = yes(138);
  g.cadprefline139 = yes(139);
}

}  // namespace

void resetcadglobals() { cg = cadglobals{}; }

void loadcadprefs() {
  cg.cadprefslastfilledline = settings::readcadprefslines(cg.cadparmslines);
  decodecadprefs();
  cg.pendingrangecount = 0;
}

float defaulttextheight() {
  // 12 is also what decode puts in for 0, so with metric lengths both a 0 and a typed 12 come out
  // as 300; a 10 stays 10.
  if (cg.cadtextheight == 12 && !settings::gs.isimperiallengths) return 300;
  return cg.cadtextheight;
}

void decodecadprefs() {
  decode();
  settings::decodecadswitches(cg.cadparmslines);
  setcadentitycodes();
}

void savecadprefs() { settings::writecadprefslines(cg.cadparmslines); }

void notifysoundmessage(const std::string& message) {
  if (!cg.cadprefline2) return;
  core::playdonesound();
  core::showdisplaybox(message, 0.3f);
}

// The two hosts number their entity kinds differently, and the numbers overlap: 7 is a circle on
// IntelliCAD and a block reference on AutoCAD. Codes kept from before a host change must not be
// compared with new ones.
void setcadentitycodes() {
  const bool icad = cg.isintellicadhost != 0;
  auto& g = cg;
  g.entitytypeline = icad ? 21 : 19;
  g.entitytypearc = icad ? 3 : 4;
  g.entitytypelwpolyline = icad ? 22 : 24;
  g.entitytypepolyline = icad ? 25 : 23;
  g.entitytype3dpolyline = 2;
  g.entitytypecircle = icad ? 7 : 8;
  g.entitytypeellipse = icad ? 15 : 16;
  g.entitytypeattribute = icad ? 11 : 5;
  g.entitytype3dface = 1;
  g.entitytypezero = 0;
  g.entitytypetext = icad ? 33 : 32;
  g.entitytypemtext = icad ? 23 : 21;
  g.entitytypexref = icad ? 16 : 42;
  g.entitytypeblockref = icad ? 6 : 7;
  g.entitytypeleader = icad ? 20 : 18;
  g.entitycodesset = true;
}

void installcadprefs() {
  detailing::screenhooks.cadfeaturenotices = [] { cadfeaturenotices(); };
  // Returned by reference, so a change made through this hook lands in cg itself, where
  // savecadprefs picks it up.
  settings::prefscreenhooks.cadparmslines = []() -> std::vector<std::string>& { return cg.cadparmslines; };
  settings::prefscreenhooks.loadcadprefs = [] { loadcadprefs(); };
  settings::prefscreenhooks.savecadprefs = [] { savecadprefs(); };
}

}  // namespace cad
