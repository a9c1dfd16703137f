"""Ten dinosaurs in one flat cartoon style, facing right in a 600 box, and their fossils.

Each dinosaur is a centre line (tail tip to neck) with radii above and below, a head outline,
legs and arms as tubes, and the feature that tells it apart (plates, frill and horns, sail, club,
wings, flippers, thumb spike, sickle claw). The fossil is drawn from the same data: vertebrae on
the centre line, ribs under the body, the skull from the head outline, bones down the legs.
"""
import math
import random

from .shapes import INK, along, ellipse_pts, line, lerp, merged, normals, p, shade, smooth, tube, tube_points

BONE = "#fbf1d8"
BONE_INK = "#6b4f33"


def _leg(side, pts, r, foot="column"):
    return {"side": side, "pts": pts, "r": r, "foot": foot}


def _offset(pts, dx, dy=0):
    return [(x + dx, y + dy) for x, y in pts]


DINOS = {
    "trex": {
        "col": "#57ad5b",
        "spine": [(14, 292), (90, 292), (170, 290), (250, 286), (320, 270), (375, 232), (405, 185)],
        "ru": [2, 12, 28, 54, 66, 50, 40], "rd": [2, 12, 34, 72, 82, 56, 40],
        "ribs": (0.42, 0.8),
        "head": [(392, 132), (428, 98), (490, 88), (548, 100), (580, 124), (588, 158), (578, 180),
                 (566, 190), (558, 212), (520, 232), (462, 234), (414, 222), (390, 196)],
        "eye": (468, 124, 14), "brow": [(440, 106), (470, 100), (498, 110)], "nostril": (566, 122),
        "mouth": [(580, 180), (520, 190), (462, 192), (440, 184)], "teeth": (455, 578, 184),
        "legs": [_leg("far", [(262, 330), (296, 430), (262, 512)], [50, 34, 20], "claw"),
                 _leg("near", [(300, 334), (338, 432), (304, 516)], [58, 38, 22], "claw")],
        "arms": [_leg("near", [(402, 262), (430, 292), (456, 286)], [12, 9, 7], "claw2")],
    },
    "brachiosaurus": {
        "col": "#6fc0ee",
        "spine": [(12, 476), (80, 448), (160, 408), (250, 376), (330, 346), (385, 292), (418, 212),
                  (442, 132), (456, 84)],
        "ru": [2, 12, 28, 62, 72, 46, 30, 24, 22], "rd": [2, 12, 34, 74, 80, 50, 30, 24, 22],
        "ribs": (0.3, 0.55),
        "head": [(440, 82), (452, 52), (480, 34), (508, 40), (530, 56), (552, 74), (548, 94), (516, 104),
                 (472, 104), (446, 98)],
        "eye": (492, 62, 10), "nostril": (485, 40), "mouth": [(548, 90), (526, 94), (506, 92)],
        "legs": [_leg("far", [(262, 410), (266, 480), (266, 548)], [34, 28, 27]),
                 _leg("far", [(372, 380), (386, 470), (392, 548)], [34, 28, 27]),
                 _leg("near", [(222, 420), (222, 490), (220, 550)], [40, 31, 29]),
                 _leg("near", [(340, 392), (350, 475), (352, 550)], [40, 31, 29])],
    },
    "stegosaurus": {
        "col": "#93c83f",
        "spine": [(14, 286), (70, 316), (140, 348), (230, 346), (320, 358), (400, 392), (452, 430),
                  (470, 442)],
        "ru": [2, 11, 34, 80, 70, 44, 26, 20], "rd": [2, 11, 34, 68, 62, 40, 24, 20],
        "ribs": (0.3, 0.62),
        "head": [(446, 420), (482, 410), (524, 420), (548, 440), (536, 460), (494, 468), (456, 460)],
        "eye": (492, 430, 8), "mouth": [(544, 450), (520, 455), (500, 452)],
        "plates": {"from": 0.12, "to": 0.82, "n": 7, "size": 70, "colour": "#ff8a3c"},
        "tailspikes": [((40, 300), (4, 240)), ((66, 314), (50, 244)), ((36, 306), (-8, 296)),
                       ((62, 320), (26, 340))],
        "legs": [_leg("far", [(262, 390), (268, 470), (270, 548)], [36, 30, 28]),
                 _leg("far", [(400, 412), (402, 480), (404, 548)], [28, 25, 24]),
                 _leg("near", [(222, 396), (226, 475), (228, 550)], [44, 34, 31]),
                 _leg("near", [(370, 418), (372, 482), (374, 550)], [32, 27, 26])],
    },
    "triceratops": {
        "col": "#f0964b",
        "spine": [(16, 392), (80, 392), (160, 384), (250, 372), (340, 372), (400, 386)],
        "ru": [2, 12, 34, 76, 70, 52], "rd": [2, 12, 40, 78, 70, 50],
        "ribs": (0.4, 0.78),
        "frill": {"c": (420, 318), "r": 122, "colour": "#2fb5a6"},
        "head": [(396, 350), (440, 322), (500, 330), (548, 358), (578, 392), (596, 424), (572, 448),
                 (524, 462), (458, 458), (414, 432)],
        "eye": (474, 372, 12), "nostril": (560, 404), "mouth": [(594, 428), (562, 444), (532, 446)],
        "horns": [((452, 344), (486, 334), (514, 214), "far"), ((470, 356), (508, 350), (560, 228), "near"),
                  ((542, 384), (568, 394), (584, 348), "near")],
        "legs": [_leg("far", [(230, 410), (236, 480), (238, 548)], [36, 30, 28]),
                 _leg("far", [(380, 412), (384, 480), (386, 548)], [34, 29, 27]),
                 _leg("near", [(190, 414), (194, 482), (196, 550)], [42, 33, 30]),
                 _leg("near", [(340, 414), (344, 482), (346, 550)], [40, 32, 30])],
    },
    "ankylosaurus": {
        "col": "#c0955c",
        "spine": [(70, 430), (120, 430), (200, 418), (290, 402), (380, 410), (446, 432)],
        "ru": [12, 14, 40, 72, 60, 34], "rd": [12, 14, 38, 58, 50, 32],
        "ribs": (0.3, 0.75),
        "club": (48, 430, 44, 32),
        "armour": {"from": 0.25, "to": 0.9},
        "head": [(432, 414), (472, 404), (516, 414), (544, 438), (530, 462), (484, 470), (442, 460)],
        "eye": (484, 426, 8), "mouth": [(540, 450), (516, 456), (496, 452)],
        "cheekspikes": [((460, 410), (430, 384)), ((448, 462), (420, 484))],
        "legs": [_leg("far", [(250, 440), (252, 500), (254, 550)], [32, 28, 27]),
                 _leg("far", [(410, 440), (412, 500), (414, 550)], [28, 26, 25]),
                 _leg("near", [(214, 446), (216, 502), (218, 552)], [38, 31, 29]),
                 _leg("near", [(376, 446), (378, 502), (380, 552)], [34, 29, 28])],
    },
    "spinosaurus": {
        "col": "#4d93d6",
        "spine": [(12, 352), (90, 342), (170, 330), (250, 320), (320, 308), (370, 278), (400, 236)],
        "ru": [2, 13, 30, 54, 58, 44, 34], "rd": [2, 13, 32, 62, 66, 46, 34],
        "ribs": (0.42, 0.8),
        "sail": {"from": 0.3, "to": 0.9, "height": 190, "colour": "#ff6f4f"},
        "head": [(386, 226), (410, 198), (452, 190), (520, 200), (576, 214), (594, 228), (586, 244),
                 (540, 252), (470, 258), (412, 256), (388, 246)],
        "eye": (436, 210, 11), "nostril": (570, 216),
        "mouth": [(590, 238), (520, 244), (464, 246), (438, 240)], "teeth": (462, 584, 244),
        "legs": [_leg("far", [(262, 350), (290, 440), (262, 514)], [44, 30, 19], "claw"),
                 _leg("near", [(296, 356), (330, 446), (300, 518)], [50, 33, 21], "claw")],
        "arms": [_leg("near", [(376, 290), (404, 326), (432, 318)], [12, 9, 7], "claw2")],
    },
    "iguanodon": {
        "col": "#58b89a",
        "spine": [(12, 476), (90, 436), (170, 394), (250, 352), (318, 318), (366, 276), (392, 226)],
        "ru": [2, 13, 30, 54, 58, 40, 30], "rd": [2, 13, 34, 62, 62, 40, 30],
        "ribs": (0.42, 0.8),
        "head": [(378, 214), (406, 182), (458, 174), (510, 188), (540, 210), (536, 234), (500, 246),
                 (440, 250), (392, 244)],
        "eye": (440, 198, 11), "nostril": (520, 200), "mouth": [(538, 226), (508, 234), (484, 232)],
        "legs": [_leg("far", [(244, 390), (276, 466), (250, 532)], [46, 30, 22], "blunt"),
                 _leg("near", [(280, 392), (318, 470), (292, 536)], [52, 33, 23], "blunt")],
        "arms": [_leg("near", [(372, 300), (398, 352), (412, 394)], [15, 12, 11], "thumb")],
    },
    "velociraptor": {
        "col": "#9271dc",
        "spine": [(8, 296), (90, 302), (170, 308), (250, 316), (310, 312), (350, 282), (372, 246)],
        "ru": [2, 9, 16, 34, 38, 24, 19], "rd": [2, 9, 18, 42, 44, 24, 19],
        "ribs": (0.45, 0.82),
        "head": [(356, 238), (380, 216), (422, 210), (470, 222), (502, 238), (496, 254), (460, 262),
                 (410, 266), (368, 260)],
        "eye": (410, 230, 10), "nostril": (490, 232),
        "mouth": [(500, 250), (456, 254), (420, 250)], "teeth": (430, 494, 253),
        "feathers": True,
        "legs": [_leg("far", [(268, 340), (298, 414), (280, 494)], [30, 18, 12], "sickle"),
                 _leg("near", [(296, 344), (330, 420), (310, 500)], [34, 20, 13], "sickle")],
        "arms": [_leg("near", [(346, 300), (380, 334), (404, 328)], [10, 8, 6], "claw3")],
    },
    # Wings spread wide as it flaps: skin stretched from the long fourth finger to the ankle.
    "pterodactyl": {
        "col": "#e8705a",
        "spine": [(300, 468), (300, 440), (300, 404), (301, 366), (303, 328), (306, 290), (312, 252)],
        "ru": [2, 5, 16, 26, 28, 20, 13], "rd": [2, 5, 16, 26, 28, 20, 13],
        "ribs": (0.35, 0.7),
        # shoulder, elbow, wrist, wing tip, the trailing edge's pull, ankle
        "wings": {"far": [(278, 330), (224, 292), (170, 262), (10, 334), (150, 352), (282, 452)],
                  "near": [(322, 330), (376, 292), (430, 262), (590, 334), (450, 352), (318, 452)],
                  "colour": "#ffb49a"},
        "head": [(296, 244), (300, 212), (322, 194), (356, 192), (394, 200), (486, 214), (396, 230),
                 (352, 240), (314, 250)],
        "crest": [(308, 204), (222, 160), (300, 226)],
        "eye": (338, 210, 9), "mouth": [(482, 215), (404, 218), (364, 222)],
        "legs": [_leg("far", [(290, 440), (282, 470), (278, 496)], [9, 7, 6], "claw3"),
                 _leg("near", [(310, 440), (318, 470), (322, 496)], [9, 7, 6], "claw3")],
    },
    "plesiosaurus": {
        "col": "#6f7fe0",
        "spine": [(40, 420), (120, 420), (200, 410), (290, 398), (352, 376), (396, 322), (420, 252),
                  (440, 182), (454, 138)],
        "ru": [2, 12, 30, 46, 42, 28, 20, 17, 16], "rd": [2, 12, 32, 52, 46, 28, 20, 17, 16],
        "ribs": (0.2, 0.45),
        "water": True,
        "head": [(438, 132), (462, 110), (500, 106), (536, 120), (550, 138), (524, 152), (482, 156),
                 (448, 150)],
        "eye": (480, 124, 9), "nostril": (536, 124), "mouth": [(548, 140), (522, 146), (502, 144)],
        "flippers": [("far", [(300, 420), (356, 462), (408, 480)], [22, 15, 5]),
                     ("far", [(180, 420), (150, 462), (108, 484)], [19, 13, 4]),
                     ("near", [(320, 436), (372, 486), (428, 506)], [25, 17, 5]),
                     ("near", [(200, 436), (164, 486), (118, 508)], [22, 15, 4])],
        "legs": [],
    },
}
ORDER = ["ankylosaurus", "brachiosaurus", "iguanodon", "plesiosaurus", "pterodactyl", "spinosaurus",
         "stegosaurus", "trex", "triceratops", "velociraptor"]


# ---------------------------------------------------------------------------------------------
# the living animal


def _limb_paths(leg):
    d = tube(leg["pts"], leg["r"], cap_start=True)
    ax, ay = leg["pts"][-1]
    r = leg["r"][-1]
    foot = leg["foot"]
    if foot == "column":
        fd = smooth([(ax - r - 4, ay - 6), (ax + r + 4, ay - 6), (ax + r + 6, ay + 12), (ax - r - 6, ay + 12)], k=0.4)
    elif foot in ("claw", "blunt", "sickle"):
        ln = r * 3.2
        fd = smooth([(ax - r, ay - r * 0.6), (ax + r * 0.6, ay - r * 0.4), (ax + ln, ay + r * 0.5),
                     (ax + ln, ay + r * 1.3), (ax - r * 0.8, ay + r * 1.3)], k=0.5)
    else:
        fd = None
    return [d] + ([fd] if fd else [])


def _toes(leg):
    """Claws and toenails drawn over the foot."""
    ax, ay = leg["pts"][-1]
    r = leg["r"][-1]
    foot = leg["foot"]
    out = ""
    if foot == "column":
        for i in (-1, 0, 1):
            x = ax + i * r * 0.62 + r * 0.18
            out += p(smooth([(x - 7, ay + 12), (x - 6, ay + 2), (x + 6, ay + 2), (x + 7, ay + 12)], k=0.5),
                     "#fff6e0", INK, 3)
    elif foot in ("claw", "blunt", "sickle"):
        ln = r * 3.2
        c = max(9.0, r * 0.6)
        for i in range(3):
            x = ax + ln * (0.42 + i * 0.26)
            y = ay + r * 1.3
            if foot == "blunt":
                out += p(smooth([(x - c * 0.7, y), (x - c * 0.6, y - c), (x + c * 0.6, y - c), (x + c * 0.7, y)], k=0.5),
                         "#fff6e0", INK, 3)
            else:
                out += p(f"M{x - c * 0.6:.1f},{y - c * 0.4:.1f} Q{x + c * 0.7:.1f},{y - c * 0.7:.1f} {x + c * 1.3:.1f},{y + c * 0.6:.1f} "
                         f"Q{x + c * 0.3:.1f},{y:.1f} {x - c * 0.6:.1f},{y + c * 0.3:.1f} Z", "#fff6e0", INK, 3)
        if foot == "sickle":
            x, y = ax + r * 0.3, ay + r * 0.6
            out += p(f"M{x - 10:.1f},{y + 4:.1f} Q{x - 4:.1f},{y - 40:.1f} {x + 30:.1f},{y - 30:.1f} "
                     f"Q{x + 8:.1f},{y - 20:.1f} {x + 10:.1f},{y + 8:.1f} Z", "#fff6e0", INK, 3.5)
    elif foot in ("claw2", "claw3", "thumb"):
        (x0, y0), (x1, y1) = leg["pts"][-2], leg["pts"][-1]
        dx, dy = x1 - x0, y1 - y0
        ln = math.hypot(dx, dy) or 1
        dx, dy = dx / ln, dy / ln
        n = 3 if foot == "claw3" else 2
        for i in range(n):
            a = math.radians((i - (n - 1) / 2) * 28)
            ux, uy = dx * math.cos(a) - dy * math.sin(a), dx * math.sin(a) + dy * math.cos(a)
            tx, ty = x1 + ux * (r + 14), y1 + uy * (r + 14)
            out += p(line([(x1 + ux * r * 0.6, y1 + uy * r * 0.6), (tx, ty)]), "none", INK, 7)
            out += p(line([(x1 + ux * r * 0.6, y1 + uy * r * 0.6), (tx, ty)]), "none", "#fff6e0", 3)
        if foot == "thumb":
            bx, by = x1 - 2, y1 - r * 0.4
            out += p(f"M{bx - 11:.1f},{by + 6:.1f} L{bx + 30:.1f},{by - 46:.1f} L{bx + 12:.1f},{by + 10:.1f} Z",
                     "#fff6e0", INK, 4)
    return out


def _plates(D, col, far):
    pl = D["plates"]
    up = _upper_line(D)
    out = ""
    n = pl["n"]
    for i in range(n):
        t = lerp(pl["from"], pl["to"], (i + (0.5 if far else 0)) / (n - 0.5))
        (x, y), (dx, dy) = along(up, t)
        nx, ny = dy, -dx
        s = pl["size"] * (0.55 + 0.45 * math.sin(math.pi * (t - pl["from"]) / (pl["to"] - pl["from"])))
        s *= 0.85 if far else 1
        base = s * 0.42
        tip = (x + nx * s, y + ny * s)
        pts = [(x - dx * base + nx * -6, y - dy * base + ny * -6), (x - dx * base * 0.8 + nx * s * 0.6, y - dy * base * 0.8 + ny * s * 0.6),
               tip, (x + dx * base * 0.8 + nx * s * 0.6, y + dy * base * 0.8 + ny * s * 0.6),
               (x + dx * base + nx * -6, y + dy * base + ny * -6)]
        out += p(smooth(pts, k=0.6), shade(col, -0.2) if far else col, INK, 4)
    return out


def _upper_line(D):
    ns = normals(D["spine"])
    return [(x + nx * r, y + ny * r) for (x, y), (nx, ny), r in zip(D["spine"], ns, D["ru"])]


def _sail(D):
    s = D["sail"]
    up = _upper_line(D)
    base = [along(up, lerp(s["from"], s["to"], i / 8))[0] for i in range(9)]
    top = []
    for i, (x, y) in enumerate(base):
        u = i / 8
        hgt = s["height"] * math.sin(math.pi * (0.1 + 0.8 * u)) ** 0.8
        top.append((x + (u - 0.5) * 30, y - hgt))
    pts = [(base[0][0], base[0][1] + 20)] + top + [(base[-1][0], base[-1][1] + 20)]
    out = p(smooth(pts, k=0.8), s["colour"], INK, 5)
    for (bx, by), (tx, ty) in list(zip(base, top))[1:-1]:
        out += p(line([(bx, by + 10), (tx + (bx - tx) * 0.08, ty + 14)]), "none", shade(s["colour"], -0.25), 5)
    return out


def _frill(D):
    f = D["frill"]
    cx, cy = f["c"]
    r = f["r"]
    pts = []
    for i in range(15):
        a = math.radians(-200 + i * 15)
        rr = r if i % 2 == 0 else r * 0.9
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    pts += [(cx + 40, cy + 90), (cx - 20, cy + 90)]
    out = p(smooth(pts, k=0.7), f["colour"], INK, 5)
    out += p(smooth([(cx + (r * 0.62) * math.cos(math.radians(a)), cy + (r * 0.62) * math.sin(math.radians(a)))
                     for a in range(-190, 50, 30)], closed=False), "none", shade(f["colour"], 0.35), 8)
    for i in range(8):
        a = math.radians(-196 + i * 30)
        out += p(smooth(ellipse_pts(cx + r * 0.86 * math.cos(a), cy + r * 0.86 * math.sin(a), 7, 7, 6)),
                 "#fff3d6", INK, 2.5)
    return out


def _horn(base0, base1, tip, col, sw=4):
    """A curved cone from a base segment to a tip, bulging slightly upwards."""
    mx, my = (base0[0] + base1[0]) / 2, (base0[1] + base1[1]) / 2
    ax, ay = tip[0] - mx, tip[1] - my
    ln = math.hypot(ax, ay) or 1
    nx, ny = ay / ln, -ax / ln
    if ny > 0:
        nx, ny = -nx, -ny
    bw = math.dist(base0, base1) * 0.35
    c0 = (lerp(base0[0], tip[0], 0.5) + nx * bw, lerp(base0[1], tip[1], 0.5) + ny * bw)
    c1 = (lerp(base1[0], tip[0], 0.5) + nx * bw * 0.3, lerp(base1[1], tip[1], 0.5) + ny * bw * 0.3)
    d = (f"M{base0[0]:.1f},{base0[1]:.1f} Q{c0[0]:.1f},{c0[1]:.1f} {tip[0]:.1f},{tip[1]:.1f} "
         f"Q{c1[0]:.1f},{c1[1]:.1f} {base1[0]:.1f},{base1[1]:.1f} Z")
    return p(d, col, INK, sw)


def _armour(D, col):
    a = D["armour"]
    up = _upper_line(D)
    n = 9
    top = [along(up, lerp(a["from"], a["to"], i / (n - 1)))[0] for i in range(n)]
    ns = [along(up, lerp(a["from"], a["to"], i / (n - 1)))[1] for i in range(n)]
    shell = [(x + dy * 8, y - dx * 8) for (x, y), (dx, dy) in zip(top, ns)]
    low = [(x, y + 70) for x, y in top]
    low[0] = (low[0][0] + 14, low[0][1] - 24)
    low[-1] = (low[-1][0] - 8, low[-1][1] - 30)
    out = p(smooth(shell + low[::-1], k=0.7), shade(col, -0.22), INK, 5)
    for row, (off, rad) in enumerate(((16, 11), (44, 10))):
        for i in range(1, n - 1):
            x, y = top[i]
            if row == 1 and (i == 1 or i == n - 2):
                continue
            out += p(smooth(ellipse_pts(x + (row * 12 - 6), y + off, rad, rad * 0.85, 8)), "#f5e2b0", INK, 3)
    # side spikes along the lower edge of the shell
    for i in range(1, n - 1):
        x, y = low[i]
        out += p(f"M{x - 12:.1f},{y - 6:.1f} L{x - 4:.1f},{y + 18:.1f} L{x + 10:.1f},{y - 6:.1f} Z", "#f5e2b0", INK, 3)
    return out


def _eye(x, y, r):
    return (p(smooth(ellipse_pts(x, y, r * 1.1, r * 1.2, 10)), "#ffffff", INK, 3.5) +
            p(smooth(ellipse_pts(x + r * 0.25, y + r * 0.1, r * 0.58, r * 0.7, 10)), INK) +
            p(smooth(ellipse_pts(x + r * 0.05, y - r * 0.2, r * 0.22, r * 0.22, 8)), "#ffffff"))


def _belly(D, col, clip_id):
    pts = tube_points(D["spine"], D["ru"], D["rd"])
    clip = f'<clipPath id="{clip_id}"><path d="{smooth(pts)}"/></clipPath>'
    ns = normals(D["spine"])
    low = [(x - nx * r * 0.35, y - ny * r * 0.35) for (x, y), (nx, ny), r in zip(D["spine"], ns, D["rd"])]
    under = [(x - nx * (r + 30), y - ny * (r + 30)) for (x, y), (nx, ny), r in zip(D["spine"], ns, D["rd"])]
    d = smooth(low + under[::-1], k=0.8)
    return clip, f'<g clip-path="url(#{clip_id})">{p(d, shade(col, 0.45))}</g>'


def _spots(D, col, seed):
    rng = random.Random(seed)
    up = _upper_line(D)
    out = ""
    ns = normals(D["spine"])
    for i in range(9):
        t = rng.uniform(0.25, 0.85)
        (x, y), (dx, dy) = along(up, t)
        j = min(len(D["spine"]) - 1, int(t * (len(D["spine"]) - 1) + 0.5))
        depth = D["ru"][j] * rng.uniform(0.25, 0.55)
        r = max(4.0, D["ru"][j] * rng.uniform(0.08, 0.15))
        out += p(smooth(ellipse_pts(x + dy * depth, y - dx * depth * -1, r * 1.3, r, 8)), shade(col, -0.15))
    return out


def dino_svg(key, uid, water=True):
    """Body of the 600-box picture; uid() gives fresh def ids. Without `water` the swimmer is drawn
    alone, for a picture that lays its own sea."""
    D = DINOS[key]
    water = water and D.get("water")
    col = D["col"]
    far_col = shade(col, -0.22)
    defs = []
    b = ""
    if water:
        b += p("M8,380 Q75,360 150,380 T300,380 T450,380 T592,380 C600,560 470,660 300,664 C130,660 0,560 8,380 Z",
               "#8fd3ff", "#3f8fd8", 4)
    if "wings" in D:
        b += _wing(D, "far") + _wing(D, "near")
    if D.get("feathers"):
        b += _feather_fringe(D)
    if "frill" in D:
        b += _frill(D)
    if "plates" in D:
        b += _plates(D, D["plates"]["colour"], far=True)
    if "sail" in D:
        b += _sail(D)
    for kind, pts, r in D.get("flippers", []):
        if kind == "far":
            b += merged([tube(pts, r, cap_start=True)], far_col, 4.5)
    for leg in D["legs"] + D.get("arms", []):
        if leg["side"] == "far":
            b += merged(_limb_paths(leg), far_col, 4.5) + _toes(leg)
    for base0, base1, tip, side in D.get("horns", []):
        if side == "far":
            b += _horn(base0, base1, tip, "#e8dcc0")
    for s0, s1 in D.get("tailspikes", []):
        b += _horn((s0[0] - 11, s0[1] + 5), (s0[0] + 11, s0[1] - 3), s1, "#fff3d6")
    if "club" in D:
        cx, cy, rx, ry = D["club"]
        b += p(smooth(ellipse_pts(cx, cy, rx, ry, 10)), "#e8d2a0", INK, 5)
    # one silhouette: body with tail and neck, head, near legs
    body = [tube(D["spine"], D["ru"], D["rd"]), smooth(D["head"], k=0.9)]
    near_limbs = [leg for leg in D["legs"] if leg["side"] == "near"]
    for leg in near_limbs:
        body += _limb_paths(leg)
    b += merged(body, col, 5)
    cid = uid()
    clip, belly = _belly(D, col, cid)
    defs.append(clip)
    if D.get("feathers"):
        b += belly + _feather_coat(D, col, cid)
    else:
        b += belly + ("" if "wings" in D else _spots(D, col, key))
    if "club" in D:
        cx, cy, rx, ry = D["club"]
        b += p(smooth(ellipse_pts(cx, cy, rx, ry, 10)), "#e8d2a0", INK, 5)
        b += p(smooth(ellipse_pts(cx - 6, cy - 8, rx * 0.35, ry * 0.3, 8)), "#fff3d6")
    for leg in near_limbs:
        b += _toes(leg)
    if "armour" in D:
        b += _armour(D, col)
    if "plates" in D:
        b += _plates(D, D["plates"]["colour"], far=False)
    for s0, s1 in D.get("cheekspikes", []):
        b += _horn((s0[0] - 8, s0[1]), (s0[0] + 8, s0[1]), s1, "#f5e2b0", 3)
    for leg in D.get("arms", []):
        if leg["side"] == "near":
            b += merged(_limb_paths(leg), col, 4.5) + _toes(leg)
    for kind, pts, r in D.get("flippers", []):
        if kind == "near":
            b += merged([tube(pts, r, cap_start=True)], shade(col, 0.1), 4.5)
    for base0, base1, tip, side in D.get("horns", []):
        if side == "near":
            b += _horn(base0, base1, tip, "#fff3d6")
    if "crest" in D:
        b += p(smooth(D["crest"], k=0.6), shade(col, -0.1), INK, 4.5)
    if D.get("feathers"):
        b += _arm_feathers(D)
    # face
    x, y, r = D["eye"]
    if "brow" in D:
        b += p(smooth(D["brow"], closed=False), "none", shade(col, -0.35), 9)
    b += _eye(x, y, r)
    if "nostril" in D:
        nx, ny = D["nostril"]
        b += p(smooth(ellipse_pts(nx, ny, 4.5, 3.2, 8)), INK)
    if "teeth" in D:
        x0, x1, ty = D["teeth"]
        n = int((x1 - x0) / 18)
        for i in range(n):
            tx = x0 + i * (x1 - x0) / n
            b += p(f"M{tx:.1f},{ty - 3:.1f} L{tx + 12:.1f},{ty - 3:.1f} L{tx + 6:.1f},{ty + 11:.1f} Z", "#ffffff", INK, 2)
    b += p(smooth(D["mouth"], closed=False), "none", INK, 4.5)
    if water:
        b += p("M14,470 Q75,450 150,470 T300,470 T450,470 T586,470 C580,590 460,658 300,660 C140,658 20,590 14,470 Z",
               "#3f9be8", extra=' opacity="0.55"')
        b += p("M24,470 Q75,450 150,470 T300,470 T450,470 T576,470", "none", "#ffffff", 5, ' opacity="0.8"')
    return "".join(defs), b


def _unit(x, y):
    ln = math.hypot(x, y) or 1
    return x / ln, y / ln


def _feather(base, direction, length, width, fill, sw=3):
    """One vane: a long leaf from base along direction, with its shaft."""
    dx, dy = _unit(*direction)
    nx, ny = -dy, dx
    bx, by = base
    tip = (bx + dx * length, by + dy * length)
    mid = (bx + dx * length * 0.45, by + dy * length * 0.45)
    pts = [base, (mid[0] + nx * width, mid[1] + ny * width), tip, (mid[0] - nx * width, mid[1] - ny * width)]
    out = p(smooth(pts, k=0.7), fill, INK, sw)
    out += p(line([(bx + dx * length * 0.15, by + dy * length * 0.15), (bx + dx * length * 0.85, by + dy * length * 0.85)]),
             "none", shade(fill, -0.3), 2)
    return out


def _feather_fringe(D):
    """Feathers that stick out past the outline: a fan along the tail, a fringe down the back and
    neck, a crest behind the head. Drawn under the body, so only their free ends show."""
    col = D["col"]
    spine = D["spine"]
    ns = normals(spine)
    out = ""
    n = len(spine)
    # tail fan: long vanes on both sides of the tail, swept back
    for i in range(9):
        t = 0.02 + i * 0.035
        (x, y), (dx, dy) = along(spine, t)
        j = min(n - 1, int(t * (n - 1) + 0.5))
        ux, uy = ns[j]
        for side, r in ((1, D["ru"][j]), (-1, D["rd"][j])):
            base = (x + ux * side * r * 0.3, y + uy * side * r * 0.3)
            d = (-dx * 1.0 + ux * side * 0.75, -dy * 1.0 + uy * side * 0.75)
            length = 34 + 22 * math.sin(math.pi * (i + 1) / 10)
            out += _feather(base, d, length, 9, shade(col, -0.12 if side < 0 else 0.05))
    # down the back and the neck: shorter vanes leaning back
    up = _upper_line(D)
    for i in range(12):
        t = 0.34 + i * 0.052
        (x, y), (dx, dy) = along(up, t)
        nx, ny = dy, -dx
        out += _feather((x + dx * 4 - nx * 6, y + dy * 4 - ny * 6), (-dx * 0.8 + nx, -dy * 0.8 + ny), 34, 9, col)
    # under the belly and the chest
    for i in range(6):
        t = 0.45 + i * 0.07
        (x, y), (dx, dy) = along(spine, t)
        j = min(n - 1, int(t * (n - 1) + 0.5))
        ux, uy = ns[j]
        r = D["rd"][j]
        base = (x - ux * r * 0.8, y - uy * r * 0.8)
        out += _feather(base, (-dx - ux * 0.8, -dy - uy * 0.8), 20, 7, shade(col, 0.2))
    # crest behind the head
    hx, hy = D["head"][1]
    for k in range(4):
        out += _feather((hx + 10 - k * 4, hy + 10 + k * 6), (-1, -0.8 + k * 0.35), 40 - k * 4, 8, col)
    return out


def _feather_coat(D, col, clip_id):
    """Rows of small overlapping feather edges over the body, inside its outline."""
    spine = D["spine"]
    ns = normals(spine)
    n = len(spine)
    out = ""
    dark = shade(col, -0.22)
    for i in range(26):
        t = 0.2 + i * 0.028
        (x, y), (dx, dy) = along(spine, t)
        j = min(n - 1, int(t * (n - 1) + 0.5))
        ux, uy = ns[j]
        for row in (-0.4, 0.05, 0.5):
            r = D["ru"][j] if row > 0 else D["rd"][j]
            if r < 12:
                continue
            off = row * r + (4 if i % 2 else -4)
            cx, cy = x + ux * off, y + uy * off
            a0 = (cx + ux * 7 - dx * 3, cy + uy * 7 - dy * 3)
            a1 = (cx - ux * 7 - dx * 3, cy - uy * 7 - dy * 3)
            c = (cx - dx * 12, cy - dy * 12)
            out += p(f"M{a0[0]:.1f},{a0[1]:.1f} Q{c[0]:.1f},{c[1]:.1f} {a1[0]:.1f},{a1[1]:.1f}", "none", dark, 3)
    return f'<g clip-path="url(#{clip_id})">{out}</g>'


def _arm_feathers(D):
    """A small wing: long vanes hanging back from the forearm."""
    out = ""
    for leg in D.get("arms", []):
        (x0, y0), (x1, y1) = leg["pts"][0], leg["pts"][1]
        for k in range(5):
            u = 0.15 + k * 0.2
            fx, fy = lerp(x0, x1, u), lerp(y0, y1, u)
            out += _feather((fx, fy), (-0.55, 1), 34 + k * 4, 8, shade(D["col"], 0.18))
    return out


def _wing(D, side):
    """Skin from the arm and the long fourth finger back to the ankle, with the wrist's claws."""
    w = D["wings"]
    sh, el, wr, tip, pull, ank = w[side]
    col = D["col"]
    mem = w["colour"] if side == "near" else shade(w["colour"], -0.1)
    arm = col if side == "near" else shade(col, -0.12)
    lead = smooth([sh, el, wr, tip], closed=False, k=0.8)
    out = p(lead + f" Q{pull[0]:.1f},{pull[1]:.1f} {ank[0]:.1f},{ank[1]:.1f} Z", mem, INK, 5)
    # folds of the skin from the wrist to the trailing edge
    for u in (0.3, 0.6):
        bx = (1 - u) ** 2 * tip[0] + 2 * u * (1 - u) * pull[0] + u * u * ank[0]
        by = (1 - u) ** 2 * tip[1] + 2 * u * (1 - u) * pull[1] + u * u * ank[1]
        out += p(line([wr, (lerp(wr[0], bx, 0.85), lerp(wr[1], by, 0.85))]), "none", shade(mem, -0.18), 3)
    out += p(lead, "none", INK, 15) + p(lead, "none", arm, 8)
    # three small claws at the wrist, pointing up and forward
    dx, dy = _unit(wr[0] - el[0], wr[1] - el[1])
    for a in (-50, -20, 10):
        r = math.radians(a)
        ux, uy = dx * math.cos(r) - dy * math.sin(r), dx * math.sin(r) + dy * math.cos(r)
        ux, uy = _unit(ux * 0.5, uy * 0.5 - 1)
        t = (wr[0] + ux * 22, wr[1] + uy * 22)
        out += p(line([wr, t]), "none", INK, 7) + p(line([wr, t]), "none", "#fff6e0", 3)
    return out


# ---------------------------------------------------------------------------------------------
# the fossil


def _bone(d, w):
    return p(d, "none", BONE_INK, w + 5) + p(d, "none", BONE, w)


def _bone_stick(a, b, w):
    """A long bone with knobbly ends."""
    out = _bone(line([a, b]), w)
    for x, y in (a, b):
        out += p(smooth(ellipse_pts(x, y, w * 0.8, w * 0.8, 8)), BONE, BONE_INK, 2.5)
    return out


def fossil_svg(key):
    """Skeleton of the dinosaur in its 600 box, bone white with a brown outline."""
    D = DINOS[key]
    b = ""
    spine = D["spine"]
    ns = normals(spine)
    # features behind the bones
    if "frill" in D:
        cx, cy = D["frill"]["c"]
        r = D["frill"]["r"]
        pts = [(cx + r * 0.92 * math.cos(math.radians(a)), cy + r * 0.92 * math.sin(math.radians(a))) for a in range(-200, 20, 20)]
        b += _bone(smooth(pts, closed=False), 16)
        for a in range(-190, 10, 40):
            x, y = cx + r * 0.6 * math.cos(math.radians(a)), cy + r * 0.6 * math.sin(math.radians(a))
            b += p(smooth(ellipse_pts(x, y, 12, 10, 8)), "none", BONE, 7)
    if "sail" in D:
        s = D["sail"]
        up = _upper_line(D)
        for i in range(1, 8):
            (x, y), _ = along(up, lerp(s["from"], s["to"], i / 8))
            hgt = s["height"] * math.sin(math.pi * (0.1 + 0.8 * i / 8)) ** 0.8
            b += _bone(line([(x, y + 20), (x + (i / 8 - 0.5) * 28, y - hgt + 10)]), 9)
    if "wings" in D:
        for side in ("far", "near"):
            w = D["wings"][side]
            b += _bone_stick(w[0], w[1], 10) + _bone_stick(w[1], w[2], 8) + _bone(line([w[2], w[3]]), 7)
            b += p(smooth(w, k=0.6), "none", BONE, 3, ' stroke-dasharray="2,10"')
    for kind, pts, r in D.get("flippers", []):
        b += _bone_stick(pts[0], pts[1], 10)
        (x1, y1), (x2, y2) = pts[1], pts[2]
        for k in (-1, 0, 1):
            b += _bone(line([(x1, y1), (x2 + k * 6, y2 + k * 14)]), 6)
    # ribs under the body part of the spine
    r0, r1 = D["ribs"]
    for i in range(8):
        t = lerp(r0, r1, i / 7)
        (x, y), (dx, dy) = along(spine, t)
        nx, ny = dy, -dx
        j = min(len(spine) - 1, int(t * (len(spine) - 1) + 0.5))
        depth = D["rd"][j] * 0.95
        ex, ey = x - nx * depth, y - ny * depth
        b += _bone(f"M{x:.1f},{y:.1f} Q{x - nx * depth * 0.5 + dx * 18:.1f},{y - ny * depth * 0.5 + dy * 18:.1f} {ex:.1f},{ey:.1f}", 7)
    # legs
    for leg in D["legs"] + D.get("arms", []):
        pts = leg["pts"]
        w = max(8, leg["r"][0] * 0.34)
        b += _bone_stick(pts[0], pts[1], w) + _bone_stick(pts[1], pts[2], w * 0.85)
        ax, ay = pts[2]
        r = leg["r"][-1]
        if leg["foot"] in ("claw", "blunt", "sickle"):
            for k in range(3):
                b += _bone(line([(ax, ay), (ax + r * (1.4 + k * 0.7), ay + r * 1.1 + (k - 1) * 4)]), 5)
        elif leg["foot"] == "column":
            b += _bone(line([(ax - r * 0.6, ay + 6), (ax + r * 0.7, ay + 6)]), 8)
        else:
            b += _bone(line([(ax, ay), (ax + 12, ay + 10)]), 4)
            if leg["foot"] == "thumb":
                b += p(f"M{ax - 8:.1f},{ay:.1f} L{ax + 24:.1f},{ay - 40:.1f} L{ax + 8:.1f},{ay + 6:.1f} Z", BONE, BONE_INK, 3)
    # vertebrae along the centre line, on a continuous spine
    b += _bone(smooth(spine, closed=False), 6)
    n = 26
    for i in range(n + 1):
        (x, y), (dx, dy) = along(spine, i / n)
        j = min(len(spine) - 1, int(i / n * (len(spine) - 1) + 0.5))
        s = max(7.5, min(15.0, (D["ru"][j] + D["rd"][j]) * 0.11))
        a = math.degrees(math.atan2(dy, dx))
        b += (f'<rect x="{x - s * 0.7:.1f}" y="{y - s:.1f}" width="{s * 1.4:.1f}" height="{s * 2:.1f}" rx="{s * 0.5:.1f}" '
              f'fill="{BONE}" stroke="{BONE_INK}" stroke-width="2.5" transform="rotate({a:.1f} {x:.1f} {y:.1f})"/>')
    if "plates" in D:
        up = _upper_line(D)
        pl = D["plates"]
        for i in range(pl["n"]):
            t = lerp(pl["from"], pl["to"], i / (pl["n"] - 0.5))
            (x, y), (dx, dy) = along(up, t)
            s = pl["size"] * (0.55 + 0.45 * math.sin(math.pi * (t - pl["from"]) / (pl["to"] - pl["from"])))
            pts = [(x - dx * s * 0.4, y - dy * s * 0.4 + 6), (x + dy * s - dx * 4, y - dx * s), (x + dx * s * 0.4, y + dy * s * 0.4 + 6)]
            b += p(smooth(pts, k=0.5), BONE, BONE_INK, 3)
    for s0, s1 in D.get("tailspikes", []):
        b += p(f"M{s0[0] - 6:.1f},{s0[1]:.1f} L{s1[0]:.1f},{s1[1]:.1f} L{s0[0] + 6:.1f},{s0[1]:.1f} Z", BONE, BONE_INK, 3)
    if "armour" in D:
        up = _upper_line(D)
        for i in range(10):
            (x, y), _ = along(up, lerp(D["armour"]["from"], D["armour"]["to"], i / 9))
            b += p(smooth(ellipse_pts(x, y + 14, 10, 8, 8)), BONE, BONE_INK, 2.5)
    if "club" in D:
        cx, cy, rx, ry = D["club"]
        b += p(smooth(ellipse_pts(cx, cy, rx * 0.8, ry * 0.8, 10)), BONE, BONE_INK, 3)
    # skull: head outline in bone with an eye socket and a jaw gap
    b += p(smooth(D["head"], k=0.9), BONE, BONE_INK, 4)
    x, y, r = D["eye"]
    b += p(smooth(ellipse_pts(x, y, r * 1.25, r * 1.3, 10)), "#6b4f33")
    if "nostril" in D:
        nx_, ny_ = D["nostril"]
        b += p(smooth(ellipse_pts(nx_, ny_, 6, 4, 8)), "#6b4f33")
    b += p(smooth(D["mouth"], closed=False), "none", "#6b4f33", 6)
    if "teeth" in D:
        x0, x1, ty = D["teeth"]
        m = int((x1 - x0) / 18)
        for i in range(m):
            tx = x0 + i * (x1 - x0) / m
            b += p(f"M{tx:.1f},{ty - 2:.1f} L{tx + 10:.1f},{ty - 2:.1f} L{tx + 5:.1f},{ty + 10:.1f} Z", "#ffffff", BONE_INK, 1.5)
    for base0, base1, tip, side in D.get("horns", []):
        b += p(f"M{base0[0]:.1f},{base0[1]:.1f} L{tip[0]:.1f},{tip[1]:.1f} L{base1[0]:.1f},{base1[1]:.1f} Z", BONE, BONE_INK, 3)
    if "crest" in D:
        b += p(smooth(D["crest"], k=0.6), BONE, BONE_INK, 3)
    return b


def stone_svg(seed, uid):
    """A slab of sandstone in the 600 box: strata, flecks, a little ammonite and a footprint."""
    rng = random.Random(seed)
    gid = uid()
    cid = uid()
    outline = [(30, 40), (200, 14), (420, 22), (576, 48), (590, 240), (582, 460), (560, 580), (330, 590),
               (110, 584), (18, 560), (12, 300)]
    d = smooth(outline, k=0.5)
    defs = (f'<linearGradient id="{gid}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#d7b484"/>'
            f'<stop offset="1" stop-color="#b48a5a"/></linearGradient><clipPath id="{cid}"><path d="{d}"/></clipPath>')
    b = p(d, f"url(#{gid})", "#5e4228", 10)
    inner = ""
    for k in range(5):
        y = 90 + k * 110 + rng.uniform(-15, 15)
        inner += p(f"M0,{y:.1f} Q150,{y + rng.uniform(-30, 30):.1f} 300,{y:.1f} T600,{y + rng.uniform(-10, 10):.1f}",
                   "none", "#a47c50", 6, ' opacity="0.5"')
    for i in range(26):
        inner += p(smooth(ellipse_pts(rng.uniform(30, 570), rng.uniform(30, 570), rng.uniform(3, 9), rng.uniform(3, 7), 6)),
                   "#8d6a44", extra=' opacity="0.45"')
    b += f'<g clip-path="url(#{cid})">{inner}</g>'
    return defs, b, d


def ammonite(x, y, r):
    out = p(smooth(ellipse_pts(x, y, r, r, 12)), "#e9d3a8", "#6b4f33", 3)
    pts = []
    for i in range(40):
        a = i * 0.45
        rr = r * (1 - i / 44)
        pts.append((x + rr * math.cos(a), y + rr * math.sin(a)))
    out += p(smooth(pts, closed=False), "none", "#6b4f33", 2.5)
    return out


def footprint(x, y, s, rot=0):
    toes = ""
    for a in (-35, 0, 35):
        r = math.radians(a - 90)
        toes += p(f"M{x:.1f},{y:.1f} L{x + s * math.cos(r) * 1.2:.1f},{y + s * math.sin(r) * 1.2:.1f}", "none", "#8a6640", s * 0.35)
    return f'<g transform="rotate({rot} {x} {y})" opacity="0.8">' + toes + p(smooth(ellipse_pts(x, y + s * 0.2, s * 0.45, s * 0.4, 8)), "#8a6640") + "</g>"


def extent(key):
    """Rough bounding box of the drawn animal, from its data."""
    D = DINOS[key]
    pts = list(tube_points(D["spine"], D["ru"], D["rd"])) + list(D["head"])
    up = _upper_line(D)
    for leg in D["legs"] + D.get("arms", []):
        ax, ay = leg["pts"][-1]
        r = leg["r"][-1]
        pts += [(ax - r, ay + r * 1.3 + 12), (ax + r * 3.4, ay + r * 1.3)] + list(leg["pts"])
    if "sail" in D:
        s = D["sail"]
        (x, y), _ = along(up, lerp(s["from"], s["to"], 0.5))
        pts.append((x, y - s["height"]))
    if "plates" in D:
        (x, y), _ = along(up, lerp(D["plates"]["from"], D["plates"]["to"], 0.5))
        pts.append((x, y - D["plates"]["size"]))
    if "frill" in D:
        cx, cy = D["frill"]["c"]
        pts.append((cx, cy - D["frill"]["r"]))
    for w in D.get("wings", {}).values():
        if isinstance(w, list):
            pts += w
    for h in D.get("horns", []):
        pts.append(h[2])
    for s0, s1 in D.get("tailspikes", []):
        pts.append(s1)
    pts += D.get("crest", [])
    if "club" in D:
        cx, cy, rx, ry = D["club"]
        pts += [(cx - rx, cy - ry), (cx + rx, cy + ry)]
    xs, ys = [q[0] for q in pts], [q[1] for q in pts]
    return min(xs), min(ys), max(xs), max(ys)


def placement(key, box=600, margin=22):
    """(dx, dy, scale) that centres the animal in its box; the swimmer sits at the middle of its
    water band, which reaches the bottom of the box."""
    if DINOS[key].get("water") and margin == 22:
        return 0.0, -90.0, 1.0
    x0, y0, x1, y1 = extent(key)
    s = min(1.12, (box - 2 * margin) / max(x1 - x0, y1 - y0))
    return box / 2 - s * (x0 + x1) / 2, box / 2 - s * (y0 + y1) / 2, s
