#include "settings/company.h"

#include <initializer_list>
#include <vector>

#include "core/files.h"
#include "core/text.h"
#include "settings/filesteps.h"
#include "data/storestate.h"

namespace settings {

namespace {

using filesteps::onfailure;

// Name words of firms whose names have more than one word; the tests look for a word at a time.
constexpr const char* lumardyfirstword = "LUMARDY";
constexpr const char* morvantelfirstword = "MORVANTEL";
constexpr const char* planteroxfirstword = "PLANTEROX";
constexpr const char* tanisorelfirstword = "TANIS";
constexpr const char* tanisorelsecondword = "OREL";

std::string datacompanyfile() { return gs.datadrive + "\\TRILK97\\DATA\\MISC\\companyx.TXT"; }

// The forms of a company name the firm tests look in.
enum class form { u, s, sd, d, l, lnodash, lnoamp, lnodot };

std::string without(const std::string& text, std::initializer_list<char> drop) {
  std::string out;
  for (char c : text) {
    bool keep = true;
    for (char d : drop) keep = keep && c != d;
    if (keep) out += c;
  }
  return out;
}

struct nameforms {
  std::string f[8];
  explicit nameforms(const std::string& line1) {
    f[0] = core::ucase(line1);
    f[1] = core::ucase(without(line1, {' '}));
    f[2] = core::ucase(without(line1, {' ', '-'}));
    f[3] = core::ucase(without(line1, {'.'}));
    f[4] = core::ucase(without(line1, {' ', '\''}));
    // The last three start from f[4], which has lost its blanks and apostrophes, and drop one more
    // character each. In the example above they give "A&BCSCO.", "AB-CSCO." and "A&B-CSCO".
    f[5] = core::ucase(without(f[4], {'-'}));
    f[6] = core::ucase(without(f[4], {'&'}));
    f[7] = core::ucase(without(f[4], {'.'}));
  }
  const std::string& operator[](form which) const { return f[static_cast<int>(which)]; }
};

// The literal must be written the way its form spells names: one with a blank in it could not be
// found in form s, which has none.
struct term {
  form in;
  const char* literal;
};
// A test matches when any one alternative has all of its terms.
using alternative = std::vector<term>;
// The flag is named by a pointer to member, so one loop can set any firm's flag in gs.
struct firmtest {
  flag settingsglobals::*flagof;
  std::vector<alternative> anyof;
};

bool matches(const nameforms& n, const firmtest& t) {
  for (const auto& alt : t.anyof) {
    // An alternative without terms would otherwise count as met and match each name.
    bool all = !alt.empty();
    // The literals are put in upper case here because some are written small in the tables, while
    // the forms are all upper case. A term is met anywhere in the line, also inside a longer word.
    for (const auto& tm : alt) all = all && n[tm.in].find(core::ucase(tm.literal)) != std::string::npos;
    if (all) return true;
  }
  return false;
}

using G = settingsglobals;

// These tests do not exclude one another: setallcustomerflags tries each of them, so one heading
// can set several flags.
const std::vector<firmtest>& singletests() {
  static const std::vector<firmtest> t = {
      {&G::iscustomerorlaviste, {{{form::u, "ORLA VISTE XWB"}}, {{form::u, "ORLA VISTE XWR"}}}},
      {&G::iscustomerlumardy, {{{form::u, lumardyfirstword}, {form::u, "STATE"}}}},
      {&G::iscustomertelworrin, {{{form::s, "T&W"}, {form::s, "REINFORCING"}}}},
      {&G::iscustomerfenwisto, {{{form::u, "FENWISTO"}}}},
      {&G::iscustomerrjt, {{{form::s, "RJTREBARFABRICATORS"}}}},
      {&G::iscustomermeridox, {{{form::s, "MERIDOX"}}}},
      {&G::iscustomerpellan, {{{form::s, "PELLAN"}, {form::s, "DERWICK"}}}},
      {&G::iscustomermorvantel, {{{form::s, morvantelfirstword}, {form::s, "STEEL"}, {form::s, "WORKERS"}}}},
      {&G::iscustomerzirkovan, {{{form::s, "ZIRKOVANSTEEL"}}}},
      {&G::iscustomersouthzelmora, {{{form::s, "SOUTHZELMORASTEEL"}}}},
      {&G::iscustomersolqua, {{{form::sd, "SOLQUAREBAR"}}}},
      {&G::iscustomersalvirent, {{{form::s, "SALVIRENT"}}}},
      {&G::iscustomergarvik, {{{form::s, "garvikconstructionsupply"}}}},
      {&G::iscustomerdrumovax, {{{form::s, "DRUMOVAX"}, {form::s, "WEST"}}}},
      {&G::iscustomerfelzor, {{{form::s, "FELZOR"}}}},
      {&G::iscustomerquintor, {{{form::s, "quintorrebar"}}}},
      {&G::iscustomeryarvolin, {{{form::s, "YARVOLIN"}}}},
      {&G::iscustomerquarme, {{{form::s, "QUARMELOFT"}}}},
      {&G::iscustomerqzj, {{{form::s, "QZJREINFORCING"}}}},
      {&G::iscustomermirandole, {{{form::sd, "MIRANDOLE"}}}},
      {&G::iscustomerelmskara, {{{form::s, "ELMSKARA"}}}},
  };
  return t;
}

firmtest inl(flag G::*f, const char* literal) { return {f, {{{form::l, literal}}}}; }
firmtest lx(flag G::*f, form x, const char* literal) { return {f, {{{x, literal}}}}; }
// The literal in either of two of the variant forms.
firmtest either(flag G::*f, form a, form b, const char* literal) { return {f, {{{a, literal}}, {{b, literal}}}}; }

const std::vector<firmtest>& listtests() {
  using enum form;
  // The order matters, as listtest stops at the first match. PELOQUATRAMBOLIX has to stand before
  // TRAMBOLIX, since a name with the longer word contains the shorter one too. The first entry
  // must stay first, because listtest knows it by its index 0.
  static const std::vector<firmtest> t = {
      inl(&G::iscustomernestorvale, "NESTORVALE"),
      {&G::iscustomergrellik, {{{l, "GRELLIK"}, {l, "IRON"}, {l, "WORKS"}}}},
      {&G::iscustomertavish, {{{l, "TAVISH"}, {l, "REBAR"}, {l, "SERVICES"}}}},
      inl(&G::iscustomerulvan, "ULVANSTEEL"),
      inl(&G::iscustomerpeloqua, "PELOQUATRAMBOLIX"),
      inl(&G::iscustomertrambolix, "TRAMBOLIX"),
      inl(&G::iscustomeroberlan, "OBERLANPIP"),
      inl(&G::iscustomerflinmar, "FLINMARSUPPLY"),
      inl(&G::iscustomergorvental, "GORVENTAL"),
      inl(&G::iscustomerhobravik, "HOBRAVIK"),
      inl(&G::iscustomerbextool, "BEXTOOL"),
      inl(&G::iscustomerkestravon, "KESTRAVON"),
      inl(&G::iscustomerdorimvale, "DORIMVALE"),
      inl(&G::iscustomervasken, "VASKENSTEEL"),
      inl(&G::iscustomervt, "V&TSTEELSERVICE"),
      {&G::iscustomerglavcon,
       {{{l, "GLAVORSTEEL"}}, {{l, "GLAVCON"}}, {{l, "GLAVORCONST"}}, {{l, "TELSIMORE"}}}},
      inl(&G::iscustomerfennik, "FENNIKSTEELFAB"),
      inl(&G::iscustomergreva, "GREVA"),
      inl(&G::iscustomerkestolvane, "KESTOLVANE"),
      inl(&G::iscustomertorvis, "TORVISSUPPLY"),
      inl(&G::iscustomeryoskebro, "YOSKEBRO"),
      lx(&G::iscustomerwelkan, lnodash, "WELKANREBAR"),
      inl(&G::iscustomerpolvetris, "POLVETRIS"),
      inl(&G::iscustomertambrex, "TAMBREXSUPPLYCOMPANY"),
      inl(&G::iscustomerpentravis, "PENTRAVIS"),
      lx(&G::iscustomerduskaven, lnoamp, "DUSKAVEN"),
      lx(&G::iscustomerkvbrandal, lnodot, "KVBRANDAL"),
      lx(&G::iscustomerorstan, lnodash, "ORSTANREBAR"),
      lx(&G::iscustomersouthveran, lnodash, "SOUTHVERANSTEEL"),
      {&G::iscustomerpalvor,
       {{{lnodash, "PALVORPROCESSING"}}, {{lnodash, "ZORIMETALS"}}, {{lnodash, "QUILLARSPECIALTIES"}}}},
      either(&G::iscustomerxjq, lnoamp, lnodash, "XJQSTEEL"),
      either(&G::iscustomerkalven, lnoamp, lnodash, "KALVENREBAR"),
      either(&G::iscustomermorquacable, lnoamp, lnodash, "MORQUACABLE"),
      either(&G::iscustomerxqf, lnodot, lnodash, "XQFSUPPLY"),
      lx(&G::iscustomerzeptaco, lnodash, "ZEPTACO"),
      either(&G::iscustomerbrodelmar, lnodot, lnodash, "BRODELMARSTEEL"),
      either(&G::iscustomerquentiva, lnodot, lnodash, "QUENTIVA"),
      either(&G::iscustomerpravellon, lnodot, lnodash, "PRAVELLON"),
      either(&G::iscustomernovrik, lnodot, lnodash, "NOVRIKSUPPLY"),
      either(&G::iscustomerwessendra, lnodot, lnodash, "WESSENDRA"),
      either(&G::iscustomerzjv, lnodot, lnodash, "ZJVSTEEL"),
      lx(&G::iscustomerquorbel, lnodot, "QUORBEL"),
      either(&G::iscustomertruble, lnodot, lnodash, "TRUBLESUPPLY"),
      either(&G::iscustomerzelmora, lnodot, lnodash, "ZELMORASTEEL"),
      either(&G::iscustomerfennikcage, lnodot, lnodash, "FENNIKCAGE"),
      either(&G::iscustomerfrindal, lnodot, lnodash, "FRINDAL"),
      either(&G::iscustomerosklemar, lnodot, lnodash, "OSKLEMAR"),
      {&G::iscustomertanisorel,
       {{{lnodot, tanisorelfirstword}}, {{lnodash, tanisorelsecondword}}, {{lnodash, "HOLMWIRK"}}}},
  };
  return t;
}

// The lines start empty, so a missing default file gives a blank heading, which matches no firm.
companyheading currentheading() {
  companyheading lines{};
  getcompanylines(lines, store::stg.curjob.companyindex, 0);
  return lines;
}

// Sets at most one firm's flag and says whether one was found; flags set earlier are left alone.
bool listtest(const companyheading& heading) {
  const nameforms n(heading[1]);
  const auto& tests = listtests();
  for (std::size_t i = 0; i < tests.size(); ++i) {
    if (!matches(n, tests[i])) continue;
    gs.*(tests[i].flagof) = -1;
    if (i == 0 && core::ucase(heading[2]).find("BRANDIK") != std::string::npos) gs.iscustomerbrandik = -1;
    return true;
  }
  return false;
}

// All words must be in the one form asked for. The heading is fetched anew at each call, so the
// answer follows a change of the current job's company number. The words are compared as given, so
// they must be passed in upper case.
bool ondemand(form in, std::initializer_list<const char*> all) {
  const nameforms n(currentheading()[1]);
  for (const char* lit : all)
    if (n[in].find(lit) == std::string::npos) return false;
  return true;
}

}  // namespace

void loadcompanytable() {
  // One more than 200, so that the company number is the index; element 0 is not used.
  gs.companylines.assign(201, companyheading{});
  std::string path = datacompanyfile();
  if (!core::fileexists(path)) path = gs.miscfolder + "companyx.TXT";
  if (!core::fileexists(path)) {
    companyheading d{};
    getdefaultcompanylines(d);
    gs.companylines[1] = d;
    return;
  }
  std::vector<std::string> lines;
  filesteps::readlines(path, lines, onfailure::repeat);
  for (std::size_t k = 0; k < lines.size() && k < 1000; ++k) gs.companylines[k / 5 + 1][k % 5 + 1] = lines[k];
}

void getcompanylines(companyheading& lines, std::int16_t company, flag keepwhole) {
  // The size test covers a table not loaded yet: the default heading is then taken. A number in
  // range whose entry is empty gives empty lines, not the default.
  if (company >= 1 && company <= 200 && static_cast<std::size_t>(company) < gs.companylines.size()) {
    for (std::size_t i = 1; i <= 5; ++i) lines[i] = gs.companylines[static_cast<std::size_t>(company)][i];
  } else {
    getdefaultcompanylines(lines);
  }
  if (!keepwhole) {
    const std::size_t bang = core::instr(lines[5], "!");
    // The position counts from 1, so "ABC!D" has it at 4 and keeps 3 characters; a "!" in front
    // leaves the line empty.
    if (bang > 0) lines[5] = core::leftbounded(lines[5], static_cast<std::int32_t>(bang) - 1);
  }
}

void getdefaultcompanylines(companyheading& lines) {
  const std::string path = gs.miscfolder + "comp.TXT";
  if (!core::fileexists(path)) return;
  std::vector<std::string> file;
  filesteps::readlines(path, file, onfailure::repeat);
  for (std::size_t i = 1; i <= 5 && i <= file.size(); ++i) lines[i] = file[i - 1];
}

std::string substitutecompanynumber(const std::string& text) {
  if (text.find('*') == std::string::npos) return text;
  // With company number 12, "HEAD*.TXT" becomes "HEAD12.TXT".
  return core::replaceall(text, "*", core::trimvariant(std::to_string(store::stg.curjob.companyindex)));
}

void setallcustomerflags() {
  const companyheading heading = currentheading();
  const nameforms n(heading[1]);
  for (const auto& t : singletests())
    if (matches(n, t)) gs.*(t.flagof) = -1;
  listtest(heading);
}

bool findlistedcustomer() { return listtest(currentheading()); }

bool iscustomermorneva() { return ondemand(form::u, {"MORNEVA"}); }
// Form d has no periods, so a name written P.U.J. is found as well.
bool iscustomerpuj() { return ondemand(form::d, {"PUJ"}); }
bool iscustomerplanterox() { return ondemand(form::u, {planteroxfirstword, "FABRICATORS"}); }
bool iscustomertuvo() { return ondemand(form::u, {"TUVO"}); }

}  // namespace settings
