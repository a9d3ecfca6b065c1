#!/usr/bin/env python3
"""Writes app/presets/PresetProfileTexts.cpp: the built-in bevel profiles.

Bevel coordinates are percent of the extrusion depth: x moves the face
outline outward, y runs from the front cap (0) to the back cap (100). Every
outline starts at (0, 0) and ends at (0, 100), so that the bevel meets both
caps and the extruded letter stays a closed solid. Straight runs are Linear
pieces (their corners stay sharp); rounds are cubic Bezier pieces.

Run from the root of the tree: python3 tools/presets/make_preset_profiles.py
"""

import math
import os
import random
import sys

OUT = "app/presets/PresetProfileTexts.cpp"


class Outline:
    """One open outline of Linear and Bezier pieces, built from (0, 0) on."""

    def __init__(self, x=0.0, y=0.0):
        self.pieces = []  # (kind, [points]) with the start point included
        self.cur = (float(x), float(y))

    # Straight runs: one Linear piece through every point.
    def line(self, *pts):
        pts = [(float(x), float(y)) for x, y in pts]
        self.pieces.append(("Linear", [self.cur] + pts))
        self.cur = pts[-1]
        return self

    def cubic(self, c1, c2, p):
        self.pieces.append(("Bezier", [self.cur, tuple(map(float, c1)), tuple(map(float, c2)), tuple(map(float, p))]))
        self.cur = tuple(map(float, p))
        return self

    # Elliptic arc about (cx, cy) from angle a0 to a1 (degrees), in pieces of
    # at most a quarter turn; the current point must lie on it at a0.
    def arc(self, cx, cy, rx, ry, a0, a1):
        start = (cx + rx * math.cos(math.radians(a0)), cy + ry * math.sin(math.radians(a0)))
        assert math.dist(start, self.cur) < 0.01, (start, self.cur)
        n = max(1, math.ceil(abs(a1 - a0) / 90.0 - 1e-9))
        step = math.radians(a1 - a0) / n
        k = 4.0 / 3.0 * math.tan(step / 4.0)
        for i in range(n):
            t0 = math.radians(a0) + i * step
            t1 = t0 + step
            p0 = self.cur  # the arc starts exactly where the outline is
            p1 = (cx + rx * math.cos(t1), cy + ry * math.sin(t1))
            c1 = (p0[0] - k * rx * math.sin(t0), p0[1] + k * ry * math.cos(t0))
            c2 = (p1[0] + k * rx * math.sin(t1), p1[1] - k * ry * math.cos(t1))
            self.cubic(c1, c2, p1)
        return self

    # Circular arc from the current point through `mid` to `end`.
    def arc3(self, mid, end):
        (ax, ay), (bx, by), (cx, cy) = self.cur, mid, end
        d = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by))
        ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) + (cx * cx + cy * cy) * (ay - by)) / d
        uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) + (cx * cx + cy * cy) * (bx - ax)) / d
        r = math.hypot(ax - ux, ay - uy)
        a0 = math.degrees(math.atan2(ay - uy, ax - ux))
        am = math.degrees(math.atan2(by - uy, bx - ux))
        a1 = math.degrees(math.atan2(cy - uy, cx - ux))
        # Go the way that passes the middle point.
        def norm(a):
            return a % 360.0
        ccw_mid, ccw_end = norm(am - a0), norm(a1 - a0)
        sweep = ccw_end if ccw_mid < ccw_end else ccw_end - 360.0
        return self.arc(ux, uy, r, r, a0, a0 + sweep)

    # A smooth curve through the points (Catmull-Rom, as cubic pieces).
    def smooth(self, *pts, start_dir=None, end_dir=None):
        pts = [self.cur] + [(float(x), float(y)) for x, y in pts]
        n = len(pts)
        tangents = []
        for i in range(n):
            a, b = pts[max(i - 1, 0)], pts[min(i + 1, n - 1)]
            tangents.append(((b[0] - a[0]) / 2.0, (b[1] - a[1]) / 2.0))
        for i, given in ((0, start_dir), (n - 1, end_dir)):
            if given is not None:
                seg = math.dist(pts[0], pts[1]) if i == 0 else math.dist(pts[-2], pts[-1])
                g = math.hypot(*given)
                tangents[i] = (given[0] / g * seg, given[1] / g * seg)
        for i in range(n - 1):
            p0, p1 = pts[i], pts[i + 1]
            t0, t1 = tangents[i], tangents[i + 1]
            self.cubic((p0[0] + t0[0] / 3, p0[1] + t0[1] / 3), (p1[0] - t1[0] / 3, p1[1] - t1[1] / 3), p1)
        return self

    # A bead: half an ellipse bulging outward from the current point (on the
    # wall x = cur.x) to `length` further back.
    def bead(self, length, out):
        x, y = self.cur
        return self.arc(x, y + length / 2.0, out, length / 2.0, -90, 90)

    # A shallow groove cut inward, from the current point to `width` further
    # along the wall x = cur.x: V-shaped, or a half round.
    def groove(self, width, depth, rounded=False):
        x, y = self.cur
        if rounded:
            return self.arc(x, y + width / 2.0, depth, width / 2.0, -90, -270)
        return self.line((x - depth, y + width / 2.0), (x, y + width))


def v_grooved_arc(o, cx, cy, rx, ry, a0, a1, grooves, depth):
    """An elliptic arc cut by V grooves centred at the given angles (each a
    (centre, half width) pair in degrees, in the arc's direction)."""
    a = a0
    sign = 1 if a1 > a0 else -1
    for centre, half in grooves:
        o.arc(cx, cy, rx, ry, a, centre - sign * half)
        t = math.radians(centre)
        o.line((cx + (rx - depth) * math.cos(t), cy + (ry - depth) * math.sin(t)),
               (cx + rx * math.cos(math.radians(centre + sign * half)),
                cy + ry * math.sin(math.radians(centre + sign * half))))
        a = centre + sign * half
    return o.arc(cx, cy, rx, ry, a, a1)


def lin(*pts):
    # A straight-sided outline through the points, the first being (0, 0).
    assert pts[0] == (0, 0)
    return Outline().line(*pts[1:])


# ----------------------------------------------------------------------------
# The library, in order.

def fins(thickness, count, lengths):
    o = Outline()
    gap = (100.0 - count * thickness) / (count + 1)
    y = 0.0
    for i in range(count):
        y += gap
        o.line((0, y), (lengths[i], y), (lengths[i], y + thickness), (0, y + thickness))
        y += thickness
    return o.line((0, 100))


def pleats(n, amplitude):
    pts = []
    for i in range(1, 2 * n + 1):
        pts.append((amplitude if i % 2 else 0, 100.0 * i / (2 * n)))
    return Outline().line(*pts)


def chisel(lip):
    # A single ridge set near the front, as a chisel's blade, on a flat lip.
    if not lip:
        return lin((0, 0), (22, 30), (0, 100))
    return lin((0, 0), (lip, 0), (lip + 22, 30), (lip, 100), (0, 100))


def scallops(tips, height):
    o = Outline()
    ys = [100.0 * (i + 1) / (tips + 1) for i in range(tips)]
    prev = (0.0, 0.0)
    for y in ys + [100.0]:
        x = height if y < 100 else 0.0
        # A concave arc between the points, sagging inward by 18% of its chord;
        # less at the caps, so that the first and last arcs leave and meet the
        # caps' edges without dipping into the letter.
        mx, my = (prev[0] + x) / 2.0, (prev[1] + y) / 2.0
        dx, dy = x - prev[0], y - prev[1]
        chord = math.hypot(dx, dy)
        sag = (0.18 if 0 < y < 100 and prev[1] > 0 else 0.12) * chord
        o.arc3((mx - dy / chord * sag, my + dx / chord * sag), (x, y))
        prev = (x, y)
    return o


def star(points, height, base, tilt=0.0):
    # Spikes with hollow flanks standing on a wall at x = base.
    o = Outline().line((base, 0))
    width = 100.0 / points
    for i in range(points):
        y0 = i * width
        tip = (base + height, y0 + width / 2.0 - tilt)
        o.cubic((base + height * 0.2, y0 + width * 0.35), (tip[0] - height * 0.35, tip[1] - width * 0.05), tip)
        end = (base, y0 + width)
        o.cubic((tip[0] - height * 0.35, tip[1] + width * 0.05), (base + height * 0.2, y0 + width * 0.65), end)
    return o.line((0, 100))


def semicircle_striped(stripes, depth):
    cx, rx, ry = 0.0, 30.0, 50.0
    grooves = [(-90 + 180.0 * (i + 1) / (stripes + 1), 4.0) for i in range(stripes)]
    return v_grooved_arc(Outline(), cx, 50.0, rx, ry, -90, 90, grooves, depth)


def corrugated():
    o = Outline().line((4, 4))
    y, up = 4.0, True
    step = 92.0 / 12
    for i in range(12):
        x0, x1 = (4.0, 12.0) if up else (12.0, 4.0)
        o.cubic((x0, y + step / 3), (x1, y + 2 * step / 3), (x1, y + step))
        y += step
        up = not up
    return o.line((0, 100))


def wavey():
    o = Outline()
    # Three whole waves about x = 10 with a swing of 8, entering and leaving
    # through the caps' edges.
    o.smooth((10, 8), (17, 20), (10, 33), (3, 46), (10, 58), (17, 70), (10, 83), (3, 93), (0, 100),
             start_dir=(1, 0.6), end_dir=(-0.5, 1))
    return o


def thrashed():
    rng = random.Random(7)
    pts = [(6, 2)]
    y = 2.0
    while y < 92:
        y += rng.uniform(3, 7)
        pts.append((rng.uniform(4, 20), min(y, 94.0)))
    pts += [(8, 97), (0, 100)]
    return Outline().line(*pts)


def wacko():
    return Outline().smooth((14, 6), (6, 18), (24, 30), (10, 42), (4, 55), (30, 62), (18, 74), (26, 86), (8, 92),
                            (0, 100), start_dir=(1, 0.2), end_dir=(-1, 0.6))


def heart(clip=None):
    # The classic heart curve turned so that its point faces outward and its
    # notch the letter; the run from the line x0 round the point to x0 again
    # (over both lobes) is scaled to span the depth.
    def at(deg):
        t = math.radians(deg)
        hx = 16 * math.sin(t) ** 3
        hy = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        return (-hy, hx)

    x0 = -9.0
    lo, hi = 180, 180
    while at(lo - 1)[0] > x0:
        lo -= 1
    while at(hi + 1)[0] > x0:
        hi += 1
    pts = [at(d) for d in range(lo, hi + 1, 6)]
    if (hi - lo) % 6:
        pts.append(at(hi))
    if pts[0][1] > pts[-1][1]:
        pts.reverse()
    y_lo, y_hi = pts[0][1], pts[-1][1]
    scale = 100.0 / (y_hi - y_lo)
    mapped = [((p[0] - pts[0][0]) * scale * 0.5, (p[1] - y_lo) * scale) for p in pts]
    mapped[0], mapped[-1] = (0.0, 0.0), (0.0, 100.0)
    tip = max(range(len(mapped)), key=lambda k: mapped[k][0])
    o = Outline()
    if clip is None:
        # The point stays sharp: the curve breaks there.
        o.smooth(*mapped[1 : tip + 1])
        return o.smooth(*mapped[tip + 1 :])
    front = [p for p in mapped[1:tip] if p[0] < clip]
    back = [p for p in mapped[tip + 1 :] if p[0] < clip]
    o.smooth(*front)
    o.line((clip, front[-1][1] + 3), (clip, back[0][1] - 3), back[0])
    return o.smooth(*back[1:])


def build_library():
    lib = []

    def add(name, outline):
        lib.append((name, outline))

    add("Basic, Flat Sides", lin((0, 0), (0, 100)))
    add("Basic, Highlight Edges", lin((0, 0), (3, 3), (3, 97), (0, 100)))
    add("Bead, Double Edge", Outline().bead(16, 8).line((0, 84)).bead(16, 8))
    add("Bead, Medium", Outline().bead(26, 13).line((0, 100)))
    add("Bead, Small", Outline().bead(14, 7).line((0, 100)))
    add("Bevel, Small Front", lin((0, 0), (8, 8), (8, 100), (0, 100)))
    add("Bevel, Small", lin((0, 0), (8, 8), (8, 92), (0, 100)))
    add("Bevel, Medium Front", lin((0, 0), (17.5, 17.5), (17.5, 100), (0, 100)))
    add("Bevel, Medium", lin((0, 0), (17.5, 17.5), (17.5, 82.5), (0, 100)))
    add("Bevel, Large Front", lin((0, 0), (30, 30), (30, 100), (0, 100)))
    add("Bevel, Large", lin((0, 0), (30, 30), (30, 70), (0, 100)))
    add("Bevel, Power", lin((0, 0), (38, 44), (38, 56), (0, 100)))
    o = Outline()
    # Two V grooves across each face of the deep bevel.
    for a, b in (((0, 0), (38, 44)), ((38, 56), (0, 100))):
        if a != (0, 0):
            o.line(a)
        dx, dy = b[0] - a[0], b[1] - a[1]
        length = math.hypot(dx, dy)
        nx, ny = -dy / length, dx / length  # towards the letter
        pts = []
        for t in (0.3, 0.6):
            for s, d in ((t - 0.05, 0), (t, 4), (t + 0.05, 0)):
                pts.append((a[0] + dx * s + nx * d, a[1] + dy * s + ny * d))
        o.line(*pts, b)
    add("Bevel, Power Grooves", o)
    add("Bevel, Flat", lin((0, 0), (28, 9), (28, 91), (0, 100)))
    add("Bevel, Flatter", lin((0, 0), (32, 4), (32, 96), (0, 100)))
    add("Bevel with In-Point", lin((0, 0), (20, 20), (20, 35), (9, 50), (20, 65), (20, 80), (0, 100)))
    add("Bevel with Point", lin((0, 0), (17.5, 17.5), (17.5, 35), (32, 50), (17.5, 65), (17.5, 82.5), (0, 100)))
    add("Bevel with Scoop", Outline().line((20, 20)).arc3((9, 50), (20, 80)).line((0, 100)))
    # Bowls: the rim stands forward of the face, so the face sits in a dish.
    add("Bowl, Crescent", Outline().arc3((15, -3.5), (30, -14)).arc3((40, 45), (0, 100)))
    add("Bowl, L", Outline().arc(0, -20, 24, 20, 90, 0).line((34, -20), (34, 100), (0, 100)))
    add("Bowl, T", Outline().arc(0, -18, 18, 18, 90, 0).line((40, -18), (40, -8), (26, -8), (26, 100), (0, 100)))
    add("Bulb, Holiday", Outline().smooth((5, 10), (22, 30), (30, 48), (22, 70), (0, 100),
                                          start_dir=(0.5, 1), end_dir=(-0.6, 1)))
    add("Bulb, Light", Outline().line((6, 4)).arc3((32, 38), (10, 72))
        .line((10, 76), (13, 79), (10, 82), (13, 85), (10, 88), (13, 91), (10, 94), (0, 100)))
    add("Chiseled", chisel(0))
    add("Chiseled, Beveled", lin((0, 0), (6, 2), (22, 30), (6, 96), (0, 100)))
    add("Chiseled, Double", lin((0, 0), (18, 22), (6, 50), (18, 72), (0, 100)))
    add("Chiseled, Small Lip", chisel(4))
    add("Chiseled, Medium Lip", chisel(9))
    add("Chiseled, Large Lip", chisel(15))
    add("Chiseled, Rounded", Outline().line((16.5, 22.5)).cubic((19.8, 27), (21.12, 32.8), (19.8, 37)).line((0, 100)))
    add("Chiseled, Steps", lin((0, 0), (6, 0), (6, 8), (12, 8), (12, 16), (18, 16), (18, 24), (22, 24), (22, 40),
                               (16, 40), (16, 55), (10, 55), (10, 70), (5, 70), (5, 85), (0, 85), (0, 100)))
    add("Circle, Rim", Outline().line((10, 0), (10, 6)).arc3((26, 50), (10, 94)).line((10, 100), (0, 100)))
    add("Circle, Shallow", Outline().arc3((20, 50), (0, 100)))
    add("Circle, Shallow Flanged", Outline().line((26, 0), (26, 4), (2, 4)).arc3((20, 50), (2, 96))
        .line((26, 96), (26, 100), (0, 100)))
    add("Circle, Shallow Scooped", Outline().arc(12, 0, 12, 12, 180, 90).arc3((26, 50), (12, 88))
        .arc(12, 100, 12, 12, 270, 180))
    add("Constructionist 1", lin((0, 0), (10, 0), (10, 10), (20, 20), (20, 40), (12, 40), (12, 60), (20, 60), (20, 80),
                                 (10, 90), (10, 100), (0, 100)))
    add("Constructionist 2", lin((0, 0), (14, 14), (14, 30), (24, 30), (24, 38), (8, 38), (8, 62), (24, 62), (24, 70),
                                 (14, 70), (14, 86), (0, 100)))
    add("Corrugated", corrugated())
    add("Deco 1", lin((0, 0), (6, 0), (6, 10), (12, 10), (12, 20), (18, 20), (18, 80), (12, 80), (12, 90), (6, 90),
                      (6, 100), (0, 100)))
    add("Deco 2", Outline().bead(14, 7).line((12, 28), (12, 36)).groove(8, 5, rounded=True).line((12, 72), (0, 86))
        .bead(14, 7))
    add("Fins, Thin", fins(2, 5, [28] * 5))
    add("Fins, Thin Stepped", fins(2, 5, [10, 16, 22, 28, 34]))
    add("Fins, Medium", fins(6, 4, [28] * 4))
    add("Fins, Medium Stepped", fins(6, 4, [12, 20, 28, 36]))
    add("Fins, Large", fins(12, 3, [30] * 3))
    add("Fins, Large Stepped", fins(12, 3, [14, 24, 34]))
    add("Flare, Curved", Outline().cubic((2, 45), (12, 85), (36, 100)).line((0, 100)))
    add("Flare, Straight", lin((0, 0), (36, 100), (0, 100)))
    o = Outline().line((10, 10), (10, 24))
    for _ in range(4):
        o.groove(8, 6).line((o.cur[0], o.cur[1] + 8))
    add("Grooves, Beveled", o.line((10, 90), (0, 100)))
    o = Outline().line((8, 8), (8, 16))
    for _ in range(6):
        o.groove(4, 3, rounded=True).line((8, o.cur[1] + 7))
    add("Grooves, Small", o.line((8, 92), (0, 100)))
    o = Outline().line((14, 14), (14, 18))
    for _ in range(3):
        o.groove(14, 9, rounded=True).line((14, o.cur[1] + 8))
    add("Grooves, Large", o.line((14, 86), (0, 100)))
    o = Outline().line((12, 0), (12, 18))
    for _ in range(3):
        o.line((6, o.cur[1]), (6, o.cur[1] + 10), (12, o.cur[1] + 10), (12, o.cur[1] + 16))
    add("Grooves, 3 Inlaid", o.line((12, 100), (0, 100)))
    add("Halo", Outline().line((0, 42), (28, 42)).arc(28, 50, 8, 8, -90, 90).line((0, 58), (0, 100)))
    add("Heart", heart())
    add("Heart, Clipped", heart(clip=30))
    # Outlines: a rim standing forward of the face round the letter.
    add("Outline", lin((0, 0), (0, -10), (6, -10), (6, 100), (0, 100)))
    add("Outline, Box", lin((0, 0), (6, 0), (6, -10), (14, -10), (14, 100), (0, 100)))
    add("Outline, Pressed Box", lin((0, 0), (4, 5), (9, 5), (9, -8), (17, -8), (17, 100), (0, 100)))
    add("Outline, Rounded Box", Outline().line((6, 0), (6, -6)).arc(10.5, -6, 4.5, 5, 180, 360)
        .line((15, 100), (0, 100)))
    add("Pipe, Full", Outline().arc(0, 50, 50, 50, -90, 90))
    add("Piping, Small", Outline().line((0, 43)).arc(4, 50, 8.06, 8.06, -119.7, 119.7).line((0, 100)))
    add("Piping, Large", Outline().line((0, 34)).arc(10, 50, 18.87, 18.87, -122.0, 122.0).line((0, 100)))
    add("Pleats, 2", pleats(2, 20))
    add("Pleats, 3", pleats(3, 16))
    add("Pleats, 4", pleats(4, 13))
    add("Pleats, 10", pleats(10, 5))
    add("Point, Small", lin((0, 0), (0, 40), (9, 50), (0, 60), (0, 100)))
    add("Point, Medium", lin((0, 0), (0, 28), (18, 50), (0, 72), (0, 100)))
    add("Point, Wide", lin((0, 0), (0, 10), (24, 50), (0, 90), (0, 100)))
    add("Point, Full", lin((0, 0), (30, 50), (0, 100)))
    add("Round & Grooved",
        v_grooved_arc(Outline(), 0, 50, 26, 50, -90, 90, [(-40, 5), (0, 5), (40, 5)], 4))
    add("Round Edges, Small", Outline().arc(0, 8, 8, 8, -90, 0).line((8, 92)).arc(0, 92, 8, 8, 0, 90))
    add("Round Edges, Large", Outline().arc(0, 20, 20, 20, -90, 0).line((20, 80)).arc(0, 80, 20, 20, 0, 90))
    o = Outline().arc(0, 12, 12, 12, -90, 0).line((12, 26))
    for _ in range(3):
        o.groove(8, 5).line((12, o.cur[1] + 8))
    add("Round Edges + 3 Grooves", o.line((12, 88)).arc(0, 88, 12, 12, 0, 90))
    add("Round, Bubble Rims", Outline().bead(14, 7).arc3((22, 50), (0, 86)).bead(14, 7))
    add("Round, Bumper", Outline().line((6, 6), (6, 25)).arc(6, 50, 24, 25, -90, 90).line((6, 94), (0, 100)))
    add("Round, Butterfly Rims", Outline().cubic((8, -4), (18, -10), (28, -12)).cubic((22, 0), (14, 8), (10, 16))
        .arc3((22, 50), (10, 84)).cubic((14, 92), (22, 100), (28, 112)).cubic((18, 110), (8, 104), (0, 100)))
    add("Round, Double", Outline().arc3((16, 25), (0, 50)).arc3((16, 75), (0, 100)))
    add("Round, Half", Outline().arc(0, 50, 24, 50, -90, 0).line((24, 100), (0, 100)))
    add("Round, Mushroom Cap", Outline().cubic((14, -2), (34, 8), (34, 24)).cubic((34, 36), (20, 38), (10, 40))
        .line((10, 100), (0, 100)))
    add("Round, Quarter", Outline().arc(0, 100, 30, 100, -90, 0).line((0, 100)))
    add("Scallops, 2 Point", scallops(2, 20))
    add("Scallops, 3 Point", scallops(3, 16))
    add("Scoop, Full", Outline().line((26, 0)).arc3((6, 50), (26, 100)).line((0, 100)))
    add("Scoop, Half", Outline().line((26, 0)).arc3((12, 25), (26, 50)).line((26, 100), (0, 100)))
    add("Semicircle", Outline().arc(0, 50, 30, 50, -90, 90))
    add("Semicircle, 4 Stripe", semicircle_striped(4, 3))
    add("Semicircle, 6 Stripe", semicircle_striped(6, 3))
    add("Semicircle, Grooved", v_grooved_arc(Outline(), 0, 50, 30, 50, -90, 90, [(0, 9)], 10))
    add("Semicircle, Scooped", Outline().arc(9, 0, 9, 9, 180, 90).arc(9, 50, 21, 41, -90, 90)
        .arc(9, 100, 9, 9, 270, 180))
    add("Shrinkwrap", Outline().arc(0, 4, 4, 4, -90, 0).arc3((7, 50), (4, 96)).arc(0, 96, 4, 4, 0, 90))
    add("Star, Overhang", Outline().cubic((10, -2), (22, -8), (34, -16)).cubic((24, -4), (14, 10), (10, 24))
        .line((10, 100), (0, 100)))
    add("Star, Overhanging", star(3, 26, 8, tilt=10))
    add("Star, Shallow", star(4, 12, 6))
    add("Star, Sharp", star(3, 32, 6))
    add("Steps", lin((0, 0), (0, 20), (8, 20), (8, 40), (16, 40), (16, 60), (24, 60), (24, 80), (32, 80), (32, 100),
                     (0, 100)))
    add("Thrashed", thrashed())
    o = Outline().line((2, 4))
    for i in range(12):
        y = 4 + i * 7.5
        o.line((8, y + 2.5), (8, y + 4), (2, y + 6.5), (2, y + 7.5))
    add("Threads", o.line((0, 100)))
    add("Tiers, Beveled", lin((0, 0), (6, 6), (6, 30), (14, 38), (14, 62), (22, 70), (22, 100), (0, 100)))
    add("Tiers, Rounded", Outline().arc(0, 6, 6, 6, -90, 0).line((6, 30)).arc(6, 38, 8, 8, -90, 0).line((14, 62))
        .arc(14, 70, 8, 8, -90, 0).line((22, 100), (0, 100)))
    add("Tongue, Beveled", lin((0, 0), (0, 35), (14, 35), (20, 41), (20, 59), (14, 65), (0, 65), (0, 100)))
    add("Tongue, Small", Outline().line((0, 40), (10, 40)).arc(10, 50, 10, 10, -90, 90).line((0, 60), (0, 100)))
    add("Tongue, Large", Outline().line((0, 25), (16, 25)).arc(16, 50, 22, 25, -90, 90).line((0, 75), (0, 100)))
    add("VexCave", Outline().cubic((14, 0), (24, 12), (22, 30)).cubic((20, 50), (4, 60), (4, 80))
        .cubic((4, 90), (2, 96), (0, 100)))
    add("VexCave, Pouting", Outline().cubic((10, -6), (24, -8), (28, -4)).cubic((30, 2), (22, 12), (14, 20))
        .cubic((6, 30), (4, 60), (4, 80)).cubic((4, 90), (2, 96), (0, 100)))
    add("Wacko", wacko())
    add("Wavey", wavey())
    return lib


# ----------------------------------------------------------------------------
# Checks and output.

def check(name, outline):
    pieces = outline.pieces
    assert pieces, name
    first, last = pieces[0][1][0], pieces[-1][1][-1]
    assert first == (0.0, 0.0), (name, first)
    assert abs(last[0]) < 1e-9 and abs(last[1] - 100) < 1e-9, (name, last)
    points = []
    for kind, pts in pieces:
        assert len(pts) >= 2, name
        assert kind == "Linear" or len(pts) == 4, name
        if points:
            assert math.dist(points[-1], pts[0]) < 1e-9, (name, points[-1], pts[0])
        points += pts if not points else pts[1:]
    # No piece of no length, and no straight run turning straight back on itself
    # (the sweep cannot tell which way such a corner faces).
    for kind, pts in pieces:
        assert math.dist(pts[0], pts[-1]) > 1e-6 or kind == "Bezier", name
        if kind == "Linear":
            for a, b, c in zip(pts, pts[1:], pts[2:]):
                u, v = (b[0] - a[0], b[1] - a[1]), (c[0] - b[0], c[1] - b[1])
                assert math.hypot(*u) > 1e-6 and math.hypot(*v) > 1e-6, (name, a, b, c)
                cos = (u[0] * v[0] + u[1] * v[1]) / math.hypot(*u) / math.hypot(*v)
                assert cos > -0.999, (name, a, b, c)
    assert len(pieces) <= 48, (name, len(pieces))


def fmt(v):
    v = round(v, 6)
    return "%f" % (0.0 if v == 0 else v)


def emit(lib):
    lines = []
    for name, outline in lib:
        lines += [" begin ProfileI", '  name \\"%s\\"' % name, '  filename \\",0,0\\"', '  layer \\"\\"',
                  "  begin InputProfile2", "   begin CompositeCurve2", "    closed 0"]
        n = len(outline.pieces)
        for i, (kind, pts) in enumerate(outline.pieces):
            lines += ["    begin Curve2", "     type " + kind]
            lines += ["     p %s %s" % (fmt(x), fmt(y)) for x, y in pts]
            lines += ["     attachedHead %d" % (1 if i > 0 else 0), "     attachedTail %d" % (1 if i < n - 1 else 0),
                      "     closed 0", "    end Curve2"]
        lines += ["   end CompositeCurve2", "  end InputProfile2", " end ProfileI"]
    # Indented as the stream's writer indents its blocks.
    body = "\n".join('    %s"%s",' % (line[: len(line) - len(line.lstrip())], line.strip()) for line in lines)
    return (
        "// The built-in bevel profiles of the presets scene, in library order.\n"
        "// Generated by tools/presets/make_preset_profiles.py: edit that and run it again.\n"
        '#include "app/presets/PresetTexts.h"\n\n'
        "// clang-format off\n"
        "const char* const presetProfiles[] = {\n" + body + "\n    nullptr};\n"
        "// clang-format on\n")


def main():
    lib = build_library()
    for name, outline in lib:
        check(name, outline)
    assert len(lib) == 107, len(lib)
    assert len({name for name, _ in lib}) == 107
    root = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
    with open(os.path.join(root, OUT), "w") as f:
        f.write(emit(lib))
    print("wrote %d profiles to %s" % (len(lib), OUT), file=sys.stderr)


if __name__ == "__main__":
    main()
