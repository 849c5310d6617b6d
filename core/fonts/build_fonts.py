#!/usr/bin/python3
"""Cuts the embedded fonts out of the npm font files and writes them as C++ byte arrays.

Barlow Light and Barlow Regular are subset to barlow.chars. The Noto Sans JP statics
(300, 400, 500) are subset to noto-sans-jp.chars and merged into one variable font with
a single "wght" axis 300..500, default 300, whose named instances are 300, 400, 500 in
that order: the GUI selects a weight by named instance number (1 = 300, 2 = 400).

The cut fonts hold exactly the listed characters; a listed character missing from a
source font stops the build, so the lists always say what the program can draw.
"""

import argparse
import io
import os
import re
import sys
import tempfile

from fontTools import subset
from fontTools.designspaceLib import (AxisDescriptor, DesignSpaceDocument,
                                      InstanceDescriptor, SourceDescriptor)
from fontTools.ttLib import TTFont
from fontTools import varLib

NOTO_WEIGHTS = (300, 400, 500)
# Tables nothing in the program reads: the GUI lays text out glyph by glyph from the
# cmap and advances (no shaping, no vertical text), so layout tables are dead weight.
DROPPED_TABLES = ["GSUB", "GPOS", "GDEF", "BASE", "JSTF", "MATH", "STAT",
                  "vhea", "vmtx", "VORG", "DSIG", "kern", "morx", "meta"]

ENTRY = re.compile(r'"([^"]*)"|U\+([0-9A-Fa-f]{4,6})(?:\.\.U\+([0-9A-Fa-f]{4,6}))?|(\S+)')


def fail(message):
    print(f"build_fonts: {message}", file=sys.stderr)
    sys.exit(1)


def read_chars(path):
    """Returns the sorted code points of a character list file."""
    points = set()
    with open(path, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            # A '#' inside a quoted literal is a character, not a comment.
            for m in ENTRY.finditer(line):
                literal, first, last, other = m.groups()
                if literal is not None:
                    points.update(ord(c) for c in literal)
                elif first is not None:
                    lo = int(first, 16)
                    hi = int(last, 16) if last else lo
                    if hi < lo:
                        fail(f"{path}:{number}: empty range")
                    points.update(range(lo, hi + 1))
                elif other.startswith("#"):
                    break
                else:
                    fail(f"{path}:{number}: cannot read '{other}'")
    return sorted(points)


def check_source(path, points):
    cmap = TTFont(path, lazy=True).getBestCmap()
    missing = [p for p in points if p not in cmap]
    if missing:
        shown = " ".join(f"U+{p:04X}" for p in missing[:20])
        fail(f"{path} lacks {len(missing)} listed characters: {shown}")


def cut(path, points):
    options = subset.Options()
    options.layout_features = []
    options.drop_tables += DROPPED_TABLES
    options.hinting = False
    options.notdef_outline = True
    options.name_IDs = ["*"]
    options.name_languages = ["*"]
    font = subset.load_font(path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=points)
    subsetter.subset(font)
    return font


def to_bytes(font):
    # No timestamp update: the same inputs must give the same bytes.
    font.recalcTimestamp = False
    out = io.BytesIO()
    font.save(out)
    return out.getvalue()


def check_cut(name, data, points):
    cmap = TTFont(io.BytesIO(data)).getBestCmap()
    if sorted(cmap) != points:
        extra = sorted(set(cmap) - set(points))
        lost = sorted(set(points) - set(cmap))
        fail(f"{name}: cmap differs from its list (extra {extra[:10]}, lost {lost[:10]})")


def build_noto(paths, points, work_dir):
    doc = DesignSpaceDocument()
    axis = AxisDescriptor()
    axis.tag, axis.name = "wght", "Weight"
    axis.minimum, axis.default, axis.maximum = 300, 300, 500
    doc.addAxis(axis)
    for weight, path in zip(NOTO_WEIGHTS, paths):
        master = os.path.join(work_dir, f"noto-sans-jp-{weight}.ttf")
        font = cut(path, points)
        font.recalcTimestamp = False
        font.save(master)
        source = SourceDescriptor()
        source.path = master
        source.location = {"Weight": weight}
        doc.addSource(source)
    for weight, style in zip(NOTO_WEIGHTS, ("Light", "Regular", "Medium")):
        instance = InstanceDescriptor()
        instance.familyName = "Noto Sans JP"
        instance.styleName = style
        instance.postScriptFontName = f"NotoSansJP-{style}"
        instance.location = {"Weight": weight}
        doc.addInstance(instance)
    font, _, _ = varLib.build(doc, optimize=True)
    data = to_bytes(font)

    check = TTFont(io.BytesIO(data))
    axes = [(a.axisTag, a.minValue, a.defaultValue, a.maxValue) for a in check["fvar"].axes]
    if axes != [("wght", 300, 300, 500)]:
        fail(f"variable font has axes {axes}")
    named = [i.coordinates["wght"] for i in check["fvar"].instances]
    if named != list(NOTO_WEIGHTS):
        fail(f"variable font has named instances {named}")
    return data


def write_cpp(path, arrays):
    lines = [
        "// Generated by core/fonts/build_fonts.py; do not edit.",
        '#include "core/fonts/embedded_fonts.h"',
        "",
        "namespace fonts {",
        "namespace {",
    ]
    for name, data in arrays:
        lines.append(f"constexpr uint8_t {name}_bytes[{len(data)}] = {{")
        for start in range(0, len(data), 24):
            lines.append(",".join(str(b) for b in data[start:start + 24]) + ",")
        lines.append("};")
    lines.append("}  // namespace")
    lines.append("")
    for name, _ in arrays:
        lines.append(f"std::span<const uint8_t> {name}() {{ return {name}_bytes; }}")
    lines.append("}  // namespace fonts")
    text = "\n".join(lines) + "\n"
    tmp = path + ".tmp"
    with open(tmp, "w", encoding="ascii") as f:
        f.write(text)
    os.replace(tmp, path)


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--barlow-light", required=True)
    parser.add_argument("--barlow-regular", required=True)
    parser.add_argument("--noto", nargs=3, required=True, metavar=("W300", "W400", "W500"))
    parser.add_argument("--barlow-chars", required=True)
    parser.add_argument("--noto-chars", required=True)
    parser.add_argument("--output", required=True, help="the C++ source to write")
    args = parser.parse_args()

    barlow_points = read_chars(args.barlow_chars)
    noto_points = read_chars(args.noto_chars)
    for path in (args.barlow_light, args.barlow_regular):
        check_source(path, barlow_points)
    for path in args.noto:
        check_source(path, noto_points)

    arrays = []
    for name, path in (("barlow_light", args.barlow_light), ("barlow_regular", args.barlow_regular)):
        data = to_bytes(cut(path, barlow_points))
        check_cut(name, data, barlow_points)
        arrays.append((name, data))
    with tempfile.TemporaryDirectory() as work_dir:
        data = build_noto(args.noto, noto_points, work_dir)
    check_cut("noto_sans_jp", data, noto_points)
    arrays.append(("noto_sans_jp", data))

    write_cpp(args.output, arrays)
    for name, data in arrays:
        print(f"build_fonts: {name}: {len(data)} bytes")


if __name__ == "__main__":
    main()
