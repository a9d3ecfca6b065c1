#!/usr/bin/env python3
"""Writes the animation window's transport buttons (resources/PICT/<id>.png).

Each is 36 x 22: a dark frame around a light face (off) or a darker face
(on and pressed) with a black mark in the middle. 20404/20405 go to the
first frame, 20406/20407 one frame back, 20408/20409 play the work area
(a play mark between brackets), 20410/20411 play, 20414/20415 one frame on,
20412/20413 go to the last frame, 20416/20417 repeat (a closed loop),
20418/20419 repeat after a hold (the loop with a bar), 20464/20465 show the
animation paths (a dotted arc). While a range plays its button shows a
green face: 20420/20421 the work area's, 20422/20423 the whole range's.
Run by hand from the tree's root when the set changes.
"""
from make_effect_pictures import write_pictures
from make_setup_pictures import image

W, H = 36, 22
CX, CY = W // 2, H // 2
FACES = {"off": (214, 214, 214), "on": (150, 150, 160), "playing": (120, 200, 120), "playing on": (70, 150, 70)}


def right_triangle(x, y, left, width):
    """A triangle pointing right whose base stands at `left`."""
    return left <= x < left + width and abs(y - CY) <= (left + width - 1 - x) * 5 // width


def left_triangle(x, y, left, width):
    return left <= x < left + width and abs(y - CY) <= (x - left) * 5 // width


def bar(x, y, left):
    return left <= x < left + 2 and abs(y - CY) <= 5


def ring(x, y, with_bar):
    inside = abs(x - CX) <= 7 and abs(y - CY) <= 5
    hole = abs(x - CX) <= 5 and abs(y - CY) <= 3
    return (inside and not hole) or (with_bar and bar(x, y, CX - 1))


def dotted_arc(x, y):
    top = CY - 5 + ((x - CX) ** 2) // 10
    return abs(x - CX) <= 10 and y == top and x % 3 != 0


MARKS = {
    "first": lambda x, y: bar(x, y, 11) or left_triangle(x, y, 14, 10),
    "back": lambda x, y: left_triangle(x, y, 12, 10) or bar(x, y, 23),
    "work area": lambda x, y: right_triangle(x, y, 14, 8) or bar(x, y, 9) or bar(x, y, 25)
    or (abs(y - CY) == 6 and x in (10, 11, 24, 25)),
    "play": lambda x, y: right_triangle(x, y, 13, 11),
    "on": lambda x, y: bar(x, y, 11) or right_triangle(x, y, 14, 10),
    "last": lambda x, y: right_triangle(x, y, 12, 10) or bar(x, y, 23),
    "repeat": lambda x, y: ring(x, y, False),
    "hold": lambda x, y: ring(x, y, True),
    "paths": dotted_arc,
}


def button(mark, face):
    def at(x, y):
        if x == 0 or y == 0 or x == W - 1 or y == H - 1:
            return (70, 70, 70)
        if MARKS[mark](x, y):
            return (0, 0, 0)
        return FACES[face]
    return lambda: image(W, H, at)


PICTURES = {
    20404: button("first", "off"), 20405: button("first", "on"),
    20406: button("back", "off"), 20407: button("back", "on"),
    20408: button("work area", "off"), 20409: button("work area", "on"),
    20410: button("play", "off"), 20411: button("play", "on"),
    20412: button("last", "off"), 20413: button("last", "on"),
    20414: button("on", "off"), 20415: button("on", "on"),
    20416: button("repeat", "off"), 20417: button("repeat", "on"),
    20418: button("hold", "off"), 20419: button("hold", "on"),
    20420: button("work area", "playing"), 20421: button("work area", "playing on"),
    20422: button("play", "playing"), 20423: button("play", "playing on"),
    20464: button("paths", "off"), 20465: button("paths", "on"),
}


def main():
    write_pictures(PICTURES)


if __name__ == "__main__":
    main()
