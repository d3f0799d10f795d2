#!/usr/bin/env python3
"""Draws the application icon, a disc, and writes it as a Windows icon file.

Ten images, in this order: 48, 32 and 16 pixels at 16 colours; 48, 32 and 16
pixels at 256 colours; 64, 48, 32 and 16 pixels at 32-bit colour (with alpha;
the 64 and 48 pixel ones PNG-compressed).
Run it again after changing the drawing; the generated file is committed.

    python3 res/make_icon.py res/Marovex.ico
"""
import math
import struct
import sys

SUPERSAMPLE = 4


def disc_pixel(x, y, size):
    """Colour (r, g, b, a) of the disc at point (x, y) of a size x size square."""
    c = size / 2.0
    dx, dy = x - c, y - c
    r = math.hypot(dx, dy) / c  # 0 at the centre, 1 at the edge
    if r > 0.96:
        return (0, 0, 0, 0)
    if r < 0.12:  # the spindle hole
        return (0, 0, 0, 0)
    if r < 0.16 or r > 0.92:  # rims
        return (70, 84, 110, 255)
    if r < 0.30:  # clamping ring
        return (196, 204, 216, 255)
    # The data area: silver with a blue-violet sheen that turns with the angle.
    angle = math.atan2(dy, dx)
    sheen = 0.5 + 0.5 * math.cos(2 * angle - 0.8)
    base = 150 + int(80 * sheen)
    red = min(255, int(base * 0.78 + 30 * (1 - sheen)))
    green = min(255, int(base * 0.86))
    blue = min(255, base + 20)
    if 0.55 < r < 0.58:  # a track groove
        red, green, blue = red - 25, green - 25, blue - 20
    return (red, green, blue, 255)


def render(size):
    """Anti-aliased RGBA rows, top row first."""
    rows = []
    n = SUPERSAMPLE
    for y in range(size):
        row = []
        for x in range(size):
            acc = [0, 0, 0, 0]
            for sy in range(n):
                for sx in range(n):
                    p = disc_pixel(x + (sx + 0.5) / n, y + (sy + 0.5) / n, size)
                    for i in range(3):
                        acc[i] += p[i] * p[3]
                    acc[3] += p[3]
            alpha = acc[3] / (n * n)
            if acc[3]:
                colour = tuple(int(acc[i] / acc[3]) for i in range(3))
            else:
                colour = (0, 0, 0)
            row.append(colour + (int(round(alpha)),))
        rows.append(row)
    return rows


VGA16 = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0), (0, 0, 128), (128, 0, 128),
    (0, 128, 128), (192, 192, 192), (128, 128, 128), (255, 0, 0), (0, 255, 0),
    (255, 255, 0), (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]


def palette256():
    cube = [(r * 51, g * 51, b * 51) for r in range(6) for g in range(6) for b in range(6)]
    greys = [(v, v, v) for v in range(8, 248, 6)][: 256 - len(cube)]
    pal = cube + greys
    return pal + [(0, 0, 0)] * (256 - len(pal))


def nearest(palette, colour):
    return min(range(len(palette)),
               key=lambda i: sum((palette[i][k] - colour[k]) ** 2 for k in range(3)))


def row_bytes(bits_per_row):
    return ((bits_per_row + 31) // 32) * 4


def and_mask(rows):
    size = len(rows)
    stride = row_bytes(size)
    out = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, p in enumerate(row):
            if p[3] < 128:
                line[x // 8] |= 0x80 >> (x % 8)
        out += line
    return bytes(out)


def header(size, bits, palette_size):
    return struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0, 0, 0, 0, palette_size, 0)


def indexed_image(rows, palette, bits):
    size = len(rows)
    cache = {}
    stride = row_bytes(size * bits)
    xor = bytearray()
    for row in reversed(rows):
        line = bytearray(stride)
        for x, p in enumerate(row):
            key = p[:3] if p[3] >= 128 else None
            if key is None:
                index = 0
            else:
                if key not in cache:
                    cache[key] = nearest(palette, key)
                index = cache[key]
            if bits == 4:
                line[x // 2] |= index << (4 if x % 2 == 0 else 0)
            else:
                line[x] = index
        xor += line
    pal = b"".join(struct.pack("BBBB", b, g, r, 0) for (r, g, b) in palette)
    return header(size, bits, len(palette)) + pal + bytes(xor) + and_mask(rows)


def png_image(rows):
    """A PNG-compressed entry (Windows Vista and later read these at any size)."""
    import zlib
    size = len(rows)
    raw = b"".join(b"\0" + bytes(c for p in row for c in p) for row in rows)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def truecolour_image(rows):
    size = len(rows)
    xor = bytearray()
    for row in reversed(rows):
        for (r, g, b, a) in row:
            xor += struct.pack("BBBB", b, g, r, a)
    return header(size, 32, 0) + bytes(xor) + and_mask(rows)


def main(path):
    images = []
    for size in (48, 32, 16):
        images.append((size, 16, 4, indexed_image(render(size), VGA16, 4)))
    pal = palette256()
    for size in (48, 32, 16):
        images.append((size, 0, 8, indexed_image(render(size), pal, 8)))
    for size in (64, 48, 32, 16):
        # The large ones compressed, so the exe stays small.
        encode = png_image if size >= 48 else truecolour_image
        images.append((size, 0, 32, encode(render(size))))

    out = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for size, colours, bits, data in images:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset)
        offset += len(data)
    out += b"".join(data for *_, data in images)
    with open(path, "wb") as f:
        f.write(out)


if __name__ == "__main__":
    main(sys.argv[1] if len(sys.argv) > 1 else "Marovex.ico")
