#!/usr/bin/env python3
"""Writes the effect plug-in's placeholder pictures (resources/PICT/<id>.png).

21000 is the custom control's logo, 175 x 50: a slate face with a light
frame and a row of bars rising left to right. 20291 is the default layer-map
image shown where a layer map has no pixels, 64 x 64: a grey and white
checkerboard of 8-pixel squares.
Run by hand from the tree's root when the set changes.
"""
import os
import struct
import zlib


def logo():
    w, h = 175, 50
    rows = []
    for y in range(h):
        row = bytearray([0])  # filter: none
        for x in range(w):
            c = (70, 84, 104)
            if x < 2 or y < 2 or x >= w - 2 or y >= h - 2:
                c = (214, 220, 230)
            else:
                bar = (x - 12) // 16
                if 0 <= bar < 10 and (x - 12) % 16 < 10 and y >= h - 8 - 3 * (bar + 1):
                    c = (120 + 12 * bar, 170, 220 - 8 * bar)
            row += bytes(c)
        rows.append(bytes(row))
    return w, h, b"".join(rows)


def default_map():
    w = h = 64
    rows = []
    for y in range(h):
        row = bytearray([0])
        for x in range(w):
            row += bytes((200, 200, 200) if (x // 8 + y // 8) % 2 else (255, 255, 255))
        rows.append(bytes(row))
    return w, h, b"".join(rows)


def png(w, h, raw):
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", w, h, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


PICTURES = {21000: logo, 20291: default_map}


def write_pictures(pictures):
    """Writes each picture's PNG as resources/PICT/<number>.png."""
    folder = os.path.join("resources", "PICT")
    for number, make in sorted(pictures.items()):
        with open(os.path.join(folder, "%d.png" % number), "wb") as f:
            f.write(png(*make()))


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
