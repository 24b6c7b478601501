/*
 * Turns bar lines, jobs and releases into their fixed-size file bytes and back. Packing and
 * unpacking hand the same field lambda to the core helpers, so one table fixes the byte order in
 * both directions. Each lambda wraps the byte visitor in fileonly, which drops the column names
 * the tables also carry.
 */
#include "data/records.h"

#include "data/barlinebytes.h"

#include <type_traits>

namespace store {

namespace {

// The field tables, in file order.
constexpr auto barlinefields = [](auto& r, auto& v) {
  fileonly<std::remove_reference_t<decltype(v)>> f{v};
  // r deduces as const when packing and mutable when unpacking; f is a named variable because the
  // table takes its visitor by non-const reference.
  eachbarlinefield(r, f);
};

constexpr auto jobrecordfields = [](auto& r, auto& v) {
  fileonly<std::remove_reference_t<decltype(v)>> f{v};
  eachjobfield(r, f);
};

constexpr auto releaserecordfields = [](auto& r, auto& v) {
  fileonly<std::remove_reference_t<decltype(v)>> f{v};
  eachreleasefield(r, f);
};

}  // namespace

// Flattened: with the whole table in one body the write position stays in a register instead
// of going through memory after every field (a field's bytes could otherwise alias it).
[[gnu::flatten]] void pack(const barline& r, core::packer& p) { core::packfields(r, p, barlinefields); }
[[gnu::flatten]] void unpack(core::unpacker& u, barline& r) { core::unpackfields(u, r, barlinefields); }
// No length is passed, so the caller must provide barlinesize (500) writable bytes at `at`.
[[gnu::flatten]] void packbarlineat(const barline& r, char* at) {
  core::spanwriter v(at);
  barlinefields(r, v);
}
[[gnu::flatten]] void pack(const jobrecord& r, core::packer& p) { core::packfields(r, p, jobrecordfields); }
[[gnu::flatten]] void unpack(core::unpacker& u, jobrecord& r) { core::unpackfields(u, r, jobrecordfields); }
[[gnu::flatten]] void pack(const releaserecord& r, core::packer& p) { core::packfields(r, p, releaserecordfields); }
[[gnu::flatten]] void unpack(core::unpacker& u, releaserecord& r) {
  core::unpackfields(u, r, releaserecordfields);
}

// ---- whole records ----

std::string packbarline(const barline& r) { return core::packrecord(r, barlinefields, barlinesize); }
barline unpackbarline(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<barline>(bytes, offset, barlinefields);
}
// Of the 1000 bytes the pounds table takes 320 (20 rows * 4 classes * 4 bytes); a width changed in
// eachjobfield must be matched in jobrecordsize.
std::string packjobrecord(const jobrecord& r) {
  return core::packrecord(r, jobrecordfields, jobrecordsize);
}
jobrecord unpackjobrecord(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<jobrecord>(bytes, offset, jobrecordfields);
}
std::string packreleaserecord(const releaserecord& r) {
  return core::packrecord(r, releaserecordfields, releaserecordsize);
}
// With records stored back to back, the third release starts at offset 2 * 693 = 1386.
releaserecord unpackreleaserecord(const std::string& bytes, std::size_t offset) {
  return core::unpackrecord<releaserecord>(bytes, offset, releaserecordfields);
}

}  // namespace store
