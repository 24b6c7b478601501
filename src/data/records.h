#pragma once
// The three records of the record files: a bar line, a job and a release. Each is a plain struct
// whose fields are the fields of the file in file order; pack/unpack write and read exactly the
// bytes of the file (text one byte a character, numbers little-endian, no padding).
//
// Text fields hold their full width once read from a file. A cleared record's texts are NUL
// characters, and NULs are written back as they are; a shorter value assigned in code is
// padded with blanks when packed, a longer one is cut. Readers treat trailing blanks and NULs
// alike as padding.
//
// Arrays of records are 1-based as the files and screens count them: element 0 of the vector
// is not used, so the last index is size() - 1. Arrays inside a record keep the index range of
// the file: `dim` and `dfinputs` from 0, the notes and the pounds table from 1 (element 0 unused,
// not written).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/fixedtext.h"
#include "data/pack.h"

namespace store {

// Sizes of the packed records on disk.
constexpr std::size_t barlinesize = 500;
constexpr std::size_t jobrecordsize = 1000;
constexpr std::size_t releaserecordsize = 693;

// A text field of width w as a cleared record holds it.
inline std::string cleartext(std::size_t w) { return std::string(w, '\0'); }

// N text fields of width w as a cleared record holds them.
template <std::size_t N>
std::array<std::string, N> cleartexts(std::size_t w) {
  std::array<std::string, N> a;
  for (auto& s : a) s = cleartext(w);
  return a;
}

// Pounds by size row (1 to 20, row 20 the totals) and class (1 shipped straight, 2 shipped bent,
// 3 unshipped straight, 4 unshipped bent): lbstable[r][c].
using poundstable = std::array<std::array<std::int32_t, 5>, 21>;

// One line of a bar list, detailing list or estimate.
struct barline {
  // A line about to be unpacked from a file's bytes, every field of which the unpacking sets:
  // its texts start empty rather than cleared to their widths.
  struct unreadtag {};
  static constexpr unreadtag unread{};
  barline() = default;
  explicit barline(unreadtag) noexcept
      : fab(), lab(), ep(), adde(), structure(), code(), plusminus(), szgr(), mark(), typ(), comment(),
        markexists(), rccode(), accunits(), accdesc(), cadentityhandle(), cadautolabelfcnco(), detlabel(),
        commentexpanded() {}

  std::string fab = cleartext(2);         // F field; "T" marks tagged bars
  std::string lab = cleartext(2);         // labor code
  std::string ep = cleartext(2);          // coating code
  std::string adde = cleartext(3);        // grid column "Ca#"
  std::string structure = cleartext(15);  // structure or element name
  std::int32_t req = 0;                   // required-count multiplier
  std::int32_t line = 0;                  // line number
  std::string code = cleartext(4);        // function code
  std::string plusminus = cleartext(1);   // "-" marks a deduct line
  std::int32_t times = 0;                 // times multiplier
  std::int32_t qty = 0;                   // quantity
  std::string szgr = cleartext(12);       // size and grade (material short name)
  std::int32_t taglen = 0;                // tag length in length units
  std::int32_t cutlen = 0;                // cut length in length units
  std::string mark = cleartext(8);
  std::string typ = cleartext(3);         // bend type; empty for a straight bar
  std::string comment = cleartext(30);
  std::array<std::int32_t, 13> dim{};     // 1..12: dimensions A..R of "ABCDEFGJOHKR"; 0 unused
  std::string markexists = cleartext(1);
  std::int32_t varygroup = 0;             // varying-group number, 0 = none
  std::int32_t k9 = 0;                    // ship quantity
  std::string rccode = cleartext(1);      // recut code
  std::int32_t rcshoplen = 0;             // recut shop length
  std::int32_t lineweightlbs = 0;
  std::array<std::int32_t, 50> dfinputs{};  // 1..49: inputs of a function line; 0 unused
  std::int16_t noteonnextline = 0;        // flag
  std::int16_t taglenentered = 0;         // flag: tag length typed
  std::int16_t cutlenentered = 0;         // flag: cut length typed
  std::int16_t callno = 0;                // callout number, 0 = none
  std::int16_t functiongroup = 0;         // shared by the lines generated from one function line
  std::int16_t calloutondrawing = 0;      // non-zero when the callout is placed
  std::int32_t relindex = 0;              // REL number
  std::int16_t holddims = 0;              // first * 100 + second; > 0 hold, < 0 critical
  std::int32_t acclbs = 0;                // accessory weight
  std::string accunits = cleartext(5);
  std::string accdesc = cleartext(30);
  std::string cadentityhandle = cleartext(8);
  std::string cadautolabelfcnco = cleartext(1);
  float estmult = 0;                      // estimating multiplier
  std::string detlabel = cleartext(4);    // REL field text
  std::string commentexpanded = cleartext(50);
};

// How the database mirror reads a text column back into its field: trimmed first, or as it is.
enum class dbread { cleaned, asis };

// A field table's visitor for the file layout: the database columns play no part. V is a
// packing visitor of data/pack.h.
template <class V>
struct fileonly {
  V& v;
  template <class S>
  void text(const char*, S& field, std::size_t width, dbread) { v.text(field, width); }
  template <class I>
  void i32(const char*, I& field) { v.i32(field); }
  template <class I>
  void i16(const char*, I& field) { v.i16(field); }
  template <class F>
  void f32(const char*, F& field) { v.f32(field); }
  template <class F>
  void f64(const char*, F& field) { v.f64(field); }
  // A price: ten-thousandths, eight bytes in the file.
  template <class I>
  void price(const char*, I& field) { v.i64(field); }
  void extra(bool) {}
  template <class T, class U>
  void clear(T& field, const U& value) { v.clear(field, value); }
  template <class S>
  void raw(const char*, S& field, std::size_t width) { v.raw(field, width); }
};

// The bar line's field table: every field once, in file order, with its width and the database
// mirror's column for it ("" where the database holds none; between extra(true) and
// extra(false) a column the table may lack). The record files pack and unpack by it, and the
// mirror's Barlines rows walk it, so a field is named in one place. A visitor has
//   text(column, field, width, dbread), i32(column, field), i16(column, field),
//   f32(column, field), extra(bool).
inline constexpr const char* barlinedimcolumns[13] = {"", "dim1", "dim2", "dim3", "dim4", "dim5", "dim6", "dim7", "dim8", "dim9", "dim10", "dim11", "dim12"};
inline constexpr const char* barlineinputcolumns[50] = {"", "dfinputs1", "dfinputs2", "dfinputs3", "dfinputs4", "dfinputs5", "dfinputs6", "dfinputs7", "dfinputs8", "dfinputs9", "dfinputs10", "dfinputs11", "dfinputs12", "dfinputs13", "dfinputs14", "dfinputs15", "dfinputs16", "dfinputs17", "dfinputs18", "dfinputs19", "dfinputs20", "dfinputs21", "dfinputs22", "dfinputs23", "dfinputs24", "dfinputs25", "dfinputs26", "dfinputs27", "dfinputs28", "dfinputs29", "dfinputs30", "dfinputs31", "dfinputs32", "dfinputs33", "dfinputs34", "dfinputs35", "dfinputs36", "dfinputs37", "dfinputs38", "dfinputs39", "dfinputs40", "dfinputs41", "dfinputs42", "dfinputs43", "dfinputs44", "dfinputs45", "dfinputs46", "dfinputs47", "dfinputs48", "dfinputs49"};
template <class L, class V>
void eachbarlinefield(L& l, V& v) {
  using a = dbread;
  v.text("fab", l.fab, 2, a::asis);
  v.text("lab", l.lab, 2, a::asis);
  v.text("ep", l.ep, 2, a::asis);
  v.text("adde", l.adde, 3, a::asis);
  v.text("structure", l.structure, 15, a::asis);
  v.i32("req", l.req);
  v.i32("line", l.line);
  v.text("code", l.code, 4, a::asis);
  v.text("plusminus", l.plusminus, 1, a::asis);
  v.i32("times", l.times);
  v.i32("qty", l.qty);
  v.text("szgr", l.szgr, 12, a::asis);
  v.i32("taglen", l.taglen);
  v.i32("cutlen", l.cutlen);
  v.text("mark", l.mark, 8, a::asis);
  v.text("typ", l.typ, 3, a::asis);
  v.text("comment", l.comment, 30, a::asis);
  for (std::size_t i = 0; i <= 12; ++i) v.i32(barlinedimcolumns[i], l.dim[i]);
  v.text("markexists", l.markexists, 1, a::asis);
  v.i32("varygroup", l.varygroup);
  v.i32("k9", l.k9);
  v.text("rccode", l.rccode, 1, a::asis);
  v.i32("rcshoplen", l.rcshoplen);
  v.i32("lineweightlbs", l.lineweightlbs);
  for (std::size_t i = 0; i <= 49; ++i) v.i32(barlineinputcolumns[i], l.dfinputs[i]);
  v.i16("noteonnextline", l.noteonnextline);
  v.i16("taglenentered", l.taglenentered);
  v.i16("cutlenentered", l.cutlenentered);
  v.i16("callno", l.callno);
  v.i16("functiongroup", l.functiongroup);
  v.i16("calloutondrawing", l.calloutondrawing);
  v.extra(true);
  v.i32("relindex", l.relindex);
  v.extra(false);
  v.i16("", l.holddims);
  v.i32("acclbs", l.acclbs);
  v.text("accunits", l.accunits, 5, a::asis);
  v.text("accdesc", l.accdesc, 30, a::asis);
  v.text("cadentityhandle", l.cadentityhandle, 8, a::asis);
  v.text("cadautolabelfcnco", l.cadautolabelfcnco, 1, a::asis);
  v.f32("estmult", l.estmult);
  v.text("detlabel", l.detlabel, 4, a::asis);
  v.text("commentexpanded", l.commentexpanded, 50, a::asis);
}

// One job.
struct jobrecord {
  fixedtext<8> jobnumber;  // blank marks an unused slot
  fixedtext<25> jobname;
  fixedtext<25> customer;
  fixedtext<1> szish;      // size mode "I", "S" or "H"
  fixedtext<1> lenim;      // length mode "I" or "M"
  std::int32_t contracttons = 0;
  fixedtext<8> startdate;
  fixedtext<8> biddate;
  fixedtext<30> location1;
  fixedtext<30> location2;
  fixedtext<30> citystzip;
  fixedtext<15> pojobno;
  fixedtext<15> phoneno;
  fixedtext<15> dot;
  fixedtext<15> idno;
  fixedtext<15> inspectedby;
  fixedtext<15> contact;
  fixedtext<30> fabrule;
  std::array<fixedtext<30>, 11> enotes;  // 1..10
  poundstable lbstable{};
  fixedtext<15> customerjobno;
  std::int16_t highestloadnumber = 0;
  fixedtext<8> loadcolor;
  std::int16_t companyindex = 0;
  std::int16_t writemarker = 0;   // 2468 in record 1 and the last record of a complete write
  std::int16_t recordcount = 0;   // records of the jobs file, kept in record 1 and the last
  fixedtext<8> jobcolor;
  fixedtext<1> muswitch;
  fixedtext<1> mtrrequired;
  fixedtext<5> jobscrap;
  fixedtext<1> roundtaglenroundcu;
  fixedtext<8> jobcomparetothises;
  fixedtext<3> reserved1;   // not used; written as held
  fixedtext<32> reserved2;  // not used; written as held
};

// One release of a job.
struct releaserecord {
  std::string jobnumber = cleartext(8);
  std::string materialusage = cleartext(30);
  std::string matcode = cleartext(2);
  std::string grade = cleartext(4);
  std::string datetagged = cleartext(8);
  std::string dwgno = cleartext(8);
  std::string revision = cleartext(8);
  std::string orderno = cleartext(8);
  std::string dateordered = cleartext(8);
  std::string datetodeliver = cleartext(8);
  std::string datetofab = cleartext(8);
  std::string fablocation = cleartext(10);
  std::string fabinfo = cleartext(20);
  std::string inputby = cleartext(3);
  std::array<std::string, 11> note = cleartexts<11>(15);  // 1..10
  poundstable lbstable{};
  std::string relcolor = cleartext(8);
  std::string shipperno = cleartext(8);
  std::string relsymbol = cleartext(2);
  std::string oldloadno = cleartext(2);   // load number of older files
  std::int16_t lasttagnumber = 0;
  std::string reldescriptor = cleartext(3);
  std::string relbiditem = cleartext(10);
  std::string releasenumber = cleartext(12);  // also the bar list file name
  std::string shipperloadno = cleartext(3);
  std::int32_t lightbenttotallbs = 0;
  std::int32_t epoxytotallbs = 0;
  std::int32_t epoxytotallbsshipp = 0;
  std::string reserved = cleartext(28);  // not used; written as held
};

// The database mirror's columns of a pounds table: "totals<row><class>".
inline constexpr const char* poundscolumns[21][5] = {
    {"", "", "", "", ""},
    {"", "totals11", "totals12", "totals13", "totals14"},
    {"", "totals21", "totals22", "totals23", "totals24"},
    {"", "totals31", "totals32", "totals33", "totals34"},
    {"", "totals41", "totals42", "totals43", "totals44"},
    {"", "totals51", "totals52", "totals53", "totals54"},
    {"", "totals61", "totals62", "totals63", "totals64"},
    {"", "totals71", "totals72", "totals73", "totals74"},
    {"", "totals81", "totals82", "totals83", "totals84"},
    {"", "totals91", "totals92", "totals93", "totals94"},
    {"", "totals101", "totals102", "totals103", "totals104"},
    {"", "totals111", "totals112", "totals113", "totals114"},
    {"", "totals121", "totals122", "totals123", "totals124"},
    {"", "totals131", "totals132", "totals133", "totals134"},
    {"", "totals141", "totals142", "totals143", "totals144"},
    {"", "totals151", "totals152", "totals153", "totals154"},
    {"", "totals161", "totals162", "totals163", "totals164"},
    {"", "totals171", "totals172", "totals173", "totals174"},
    {"", "totals181", "totals182", "totals183", "totals184"},
    {"", "totals191", "totals192", "totals193", "totals194"},
    {"", "totals201", "totals202", "totals203", "totals204"}};
// The job's field table, as the bar line's: file order, widths and the Jobs columns; the
// pounds table's columns are there only where the table has them. A visitor also has
// clear(field, value) (a field the file does not hold, set on reading) and raw(column,
// field, width) (bytes kept as they are).
inline constexpr const char* jobnotecolumns[11] = {"", "enotes1", "enotes2", "enotes3", "enotes4", "enotes5", "enotes6", "enotes7", "enotes8", "enotes9", "enotes10"};
template <class J, class V>
void eachjobfield(J& j, V& v) {
  using a = dbread;
  v.text("Jobnumber", j.jobnumber, 8, a::cleaned);
  v.text("Jobname", j.jobname, 25, a::cleaned);
  v.text("customer", j.customer, 25, a::cleaned);
  v.text("szish", j.szish, 1, a::cleaned);
  v.text("lenim", j.lenim, 1, a::cleaned);
  v.i32("contracttons", j.contracttons);
  v.text("startdate", j.startdate, 8, a::cleaned);
  v.text("biddate", j.biddate, 8, a::cleaned);
  v.text("location1", j.location1, 30, a::cleaned);
  v.text("location2", j.location2, 30, a::cleaned);
  v.text("Citystzip", j.citystzip, 30, a::cleaned);
  v.text("pojobno", j.pojobno, 15, a::cleaned);
  v.text("phoneno", j.phoneno, 15, a::cleaned);
  v.text("dot", j.dot, 15, a::cleaned);
  v.text("idno", j.idno, 15, a::cleaned);
  v.text("inspectedby", j.inspectedby, 15, a::cleaned);
  v.text("contact", j.contact, 15, a::cleaned);
  v.text("fabrule", j.fabrule, 30, a::cleaned);
  v.clear(j.enotes[0], fixedtext<30>{});
  for (std::size_t i = 1; i <= 10; ++i) v.text(jobnotecolumns[i], j.enotes[i], 30, a::cleaned);
  // The pounds table: the size row varies fastest; row 0 and class 0 are not in the file.
  v.clear(j.lbstable, poundstable{});
  v.extra(true);
  for (std::size_t c = 1; c <= 4; ++c)
    for (std::size_t r = 1; r <= 20; ++r) v.i32(poundscolumns[r][c], j.lbstable[r][c]);
  v.extra(false);
  v.text("customerjobno", j.customerjobno, 15, a::asis);
  v.i16("highestloadnumber", j.highestloadnumber);
  v.text("loadcolor", j.loadcolor, 8, a::asis);
  v.i16("companyindex", j.companyindex);
  v.i16("", j.writemarker);
  v.i16("", j.recordcount);
  v.text("jobcolor", j.jobcolor, 8, a::asis);
  v.text("muswitch", j.muswitch, 1, a::asis);
  v.text("mtrrequired", j.mtrrequired, 1, a::asis);
  v.text("jobscrap", j.jobscrap, 5, a::asis);
  v.text("roundtaglenroundcu", j.roundtaglenroundcu, 1, a::asis);
  v.text("jobcomparetothises", j.jobcomparetothises, 8, a::asis);
  v.text("", j.reserved1, 3, a::asis);
  v.raw("", j.reserved2, 32);
}

// The release's field table, as the job's. Its job number is no column of its own (the
// Releases rows carry their job's key); rows 1 to 19 of the pounds table are there only where
// the table has them, row 20 always.
inline constexpr const char* releasenotecolumns[11] = {"", "note1", "note2", "note3", "note4", "note5", "note6", "note7", "note8", "note9", "note10"};
template <class R, class V>
void eachreleasefield(R& r, V& v) {
  using a = dbread;
  v.text("", r.jobnumber, 8, a::cleaned);
  v.text("Materialusage", r.materialusage, 30, a::cleaned);
  v.text("Matcode", r.matcode, 2, a::cleaned);
  v.text("grade", r.grade, 4, a::cleaned);
  v.text("datetagged", r.datetagged, 8, a::cleaned);
  v.text("dwgno", r.dwgno, 8, a::cleaned);
  v.text("revision", r.revision, 8, a::cleaned);
  v.text("orderno", r.orderno, 8, a::cleaned);
  v.text("dateordered", r.dateordered, 8, a::cleaned);
  v.text("datetodeliver", r.datetodeliver, 8, a::cleaned);
  v.text("datetofab", r.datetofab, 8, a::cleaned);
  v.text("fablocation", r.fablocation, 10, a::cleaned);
  v.text("fabinfo", r.fabinfo, 20, a::cleaned);
  v.text("inputby", r.inputby, 3, a::cleaned);
  v.clear(r.note[0], cleartext(15));
  for (std::size_t i = 1; i <= 10; ++i) v.text(releasenotecolumns[i], r.note[i], 15, a::cleaned);
  v.clear(r.lbstable, poundstable{});
  for (std::size_t c = 1; c <= 4; ++c)
    for (std::size_t row = 1; row <= 20; ++row) {
      v.extra(row != 20);
      v.i32(poundscolumns[row][c], r.lbstable[row][c]);
    }
  v.extra(false);
  v.text("relcolor", r.relcolor, 8, a::asis);
  v.text("shipperno", r.shipperno, 8, a::asis);
  v.text("relsymbol", r.relsymbol, 2, a::asis);
  v.text("", r.oldloadno, 2, a::asis);
  v.i16("lasttagnumber", r.lasttagnumber);
  v.text("reldescriptor", r.reldescriptor, 3, a::asis);
  v.text("relbiditem", r.relbiditem, 10, a::asis);
  v.text("Releasenumber", r.releasenumber, 12, a::cleaned);
  v.text("shipperloadno", r.shipperloadno, 3, a::asis);
  v.i32("lightbenttotallbs", r.lightbenttotallbs);
  v.i32("epoxytotallbs", r.epoxytotallbs);
  v.i32("epoxytotallbsshipp", r.epoxytotallbsshipp);
  v.raw("", r.reserved, 28);
}

// Packing: appends exactly the record's size to the packer's buffer.
void pack(const barline& r, core::packer& p);
void pack(const jobrecord& r, core::packer& p);
void pack(const releaserecord& r, core::packer& p);
// Unpacking reads exactly the record's size from the unpacker's position; bytes past the end
// of the buffer read as zeros (numbers) and blanks (text).
void unpack(core::unpacker& u, barline& r);
void unpack(core::unpacker& u, jobrecord& r);
void unpack(core::unpacker& u, releaserecord& r);

// One record to and from its bytes.
std::string packbarline(const barline& r);
barline unpackbarline(const std::string& bytes, std::size_t offset = 0);
std::string packjobrecord(const jobrecord& r);
jobrecord unpackjobrecord(const std::string& bytes, std::size_t offset = 0);
std::string packreleaserecord(const releaserecord& r);
releaserecord unpackreleaserecord(const std::string& bytes, std::size_t offset = 0);

}  // namespace store
