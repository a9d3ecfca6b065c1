#!/usr/bin/env python3
"""Writes the pictures of the object panels' small buttons (resources/PICT/<id>.png).

20300 and 20301 are the layer-cycling panel's next-frame button at rest and
pressed, 20302 and 20303 its previous-frame button, 7 x 13: a dark triangle
pointing the way the frame moves, black on a darker grey when pressed.
20282 is the update button of an object-style cell at rest and 20283
pressed, 16 x 16: a round button with a white arrow bending back on itself.
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import write_pictures
from make_setup_pictures import GREY, image


def step(pointing_right, pressed):
    w, h = 7, 13
    mid = h // 2

    def at(x, y):
        # The triangle's tip at one side, its base at the other.
        reach = x if not pointing_right else w - 1 - x
        if abs(y - mid) <= reach and 1 <= y < h - 1:
            return (0, 0, 0) if pressed else (70, 70, 70)
        return (150, 150, 150) if pressed else GREY
    return lambda: image(w, h, at)


def update(pressed):
    size = 16
    c = (size - 1) / 2

    def at(x, y):
        d2 = (x - c) ** 2 + (y - c) ** 2
        if d2 > 7.5 ** 2:
            return GREY
        if d2 > 6.5 ** 2:
            return (40, 40, 40)
        # A white ring open at the top right, with its arrowhead there.
        ring = 3.0 ** 2 <= d2 <= 4.5 ** 2 and not (x > c and y < c)
        head = 8 <= x <= 11 and 3 <= y <= 7 and x - 8 >= y - 4
        if ring or head:
            return (255, 255, 255)
        return (30, 90, 170) if pressed else (60, 130, 220)
    return lambda: image(size, size, at)


PICTURES = {
    20300: step(True, False), 20301: step(True, True),
    20302: step(False, False), 20303: step(False, True),
    20282: update(False), 20283: update(True),
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
