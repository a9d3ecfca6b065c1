#!/usr/bin/env python3
"""Writes the tabs of the animation window's path action and transition
visibility panes (resources/PICT/<id>.png).

Each is 24 x 24: a dark frame open at the bottom around a face, light grey
when the tab is off and white when it is on (the tab in front). 20445 off
and 20444 on is the action tab, marked with a curved arrow; 20447 off and
20446 on is the visibility tab, marked with an eye.
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import write_pictures
from make_setup_pictures import image

SIZE = 24
C = (SIZE - 1) / 2


def arrow(x, y):
    # Three quarters of a ring with its head at the open end.
    d2 = (x - C) ** 2 + (y - C) ** 2
    ring = 4.5 ** 2 <= d2 <= 6.5 ** 2 and not (x > C and y < C)
    head = 13 <= x <= 18 and 4 <= y <= 9 and (x - 13) >= (y - 4)
    return ring or head


def eye(x, y):
    # An almond outline around a round pupil.
    dx, dy = (x - C) / 8.5, (y - C) / 5.0
    outline = 0.75 <= dx * dx + dy * dy <= 1.05
    pupil = (x - C) ** 2 + (y - C) ** 2 <= 2.6 ** 2
    return outline or pupil


def tab(mark, on):
    def at(x, y):
        if x in (0, SIZE - 1) or y == 0:
            return (60, 60, 60)
        if mark(x, y):
            return (20, 20, 20) if on else (90, 90, 90)
        return (255, 255, 255) if on else (190, 190, 190)
    return lambda: image(SIZE, SIZE, at)


PICTURES = {
    20445: tab(arrow, False), 20444: tab(arrow, True),
    20447: tab(eye, False), 20446: tab(eye, True),
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
