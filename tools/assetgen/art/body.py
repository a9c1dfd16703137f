"""A friendly child for the body-part diagrams, 400 x 600, seen from the front or the back.

The labelled spots are fixed by the game (see BODY_FRONT / BODY_BACK in draw.py): the arms hang
at x = 112 and 288, the legs stand at x = 166 and 234, the waistband sits at y = 291, the hands
at y = 330 ... 390 and the shoes at y = 540 ... 578, so every spot lands on its part.
"""
from .shapes import INK, ellipse_pts, line, merged, p, shade, smooth, tube

SHOE = "#3fc24a"
SW = 4

# The front and the back show two different children, so the game does not show one child only.
LOOKS = {
    "front": {"skin": "#9a5b34", "skin_dark": "#7c4425", "hair": "#231a14", "shirt": "#ffb020", "shorts": "#3b6fd8",
              "long_hair": False},
    "back": {"skin": "#f6c49a", "skin_dark": "#e8a77a", "hair": "#b8741f", "shirt": "#ff6b6b", "shorts": "#6a4fc8",
             "long_hair": True},
}


def _legs(back, k):
    out = ""
    for x in (166, 234):
        out += merged([tube([(x, 372), (x, 440), (x, 540)], [23, 21, 17], cap_start=True)], k["skin"], SW)
    # knees (front) or the creases behind them (back), a calf bulge on the right leg from behind
    if back:
        for x in (166, 234):
            out += p(f"M{x - 10},443 Q{x},449 {x + 10},443", "none", k["skin_dark"], 3.5)
        out += p("M252,452 Q258,474 250,500", "none", k["skin_dark"], 3.5)
    else:
        for x in (166, 234):
            out += p(f"M{x - 9},428 Q{x},420 {x + 9},428", "none", k["skin_dark"], 3.5)
    # socks
    for x in (166, 234):
        top = 522 if back else 508
        out += merged([smooth([(x - 19, top), (x + 19, top), (x + 18, 548), (x - 18, 548)], k=0.2)], "#ffffff", 3)
        out += p(line([(x - 18, top + 7), (x + 18, top + 7)]), "none", "#9ec9ff", 4)
    return out


def _shoes(back):
    out = ""
    for x, s in ((163, -1), (237, 1)):
        if back:
            d = smooth([(x - 30, 548), (x - 24, 538), (x + 24, 538), (x + 30, 548), (x + 30, 572), (x - 30, 572)], k=0.4)
            out += merged([d], SHOE, SW)
            out += p(line([(x - 30, 566), (x + 30, 566)]), "none", "#ffffff", 7)
            out += p(smooth(ellipse_pts(x, 552, 10, 7, 8)), shade(SHOE, -0.25))  # heel tab
        else:
            d = smooth([(x - 22, 540), (x + 22, 540), (x + 32, 556), (x + 32, 574), (x - 32, 574), (x - 32, 556)], k=0.4)
            out += merged([d], SHOE, SW)
            out += p(line([(x - 31, 568), (x + 31, 568)]), "none", "#ffffff", 6)
            out += p(smooth([(x - 22, 556), (x + 22, 556), (x + 26, 562), (x - 26, 562)], k=0.3), shade(SHOE, 0.35))
            for k in range(2):
                out += p(line([(x - 9, 545 + k * 6), (x + 9, 545 + k * 6)]), "none", "#ffffff", 3)
    return out


def _shorts(back, k):
    d = smooth([(126, 286), (274, 286), (280, 330), (284, 398), (210, 402), (200, 356), (190, 402),
                (116, 398), (120, 330)], k=0.25)
    out = merged([d], k["shorts"], SW) + p(line([(200, 300), (200, 352)]), "none", shade(k["shorts"], -0.3), 3)
    if back:  # the seat, so that the bottom reads as one from behind
        for x0, x1 in ((152, 200), (200, 248)):
            out += p(f"M{x0},350 Q{(x0 + x1) / 2},364 {x1},350", "none", shade(k["shorts"], -0.3), 3)
    return out


def _hand_front(x, s):
    """A mitten hand with its thumb towards the body."""
    palm = smooth(ellipse_pts(x, 334, 20, 22, 10))
    thumb = tube([(x - s * 12, 322), (x - s * 22, 330), (x - s * 24, 340)], [8, 7, 6], cap_start=True)
    return [palm, thumb]


def _arms_front(k):
    paths = []
    for x, s in ((112, -1), (288, 1)):
        paths.append(tube([(x - s * 10, 168), (x - s * 2, 240), (x, 318)], [17, 16, 14], cap_start=True))
        paths += _hand_front(x, s)
    return merged(paths, k["skin"], SW)


def _arms_back(k):
    out = ""
    # left: arm held a little out, palm turned towards the viewer, fingers spread
    paths = [tube([(122, 168), (114, 240), (112, 322)], [17, 16, 14], cap_start=True),
             smooth(ellipse_pts(112, 346, 21, 20, 10))]
    for dx, ex, ey in ((-19, -34, 336), (-10, -22, 376), (0, -4, 382), (10, 14, 378), (18, 30, 364)):
        paths.append(tube([(112 + dx * 0.6, 350), (112 + ex, ey)], [7, 6]))
    out += merged(paths, k["skin"], SW)
    out += p(smooth(ellipse_pts(112, 346, 12, 11, 8)), "#f2b488")
    out += p("M100,338 Q112,346 124,340", "none", k["skin_dark"], 2.5)
    # right: the back of the hand, fingers together and pointing down
    paths = [tube([(278, 168), (286, 236), (288, 318)], [17, 16, 14], cap_start=True),
             smooth(ellipse_pts(288, 338, 19, 18, 10))]
    for dx in (-12, -4, 4, 12):
        paths.append(tube([(288 + dx, 345), (288 + dx * 1.1, 392 - abs(dx) * 0.6)], [5.5, 5]))
    out += merged(paths, k["skin"], SW)
    for dx in (-8, 0, 8):
        out += p(line([(288 + dx, 352), (288 + dx * 1.1, 386)]), "none", k["skin_dark"], 2.5)
    out += p("M276,228 Q286,234 296,226", "none", k["skin_dark"], 3.5)  # elbow
    return out


def _shirt(back, k):
    d = smooth([(140, 150), (176, 146), (200, 152), (224, 146), (260, 150), (300, 176), (304, 204),
                (270, 210), (272, 296), (128, 296), (130, 210), (96, 204), (100, 176)], k=0.3)
    out = merged([d], k["shirt"], SW)
    if not back:
        out += p("M178,150 Q200,172 222,150", k["skin"], INK, 3)  # neckline
        out += p(smooth([(200, 214), (208, 232), (228, 234), (212, 246), (218, 266), (200, 254), (182, 266),
                         (188, 246), (172, 234), (192, 232)], k=0.1), "#ffd21f", INK, 3)
    else:
        out += p("M180,150 Q200,160 220,150", "none", INK, 3)
        out += p(line([(200, 168), (200, 286)]), "none", shade(k["shirt"], -0.18), 3)  # a seam down the back
    for x in (130, 270):
        out += p(line([(x, 214), (x, 290)]), "none", shade(k["shirt"], -0.12), 3)
    # waistband of the shorts shows under the hem
    out += merged([smooth([(126, 284), (274, 284), (276, 298), (124, 298)], k=0.1)], shade(k["shorts"], -0.25), 3)
    return out


def _head(back, k):
    out = ""
    out += merged([smooth([(184, 110), (216, 110), (218, 160), (182, 160)], k=0.2)], k["skin"], SW)
    out += p(line([(184, 150), (216, 150)]), "none", k["skin_dark"], 3)
    ears = [smooth(ellipse_pts(x, 74, 13, 17, 10)) for x in (143, 257)]
    head = smooth(ellipse_pts(200, 66, 58, 60, 16))
    out += merged(ears + [head], k["skin"], SW)
    for x in (143, 257):
        out += p(smooth(ellipse_pts(x, 74, 6, 9, 8)), k["skin_dark"])
    if back:
        hair = smooth([(141, 80), (142, 36), (166, 10), (200, 2), (234, 10), (258, 36), (259, 80), (246, 104),
                       (222, 116), (200, 118), (178, 116), (154, 104)], k=0.6)
        out += merged([hair], k["hair"], SW)
        out += p("M186,30 Q200,44 212,28 Q204,52 186,30 Z", shade(k["hair"], -0.25))  # crown swirl
        if k["long_hair"]:  # a ponytail down to the collar
            tail = smooth([(188, 104), (212, 104), (220, 136), (212, 170), (200, 180), (188, 170), (180, 136)], k=0.5)
            out += merged([tail], k["hair"], SW)
            out += merged([smooth([(186, 100), (214, 100), (214, 112), (186, 112)], k=0.3)], "#ff5fa2", 3)
    else:
        hair = smooth([(140, 70), (142, 30), (168, 6), (204, 0), (238, 8), (260, 34), (262, 70), (252, 54),
                       (232, 40), (206, 46), (180, 34), (160, 48)], k=0.6)
        out += merged([hair], k["hair"], SW)
        for x in (178, 222):
            out += p(smooth(ellipse_pts(x, 74, 7, 9, 8)), INK) + p(smooth(ellipse_pts(x + 2, 71, 2.5, 2.5, 6)), "#ffffff")
            out += p(line([(x - 9, 56), (x + 9, 55)]), "none", k["hair"], 4)
        for x in (166, 234):
            out += p(smooth(ellipse_pts(x, 94, 10, 6, 8)), "#ff9e9e", extra=' opacity="0.8"')
        out += p("M196,84 Q200,90 204,84", "none", k["skin_dark"], 3)
        out += p("M180,100 Q200,116 220,100 Q200,108 180,100 Z", "#ffffff", INK, 3)
    return out


def child(back=False):
    k = LOOKS["back" if back else "front"]
    return (_legs(back, k) + _shoes(back) + _shorts(back, k) + (_arms_back(k) if back else _arms_front(k)) +
            _shirt(back, k) + _head(back, k))
