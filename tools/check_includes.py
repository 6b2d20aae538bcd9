#!/usr/bin/env python3
"""Checks the include graph of src/ against the layer map in docs/design.md.

The map is the fenced block that follows the line "<!-- layer map -->" in docs/design.md: one
folder a line, then the folders it may include (besides itself), "-" for none. A folder is a
directory under src/ ("forms"), or under src/platform/ for the platform kits ("platform/rtl").

Two faults are reported, each with the include lines that make it:
  - a folder including one the map does not allow (a lower layer reaching up);
  - two files that include each other. A header and the source of the same name count as one
    unit, since the one stands for the other: a.cpp including b.h and b.cpp including a.h is such
    a pair. The pairs not broken yet are listed in the block after "<!-- include loops
    pending -->" (paths under src/, without the suffix); a listed pair that is gone is a fault
    too, so that the list only shrinks.

Exit status 0 when the graph keeps to the map, 1 with the faults listed otherwise.
Usage: check_includes.py [SOURCE_ROOT]   (default: the repository this file sits in)
"""

import pathlib
import re
import sys

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
SOURCE_SUFFIXES = {".h", ".hpp", ".cpp", ".cc"}


def read_block(lines, marker, design):
    """The lines of the fenced block after `marker`, comments and blanks left out."""
    try:
        start = lines.index(marker)
    except ValueError:
        sys.exit(f"{design}: no '{marker}' block")
    block = []
    fence = 0
    for line in lines[start + 1:]:
        if line.startswith("```"):
            fence += 1
            if fence == 2:
                break
            continue
        text = line.split("#", 1)[0].strip()
        if fence == 1 and text:
            block.append(text.split())
    return block


def read_map(design):
    lines = design.read_text(encoding="utf-8").splitlines()
    allowed = {fields[0]: {f for f in fields[1:] if f != "-"}
               for fields in read_block(lines, "<!-- layer map -->", design)}
    if not allowed:
        sys.exit(f"{design}: the layer map is empty")
    pending = {tuple(sorted(fields[:2]))
               for fields in read_block(lines, "<!-- include loops pending -->", design)}
    return allowed, pending


def folder_of(path, src):
    parts = path.relative_to(src).parts
    if parts[0] == "platform" and len(parts) > 2:
        return "platform/" + parts[1]
    return parts[0]


def resolve(include, including, src):
    """The file under src an include names, or None for a header from outside src."""
    for base in (including.parent, src, src / "platform"):
        candidate = (base / include).resolve()
        if candidate.is_file() and src in candidate.parents:
            return candidate
    return None


def unit(path):
    return path.with_suffix("")


def mutual_pairs(graph):
    """Each pair of units that include each other, as a sorted tuple."""
    pairs = set()
    for a, targets in graph.items():
        for b in targets:
            if a in graph.get(b, ()):
                pairs.add(tuple(sorted((a, b))))
    return sorted(pairs)


def main():
    root = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else __file__).resolve()
    if root.is_file():
        root = root.parent.parent
    src = root / "src"
    allowed, pending = read_map(root / "docs" / "design.md")

    faults = []
    units = {}
    edges = {}  # (unit, unit) -> an include line that makes the edge
    files = sorted(p for p in src.rglob("*") if p.suffix in SOURCE_SUFFIXES and p.is_file())
    for path in files:
        here = folder_of(path, src)
        if here not in allowed:
            faults.append(f"{path.relative_to(root)}: folder '{here}' is not on the layer map")
            continue
        units.setdefault(unit(path), set())
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = resolve(match.group(1), path, src)
            if target is None:
                continue
            line = text.count("\n", 0, match.start()) + 1
            where = f"{path.relative_to(root)}:{line}: #include \"{match.group(1)}\""
            there = folder_of(target, src)
            if there != here and there not in allowed[here]:
                faults.append(f"{where}: '{here}' may not include '{there}'")
            if unit(target) != unit(path):
                units[unit(path)].add(unit(target))
                edges.setdefault((unit(path), unit(target)), where)

    found = set()
    for a, b in mutual_pairs(units):
        names = tuple(sorted(str(u.relative_to(src)) for u in (a, b)))
        found.add(names)
        if names in pending:
            continue
        lines = [edges[(a, b)], edges[(b, a)]]
        faults.append(f"{names[0]} and {names[1]} include each other:\n    " +
                      "\n    ".join(lines))
    for names in sorted(pending - found):
        faults.append(f"{names[0]} and {names[1]} no longer include each other: take them off "
                      "the pending list")

    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} fault(s) in the include graph", file=sys.stderr)
        return 1
    print(f"include graph of {len(files)} files keeps to the layer map")
    return 0


if __name__ == "__main__":
    sys.exit(main())
