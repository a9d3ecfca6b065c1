#!/usr/bin/env python3
"""Writes the viewer toolbars' placeholder pictures (resources/PICT/<id>.png).

Each is a 24 x 22 button: a dark frame around a face in the button's own
hue (light when off, dark when on or pressed, greyed when disabled) with a
small mark in the middle, so every picture differs from every other.
Run by hand from the tree's root when the set changes.
"""
import os
import struct
import zlib

W, H = 24, 22

# Button hues (r, g, b) and, per picture, (button, state):
# state 0 off, 1 on and down, 2 disabled.
HUES = {
    "camera": (60, 110, 200), "light": (220, 180, 40), "object": (60, 160, 90),
    "display": (140, 90, 180), "tumble": (200, 90, 60), "roll": (200, 60, 140),
    "track": (40, 150, 170), "dolly": (120, 140, 40), "scale": (170, 110, 60),
    "selection": (90, 90, 200), "zoom": (60, 120, 120), "split": (180, 60, 60),
    "marks": (100, 100, 100), "profile track": (40, 100, 60), "spare": (128, 128, 128),
}
PICTURES = {
    20201: ("camera", 0), 20202: ("camera", 1), 20275: ("camera", 2),
    20203: ("light", 0), 20204: ("light", 1), 20273: ("light", 2),
    20205: ("object", 0), 20206: ("object", 1),
    20207: ("display", 0), 20311: ("display", 1), 20256: ("display", 3),
    20223: ("tumble", 0), 20224: ("tumble", 1), 20225: ("tumble", 2),
    20217: ("roll", 0), 20218: ("roll", 1), 20219: ("roll", 2),
    20211: ("track", 0), 20212: ("track", 1), 20213: ("track", 2),
    20214: ("dolly", 0), 20215: ("dolly", 1), 20216: ("dolly", 2),
    20220: ("scale", 0), 20221: ("scale", 1), 20222: ("scale", 2),
    20209: ("selection", 0), 20210: ("selection", 1), 20265: ("selection", 2),
    20226: ("zoom", 0), 20227: ("zoom", 1), 20266: ("zoom", 2),
    20228: ("split", 0), 20229: ("split", 1),
    20230: ("marks", 0), 20231: ("marks", 1),
    20234: ("profile track", 0), 20235: ("profile track", 1),
    20208: ("spare", 0), 20232: ("spare", 1), 20233: ("spare", 2),
}


def face(hue, state, index):
    r, g, b = hue
    if state == 0:  # off: light
        c = (r + (255 - r) * 2 // 3, g + (255 - g) * 2 // 3, b + (255 - b) * 2 // 3)
    elif state == 1:  # on: dark
        c = (r * 2 // 3, g * 2 // 3, b * 2 // 3)
    elif state == 2:  # disabled: grey with a trace of the hue
        m = (r + g + b) // 3
        c = ((m + 2 * 200) // 3, (m + 2 * 200) // 3, (m + 2 * 200) // 3)
    else:  # the display button's third state: the hue itself
        c = hue
    # One step of blue per picture keeps every face unique.
    return (c[0], c[1], (c[2] + index) % 256)


def picture(number):
    button, state = PICTURES[number]
    hue = HUES[button]
    body = face(hue, state, number % 7)
    mark = tuple(max(0, v - 90) for v in body)
    rows = []
    for y in range(H):
        row = bytearray([0])
        for x in range(W):
            if x in (0, W - 1) or y in (0, H - 1):
                px = (64, 64, 64)
            elif 8 <= x < 16 and 7 <= y < 15 and (x + y) % 2 == 0:
                px = mark
            else:
                px = body
            row += bytes(px)
        rows.append(bytes(row))
    return png(b"".join(rows))


def png(raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", W, H, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def main():
    folder = os.path.join("resources", "PICT")
    for number in sorted(PICTURES):
        with open(os.path.join(folder, "%d.png" % number), "wb") as f:
            f.write(picture(number))


if __name__ == "__main__":
    main()
