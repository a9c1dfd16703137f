#!/usr/bin/env python3
"""Renders the picture manifest into an asset folder.

Usage: render.py --out DIR --node NODE_MODULES [--manifest FILE] [--jobs N] [--only SUBSTR]

Each output has a stamp (hash of generator version, SVG text, pixel size and format); an output
whose stamp matches is left alone, so a second run with nothing changed does almost no work.
"""
import argparse
import hashlib
import json
import math
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import draw  # noqa: E402

GENERATOR_VERSION = "1"
ATTRIBUTIONS = """Pellux: picture and font credits

Emoji graphics by Twemoji (Twitter, Inc. and other contributors), licensed under CC-BY 4.0:
https://creativecommons.org/licenses/by/4.0/ . Many pictures of this app are drawn from them,
some recoloured, mirrored or combined with other shapes.

World map drawn from Natural Earth data (public domain), through the world-atlas package (ISC).

Fonts: Poetsen One and Nunito, licensed under the SIL Open Font License 1.1
(see fonts/OFL-PoetsenOne.txt and fonts/OFL-Nunito.txt).

All other pictures were generated for this app.
"""


def px(v, scale):
    # Pixel size of a logical length at a scale; the tests use the same rule.
    return max(1, int(math.ceil(v * scale - 1e-6)))


class Emoji:
    def __init__(self, folder):
        self.folder = folder
        self.cache = {}

    def file(self, cp):
        short = "-".join(p.lstrip("0") or "0" for p in cp.split("-"))
        cands = [cp, cp.replace("-fe0f", ""), short, short.replace("-fe0f", "")]
        for c in cands:
            f = os.path.join(self.folder, c + ".svg")
            if os.path.exists(f):
                return f
        raise FileNotFoundError(f"no emoji file for {cp} in {self.folder}")

    def __call__(self, cp):
        if cp not in self.cache:
            with open(self.file(cp), encoding="utf-8") as f:
                s = f.read()
            s = re.sub(r"^.*?<svg[^>]*>", "", s, flags=re.S)
            s = re.sub(r"</svg>\s*$", "", s)
            self.cache[cp] = s
        return self.cache[cp]


def stamp_of(*parts):
    h = hashlib.sha256()
    for p in parts:
        h.update(str(p).encode("utf-8"))
        h.update(b"\0")
    return h.hexdigest()


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--out", required=True)
    ap.add_argument("--node", required=True)
    ap.add_argument("--manifest", default=os.path.join(HERE, "manifest.json"))
    ap.add_argument("--jobs", type=int, default=os.cpu_count() or 4)
    ap.add_argument("--only", default="")
    a = ap.parse_args()

    out = os.path.abspath(a.out)
    work = os.path.join(out, ".assetgen")
    os.makedirs(work, exist_ok=True)
    with open(a.manifest, encoding="utf-8") as f:
        manifest = json.load(f)
    entries = manifest["entries"]
    emoji = Emoji(os.path.join(a.node, "@twemoji", "svg"))
    world = None
    wf = os.path.join(a.node, "world-atlas", "countries-110m.json")
    if os.path.exists(wf):
        with open(wf, encoding="utf-8") as f:
            world = json.load(f)

    # Files copied as they are: fonts and licences.
    for e in entries:
        dst = os.path.join(out, e["path"])
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if e["source"] == "file":
            src = os.path.join(a.node, e["options"]["file"])
            if not os.path.exists(dst) or os.path.getmtime(dst) < os.path.getmtime(src) or \
                    os.path.getsize(dst) != os.path.getsize(src):
                shutil.copyfile(src, dst)
        elif e["source"] == "generated":
            with open(dst, "w", encoding="utf-8") as f:
                f.write(ATTRIBUTIONS)

    draw.FONT_DIR = os.path.join(out, "fonts")  # text is centred by the font's glyph boxes
    jobs, pending, errors = [], [], []
    for e in entries:
        if e["kind"] not in ("picture", "sprite") or (a.only and a.only not in e["path"]):
            continue
        o = dict(e["options"])
        tname = o.pop("template")
        if e.get("frames"):
            o["_frames"] = e["frames"]
        w, h = e["size"]
        ctx = draw.Ctx(emoji, e["path"], world)
        try:
            svg = draw.TEMPLATES[tname](w, h, o, ctx)
        except Exception as err:  # one broken template must not stop the others
            errors.append(f"{e['path']}: {tname}: {err!r}")
            continue
        base, ext = os.path.splitext(e["path"])
        svgfile = os.path.join(work, "svg", base + ".svg")
        os.makedirs(os.path.dirname(svgfile), exist_ok=True)
        svg_written = False
        for scale in e["scales"]:
            name = base + ("" if scale == 1 else f"@{scale}x") + ext
            dst = os.path.join(out, name)
            pw, ph = px(w, scale), px(h, scale)
            st = stamp_of(GENERATOR_VERSION, svg, pw, ph, ext)
            stf = os.path.join(work, "stamps", name + ".sha")
            if os.path.exists(dst) and os.path.exists(stf) and open(stf).read() == st:
                continue
            if not svg_written:
                with open(svgfile, "w", encoding="utf-8") as f:
                    f.write(svg)
                svg_written = True
            jobs.append(f"{svgfile}\t{dst}\t{pw}\t{ph}\n")
            pending.append((stf, st, dst))
        if e.get("frames"):
            write_frames(out, e)

    for err in errors:
        print("render: " + err, file=sys.stderr)
    if jobs:
        print(f"render: {len(jobs)} files to draw with {a.jobs} workers", file=sys.stderr)
        jf = os.path.join(work, "jobs.tsv")
        with open(jf, "w") as f:
            f.writelines(jobs)
        r = subprocess.run(f"tr '\\n' '\\0' < '{jf}' | xargs -0 -P {a.jobs} -n 1 '{HERE}/rasterise.sh'",
                           shell=True)
        for stf, st, dst in pending:
            if os.path.exists(dst):
                os.makedirs(os.path.dirname(stf), exist_ok=True)
                with open(stf, "w") as f:
                    f.write(st)
            else:
                errors.append(f"{dst}: not drawn")
        if r.returncode != 0:
            errors.append(f"rasteriser exited with {r.returncode}")
    else:
        print("render: everything up to date", file=sys.stderr)

    # The output's own copy of the manifest, which the tests read.
    with open(os.path.join(out, "pictures.manifest.json"), "w", encoding="utf-8") as f:
        json.dump(manifest, f, indent=1, ensure_ascii=False)
    if errors:
        for err in errors:
            print("render: " + err, file=sys.stderr)
        sys.exit(1)


def write_frames(out, e):
    """sprites/<name>/sprites.json: frame rectangles in 1x pixels, row by row."""
    fr = e["frames"]
    frames = []
    for i in range(fr["count"]):
        col, row = i % fr["columns"], i // fr["columns"]
        frames.append({"x": col * fr["width"], "y": row * fr["height"], "width": fr["width"],
                       "height": fr["height"]})
    doc = {"frames": frames, "frameWidth": fr["width"], "frameHeight": fr["height"],
           "columns": fr["columns"], "rows": fr["rows"], "count": fr["count"],
           "sheetContentWidth": fr["width"] * fr["columns"], "sheetContentHeight": fr["height"] * fr["rows"]}
    dst = os.path.join(out, os.path.dirname(e["path"]), "sprites.json")
    text = json.dumps(doc, indent=1) + "\n"
    if not os.path.exists(dst) or open(dst).read() != text:
        with open(dst, "w") as f:
            f.write(text)


if __name__ == "__main__":
    main()
