#!/usr/bin/env python3
"""Shrinks a screenshot for the docs: averages each FACTOR x FACTOR block of an
8-bit RGB or RGBA PNG and writes an RGB PNG.

    python3 tools/shrink_png.py IN.png OUT.png [FACTOR]   (default 3)
"""
import struct
import sys
import zlib


def read_png(path):
    try:
        return decode_png(open(path, "rb").read())
    except ValueError as e:
        raise SystemExit(f"{path}: {e}")


def decode_png(data):
    """Width, height, bytes per pixel and rows of an 8-bit RGB(A) PNG without
    interlacing (what the game and Chromium write); ValueError for others."""
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("not a PNG")
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    if header is None:
        raise ValueError("no header")
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError(f"only 8-bit RGB or RGBA without interlacing (depth {depth}, colour type {colour})")
    bpp = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * bpp
    rows, prev = [], bytearray(stride)
    for y in range(height):
        f = raw[y * (stride + 1)]
        line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b = prev[i]
            c = prev[i - bpp] if i >= bpp else 0
            if f == 1:
                line[i] = (line[i] + a) & 255
            elif f == 2:
                line[i] = (line[i] + b) & 255
            elif f == 3:
                line[i] = (line[i] + (a + b) // 2) & 255
            elif f == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(line)
        prev = line
    return width, height, bpp, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))
    raw = b"".join(b"\x00" + bytes(r) for r in rows)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n")
        f.write(chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)))
        f.write(chunk(b"IDAT", zlib.compress(raw, 9)))
        f.write(chunk(b"IEND", b""))


def main():
    src, dst = sys.argv[1], sys.argv[2]
    k = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    width, height, bpp, rows = read_png(src)
    w2, h2 = width // k, height // k
    out = []
    for y in range(h2):
        line = bytearray(w2 * 3)
        for x in range(w2):
            for ch in range(3):
                s = 0
                for dy in range(k):
                    r = rows[y * k + dy]
                    for dx in range(k):
                        s += r[(x * k + dx) * bpp + ch]
                line[x * 3 + ch] = s // (k * k)
        out.append(line)
    write_png(dst, w2, h2, out)


if __name__ == "__main__":
    main()
