"""A bird's-eye town map, 600 x 600: streets, a bay with a harbour, an airport, a tram line.

The game stands a map pin at each place's spot (the pin's centre on the spot, its tip about 55
below), so each place's own building is drawn just under its spot.
"""
import random

from .shapes import INK, ellipse_pts, line, p, shade, smooth

ROAD = "#8d8f9c"
GRASS = "#bfe6a0"


def _house(x, y, w, h, roof, rng):
    out = p(f"M{x:.1f},{y:.1f} h{w:.1f} v{h:.1f} h{-w:.1f} Z", "#fff6e6", INK, 2)
    out += p(f"M{x:.1f},{y:.1f} h{w:.1f} l{-w * 0.2:.1f},{h * 0.45:.1f} h{-w * 0.6:.1f} Z", roof, INK, 2)
    return out


def _block(x0, y0, x1, y1, rng, n=3):
    """A town block: pavement and a few houses with coloured roofs."""
    out = p(f"M{x0},{y0} H{x1} V{y1} H{x0} Z", "#efe6d2", "#c9bb9c", 2)
    roofs = ["#ec5a4a", "#f2a33a", "#4f8fe0", "#8a6fd8", "#3fb0a0"]
    cols = max(1, int((x1 - x0) // 44))
    rows = max(1, int((y1 - y0) // 44))
    for i in range(cols):
        for j in range(rows):
            if rng.random() < 0.25:
                out += p(smooth(ellipse_pts(x0 + 22 + i * 44, y0 + 22 + j * 44, 14, 14, 10)), "#6cc24a", INK, 1.5)
                continue
            out += _house(x0 + 8 + i * 44, y0 + 8 + j * 44, 30, 28, roofs[(i + 2 * j + rng.randrange(5)) % 5], rng)
    return out


def draw(spots, emoji):
    rng = random.Random(7)
    S = {k: (300 + x, 300 + y) for k, (x, y) in spots.items()}
    b = f'<rect width="600" height="600" rx="24" fill="{GRASS}"/>'
    # the bay and a river feeding it, lower left
    b += p("M0,420 Q70,400 120,430 Q170,470 230,470 Q260,500 250,600 L0,600 Z", "#5fb4ea", INK, 3)
    b += p("M230,470 Q300,456 330,500 Q350,540 420,560 Q470,572 520,600 L470,600 Q440,590 410,584 Q340,570 316,520 "
           "Q296,488 246,492 Z", "#5fb4ea", INK, 3)
    for y in (470, 520, 560):
        b += p(f"M{20 + (y - 470) // 3},{y} q15,-6 30,0 t30,0", "none", "#ffffff", 2.5, ' opacity="0.7"')
    # streets
    hs = [(130, 0, 600), (250, 0, 600), (380, 180, 600)]
    vs = [(60, 0, 420), (300, 0, 470), (480, 100, 600)]
    for y, x0, x1 in hs:
        b += p(f"M{x0},{y - 14} H{x1} V{y + 14} H{x0} Z", ROAD)
    for x, y0, y1 in vs:
        b += p(f"M{x - 14},{y0} V{y1} H{x + 14} V{y0} Z", ROAD)
    for y, x0, x1 in hs:
        b += p(line([(x0, y), (x1, y)]), "none", "#ffffff", 2.5, ' stroke-dasharray="12,10"')
    for x, y0, y1 in vs:
        b += p(line([(x, y0), (x, y1)]), "none", "#ffffff", 2.5, ' stroke-dasharray="12,10"')
    # a bridge where the middle street meets the river
    b += p("M286,452 H314 V502 H286 Z", "#b08a5a", INK, 2)
    # blocks of houses
    for x0, y0, x1, y1 in ((84, 154, 276, 226), (324, 154, 456, 226), (84, 274, 276, 360), (504, 154, 590, 226),
                           (504, 274, 590, 356), (504, 404, 590, 470), (84, 16, 276, 106)):
        b += _block(x0, y0, x1, y1, rng)
    # park with a pond, middle right
    b += p("M324,274 H456 V356 H324 Z", "#8fd46a", "#5fa84a", 2)
    b += p(smooth(ellipse_pts(362, 312, 20, 13, 10)), "#5fb4ea", INK, 2)
    for x, y in ((420, 292), (404, 336), (336, 344)):
        b += p(smooth(ellipse_pts(x, y, 12, 12, 8)), "#4fae3a", INK, 1.5)
    # a railway with sleepers along the left street and the top street
    rails = "M8,600 L8,204 Q8,190 22,190 L600,190"
    b += p(rails, "none", "#6b5a48", 10, ' stroke-dasharray="3,7"') + p(rails, "none", "#4a4a52", 2.5)
    # airport: apron, runway with markings and a control tower, top right
    ax, ay = S["airport"]
    b += p(f"M{ax - 60},{ay - 40} H590 V{ay + 70} H{ax - 60} Z", "#c9ccd6", INK, 2)
    b += p(f"M{ax - 56},{ay + 30} H586 V{ay + 58} H{ax - 56} Z", "#5a5c68")
    b += p(line([(ax - 48, ay + 44), (582, ay + 44)]), "none", "#ffffff", 3, ' stroke-dasharray="14,10"')
    b += p(f"M{ax - 44},{ay - 30} h30 v26 h-30 Z", "#f2f2f6", INK, 2) + p(smooth(ellipse_pts(ax - 29, ay - 36, 10, 8, 8)), "#7fd0ff", INK, 2)
    # fire station: a red hall with two engine doors
    gx, gy = S["gas"]
    b += p(f"M{gx - 40},{gy + 20} h80 v46 h-80 Z", "#ec3b43", INK, 2)
    for dx in (-20, 20):
        b += p(f"M{gx + dx - 14},{gy + 38} h28 v28 h-28 Z", "#f2f2f6", INK, 1.5)
        for k in (1, 2, 3):
            b += p(line([(gx + dx - 14, gy + 38 + 7 * k), (gx + dx + 14, gy + 38 + 7 * k)]), "none", "#b8bcc8", 1.5)
    # hospital: white building, red cross and an H on its pad
    hx, hy = S["hospital"]
    b += p(f"M{hx - 40},{hy + 16} h80 v56 h-80 Z", "#ffffff", INK, 2.5)
    b += p(f"M{hx - 6},{hy + 26} h12 v12 h12 v12 h-12 v12 h-12 v-12 h-12 v-12 h12 Z", "#ec3b43")
    # police station: blue roof with a star
    px_, py_ = S["police"]
    b += p(f"M{px_ - 34},{py_ + 18} h68 v44 h-68 Z", "#3b6fd8", INK, 2.5)
    b += p(smooth(ellipse_pts(px_, py_ + 40, 10, 10, 10)), "#ffd21f", INK, 1.5)
    # museum: columns under a pediment, on a square
    cx, cy = S["courthouse"]
    b += p(f"M{cx - 40},{cy + 22} h80 v48 h-80 Z", "#f3ead6", INK, 2.5)
    b += p(f"M{cx - 44},{cy + 26} L{cx},{cy + 8} L{cx + 44},{cy + 26} Z", "#d8c8a8", INK, 2)
    for dx in (-26, -9, 9, 26):
        b += p(line([(cx + dx, cy + 32), (cx + dx, cy + 64)]), "none", "#b8a888", 5)
    # bus station: a long roof over bays with a bus in one
    bx, by = S["bus"]
    b += p(f"M{bx - 44},{by + 22} h88 v40 h-88 Z", "#e7e9ef", INK, 2)
    b += p(f"M{bx - 36},{by + 30} h40 v22 h-40 Z", "#ffc21f", INK, 2)
    b += p(line([(bx + 12, by + 30), (bx + 12, by + 56)]), "none", "#ffffff", 3)
    # train station: a platform beside the rails
    sx, sy = S["streetcar"]
    b += p(f"M{sx - 30},{sy + 20} h60 v14 h-60 Z", "#f2d27a", INK, 2)
    b += p(f"M{sx - 20},{sy + 36} h40 v18 h-40 Z", "#ec3b43", INK, 2)
    # harbour: a pier into the bay with boats
    hx, hy = S["harbor"]
    b += p(f"M{hx - 50},{hy + 30} h100 v14 h-100 Z", "#b07a44", INK, 2)
    for dx in (-36, -4, 28):
        b += p(line([(hx + dx, hy + 44), (hx + dx, hy + 74)]), "none", "#b07a44", 8)
    b += emoji("26f5", hx - 70, hy + 80, 40) + emoji("1f6a4", hx + 20, hy + 96, 40)
    # a few trees on the open grass
    for x, y in ((20, 250), (40, 300), (150, 395), (210, 400), (560, 520), (360, 420), (420, 430), (250, 420)):
        b += p(smooth(ellipse_pts(x, y, 13, 13, 8)), "#4fae3a", INK, 1.5)
    b += f'<rect x="2" y="2" width="596" height="596" rx="23" fill="none" stroke="{shade("#8a5a2b", 0)}" stroke-width="4"/>'
    return b
