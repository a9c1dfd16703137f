"""The photosynthesis diagram, 700 x 700: a plant in soil with sun, carbon dioxide, oxygen,
sugar and water, each with its arrow.

The game lays label boxes (about 207 x 63) on fixed spots; each part is drawn next to its spot
so the box does not hide it, and a missing part leaves a "?" where it was drawn.
"""
import math

from .shapes import INK, ellipse_pts, line, p, shade, smooth, tube

# Each part is first laid out beside its label spot, then moved by SHIFT so that the label's goal
# box lies on part of it (the game's tests check that against these pixels).
_LAID_AT = {"sunlight": (585, 52), "co2": (600, 212), "oxygen": (122, 200), "glucose": (98, 372), "water": (118, 548)}
SHIFT = {"sunlight": 30, "co2": 45, "oxygen": -75, "glucose": 50, "water": 45}
# where each part is drawn (its "?" goes here when it is the missing one)
PART_AT = {k: (x, y + SHIFT[k]) for k, (x, y) in _LAID_AT.items()}


def arrow(pts, col, w=12):
    """A thick arrow along pts with an outlined head at the last point."""
    (x0, y0), (x1, y1) = pts[-2], pts[-1]
    a = math.atan2(y1 - y0, x1 - x0)
    ux, uy = math.cos(a), math.sin(a)
    hl, hw = w * 2.2, w * 1.6
    bx, by = x1 - ux * hl, y1 - uy * hl
    shaft = pts[:-1] + [(bx + ux * 2, by + uy * 2)]
    d = smooth(shaft, closed=False)
    head = f"M{x1:.1f},{y1:.1f} L{bx - uy * hw:.1f},{by + ux * hw:.1f} L{bx + uy * hw:.1f},{by - ux * hw:.1f} Z"
    return (p(d, "none", INK, w + 7) + p(head, INK, INK, 7) + p(d, "none", col, w) + p(head, col))


def _leaf(x, y, ln, wd, ang, col="#5fc84a"):
    a = math.radians(ang)
    ux, uy = math.cos(a), math.sin(a)
    nx, ny = -uy, ux
    tip = (x + ux * ln, y + uy * ln)
    pts = [(x, y), (x + ux * ln * 0.35 + nx * wd, y + uy * ln * 0.35 + ny * wd), (x + ux * ln * 0.75 + nx * wd * 0.6, y + uy * ln * 0.75 + ny * wd * 0.6),
           tip, (x + ux * ln * 0.75 - nx * wd * 0.6, y + uy * ln * 0.75 - ny * wd * 0.6), (x + ux * ln * 0.35 - nx * wd, y + uy * ln * 0.35 - ny * wd)]
    out = p(smooth(pts, k=0.8), col, INK, 4)
    out += p(line([(x + ux * 6, y + uy * 6), (x + ux * ln * 0.85, y + uy * ln * 0.85)]), "none", shade(col, -0.3), 3.5)
    for t in (0.3, 0.5, 0.7):
        sx, sy = x + ux * ln * t, y + uy * ln * t
        for s in (-1, 1):
            out += p(line([(sx, sy), (sx + ux * ln * 0.12 + s * nx * wd * 0.55, sy + uy * ln * 0.12 + s * ny * wd * 0.55)]),
                     "none", shade(col, -0.2), 2.5)
    return out


def _sun(x, y):
    out = ""
    for i in range(12):
        a = math.radians(i * 30 + 15)
        out += p(line([(x + math.cos(a) * 50, y + math.sin(a) * 50), (x + math.cos(a) * 66, y + math.sin(a) * 66)]), "none", "#ffb31f", 8)
    out += p(smooth(ellipse_pts(x, y, 40, 40, 14)), "#ffd93b", "#f0a818", 4)
    out += p("M" f"{x - 14},{y + 8} Q{x},{y + 20} {x + 14},{y + 8}", "none", "#c07a10", 4)
    out += p(smooth(ellipse_pts(x - 13, y - 6, 4, 5, 6)), "#c07a10") + p(smooth(ellipse_pts(x + 13, y - 6, 4, 5, 6)), "#c07a10")
    return out


def _beam(pts):
    """Sunlight as a wavy yellow ray ending in an arrow head."""
    return arrow(pts, "#ffd21f", 10)


def _molecule(x, y, centre, side, r=15):
    out = p(line([(x - r * 1.4, y), (x + r * 1.4, y)]), "none", INK, 6)
    for dx, col in ((-r * 1.4, side), (r * 1.4, side)):
        out += p(smooth(ellipse_pts(x + dx, y, r * 0.85, r * 0.85, 10)), col, INK, 3)
    if centre:
        out += p(smooth(ellipse_pts(x, y, r, r, 10)), centre, INK, 3)
    return out


def _sugar(x, y):
    """Glucose as a hexagon ring beside a stack of sugar cubes."""
    out = ""
    hx, hy, r = x - 40, y + 4, 30
    pts = [(hx + r * math.cos(math.radians(a)), hy + r * math.sin(math.radians(a))) for a in range(30, 390, 60)]
    out += p("M" + " L".join(f"{a:.1f},{b:.1f}" for a, b in pts) + " Z", "#fff6d8", INK, 5)
    for a, b in pts:
        out += p(smooth(ellipse_pts(a, b, 7, 7, 8)), "#333a4a", INK, 1.5)
    out += p(smooth(ellipse_pts(pts[5][0], pts[5][1], 7, 7, 8)), "#ec3b43", INK, 1.5)
    for cx_, cy_ in ((x + 30, y + 18), (x + 62, y + 18), (x + 46, y - 14)):
        s = 15
        out += p(f"M{cx_ - s},{cy_ - s * 0.5} L{cx_},{cy_ - s} L{cx_ + s},{cy_ - s * 0.5} L{cx_},{cy_} Z", "#ffffff", INK, 2.5)
        out += p(f"M{cx_ - s},{cy_ - s * 0.5} L{cx_},{cy_} L{cx_},{cy_ + s} L{cx_ - s},{cy_ + s * 0.5} Z", "#e6e8f2", INK, 2.5)
        out += p(f"M{cx_ + s},{cy_ - s * 0.5} L{cx_},{cy_} L{cx_},{cy_ + s} L{cx_ + s},{cy_ + s * 0.5} Z", "#cfd3e3", INK, 2.5)
    for sx, sy in ((x + 84, y - 24), (x + 12, y - 30)):
        out += p(f"M{sx},{sy - 9} L{sx + 3},{sy - 3} L{sx + 9},{sy} L{sx + 3},{sy + 3} L{sx},{sy + 9} L{sx - 3},{sy + 3} "
                 f"L{sx - 9},{sy} L{sx - 3},{sy - 3} Z", "#ffd21f")
    return out


def _drop(x, y, s):
    d = f"M{x},{y - s} Q{x + s * 0.75},{y - s * 0.1} {x + s * 0.62},{y + s * 0.35} A{s * 0.62},{s * 0.62} 0 1,1 {x - s * 0.62},{y + s * 0.35} Q{x - s * 0.75},{y - s * 0.1} {x},{y - s} Z"
    return p(d, "#4fb0f5", INK, 3) + p(smooth(ellipse_pts(x - s * 0.25, y + s * 0.2, s * 0.15, s * 0.25, 6)), "#ffffff", extra=' opacity="0.8"')


def parts():
    """Each part moved by its SHIFT; the oxygen's arrow keeps leaving the leaf where it did."""
    def moved(key, svg):
        return f'<g transform="translate(0 {SHIFT[key]})">{svg}</g>'
    return {k: moved(k, v) if k != "oxygen" else v for k, v in _parts().items()}


def _parts():
    return {
        "sunlight": _sun(*PART_AT["sunlight"]) + _beam([(535, 38), (480, 70), (425, 118)]) + _beam([(522, 50), (476, 110), (452, 176)]),
        "co2": _molecule(572, 220, "#333a4a", "#ec3b43") + _molecule(644, 194, "#333a4a", "#ec3b43", 12) +
        arrow([(545, 232), (505, 240), (460, 244)], "#9aa0b4", 11),
        "oxygen": arrow([(262, 246), (226, 226), (196, 214)], "#8fd3ff", 11) + f'<g transform="translate(0 {SHIFT["oxygen"]})">' +
        _molecule(120, 200, None, "#ec3b43", 14) + _molecule(158, 248, None, "#ec3b43", 11) +
        "".join(p(smooth(ellipse_pts(x, y, r, r, 10)), "#dff3ff", "#5fb0e8", 3)
                for x, y, r in ((70, 246, 10), (200, 170, 8), (52, 180, 7))) + "</g>",
        "glucose": _sugar(98, 372) + arrow([(280, 360), (230, 364), (196, 368)], "#ffb347", 11),
        "water": _drop(82, 546, 20) + _drop(124, 566, 16) + _drop(158, 536, 14) +
        arrow([(186, 560), (236, 566), (282, 576)], "#4fb0f5", 10),
    }


def plant():
    out = ""
    # roots under the soil
    for pts, w in (([(350, 500), (330, 560), (286, 606)], 9), ([(350, 500), (366, 566), (420, 610)], 9),
                   ([(350, 500), (350, 580), (344, 646)], 10), ([(336, 540), (300, 560), (272, 586)], 6),
                   ([(360, 560), (400, 570), (430, 568)], 6)):
        out += p(smooth(pts, closed=False), "none", INK, w + 6) + p(smooth(pts, closed=False), "none", "#f3dcb0", w)
    # water rising in the stem
    stem = [(350, 506), (344, 420), (356, 320), (350, 200), (352, 150)]
    out += p(tube(stem[::-1], [8, 10, 11, 12, 13], cap_start=True), "#3f9a3a", INK, 4)
    for x, y, ln, wd, a in ((346, 440, 130, 40, 200), (352, 400, 120, 36, -20), (348, 320, 120, 38, 205),
                            (352, 270, 110, 34, -25), (350, 196, 90, 28, 230), (352, 190, 90, 28, -50)):
        out += _leaf(x, y, ln, wd, a)
    # a flower on top
    for i in range(6):
        a = math.radians(i * 60)
        out += p(smooth(ellipse_pts(352 + math.cos(a) * 20, 130 + math.sin(a) * 20, 15, 15, 10)), "#ffd21f", INK, 3)
    out += p(smooth(ellipse_pts(352, 130, 13, 13, 10)), "#ff8a3c", INK, 3)
    return out


def diagram(missing, spots, grad):
    b = f'<rect width="700" height="700" rx="40" fill="{grad([(0, "#a8e2ff"), (1, "#eaf8ff")])}"/>'
    # soil with grass on top
    b += p("M0,500 Q175,488 350,500 Q525,512 700,498 L700,660 Q700,700 660,700 L40,700 Q0,700 0,660 Z", "#8a5a3c", INK, 4)
    for x in range(10, 700, 26):
        b += p(f"M{x},{500 + (x % 3)} l6,-14 l6,14", "#5fc84a", INK, 1.5)
    for i, (x, y) in enumerate(((240, 640), (480, 620), (560, 660), (60, 660), (620, 560), (440, 680))):
        b += p(smooth(ellipse_pts(x, y, 10 + i % 3 * 3, 7, 8)), "#a87a56", "#6b4a2b", 2)
    b += plant()
    for key, svg in parts().items():
        if key == missing:
            x, y = PART_AT[key]
            b += p(smooth(ellipse_pts(x, y, 46, 46, 14)), "#ffffff", "#2f8df5", 5, ' stroke-dasharray="14,9" fill-opacity="0.85"')
        else:
            b += svg
    return b


def label_spots(spots):
    """Soft white pads under the label boxes, so a placed label sits on a calm patch."""
    b = ""
    for key, (x, y) in spots.items():
        b += (f'<rect x="{350 + x - 98}" y="{350 + y - 28}" width="196" height="56" rx="18" fill="#ffffff" '
              f'fill-opacity="0.7" stroke="#2f8df5" stroke-width="4"/>')
    return b
