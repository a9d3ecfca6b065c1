#!/usr/bin/env python3
"""Writes the pictures of the animation window's pose panes (resources/PICT/<id>.png).

20306 is the spin button beside the pose pane's typed move fields at rest,
14 x 17, 20307 with its upper half pressed and 20308 with its lower half
pressed: an arrow up over an arrow down, the pressed half darker.
20434 to 20437 are the easy pose pane's move pad arms at rest (up, left,
down, right) and 20429 to 20432 the same arms lit, 14 x 14: an arrow
pointing the way the arm moves; 20438 is the pad's centre at rest and 20439
lit: a dot, light on grey or white on blue; 20433 is the centre lit for a
move away from the viewer: a white ring on blue.
20441 and 20440 are the pose pane's action tab at rest and pressed, 20443
and 20442 its visibility tab, 24 x 24: a curved arrow and an eye.
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import write_pictures
from make_setup_pictures import GREY, image

DARK = (60, 60, 60)
LIT = (60, 120, 210)


def edge(x, y, w, h):
    return x == 0 or y == 0 or x == w - 1 or y == h - 1


def spin(pressed):
    # pressed: None, "top" or "bottom".
    w, h = 14, 17
    mid = h // 2

    def at(x, y):
        if edge(x, y, w, h) or y == mid:
            return DARK
        top = y < mid
        down = (pressed == "top" and top) or (pressed == "bottom" and not top)
        face = (120, 120, 120) if down else GREY
        # A triangle in each half, pointing away from the middle.
        if top:
            reach = y - 2
        else:
            reach = h - 3 - y
        if 0 <= reach <= 4 and abs(x - (w - 1) / 2) <= reach:
            return (255, 255, 255) if down else (0, 0, 0)
        return face
    return lambda: image(w, h, at)


def arm(direction, lit):
    size = 14
    c = (size - 1) / 2

    def at(x, y):
        if edge(x, y, size, size):
            return DARK
        # The arrow in the pad's own frame: pointing up, turned for the arm.
        u, v = {"up": (x, y), "down": (x, size - 1 - y), "left": (y, x), "right": (y, size - 1 - x)}[direction]
        head = 3 <= v <= 7 and abs(u - c) <= v - 3
        shaft = 7 < v <= 10 and abs(u - c) <= 1
        if head or shaft:
            return (255, 255, 255) if lit else (0, 0, 0)
        return LIT if lit else GREY
    return lambda: image(size, size, at)


def centre(lit, away=False):
    size = 14
    c = (size - 1) / 2

    def at(x, y):
        if edge(x, y, size, size):
            return DARK
        d2 = (x - c) ** 2 + (y - c) ** 2
        if away:
            if 2.2 ** 2 <= d2 <= 4.2 ** 2:
                return (255, 255, 255)
        elif d2 <= 3.2 ** 2:
            return (255, 255, 255) if lit else (90, 90, 90)
        return LIT if lit else GREY
    return lambda: image(size, size, at)


def tab(mark, pressed):
    size = 24
    c = (size - 1) / 2

    def at(x, y):
        if edge(x, y, size, size):
            return DARK
        d2 = (x - c) ** 2 + (y - c) ** 2
        if mark == "action":
            # Three quarters of a ring with an arrowhead at its open end.
            ring = 5.0 ** 2 <= d2 <= 7.0 ** 2 and not (x > c and y < c)
            head = 12 <= x <= 18 and 4 <= y <= 9 and x - 12 >= y - 4
            on = ring or head
        else:
            # An eye: an almond outline and its pupil.
            almond = abs(y - c) <= 6 * (1 - ((x - c) / 9.5) ** 2) if abs(x - c) < 9.5 else False
            inner = abs(y - c) <= 6 * (1 - ((x - c) / 9.5) ** 2) - 1.5 if abs(x - c) < 8 else False
            on = (almond and not inner) or d2 <= 2.6 ** 2
        if on:
            return (255, 255, 255) if pressed else (0, 0, 0)
        return (110, 110, 110) if pressed else (222, 222, 222)
    return lambda: image(size, size, at)


PICTURES = {
    20306: spin(None), 20307: spin("top"), 20308: spin("bottom"),
    20434: arm("up", False), 20435: arm("left", False), 20436: arm("down", False), 20437: arm("right", False),
    20429: arm("up", True), 20430: arm("left", True), 20431: arm("down", True), 20432: arm("right", True),
    20438: centre(False), 20439: centre(True), 20433: centre(True, away=True),
    20441: tab("action", False), 20440: tab("action", True),
    20443: tab("visibility", False), 20442: tab("visibility", True),
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
