"""Smooth outlines from a few points: closed and open Catmull-Rom curves and tapered tubes.

A tube follows a centre line with a radius above and below it, so a neck, body and tail come
out as one organic silhouette without hand-written Bezier handles.
"""
import math

INK = "#2b2d42"


def _f(v):
    return f"{v:.1f}"


def smooth(pts, closed=True, k=1.0):
    """Catmull-Rom curve through pts as an SVG path."""
    n = len(pts)
    if n < 3:
        return "M" + " L".join(f"{_f(x)},{_f(y)}" for x, y in pts) + (" Z" if closed else "")

    def p(i):
        if closed:
            return pts[i % n]
        return pts[max(0, min(n - 1, i))]

    d = f"M{_f(pts[0][0])},{_f(pts[0][1])}"
    last = n if closed else n - 1
    for i in range(last):
        p0, p1, p2, p3 = p(i - 1), p(i), p(i + 1), p(i + 2)
        c1 = (p1[0] + (p2[0] - p0[0]) * k / 6, p1[1] + (p2[1] - p0[1]) * k / 6)
        c2 = (p2[0] - (p3[0] - p1[0]) * k / 6, p2[1] - (p3[1] - p1[1]) * k / 6)
        d += f" C{_f(c1[0])},{_f(c1[1])} {_f(c2[0])},{_f(c2[1])} {_f(p2[0])},{_f(p2[1])}"
    return d + (" Z" if closed else "")


def normals(center):
    out = []
    n = len(center)
    for i in range(n):
        a = center[max(0, i - 1)]
        b = center[min(n - 1, i + 1)]
        dx, dy = b[0] - a[0], b[1] - a[1]
        ln = math.hypot(dx, dy) or 1
        out.append((dy / ln, -dx / ln))  # left of the direction: "up" when heading right
    return out


def tube_points(center, ru, rd=None, cap_start=False, cap_end=True):
    """Outline points of a tube: radius ru on the left (up) side, rd on the right (down) side."""
    rd = ru if rd is None else rd
    ns = normals(center)
    up = [(x + nx * r, y + ny * r) for (x, y), (nx, ny), r in zip(center, ns, ru)]
    dn = [(x - nx * r, y - ny * r) for (x, y), (nx, ny), r in zip(center, ns, rd)]
    pts = list(up)
    if cap_end:
        (x, y), (nx, ny) = center[-1], ns[-1]
        r = (ru[-1] + rd[-1]) / 2
        pts.append((x - ny * r * 0.9, y + nx * r * 0.9))
    pts += dn[::-1]
    if cap_start:
        (x, y), (nx, ny) = center[0], ns[0]
        r = (ru[0] + rd[0]) / 2
        pts.append((x + ny * r * 0.9, y - nx * r * 0.9))
    return pts


def tube(center, ru, rd=None, cap_start=False, cap_end=True):
    return smooth(tube_points(center, ru, rd, cap_start, cap_end))


def ellipse_pts(cx, cy, rx, ry, n=12, rot=0.0):
    a0 = math.radians(rot)
    out = []
    for i in range(n):
        t = 2 * math.pi * i / n
        x, y = rx * math.cos(t), ry * math.sin(t)
        out.append((cx + x * math.cos(a0) - y * math.sin(a0), cy + x * math.sin(a0) + y * math.cos(a0)))
    return out


def along(pts, t):
    """Point and unit direction at fraction t of a polyline's length."""
    segs = [(a, b, math.dist(a, b)) for a, b in zip(pts, pts[1:])]
    total = sum(s[2] for s in segs) or 1
    want = t * total
    for a, b, ln in segs:
        if want <= ln or (a, b, ln) == segs[-1]:
            u = 0 if ln == 0 else min(1, want / ln)
            dx, dy = (b[0] - a[0]) / (ln or 1), (b[1] - a[1]) / (ln or 1)
            return (a[0] + (b[0] - a[0]) * u, a[1] + (b[1] - a[1]) * u), (dx, dy)
        want -= ln
    return pts[-1], (1, 0)


def lerp(a, b, t):
    return a + (b - a) * t


def merged(paths, fill, sw=5, stroke=INK, extra=""):
    """Shapes drawn as one silhouette: an outline pass under a fill pass, so overlaps show no seam."""
    under = "".join(f'<path d="{d}"/>' for d in paths)
    over = "".join(f'<path d="{d}"/>' for d in paths)
    return (f'<g fill="{stroke}" stroke="{stroke}" stroke-width="{sw * 2:.1f}" stroke-linejoin="round">{under}</g>'
            f'<g fill="{fill}"{extra}>{over}</g>')


def p(d, fill, stroke=INK, sw=0, extra=""):
    st = f' stroke="{stroke}" stroke-width="{sw:.1f}" stroke-linejoin="round" stroke-linecap="round"' if sw else ""
    return f'<path d="{d}" fill="{fill}"{st}{extra}/>'


def shade(hexcol, f):
    r, g, b = (int(hexcol[i:i + 2], 16) for i in (1, 3, 5))
    if f >= 0:
        r, g, b = (int(c + (255 - c) * f) for c in (r, g, b))
    else:
        r, g, b = (int(c * (1 + f)) for c in (r, g, b))
    return f"#{r:02x}{g:02x}{b:02x}"


def line(pts):
    return "M" + " L".join(f"{_f(x)},{_f(y)}" for x, y in pts)
