#include "data/records.h"

namespace store {

namespace {

// Reserved bytes are kept as raw bytes: a short buffer gives NULs, as a cleared record holds.
std::string rawbytes(core::unpacker& u, std::size_t n) {
  std::string s(n, '\0');
  for (auto& c : s) c = static_cast<char>(u.u8());
  return s;
}

// Reserved bytes are written as held; a value shorter than the field is padded with NULs, as a
// cleared record holds them (blanks would put bytes into the file that were never there).
void packraw(const std::string& s, std::size_t n, core::packer& p) {
  for (std::size_t i = 0; i < n; ++i) p.u8(static_cast<std::uint8_t>(i < s.size() ? s[i] : '\0'));
}

void packtable(const poundstable& t, core::packer& p) {
  // First index (the size row) varies fastest.
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 20; ++r) p.i32(t[r][c]);
}

void unpacktable(core::unpacker& u, poundstable& t) {
  t = poundstable{};
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 20; ++r) t[r][c] = u.i32();
}

}  // namespace

// ---- bar line ----

void pack(const barline& r, core::packer& p) {
  p.text(r.fab, 2);
  p.text(r.lab, 2);
  p.text(r.ep, 2);
  p.text(r.adde, 3);
  p.text(r.structure, 15);
  p.i32(r.req);
  p.i32(r.line);
  p.text(r.code, 4);
  p.text(r.plusminus, 1);
  p.i32(r.times);
  p.i32(r.qty);
  p.text(r.szgr, 12);
  p.i32(r.taglen);
  p.i32(r.cutlen);
  p.text(r.mark, 8);
  p.text(r.typ, 3);
  p.text(r.comment, 30);
  for (auto d : r.dim) p.i32(d);
  p.text(r.markexists, 1);
  p.i32(r.varygroup);
  p.i32(r.k9);
  p.text(r.rccode, 1);
  p.i32(r.rcshoplen);
  p.i32(r.lineweightlbs);
  for (auto d : r.dfinputs) p.i32(d);
  p.i16(r.noteonnextline);
  p.i16(r.taglenentered);
  p.i16(r.cutlenentered);
  p.i16(r.callno);
  p.i16(r.functiongroup);
  p.i16(r.calloutondrawing);
  p.i32(r.relindex);
  p.i16(r.holddims);
  p.i32(r.acclbs);
  p.text(r.accunits, 5);
  p.text(r.accdesc, 30);
  p.text(r.cadentityhandle, 8);
  p.text(r.cadautolabelfcnco, 1);
  p.f32(r.estmult);
  p.text(r.detlabel, 4);
  p.text(r.commentexpanded, 50);
}

void unpack(core::unpacker& u, barline& r) {
  r.fab = u.text(2);
  r.lab = u.text(2);
  r.ep = u.text(2);
  r.adde = u.text(3);
  r.structure = u.text(15);
  r.req = u.i32();
  r.line = u.i32();
  r.code = u.text(4);
  r.plusminus = u.text(1);
  r.times = u.i32();
  r.qty = u.i32();
  r.szgr = u.text(12);
  r.taglen = u.i32();
  r.cutlen = u.i32();
  r.mark = u.text(8);
  r.typ = u.text(3);
  r.comment = u.text(30);
  for (auto& d : r.dim) d = u.i32();
  r.markexists = u.text(1);
  r.varygroup = u.i32();
  r.k9 = u.i32();
  r.rccode = u.text(1);
  r.rcshoplen = u.i32();
  r.lineweightlbs = u.i32();
  for (auto& d : r.dfinputs) d = u.i32();
  r.noteonnextline = u.i16();
  r.taglenentered = u.i16();
  r.cutlenentered = u.i16();
  r.callno = u.i16();
  r.functiongroup = u.i16();
  r.calloutondrawing = u.i16();
  r.relindex = u.i32();
  r.holddims = u.i16();
  r.acclbs = u.i32();
  r.accunits = u.text(5);
  r.accdesc = u.text(30);
  r.cadentityhandle = u.text(8);
  r.cadautolabelfcnco = u.text(1);
  r.estmult = u.f32();
  r.detlabel = u.text(4);
  r.commentexpanded = u.text(50);
}

// ---- job ----

void pack(const jobrecord& r, core::packer& p) {
  p.text(r.jobnumber, 8);
  p.text(r.jobname, 25);
  p.text(r.customer, 25);
  p.text(r.szish, 1);
  p.text(r.lenim, 1);
  p.i32(r.contracttons);
  p.text(r.startdate, 8);
  p.text(r.biddate, 8);
  p.text(r.location1, 30);
  p.text(r.location2, 30);
  p.text(r.citystzip, 30);
  p.text(r.pojobno, 15);
  p.text(r.phoneno, 15);
  p.text(r.dot, 15);
  p.text(r.idno, 15);
  p.text(r.inspectedby, 15);
  p.text(r.contact, 15);
  p.text(r.fabrule, 30);
  for (int i = 1; i <= 10; ++i) p.text(r.enotes[i], 30);
  packtable(r.lbstable, p);
  p.text(r.customerjobno, 15);
  p.i16(r.highestloadnumber);
  p.text(r.loadcolor, 8);
  p.i16(r.companyindex);
  p.i16(r.writemarker);
  p.i16(r.recordcount);
  p.text(r.jobcolor, 8);
  p.text(r.muswitch, 1);
  p.text(r.mtrrequired, 1);
  p.text(r.jobscrap, 5);
  p.text(r.roundtaglenroundcu, 1);
  p.text(r.jobcomparetothises, 8);
  p.text(r.reserved1, 3);
  packraw(r.reserved2, 32, p);
}

void unpack(core::unpacker& u, jobrecord& r) {
  r.jobnumber = u.text(8);
  r.jobname = u.text(25);
  r.customer = u.text(25);
  r.szish = u.text(1);
  r.lenim = u.text(1);
  r.contracttons = u.i32();
  r.startdate = u.text(8);
  r.biddate = u.text(8);
  r.location1 = u.text(30);
  r.location2 = u.text(30);
  r.citystzip = u.text(30);
  r.pojobno = u.text(15);
  r.phoneno = u.text(15);
  r.dot = u.text(15);
  r.idno = u.text(15);
  r.inspectedby = u.text(15);
  r.contact = u.text(15);
  r.fabrule = u.text(30);
  r.enotes[0] = cleartext(30);
  for (int i = 1; i <= 10; ++i) r.enotes[i] = u.text(30);
  unpacktable(u, r.lbstable);
  r.customerjobno = u.text(15);
  r.highestloadnumber = u.i16();
  r.loadcolor = u.text(8);
  r.companyindex = u.i16();
  r.writemarker = u.i16();
  r.recordcount = u.i16();
  r.jobcolor = u.text(8);
  r.muswitch = u.text(1);
  r.mtrrequired = u.text(1);
  r.jobscrap = u.text(5);
  r.roundtaglenroundcu = u.text(1);
  r.jobcomparetothises = u.text(8);
  r.reserved1 = u.text(3);
  r.reserved2 = rawbytes(u, 32);
}

// ---- release ----

void pack(const releaserecord& r, core::packer& p) {
  p.text(r.jobnumber, 8);
  p.text(r.materialusage, 30);
  p.text(r.matcode, 2);
  p.text(r.grade, 4);
  p.text(r.datetagged, 8);
  p.text(r.dwgno, 8);
  p.text(r.revision, 8);
  p.text(r.orderno, 8);
  p.text(r.dateordered, 8);
  p.text(r.datetodeliver, 8);
  p.text(r.datetofab, 8);
  p.text(r.fablocation, 10);
  p.text(r.fabinfo, 20);
  p.text(r.inputby, 3);
  for (int i = 1; i <= 10; ++i) p.text(r.note[i], 15);
  packtable(r.lbstable, p);
  p.text(r.relcolor, 8);
  p.text(r.shipperno, 8);
  p.text(r.relsymbol, 2);
  p.text(r.oldloadno, 2);
  p.i16(r.lasttagnumber);
  p.text(r.reldescriptor, 3);
  p.text(r.relbiditem, 10);
  p.text(r.releasenumber, 12);
  p.text(r.shipperloadno, 3);
  p.i32(r.lightbenttotallbs);
  p.i32(r.epoxytotallbs);
  p.i32(r.epoxytotallbsshipp);
  packraw(r.reserved, 28, p);
}

void unpack(core::unpacker& u, releaserecord& r) {
  r.jobnumber = u.text(8);
  r.materialusage = u.text(30);
  r.matcode = u.text(2);
  r.grade = u.text(4);
  r.datetagged = u.text(8);
  r.dwgno = u.text(8);
  r.revision = u.text(8);
  r.orderno = u.text(8);
  r.dateordered = u.text(8);
  r.datetodeliver = u.text(8);
  r.datetofab = u.text(8);
  r.fablocation = u.text(10);
  r.fabinfo = u.text(20);
  r.inputby = u.text(3);
  r.note[0] = cleartext(15);
  for (int i = 1; i <= 10; ++i) r.note[i] = u.text(15);
  unpacktable(u, r.lbstable);
  r.relcolor = u.text(8);
  r.shipperno = u.text(8);
  r.relsymbol = u.text(2);
  r.oldloadno = u.text(2);
  r.lasttagnumber = u.i16();
  r.reldescriptor = u.text(3);
  r.relbiditem = u.text(10);
  r.releasenumber = u.text(12);
  r.shipperloadno = u.text(3);
  r.lightbenttotallbs = u.i32();
  r.epoxytotallbs = u.i32();
  r.epoxytotallbsshipp = u.i32();
  r.reserved = rawbytes(u, 28);
}

// ---- whole records ----

namespace {
template <class R>
std::string packone(const R& r, std::size_t size) {
  std::string out;
  out.reserve(size);
  core::packer p(out);
  pack(r, p);
  return out;
}
template <class R>
R unpackone(const std::string& bytes, std::size_t offset) {
  R r;
  core::unpacker u(bytes, offset);
  unpack(u, r);
  return r;
}
}  // namespace

std::string packbarline(const barline& r) { return packone(r, barlinesize); }
barline unpackbarline(const std::string& bytes, std::size_t offset) {
  return unpackone<barline>(bytes, offset);
}
std::string packjobrecord(const jobrecord& r) { return packone(r, jobrecordsize); }
jobrecord unpackjobrecord(const std::string& bytes, std::size_t offset) {
  return unpackone<jobrecord>(bytes, offset);
}
std::string packreleaserecord(const releaserecord& r) { return packone(r, releaserecordsize); }
releaserecord unpackreleaserecord(const std::string& bytes, std::size_t offset) {
  return unpackone<releaserecord>(bytes, offset);
}

}  // namespace store
