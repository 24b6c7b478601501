/*
 * Works out where the ties of a beam span go and what they are called. beamtiezones takes the
 * span's measures from beamspanparams, places any ties over the supports, then the outer and next
 * ties of both ends, and last fills the gap left between them, so each step builds on the
 * positions found before it. beamtietype and beamtiename turn input numbers into type codes, and
 * beamtiesplacement rewrites the notes of generated lines. No state is kept between calls: the
 * inputs sit in the barline and results go out through arguments or return values.
 */
#include "functions/ties/beamties.h"

#include <cmath>

#include "core/basic.h"
#include "core/text.h"
#include "data/settingsstate.h"
#include "functions/runs/barcounts.h"
#include "functions/inputs/structureinputs.h"

namespace functions {

namespace {

std::int32_t in(const store::barline& line, int k) { return line.dfinputs[static_cast<std::size_t>(k)]; }

std::int32_t whole(double x) { return static_cast<std::int32_t>(core::roundhalfeven(x)); }

// The text from the first occurrence of key on, trimmed; empty when key is absent.
std::string from(const std::string& text, const std::string& key) {
  const auto at = text.find(key);
  if (at == std::string::npos) return {};
  return core::trimvariant(text.substr(at));
}

}  // namespace

void beamtiezones(bool draw, std::int32_t span, std::int32_t spancount, store::barline& line, beamzones& out) {
  out = beamzones{};
  const std::int32_t p = span, q = spancount;
  const beamspan s = beamspanparams(static_cast<std::int16_t>(p), static_cast<std::int16_t>(q), line);
  const double c0 = s.endclearance, wl = s.leftsupport, c = s.clearspan, wr = s.rightsupport;
  std::int32_t nol = s.outerleftqty, nnl = s.nextleftqty, nor = s.outerrightqty, nnr = s.nextrightqty;
  double sol = s.outerleftspacing, snl = s.nextleftspacing, sor = s.outerrightspacing,
         snr = s.nextrightspacing, sr = s.remainingspacing;
  auto add = [&](double x) {
    out.positions.push_back(x);
    ++out.count;
  };

  // Read before input 42 gets its default below, so a defaulted support tie is counted in zone 1
  // but gets no position and does not change the layout of the ends.
  const bool g = in(line, 42) > 0 || in(line, 43) > 0 || in(line, 44) > 0 || in(line, 45) > 0;
  if (q > 1 && !g) line.dfinputs[42] = 1;
  const std::int32_t over1 = in(line, 42), over2 = in(line, 43);
  out.zonecounts[1] = over1;
  out.zonecounts[7] = over2;
  if (g) {
    // Splits the support width behind the end clearance into over1 + 1 equal parts. With c0 50, wl
    // 350 and two ties the step is 100, giving 150 and 250.
    for (std::int32_t i = 1; i <= over1; ++i) add(c0 + (wl - c0) / (over1 + 1) * i);
    for (std::int32_t i = 1; i <= over2; ++i) add(wl + c + wr / (over2 + 1) * i);
  }

  out.zonecounts[2] = nol;
  out.zonecounts[3] = nnl;
  out.zonecounts[5] = nnr;
  out.zonecounts[6] = nor;
  // An end without outer ties still gets one, taken from its next ties or counted extra.
  std::int32_t extra = 0;
  // The zone counts above keep the quantities as asked for; from here on nol and nnl only steer
  // the placing. A missing spacing falls back to the next zone's, then to the remaining one.
  if (nol == 0) {
    nol = 1;
    if (nnl > 0) --nnl;
    else ++extra;
    if (sol == 0) sol = snl;
    if (sol == 0) sol = sr;
  }
  if (nor == 0) {
    nor = 1;
    if (nnr > 0) --nnr;
    else ++extra;
    if (sor == 0) sor = snr;
    if (sor == 0) sor = sr;
  }

  const double s1 = nnl == 0 ? sr : sol;
  const double x0 = g ? wl + in(line, 44) : (c0 > 0 ? c0 + sol / 2 : s1 / 2);
  const bool leftends = q < 2 || g || p <= 1 || p >= q;
  double xl = 0;
  if (leftends)
    for (std::int32_t f = 1; f <= nol; ++f) add(xl = x0 + (f - 1) * sol);

  const double x1 = g ? wl + c - in(line, 45) : wl + c + wr - x0;
  double xr = 0;
  for (std::int32_t l = 1; l <= nor; ++l) {
    xr = x1 - (l - 1) * sor;
    if (p != q || q < 2 || g) add(xr);
  }

  double yl = xl;
  // Inner spans of a multi-span beam without support ties skip the left end, which leaves yl at 0
  // for the filling below.
  if (leftends)
    for (std::int32_t k = 1; k <= nnl; ++k) add(yl = xl + k * snl);
  double yr = xr;
  for (std::int32_t h = 1; h <= nnr; ++h) add(yr = xr - h * snr);

  double start = yl;
  std::int32_t n = 0;
  const std::int32_t spacing = whole(sr);
  if (q < 2 || p < 2 || p > q || g) {
    n = barsinspan(whole(yr - yl), spacing) - 2;
  } else if (p < q) {
    // Here yl is 0, and the loop adds its first tie one spacing past start. With wl 300 and sr 200
    // start is 100, so the ties fall at 300, 500 and on.
    start = yl + wl - sr;
    n = barsinspan(whole(yr - wl - sr), spacing);
  } else {
    n = barsinspan(whole(yr - wr - c0), spacing);
  }
  for (std::int32_t e = 1; e <= n; ++e) add(start + e * sr);

  // A negative count of remaining ties (a span shorter than its end ties) adds none.
  out.zonecounts[4] = n + extra;
  // Right end zones spaced like the remaining ties are folded into zone 4: 10 remaining, 3 next
  // and 2 outer at one spacing become 15, 0, 0.
  if ((sor == sr && (snr == sr || snr == 0)) || (sor == 0 && snr == sr)) {
    out.zonecounts[4] += out.zonecounts[5] + out.zonecounts[6];
    out.zonecounts[5] = out.zonecounts[6] = 0;
  }

  if (draw && p == q && q > 1)
    for (std::size_t i = 1; i < out.positions.size(); ++i) out.positions[i] = (wl + c + wr) - out.positions[i];
}

std::string beamtietype(const store::barline& line) {
  const std::int32_t t = in(line, 47), s = in(line, 48);
  std::string type;
  if (t == 1 || t == 4 || t == 6 || t == 7 || t == 8 || t == 10) type = "T" + std::to_string(t);
  // Tested last, so input 48 wins over input 47: 7 and 3 give S3.
  if (s >= 1 && s <= 9) type = "S" + std::to_string(s);
  return type;
}

std::string beamtiename(const store::barline& line) {
  switch (in(line, 46)) {
    case 1: return "T5";
    case 2: return "T9";
    case 3: return "2";
    case 4: return "1";
    case 5: return "T17";
    default: return "";
  }
}

void beamtiesplacement(std::vector<store::barline>& lines, const store::barline& line) {
  if (settings::gs.parmsline561 != 2) return;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    store::barline& l = lines[i];
    const std::string n = core::ucase(core::padright(core::left(l.comment, 30), 30));
    auto lapwords = [&n]() {
      std::string r = from(n, "LAP");
      std::string out;
      for (std::size_t at = 0;;) {
        const auto k = r.find("W/STK", at);
        out += r.substr(at, k == std::string::npos ? std::string::npos : k - at);
        if (k == std::string::npos) break;
        at = k + 5;
      }
      return out;
    };
    std::string note;
    // The first word found decides, so a note with both TIES and TOP is treated as ties. Notes
    // with none of the words stay untouched.
    if (n.find("TIES") != std::string::npos) note = from(n, "TIES") + " OC";
    else if (n.find("TOP") != std::string::npos || n.find("T.B.") != std::string::npos)
      note = std::to_string(in(line, 31)) + " @ TOP " + lapwords();
    else if (n.find("BOT") != std::string::npos) note = std::to_string(in(line, 32)) + " @ BOT " + lapwords();
    else if (n.find("CTR") != std::string::npos) note = std::to_string(in(line, 36)) + " @ CTR " + lapwords();
    else continue;
    l.comment = core::padright(core::left(note, 30), 30);
  }
}

}  // namespace functions
