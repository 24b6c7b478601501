#!/usr/bin/env python3
"""Fails when the map of the code (docs/architecture.md) or README.md names what is not there.

Two kinds of names are checked:
- a path: a word that ends in a source file's extension (`engine.h`, `fn_grid.cpp`,
  `scripts/test.sh`) or that names folders (`tests/printing/detailinglist/`). It must be a file
  or folder of the tree, written whole from the top or as its last parts (`qt/typeahead.h` for
  src/platform/qt/typeahead.h, a bare `caddxf.cpp` for the one of that name); a `<family>`-like
  placeholder stands for any part of a name. A bare data file name (`parmsQV.txt`) may
  instead be one the sources name, being a file of the program's drives.
- a name in backticks that reads as code: an identifier, a qualified name (`core::now`) or a
  call (`programthreadonly(service)`, `ui()`), or a member (`store::stg.curjob`). Each of its parts must be a word of some source
  file (src/, tests/, bench/, app/, cmake/, scripts/, fuzz/, the CMake files), or the name
  of a build target (`test_core`, `bench_printpdf`, `fuzz_dxf`). Texts in backticks that
  are not code (`"T99"`, `X<1`, `-DTRILK_BENCH=ON`) are not looked at.

A name that is made up on purpose (a placeholder such as `<name>_ui`) is not an identifier
and passes; everything else the page names has to be found, so a file renamed or a routine
removed fails the test script until the page follows.
"""
import pathlib
import re
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent
PAGES = ["docs/architecture.md", "README.md"]
SOURCEDIRS = ("src/", "tests/", "bench/", "app/", "cmake/", "scripts/", "fuzz/")
EXTENSIONS = ("h", "hpp", "cpp", "cc", "py", "sh", "cmake", "md", "txt", "yml", "yaml", "json")
# Files the program itself reads and writes on a drive, rather than files of the tree.
DATAFILES = (".txt", ".json")
# A path: letters, digits and the characters of file names, with / between parts, ending in a
# known extension, or a folder written with a trailing slash and at least one inner slash.
PATH = re.compile(
    r"(?<![\w./<>-])((?:[\w.<>*-]+/)*[\w<>*-]+\.(?:" + "|".join(EXTENSIONS) + r"))(?![\w/])"
    r"|(?<![\w./<>-])((?:src|tests|bench|docs|scripts|app|cmake|fuzz)/(?:[\w<>-]+/)*)(?![\w.])"
)
CODESPAN = re.compile(r"`([^`\n]+)`")
IDENT = r"[A-Za-z_]\w*"
# An identifier, optionally qualified, optionally called with anything inside the brackets.
CODENAME = re.compile(r"^(~?" + IDENT + r"(?:(?:::|\.|->)~?" + IDENT + r")*)(?:\([^()]*\))?$")
WORD = re.compile(r"[A-Za-z_]\w*")


def trackedfiles():
    try:
        out = subprocess.run(["git", "ls-files"], cwd=ROOT, capture_output=True, text=True, check=True)
    except (OSError, subprocess.CalledProcessError):
        # A tree that is no git checkout: every file under it but the build folders.
        skip = ("build", ".git", ".ccache")
        return [p.relative_to(ROOT).as_posix() for p in ROOT.rglob("*")
                if p.is_file() and not p.relative_to(ROOT).parts[0].startswith(skip)]
    files = [line for line in out.stdout.splitlines() if line]
    # Files added but not yet committed count as well: the check runs before a commit too.
    extra = subprocess.run(["git", "ls-files", "--others", "--exclude-standard"], cwd=ROOT,
                           capture_output=True, text=True, check=True)
    files += [line for line in extra.stdout.splitlines() if line]
    return [f for f in files if (ROOT / f).is_file()]


def folders(files):
    seen = set()
    for f in files:
        parts = f.split("/")[:-1]
        for i in range(1, len(parts) + 1):
            seen.add("/".join(parts[:i]) + "/")
    return seen


def pathpattern(name):
    """A written path as a pattern over the tree's paths: whole or as the last parts."""
    pieces = re.split(r"(<[^<>]*>|\*)", name)
    body = "".join("[^/]+" if p.startswith("<") or p == "*" else re.escape(p) for p in pieces)
    return re.compile(r"(?:^|/)" + body + r"$")


def sourcetexts(files):
    for f in files:
        if f.startswith(SOURCEDIRS) or f.endswith("CMakeLists.txt"):
            try:
                yield (ROOT / f).read_text(encoding="utf-8", errors="replace")
            except OSError:
                continue


def sourcewords(files):
    words = set()
    for text in sourcetexts(files):
        words.update(WORD.findall(text))
    return words


def main():
    files = trackedfiles()
    dirs = folders(files)
    everything = files + sorted(dirs)
    words = sourcewords(files)
    # The build's targets are named after their folder or file: test_core for tests/core/,
    # bench_printpdf for bench/printpdf.cpp, fuzz_dxf for fuzz/fuzz_dxf.cpp.
    stems = {pathlib.PurePosixPath(f).stem for f in files}
    words |= stems | {"test_" + d.split("/")[1] for d in dirs if d.startswith("tests/") and d.count("/") == 2}
    words |= {"bench_" + pathlib.PurePosixPath(f).stem for f in files if f.startswith("bench/")}
    sourcetext = "\n".join(sourcetexts(files)).lower()
    faults = []
    for page in PAGES:
        text = (ROOT / page).read_text(encoding="utf-8")
        for number, line in enumerate(text.splitlines(), 1):
            for match in PATH.finditer(line):
                name = match.group(1) or match.group(2)
                if "://" in line[max(0, match.start() - 8):match.start()]:
                    continue
                pattern = pathpattern(name)
                # A data file the program reads or writes (parmsQV.txt) is named by its code.
                if name.endswith(DATAFILES) and "/" not in name and name.lower() in sourcetext:
                    continue
                if not any(pattern.search(p) for p in everything):
                    faults.append(f"{page}:{number}: no file or folder {name}")
            for span in CODESPAN.findall(line):
                found = CODENAME.match(span.strip())
                if not found:
                    continue
                for part in re.split(r"::|\.|->", found.group(1).replace("~", "")):
                    if part not in words:
                        faults.append(f"{page}:{number}: `{span}`: no {part} in the sources")
                        break
    for fault in faults:
        print(fault)
    if faults:
        print(f"check-docs: {len(faults)} name(s) on the pages are not in the tree", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
