#!/usr/bin/env python3
"""Writes the animation window's placeholder background (resources/PICT/28086.png).

28086 is the top bar behind the mode radios, the preset menus, the
transport and the frame fields, 1920 x 68: the window's grey (197) with a
lighter band for each of the bar's two rows and a groove along its bottom,
where the track area starts. A window wider than the picture shows the grey
beyond it.
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import write_pictures
from make_setup_pictures import GREY, image


def top_bar():
    def at(x, y):
        if y == 66:
            return (120, 120, 120)
        if y == 67:
            return (240, 240, 240)
        if 3 <= y < 33 or 35 <= y < 63:
            return (206, 206, 206)
        return GREY
    return image(1920, 68, at)


PICTURES = {28086: top_bar}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
