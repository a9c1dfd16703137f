"""Landform scenes, 400 x 240: each shows one landform large, so it reads at a glance."""
import math
import random

from .shapes import INK, ellipse_pts, line, p, shade, smooth

W, H = 400, 240
SW = 3


def _sky(grad, top="#7fcfff", bottom="#e4f6ff"):
    return f'<rect width="{W}" height="{H}" fill="{grad([(0, top), (1, bottom)])}"/>'


def _sun(x, y, r=22):
    out = ""
    for i in range(10):
        a = math.radians(i * 36)
        out += p(line([(x + math.cos(a) * (r + 5), y + math.sin(a) * (r + 5)), (x + math.cos(a) * (r + 13), y + math.sin(a) * (r + 13))]),
                 "none", "#ffc21f", 4)
    return out + p(smooth(ellipse_pts(x, y, r, r, 12)), "#ffd93b", "#f0a818", 2.5)


def _cloud(x, y, s=1.0):
    pts = [(x - 34 * s, y + 8 * s), (x - 30 * s, y - 6 * s), (x - 14 * s, y - 14 * s), (x + 2 * s, y - 22 * s),
           (x + 20 * s, y - 14 * s), (x + 34 * s, y - 4 * s), (x + 36 * s, y + 8 * s)]
    return p(smooth(pts, k=0.9), "#ffffff", "#b9d3e6", 2)


def _waves(y0, y1, col="#ffffff", n=3, amp=5, seed=0, op=0.7):
    out = ""
    rng = random.Random(seed)
    for k in range(n):
        y = y0 + (y1 - y0) * (k + 0.5) / n
        off = rng.uniform(0, 40)
        d = f"M{-40 + off:.1f},{y:.1f}" + "".join(f" q10,{-amp} 20,0 t20,0" for _ in range(12))
        out += p(d, "none", col, 2.5, f' opacity="{op}"')
    return out


def _grass_tufts(rng, n, y0, y1, col="#3f9a30"):
    out = ""
    for _ in range(n):
        x, y = rng.uniform(10, W - 10), rng.uniform(y0, y1)
        s = 0.6 + (y - y0) / max(1, y1 - y0) * 0.6
        out += p(f"M{x - 6 * s:.1f},{y:.1f} L{x - 2 * s:.1f},{y - 10 * s:.1f} L{x:.1f},{y:.1f} L{x + 3 * s:.1f},{y - 12 * s:.1f} "
                 f"L{x + 5 * s:.1f},{y:.1f} L{x + 9 * s:.1f},{y - 8 * s:.1f} L{x + 8 * s:.1f},{y:.1f} Z", col)
    return out


def _tree(x, y, s=1.0, col="#4fb33f"):
    trunk = p(f"M{x - 4 * s:.1f},{y:.1f} L{x - 3 * s:.1f},{y - 20 * s:.1f} L{x + 3 * s:.1f},{y - 20 * s:.1f} L{x + 4 * s:.1f},{y:.1f} Z",
              "#8a5a2b", INK, 2)
    crown = smooth([(x - 16 * s, y - 22 * s), (x - 18 * s, y - 36 * s), (x - 6 * s, y - 48 * s), (x + 8 * s, y - 48 * s),
                    (x + 18 * s, y - 36 * s), (x + 16 * s, y - 22 * s)], k=0.9)
    return trunk + p(crown, col, INK, 2)


def _pine(x, y, s=1.0, col="#2f8a3a"):
    return (p(line([(x, y), (x, y - 10 * s)]), "none", "#8a5a2b", 4 * s) +
            p(f"M{x - 12 * s:.1f},{y - 8 * s:.1f} L{x:.1f},{y - 40 * s:.1f} L{x + 12 * s:.1f},{y - 8 * s:.1f} Z", col, INK, 2))


def _palm(x, y, s=1.0, lean=8):
    out = p(f"M{x - 4 * s:.1f},{y:.1f} Q{x + lean * 0.3 * s:.1f},{y - 30 * s:.1f} {x + lean * s:.1f},{y - 56 * s:.1f} "
            f"L{x + (lean + 6) * s:.1f},{y - 56 * s:.1f} Q{x + (lean * 0.3 + 8) * s:.1f},{y - 30 * s:.1f} {x + 5 * s:.1f},{y:.1f} Z",
            "#a8743e", INK, 2)
    tx, ty = x + (lean + 3) * s, y - 56 * s
    for a, ln in ((-160, 34), (-120, 30), (-60, 30), (-20, 34), (-90, 24)):
        r = math.radians(a)
        ex, ey = tx + math.cos(r) * ln * s, ty + math.sin(r) * ln * s + 12 * s
        mx, my = tx + math.cos(r) * ln * 0.5 * s, ty + math.sin(r) * ln * 0.5 * s - 6 * s
        out += p(f"M{tx:.1f},{ty:.1f} Q{mx:.1f},{my - 6 * s:.1f} {ex:.1f},{ey:.1f} Q{mx:.1f},{my + 6 * s:.1f} {tx:.1f},{ty:.1f} Z",
                 "#3fb84a", INK, 2)
    return out + p(smooth(ellipse_pts(tx - 3 * s, ty + 4 * s, 4 * s, 4 * s, 6)), "#7a4a22") + \
        p(smooth(ellipse_pts(tx + 4 * s, ty + 5 * s, 4 * s, 4 * s, 6)), "#7a4a22")


def _reed(x, y, h):
    return (p(line([(x, y), (x + 2, y - h)]), "none", "#4f8a2a", 3) +
            p(smooth(ellipse_pts(x + 2, y - h + 4, 3.5, 9, 8)), "#8a5a2b", INK, 1.5))


def scene(lf, grad, emoji):
    rng = random.Random(lf)
    b = ""
    if lf == "mountains":
        b += _sky(grad) + _cloud(70, 40, 0.8) + _cloud(330, 30, 0.7)
        peaks = [((-20, 240), (90, 70), (200, 240)), ((120, 240), (250, 28), (380, 240)), ((260, 240), (350, 90), (440, 240))]
        cols = ["#8c93b8", "#737ba3", "#9aa1c4"]
        for i in (0, 2, 1):
            (x0, y0), (px, py), (x1, y1) = peaks[i]
            b += p(f"M{x0},{y0} L{px - 8},{py + 6} Q{px},{py - 4} {px + 8},{py + 6} L{x1},{y1} Z", cols[i], INK, SW)
            sh = (py + 45 - py) / (y0 - py)
            lx, rx = px + (x0 - px) * sh, px + (x1 - px) * sh
            y = py + 45
            b += p(f"M{px - 8},{py + 6} Q{px},{py - 4} {px + 8},{py + 6} L{rx:.1f},{y} L{rx - 12:.1f},{y - 8} L{px + 6:.1f},{y + 4} "
                   f"L{px - 6:.1f},{y - 6} L{lx + 12:.1f},{y + 2} L{lx:.1f},{y} Z", "#ffffff", INK, 2)
            b += p(f"M{px + 2},{py + 8} L{x1 - 40},{y1}", "none", shade(cols[i], -0.15), 6, ' opacity="0.5"')
        b += p("M0,240 L0,205 Q100,185 200,210 Q300,190 400,205 L400,240 Z", "#6fcf4a", INK, SW)
        for x in (30, 60, 340, 372):
            b += _pine(x, 222, 0.7)
    elif lf == "volcano":
        b += _sky(grad, "#ffb38a", "#ffe6c8")
        for i, (x, y, r) in enumerate(((200, 44, 20), (222, 28, 17), (180, 22, 15), (206, 10, 13), (236, 12, 11))):
            b += p(smooth(ellipse_pts(x, y, r, r * 0.85, 10)), "#8d8d99" if i % 2 else "#a6a6b0", "#6a6a74", 2)
        b += p("M20,240 L160,70 Q200,58 240,70 L380,240 Z", "#8a5a3c", INK, SW)
        b += p("M160,70 Q200,86 240,70 Q200,58 160,70 Z", "#ff5a1f", INK, 2)
        for d in ("M176,74 Q170,110 150,130 Q140,150 128,178 L140,180 Q152,150 166,132 Q184,110 186,78 Z",
                  "M214,76 Q222,120 240,140 Q258,170 262,200 L274,198 Q268,164 250,136 Q230,112 226,76 Z",
                  "M198,78 Q196,100 204,118 L212,116 Q206,98 208,78 Z"):
            b += p(d, "#ff7a1f", INK, 2)
        for x, y in ((190, 54), (214, 48), (176, 44), (232, 58)):
            b += p(smooth(ellipse_pts(x, y, 3.5, 3.5, 6)), "#ffd21f")
        b += p("M0,240 L0,222 Q100,212 200,226 Q300,214 400,222 L400,240 Z", "#6b4a2b", INK, SW)
    elif lf == "island":
        b += _sky(grad) + _sun(340, 44) + _cloud(80, 44, 0.8)
        b += f'<rect y="118" width="{W}" height="{H - 118}" fill="{grad([(0, "#3fb0f0"), (1, "#1f74c8")])}"/>'
        b += _waves(130, 230, n=5, seed=1)
        b += p(smooth(ellipse_pts(200, 164, 130, 26, 16)), "#fff3c4", "#ffffff", 6, ' opacity="0.9"')
        b += p("M84,166 Q110,128 200,124 Q290,128 316,166 Q260,182 200,182 Q140,182 84,166 Z", "#f5d27a", INK, SW)
        b += p("M140,160 Q170,146 210,150", "none", "#d8b060", 3)
        b += _palm(190, 160, 1.6, 10) + _palm(250, 162, 1.1, -6)
    elif lf == "desert":
        b += _sky(grad, "#8fd6ff", "#fff2d6") + _sun(320, 46, 26)
        b += p("M0,150 Q80,110 170,140 Q250,118 320,138 Q370,128 400,136 L400,240 L0,240 Z", "#f7d892", INK, SW)
        b += p("M0,190 Q110,150 220,184 Q310,160 400,178 L400,240 L0,240 Z", "#f0c470", INK, SW)
        b += p("M40,170 Q80,156 120,162", "none", "#d9a850", 3) + p("M250,200 Q300,188 350,196", "none", "#d9a850", 3)
        b += emoji("1f335", 90, 160, 64) + emoji("1f335", 330, 196, 48) + emoji("1f42b", 220, 150, 60)
    elif lf == "plains":
        b += _sky(grad) + _cloud(90, 46, 0.9) + _cloud(300, 36, 0.8)
        b += f'<rect y="150" width="{W}" height="{H - 150}" fill="{grad([(0, "#a5e26a"), (1, "#6cc23f")])}"/>'
        b += p(line([(0, 150), (W, 150)]), "none", INK, SW)
        for y in (168, 190, 216):
            b += p(line([(0, y), (W, y)]), "none", "#8fd05a", 3, ' opacity="0.6"')
        for x in (40, 70, 300, 330, 352):
            b += _tree(x, 152, 0.35)
        b += _grass_tufts(rng, 26, 162, 236)
        b += emoji("1f33e", 150, 206, 44) + emoji("1f33e", 250, 214, 40) + emoji("1f404", 200, 176, 40)
    elif lf == "hills":
        b += _sky(grad) + _sun(60, 40) + _cloud(300, 40, 0.8)
        b += p("M0,240 L0,130 Q70,60 150,120 Q210,70 290,110 Q350,80 400,110 L400,240 Z", "#9be36a", INK, SW)
        b += p("M0,240 L0,175 Q90,110 190,170 Q280,120 400,165 L400,240 Z", "#6fcf4a", INK, SW)
        b += p("M0,240 L0,215 Q120,180 240,214 Q320,196 400,212 L400,240 Z", "#55b83a", INK, SW)
        b += p("M240,214 Q200,190 210,170 Q220,150 190,130", "none", "#e8d2a0", 6)
        b += _tree(100, 122, 0.6) + _tree(300, 152, 0.55) + _tree(340, 150, 0.45)
    elif lf == "canyon":
        b += _sky(grad, "#8fd6ff", "#ffeed8")
        b += p("M0,40 L120,52 L140,100 L150,160 L170,240 L0,240 Z", "#d9683a", INK, SW)
        b += p("M400,34 L270,48 L258,100 L246,160 L232,240 L400,240 Z", "#c75a30", INK, SW)
        for y in (70, 100, 130, 160, 190):
            b += p(line([(0, y), (130 + (y - 40) * 0.22, y + 2)]), "none", "#b04a24", 3, ' opacity="0.7"')
            b += p(line([(400, y - 4), (262 - (y - 40) * 0.2, y)]), "none", "#a84420", 3, ' opacity="0.7"')
        b += p("M0,40 L120,52 L124,62 L0,54 Z", "#e8915a", INK, 2) + p("M400,34 L270,48 L268,58 L400,48 Z", "#e07a48", INK, 2)
        b += p("M168,240 Q190,200 196,130 Q198,110 208,110 Q214,130 220,200 Q228,226 236,240 Z", "#3f9ee0", INK, 2)
        b += p("M80,52 L84,40 L88,52 Z", "#3f9a30") + _pine(330, 48, 0.5) + _pine(50, 54, 0.5)
    elif lf == "jungle":
        b += f'<rect width="{W}" height="{H}" fill="{grad([(0, "#9be8a8"), (1, "#2f8a3a")])}"/>'
        for x, y, s in ((30, 170, 1.6), (120, 160, 1.8), (210, 170, 1.5), (300, 158, 1.8), (380, 170, 1.6)):
            b += _palm(x, y + 60, s, rng.uniform(-10, 10))
        b += p("M0,240 L0,200 Q100,184 200,200 Q300,186 400,200 L400,240 Z", "#2f7a30", INK, SW)
        for x in range(20, 400, 60):
            b += p(f"M{x},0 Q{x + 14},40 {x + 4},{60 + (x % 40)}", "none", "#3f9a30", 4)
        b += emoji("1f33f", 70, 206, 56) + emoji("1f33f", 330, 210, 56) + emoji("1f99c", 250, 90, 44) + emoji("1f412", 150, 120, 46)
    elif lf == "marsh":
        b += _sky(grad, "#bfe6ff", "#eef8ff") + _cloud(300, 40, 0.8)
        b += f'<rect y="120" width="{W}" height="{H - 120}" fill="#86b04a"/>'
        b += p(line([(0, 120), (W, 120)]), "none", INK, SW)
        for x, y, rx, ry in ((100, 160, 90, 18), (290, 190, 100, 22), (150, 218, 70, 14), (340, 140, 60, 10)):
            b += p(smooth(ellipse_pts(x, y, rx, ry, 14)), "#5fa8c8", INK, 2.5)
        for x, y in ((80, 158), (120, 162), (300, 194), (260, 186)):
            b += p(f"M{x},{y} m-10,0 a10,6 0 1,0 20,0 a10,6 0 1,0 -20,0 M{x},{y} l10,-2", "#4fae3a", INK, 1.5)
        for i in range(24):
            x = rng.uniform(5, 395)
            y = rng.uniform(130, 236)
            b += _reed(x, y, rng.uniform(26, 46))
        b += emoji("1f438", 200, 178, 34) + emoji("1f986", 330, 140, 32)
    elif lf == "ocean":
        b += _sky(grad) + _sun(330, 40) + _cloud(90, 40, 0.8)
        b += f'<rect y="96" width="{W}" height="{H - 96}" fill="{grad([(0, "#3fa8f0"), (1, "#12569e")])}"/>'
        b += p(line([(0, 96), (W, 96)]), "none", INK, 2)
        for k, y in enumerate((120, 150, 184, 220)):
            amp = 4 + k * 3
            d = f"M{-30 + 17 * k},{y}" + "".join(f" q{14 + k * 4},{-amp * 2} {28 + k * 8},0" for _ in range(10))
            b += p(d, "none", "#ffffff", 3 + k, ' opacity="0.8"')
        b += emoji("26f5", 120, 96, 40) + emoji("1f42c", 280, 150, 60) + emoji("1f433", 60, 200, 50)
    elif lf == "river":
        b += _sky(grad) + _cloud(320, 36, 0.8)
        b += p("M0,110 Q100,86 200,104 Q300,84 400,104 L400,240 L0,240 Z", "#7fd05a", INK, SW)
        b += p("M190,104 Q170,130 210,150 Q260,176 200,204 Q150,226 170,240 L290,240 Q250,222 280,200 Q330,170 250,144 "
               "Q214,128 212,104 Z", "#3f9ee0", INK, SW)
        b += p("M196,120 Q190,136 222,150", "none", "#ffffff", 3, ' opacity="0.7"')
        b += p("M240,200 Q220,212 210,226", "none", "#ffffff", 3, ' opacity="0.7"')
        for x, y, s in ((60, 140, 0.8), (100, 180, 1.0), (330, 150, 0.8), (350, 210, 1.1), (140, 118, 0.5), (280, 118, 0.5)):
            b += _tree(x, y, s)
    elif lf == "waterfall":
        b += _sky(grad) + _cloud(320, 34, 0.7)
        b += p("M0,60 L250,60 L262,70 L262,240 L0,240 Z", "#8a7a6a", INK, SW)
        for y in (100, 140, 180):
            b += p(line([(0, y), (150, y + 6)]), "none", "#6f6254", 3)
        b += p("M0,60 L250,60 L254,52 Q120,40 0,50 Z", "#6fcf4a", INK, 2)
        b += _pine(60, 52, 0.7) + _pine(100, 50, 0.8)
        b += f'<rect x="262" y="190" width="{W - 262}" height="50" fill="#3f9ee0"/>'
        b += p("M160,56 Q200,52 250,58 L256,196 L176,196 Q170,120 160,56 Z", "#bfe9ff", INK, 2.5)
        for x in (180, 196, 212, 228, 242):
            b += p(f"M{x},62 Q{x + 4},130 {x + 2},190", "none", "#ffffff", 3)
        b += p("M140,200 Q170,180 216,186 Q270,176 300,200 Q260,214 216,210 Q170,216 140,200 Z", "#ffffff", "#bfe9ff", 2)
        b += p("M0,240 L0,206 Q100,196 150,204 Q260,214 400,206 L400,240 Z", "#3f9ee0", INK, 2)
        b += _waves(212, 236, n=2, seed=4)
        for x, y in ((150, 190), (300, 192)):
            b += p(smooth(ellipse_pts(x, y, 16, 9, 10)), "#9a9aa6", INK, 2)
    else:
        raise KeyError(lf)
    return b
