#pragma once
// The two files that keep a release's callouts beside its bar list: the .DEC file (one callout
// record a call number, 258 bytes) and the .DEE file (one link record a drawn entity of a
// callout, 34 bytes), and the folders of drawings and of the drawing library.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/state.h"

namespace cad {

struct calloutlinkrecord {
  std::string handle = std::string(8, '\0');
  std::int32_t callno = 0;  // 0 marks a free record
  std::int16_t textflag = 0;
  std::string spare = std::string(20, '\0');
};
constexpr std::size_t calloutlinkrecordsize = 34;

// A bar drawn to scale as a line's callout stays when a text callout of the line takes the
// line's number: its entities are linked without the text flag (the text callout's erase leaves
// them) and carry this mark in the link's spare bytes, so that each redo of the line's callout
// draws the bar again as the line now stands, where it stood (the record's pointx/pointy,
// rotation and drawstate). A plain drawing of the grid's right click has no mark and stays as
// drawn.
inline constexpr const char* keptbarmark = "KEPTBAR";
inline bool iskeptbarlink(const calloutlinkrecord& r) { return r.spare.rfind(keptbarmark, 0) == 0; }
inline void markkeptbarlink(calloutlinkrecord& r) {
  r.textflag = 0;
  r.spare = std::string(keptbarmark) + std::string(20 - std::string(keptbarmark).size(), '\0');
}

struct calloutrecord {
  std::int32_t spare0 = 0;
  std::int16_t structureplaced = 0;
  double rotation = 0;
  std::string spare14 = std::string(8, '\0');
  double pointx = 0, pointy = 0;
  std::int16_t haspoint = 0;
  std::string handle1 = std::string(8, '\0');
  std::int16_t lineeditflag = 0;
  std::int16_t hasplacement = 0;
  double placex = 0, placey = 0;
  std::int16_t calloutformat = 0;
  std::string callouttext = std::string(80, '\0');
  std::array<std::int16_t, 7> choiceflags{};  // 1..6
  std::string spare162 = std::string(16, '\0');
  std::string handle2 = std::string(8, '\0');
  double textdx = 0, textdy = 0;
  std::array<std::int16_t, 5> choiceflags2{};  // 1..4
  std::int16_t deletetest = 0;
  double extraoffset = 0;
  std::int16_t drawstate = 0;
  std::string spare222 = std::string(36, '\0');
};
constexpr std::size_t calloutrecordsize = 258;

std::string packcalloutlink(const calloutlinkrecord& r);
calloutlinkrecord unpackcalloutlink(const std::string& bytes, std::size_t offset);
std::string packcallout(const calloutrecord& r);
calloutrecord unpackcallout(const std::string& bytes, std::size_t offset);

// The release's callouts (element k is call number k) and entity links, 1-based (element 0
// unused); the release loading sizes each to one empty record before reading.
struct calloutarrays {
  std::vector<calloutrecord> callouts = std::vector<calloutrecord>(2);
  std::vector<calloutlinkrecord> calloutlinks = std::vector<calloutlinkrecord>(2);
};
inline calloutarrays ca;
inline void resetcalloutarrays() { ca = calloutarrays{}; }
inline const int calloutarraysreset = platform::registerstatereset(&resetcalloutarrays);

// The folder of a drawing (the per-job folder, made when needed, with CAD preference line 36).
std::string dwgfolderfor(const std::string& drawingname);
std::string dwglibraryfolder();

void readrecordarray(const std::string& path, std::vector<calloutlinkrecord>& links);
void readrecordarray2(const std::string& path, std::vector<calloutrecord>& callouts);
void loaddeefile(const std::string& path);
void loaddecfile(const std::string& path);
// False when the file could not be written (after a few tries); the old file then stays.
bool savedeefile(const std::string& path);
bool savedecfile(const std::string& path);

// The .DEC and .DEE paths of a detailing file: ".DET" replaced; "" when the name holds none.
std::string companionpath(const std::string& detpath, const std::string& ext);
// Makes these the detailing screen's load and save of the companion files.
void installcompanionfiles();

}  // namespace cad
