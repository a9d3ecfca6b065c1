#!/usr/bin/env python3
"""Writes the Set-Up window's placeholder pictures (resources/PICT/<id>.png).

28083, 28084 and 28085 are the backgrounds of the preview, bottom and
right panes: the window's grey (197) with a lighter band where the check
boxes and tab strips sit, and a groove along the bottom pane's top. A pane
larger than its picture shows the grey beyond it.
20236 to 20238 are the object-group tab strip with its first, second and
third tab chosen (tabs 51, 70 and 58 wide), 20239 and 20240 the light-group
strip (49 and 143): the chosen tab light and raised, the others darker.
20426 is the resize grip at rest and 20425 pressed: three diagonal ridges.
20463 is the preview's offline-camera label, 128 x 16: "OFFLINE CAMERA" in
light letters on black (the preview adds it to the picture, so black shows
nothing). 21023 is the help window's picture, 633 x 376: the window's grey
with a darker frame and a band for each area of the Set-Up window.
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import png, write_pictures

GREY = (197, 197, 197)


def image(w, h, colour_at):
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            row += bytes(colour_at(x, y))
        rows.append(bytes(row))
    return w, h, b"".join(rows)


def band(w, h, band_height):
    return lambda: image(w, h, lambda x, y: (214, 214, 214) if y < band_height else GREY)


def bottom_pane():
    def at(x, y):
        if y == 0:
            return (120, 120, 120)
        if y == 1:
            return (240, 240, 240)
        return GREY
    return image(628, 210, at)


def strip(widths, chosen):
    edges = []
    left = 0
    for w in widths:
        edges.append((left, left + w))
        left += w

    def at(x, y):
        for i, (l, r) in enumerate(edges):
            if l <= x < r:
                if x == l or x == r - 1 or y == 0:
                    return (90, 90, 90)
                if i == chosen:
                    return (236, 236, 236)
                return (170, 170, 170) if y > 1 else (150, 150, 150)
        return GREY
    return lambda: image(sum(widths), 15, at)


def grip(pressed):
    def at(x, y):
        d = x + y
        if d >= 14 and d % 4 == 2:
            return (60, 60, 60) if pressed else (110, 110, 110)
        if d >= 14 and d % 4 == 3:
            return (250, 250, 250)
        return (150, 150, 150) if pressed else GREY
    return lambda: image(16, 16, at)


# A five-by-seven letter a row of five bits, top row first.
LETTERS = {
    "O": [14, 17, 17, 17, 17, 17, 14], "F": [31, 16, 16, 30, 16, 16, 16], "L": [16, 16, 16, 16, 16, 16, 31],
    "I": [14, 4, 4, 4, 4, 4, 14], "N": [17, 25, 21, 19, 17, 17, 17], "E": [31, 16, 16, 30, 16, 16, 31],
    "C": [14, 17, 16, 16, 16, 17, 14], "A": [14, 17, 17, 31, 17, 17, 17], "M": [17, 27, 21, 21, 17, 17, 17],
    "R": [30, 17, 17, 30, 20, 18, 17], " ": [0] * 7,
}


def offline_label():
    text = "OFFLINE CAMERA"
    w, h = 128, 16
    left = (w - 6 * len(text) + 1) // 2

    def at(x, y):
        i, col = divmod(x - left, 6)
        row = y - 4
        if 0 <= i < len(text) and col < 5 and 0 <= row < 7 and LETTERS[text[i]][row] >> (4 - col) & 1:
            return (255, 235, 235)
        return (0, 0, 0)
    return image(w, h, at)


def help_picture():
    w, h = 633, 376

    def at(x, y):
        if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
            return (90, 90, 90)
        if 20 <= x < 400 and 20 <= y < 220:
            return (120, 130, 150) if x in (20, 399) or y in (20, 219) else (170, 180, 200)
        if 20 <= x < 400 and 236 <= y < 356:
            return (150, 150, 150) if x in (20, 399) or y in (236, 355) else (214, 214, 214)
        if 416 <= x < 613 and 20 <= y < 356:
            return (150, 150, 150) if x in (416, 612) or y in (20, 355) else (230, 230, 230)
        return GREY
    return image(w, h, at)


OBJECT_TABS = [51, 70, 58]
LIGHT_TABS = [49, 143]
PICTURES = {
    28083: band(1920, 24, 23),
    28084: bottom_pane,
    28085: band(316, 21, 19),
    20236: strip(OBJECT_TABS, 0), 20237: strip(OBJECT_TABS, 1), 20238: strip(OBJECT_TABS, 2),
    20239: strip(LIGHT_TABS, 0), 20240: strip(LIGHT_TABS, 1),
    20425: grip(True), 20426: grip(False),
    20463: offline_label, 21023: help_picture,
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
