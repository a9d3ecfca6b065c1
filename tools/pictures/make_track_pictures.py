#!/usr/bin/env python3
"""Writes the pictures of the animation window's track area (resources/PICT/<id>.png).

Row buttons, 20 x 20: 20454 and 20455 the visibility button off (an empty
eye socket) and on (an open eye), 20457 to 20459 the solo button's states
(plain, soloed, soloed with every object: a ring, a filled dot, a dot in a
ring), 20452 and 20453 the lock button open and shut, 20466 the camera
track's neutral face, 20460 to 20462 the column headings over them.
Zoom buttons, 25 x 16: 20400 and 20401 zoom out (a minus), 20402 and 20403
zoom in (a plus), 20470 and 20471 zoom to fit (two brackets), each at rest
and pressed. 20424 the resize bar, 1024 x 5; 20427 and 20428 the details
twirl, 10 x 10, pointing right (closed) and down (open).
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import write_pictures
from make_setup_pictures import GREY, image

DARK = (40, 40, 40)
FACE = (226, 226, 226)
PRESSED = (170, 170, 170)


def cell(mark, w=20, h=20, pressed=False):
    """A framed cell; mark(x, y) answers a colour for the drawing or None."""
    def at(x, y):
        if x in (0, w - 1) or y in (0, h - 1):
            return (120, 120, 120)
        drawn = mark(x, y)
        if drawn:
            return drawn
        return PRESSED if pressed else FACE
    return lambda: image(w, h, at)


def eye(open_):
    def mark(x, y):
        d = ((x - 9.5) / 7.0) ** 2 + ((y - 9.5) / 4.0) ** 2
        if 0.75 <= d <= 1.0:
            return DARK
        if open_ and (x - 9.5) ** 2 + (y - 9.5) ** 2 <= 5:
            return DARK
        return None
    return mark


def solo(state):
    def mark(x, y):
        r2 = (x - 9.5) ** 2 + (y - 9.5) ** 2
        if state in (0, 2) and 25 <= r2 <= 36:
            return DARK
        if state == 1 and r2 <= 25:
            return (200, 120, 20)
        if state == 2 and r2 <= 9:
            return (200, 120, 20)
        return None
    return mark


def lock(shut):
    def mark(x, y):
        if 5 <= x <= 14 and 9 <= y <= 15:
            return DARK
        arch_top = 4 if shut else 2
        in_arch = y in range(arch_top, 9) and x in (7, 12) or (y == arch_top and 7 <= x <= 12)
        if in_arch and (shut or x != 12 or y < 6):
            return DARK
        return None
    return mark


def neutral(x, y):
    return (150, 150, 150) if (x - 9.5) ** 2 + (y - 9.5) ** 2 <= 4 else None


def zoom(kind, pressed):
    def mark(x, y):
        across = 8 <= x <= 16 and y == 7
        down = x == 12 and 3 <= y <= 11
        if kind == "out" and across:
            return DARK
        if kind == "in" and (across or down):
            return DARK
        if kind == "fit" and ((x in (6, 18) and 3 <= y <= 12) or (y in (3, 12) and x in (7, 17))):
            return DARK
        return None
    return cell(mark, 25, 16, pressed)


def resize_bar():
    return image(1024, 5, lambda x, y: (150, 150, 150) if y in (0, 4) else GREY)


def twirl(open_):
    def at(x, y):
        inside = (y >= 2 and x - 1 <= (y - 2) and x - 1 <= 8 - (y - 2) and x >= 1 and y <= 8) if not open_ else \
            (x >= 1 and y >= 2 and y - 2 <= x - 1 and y - 2 <= 8 - (x - 1) and x <= 9 and y <= 6)
        return DARK if inside else GREY
    return lambda: image(10, 10, at)


PICTURES = {
    20454: cell(eye(False)), 20455: cell(eye(True)),
    20457: cell(solo(0)), 20458: cell(solo(1)), 20459: cell(solo(2)),
    20452: cell(lock(False)), 20453: cell(lock(True)),
    20466: cell(neutral),
    20460: cell(eye(True), pressed=True), 20461: cell(solo(1), pressed=True), 20462: cell(lock(True), pressed=True),
    20400: zoom("out", False), 20401: zoom("out", True),
    20402: zoom("in", False), 20403: zoom("in", True),
    20470: zoom("fit", False), 20471: zoom("fit", True),
    20424: resize_bar,
    20427: twirl(False), 20428: twirl(True),
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
