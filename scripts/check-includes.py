#!/usr/bin/env python3
"""Fails when a file under src/ includes a header of a library above its own.

The libraries in order, the lowest first: a library may include its own headers and those of
the libraries before it in this list, never one after it. A folder's ui/ part (and the Qt part
of the platform, platform/qt/) may include what its library may, plus the screens of its own
or a lower library; the computing part never includes a ui/ or platform/qt/ header, so it
stays free of Qt. Every sub-folder of a library folder (src/bending/**) belongs to it.
"""
import pathlib
import re
import sys

ORDER = [
    "platform", "data", "core", "units", "settings", "store", "materials", "dbmirror", "bending", "lines",
    "functions", "detailing", "cad", "printing", "jobs", "links",
]
RANK = {name: i for i, name in enumerate(ORDER)}
# store/dbmirror is a library of its own, above materials: the rest of store never includes it.
SUBLIBRARIES = {("store", "dbmirror"): "dbmirror"}
INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


def library(parts):
    return SUBLIBRARIES.get(tuple(parts[:2]), parts[0])


def isscreen(parts):
    return "ui" in parts[1:] or parts[:2] == ["platform", "qt"]


def main():
    root = pathlib.Path(__file__).resolve().parent.parent
    src = root / "src"
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".hpp", ".cpp", ".cc") or not path.is_file():
            continue
        parts = list(path.relative_to(src).parts)
        own = library(parts)
        if own not in RANK:
            faults.append(f"{path.relative_to(root)}: folder {own} is not in the library order")
            continue
        screen = isscreen(parts)
        text = path.read_text(encoding="utf-8", errors="replace")
        for number, line in enumerate(text.splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1).split("/")
            lib = library(target)
            if lib not in RANK or len(target) < 2:
                continue  # a header beside the file, or not one of ours
            where = f"{path.relative_to(root)}:{number}: includes {m.group(1)}"
            if RANK[lib] > RANK[own]:
                faults.append(f"{where} ({lib} is above {own})")
            elif isscreen(target) and not screen:
                faults.append(f"{where} (a screen header in the computing library {own})")
    for f in faults:
        print(f)
    if faults:
        print(f"check-includes: {len(faults)} include(s) against the library order "
              f"({' < '.join(ORDER)})")
        return 1
    print("check-includes: every include follows the library order")
    return 0


if __name__ == "__main__":
    sys.exit(main())
