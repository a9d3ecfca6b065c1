#!/usr/bin/env python3
"""Writes the material palette's placeholder pictures (resources/PICT/<id>.png).

20258 to 20263 are the chips beside the palette's six docks, 13 x 13: a
raised square in the slot's own colour with a dark dot in the middle, the
handle the user drags onto the bevel profile.
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import write_pictures
from make_setup_pictures import image

# One colour a slot, so that a chip is told from its neighbours at a glance.
SLOT_COLOURS = [(220, 70, 60), (240, 180, 40), (90, 180, 80), (60, 150, 210), (140, 90, 200), (200, 200, 200)]


def chip(colour):
    def at(x, y):
        if x == 0 or y == 0:
            return (250, 250, 250)
        if x == 12 or y == 12:
            return (70, 70, 70)
        if 5 <= x <= 7 and 5 <= y <= 7:
            return (40, 40, 40)
        return colour
    return lambda: image(13, 13, at)


PICTURES = {20258 + slot: chip(colour) for slot, colour in enumerate(SLOT_COLOURS)}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
