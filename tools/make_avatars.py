#!/usr/bin/env python3

"""Writes assets/avatars/avatar0.png to avatar3.png: the small user pictures
the local random-user controller picks from, so the game needs no network.
Each is a 32x32 face: a coloured disc on a plain background, two eyes and
a smile. Plain zlib PNG writing, no imaging library needed.
"""
import os
import struct
import zlib

SIZE = 32
# (background, face) colours per avatar.
PALETTE = [((64, 110, 200), (250, 205, 170)), ((230, 120, 60), (200, 150, 110)),
           ((90, 170, 100), (255, 220, 190)), ((150, 90, 180), (140, 100, 70))]


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pixels):
    raw = b"".join(b"\x00" + bytes(v for p in row for v in p) for row in pixels)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def face(background, skin):
    c = (SIZE - 1) / 2
    rows = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            dx, dy = x - c, y - c
            p = background
            if dx * dx + dy * dy <= 13 ** 2:
                p = skin
            for ex in (-5, 5):  # eyes
                if (dx - ex) ** 2 + (dy + 3) ** 2 <= 4:
                    p = (30, 30, 40)
            if 4 <= dy <= 7 and abs(dx) <= 6 and dy >= 4 + abs(dx) // 3:  # smile
                p = (160, 40, 50)
            row.append(p)
        rows.append(row)
    return rows


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    folder = os.path.join(here, "..", "assets", "avatars")
    os.makedirs(folder, exist_ok=True)
    for i, (background, skin) in enumerate(PALETTE):
        with open(os.path.join(folder, f"avatar{i}.png"), "wb") as f:
            f.write(png(face(background, skin)))


if __name__ == "__main__":
    main()
