#pragma once
// The range of bars: vertical and horizontal runs laid over any drawn outline, cut at the
// outline and at every opening inside it, split into lapped stock bars, drawn with their labels
// and returned as bar lines, merged run by run. One range is one call of the dispatcher; what
// it works with lives in a rangstate of that call.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cad/drawing/cadentities.h"
#include "cad/structures/dispatch.h"
#include "store/records.h"

namespace cad {

// One piece of a run that lies in concrete (drawing units).
struct rangrun {
  std::int32_t linerow = 0;
  std::int32_t callno = 0;
  double unitsfactor = 0;
  double startx = 0, starty = 0, endx = 0, endy = 0;
  double runlength = 0;
  double stocklength = 0, lap = 0;
  double fullbars = 0;
  double endpiece = 0;  // the short bar
  double barsize = 0, bardiameter = 0;
  bool grouped = false;  // drawn as part of an earlier piece's group
  double startpiece = 0;  // the first bar when it differs from a stock bar
  double starthook = 0, endhook = 0;
  double spacing = 0;
  bool firstvertical = false, firsthorizontal = false, horizontalphase = false;
  std::int32_t runcounter = 0;
  std::string vertspacingtext, horzspacingtext, vertlaptext, horzlaptext;
  double runline = 0;       // the run's number in its direction
  std::int32_t piece = 0;   // the row of its first crossing: 1, 3, 5 ...
  double startextension = 0, endextension = 0;
  double adjust = 0;
  std::int32_t hookkind = 0;
  bool equalised = false;
  bool hooksdiffer = false;
  std::int32_t endhookkind = 0;
  std::int32_t groupcount = 0;
  double groupend = 0;
};

// Crossing table rows: X, Y and 0 (outline) or -1 (opening); rows 1.. (row 0 unused), columns
// 1..3 (column 0 unused), as sortrowsbycolumn takes them.
using crossingtable = std::vector<std::vector<double>>;

// Everything one range works with.
struct rangstate {
  dispatchcall* call = nullptr;
  entity* boundary = nullptr;
  double minx = 0, miny = 0, maxx = 0, maxy = 0;
  std::vector<entity*> inbox;  // the entities found in the outline's box (1-based)
  std::int32_t inboxcount = 0;
  double f = 4, u = 4;

  // The state the run drawer reads while it draws a piece.
  bool firstvertical = true, firsthorizontal = false, horizontalphase = false;
  std::int32_t runcounter = 0;
  bool vertlapsneeded = false, horzlapsneeded = false;
  std::string vertspacingtext, horzspacingtext, vertlaptext, horzlaptext;
  // The label of the piece being drawn, placed clear of the bars once the piece's own bar is
  // drawn too, and that piece's ends.
  std::string piecelabel;
  double piecex1 = 0, piecey1 = 0, piecex2 = 0, piecey2 = 0;
  std::int32_t piecerow = 0;  // the row of newlines that holds the piece's line
  // Every label written for the range, with its piece's ends: each is placed once all the
  // range's bars are drawn, so that no later bar runs through it.
  struct placedlabel {
    std::string handle;
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool spacing = false;  // a spacing label, left out when it no longer stands alone
    double diameter = 0;   // its piece's bar
    std::int32_t row = 0;  // its piece's line in newlines (0: none)
  };
  // The rows of newlines whose pieces' labels found no place (left out): told with the runs
  // report, by the lines' numbers in the list once the lines are rebuilt.
  std::vector<std::int32_t> unlabelledrows;
  // Their labels' texts (one a row of unlabelledrows) and the height they were written at:
  // listed beside the structure once their lines' numbers are known.
  std::vector<std::string> unlabelledtexts;
  double unlabelledheight = 0;
  // The drawing's entities before the range drew anything (sorted handles), and the texts drawn
  // before it that its bars run through: told with the runs report, for they cannot be moved
  // knowing not what they name.
  std::vector<std::string> before;
  std::vector<std::string> crossedearlier;
  // The spacing labels of the ways whose spacing no label could say (each way's first): told.
  std::vector<std::string> unsaidspacings;
  // The header (its handle and where it was written) and whether it found no clear place by
  // its outline and stands at its corner: told.
  std::string headerhandle;
  platform::cad::point headercorner{};
  bool headerunplaced = false;
  std::vector<placedlabel> placedlabels;
  std::int32_t runlinenumber = 0;
  std::int32_t generatedcount = 0;  // lines of newlines in use (1-based)

  // The counters of the runs report.
  std::int32_t vertruns = 0, horzruns = 0, vertpieces = 0, horzpieces = 0;
  // Runs whose crossings could not be paired: named in the runs report.
  std::vector<std::string> problems;
  bool endsplicegrouped = false;

  // The direction being laid: 1 horizontal runs, 2 vertical runs.
  std::int32_t d = 0;
  double clearstart = 0, clearend = 0, cleargeneral = 0;
  double stock = 0, lap = 0, extralap = 0, shortmax = 0, sizenumber = 0, bardiameter = 0, spacing = 0;
  std::vector<rangrun> pieces;  // rangrunpieces of the direction (0-based)
  // By piece position: the length at that position in the last run, and the repeats in a row.
  std::vector<double> prevpiecelength;
  std::vector<std::int32_t> samelengthcount;
  // The longest pieces of the range and the last lengths measured.
  double longestvertical = 0, longesthorizontal = 0, lastvertical = 0, lasthorizontal = 0;

  int input(int k) const { return call->input(k); }
};

// The range of a RANG line over the dispatcher's structure entity (the "RANG" branch).
void rangeofbars(dispatchcall& c);

// The range's labels placed together once every bar of both directions is drawn
// (placepiecelabels): a piece label that finds no free place beside its piece stands outside
// the outline with a leader to it, a spacing label that finds none is left out.
void rangplacelabels(rangstate& s);

// An earlier range's "Structure below: " header placed again as a range places its own, by its
// outline (a later range's bars run through it).
void rangplaceheader(platform::cad::document& d, entity& header, entity& outline);

// The range whose pieces are being drawn; nullptr otherwise. The run drawer reads it.
rangstate* activerange();
// Makes the range the one being drawn for its lifetime.
struct rangdrawing {
  explicit rangdrawing(rangstate& s);
  ~rangdrawing();
  rangdrawing(const rangdrawing&) = delete;
  rangdrawing& operator=(const rangdrawing&) = delete;
  rangstate* previous;
};

// One run of a direction from its untrimmed start to its end: clipped at the outline and the
// openings, then cut into pieces that are recorded.
void rangclipandrecord(dispatchcall& c, std::int32_t v, double sx, double sy, double ex, double ey);

// The crossings of a run's line with the outline and openings, sorted along the run (rows 1..).
crossingtable rangclip(rangstate& s, std::int32_t v, double sx, double sy, double ex, double ey);
// The k-th crossing along the run (by X for d other than 2, by Y for d 2); on an opening when
// its flag is set.
void rangnthcrossing(std::int32_t k, const crossingtable& table, double& x, double& y, std::int32_t d, bool& onopening);
// The pieces of one run recorded from its crossings.
void rangrecordpieces(rangstate& s, std::int32_t v, const crossingtable& table);

// The three steps that finish a direction before it is drawn.
void rangequaliseshortbars(rangstate& s);
bool rangsplicematch(const rangstate& s, std::size_t i, std::size_t j, int pass);
void rangendsplicegroup(rangstate& s);
void ranggroupruns(rangstate& s);
// The three steps, then every piece drawn with its lines appended.
void rangfinishdirection(rangstate& s);

// A piece a shop could not cut (shorter than half a foot, or 150 mm; run length in drawing
// units), unless the detailer's own shortest piece (CAD preference line 17) is set: it is
// neither drawn nor listed. A corner under a sloped edge leaves such stubs past the clearance.
bool rangstubpiece(double runlength);

// The run drawer's range part: the piece's bar lines appended to newlines.
void rangappendpiecelines(rangstate& s, std::vector<store::barline>& newlines, double fullcount, double stock,
                          double shortlength, double firstbarlen, double sizenumber, double hook1, double hook2,
                          double startextension, double endextension, std::int32_t hookkind, bool hooksdiffer,
                          std::int32_t endhookkind, double runlength, double x1, double y1, double x2, double y2,
                          bool grouped);

// The generated lines rebuilt once both directions are drawn (lines 1-based), and the runs
// report composed into sg.rangrunsreport.
void rangrebuildlines(rangstate& s, std::vector<store::barline>& newlines);
// rows, when given, maps each row before the merge to the row that holds it after (0: none).
void rangmergeidenticalruns(std::vector<store::barline>& lines, std::vector<std::size_t>* rows = nullptr);
// What the range says of its pieces without a label, by their lines in the list: "3 pieces
// have no label: lines 12, 14, 19" (empty when every piece has one), and where their labels
// are: listed 1 " (listed beside the structure)", -1 " (no room for their list beside the
// structure)", 0 nothing more.
std::string rangunlabellednote(std::int32_t pieces, const std::vector<std::int32_t>& lines, int listed = 0);

// The title of the list of labels a range could not place by their pieces.
inline constexpr const char* ranglisttitle = "Labels not at their bars:";
// The labels of the pieces that found no place beside them nor outside with a leader, listed
// beside the structure's own outline (marklist.cpp): a column of texts height high, the title
// over one "Line 12: 7-#5 x 12-04" a piece (its label alone for a piece without a line), linked
// to the range's call number, at the nearest place outside the outline's box where it stands
// on no text (by the widest renderer's boxes), no bar, side, line or leader within a tenth of
// its height, inside no outline and nearer its own outline than any other. False when no such
// place was found: then nothing is drawn.
bool ranglistunlabelled(const rangstate& s, const std::vector<std::pair<std::int32_t, std::string>>& entries,
                        double height);
// What the range says of the texts drawn before it that its bars run through: "2 labels drawn
// before are crossed by its bars: 1-#5 x 12-00, @ 12"" (empty when none).
std::string rangcrossednote(const std::vector<std::string>& texts);
// What the range says of the ways whose spacing no label says, by each way's first spacing
// label: "1 way's spacing has no label: 7 @ 19"" (empty when every way's is said).
std::string rangunsaidspacingnote(const std::vector<std::string>& spacings);
// The spacing labels of the ways whose every spacing label is among the unplaced (each way's
// first): the labels still in the drawing.
std::vector<std::string> unsaidspacings(const platform::cad::document& d,
                                        const std::vector<rangstate::placedlabel>& labels,
                                        const std::vector<std::string>& unplaced);
std::string rangrunsreporttext(const rangstate& s);

// Notes and bend types of generated lines (1-based) as the CAD preferences and the customer ask.
void cadbendsubstitute(std::vector<store::barline>& lines);
// The generated lines of a range that ships stock only replaced by stock-length lines. Bars no
// stock line stands for (a third size, a size without material weight) stay after them; their
// sizes are named in keptsizes.
void cadrangstocklengths(const store::barline& rangeline, std::vector<store::barline>& lines,
                         std::vector<std::string>& keptsizes);
void cadrangstocklengths(const store::barline& rangeline, std::vector<store::barline>& lines);
// What the detailer is told of the kept sizes ("" for none).
std::string rangkeptsizesnote(const std::vector<std::string>& keptsizes);

}  // namespace cad
