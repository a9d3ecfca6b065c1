#!/usr/bin/env python3
"""Writes the material editor's placeholder pictures (resources/PICT/<id>.png).

20269 is the bar under the material bin: a groove across the tab.
20284 is what a map well shows for a host layer: a sheet with a bent
corner over a grid of small squares.
28094, 28095 and 28096 are a map row's movie-options button at rest,
pressed and disabled: a small frame with a right-pointing triangle.
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import write_pictures
from make_setup_pictures import image

GREY = (197, 197, 197)


def separator():
    def at(x, y):
        return [(120, 120, 120), (150, 150, 150), (240, 240, 240), (250, 250, 250), GREY, GREY][y]
    return image(318, 6, at)


def layer_map():
    def at(x, y):
        if x in (2, 34) or y in (2, 29) or (x >= 26 and y <= 10 and x - 26 >= y - 2):
            return (60, 60, 60)
        if 2 < x < 34 and 2 < y < 29:
            return (200, 200, 230) if (x // 6 + y // 6) % 2 else (120, 130, 200)
        return GREY
    return image(37, 32, at)


def options(face, mark):
    def at(x, y):
        if x in (0, 16) or y in (0, 12):
            return (90, 90, 90)
        if 6 <= x <= 11 and abs(y - 6) <= (11 - x) // 2:
            return mark
        return face
    return lambda: image(17, 13, at)


PICTURES = {
    20269: separator,
    20284: layer_map,
    28094: options((225, 225, 225), (40, 40, 40)),
    28095: options((140, 140, 140), (250, 250, 250)),
    28096: options((210, 210, 210), (160, 160, 160)),
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
