#pragma once
// The CAD preferences: PARMSCAD.TXT on the program drive (400 lines of 100 characters, the
// description in columns 1 to 40, the value from column 41), merged with a waiting
// PARMSCAD.que, and the settings decoded from it that the drawing, callout and structure code
// read. Also the entity-type codes of the CAD application chosen by line 24.
#include <cstdint>
#include <string>
#include <vector>

#include "core/basic.h"
#include "platform/state.h"
#include "settings/parms.h"
#include "settings/prefscreens.h"

namespace cad {

using core::flag;

constexpr int cadparmslinecount = 400;
constexpr std::size_t cadparmslinewidth = 100;

struct cadglobals {
  std::vector<std::string> cadparmslines = std::vector<std::string>(cadparmslinecount + 1, std::string(100, ' '));
  std::int32_t cadprefslastfilledline = 0;
  flag drivenoticeshown = 0;
  std::int32_t pendingrangecount = 0;

  flag cadprefline2 = 0;
  float cadprefline3 = 2;
  std::string caddrawingpath = "C:\\TRILK97\\DATA\\CADDWGS\\";
  flag cadprefline5 = -1;
  std::string cadprefline6, cadprefline7, cadprefline8;
  flag cadprefline10 = -1, cadprefline11 = 0, cadprefline12 = 0;
  std::int16_t cadprefline13 = 0;
  std::int32_t cadprefline14 = 1, cadprefline15 = 1, cadprefline16 = 0, cadprefline17 = 0;
  std::string cadtextstyle, cadtextfont;
  std::int16_t cadprefline22 = 4;
  flag isintellicadhost = -1;
  std::int16_t cadprefline26 = 1;
  flag cadprefline27 = 0;
  std::int16_t cadprefline28 = 10;
  float cadtextheight = 12;
  flag cadprefline30 = 0;
  double cadprefline31 = 12, cadprefline32 = 2;
  flag cadprefline36 = 0;
  std::int32_t cadprefline37 = 5;
  flag cadprefline38 = 0;
  float cadtextwidthfactor = 0;  // 0 until the first load reads line 39
  std::int32_t cadprefline40 = 999999;
  flag cadprefline41 = -1, cadprefline42 = -1;
  float cadprefline43 = 0;
  flag cadprefline44 = 0, cadprefline45 = 0, cadprefline46 = 0, cadprefline47 = 0;
  double cadprefline48 = 1, cadprefline49 = 1;
  std::string acadclasssuffix;
  flag cadprefline51 = 0, cadprefline52 = -1;
  std::string cadprefline53, cadprefline54;
  flag cadprefline55 = 0, cadprefline56 = 0, cadprefline57 = 0, cadprefline58 = 0, cadprefline59 = 0,
       cadprefline60 = 0, cadprefline61 = 0, cadprefline62 = 0;
  double cadprefline63 = 0;
  flag cadprefline64 = 0, cadprefline65 = 0, cadprefline66 = 0, cadprefline67 = 0, cadprefline71 = -1;
  double cadprefline72 = 0.5;
  flag cadprefline73 = 0;
  double cadprefline74 = 0;
  flag cadprefline75 = 0, cadprefline76 = -1, cadprefline77 = -1, cadprefline78 = 0;
  std::int32_t cadcolour1 = 0, cadcolour2 = 0, cadcolour3 = 0;
  flag cadprefline82 = 0, cadprefline83 = 0, cadprefline84 = 0, cadprefline85 = 0, cadprefline86 = 0,
       cadprefline87 = 0;
  double cadprefline88 = 0;
  std::int32_t cadepoxytextcolour = 0, cadcoatedtextcolour = 0;
  std::string cadprefline91;
  flag cadprefline92 = 0, cadprefline93 = 0, isrelfieldmode = 0, cadprefline95 = 0, cadprefline96 = 0,
       cadprefline97 = 0, cadprefline98 = 0;
  double cadprefline99 = 0, cadprefline100 = 0;
  flag cadprefline101 = 0, cadprefline102 = 0;
  double cadprefline102value = 0;
  flag cadprefline103 = 0;
  std::int32_t cadprefline104 = 25;
  double cadprefline105 = 0;
  flag cadprefline106 = 0, cadprefline107 = 0, cadprefline108 = 0, cadprefline109 = 0, cadprefline110 = 0;
  std::int32_t cadprefline111 = 0;
  flag cadprefline112 = 0, cadprefline113 = 0, cadprefline114 = 0, cadprefline115 = 0, cadprefline116 = -1,
       cadprefline117 = -1, cadprefline118 = 0;
  std::string cadprefline119;
  flag cadprefline120 = 0, cadprefline121 = -1, cadprefline122 = 0;
  std::string cadlayer1, cadlayer2, cadlayer3, cadprefline126;
  flag cadprefline127 = 0, cadprefline128 = 0, cadprefline129 = 0, cadprefline130 = -1;
  std::int32_t cadprefline131 = 0;
  flag cadprefline132 = 0, cadprefline133 = -1, cadprefline134 = 0;
  double cadprefline135 = 0;
  flag cadprefline136 = -1, cadprefline137 = 0, cadprefline138 = 0, cadprefline139 = 0;

  // The current host's EntityType numbers; set by setcadentitycodes.
  std::int32_t entitytypeline = 0, entitytypearc = 0, entitytypelwpolyline = 0, entitytypepolyline = 0,
               entitytype3dpolyline = 0, entitytypecircle = 0, entitytypeellipse = 0, entitytypeattribute = 0,
               entitytype3dface = 0, entitytypezero = 0, entitytypetext = 0, entitytypemtext = 0,
               entitytypexref = 0, entitytypeblockref = 0, entitytypeleader = 0;
  bool entitycodesset = false;

  bool operator==(const cadglobals&) const = default;
};
inline cadglobals cg;
void resetcadglobals();
inline const int cadglobalsreset = platform::registerstatereset(&resetcadglobals);

// The file itself is read and written by the preferences library (settings/prefscreens.h).
using settings::cadprefsfilepath;
using settings::cadprefsquepath;
using cadprefdefault = settings::defaultprefline;
using settings::defaultcadprefslines;
using settings::writedefaultcadprefsfile;
// Decodes the held lines into the settings (those of settings/cadswitches.h too) and sets the
// entity codes.
void decodecadprefs();
// The text height a drawing starts with, in its own units: line 29's height; its default of 12
// (inches) a metric drawing, in millimetres, takes as 300.
float defaulttextheight();
// Reads the file (laying down the default file first where neither it nor an update waits),
// merges the update, decodes and sets the entity codes.
void loadcadprefs();
void savecadprefs();
void notifysoundmessage(const std::string& text);
void setcadentitycodes();
// The colour argument of the drawing primitives: it changes nothing.
template <class T>
flag nocolourchange(const T&) {
  return 0;
}
inline flag nocolourchange() { return 0; }

// Makes these the preference screens' CAD reader and writer.
void installcadprefs();

}  // namespace cad
