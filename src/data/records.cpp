#include "data/records.h"

#include <type_traits>

namespace store {

namespace {

// The pounds table: the first index (the size row) varies fastest; row 0 and class 0 are not
// in the file.
template <class T, class V>
void poundsfields(T& t, V& v) {
  v.clear(t, poundstable{});
  for (int c = 1; c <= 4; ++c)
    for (int r = 1; r <= 20; ++r) v.i32(t[r][c]);
}

// A field table's visitor for the file layout: the database columns play no part.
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
  void extra(bool) {}
};

// The field tables, in file order.
constexpr auto barlinefields = [](auto& r, auto& v) {
  fileonly<std::remove_reference_t<decltype(v)>> f{v};
  eachbarlinefield(r, f);
};

constexpr auto jobrecordfields = [](auto& r, auto& v) {
  v.text(r.jobnumber, 8);
  v.text(r.jobname, 25);
  v.text(r.customer, 25);
  v.text(r.szish, 1);
  v.text(r.lenim, 1);
  v.i32(r.contracttons);
  v.text(r.startdate, 8);
  v.text(r.biddate, 8);
  v.text(r.location1, 30);
  v.text(r.location2, 30);
  v.text(r.citystzip, 30);
  v.text(r.pojobno, 15);
  v.text(r.phoneno, 15);
  v.text(r.dot, 15);
  v.text(r.idno, 15);
  v.text(r.inspectedby, 15);
  v.text(r.contact, 15);
  v.text(r.fabrule, 30);
  v.clear(r.enotes[0], cleartext(30));
  for (int i = 1; i <= 10; ++i) v.text(r.enotes[i], 30);
  poundsfields(r.lbstable, v);
  v.text(r.customerjobno, 15);
  v.i16(r.highestloadnumber);
  v.text(r.loadcolor, 8);
  v.i16(r.companyindex);
  v.i16(r.writemarker);
  v.i16(r.recordcount);
  v.text(r.jobcolor, 8);
  v.text(r.muswitch, 1);
  v.text(r.mtrrequired, 1);
  v.text(r.jobscrap, 5);
  v.text(r.roundtaglenroundcu, 1);
  v.text(r.jobcomparetothises, 8);
  v.text(r.reserved1, 3);
  v.raw(r.reserved2, 32);
};

constexpr auto releaserecordfields = [](auto& r, auto& v) {
  v.text(r.jobnumber, 8);
  v.text(r.materialusage, 30);
  v.text(r.matcode, 2);
  v.text(r.grade, 4);
  v.text(r.datetagged, 8);
  v.text(r.dwgno, 8);
  v.text(r.revision, 8);
  v.text(r.orderno, 8);
  v.text(r.dateordered, 8);
  v.text(r.datetodeliver, 8);
  v.text(r.datetofab, 8);
  v.text(r.fablocation, 10);
  v.text(r.fabinfo, 20);
  v.text(r.inputby, 3);
  v.clear(r.note[0], cleartext(15));
  for (int i = 1; i <= 10; ++i) v.text(r.note[i], 15);
  poundsfields(r.lbstable, v);
  v.text(r.relcolor, 8);
  v.text(r.shipperno, 8);
  v.text(r.relsymbol, 2);
  v.text(r.oldloadno, 2);
  v.i16(r.lasttagnumber);
  v.text(r.reldescriptor, 3);
  v.text(r.relbiditem, 10);
  v.text(r.releasenumber, 12);
  v.text(r.shipperloadno, 3);
  v.i32(r.lightbenttotallbs);
  v.i32(r.epoxytotallbs);
  v.i32(r.epoxytotallbsshipp);
  v.raw(r.reserved, 28);
};

}  // namespace

void pack(const barline& r, core::packer& p) { core::packfields(r, p, barlinefields); }
void unpack(core::unpacker& u, barline& r) { core::unpackfields(u, r, barlinefields); }
void pack(const jobrecord& r, core::packer& p) { core::packfields(r, p, jobrecordfields); }
void unpack(core::unpacker& u, jobrecord& r) { core::unpackfields(u, r, jobrecordfields); }
void pack(const releaserecord& r, core::packer& p) { core::packfields(r, p, releaserecordfields); }
void unpack(core::unpacker& u, releaserecord& r) {
  core::unpackfields(u, r, releaserecordfields);
}

// ---- whole records ----

std::string packbarline(const barline& r) { return core::packrecord(r, barlinefields, barlinesize); }
barline unpackbarline(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<barline>(bytes, offset, barlinefields);
}
std::string packjobrecord(const jobrecord& r) {
  return core::packrecord(r, jobrecordfields, jobrecordsize);
}
jobrecord unpackjobrecord(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<jobrecord>(bytes, offset, jobrecordfields);
}
std::string packreleaserecord(const releaserecord& r) {
  return core::packrecord(r, releaserecordfields, releaserecordsize);
}
releaserecord unpackreleaserecord(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<releaserecord>(bytes, offset, releaserecordfields);
}

}  // namespace store
