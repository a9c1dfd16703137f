"""SVG templates for the generated pictures.

Every template takes (w, h, opts, ctx) and returns an SVG document whose user units are the
picture's logical units; the renderer scales it to 1x and 2x pixels. Random choices take a seed
from the picture's path so every run draws the same picture.
"""
import math
import os
import random
import re

from art import body as bodyart
from art import dinos
from art import landforms
from art import photo
from art import townmap
from art.shapes import shade

INK = "#2b2d42"          # outline colour shared by all drawn pictures
FONT = "PoetsenOne"


class Ctx:
    """Per-document state: emoji lookup and unique ids for defs."""

    def __init__(self, emoji_loader, seed, world=None):
        self.load = emoji_loader
        self.n = 0
        self.defs = []
        self.rng = random.Random(seed)
        self.world = world

    def uid(self, p="d"):
        self.n += 1
        return f"{p}{self.n}"


def doc(w, h, body, ctx):
    defs = f"<defs>{''.join(ctx.defs)}</defs>" if ctx.defs else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}" preserveAspectRatio="none">{defs}{body}</svg>')


def colour_filter(ctx, hue=0, sat=1.0, bright=1.0):
    if not hue and sat == 1.0 and bright == 1.0:
        return ""
    fid = ctx.uid("f")
    parts = []
    if hue:
        parts.append(f'<feColorMatrix type="hueRotate" values="{hue}"/>')
    if sat != 1.0:
        parts.append(f'<feColorMatrix type="saturate" values="{sat}"/>')
    if bright != 1.0:
        b = bright
        parts.append('<feComponentTransfer>' + ''.join(
            f'<feFunc{c} type="linear" slope="{b}"/>' for c in "RGB") + '</feComponentTransfer>')
    ctx.defs.append(f'<filter id="{fid}" color-interpolation-filters="sRGB">{"".join(parts)}</filter>')
    return f' filter="url(#{fid})"'


def emoji(ctx, cp, cx, cy, size, mirror=False, hue=0, sat=1.0, bright=1.0, rot=0, sx=1.0, sy=1.0):
    """One emoji centred at (cx, cy), size units square, optionally mirrored, rotated, squashed."""
    inner = ctx.load(cp)
    flt = colour_filter(ctx, hue, sat, bright)
    m = -1 if mirror else 1
    s = size / 36.0
    return (f'<g transform="translate({cx:.2f},{cy:.2f}) rotate({rot:.2f}) scale({m * sx * s:.4f},{sy * s:.4f}) '
            f'translate(-18,-18)"{flt}>{inner}</g>')


FONT_DIR = None  # set by the renderer: the folder holding the fonts below
FONT_FILES = {"PoetsenOne": "PoetsenOne-Regular.ttf", "Nunito": "Nunito-ExtraBold.ttf"}


class FontInk:
    """Glyph ink boxes of a TrueType font, read from its head, cmap, loca and glyf tables."""

    def __init__(self, path):
        import struct
        self.u = struct.unpack
        with open(path, "rb") as f:
            self.d = f.read()
        n = self.u(">H", self.d[4:6])[0]
        self.t = {}
        for i in range(n):
            rec = self.d[12 + 16 * i:28 + 16 * i]
            self.t[rec[:4].decode("latin-1")] = self.u(">II", rec[8:16])
        head = self.t["head"][0]
        self.em = self.u(">H", self.d[head + 18:head + 20])[0]
        self.long_loca = self.u(">h", self.d[head + 50:head + 52])[0] == 1
        self.cmap = self._cmap()
        hhea = self.t["hhea"][0]
        self.ascent, self.descent = self.u(">hh", self.d[hhea + 4:hhea + 8])

    def _cmap(self):
        base = self.t["cmap"][0]
        n = self.u(">H", self.d[base + 2:base + 4])[0]
        m = {}
        for i in range(n):
            plat, enc, off = self.u(">HHI", self.d[base + 4 + 8 * i:base + 12 + 8 * i])
            sub = base + off
            fmt = self.u(">H", self.d[sub:sub + 2])[0]
            if plat == 3 and fmt == 4 and not m:
                segs = self.u(">H", self.d[sub + 6:sub + 8])[0] // 2
                ends = self.u(f">{segs}H", self.d[sub + 14:sub + 14 + 2 * segs])
                p = sub + 16 + 2 * segs
                starts = self.u(f">{segs}H", self.d[p:p + 2 * segs])
                deltas = self.u(f">{segs}h", self.d[p + 2 * segs:p + 4 * segs])
                ro = p + 4 * segs
                offs = self.u(f">{segs}H", self.d[ro:ro + 2 * segs])
                for k in range(segs):
                    for c in range(starts[k], ends[k] + 1):
                        if c == 0xFFFF:
                            continue
                        if offs[k] == 0:
                            g = (c + deltas[k]) & 0xFFFF
                        else:
                            a = ro + 2 * k + offs[k] + 2 * (c - starts[k])
                            g = self.u(">H", self.d[a:a + 2])[0]
                            g = (g + deltas[k]) & 0xFFFF if g else 0
                        m[c] = g
        return m

    def box(self, ch):
        """(yMin, yMax) of one character's ink in font units, or None for blank glyphs."""
        g = self.cmap.get(ord(ch), 0)
        loca = self.t["loca"][0]
        if self.long_loca:
            a, b = self.u(">II", self.d[loca + 4 * g:loca + 4 * g + 8])
        else:
            a, b = (2 * v for v in self.u(">HH", self.d[loca + 2 * g:loca + 2 * g + 4]))
        if a == b:
            return None
        glyf = self.t["glyf"][0] + a
        _, _, ymin, _, ymax = self.u(">hhhhh", self.d[glyf:glyf + 10])
        return ymin, ymax


_INK = {}


def baseline_shift(s, size, font):
    """How far below the wanted centre the baseline goes so that the string's ink is centred."""
    if font not in _INK:
        path = FONT_DIR and os.path.join(FONT_DIR, FONT_FILES.get(font, ""))
        _INK[font] = FontInk(path) if path and os.path.isfile(path) else None
    ink = _INK[font]
    if ink is None:
        return size * 0.35  # about half a cap height
    boxes = [b for b in (ink.box(c) for c in s) if b]
    lo, hi = (min(b[0] for b in boxes), max(b[1] for b in boxes)) if boxes else (ink.descent, ink.ascent)
    return (hi + lo) / 2 / ink.em * size


def text(x, y, s, size, fill="#ffffff", stroke=INK, sw=None, anchor="middle", font=FONT, extra=""):
    """A text whose ink is centred on y (rsvg-convert ignores dominant-baseline)."""
    sw = size * 0.16 if sw is None else sw
    by = y + baseline_shift(s, size, font)
    s = s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
    st = f' stroke="{stroke}" stroke-width="{sw:.2f}" stroke-linejoin="round" paint-order="stroke"' if stroke else ""
    return (f'<text x="{x:.2f}" y="{by:.2f}" font-family="{font}" font-size="{size:.2f}" fill="{fill}"'
            f'{st} text-anchor="{anchor}"{extra}>{s}</text>')


def fit_text(s, w, h, ratio=0.62):
    """A font size at which s fits in w x h (Poetsen One is wide: ~0.62 em per character)."""
    return max(6.0, min(h * 0.72, w / max(1, len(s)) / ratio))


def grad(ctx, stops, vertical=True, radial=False, **kw):
    gid = ctx.uid("g")
    st = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                 for o, c, a in ((s + (None,))[:3] for s in stops))
    if radial:
        attrs = " ".join(f'{k}="{v}"' for k, v in kw.items())
        ctx.defs.append(f'<radialGradient id="{gid}" {attrs}>{st}</radialGradient>')
    else:
        xy = 'x1="0" y1="0" x2="0" y2="1"' if vertical else 'x1="0" y1="0" x2="1" y2="0"'
        ctx.defs.append(f'<linearGradient id="{gid}" {xy}>{st}</linearGradient>')
    return f"url(#{gid})"


def star_path(cx, cy, r, inner=0.45, points=5, rot=-90):
    pts = []
    for i in range(points * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / points)
        pts.append(f"{cx + rr * math.cos(a):.2f},{cy + rr * math.sin(a):.2f}")
    return "M" + " L".join(pts) + " Z"


def rrect(x, y, w, h, r, fill, stroke=INK, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw:.2f}"' if sw else ""
    return f'<rect x="{x:.2f}" y="{y:.2f}" width="{w:.2f}" height="{h:.2f}" rx="{r:.2f}" fill="{fill}"{st}{extra}/>'


def circle(cx, cy, r, fill, stroke=INK, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw:.2f}"' if sw else ""
    return f'<circle cx="{cx:.2f}" cy="{cy:.2f}" r="{r:.2f}" fill="{fill}"{st}{extra}/>'


def poly(pts, fill, stroke=INK, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw:.2f}" stroke-linejoin="round"' if sw else ""
    return f'<polygon points="{" ".join(f"{x:.2f},{y:.2f}" for x, y in pts)}" fill="{fill}"{st}{extra}/>'


def path(d, fill, stroke=INK, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw:.2f}" stroke-linejoin="round" stroke-linecap="round"' if sw else ""
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>'


COLOURS = {"blue": "#2f8df5", "red": "#ec3b43", "green": "#3fb84a", "orange": "#ff9b29"}
SUBJECT = {"math": "#2f8df5", "language": "#ff8a1f", "science": "#36b24a"}

# ------------------------------------------------------------------------------------------
# simple pictures


def t_emoji(w, h, o, c):
    s = min(w, h) * 0.96
    if o.get("pair"):
        body = emoji(c, o["emoji"], w * 0.28, h / 2, s * 0.5, mirror=True) + \
            emoji(c, o["emoji"], w * 0.72, h / 2, s * 0.5)
    else:
        body = emoji(c, o["emoji"], w / 2, h / 2, s, mirror=o.get("mirror", False), hue=o.get("hue", 0),
                     sat=o.get("sat", 1.0), bright=o.get("bright", 1.0))
    return doc(w, h, body, c)


def t_wordcard(w, h, o, c):
    word = o["word"]
    return doc(w, h, rrect(8, 8, w - 16, h - 16, 30, "#fff8e6", sw=6) +
               text(w / 2, h / 2, word, fit_text(word, w - 40, h - 40)), c)


def t_acorn(w, h, o, c):
    """An acorn: a brown nut in a scaly cup with a stalk."""
    cx = w / 2
    sw = w * 0.025
    nut = (f"M{cx - w*.25:.1f},{h*.42:.1f} C{cx - w*.27:.1f},{h*.70:.1f} {cx - w*.1:.1f},{h*.9:.1f} {cx:.1f},{h*.94:.1f} "
           f"C{cx + w*.1:.1f},{h*.9:.1f} {cx + w*.27:.1f},{h*.70:.1f} {cx + w*.25:.1f},{h*.42:.1f} Z")
    b = path(nut, grad(c, [(0, "#e0a050"), (1, "#b06a26")]), INK, sw)
    b += path(f"M{cx - w*.12:.1f},{h*.55:.1f} Q{cx - w*.14:.1f},{h*.72:.1f} {cx - w*.05:.1f},{h*.82:.1f}", "none", "#f3c98a", w * .03)
    cup = (f"M{cx - w*.31:.1f},{h*.46:.1f} C{cx - w*.33:.1f},{h*.22:.1f} {cx + w*.33:.1f},{h*.22:.1f} {cx + w*.31:.1f},{h*.46:.1f} "
           f"Q{cx:.1f},{h*.52:.1f} {cx - w*.31:.1f},{h*.46:.1f} Z")
    b += path(cup, "#7a5230", INK, sw)
    for i in range(-2, 3):
        x = cx + i * w * .11
        b += path(f"M{x - w*.05:.1f},{h*.30:.1f} L{x + w*.05:.1f},{h*.44:.1f} M{x + w*.05:.1f},{h*.30:.1f} L{x - w*.05:.1f},{h*.44:.1f}",
                  "none", "#5a3a1e", w * .015)
    b += path(f"M{cx:.1f},{h*.27:.1f} Q{cx + w*.02:.1f},{h*.14:.1f} {cx + w*.09:.1f},{h*.08:.1f}", "none", "#5a3a1e", w * .045)
    return doc(w, h, b, c)


def disc(w, h, colour, c, ring=True):
    r = min(w, h) / 2
    fill = grad(c, [(0, shade(colour, 0.25)), (1, shade(colour, -0.15))])
    return (circle(w / 2, h / 2, r * 0.96, fill, "#ffffff", r * 0.08 if ring else 0) +
            circle(w / 2, h / 2, r * 0.96, "none", INK, r * 0.03))


def t_disc(w, h, o, c):
    return doc(w, h, disc(w, h, o["colour"], c), c)


def t_disc_emoji(w, h, o, c):
    r = min(w, h) / 2
    body = disc(w, h, o["colour"], c)
    if o.get("text"):
        body += emoji(c, o["emoji"], w / 2, h * 0.43, r * 1.05)
        body += text(w / 2, h * 0.78, o["text"], r * 0.26)
    else:
        body += emoji(c, o["emoji"], w / 2, h / 2, r * 1.15)
    return doc(w, h, body, c)


def t_tile_emoji(w, h, o, c):
    top, bottom = o.get("top", "#8fd0ff"), o.get("bottom", "#3f8fe8")
    return doc(w, h, rrect(6, 6, w - 12, h - 12, w * 0.18, grad(c, [(0, top), (1, bottom)]),
                           "#ffffff", w * 0.04) + emoji(c, o["emoji"], w / 2, h / 2, w * 0.62), c)


def t_avatar(w, h, o, c):
    hue = (o["index"] * 47) % 360
    col = "#%02x%02x%02x" % tuple(int(255 * v) for v in hsl(hue / 360, 0.7, 0.62))
    return doc(w, h, disc(w, h, col, c) + emoji(c, o["emoji"], w / 2, h / 2, w * 0.62), c)


def hsl(h, s, l):
    import colorsys
    return colorsys.hls_to_rgb(h, l, s)


def t_button(w, h, o, c):
    col = COLOURS[o["colour"]]
    r = min(h * 0.3, w * 0.15)
    rim = max(2.0, h * 0.08)
    body = rrect(1, 1 + rim, w - 2, h - 2 - rim, r, shade(col, -0.35))
    body += rrect(1, 1, w - 2, h - 2 - rim, r, grad(c, [(0, shade(col, 0.3)), (1, col)]))
    body += rrect(w * 0.06, h * 0.1, w * 0.88, h * 0.22, h * 0.11, "#ffffff", extra=' opacity="0.25"')
    if o.get("text"):
        tx = o["text"]
        x = w / 2
        if o.get("emoji"):
            body += emoji(c, o["emoji"], h * 0.55, (h - rim) / 2, h * 0.62)
            x = w / 2 + h * 0.28
        # A tall glyph (such as "?") can ask to sit lower and smaller so it stays inside the face.
        size = fit_text(tx, w * (0.8 if not o.get("emoji") else 0.62), h - rim) * o.get("text_scale", 1)
        body += text(x, (h - rim) / 2 + h * o.get("text_dy", 0), tx, size)
    return doc(w, h, body, c)


def t_squarebutton(w, h, o, c):
    return doc(w, h, rrect(6, 6, w - 12, h - 12, w * 0.12, "#ffffff", "#7cc6f5", w * 0.035), c)


def t_card(w, h, o, c):
    sw = w * 0.04
    return doc(w, h, rrect(sw, sw, w - 2 * sw, h - 2 * sw, w * 0.1, "#ffffff", o["border"], sw * 1.4), c)


def t_lettercard(w, h, o, c):
    sw = w * 0.03
    return doc(w, h, rrect(sw, sw * 2, w - 2 * sw, h - 3 * sw, w * 0.12, "#d9c9a0") +
               rrect(sw, sw, w - 2 * sw, h - 3 * sw, w * 0.12, "#fff6dc", "#c9b27a", sw), c)


def t_ring(w, h, o, c):
    r = w / 2
    return doc(w, h, circle(r, r, r * 0.94, "#ffffff", "#ff9b29", r * 0.08), c)


def t_dashed(w, h, o, c):
    sw = w * 0.035
    return doc(w, h, rrect(sw, sw, w - 2 * sw, h - 2 * sw, w * 0.12, "#ffffff", "#ffffff", sw,
                           f' fill-opacity="0.15" stroke-dasharray="{w * 0.09:.1f},{w * 0.06:.1f}" stroke-linecap="round"'),
               c)


def t_checkoff(w, h, o, c):
    return doc(w, h, rrect(w * 0.08, h * 0.08, w * 0.84, h * 0.84, w * 0.18, "#ffffff", "#9aa3b5", w * 0.06), c)


def t_check(w, h, o, c):
    body = disc(w, h, o["colour"], c)
    if o["mark"] == "check":
        body += path(f"M{w*.27},{h*.52} L{w*.44},{h*.69} L{w*.75},{h*.34}", "none", "#ffffff", w * 0.11)
    else:
        body += path(f"M{w*.32},{h*.32} L{w*.68},{h*.68} M{w*.68},{h*.32} L{w*.32},{h*.68}", "none",
                     "#ffffff", w * 0.11)
    return doc(w, h, body, c)


def t_exit(w, h, o, c):
    return t_check(w, h, {"colour": "#ec3b43", "mark": "cross"}, c)


def t_bigx(w, h, o, c):
    d = f"M{w*.15},{h*.15} L{w*.85},{h*.85} M{w*.85},{h*.15} L{w*.15},{h*.85}"
    return doc(w, h, path(d, "none", "#ffffff", w * 0.2) + path(d, "none", "#e8202a", w * 0.13), c)


def t_playbutton(w, h, o, c):
    return doc(w, h, disc(w, h, "#3fc24a", c) +
               poly([(w * .38, h * .27), (w * .76, h * .5), (w * .38, h * .73)], "#ffffff", INK, w * 0.02), c)


def t_label(w, h, o, c):
    return doc(w, h, text(w / 2, h / 2, o["text"], fit_text(o["text"], w * 0.96, h, 0.56)), c)


def t_pill(w, h, o, c):
    return doc(w, h, rrect(10, h * 0.2, w - 20, h * 0.6, h * 0.3, "#000000", extra=' opacity="0.55"') +
               text(w / 2, h / 2, o["text"], h * 0.3), c)


def t_tab(w, h, o, c):
    return doc(w, h, rrect(3, -h * 0.3, w - 6, h * 1.2, h * 0.3, "#2f8df5", "#ffffff", 4) +
               text(w / 2, h * 0.45, o["text"], fit_text(o["text"], w * 0.85, h * 0.6)), c)


def t_panel(w, h, o, c):
    return doc(w, h, rrect(8, 8, w - 16, h - 16, 40, "#ffffff", "#2f8df5", 12), c)


def t_dropdown(w, h, o, c):
    return doc(w, h, rrect(4, 4, w - 8, h - 8, 18, "#ffffff", "#7a8aa8", 4) +
               poly([(w - 62, h * .38), (w - 30, h * .38), (w - 46, h * .64)], "#4a5a78"), c)


def t_row(w, h, o, c):
    return doc(w, h, rrect(2, 8, w - 4, h - 16, 24, "#ffffff"), c)


def t_tray(w, h, o, c):
    # No round ornaments: the tray is stretched to the screen's width.
    return doc(w, h, f'<rect x="0" y="0" width="{w}" height="{h}" fill="{grad(c, [(0, "#ffffff", 0.85), (1, "#e4f1ff", 0.95)])}"/>'
               f'<rect x="0" y="0" width="{w}" height="8" fill="#8fc3f0"/>', c)


def t_email(w, h, o, c):
    return doc(w, h, rrect(4, 4, w - 8, h - 8, 26, "#ffffff", "#2f8df5", 6) + emoji(c, "2709", h * 0.55, h / 2, h * 0.62), c)


def t_ribbon(w, h, o, c):
    col = "#ec3b43"
    body = poly([(0, h * .25), (w * .12, h * .25), (w * .12, h * .85), (0, h * .85), (w * .05, h * .55)], shade(col, -0.3))
    body += poly([(w, h * .25), (w * .88, h * .25), (w * .88, h * .85), (w, h * .85), (w * .95, h * .55)], shade(col, -0.3))
    body += rrect(w * .07, h * .1, w * .86, h * .7, h * .12, col, INK, h * 0.03)
    body += text(w / 2, h * 0.45, o["text"], fit_text(o["text"], w * 0.74, h * 0.6))
    return doc(w, h, body, c)


def t_vribbon(w, h, o, c):
    body = rrect(w * .1, 4, w * .8, h - 8, w * .2, "#ec3b43", INK, 3)
    letters = o["text"]
    for i, ch in enumerate(letters):
        body += text(w / 2, h * (i + 0.5) / len(letters), ch, w * 0.62)
    return doc(w, h, body, c)


def t_star(w, h, o, c):
    d = star_path(w / 2, h * 0.53, w * 0.47, 0.48)
    gold, grey = "#ffcc1f", "#c9ced8"
    if o["fill"] == "full":
        body = path(d, gold, INK, w * 0.04)
    elif o["fill"] == "empty":
        body = path(d, grey, INK, w * 0.04)
    else:
        cid = c.uid("c")
        c.defs.append(f'<clipPath id="{cid}"><rect x="0" y="0" width="{w/2}" height="{h}"/></clipPath>')
        body = path(d, grey) + path(d, gold, extra=f' clip-path="url(#{cid})"') + path(d, "none", INK, w * 0.04)
    return doc(w, h, body, c)


def t_plainstar(w, h, o, c):
    return doc(w, h, path(star_path(w / 2, h * 0.53, w * 0.48, 0.5), "#ffffff"), c)


def t_glossystar(w, h, o, c):
    col = o["colour"]
    d = star_path(w / 2, h * 0.53, w * 0.46, 0.5)
    return doc(w, h, path(d, grad(c, [(0, shade(col, 0.35)), (1, shade(col, -0.2))]), INK, w * 0.025) +
               path(star_path(w / 2, h * 0.45, w * 0.2, 0.5), "#ffffff", extra=' opacity="0.35"'), c)


def t_xpbar(w, h, o, c):
    # The code draws the backing and fill 6 units inside the frame, 55 high, centred 31 below the
    # frame's centre: that strip stays transparent.
    top, bot = h / 2 + 31 - 27.5, h / 2 + 31 + 27.5
    mid = c.uid("m")
    c.defs.append(f'<mask id="{mid}"><rect x="0" y="0" width="{w}" height="{h}" fill="#fff"/>'
                  f'<rect x="6" y="{top}" width="{w - 12}" height="55" rx="10" fill="#000"/></mask>')
    # No words: the bar rises at every quarter, not only at a level-up. The rim ends inside the
    # picture so that its outline shows all round.
    frame = rrect(1, top - 8, w - 2, min(55 + 16, h - 1.5 - (top - 8)), 18,
                  grad(c, [(0, "#ffffff"), (1, "#d5e4f5")]), INK, 3, f' mask="url(#{mid})"')
    body = frame + rrect(6, top, w - 12, 55, 10, "none", INK, 2)
    body += path(star_path(34, top + 27.5, 40, 0.48), "#ffcc1f", INK, 3)
    return doc(w, h, body, c)


def t_arrow(w, h, o, c):
    d = f"M{w*.5},{h*.04} L{w*.94},{h*.42} L{w*.64},{h*.42} L{w*.64},{h*.96} L{w*.36},{h*.96} L{w*.36},{h*.42} L{w*.06},{h*.42} Z"
    return doc(w, h, path(d, "#ffffff", INK, w * 0.04), c)


def t_parents(w, h, o, c):
    body = rrect(4, 4, w - 8, h - 8, 26, grad(c, [(0, "#9bd2ff"), (1, "#3f8fe8")]), "#ffffff", 6)
    body += emoji(c, "1f510", w / 2, h * 0.4, w * 0.6) + text(w / 2, h * 0.82, "Parents", 27)
    return doc(w, h, body, c)


def t_kidsbutton(w, h, o, c):
    body = rrect(6, 6, w - 12, h - 12, 40, grad(c, [(0, "#ffe27a"), (1, "#ffb21f")]), "#ffffff", 10)
    n = len(o["emoji"])
    for i, cp in enumerate(o["emoji"]):
        body += emoji(c, cp, w * (0.5 + (i - (n - 1) / 2) * 0.28), h * 0.4, h * 0.48)
    body += text(w / 2, h * 0.8, o["text"], fit_text(o["text"], w * 0.8, h * 0.22))
    return doc(w, h, body, c)


def t_tbd(w, h, o, c):
    return doc(w, h, circle(w / 2, h / 2, w * 0.46, "#e4e7ee", "#b4bac8", w * 0.03) +
               emoji(c, "1f464", w / 2, h / 2, w * 0.6, sat=0.0, bright=1.2) +
               text(w * 0.74, h * 0.74, "+", w * 0.3), c)


def t_title(w, h, o, c):
    body = text(w / 2, h * 0.5, "Pellux", h * 0.6, "#ffd21f", INK, h * 0.07)
    body += text(w / 2, h * 0.88, "learning games", h * 0.15, "#ffffff", INK, h * 0.03)
    for x, y, s in ((0.1, 0.25, 0.22), (0.9, 0.22, 0.2), (0.84, 0.75, 0.13), (0.16, 0.78, 0.12)):
        body += emoji(c, "2b50", w * x, h * y, h * s * 1.6)
    return doc(w, h, body, c)


def t_logo(w, h, o, c):
    body = f'<rect width="{w}" height="{h}" fill="#ffffff"/>' if o.get("card") else ""
    s = min(w, h * 1.4) * (0.32 if o.get("card") else 0.55)
    cx, cy = w / 2, h / 2 - s * 0.15
    body += circle(cx, cy - s * 0.1, s * 0.42, "#2f8df5")
    body += path(star_path(cx, cy - s * 0.1, s * 0.28, 0.5), "#ffd21f")
    body += text(cx, cy + s * 0.6, "Pellux Studio", s * 0.2, "#2b2d42", None)
    return doc(w, h, body, c)


def t_reviewcopy(w, h, o, c):
    body = text(w / 2, h * 0.3, "Enjoying the games?", h * 0.1)
    body += text(w / 2, h * 0.45, "Tap the star to tell us!", h * 0.08)
    body += emoji(c, "2b50", w / 2, h * 0.72, h * 0.3)
    return doc(w, h, body, c)


def t_promo(w, h, o, c):
    return doc(w, h, rrect(6, 6, w - 12, h - 12, 40, "#ffffff", "#2f8df5", 10) +
               emoji(c, "1f989", w / 2, h * 0.42, h * 0.45) + text(w / 2, h * 0.8, "More fun to come!", h * 0.08), c)


def t_tile(w, h, o, c):
    col = SUBJECT[o["subject"]]
    body = rrect(4, 4, w - 8, h - 8, 28, grad(c, [(0, shade(col, 0.35)), (1, shade(col, -0.1))]), "#ffffff", 7)
    cps = o["emoji"]
    game = o["game"]
    cy = h * 0.4
    if game == "ordering":
        for i, (x, s) in enumerate(((0.3, 0.25), (0.5, 0.36), (0.72, 0.48))):
            body += emoji(c, cps[0], w * x, cy, h * s)
    elif game == "fractions":
        body += frac_circle(w * 0.38, cy, h * 0.2, 2, 1, "#ffd21f") + emoji(c, cps[0], w * 0.66, cy, h * 0.4)
    elif game == "bingo":
        for i in range(3):
            for j in range(3):
                body += rrect(w / 2 - h * 0.27 + i * h * 0.18, cy - h * 0.27 + j * h * 0.18, h * 0.16, h * 0.16, 4,
                              "#ffd21f" if (i + j) % 2 == 0 else "#ffffff", INK, 2)
    else:
        n = len(cps)
        cap = o.get("caption")
        size = h * (0.46 if n <= 2 else 0.28)
        x0 = 0.5 if not cap else 0.75
        for i, cp in enumerate(cps):
            x = w * (x0 + (i - (n - 1) / 2) * ((0.2 if cap else 0.34) if n <= 2 else 0.17))
            body += emoji(c, cp, x, cy, size)
        if cap:
            body += text(w * 0.32, cy, cap, fit_text(cap, w * 0.45, h * 0.3))
    # The title's ink centred at 0.75 of the height: the menu puts the star row just below it.
    body += text(w / 2, h * 0.75, o["title"], fit_text(o["title"], w * 0.86, h * 0.2, 0.55))
    return doc(w, h, body, c)


def t_loading(w, h, o, c):
    body = bg_scene("meadow", w, h, c)
    body += f'<rect width="{w}" height="{h}" fill="#000" opacity="0.25"/>'
    body += emoji(c, "1f989", w / 2, h * 0.42, h * 0.3) + text(w / 2, h * 0.66, "Loading\u2026", h * 0.09)
    return doc(w, h, body, c)


def t_flyingowl(w, h, o, c):
    s = h * 0.7
    body = emoji(c, "1fabd", w * 0.24, h * 0.42, s * 0.75, mirror=True, rot=-15)
    body += emoji(c, "1fabd", w * 0.76, h * 0.42, s * 0.75, rot=15)
    body += emoji(c, "1f989", w / 2, h * 0.55, s)
    return doc(w, h, body, c)


# ------------------------------------------------------------------------------------------
# particles, celebrations


def t_whiteleaf(w, h, o, c):
    d = f"M{w/2},{h*.03} C{w*1.05},{h*.3} {w*.9},{h*.8} {w/2},{h*.97} C{w*.1},{h*.8} {-w*.05},{h*.3} {w/2},{h*.03} Z"
    return doc(w, h, path(d, "#ffffff") + path(f"M{w/2},{h*.12} L{w/2},{h*.92}", "none", "#d8d8d8", w * 0.06), c)


def t_splatter(w, h, o, c):
    rng = random.Random(o["seed"] * 101)
    pts = []
    n = 18
    for i in range(n):
        a = 2 * math.pi * i / n
        r = w * (0.22 + rng.random() * 0.12)
        pts.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
    segs = []
    for i in range(n):
        p1 = pts[(i + 1) % n]
        m2 = ((pts[(i + 1) % n][0] + pts[(i + 2) % n][0]) / 2, (pts[(i + 1) % n][1] + pts[(i + 2) % n][1]) / 2)
        segs.append(f"Q{p1[0]:.1f},{p1[1]:.1f} {m2[0]:.1f},{m2[1]:.1f}")
    m0 = ((pts[0][0] + pts[1][0]) / 2, (pts[0][1] + pts[1][1]) / 2)
    body = path(f"M{m0[0]:.1f},{m0[1]:.1f} " + " ".join(segs) + " Z", "#ffffff")
    for i in range(9):
        a = rng.random() * 2 * math.pi
        r = w * (0.34 + rng.random() * 0.12)
        body += circle(w / 2 + r * math.cos(a), h / 2 + r * math.sin(a), w * (0.015 + rng.random() * 0.035), "#ffffff")
    return doc(w, h, body, c)


def t_fireworks(w, h, o, c):
    body = ""
    for i in range(24):
        a = 2 * math.pi * i / 24
        r1, r2 = w * 0.1, w * (0.38 if i % 2 else 0.46)
        body += path(f"M{w/2 + r1*math.cos(a):.1f},{h/2 + r1*math.sin(a):.1f} L{w/2 + r2*math.cos(a):.1f},{h/2 + r2*math.sin(a):.1f}",
                     "none", "#ffffff", w * 0.014)
        body += circle(w / 2 + (r2 + w * 0.03) * math.cos(a), h / 2 + (r2 + w * 0.03) * math.sin(a), w * 0.012, "#ffffff")
    return doc(w, h, body + circle(w / 2, h / 2, w * 0.05, "#ffffff"), c)


def t_rocket(w, h, o, c):
    # The emoji flies up and right; turned by -45 degrees it points straight up.
    return doc(w, h, emoji(c, "1f680", w / 2, h / 2, min(w, h) * 1.2, rot=-45, sy=1.0), c)


def t_bubble(w, h, o, c):
    return doc(w, h, bubble_body(w, h, o["colour"], c), c)


def bubble_body(w, h, col, c):
    r = w * 0.47
    fill = grad(c, [(0, "#ffffff", 0.1), (0.7, col, 0.45), (1, shade(col, -0.2), 0.9)], radial=True,
                cx="0.5", cy="0.5", r="0.5")
    body = circle(w / 2, h / 2, r, fill, shade(col, -0.3), w * 0.015)
    body += f'<ellipse cx="{w*.36}" cy="{h*.32}" rx="{w*.1}" ry="{h*.06}" fill="#fff" opacity="0.8" transform="rotate(-35 {w*.36} {h*.32})"/>'
    body += circle(w * 0.6, h * 0.25, w * 0.03, "#ffffff", extra=' opacity="0.7"')
    return body


def t_balloon(w, h, o, c):
    col = o["colour"]
    cx, cy, rx, ry = w / 2, h * 0.36, w * 0.4, h * 0.33
    body = path(f"M{cx},{cy+ry+h*.02} C{cx-w*.08},{h*.78} {cx+w*.1},{h*.86} {cx},{h*.99}", "none", "#6b6b6b", w * 0.012)
    body += f'<ellipse cx="{cx}" cy="{cy}" rx="{rx}" ry="{ry}" fill="{grad(c, [(0, shade(col, 0.35)), (1, shade(col, -0.15))], radial=True, cx="0.35", cy="0.3", r="0.8")}" stroke="{INK}" stroke-width="{w*.012}"/>'
    body += poly([(cx - w * .05, cy + ry + h * .025), (cx + w * .05, cy + ry + h * .025), (cx, cy + ry - h * .01)], shade(col, -0.2), INK, w * 0.01)
    body += f'<ellipse cx="{cx-rx*.4}" cy="{cy-ry*.45}" rx="{rx*.16}" ry="{ry*.25}" fill="#fff" opacity="0.55" transform="rotate(20 {cx-rx*.4} {cy-ry*.45})"/>'
    return doc(w, h, body, c)


def t_bean(w, h, o, c):
    col = o["colour"]
    d = f"M{w*.2},{h*.35} C{w*.25},{h*.1} {w*.6},{h*.15} {w*.68},{h*.3} C{w*.75},{h*.42} {w*.95},{h*.4} {w*.85},{h*.65} C{w*.75},{h*.9} {w*.2},{h*.85} {w*.15},{h*.6} C{w*.12},{h*.5} {w*.17},{h*.42} {w*.2},{h*.35} Z"
    return doc(w, h, path(d, grad(c, [(0, shade(col, 0.3)), (1, shade(col, -0.2))]), INK, w * 0.02) +
               f'<ellipse cx="{w*.4}" cy="{h*.33}" rx="{w*.1}" ry="{h*.05}" fill="#fff" opacity="0.6"/>', c)


def t_jelly(w, h, o, c):
    col = o["colour"]
    s = min(w, h)
    body = ""
    fill = grad(c, [(0, shade(col, 0.35), 0.95), (1, col, 0.85)])
    for cx, cy, r in ((w / 2, h * .28, s * .2), (w * .35, h * .12, s * .08), (w * .65, h * .12, s * .08),
                      (w / 2, h * .62, s * .3), (w * .28, h * .5, s * .1), (w * .72, h * .5, s * .1),
                      (w * .35, h * .88, s * .12), (w * .65, h * .88, s * .12)):
        body += circle(cx, cy, r, fill, shade(col, -0.35), s * 0.015)
    return doc(w, h, body, c)


def t_hotair(w, h, o, c):
    schemes = [("#f2404a", "#ffd21f"), ("#2f8df5", "#ffffff"), ("#3fc24a", "#ffd21f"), ("#a25be0", "#ff9bd8"),
               ("#ff9b29", "#ec3b43"), ("#02cffa", "#f84950")]
    a, b = schemes[(o["scheme"] - 1) % 6]
    cx = w / 2
    env = f"M{cx},{h*.02} C{w*1.02},{h*.02} {w*.98},{h*.5} {cx+w*.14},{h*.7} L{cx-w*.14},{h*.7} C{w*.02},{h*.5} {-w*.02},{h*.02} {cx},{h*.02} Z"
    cid = c.uid("c")
    c.defs.append(f'<clipPath id="{cid}"><path d="{env}"/></clipPath>')
    body = path(env, a)
    for i in range(-3, 4, 2):
        body += f'<ellipse cx="{cx + i*w*.08}" cy="{h*.36}" rx="{w*.06}" ry="{h*.4}" fill="{b}" clip-path="url(#{cid})"/>'
    body += path(env, "none", INK, w * 0.015)
    body += path(f"M{cx-w*.13},{h*.7} L{cx-w*.09},{h*.83} M{cx+w*.13},{h*.7} L{cx+w*.09},{h*.83}", "none", "#6b4a2b", w * 0.012)
    body += rrect(cx - w * .11, h * .83, w * .22, h * .13, 6, "#a86b32", INK, w * 0.012)
    return doc(w, h, body, c)


def t_flame(w, h, o, c):
    return doc(w, h, emoji(c, "1f525", w / 2, h * 0.64, w * 0.3), c)


def t_ripple(w, h, o, c):
    return doc(w, h, f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w*.45}" ry="{h*.38}" fill="none" stroke="#fff" stroke-width="{h*.08}"/>'
               f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w*.25}" ry="{h*.2}" fill="none" stroke="#fff" stroke-width="{h*.05}" opacity="0.7"/>', c)


# ------------------------------------------------------------------------------------------
# math


def t_carbody(w, h, o, c):
    col = o["colour"]
    cx, cy = w / 2, h / 2
    (x1, y1), (x2, y2) = o["wheels"]
    wr = 84.5 / 2 + 5  # arch radius around the wheel
    base = cy + min(y1, y2) + 4
    d = (f"M{4},{base} L{4},{cy-8} Q{6},{cy-22} {40},{cy-26} L{cx-95},{cy-30} Q{cx-60},{4} {cx-10},{4} "
         f"L{cx+45},{4} Q{cx+90},{6} {cx+115},{cy-28} L{w-30},{cy-20} Q{w-4},{cy-14} {w-4},{cy+4} L{w-4},{base} Z")
    mid = c.uid("m")
    c.defs.append(f'<mask id="{mid}"><rect width="{w}" height="{h}" fill="#fff"/>'
                  f'{circle(cx + x1, cy + y1, wr, "#000")}{circle(cx + x2, cy + y2, wr, "#000")}</mask>')
    body = f'<g mask="url(#{mid})">' + path(d, grad(c, [(0, shade(col, 0.3)), (1, shade(col, -0.15))]), INK, 4)
    body += path(f"M{cx-80},{cy-30} Q{cx-52},{14} {cx-12},{14} L{cx-12},{cy-30} Z", "#bfe6ff", INK, 3)
    body += path(f"M{cx},{cy-30} L{cx},{14} L{cx+42},{14} Q{cx+78},{16} {cx+100},{cy-30} Z", "#bfe6ff", INK, 3)
    body += rrect(w - 26, cy - 12, 18, 12, 4, "#fff3a0", INK, 2) + rrect(6, cy - 10, 12, 10, 3, "#ff6b6b", INK, 2)
    body += f'<rect x="10" y="{base - 14}" width="{w - 20}" height="6" fill="{shade(col, -0.35)}"/></g>'
    for x, y in ((x1, y1), (x2, y2)):
        body += circle(cx + x, cy + y, wr, "none", INK, 4, f' stroke-dasharray="{math.pi*wr:.1f},{math.pi*wr:.1f}"'
                       f' transform="rotate(180 {cx + x} {cy + y})"')
    return doc(w, h, body, c)


def t_wheel(w, h, o, c):
    r = w / 2
    body = circle(r, r, r * 0.96, "#2b2b2b", "#111", r * 0.04) + circle(r, r, r * 0.55, "#c9ced8", INK, r * 0.04)
    for i in range(5):
        a = math.radians(90 + 72 * i)
        body += path(f"M{r},{r} L{r + r*.5*math.cos(a):.2f},{r + r*.5*math.sin(a):.2f}", "none", "#6b7385", r * 0.1)
    body += circle(r, r, r * 0.14, "#6b7385")
    return doc(w, h, body, c)


def t_slab(w, h, o, c):
    return doc(w, h, rrect(3, 3, w - 6, h - 6, 14, "#ffffff", "#d6d6d6", 5) +
               rrect(14, 14, w - 28, h * 0.18, 8, "#f0f0f0"), c)


def t_flags(w, h, o, c):
    return doc(w, h, emoji(c, "1f3c1", w * 0.36, h / 2, h * 0.95, mirror=True, rot=-12) +
               emoji(c, "1f3c1", w * 0.64, h / 2, h * 0.95, rot=12), c)


NUM_COLOURS = ["#ec3b43", "#ff9b29", "#ffd21f", "#3fc24a", "#2f8df5", "#a25be0", "#ff66cc", "#02b5c9",
               "#8a5a2b", "#5a6cf0"]


def t_numeral(w, h, o, c):
    n = o["n"]
    return doc(w, h, text(w / 2, h / 2, str(n), h * (0.8 if n < 10 else 0.66), NUM_COLOURS[n - 1], "#ffffff", h * 0.09)
               .replace('paint-order="stroke"', 'paint-order="stroke" stroke-opacity="1"') +
               text(w / 2, h / 2, str(n), h * (0.8 if n < 10 else 0.66), "none", INK, h * 0.025), c)


def shape_path(s, w, h):
    cx, cy = w / 2, h / 2
    r = w * 0.44
    if s == "circle":
        return f"M{cx-r},{cy} A{r},{r} 0 1,0 {cx+r},{cy} A{r},{r} 0 1,0 {cx-r},{cy} Z"
    if s == "oval":
        return f"M{cx-r},{cy} A{r},{r*.66} 0 1,0 {cx+r},{cy} A{r},{r*.66} 0 1,0 {cx-r},{cy} Z"
    if s == "square":
        return f"M{cx-r*.85},{cy-r*.85} h{r*1.7} v{r*1.7} h{-r*1.7} Z"
    if s == "rectangle":
        return f"M{cx-r},{cy-r*.6} h{r*2} v{r*1.2} h{-r*2} Z"
    if s == "triangle":
        return f"M{cx},{cy-r} L{cx+r},{cy+r*.8} L{cx-r},{cy+r*.8} Z"
    if s == "diamond":
        return f"M{cx},{cy-r} L{cx+r*.7},{cy} L{cx},{cy+r} L{cx-r*.7},{cy} Z"
    if s == "star":
        return star_path(cx, cy + r * 0.06, r, 0.45)
    if s == "octagon":
        return "M" + " L".join(f"{cx + r*math.cos(math.radians(22.5 + 45*i)):.2f},{cy + r*math.sin(math.radians(22.5 + 45*i)):.2f}" for i in range(8)) + " Z"
    if s == "heart":
        return (f"M{cx},{cy+r*.85} C{cx-r*1.5},{cy-r*.05} {cx-r*.6},{cy-r*1.1} {cx},{cy-r*.45} "
                f"C{cx+r*.6},{cy-r*1.1} {cx+r*1.5},{cy-r*.05} {cx},{cy+r*.85} Z")
    if s == "crescent":
        return (f"M{cx+r*.3},{cy-r*.95} A{r},{r} 0 1,0 {cx+r*.3},{cy+r*.95} A{r*.75},{r*.75} 0 1,1 {cx+r*.3},{cy-r*.95} Z")
    raise KeyError(s)


def t_shape(w, h, o, c):
    return doc(w, h, path(shape_path(o["shape"], w, h), "#ffffff", "#000000", w * 0.025), c)


def boat_body(kind, w, h, c):
    # Side views facing right, bottom-aligned in the tall box.
    wl = h * 0.82
    hull_col = {"sail": "#ec3b43", "speed": "#ffffff", "tug": "#2f8df5", "ferry": "#ffffff", "canoe": "#b5682f"}[kind]
    body = ""
    if kind == "sail":
        body += path(f"M{w*.5},{h*.1} L{w*.5},{wl-h*.08}", "none", "#6b4a2b", 6)
        body += poly([(w * .53, h * .12), (w * .53, wl - h * .1), (w * .9, wl - h * .1)], "#ffffff", INK, 4)
        body += poly([(w * .47, h * .22), (w * .47, wl - h * .1), (w * .18, wl - h * .1)], "#ffd21f", INK, 4)
    elif kind == "speed":
        body += poly([(w * .3, wl - h * .1), (w * .5, wl - h * .22), (w * .72, wl - h * .22), (w * .66, wl - h * .1)], "#8fd3ff", INK, 4)
    elif kind == "tug":
        body += rrect(w * .25, wl - h * .3, w * .4, h * .22, 8, "#ffd21f", INK, 4)
        body += rrect(w * .35, wl - h * .45, w * .12, h * .16, 4, "#ec3b43", INK, 4)
        body += rrect(w * .3, wl - h * .24, w * .1, h * .07, 3, "#bfe6ff", INK, 3) + rrect(w * .48, wl - h * .24, w * .1, h * .07, 3, "#bfe6ff", INK, 3)
    elif kind == "ferry":
        body += rrect(w * .15, wl - h * .26, w * .66, h * .16, 6, "#ffffff", INK, 4)
        body += rrect(w * .3, wl - h * .38, w * .38, h * .13, 6, "#ffffff", INK, 4)
        for i in range(5):
            body += circle(w * (.22 + i * .12), wl - h * .18, h * .025, "#2f8df5")
        body += rrect(w * .55, wl - h * .5, w * .08, h * .13, 3, "#ec3b43", INK, 3)
    else:  # canoe with a paddler
        body += emoji(c, "1f9d1", w * .5, wl - h * .17, h * .22)
        body += path(f"M{w*.62},{wl-h*.3} L{w*.45},{wl+h*.05}", "none", "#6b4a2b", 6)
    if kind == "canoe":
        hull = f"M{w*.04},{wl-h*.1} Q{w*.5},{wl+h*.08} {w*.98},{wl-h*.12} Q{w*.5},{wl-h*.02} {w*.04},{wl-h*.1} Z"
    else:
        hull = f"M{w*.04},{wl-h*.11} L{w*.98},{wl-h*.13} Q{w*.88},{wl+h*.04} {w*.7},{wl+h*.05} L{w*.16},{wl+h*.05} Q{w*.08},{wl} {w*.04},{wl-h*.11} Z"
    body += path(hull, hull_col, INK, 4)
    if kind in ("speed", "ferry"):
        body += path(f"M{w*.1},{wl-h*.03} L{w*.9},{wl-h*.05}", "none", "#ec3b43", 6)
    return body


def t_boat(w, h, o, c):
    return doc(w, h, boat_body(o["boat"], w, h, c), c)


def t_rapids(w, h, o, c):
    # Streaks whose x positions repeat with the width: copies side by side join without a seam.
    rng = random.Random(7)
    body = ""
    for i in range(70):
        y = rng.uniform(0.05, 0.95) * h
        x = rng.uniform(0, w)
        ln = rng.uniform(60, 220)
        sw = rng.uniform(3, 9)
        for dx in (-w, 0, w):
            body += path(f"M{x+dx:.1f},{y:.1f} q{ln/2:.1f},{-sw*1.5:.1f} {ln:.1f},0", "none", "#ffffff", sw,
                         f' opacity="{rng.uniform(0.35, 0.8):.2f}"')
    return doc(w, h, body, c)


def t_chevron(w, h, o, c):
    # Upright it reads "<" (the right number is greater); turned 180 degrees it reads ">".
    d = f"M{w*.72},{h*.2} L{w*.3},{h*.5} L{w*.72},{h*.8}"
    return doc(w, h, path(d, "none", INK, w * 0.2) + path(d, "none", "#ffd21f", w * 0.13), c)


def t_equals(w, h, o, c):
    d = f"M{w*.25},{h*.38} L{w*.75},{h*.38} M{w*.25},{h*.62} L{w*.75},{h*.62}"
    return doc(w, h, path(d, "none", INK, w * 0.16) + path(d, "none", "#ffd21f", w * 0.1), c)


PIPS = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)], 4: [(-1, -1), (1, -1), (-1, 1), (1, 1)],
        5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)], 6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}


def t_die(w, h, o, c):
    body = rrect(w * .05, h * .05, w * .9, h * .9, w * .18, "#ffffff", INK, w * 0.04)
    for px, py in PIPS[o["n"]]:
        body += circle(w / 2 + px * w * .24, h / 2 + py * h * .24, w * .085, "#1d1d1d")
    return doc(w, h, body, c)


def t_numberdisc(w, h, o, c):
    return doc(w, h, disc(w, h, "#ff9b29", c) + text(w / 2, h / 2, str(o["n"]), h * 0.48), c)


def frac_circle(cx, cy, r, den, num, fill="#ffffff", line="#000000", sw=None):
    sw = r * 0.04 if sw is None else sw
    body = ""
    for k in range(den):
        a0, a1 = -90 + 360 * k / den, -90 + 360 * (k + 1) / den
        if k < num:
            x0, y0 = cx + r * math.cos(math.radians(a0)), cy + r * math.sin(math.radians(a0))
            x1, y1 = cx + r * math.cos(math.radians(a1)), cy + r * math.sin(math.radians(a1))
            large = 1 if a1 - a0 > 180 else 0
            body += path(f"M{cx},{cy} L{x0:.2f},{y0:.2f} A{r},{r} 0 {large},1 {x1:.2f},{y1:.2f} Z", fill)
    for k in range(den):
        a = math.radians(-90 + 360 * k / den)
        body += path(f"M{cx},{cy} L{cx + r*math.cos(a):.2f},{cy + r*math.sin(a):.2f}", "none", line, sw)
    return body + circle(cx, cy, r, "none", line, sw)


def t_fraction(w, h, o, c):
    # Shaded parts white (tinted by the code), others transparent; black dividing lines.
    code = o["code"]
    kind, num, den = code[:-2], int(code[-2]), int(code[-1])
    sw = 3.0
    if kind == "circle":
        body = frac_circle(75, 75, 73, den, num, sw=sw)
    elif kind == "square":
        if den == 2:
            parts = [(2, 2, 73, 146), (75, 2, 73, 146)]
        else:
            parts = [(2, 2, 73, 73), (75, 2, 73, 73), (75, 75, 73, 73), (2, 75, 73, 73)]
        body = "".join(f'<rect x="{x}" y="{y}" width="{pw}" height="{ph}" fill="#ffffff"/>' for x, y, pw, ph in parts[:num])
        body += f'<rect x="2" y="2" width="146" height="146" fill="none" stroke="#000" stroke-width="{sw}"/>'
        body += f'<path d="M75,2 L75,148" stroke="#000" stroke-width="{sw}"/>'
        if den == 4:
            body += f'<path d="M2,75 L148,75" stroke="#000" stroke-width="{sw}"/>'
    else:
        A, B, C = (75, 5), (150, 145), (0, 145)   # (0,-70), (75,70), (-75,70) about the centre
        if den == 2:
            M = (75, 145)
            parts = [[A, M, C], [A, B, M]]
            lines = [(A, M)]
        elif den == 3:
            G = (75, (5 + 145 + 145) / 3)
            parts = [[A, G, C], [A, B, G], [B, C, G]]
            lines = [(A, G), (B, G), (C, G)]
        else:
            mab, mbc, mca = ((A[0] + B[0]) / 2, (A[1] + B[1]) / 2), (75, 145), ((C[0] + A[0]) / 2, (C[1] + A[1]) / 2)
            parts = [[A, mab, mca], [mab, B, mbc], [mca, mbc, C], [mab, mbc, mca]]
            lines = [(mab, mbc), (mbc, mca), (mca, mab)]
        body = "".join(poly(p, "#ffffff") for p in parts[:num])
        body += "".join(f'<path d="M{a[0]},{a[1]} L{b[0]},{b[1]}" stroke="#000" stroke-width="{sw}"/>' for a, b in lines)
        body += poly([A, B, C], "none", "#000000", sw)
    return doc(w, h, body, c)


# ------------------------------------------------------------------------------------------
# language


def t_gridbutton(w, h, o, c):
    n = o["n"]
    body = disc(w, h, "#ff9b29", c)
    g = w * 0.42
    x0, y0 = w / 2 - g / 2, h * 0.2
    for i in range(n):
        for j in range(n):
            body += rrect(x0 + i * g / n + 1, y0 + j * g / n + 1, g / n - 2, g / n - 2, 1.5, "#ffffff")
    body += text(w / 2, h * 0.77, f"{n}\u00d7{n}", h * 0.2)
    return doc(w, h, body, c)


def t_asteroid(w, h, o, c):
    rng = random.Random(o["seed"] * 31)
    col = o["colour"]
    pts = []
    for i in range(14):
        a = 2 * math.pi * i / 14
        r = w * (0.38 + rng.random() * 0.08)
        pts.append((w / 2 + r * math.cos(a), h / 2 + r * math.sin(a)))
    body = poly(pts, grad(c, [(0, shade(col, 0.25)), (1, shade(col, -0.3))], radial=True, cx="0.4", cy="0.35", r="0.7"), INK, w * 0.02)
    for i in range(5):
        a, rr = rng.random() * 2 * math.pi, rng.random() * w * 0.22
        cr = w * (0.04 + rng.random() * 0.05)
        body += circle(w / 2 + rr * math.cos(a), h / 2 + rr * math.sin(a), cr, shade(col, -0.3), shade(col, -0.5), w * 0.008)
    return doc(w, h, body, c)


def t_ground(w, h, o, c):
    d = f"M0,{h} L0,{h*.45} Q{w*.08},{h*.18} {w*.25},{h*.15} L{w*.75},{h*.15} Q{w*.92},{h*.18} {w},{h*.45} L{w},{h} Z"
    body = path(d, grad(c, [(0, "#a48bd0"), (1, "#5b4a8a")]), INK, 4)
    rng = random.Random(3)
    for i in range(9):
        body += f'<ellipse cx="{rng.uniform(.1,.9)*w:.1f}" cy="{rng.uniform(.55,.9)*h:.1f}" rx="{rng.uniform(12,30):.1f}" ry="{rng.uniform(6,12):.1f}" fill="#4a3a75" opacity="0.6"/>'
    return doc(w, h, body, c)


# ------------------------------------------------------------------------------------------
# science: body


def leader(x0, y, x1, y0=None):
    """A dashed line from the part's dot (x0, y0; y0 defaults to y) to the picture's edge at y."""
    y0 = y if y0 is None else y0
    return (path(f"M{x0:.1f},{y0:.1f} L{x1:.1f},{y:.1f}", "none", "#ffffff", 3, ' stroke-dasharray="8,6"') +
            circle(x0, y0, 6, "#ffd21f", INK, 2))


BODY_FRONT = {"head": (304, -265, 45), "neck": (-302, -165, 16), "chest": (304, -125, 40),
              "arm": (-301, -89.5, 88), "tummy": (303, -48, 30), "waist": (-302, -9, 70),
              "hand": (302, 30, 88), "knee": (-302, 132, 34), "shin": (302, 183, 34), "foot": (-302, 258, 40)}
# An optional fourth number puts the dot that far below the centre instead of level with its box:
# the bottom's box row meets the waistband, the seat lies lower.
BODY_BACK = {"shoulder": (-299, -123, 80), "back": (-301, -36, 40), "elbow": (301, -69.5, 88),
             "bottom": (301, 6, 30, 36), "palm": (-303, 47.5, 88), "finger": (300, 83, 88), "knee": (-302, 143, 34),
             "calf": (302, 172, 34), "ankle": (-301, 245, 34), "heel": (301, 258, 50)}


def t_body(w, h, parts, back, c):
    body = f'<g transform="scale({w / 400} {h / 600})">{bodyart.child(back)}</g>'
    for name, (gx, gy, dx, *dot) in parts.items():
        y = h / 2 + gy
        side = 1 if gx > 0 else -1
        body += leader(w / 2 + side * dx, y, w if side > 0 else 0, h / 2 + dot[0] if dot else None)
    return doc(w, h, body, c)


def t_bodyfront(w, h, o, c):
    return t_body(w, h, BODY_FRONT, False, c)


def t_bodyback(w, h, o, c):
    return t_body(w, h, BODY_BACK, True, c)


FACE_SKIN, FACE_HAIR = "#c98b5e", "#2a1a10"  # a third child, unlike the front and back ones
FACE = {"hair": (399, -240, 150), "eyebrow": (-400, -80, 95), "eye": (400, -40, 95), "ear": (-398, 27, 232),
        "nose": (399, 80, 18), "teeth": (-400, 124, 40), "tongue": (400, 192, 20), "chin": (-402, 241, 30)}


def t_face(w, h, o, c):
    cx, cy = w / 2, h / 2
    b = ""
    for s in (-1, 1):
        b += f'<ellipse cx="{cx + s*228}" cy="{cy + 30}" rx="36" ry="58" fill="{FACE_SKIN}" stroke="{INK}" stroke-width="4"/>'
    b += f'<ellipse cx="{cx}" cy="{cy + 20}" rx="220" ry="245" fill="{FACE_SKIN}" stroke="{INK}" stroke-width="4"/>'
    b += path(f"M{cx-230},{cy-10} Q{cx-250},{cy-300} {cx},{cy-285} Q{cx+250},{cy-300} {cx+230},{cy-10} "
              f"Q{cx+200},{cy-150} {cx+60},{cy-170} Q{cx},{cy-130} {cx-80},{cy-175} Q{cx-200},{cy-150} {cx-230},{cy-10} Z", FACE_HAIR, INK, 4)
    for s in (-1, 1):
        b += path(f"M{cx + s*55},{cy-78} Q{cx + s*95},{cy-98} {cx + s*140},{cy-80}", "none", "#4a2a12", 12)
        b += f'<ellipse cx="{cx + s*95}" cy="{cy-38}" rx="34" ry="26" fill="#fff" stroke="{INK}" stroke-width="4"/>'
        b += circle(cx + s * 95, cy - 38, 15, "#6b3f1f") + circle(cx + s * 95, cy - 38, 7, "#111")
    b += path(f"M{cx},{cy-5} Q{cx+30},{cy+75} {cx+8},{cy+88} Q{cx-10},{cy+92} {cx-18},{cy+84}", "#b3734a", INK, 4)
    # open smile: teeth on top, tongue below
    mouth = f"M{cx-110},{cy+115} Q{cx},{cy+120} {cx+110},{cy+115} Q{cx+90},{cy+230} {cx},{cy+225} Q{cx-90},{cy+230} {cx-110},{cy+115} Z"
    b += path(mouth, "#7a1f2b", INK, 5)
    b += path(f"M{cx-100},{cy+117} Q{cx},{cy+121} {cx+100},{cy+117} L{cx+92},{cy+140} Q{cx},{cy+146} {cx-92},{cy+140} Z", "#ffffff", INK, 3)
    b += f'<ellipse cx="{cx}" cy="{cy+192}" rx="55" ry="30" fill="#f06a80" stroke="{INK}" stroke-width="3"/>'
    for name, (gx, gy, dx) in FACE.items():
        y = cy + gy
        side = 1 if gx > 0 else -1
        b += leader(cx + side * dx, y, w if side > 0 else 0)
    return doc(w, h, b, c)


# ------------------------------------------------------------------------------------------
# dinosaurs: one flat style for all ten, facing right


def t_dino(w, h, o, c):
    defs, body = dinos.dino_svg(o["dino"], c.uid, o.get("water", True))
    c.defs.append(defs)
    dx, dy, s = dinos.placement(o["dino"])
    return doc(w, h, f'<g transform="scale({w / 600}) translate({dx:.1f},{dy:.1f}) scale({s:.3f})">{body}</g>', c)


def t_fossil(w, h, o, c):
    d = o["dino"]
    defs, slab, _ = dinos.stone_svg(d, c.uid)
    c.defs.append(defs)
    b = slab + dinos.ammonite(500, 520, 34) + dinos.footprint(92, 520, 26, -20)
    dx, dy, s = dinos.placement(d, margin=70)
    b += f'<g transform="translate({dx:.1f},{dy - 10:.1f}) scale({s:.3f})">{dinos.fossil_svg(d)}</g>'
    return doc(w, h, f'<g transform="scale({w / 600})">{b}</g>', c)


def t_dinoslide(w, h, o, c):
    i = o["slide"]
    b = bg_scene("prehistoric" if i != 4 else "fossil", w, h, c)
    sub = Ctx(c.load, "slide")
    sub.n = 1000 + i * 100
    def dino_at(key, x, y, s, water=True):
        inner = t_dino(600, 600, {"dino": key, "water": water}, sub)
        inner = re.sub(r"^<svg[^>]*>", "", inner)[:-6]
        return f'<g transform="translate({x - s/2},{y - s/2}) scale({s/600})">{inner}</g>'
    # Animals shown together lived at the same time: Brachiosaurus with Stegosaurus (Jurassic);
    # Triceratops, T. rex and Ankylosaurus (late Cretaceous). Slide 2 compares sizes and ways of
    # life in four separate cards rather than in one scene.
    if i == 1:
        b += dino_at("brachiosaurus", w * .26, h * .6, 540) + dino_at("stegosaurus", w * .6, h * .7, 380)
    elif i == 2:
        def card(x, y, cw, ch, inner, top, bottom, line=None):
            cid = c.uid()
            fill = grad(c, [(0, top), (1, bottom)])
            out = f'<clipPath id="{cid}"><rect x="{x}" y="{y}" width="{cw}" height="{ch}" rx="28"/></clipPath>'
            out += rrect(x, y, cw, ch, 28, fill)
            if line:
                out += f'<rect x="{x}" y="{y + ch * line[0]}" width="{cw}" height="{ch}" fill="{line[1]}" clip-path="url(#{cid})"/>'
            out += f'<g clip-path="url(#{cid})">{inner}</g>'
            return out + rrect(x, y, cw, ch, 28, "none", "#ffffff", 12) + rrect(x - 6, y - 6, cw + 12, ch + 12, 32, "none", INK, 4)
        cw, ch, x0, x1, y0, y1 = 530, 330, w * .5 - 560, w * .5 + 30, h * .5 - 370, h * .5 + 30
        big = dino_at("brachiosaurus", x0 + 200, y0 + 170, 330) + emoji(c, "1f3e0", x0 + 420, y0 + 245, 120)
        small = dino_at("velociraptor", x1 + 200, y0 + 200, 230) + emoji(c, "1f414", x1 + 390, y0 + 255, 90)
        sea = dino_at("plesiosaurus", x0 + 265, y1 + 165, 300, water=False)
        sea += f'<rect x="{x0}" y="{y1 + 200}" width="{cw}" height="{ch}" fill="#3f9be8" opacity="0.5"/>'
        sea += path(f"M{x0},{y1 + 200} " + " ".join(f"q{cw / 16:.1f},-10 {cw / 8:.1f},0" for _ in range(8)), "none", "#ffffff", 5, ' opacity="0.8"')
        air = dino_at("pterodactyl", x1 + 230, y1 + 130, 330) + emoji(c, "2601", x1 + 440, y1 + 70, 90)
        b += card(x0, y0, cw, ch, big, "#bfe8ff", "#e8f7ff", (0.78, "#8fcf52"))
        b += card(x1, y0, cw, ch, small, "#bfe8ff", "#e8f7ff", (0.8, "#8fcf52"))
        b += card(x0, y1, cw, ch, sea, "#bfe8ff", "#e8f7ff", (0.47, "#8fd3ff"))
        b += card(x1, y1, cw, ch, air, "#8fd0ff", "#d8f0ff")
    elif i == 3:
        b += dino_at("triceratops", w * .28, h * .66, 420) + emoji(c, "1f33f", w * .12, h * .82, 140)
        b += dino_at("trex", w * .72, h * .62, 440) + emoji(c, "1f356", w * .9, h * .84, 120)
        b += text(w * .28, h * .18, "Herbivore", 80) + text(w * .72, h * .18, "Carnivore", 80)
    elif i == 4:
        sub2 = Ctx(c.load, "fossil")
        sub2.n = 5000
        inner = re.sub(r"^<svg[^>]*>", "", t_fossil(320, 320, {"dino": "trex"}, sub2))[:-6]
        b += f'<g transform="translate({w*.3},{h*.45}) scale(1.3)">{inner}</g>'
        c.defs.extend(sub2.defs)
        b += emoji(c, "1f9d1-200d-1f52c", w * .22, h * .6, 220) + emoji(c, "26cf", w * .12, h * .7, 120)
    elif i == 5:
        sub2 = Ctx(c.load, "fossil5")
        sub2.n = 6000
        inner = re.sub(r"^<svg[^>]*>", "", t_fossil(320, 320, {"dino": "stegosaurus"}, sub2))[:-6]
        b += f'<g transform="translate({w*.5-240},{h*.5-240}) scale(1.5)">{inner}</g>'
        c.defs.extend(sub2.defs)
        b += emoji(c, "1f50d", w * .62, h * .45, 360)
    else:
        b += text(w / 2, h * .25, "Let's play!", 150, "#ffd21f")
        b += dino_at("ankylosaurus", w * .25, h * .7, 340) + dino_at("triceratops", w * .5, h * .7, 360) + dino_at("trex", w * .76, h * .62, 420)
    c.defs.extend(sub.defs)
    return doc(w, h, b, c)


# ------------------------------------------------------------------------------------------
# geography


def continent_of(lon, lat, name):
    if name == "Antarctica" or lat < -60:
        return "antarctica"
    if name in ("Russia", "Kazakhstan", "Turkey", "Cyprus", "Georgia", "Azerbaijan", "Armenia"):
        return "europe" if name == "Russia" and lon < 60 else "asia"
    if name in ("Greenland",):
        return "northamerica"
    if name in ("Fr. S. Antarctic Lands",):
        return "antarctica"
    if lon < -25:
        return "northamerica" if lat > 12 or (lat > 7 and lon < -77) else "southamerica"
    if lat > 35 and lon < 45:
        return "europe"
    if -20 < lon < 52 and lat < 37 and not (lon > 34 and lat > 12):
        return "africa"
    if lon > 110 and lat < -8:
        return "australia"
    if lon > 130 and lat < 0:
        return "australia"
    return "asia"


CONT_COL = {"africa": "#ffb347", "antarctica": "#f4f8ff", "northamerica": "#7ed957", "southamerica": "#ff7a7a",
            "asia": "#ffd84d", "australia": "#c58de8", "europe": "#5ec8f2"}


WORLD_LEFT, WORLD_BOTTOM = -178, -84


def t_world(w, h, o, c):
    topo = c.world
    b = f'<rect width="{w}" height="{h}" fill="#3f8fd8"/>'
    if topo is None:
        return doc(w, h, b + text(w / 2, h / 2, "world map data missing", 40), c)
    sx, sy = topo["transform"]["scale"]
    tx, ty = topo["transform"]["translate"]
    arcs = []
    for arc in topo["arcs"]:
        x = y = 0
        pts = []
        for dx, dy in arc:
            x += dx
            y += dy
            pts.append((x * sx + tx, y * sy + ty))
        arcs.append(pts)

    def ring(idx):
        pts = []
        for i in idx:
            a = arcs[i] if i >= 0 else arcs[~i][::-1]
            pts.extend(a if not pts else a[1:])
        return pts

    # Plate carree from 90N to 84S, its left edge on 178W: the game's fixed goal spots then sit
    # well inside their continents and oceans (checked against these pixels by the game's tests).
    def proj(lon, lat):
        return ((lon - WORLD_LEFT) / 360 * w, (90 - lat) / (90 - WORLD_BOTTOM) * h)

    for g in topo["objects"]["countries"]["geometries"]:
        polys = g["arcs"] if g["type"] == "MultiPolygon" else [g["arcs"]] if g["type"] == "Polygon" else []
        name = g.get("properties", {}).get("name", "")
        for p in polys:
            rings = [ring(r) for r in p]
            outer = rings[0]
            if len(outer) < 3:
                continue
            # A ring that crosses the date line is unwrapped eastwards and drawn twice.
            wraps = name != "Antarctica" and any(abs(a[0] - b[0]) > 180 for a, b in zip(outer, outer[1:]))
            if wraps:
                rings = [[(x + 360 if x < 0 else x, y) for x, y in r] for r in rings]
            lon = sum(q[0] for q in outer) / len(outer)
            lat = sum(q[1] for q in outer) / len(outer)
            cont = continent_of(((lon + 180) % 360) - 180, lat, name)
            lo, hi = min(q[0] for q in rings[0]), max(q[0] for q in rings[0])
            # Each copy that reaches into the map's longitudes, so land by its edges shows on both.
            for shift in [s for s in (0, -360, 360) if lo + s < WORLD_LEFT + 360 and hi + s > WORLD_LEFT]:
                d = ""
                for r in rings:
                    d += "M" + " L".join(f"{proj(x + shift, y)[0]:.1f},{proj(x + shift, y)[1]:.1f}" for x, y in r) + " Z"
                b += path(d, CONT_COL[cont], shade(CONT_COL[cont], -0.35), 0.8, ' fill-rule="evenodd"')
    # Antarctica, cut at the map's edge by the projection, is closed along the bottom.
    b += f'<rect x="0" y="{h - 3}" width="{w}" height="4" fill="{CONT_COL["antarctica"]}"/>'
    return doc(w, h, b, c)


def t_landform(w, h, o, c):
    def g(stops):
        return grad(c, stops)

    def em(cp, x, y, size):
        return emoji(c, cp, x, y, size)

    body = landforms.scene(o["landform"], g, em)
    clip = c.uid("clip")
    c.defs.append(f'<clipPath id="{clip}"><rect width="400" height="240" rx="18"/></clipPath>')
    frame = f'<rect x="1.5" y="1.5" width="397" height="237" rx="17" fill="none" stroke="{INK}" stroke-width="3"/>'
    return doc(w, h, f'<g transform="scale({w / 400} {h / 240})"><g clip-path="url(#{clip})">{body}</g>{frame}</g>', c)


MAP_SPOTS = {"airport": (253, -248), "bus": (45, 36), "courthouse": (142, -11), "gas": (-178, -222), "harbor": (-126, 117),
             "hospital": (133, -220), "police": (-73, -127), "streetcar": (-212, -122)}


def t_townmap(w, h, o, c):
    body = townmap.draw(MAP_SPOTS, lambda cp, x, y, size: emoji(c, cp, x, y, size))
    return doc(w, h, f'<g transform="scale({w / 600} {h / 600})">{body}</g>', c)


def t_mapkey(w, h, o, c):
    return doc(w, h, rrect(6, 6, w - 12, h - 12, 30, "#fff8e6", "#a86b32", 8) + text(w / 2, 60, "Map Key", 54), c)


def t_pin(w, h, o, c):
    r = w * 0.46
    d = f"M{w/2},{h*.98} C{w*.3},{h*.7} {w/2-r},{h*.55} {w/2-r},{r+4} A{r},{r} 0 1,1 {w/2+r},{r+4} C{w/2+r},{h*.55} {w*.7},{h*.7} {w/2},{h*.98} Z"
    return doc(w, h, path(d, "#ec3b43", INK, 2.5) + circle(w / 2, r + 4, r * 0.78, "#ffffff") + emoji(c, o["emoji"], w / 2, r + 4, r * 1.3), c)


def t_group(w, h, o, c):
    cps = o["emoji"]
    m = o.get("mirror_fish", False)
    b = circle(w / 2, h / 2, w * 0.48, "#ffffff", "#cfd8e6", 6, ' opacity="0.9"')
    if len(cps) == 2:
        b += emoji(c, cps[0], w * .33, h * .5, w * .42) + emoji(c, cps[1], w * .68, h * .55, w * .38, hue=-55, sat=0.7, bright=0.85)
    else:
        for (x, y), cp in zip(((0.32, 0.36), (0.68, 0.36), (0.5, 0.7)), cps):
            b += emoji(c, cp, w * x, h * y, w * 0.36, mirror=m)
    return doc(w, h, b, c)


# ------------------------------------------------------------------------------------------
# photosynthesis


def t_chloroplast(w, h, o, c):
    b = f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w*.47}" ry="{h*.44}" fill="#8fdc6a" stroke="{INK}" stroke-width="6"/>'
    b += f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w*.41}" ry="{h*.36}" fill="#b8ee8a"/>'
    for i, x in enumerate((0.25, 0.4, 0.55, 0.7)):
        for j in range(4):
            b += f'<ellipse cx="{w*x}" cy="{h*(0.36 + j*0.09 + (i % 2)*0.04)}" rx="{w*.06}" ry="{h*.035}" fill="#3f9a3a" stroke="{INK}" stroke-width="2"/>'
    return doc(w, h, b, c)


def t_co2(w, h, o, c):
    return doc(w, h, circle(w * .22, h * .45, w * .16, "#ec3b43", INK, 3) + circle(w * .78, h * .45, w * .16, "#ec3b43", INK, 3) +
               circle(w * .5, h * .45, w * .2, "#333333", INK, 3) + text(w / 2, h * .45, "C", w * .2) +
               text(w / 2, h * .82, "CO\u2082", w * .2, "#ffffff"), c)


def t_o2(w, h, o, c):
    return doc(w, h, bubble_body(w, h, "#8fd3ff", c) +
               text(w / 2, h / 2, "O\u2082", w * .3, "#2f8df5", "#ffffff"), c)


def t_sugar(w, h, o, c):
    b = poly([(w * .2, h * .4), (w * .5, h * .25), (w * .8, h * .4), (w * .5, h * .55)], "#ffffff", INK, 3)
    b += poly([(w * .2, h * .4), (w * .5, h * .55), (w * .5, h * .85), (w * .2, h * .7)], "#e8e8f0", INK, 3)
    b += poly([(w * .8, h * .4), (w * .5, h * .55), (w * .5, h * .85), (w * .8, h * .7)], "#d0d0dc", INK, 3)
    return doc(w, h, b, c)


def t_molecule(w, h, o, c):
    pts = [(0.5, 0.5, 0.14, "#333"), (0.2, 0.3, 0.1, "#fff"), (0.8, 0.3, 0.1, "#fff"), (0.3, 0.82, 0.1, "#2f8df5"), (0.78, 0.78, 0.1, "#ec3b43")]
    b = "".join(path(f"M{w/2},{h/2} L{w*x},{h*y}", "none", INK, w * .04) for x, y, _, _ in pts[1:])
    b += "".join(circle(w * x, h * y, w * r, col, INK, 3) for x, y, r, col in pts)
    return doc(w, h, b, c)


PHOTO_SPOTS = {"co2": (206, -60), "water": (-243, 278), "sunlight": (235, -226), "oxygen": (-237, -250), "glucose": (-265, 115)}


def t_photodiagram(w, h, o, c):
    miss = o.get("missing", "")
    key = {"co2": "co2"}.get(miss, miss)
    b = photo.diagram(key, PHOTO_SPOTS, lambda stops: grad(c, stops))
    if key:
        # The "?" stands where the missing part was drawn.
        x, y = photo.PART_AT[key]
        b += text(x, y + 12, "?", 74, "#ffd21f")
    elif not o.get("complete"):
        b += photo.label_spots(PHOTO_SPOTS)
    return doc(w, h, f'<g transform="scale({w / 700} {h / 700})">{b}</g>', c)


def t_photoslide(w, h, o, c):
    if o["slide"] == 1:
        b = bg_scene("meadow", w, h, c) + emoji(c, "1fab4", w / 2, h * .58, 420) + emoji(c, "2600", w * .82, h * .2, 220)
        b += text(w / 2, h * .16, "Photosynthesis", 120, "#7ed957")
    else:
        sub = Ctx(c.load, "d")
        sub.n = 3000
        inner = re.sub(r"^<svg[^>]*>", "", t_photodiagram(700, 700, {"missing": "", "complete": True}, sub))[:-6]
        c.defs.extend(sub.defs)
        b = bg_scene("vines", w, h, c) + f'<g transform="translate({w/2-350*1.2},{h/2-350*1.2}) scale(1.2)">{inner}</g>'
    return doc(w, h, b, c)


# ------------------------------------------------------------------------------------------
# backgrounds


def scatter(c, cps, w, h, n, y0, y1, s0, s1, seed):
    rng = random.Random(seed)
    b = ""
    for i in range(n):
        cp = cps[i % len(cps)]
        b += emoji(c, cp, rng.uniform(0.03, 0.97) * w, rng.uniform(y0, y1) * h, rng.uniform(s0, s1))
    return b


def sky(c, w, h, top, bottom):
    return f'<rect width="{w}" height="{h}" fill="{grad(c, [(0, top), (1, bottom)])}"/>'


def hills(w, h, y, col, amp, seed, stroke=None):
    rng = random.Random(seed)
    n = 6
    d = f"M0,{h} L0,{y}"
    for i in range(n):
        x1 = (i + 0.5) / n * w
        x2 = (i + 1) / n * w
        d += f" Q{x1:.1f},{y - rng.uniform(0.3, 1) * amp:.1f} {x2:.1f},{y + rng.uniform(-0.2, 0.2) * amp:.1f}"
    d += f" L{w},{h} Z"
    return path(d, col, stroke or INK, 0 if stroke is None else 3)


def bg_scene(scene, w, h, c):
    b = ""
    if scene in ("meadow", "meadow_bare"):
        b += sky(c, w, h, "#5ec3ff", "#d9f3ff") + hills(w, h, h * .62, "#9be36a", h * .08, 1) + hills(w, h, h * .75, "#6fcf4a", h * .06, 2)
        b += emoji(c, "2600", w * .85, h * .15, h * .2)
        if scene == "meadow":
            b += scatter(c, ["2601"], w, h, 4, .08, .3, h * .12, h * .2, 3)
            b += scatter(c, ["1f33c", "1f337", "1f33c"], w, h, 14, .8, .97, h * .04, h * .07, 4)
        else:
            b += scatter(c, ["1f33c", "1f337"], w, h, 10, .82, .97, h * .04, h * .06, 4)
    elif scene == "jungle":
        b += sky(c, w, h, "#8fe0a0", "#e8ffe0") + hills(w, h, h * .7, "#3f9a3a", h * .1, 5)
        b += scatter(c, ["1f334", "1f33f", "1f334"], w, h, 10, .55, .9, h * .2, h * .32, 6) + scatter(c, ["1f412"], w, h, 1, .3, .35, h * .12, h * .13, 7)
    elif scene == "sky":
        b += sky(c, w, h, "#6ec8ff", "#e8f7ff") + scatter(c, ["2601"], w, h, 9, .05, .95, h * .12, h * .22, 8)
    elif scene == "forestedge":
        b += sky(c, w, h, "#aee6ff", "#f0fbff") + hills(w, h, h * .8, "#8fd06a", h * .03, 9)
        b += scatter(c, ["1f333", "1f332"], w, h, 12, .45, .62, h * .25, h * .35, 10)
        b += f'<rect y="{h*.88}" width="{w}" height="{h*.12}" fill="#7cbf55"/>'
    elif scene in ("planks", "table"):
        cols = ["#c8915a", "#bb8450", "#d29c62", "#c48a55"]
        n = 6 if scene == "planks" else 5
        rng = random.Random(11 if scene == "planks" else 12)
        for i in range(n):
            y0 = h * i / n
            b += f'<rect y="{y0:.1f}" width="{w}" height="{h/n:.1f}" fill="{cols[i % 4]}"/>'
            for k in range(8):
                yy = y0 + rng.uniform(0.1, 0.9) * h / n
                b += path(f"M0,{yy:.1f} Q{w*.3:.1f},{yy + rng.uniform(-8,8):.1f} {w*.6:.1f},{yy:.1f} T{w},{yy:.1f}", "none", "#a06a3a", rng.uniform(1, 3), ' opacity="0.5"')
            b += f'<rect y="{y0:.1f}" width="{w}" height="4" fill="#7a4a22"/>'
    elif scene == "mountains":
        b += sky(c, w, h, "#7cc8ff", "#e8f6ff")
        b += poly([(0, h * .8), (w * .25, h * .25), (w * .5, h * .8)], "#8a93b0") + poly([(w * .35, h * .8), (w * .65, h * .18), (w * .95, h * .8)], "#6f7898")
        b += poly([(w * .25, h * .25), (w * .2, h * .36), (w * .3, h * .36)], "#fff") + poly([(w * .65, h * .18), (w * .59, h * .31), (w * .71, h * .31)], "#fff")
        b += hills(w, h, h * .82, "#7ccf5a", h * .04, 13)
    elif scene == "rays":
        b += f'<rect width="{w}" height="{h}" fill="#ffcf3f"/>'
        for i in range(24):
            if i % 2:
                continue
            a0, a1 = math.radians(i * 15), math.radians((i + 1) * 15)
            R = w
            b += poly([(w / 2, h / 2), (w / 2 + R * math.cos(a0), h / 2 + R * math.sin(a0)), (w / 2 + R * math.cos(a1), h / 2 + R * math.sin(a1))], "#ffe27a")
        b += circle(w / 2, h / 2, h * .2, "#fff3b0", extra=' opacity="0.6"')
    elif scene == "dock":
        b += sky(c, w, h, "#7cd0ff", "#e0f6ff") + f'<rect y="{h*.45}" width="{w}" height="{h*.55}" fill="{grad(c, [(0, "#3fa3e8"), (1, "#1f6fb8")])}"/>'
        for y in (0.55, 0.65, 0.75):
            b += path(f"M0,{h*y} " + " ".join(f"q{w/24},-12 {w/12},0" for _ in range(12)), "none", "#bfe6ff", 4, ' opacity="0.6"')
        b += f'<rect x="0" y="{h*.82}" width="{w}" height="{h*.06}" fill="#b5793f" stroke="{INK}" stroke-width="3"/>'
        for x in range(0, int(w), 160):
            b += f'<rect x="{x+60}" y="{h*.82}" width="24" height="{h*.18}" fill="#8a5a2b" stroke="{INK}" stroke-width="3"/>'
    elif scene == "night":
        b += sky(c, w, h, "#0b1640", "#2a3a7a") + emoji(c, "1f319", w * .8, h * .18, h * .2)
        rng = random.Random(14)
        for i in range(90):
            b += circle(rng.uniform(0, w), rng.uniform(0, h * .8), rng.uniform(1, 3.5), "#ffffff", extra=f' opacity="{rng.uniform(.4, 1):.2f}"')
        b += scatter(c, ["2728"], w, h, 6, .05, .6, h * .04, h * .07, 15) + hills(w, h, h * .88, "#1a2550", h * .04, 16)
    elif scene == "snow":
        b += sky(c, w, h, "#9fd6ff", "#eef8ff") + hills(w, h, h * .7, "#ffffff", h * .08, 17) + hills(w, h, h * .82, "#f0f6ff", h * .05, 18)
        b += scatter(c, ["2744"], w, h, 12, .05, .6, h * .03, h * .06, 19) + emoji(c, "26c4", w * .86, h * .78, h * .22)
    elif scene == "space":
        b += sky(c, w, h, "#05061a", "#1a1450")
        rng = random.Random(20)
        for i in range(140):
            b += circle(rng.uniform(0, w), rng.uniform(0, h), rng.uniform(0.8, 3), "#ffffff", extra=f' opacity="{rng.uniform(.3, 1):.2f}"')
        b += emoji(c, "1fa90", w * .14, h * .2, h * .22) + emoji(c, "1f6f8", w * .88, h * .78, h * .14) + scatter(c, ["2b50"], w, h, 5, .1, .9, h * .03, h * .05, 21)
    elif scene == "fair":
        b += sky(c, w, h, "#8fd8ff", "#fff4e0") + emoji(c, "1f3a1", w * .15, h * .72, h * .5) + emoji(c, "1f3aa", w * .85, h * .76, h * .42)
        b += emoji(c, "1f3a0", w * .55, h * .84, h * .3) + f'<rect y="{h*.92}" width="{w}" height="{h*.08}" fill="#8fd06a"/>'
        for i in range(12):
            b += poly([(w * i / 12, h * .02), (w * (i + 1) / 12, h * .02), (w * (i + 0.5) / 12, h * .08)], ["#ec3b43", "#ffd21f", "#2f8df5"][i % 3])
    elif scene == "chalkboard":
        b += f'<rect width="{w}" height="{h}" fill="#8a5a2b"/>' + rrect(w * .03, h * .04, w * .94, h * .92, 10, "#2f5a3f", "#6b4320", 10)
        rng = random.Random(22)
        for i in range(10):
            x, y = rng.uniform(.1, .9) * w, rng.uniform(.1, .9) * h
            b += path(f"M{x:.0f},{y:.0f} q40,-40 80,0 t80,0", "none", "#ffffff", 3, ' opacity="0.12"')
        b += text(w * .12, h * .12, "A B C", h * .05, "none", "#ffffff", 2, extra=' opacity="0.2"') + text(w * .86, h * .88, "1 2 3", h * .05, "none", "#ffffff", 2, extra=' opacity="0.2"')
    elif scene == "seascape":
        b += sky(c, w, h, "#8fd8ff", "#eaf8ff") + f'<rect y="{h*.5}" width="{w}" height="{h*.5}" fill="{grad(c, [(0, "#5fc0f0"), (1, "#2f8fd8")])}"/>'
        for y in (0.58, 0.7, 0.82, 0.94):
            b += path(f"M0,{h*y} " + " ".join(f"q{w/32},-14 {w/16},0" for _ in range(16)), "none", "#ffffff", 4, ' opacity="0.5"')
        b += emoji(c, "2600", w * .12, h * .16, h * .16) + emoji(c, "26f5", w * .8, h * .46, h * .12)
    elif scene == "forest":
        b += sky(c, w, h, "#bfeaff", "#f2fff0") + hills(w, h, h * .7, "#9fd87a", h * .04, 23)
        b += scatter(c, ["1f332", "1f333", "1f332"], w, h, 14, .35, .6, h * .25, h * .38, 24) + scatter(c, ["1f344"], w, h, 4, .85, .95, h * .05, h * .07, 25)
    elif scene == "highway":
        b += sky(c, w, h, "#7cc8ff", "#e8f7ff") + hills(w, h, h * .55, "#8fd06a", h * .06, 26)
        b += f'<rect y="{h*.62}" width="{w}" height="{h*.38}" fill="#7cbf55"/>'
        b += scatter(c, ["1f333"], w, h, 5, .5, .56, h * .12, h * .16, 27) + scatter(c, ["2601"], w, h, 3, .08, .25, h * .1, h * .15, 28)
        # The road slabs stand 130 above the screen's bottom, which lies 10 above the picture's.
        top, bot = h - 10 - 130 - 95, h - 10 - 130 + 95
        b += f'<rect y="{top}" width="{w}" height="{bot - top}" fill="#6b6f7a"/>'
        b += f'<rect y="{top - 10}" width="{w}" height="10" fill="#e8e8e8"/><rect y="{bot}" width="{w}" height="10" fill="#e8e8e8"/>'
        b += path(f"M0,{(top + bot) / 2} L{w},{(top + bot) / 2}", "none", "#ffd21f", 8, ' stroke-dasharray="60,40"')
    elif scene == "water":
        # Waves with whole periods across the width: two copies side by side join seamlessly.
        b += f'<rect width="{w}" height="{h}" fill="#3f9ee0"/>'
        for k, y in enumerate(range(40, int(h), 70)):
            off = (k % 2) * (w / 16)
            d = f"M{-w/8 + off:.1f},{y} " + " ".join(f"q{w/32:.2f},-12 {w/16:.2f},0" for _ in range(20))
            b += path(d, "none", "#8fd3ff", 5, ' opacity="0.6"')
    elif scene == "doctor":
        b += f'<rect width="{w}" height="{h}" fill="#dff2f0"/>' + f'<rect y="{h*.7}" width="{w}" height="{h*.3}" fill="#b8d8e0"/>'
        b += rrect(w * .08, h * .15, w * .22, h * .3, 10, "#ffffff", "#9ab", 6) + emoji(c, "1fa7a", w * .19, h * .3, h * .2)
        b += rrect(w * .7, h * .12, w * .2, h * .35, 10, "#ffffff", "#9ab", 6) + emoji(c, "1f3e5", w * .8, h * .3, h * .2)
    elif scene == "prehistoric":
        b += sky(c, w, h, "#ffcf8f", "#fff2d0") + emoji(c, "1f30b", w * .8, h * .42, h * .45) + hills(w, h, h * .68, "#9fbf4a", h * .08, 29)
        b += scatter(c, ["1f334", "1f33f"], w, h, 8, .6, .9, h * .15, h * .25, 30)
    elif scene == "fossil":
        cols = ["#d9b98a", "#c9a070", "#b88a5a", "#a87a4a", "#98704a"]
        for i, col in enumerate(cols):
            b += hills(w, h, h * (0.1 + i * 0.2), col, h * .04, 31 + i)
        b += scatter(c, ["1f9b4", "1f41a", "1f9b4"], w, h, 10, .3, .95, h * .06, h * .1, 36)
    elif scene == "leafveins":
        b += f'<rect width="{w}" height="{h}" fill="#dff7c8"/>'
        b += f'<ellipse cx="{w/2}" cy="{h/2}" rx="{w*.6}" ry="{h*.55}" fill="#c8f0a8"/>'
        b += path(f"M{-w*.05},{h*.55} Q{w/2},{h*.45} {w*1.05},{h*.5}", "none", "#a8d888", 22)
        for i in range(1, 10):
            x = w * i / 10
            for s in (-1, 1):
                b += path(f"M{x},{h*.5} Q{x + w*.06},{h*(.5 + s*.2)} {x + w*.12},{h*(.5 + s*.45)}", "none", "#b0dc90", 9)
                b += path(f"M{x + w*.05},{h*(.5 + s*.15)} q{w*.04},{s*h*.05} {w*.03},{s*h*.12}", "none", "#b8e098", 4)
    elif scene == "vines":
        b += sky(c, w, h, "#fff8e0", "#e8ffd8")
        for i in range(9):
            x = w * (i + 0.5) / 9
            ln = h * (0.25 if 2 < i < 6 else 0.7)
            b += path(f"M{x},0 Q{x + 30},{ln/2} {x},{ln}", "none", "#4fa03a", 10)
            for k in range(1, 5):
                b += emoji(c, "1f343" if k % 2 else "1f33f", x + (15 if k % 2 else -15), ln * k / 5, h * .07)
    elif scene == "underwater":
        b += sky(c, w, h, "#3fc0e8", "#0f5a9a")
        b += scatter(c, ["1f420", "1f41f", "1f420"], w, h, 7, .2, .7, h * .08, h * .12, 37) + scatter(c, ["1fab8", "1f33f"], w, h, 8, .85, .95, h * .12, h * .18, 38)
        b += f'<rect y="{h*.92}" width="{w}" height="{h*.08}" fill="#e8d29a"/>'
    elif scene == "grownups":
        b += sky(c, w, h, "#5aa8f0", "#c8e6ff")
        for i in range(12):
            b += circle(w * (i % 4 + 0.5) / 4, h * (i // 4 + 0.5) / 3, h * .12, "#ffffff", extra=' opacity="0.06"')
    else:
        raise KeyError(scene)
    return b


def t_background(w, h, o, c):
    # Previews are drawn at the full background size and scaled down by the renderer.
    if w < 800:
        W, H = 1440, 960
        return doc(w, h, f'<g transform="scale({w/W} {h/H})">{bg_scene(o["scene"], W, H, c)}</g>', c)
    return doc(w, h, bg_scene(o["scene"], w, h, c), c)


def t_cloudband(w, h, o, c):
    return doc(w, h, scatter(c, ["2601"], w, h, 6, .4, .6, h * .5, h * .8, 40), c)


def t_bush(w, h, o, c):
    b = rrect(w * .42, h * .6, w * .16, h * .4, 8, "#8a5a2b", INK, 3)
    rng = random.Random(41 if o["side"] == "left" else 42)
    for i in range(9):
        x, y = rng.uniform(.2, .8) * w, rng.uniform(.15, .65) * h
        b += circle(x, y, w * rng.uniform(.2, .3), ["#4fae3a", "#5fc84a", "#3f9a30"][i % 3], INK, 3)
    return doc(w, h, b, c)


# ------------------------------------------------------------------------------------------
# sprite sheets


def frame_transform(motion, i, n):
    """(dx, dy, rot, sx, sy) for frame i of n, in fractions of the frame size."""
    t = i / n
    s = math.sin(2 * math.pi * t)
    co = math.cos(2 * math.pi * t)
    if motion == "drive":
        return 0, 0.02 * s, 2 * s, 1, 1
    if motion in ("walk", "crawl", "waddle"):
        return 0, -0.03 * abs(s), (6 if motion == "waddle" else 4) * s, 1, 1
    if motion == "bob":
        return 0, 0.03 * s, 0, 1, 1 - 0.04 * abs(s)
    if motion == "peck":
        return 0, 0, 12 * abs(s), 1, 1
    if motion == "gallop":
        return 0, -0.05 * abs(s), 8 * s, 1, 1
    if motion == "sway":
        return 0, 0, 5 * s, 1, 1
    if motion == "spin":
        return 0, 0, 0, max(0.08, abs(co)), 1
    if motion == "twinkle":
        return 0, 0, 0, max(0.15, abs(co)), 1
    if motion == "swing":
        return 0, 0, 15 * s, 1, 1
    if motion == "flicker":
        return 0, 0, 3 * s, 1, 1 + 0.1 * s
    if motion == "stomp":
        return 0, -0.03 * abs(s), 3 * s, 1, 1
    if motion == "wave":
        return 0, 0, 0, 1 - 0.06 * abs(s), 1 + 0.03 * s
    if motion in ("flap", "flutter"):
        return 0, 0.02 * s, 0, 1 if motion == "flap" else max(0.2, abs(co)), 0.85 + 0.15 * abs(co) if motion == "flap" else 1
    if motion == "run":
        return 0, -0.04 * abs(s), 6 * s, 1, 1
    if motion == "hop":
        return 0, -0.12 * abs(s), 0, 1, 1 - 0.05 * (1 - abs(s))
    if motion == "flip":
        return 0, 0, 360 * t, 1, 1
    if motion == "inch":
        return 0, 0, 0, 1 + 0.15 * s, 1 - 0.08 * s
    if motion == "lunge":
        return 0.05 * s, 0, 3 * s, 1, 1
    if motion == "wiggle":
        return 0, 0, 8 * s, 1, 1
    return 0, 0, 0, 1, 1


def t_sheet(w, h, o, c):
    fr = o["_frames"]
    fw, fh, cols, n = fr["width"], fr["height"], fr["columns"], fr["count"]
    b = ""
    size = fw * 0.86
    for i in range(n):
        col, row = i % cols, i // cols
        dx, dy, rot, sx, sy = frame_transform(o["motion"], i, n)
        b += emoji(c, o["emoji"], col * fw + fw / 2 + dx * fw, row * fh + fh / 2 + dy * fh, size,
                   hue=o.get("hue", 0), sat=o.get("sat", 1.0), bright=o.get("bright", 1.0), rot=rot, sx=sx, sy=sy)
    return doc(w, h, b, c)


TEMPLATES = {k[2:]: v for k, v in globals().items() if k.startswith("t_")}
