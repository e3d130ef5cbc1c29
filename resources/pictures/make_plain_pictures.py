#!/usr/bin/env python3
"""Writes the plain numbered pictures of the motion image list.

The pictures that a toolbar shows are drawn by hand; every other number in
the list gets a grey tile with its number in seven-segment digits, so that
no two pictures look alike and none depends on a font. Run it from this
folder after changing the list of hand-drawn pictures; it never overwrites
a hand-drawn file.
"""
import os

MOTION_COUNT = 74
HAND_DRAWN = {10, 11, 12, 13, 15, 16, 21, 22, 24, 26, 27, 28, 37, 58, 59, 62,
              64, 68, 69, 70, 71, 72, 73}

#        a  b  c  d  e  f  g
DIGITS = {
    0: "1111110", 1: "0110000", 2: "1101101", 3: "1111001", 4: "0110011",
    5: "1011011", 6: "1011111", 7: "1110000", 8: "1111111", 9: "1111011",
}


def segments(x, y, w=8.0, h=16.0):
    m = y + h / 2
    return [
        (x + 1, y, x + w - 1, y),          # a
        (x + w, y + 1, x + w, m - 1),      # b
        (x + w, m + 1, x + w, y + h - 1),  # c
        (x + 1, y + h, x + w - 1, y + h),  # d
        (x, m + 1, x, y + h - 1),          # e
        (x, y + 1, x, m - 1),              # f
        (x + 1, m, x + w - 1, m),          # g
    ]


def digit_path(d, x, y):
    lit = DIGITS[d]
    return "".join(f"M{x1:g} {y1:g}L{x2:g} {y2:g}"
                   for on, (x1, y1, x2, y2) in zip(lit, segments(x, y)) if on == "1")


def picture(n):
    tens, units = divmod(n, 10)
    path = digit_path(tens, 6.5, 8) + digit_path(units, 17.5, 8)
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">\n'
            ' <rect x="2" y="2" width="28" height="28" rx="4" fill="#eef1f4" stroke="#8a96a3" stroke-width="1.4"/>\n'
            f' <path d="{path}" stroke="#3d4650" stroke-width="2.2" stroke-linecap="round" fill="none"/>\n'
            '</svg>\n')


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    for n in range(MOTION_COUNT):
        if n in HAND_DRAWN:
            continue
        with open(os.path.join(here, f"motion_{n:02d}.svg"), "w", encoding="utf-8") as f:
            f.write(picture(n))


if __name__ == "__main__":
    main()
