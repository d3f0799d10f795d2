#!/usr/bin/env python3
"""The sample skin's 200 % pictures as staged: one beside each 100 % picture,
exactly twice its size, in the form the launcher's strict decoder reads,
keying the same colour, and drawn at that size rather than enlarged.

    check_scaled_skin.py SKIN_FOLDER
"""
import struct
import sys
import unittest
from pathlib import Path

PERCENT = 200
FACTOR = PERCENT // 100

# Neighbours differing this much in a channel meet at an edge; anti-aliasing
# and enlarging blend them by smaller steps.
HARD_STEP = 96


class Bitmap:
    """A 24-bit BI_RGB bitmap's pixels: rows top first, 3 bytes (B, G, R) a pixel."""

    def __init__(self, data):
        if data[:2] != b"BM" or len(data) < 54:
            raise ValueError("no bitmap file header")
        file_size, offset = struct.unpack_from("<I4xI", data, 2)
        (header, width, height, planes, bits, compression,
         image_size) = struct.unpack_from("<IiiHHII", data, 14)
        stride = (width * 3 + 3) & ~3
        facts = {"file size": (file_size, len(data)), "header": (header, 40),
                 "planes": (planes, 1), "bits": (bits, 24), "compression": (compression, 0),
                 "pixel offset": (offset, 54)}
        for fact, (found, wanted) in facts.items():
            if found != wanted:
                raise ValueError("%s %d, not %d" % (fact, found, wanted))
        if width <= 0 or height <= 0:
            raise ValueError("not a bottom-up bitmap of some size: %d x %d" % (width, height))
        if image_size not in (0, stride * height) or len(data) != offset + stride * height:
            raise ValueError("pixels not %d rows of %d bytes" % (height, stride))
        self.width, self.height = width, height
        self.rows = [data[offset + y * stride:offset + y * stride + width * 3]
                     for y in range(height - 1, -1, -1)]

    def pixel(self, x, y):
        return self.rows[y][3 * x:3 * x + 3]


def hard_steps(bitmap, parity=None):
    """How many neighbours differ by a hard step: pixels x and x + 1 of a row,
    rows y and y + 1 of a column, for x and y of the given parity (any when
    None)."""
    def count(first, second):  # pixel pairs whose bytes line up
        hard = [abs(a - b) >= HARD_STEP for a, b in zip(first, second)]
        return list(map(any, zip(hard[0::3], hard[1::3], hard[2::3])))

    steps = 0
    for y, row in enumerate(bitmap.rows):
        across = count(row[:-3], row[3:])
        steps += sum(across if parity is None else across[parity::2])
        if y + 1 < bitmap.height and (parity is None or y % 2 == parity):
            steps += sum(count(row, bitmap.rows[y + 1]))
    return steps


def drawn_at_size(unscaled, scaled):
    """Whether the scaled picture has its edges where an enlargement cannot.
    An edge drawn at the larger size falls between any two pixels, so hard
    steps turn up between pixels of either parity, about as often as the
    100 % picture has them; enlarging by repeating pixels puts every step
    between the blocks of one parity, and a smooth filter spreads each step
    over two pixels."""
    wanted = hard_steps(unscaled) / 4
    return all(hard_steps(scaled, parity) >= wanted for parity in (0, 1))


def enlarged(bitmap, smooth):
    """The bitmap enlarged FACTOR times: pixels repeated, or blended linearly."""
    def stretch(values, count, step):  # one line of `count` pixels, `step` bytes apart
        out = []
        for i in range(count * FACTOR):
            position = max(0.0, (i + 0.5) / FACTOR - 0.5) if smooth else i // FACTOR
            left = min(int(position), count - 1)
            right = min(left + 1, count - 1)
            t = position - left
            for c in range(step):
                out.append(round(values[left * step + c] * (1 - t) + values[right * step + c] * t))
        return bytes(out)

    wide = [stretch(row, bitmap.width, 3) for row in bitmap.rows]
    columns = [stretch(bytes(r[i] for r in wide), bitmap.height, 1)
               for i in range(len(wide[0]))]
    rows = [bytes(column[y] for column in columns) for y in range(bitmap.height * FACTOR)]
    result = object.__new__(Bitmap)
    result.width, result.height, result.rows = bitmap.width * FACTOR, bitmap.height * FACTOR, rows
    return result


class ScaledSkin(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.names = sorted(p.stem for p in SKIN.glob("*.bmp") if ".scale-" not in p.name)
        cls.pictures = {}  # name: (100 %, 200 %), each file read once

    def unscaled_and_scaled(self, name):
        if name not in self.pictures:
            self.pictures[name] = (Bitmap((SKIN / f"{name}.bmp").read_bytes()),
                                   Bitmap((SKIN / f"{name}.scale-{PERCENT}.bmp").read_bytes()))
        return self.pictures[name]

    def test_each_picture_and_only_those_has_its_scaled_file(self):
        self.assertEqual(len(self.names), 18)
        scaled = sorted(p.name for p in SKIN.glob(f"*.scale-{PERCENT}.bmp"))
        self.assertEqual(scaled, [f"{name}.scale-{PERCENT}.bmp" for name in self.names])

    def test_scaled_files_are_bottom_up_24_bit_and_twice_the_size(self):
        for name in self.names:
            with self.subTest(name):
                unscaled, scaled = self.unscaled_and_scaled(name)
                self.assertEqual((scaled.width, scaled.height),
                                 (unscaled.width * FACTOR, unscaled.height * FACTOR))

    def test_bottom_left_pixel_the_key_is_the_100_percent_ones(self):
        for name in self.names:
            with self.subTest(name):
                unscaled, scaled = self.unscaled_and_scaled(name)
                self.assertEqual(scaled.pixel(0, scaled.height - 1),
                                 unscaled.pixel(0, unscaled.height - 1))

    def test_pictures_are_drawn_at_size_not_enlarged(self):
        for name in self.names:
            with self.subTest(name):
                self.assertTrue(drawn_at_size(*self.unscaled_and_scaled(name)))

    def test_an_enlarged_picture_is_told_apart(self):
        unscaled, _ = self.unscaled_and_scaled("info02")
        for smooth in (False, True):
            with self.subTest("smooth" if smooth else "repeated pixels"):
                self.assertFalse(drawn_at_size(unscaled, enlarged(unscaled, smooth)))


if __name__ == "__main__":
    SKIN = Path(sys.argv.pop(1))
    unittest.main()
