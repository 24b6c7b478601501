#!/usr/bin/env bash
# Runs the benchmark of every speed goal and prints their ratios on one page: the release round
# trip as the program runs it against its pauses plus a flushed copy, the release switch, the
# database mirror against bare SQLite, the DXF save and open against one flushed write of the
# same bytes, the jobs screen's open against a warm read of the jobs file, and the bar list PDF
# against a bare PDF writer. Each row names the routines of the program it times.
# Each ratio is taken against its reference measured in the same run; the page shows the median
# of REPS repetitions (3 unless set) with the date and the machine's load, since a shared
# machine moves single figures by a third.
#
#   scripts/benchratios.sh [build folder]     (default: build; configure with -DTRILK_BENCH=ON)
set -euo pipefail

build="${1:-build}"
reps="${REPS:-3}"
bench="$build/bench"
for b in roundtrip releaseswitch dbmirror drawing jobsscreen printpdf; do
  if [[ ! -x "$bench/bench_$b" ]]; then
    echo "benchratios: $bench/bench_$b is missing; build with -DTRILK_BENCH=ON" >&2
    exit 1
  fi
done

out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
loadbefore="$(cut -d' ' -f1-3 /proc/loadavg)"
started="$(date '+%Y-%m-%d %H:%M %Z')"

run() {  # name, filter
  QT_QPA_PLATFORM=offscreen "$bench/bench_$1" --benchmark_filter="$2" --benchmark_repetitions="$reps" \
    --benchmark_report_aggregates_only=true --benchmark_format=json --benchmark_out="$out/$1.json" \
    --benchmark_out_format=json >/dev/null 2>"$out/$1.err" || {
    echo "benchratios: bench_$1 failed:" >&2
    cat "$out/$1.err" >&2
    exit 1
  }
}

run roundtrip 'BM_RoundTrip(Imperial|Metric)(Repeating)?/(100|500|2000|10000|32767)/'
run releaseswitch 'BM_ReleaseSwitch'
run dbmirror 'BM_barlistagainstsqlite'
run drawing 'BM_DrawingSaveOpen'
run jobsscreen 'BM_OpenJobsScreen'
run printpdf 'BM_BarListPdf'

python3 - "$out" "$started" "$loadbefore" "$(cut -d' ' -f1-3 /proc/loadavg)" "$(nproc)" "$reps" <<'EOF'
import json, re, sys

folder, started, loadbefore, loadafter, cores, reps = sys.argv[1:]

def medians(name):
    with open(f"{folder}/{name}.json") as f:
        runs = json.load(f)["benchmarks"]
    out = {}
    for r in runs:
        if r.get("aggregate_name") == "median":
            if r.get("error_occurred"):
                sys.exit(f"benchratios: {r['run_name']}: {r.get('error_message')}")
            out[r["run_name"]] = r
    return out

rows = []  # goal, what, routine, measured ms, reference, reference ms, ratio, target

def add(goal, what, routine, run, measured, ref, refname, ratio, target):
    rows.append((goal, what, routine, run.get(measured), refname, run.get(ref), run.get(ratio), target))

trip = "openrelease, massageallbentlines, lineweight, totalalllines, savebarlst"
for name, r in sorted(medians("roundtrip").items(), key=lambda kv: (kv[0].split("/")[0], int(re.search(r"/(\d+)", kv[0]).group(1)))):
    m = re.match(r"BM_RoundTrip(Imperial|Metric)(Repeating)?/(\d+)", name)
    n = int(m.group(3))
    what = f"{n:,} lines {m.group(1).lower()}" + (", repeating" if m.group(2) else ", varied")
    pauses, flush = r.get("pauses_ms", 0), r.get("flushcopy_ms")
    # What the user waits for against the record layer's pauses plus a flushed copy.
    rows.append(("round trip", what, trip, r.get("trip_ms"), f"{pauses:.0f} ms pauses slept + flushed copy",
                 pauses + flush if flush else None, r.get("x_wait"), 1.2 if n in (500, 2000) and not m.group(2) else None))

for name, r in medians("releaseswitch").items():
    entities = int(re.search(r"/(\d+)", name).group(1))
    what = f"63 and 1 lines, {entities:,} entities"
    if re.search(r"/\d+/0", name):
        # The switch's work on the program's waiting clock, its waits counted apart.
        rows.append(("release switch", what + f" ({r.get('pauses_ms', 0):.0f} ms pauses apart)",
                     "leavingreleasesub, openrelease", r.get("work_ms"), "250 ms", 250.0,
                     r.get("work_ms", 0) / 250.0, 1.0))
    else:
        # The same with its waits slept, as the detailer waits for it.
        rows.append(("release switch", what + ", waits slept", "leavingreleasesub, openrelease",
                     r.get("switch_ms"), "-", None, None, None))

for name, r in medians("dbmirror").items():
    add("mirror", "write 10,000 lines", "EDBfputahbarlst", r, "write_ms", "sqlite_write_ms", "SQLite C interface", "x_write", 1.5)
    add("mirror", "read 10,000 lines", "EDBfgetahbarlst", r, "read_ms", "sqlite_read_ms", "SQLite C interface", "x_read", 1.5)

for name, r in medians("drawing").items():
    n = int(re.search(r"/(\d+)", name).group(1))
    foreign = ", a fifth foreign" if "Foreign" in name else ""
    # The goals are set for a shop's large drawing, 20,000 entities.
    goal = 3.0 if n == 20000 else None
    add("DXF", f"save {n:,} entities{foreign}", "savedxf", r, "save_ms", "flushedwrite_ms", "one flushed write",
        "x_flushedwrite", goal)
    add("DXF", f"open {n:,} entities{foreign}", "opendxf", r, "open_ms", "flushedwrite_ms", "one flushed write",
        "x_open", goal)

for name, r in medians("jobsscreen").items():
    work = r.get("open_ms", 0) - r.get("pauses_ms", 0)
    fresh = name.startswith("BM_OpenJobsScreen/1")
    rows.append(("jobs screen", f"open 5,000 jobs{', first' if fresh else ', again'} ({r.get('pauses_ms', 0):.0f} ms pauses apart)",
                 "jobscreen::Form_Load", work, "read into fresh pages" if fresh else "read into used pages",
                 r.get("read_ms"), r.get("x_read"), 5.0))

for name, r in medians("printpdf").items():
    numbers = name.startswith("BM_BarListPdf/1")
    work = r.get("layout_ms", 0) + r.get("pdf_ms", 0)
    rows.append(("PDF", "bar list of 10,000 lines" + (", bar list numbers" if numbers else ""),
                 "printbarlist, savepdf", work, "bare QPdfWriter", r.get("bare_ms"), r.get("x_bare"), 1.15))

def ms(v):
    return "-" if v is None else f"{v:,.1f}"

print(f"Speed goals, {started}; {cores} cores, load {loadbefore} before and {loadafter} after;"
      f" medians of {reps}")
print()
head = ("goal", "what", "routine", "ms", "against", "ms", "ratio", "goal", "")
cells = []
for goal, what, routine, m, refname, ref, ratio, target in rows:
    verdict = "" if target is None or ratio is None else ("met" if ratio <= target else "NOT")
    cells.append((goal, what, routine, ms(m), refname, ms(ref), "-" if ratio is None else f"{ratio:.2f}",
                  "-" if target is None else f"{target:g}x", verdict))
w = [max([len(head[i])] + [len(c[i]) for c in cells]) for i in range(len(head))]
line = lambda cs: "  ".join(str(c).ljust(w[i]) if i in (0, 1, 2, 4, 8) else str(c).rjust(w[i]) for i, c in enumerate(cs))
print(line(head).rstrip())
print(line(["-" * x for x in w]).rstrip())
for c in cells:
    print(line(c).rstrip())
EOF
