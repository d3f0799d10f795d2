#!/usr/bin/env python3
"""Draws the launcher's sample skin and the built-in designer pictures.

Writes the eighteen skin pictures into data/ui/marovex/ as 24-bit Windows
bitmaps, and compact copies of them (plus decoration.bmp, the little globe
beside the web-site link) into res/designer/ as 8-bit palettized bitmaps,
RLE8-compressed where that is smaller. Run it again after changing the
drawing; the generated files are committed.

    python3 data/ui/make_skin.py            # from the top of the tree
    python3 data/ui/make_skin.py --scale 200 --out DIR

With --scale, the eighteen skin pictures are drawn at that size (shapes,
strokes and text drawn large, not the 100 % pictures enlarged) and written
into DIR as NAME.scale-200.bmp, for a launcher on a screen of that scale. The
build makes these; they are not committed.

Needs ImageMagick 6 (`convert`) for the vector drawing and the text; the
discs, the palette reduction and the bitmap files are done here.

The layout follows the launcher window: the background picture lies in a
681 x 521 panel whose top two rows sit above the client area, and every
position below is relative to that panel.
"""
import argparse
import math
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
SKIN_DIR = os.path.join(HERE, "marovex")
DESIGNER_DIR = os.path.join(ROOT, "res", "designer")


def find_convert():
    # Some machines put a different `convert` first on PATH; the system's
    # ImageMagick lives in /usr/bin.
    for candidate in ("/usr/bin/convert", shutil.which("convert")):
        if candidate and os.path.exists(candidate):
            return candidate
    sys.exit("make_skin: ImageMagick's convert was not found")


CONVERT = find_convert()

# ---------------------------------------------------------------------------
# Layout

PANEL_W, PANEL_H = 681, 521

# Picture controls: name -> (left, top, width, height).
TILES = {
    1: (89, 160, 160, 145),   # audio CD ripper
    2: (255, 160, 156, 144),  # DVD-audio ripper
    3: (428, 160, 156, 145),  # DVD-video ripper
    4: (90, 305, 155, 138),   # DVD-9 to DVD-5
}
ICONS = {
    "info02": (90, 88, 79, 75),  # the suite itself
    "info03": (90, 88, 79, 77),  # audio CD
    "info04": (89, 88, 79, 76),  # DVD audio
    "info05": (90, 88, 79, 77),  # DVD video
    "info06": (90, 88, 79, 76),  # DVD-9 to DVD-5
}
ICON_BOX = (92, 90, 75, 71)  # where the icons draw their symbols
ICON_TOOL = {"info02": 0, "info03": 1, "info04": 2, "info05": 3, "info06": 4}
DECORATION = (475, 496, 15, 13)

# The tiles' button rectangles are unevenly spaced, so the visible cards are
# laid on a regular grid inside them: 145 x 127 each, 20 pixels apart. The
# fifth cell (right of the fourth card) holds the welcome card.
CARD_W, CARD_H = 145, 127
CARDS = {
    1: (99, 166),
    2: (264, 166),
    3: (429, 166),
    4: (99, 313),
}
WELCOME = (264, 313, 310, 127)
CARD_RADIUS = 9

CAPTIONS = {
    1: "Audio CD Ripper",
    2: "DVD Audio Ripper",
    3: "DVD Video Ripper",
    4: "DVD-9 to DVD-5",
}

# ---------------------------------------------------------------------------
# Colours

BACKGROUND = (240, 243, 248)   # behind the icon, the header and description
FOOTER = (226, 232, 241)       # the link row
FOOTER_LINE = (203, 211, 225)
BAND_LEFT = (22, 48, 98)       # the title band, a left-to-right gradient
BAND_RIGHT = (42, 90, 168)
BAND_EDGE = (96, 150, 232)
INK = (34, 44, 66)             # captions
INK_SOFT = (84, 98, 124)
BRAND = (37, 74, 148)

CARD_TOP = (251, 252, 254)
CARD_BOTTOM = (236, 241, 248)
CARD_BORDER = (201, 210, 226)
OVER_TOP = (255, 255, 255)
OVER_BOTTOM = (246, 250, 255)
DOWN_TOP = (219, 227, 240)
DOWN_BOTTOM = (210, 219, 234)

# One accent per tool, and the brand's own for the suite.
ACCENT = {
    0: (44, 86, 170),
    1: (26, 120, 214),
    2: (132, 76, 200),
    3: (214, 58, 64),
    4: (32, 150, 92),
}


# ---------------------------------------------------------------------------
# Scale

class Scale:
    """Where the drawing's coordinates, given for the 100 % pictures, fall in
    pictures `factor` times as large, so that each shape is drawn at that
    size. ImageMagick puts pixel centres on whole coordinates: a point moves
    with the centre of its pixel (at), a length grows by the factor (length),
    and a run of whole pixels named first and last, as the filled rectangles
    name theirs, becomes the run covering the same ground (span), so that
    its edges stay hard.

    Whole factors only: a skin's scaled picture must be exactly the 100 %
    one's size times the scale, and the crops of the panel must meet on
    whole pixels."""

    def __init__(self, percent):
        if percent < 100 or percent % 100:
            raise ValueError("the scale must be a whole multiple of 100 %%, not %d" % percent)
        self.percent = percent
        self.factor = percent // 100

    # At 100 % every value is handed back as it came, so that the drawing
    # and its files stay exactly as they were before scales existed.
    def at(self, v):
        return v if self.factor == 1 else v * self.factor + (self.factor - 1) / 2.0

    def length(self, v):
        return v if self.factor == 1 else v * self.factor

    def pixels(self, n):
        """A pixel count or a pixel edge."""
        return n * self.factor

    def span(self, first, last):
        return first * self.factor, last * self.factor + self.factor - 1


UNSCALED = Scale(100)


def rgb(c, alpha=None):
    if alpha is None:
        return "rgb(%d,%d,%d)" % c
    return "rgba(%d,%d,%d,%.3f)" % (c + (alpha,))


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def flat(top, bottom):
    return mix(top, bottom, 0.5)


# ---------------------------------------------------------------------------
# Pixels

class Picture:
    """RGB pixels, top row first."""

    def __init__(self, width, height, data):
        assert len(data) == width * height * 3
        self.width, self.height, self.data = width, height, bytes(data)

    def crop(self, left, top, width, height):
        rows = []
        for y in range(top, top + height):
            start = (y * self.width + left) * 3
            rows.append(self.data[start:start + width * 3])
        return Picture(width, height, b"".join(rows))

    def pixel(self, x, y):
        start = (y * self.width + x) * 3
        return self.data[start:start + 3]

    def with_pixel(self, x, y, colour):
        data = bytearray(self.data)
        start = (y * self.width + x) * 3
        data[start:start + 3] = colour
        return Picture(self.width, self.height, data)

    def save_ppm(self, path):
        with open(path, "wb") as f:
            f.write(b"P6\n%d %d\n255\n" % (self.width, self.height))
            f.write(self.data)


def magick(args, width, height):
    """Runs convert with the given arguments and returns the result."""
    cmd = [CONVERT] + args + ["-alpha", "off", "-depth", "8", "rgb:-"]
    out = subprocess.run(cmd, check=True, stdout=subprocess.PIPE).stdout
    return Picture(width, height, out)


class Workspace:
    """Temporary files for the disc pictures handed to ImageMagick."""

    def __init__(self):
        self.dir = tempfile.mkdtemp(prefix="make_skin.")
        self.count = 0
        self.cache = {}

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)

    def rgba(self, key, width, height, make):
        """Path of a PAM file holding make()'s RGBA pixels, made once per key."""
        if key not in self.cache:
            self.count += 1
            path = os.path.join(self.dir, "layer%d.pam" % self.count)
            with open(path, "wb") as f:
                f.write(b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH 4\nMAXVAL 255\n"
                        b"TUPLTYPE RGB_ALPHA\nENDHDR\n" % (width, height))
                f.write(make())
            self.cache[key] = path
        return self.cache[key]

    def ppm(self, picture):
        self.count += 1
        path = os.path.join(self.dir, "base%d.ppm" % self.count)
        picture.save_ppm(path)
        return path


# ---------------------------------------------------------------------------
# Discs

SUPERSAMPLE = 4
PLAIN_SAMPLES = 2

DISC_STYLES = {
    # name: (tint multipliers, hue strength)
    "silver": ((0.92, 0.96, 1.04), 1.0),
    "gold": ((1.05, 0.86, 0.48), 0.25),
}


def disc_colour(r, angle, style, plain):
    """Colour of the disc at radius r (0 centre, 1 edge) and the given
    angle, or None outside it and in the spindle hole."""
    tint, hue = DISC_STYLES[style]
    if r > 1.0 or r < 0.15:
        return None
    if r > 0.965:
        rim = (128, 138, 158) if style == "silver" else (150, 120, 60)
        return rim
    if r < 0.19:
        return (176, 186, 202) if style == "silver" else (196, 168, 104)
    if r < 0.34:
        base = (226, 231, 239) if style == "silver" else (238, 220, 168)
        if 0.32 < r and not plain:
            base = mix(base, (150, 160, 180), 0.35)
        return base
    if plain:
        sheen = 0.5
    else:
        sheen = 0.5 + 0.5 * math.cos(2 * angle - 0.9)
        sheen = sheen ** 1.4
    level = 158 + 88 * sheen
    colour = [level * tint[i] for i in range(3)]
    if not plain:
        # A faint play of colours across the data side.
        phase = 3 * angle + 4 * r
        for i, off in enumerate((0.0, 2.1, 4.2)):
            colour[i] += hue * 14 * math.cos(phase + off) * (0.4 + sheen)
    return tuple(max(0, min(255, int(c))) for c in colour)


def disc_rgba(diameter, style, plain, shadow=True, scale=UNSCALED):
    """RGBA bytes of a disc on a transparent square of diameter + 4 pixels
    (at 100 %), the disc centred 2 pixels in, with a soft shadow below it."""
    size = diameter + 2 * scale.pixels(2)
    radius = diameter / 2.0
    centre = size / 2.0
    n = PLAIN_SAMPLES if plain else SUPERSAMPLE
    out = bytearray()
    for y in range(size):
        for x in range(size):
            acc = [0.0, 0.0, 0.0]
            cover = 0
            for sy in range(n):
                for sx in range(n):
                    px = x + (sx + 0.5) / n - centre
                    py = y + (sy + 0.5) / n - centre
                    r = math.hypot(px, py) / radius
                    c = disc_colour(r, math.atan2(py, px), style, plain)
                    if c is not None:
                        cover += 1
                        for i in range(3):
                            acc[i] += c[i]
            alpha = cover / float(n * n)
            colour = [a / cover for a in acc] if cover else [0, 0, 0]
            if shadow and not plain:
                # The shadow: a blurred circle 1.5 pixels lower, under the
                # disc (it also shows through the spindle hole).
                d = math.hypot(x + 0.5 - centre, y + 0.5 - centre - scale.length(1.5))
                s = 0.30 * max(0.0, min(1.0, (radius + scale.length(1.2) - d)
                                        / scale.length(2.4)))
                total = alpha + s * (1 - alpha)
                if total > 0:
                    colour = [c * alpha / total for c in colour]
                alpha = total
            out += bytes((int(colour[0]), int(colour[1]), int(colour[2]),
                          int(round(alpha * 255))))
    return bytes(out)


# ---------------------------------------------------------------------------
# Symbols, as ImageMagick drawing (MVG) text.

_advances = {}


def advance(s, size, font="DejaVu-Sans-Bold"):
    """Width in pixels that ImageMagick gives the text s."""
    key = (s, size, font)
    if key not in _advances:
        out = subprocess.run(
            [CONVERT, "xc:", "-font", font, "-pointsize", str(size), "-debug",
             "annotate", "-annotate", "0", s, "null:"],
            check=True, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
        found = re.search(r"origin: ([0-9.]+),", out.stderr.decode("utf-8", "replace"))
        if not found:
            sys.exit("make_skin: could not measure the text %r" % s)
        _advances[key] = float(found.group(1))
    return _advances[key]


def wordmark(x, y, size, first, second):
    """The suite's name: Marovex in bold, Disc Suite in regular type."""
    mvg = text(x, y, size, first, "Marovex", anchor="start")
    gap = advance("Marovex", size) + size * 0.28
    mvg += text(x + gap, y, size, second, "Disc Suite", font="DejaVu-Sans",
                anchor="start")
    return mvg


def text(x, y, size, colour, s, font="DejaVu-Sans-Bold", anchor="middle",
         alpha=None):
    return ("push graphic-context font %s font-size %.1f fill %s stroke none "
            "text-anchor %s text %.2f,%.2f '%s' pop graphic-context\n"
            % (font, size, rgb(colour, alpha), anchor, x, y, s))


def disc(ws, cx, cy, diameter, style, plain, scale=UNSCALED):
    diameter = int(round(diameter))
    margin = scale.pixels(2)
    size = diameter + 2 * margin
    path = ws.rgba(("disc", diameter, style, plain, scale.factor), size, size,
                   lambda: disc_rgba(diameter, style, plain, scale=scale))
    # The square lies on whole pixels and the 100 % drawing takes the centre
    # it is given as a pixel edge; `at` gave a larger scale's centre half a
    # pixel per further factor more, taken off so the disc lands where its
    # 100 % self lies.
    edge = (scale.factor - 1) / 2.0
    left = int(round(cx - edge - diameter / 2.0)) - margin
    top = int(round(cy - edge - diameter / 2.0)) - margin
    return "image over %d,%d %d,%d '%s'\n" % (left, top, size, size, path)


def badge_circle(cx, cy, r, colour, plain, scale=UNSCALED):
    drop, ring = scale.length(1.2), scale.length(1.6)
    mvg = ""
    if not plain:
        mvg += "fill %s stroke none circle %.2f,%.2f %.2f,%.2f\n" % (
            rgb((10, 20, 40), 0.22), cx, cy + drop, cx + r + ring, cy + drop)
    mvg += "fill white stroke none circle %.2f,%.2f %.2f,%.2f\n" % (
        cx, cy, cx + r + ring, cy)
    mvg += "fill %s circle %.2f,%.2f %.2f,%.2f\n" % (rgb(colour), cx, cy,
                                                      cx + r, cy)
    if not plain:
        # A gentle highlight over the top half.
        mvg += ("fill %s ellipse %.2f,%.2f %.2f,%.2f 180,360\n"
                % (rgb((255, 255, 255), 0.16), cx, cy - r * 0.15, r * 0.82,
                   r * 0.62))
    return mvg


def note_glyph(cx, cy, r):
    """Two beamed quavers, white, drawn inside a badge of radius r."""
    u = r / 10.0
    mvg = "push graphic-context fill white stroke none\n"
    # Heads.
    for hx, hy in ((-3.6, 4.0), (3.4, 2.6)):
        mvg += ("push graphic-context translate %.2f,%.2f rotate -22 "
                "ellipse 0,0 %.2f,%.2f 0,360 pop graphic-context\n"
                % (cx + hx * u, cy + hy * u, 2.5 * u, 1.8 * u))
    # Stems.
    mvg += "rectangle %.2f,%.2f %.2f,%.2f\n" % (cx - 1.6 * u, cy - 4.8 * u,
                                                 cx - 0.5 * u, cy + 3.6 * u)
    mvg += "rectangle %.2f,%.2f %.2f,%.2f\n" % (cx + 5.3 * u, cy - 6.2 * u,
                                                 cx + 6.4 * u, cy + 2.2 * u)
    # Beam.
    mvg += "polygon %.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f\n" % (
        cx - 1.6 * u, cy - 4.8 * u, cx + 6.4 * u, cy - 6.2 * u,
        cx + 6.4 * u, cy - 3.9 * u, cx - 1.6 * u, cy - 2.5 * u)
    mvg += "pop graphic-context\n"
    return mvg


def waves_glyph(cx, cy, r):
    """A single note with sound waves spreading to its right."""
    u = r / 10.0
    mvg = "push graphic-context fill white stroke none\n"
    mvg += ("push graphic-context translate %.2f,%.2f rotate -22 "
            "ellipse 0,0 %.2f,%.2f 0,360 pop graphic-context\n"
            % (cx - 5.6 * u, cy + 3.8 * u, 2.4 * u, 1.75 * u))
    mvg += "rectangle %.2f,%.2f %.2f,%.2f\n" % (cx - 3.9 * u, cy - 5.8 * u,
                                                 cx - 2.9 * u, cy + 3.4 * u)
    mvg += "polygon %.2f,%.2f %.2f,%.2f %.2f,%.2f\n" % (
        cx - 2.9 * u, cy - 5.8 * u, cx - 0.2 * u, cy - 3.2 * u,
        cx - 2.9 * u, cy - 3.4 * u)
    mvg += "pop graphic-context\n"
    mvg += "push graphic-context fill none stroke white stroke-linecap round\n"
    ox, oy = cx - 1.6 * u, cy + 0.2 * u
    for rad in (3.6, 6.8):
        dx, dy = rad * u * math.cos(0.85), rad * u * math.sin(0.85)
        mvg += ("stroke-width %.2f path 'M %.2f,%.2f A %.2f,%.2f 0 0,1 %.2f,%.2f'\n"
                % (1.15 * u, ox + dx, oy - dy, rad * u, rad * u, ox + dx, oy + dy))
    mvg += "pop graphic-context\n"
    return mvg


def film_badge(cx, cy, r, colour, plain, scale=UNSCALED):
    """A film frame badge: a rounded frame, sprocket holes, a play sign."""
    u = r / 10.0
    w, h = 21.0 * u, 17.0 * u
    x0, y0, x1, y1 = cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2
    ring = scale.length(1.6)
    mvg = ""
    if not plain:
        mvg += "fill %s stroke none roundrectangle %.2f,%.2f %.2f,%.2f %.2f,%.2f\n" % (
            rgb((10, 20, 40), 0.22), x0 - ring, y0 - scale.length(0.4), x1 + ring,
            y1 + scale.length(2.8), 4 * u, 4 * u)
    mvg += "fill white stroke none roundrectangle %.2f,%.2f %.2f,%.2f %.2f,%.2f\n" % (
        x0 - ring, y0 - ring, x1 + ring, y1 + ring, 4 * u, 4 * u)
    mvg += "fill %s roundrectangle %.2f,%.2f %.2f,%.2f %.2f,%.2f\n" % (
        rgb(colour), x0, y0, x1, y1, 3 * u, 3 * u)
    # Sprocket holes along the top and bottom edges.
    holes = 5
    for i in range(holes):
        hx = x0 + w * (i + 0.5) / holes
        for hy in (y0 + 2.0 * u, y1 - 2.0 * u):
            mvg += "fill %s rectangle %.2f,%.2f %.2f,%.2f\n" % (
                rgb((255, 255, 255), 0.85), hx - 1.0 * u, hy - 0.9 * u,
                hx + 1.0 * u, hy + 0.9 * u)
    # Play triangle in the middle.
    mvg += "fill white polygon %.2f,%.2f %.2f,%.2f %.2f,%.2f\n" % (
        cx - 2.6 * u, cy - 4.0 * u, cx + 4.2 * u, cy, cx - 2.6 * u,
        cy + 4.0 * u)
    return mvg


def arrow(x0, x1, y, colour, thick, head):
    """A right-pointing arrow from x0 to x1 along y."""
    t = thick / 2.0
    return ("fill %s stroke none polygon %.2f,%.2f %.2f,%.2f %.2f,%.2f "
            "%.2f,%.2f %.2f,%.2f %.2f,%.2f %.2f,%.2f\n"
            % (rgb(colour), x0, y - t, x1 - head, y - t, x1 - head, y - head * 0.8,
               x1, y, x1 - head, y + head * 0.8, x1 - head, y + t, x0, y + t))


def number_label(cx, cy, r, digit, colour, scale=UNSCALED):
    """A coloured label over a disc's hub with a white digit on it."""
    mvg = "fill white stroke none circle %.2f,%.2f %.2f,%.2f\n" % (
        cx, cy, cx + r + scale.length(1.2), cy)
    mvg += "fill %s circle %.2f,%.2f %.2f,%.2f\n" % (rgb(colour), cx, cy,
                                                      cx + r, cy)
    mvg += text(cx, cy + r * 0.52, r * 1.45, (255, 255, 255), digit)
    return mvg


def symbol(ws, tool, x, y, w, h, plain, scale=UNSCALED):
    """MVG for the symbol of a tool (0 = the suite) in the box (x, y, w, h),
    given in the scale's coordinates."""
    s = min(w, h)
    accent = ACCENT[tool]
    if tool in (0, 1, 2, 3):
        d = s * 0.9
        cx, cy = x + w / 2.0 - s * 0.06, y + h / 2.0 - s * 0.04
        mvg = disc(ws, cx, cy, d, "silver", plain, scale)
        label_y = cy - d * 0.26
        if tool == 1:
            mvg += text(cx, label_y + d * 0.055, d * 0.15, (70, 82, 108), "CD",
                        alpha=0.9)
        elif tool in (2, 3):
            mvg += text(cx, label_y + d * 0.055, d * 0.15, (70, 82, 108), "DVD",
                        alpha=0.9)
        br = s * 0.2
        bx, by = cx + d * 0.34, cy + d * 0.32
        if tool == 0:
            mvg += badge_circle(bx, by, br, accent, plain, scale)
            mvg += text(bx, by + br * 0.5, br * 1.35, (255, 255, 255), "M")
        elif tool == 1:
            mvg += badge_circle(bx, by, br, accent, plain, scale)
            mvg += note_glyph(bx, by + br * 0.06, br)
        elif tool == 2:
            mvg += badge_circle(bx, by, br, accent, plain, scale)
            mvg += waves_glyph(bx, by + br * 0.05, br)
        else:
            mvg += film_badge(bx, by, br, accent, plain, scale)
        return mvg
    # DVD-9 to DVD-5: a large dual-layer disc on the left, a smaller disc on
    # the right, and an arrow badge where they meet.
    k = min(w / 1.3, h)
    ox, oy = x + (w - 1.3 * k) / 2.0, y + (h - k) / 2.0
    big, small = 0.74 * k, 0.52 * k
    bcx, bcy = ox + 0.37 * k, oy + 0.42 * k
    scx, scy = ox + 1.04 * k, oy + 0.54 * k
    mvg = disc(ws, scx, scy, small, "silver", plain, scale)
    mvg += number_label(scx, scy, small * 0.25, "5", (74, 98, 142), scale)
    mvg += disc(ws, bcx + 0.045 * k, bcy + 0.045 * k, big, "gold", plain, scale)
    mvg += disc(ws, bcx, bcy, big, "gold", plain, scale)
    mvg += number_label(bcx, bcy, big * 0.2, "9", (178, 122, 24), scale)
    br = 0.15 * k
    bx, by = ox + 0.8 * k, oy + 0.76 * k
    mvg += badge_circle(bx, by, br, accent, plain, scale)
    u = br / 10.0
    mvg += arrow(bx - 5.5 * u, bx + 6.0 * u, by, (255, 255, 255), 3.2 * u, 5.0 * u)
    return mvg


# ---------------------------------------------------------------------------
# The panel

def draw(mvg, plain):
    """Arguments drawing the MVG text. The designer's pictures draw their
    shapes without anti-aliasing (the text keeps it): hard edges pack into
    far fewer RLE8 runs."""
    if plain:
        mvg = "stroke-antialias 0\n" + mvg
    return ["-draw", mvg]


def rounded_mask(w, h, r, plain):
    return ["(", "-size", "%dx%d" % (w, h), "xc:black", "-fill", "white"] + \
        draw("roundrectangle 0,0 %d,%d %d,%d" % (w - 1, h - 1, r, r), plain) + [")"]


def gradient(w, h, top, bottom, plain, direction="south"):
    if plain or top == bottom:
        return ["-size", "%dx%d" % (w, h), "xc:" + rgb(flat(top, bottom))]
    return ["-define", "gradient:direction=" + direction,
            "-size", "%dx%d" % (w, h), "gradient:%s-%s" % (rgb(top), rgb(bottom))]


def card_args(ws, tool, state, plain, scale=UNSCALED):
    x, y = CARDS[tool]
    w, h = CARD_W, CARD_H
    at, length = scale.at, scale.length
    top, bottom = {"normal": (CARD_TOP, CARD_BOTTOM),
                   "over": (OVER_TOP, OVER_BOTTOM),
                   "down": (DOWN_TOP, DOWN_BOTTOM)}[state]
    shift = 1 if state == "down" else 0
    sym_w, sym_h = (120, 84) if tool == 4 else (84, 84)
    content = symbol(ws, tool, at((w - sym_w) / 2.0 + shift), at(10 + shift),
                     length(sym_w), length(sym_h), plain, scale)
    ink = INK if state != "over" else mix(INK, ACCENT[tool], 0.35)
    content += text(at(w / 2.0 + shift), at(113 + shift), length(12), ink,
                    CAPTIONS[tool])
    sw, sh = scale.pixels(w), scale.pixels(h)
    args = ["("] + gradient(sw, sh, top, bottom, plain) + draw(content, plain)
    args += rounded_mask(sw, sh, length(CARD_RADIUS), plain)
    args += ["-alpha", "off", "-compose", "CopyOpacity", "-composite", ")",
             "-compose", "over", "-geometry",
             "+%d+%d" % (scale.pixels(x), scale.pixels(y)), "-composite"]
    # The frame: a fine grey line, or a double line of the tool's colour
    # when pointed at or pressed. (ImageMagick puts pixel centres on whole
    # coordinates, so lines drawn on them are sharp.)
    if state == "normal":
        colour, lines = CARD_BORDER, 1
    elif state == "over":
        colour, lines = mix(ACCENT[tool], (255, 255, 255), 0.25), 2
    else:
        colour, lines = mix(ACCENT[tool], (0, 0, 0), 0.15), 2
    for i in range(lines):
        args += draw("fill none stroke %s stroke-width %g roundrectangle "
                     "%g,%g %g,%g %g,%g" % (rgb(colour), length(1), at(x + i), at(y + i),
                                            at(x + w - 1 - i), at(y + h - 1 - i),
                                            length(CARD_RADIUS - 1 - i),
                                            length(CARD_RADIUS - 1 - i)),
                     plain)
    if state == "down" and not plain:
        # A soft inner shade along the top edge of the pressed card.
        args += draw("fill none stroke %s stroke-width %g roundrectangle "
                     "%.2f,%.2f %.2f,%.2f %g,%g" % (rgb((30, 50, 90), 0.12), length(1),
                                                    at(x + 2), at(y + 2), at(x + w - 3),
                                                    at(y + h - 3), length(7), length(7)),
                     plain)
    return args


def welcome_args(ws, plain, scale=UNSCALED):
    x, y, w, h = WELCOME
    at, length = scale.at, scale.length
    top, bottom = (226, 235, 249), (214, 226, 245)
    content = ""
    # A large disc outline running off the card's right edge.
    cx, cy = at(w - 34), at(h / 2.0 + 8)
    if plain:
        content += "fill %s stroke none circle %.1f,%.1f %.1f,%.1f\n" % (
            rgb((206, 219, 240)), cx, cy, cx + length(86), cy)
        content += "fill %s circle %.1f,%.1f %.1f,%.1f\n" % (
            rgb(flat(top, bottom)), cx, cy, cx + length(26), cy)
    else:
        for rad, a, sw in ((86, 0.30, 1.5), (70, 0.22, 1), (56, 0.18, 1),
                           (26, 0.40, 10), (12, 0.5, 2)):
            content += ("fill none stroke %s stroke-width %s circle %.1f,%.1f %.1f,%.1f\n"
                        % (rgb((255, 255, 255), a), length(sw), cx, cy,
                           cx + length(rad), cy))
        content += ("fill %s stroke none circle %.1f,%.1f %.1f,%.1f\n"
                    % (rgb((255, 255, 255), 0.22), cx, cy, cx + length(86), cy))
    content += wordmark(at(20), at(38), length(19), BRAND,
                        mix(BRAND, (255, 255, 255), 0.35))
    lines = ["Rip audio CDs and DVD-Audio discs, save",
             "DVD video, or fit a dual-layer DVD-9 onto",
             "a single-layer DVD-5. Pick a tool to start."]
    if plain:
        lines = ["Pick a tool to start."]
    for i, line in enumerate(lines):
        content += text(at(20), at(63 + i * 16), length(11), INK_SOFT, line,
                        font="DejaVu-Sans", anchor="start")
    # The tools' colours, as a row of small dots.
    for i in range(4):
        content += "fill %s stroke none circle %.1f,%.1f %.1f,%.1f\n" % (
            rgb(ACCENT[i + 1]), at(24 + i * 13), at(114),
            at(24 + i * 13) + length(4), at(114))
    sw, sh = scale.pixels(w), scale.pixels(h)
    args = ["("] + gradient(sw, sh, top, bottom, plain, "east") + draw(content, plain)
    args += rounded_mask(sw, sh, length(CARD_RADIUS), plain)
    args += ["-alpha", "off", "-compose", "CopyOpacity", "-composite", ")",
             "-compose", "over", "-geometry",
             "+%d+%d" % (scale.pixels(x), scale.pixels(y)), "-composite"]
    args += draw("fill none stroke %s stroke-width %g roundrectangle "
                 "%.1f,%.1f %.1f,%.1f %g,%g" % (rgb((196, 210, 234)), length(1),
                                                at(x), at(y), at(x + w - 1), at(y + h - 1),
                                                length(CARD_RADIUS - 1),
                                                length(CARD_RADIUS - 1)), plain)
    return args


def globe_mvg(x, y, scale=UNSCALED):
    """A small globe, 15 x 13 (at 100 %), with its top left corner at (x, y)."""
    cx, cy, r = scale.at(x + 7), scale.at(y + 6), scale.length(5.5)
    c = rgb(ACCENT[0])
    mvg = "fill %s stroke none circle %.2f,%.2f %.2f,%.2f\n" % (
        rgb((255, 255, 255)), cx, cy, cx + r, cy)
    mvg += "fill none stroke %s stroke-width %g\n" % (c, scale.length(1.1))
    mvg += "circle %.2f,%.2f %.2f,%.2f\n" % (cx, cy, cx + r, cy)
    mvg += "ellipse %.2f,%.2f %.2f,%.2f 0,360\n" % (cx, cy, r * 0.45, r)
    mvg += "line %.2f,%.2f %.2f,%.2f\n" % (cx - r, cy, cx + r, cy)
    mvg += "stroke-width %g line %.2f,%.2f %.2f,%.2f\n" % (
        scale.length(0.9), cx - r * 0.8, cy - r * 0.5, cx + r * 0.8, cy - r * 0.5)
    mvg += "line %.2f,%.2f %.2f,%.2f\n" % (cx - r * 0.8, cy + r * 0.5,
                                           cx + r * 0.8, cy + r * 0.5)
    return mvg


def band_args(ws, plain, scale=UNSCALED):
    """The title band along the top, with the suite's name."""
    h = 78
    at, length = scale.at, scale.length
    args = ["("] + gradient(scale.pixels(PANEL_W), scale.pixels(h), BAND_LEFT,
                            BAND_RIGHT, plain, "east")
    deco = ""
    if not plain:
        # Faint rings of a large disc at the right end.
        for rad, a, sw in ((150, 0.05, 18), (110, 0.06, 2), (92, 0.05, 1),
                           (60, 0.06, 22), (28, 0.07, 2)):
            deco += ("fill none stroke %s stroke-width %g circle %g,%g %g,%g\n"
                     % (rgb((255, 255, 255), a), length(sw), at(610), at(40),
                        at(610) + length(rad), at(40)))
    deco += disc(ws, at(118), at(40), length(44), "silver", plain, scale)
    deco += wordmark(at(150), at(50), length(27), (255, 255, 255), (178, 204, 246))
    args += draw(deco, plain) + [")", "-compose", "over", "-geometry", "+0+0",
                                 "-composite"]
    first, last = scale.span(h, h + 1)
    args += draw("fill %s stroke none rectangle 0,%d %d,%d"
                 % (rgb(BAND_EDGE), first, scale.pixels(PANEL_W) - 1, last), plain)
    return args


def footer_args(plain, scale=UNSCALED):
    first, last = scale.span(484, PANEL_H - 1)
    line_last = scale.span(484, 484)[1]
    right = scale.pixels(PANEL_W) - 1
    mvg = "fill %s stroke none rectangle 0,%d %d,%d\n" % (rgb(FOOTER), first,
                                                         right, last)
    mvg += "fill %s rectangle 0,%d %d,%d\n" % (rgb(FOOTER_LINE), first,
                                               right, line_last)
    # The globe stays smooth in both: it is tiny.
    return draw(mvg, plain) + draw(globe_mvg(DECORATION[0], DECORATION[1], scale), False)


def shadow_args(scale=UNSCALED):
    mvg = "fill %s stroke none\n" % rgb((20, 40, 80))
    rects = [(x, y, CARD_W, CARD_H) for x, y in CARDS.values()] + [WELCOME]
    radius = scale.length(CARD_RADIUS)
    for x, y, w, h in rects:
        left, right = scale.span(x, x + w - 1)
        top, bottom = scale.span(y + 2, y + h + 1)
        mvg += "roundrectangle %d,%d %d,%d %g,%g\n" % (left, top, right, bottom,
                                                       radius, radius)
    return ["(", "-size", "%dx%d" % (scale.pixels(PANEL_W), scale.pixels(PANEL_H)),
            "xc:none", "-draw", mvg,
            "-blur", "0x%g" % scale.length(3), "-channel", "A", "-evaluate",
            "multiply", "0.16", "+channel", ")", "-compose", "over", "-geometry",
            "+0+0", "-composite"]


def panel(ws, state, plain, cards=True, scale=UNSCALED):
    """The whole panel with every tool card in the given state."""
    width, height = scale.pixels(PANEL_W), scale.pixels(PANEL_H)
    args = ["-size", "%dx%d" % (width, height), "xc:" + rgb(BACKGROUND)]
    args += band_args(ws, plain, scale)
    if not plain:
        args += shadow_args(scale)
    for tool in sorted(CARDS) if cards else ():
        args += card_args(ws, tool, state, plain, scale)
    args += welcome_args(ws, plain, scale)
    args += footer_args(plain, scale)
    return magick(args, width, height)


def icon(ws, base, name, plain, scale=UNSCALED):
    """An icon picture: the panel beneath it with the tool's symbol on top."""
    x, y, w, h = ICONS[name]
    px = scale.pixels
    under = base.crop(px(x), px(y), px(w), px(h))
    # Every icon draws its symbol at the same place in the window, whatever
    # its own size and position.
    bx, by, bw, bh = ICON_BOX
    mvg = symbol(ws, ICON_TOOL[name], scale.at(bx - x), scale.at(by - y),
                 scale.length(bw), scale.length(bh), plain, scale)
    return magick([ws.ppm(under)] + draw(mvg, plain), px(w), px(h))


def render(ws, plain, scale=UNSCALED):
    """All the pictures, by file name (without .bmp)."""
    pictures = {}
    scenes = {state: panel(ws, state, plain, scale=scale)
              for state in ("normal", "over", "down")}
    # The designer's background leaves the cards out: the tile pictures
    # always cover them, and the bare background packs much smaller.
    pictures["MAIN"] = (panel(ws, "normal", plain, cards=False, scale=scale) if plain
                        else scenes["normal"])
    px = scale.pixels
    for tool, (x, y, w, h) in TILES.items():
        box = (px(x), px(y), px(w), px(h))
        pictures["icon%02d" % tool] = scenes["normal"].crop(*box)
        pictures["icon%02d_over" % tool] = scenes["over"].crop(*box)
        pictures["icon%02d_down" % tool] = scenes["down"].crop(*box)
    for name in ICONS:
        pictures[name] = icon(ws, scenes["normal"], name, plain, scale)
    return pictures


# ---------------------------------------------------------------------------
# Bitmap files

def bmp_headers(width, height, bits, compression, image_size, colours):
    offset = 14 + 40 + 4 * colours
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, bits, compression,
                       image_size, 2835, 2835, colours, colours)
    head = struct.pack("<2sIHHI", b"BM", offset + image_size, 0, 0, offset)
    return head + info


def bmp24(picture):
    """A 24-bit, uncompressed, bottom-up bitmap."""
    w, h = picture.width, picture.height
    stride = (w * 3 + 3) & ~3
    pad = b"\0" * (stride - w * 3)
    rows = []
    for y in range(h - 1, -1, -1):
        row = bytearray(picture.data[y * w * 3:(y + 1) * w * 3])
        row[0::3], row[2::3] = row[2::3], row[0::3]  # RGB to BGR
        rows.append(bytes(row) + pad)
    body = b"".join(rows)
    return bmp_headers(w, h, 24, 0, len(body), 0) + body


def median_cut(colours, weights, count):
    """Up to `count` colours standing for the given ones."""
    boxes = [list(colours)]
    while len(boxes) < count:
        # Split the box whose colours spread furthest, weighted by use.
        best, best_score, best_axis = None, 0, 0
        for bi, box in enumerate(boxes):
            if len(box) < 2:
                continue
            weight = sum(weights[c] for c in box) ** 0.5
            for axis in range(3):
                spread = max(c[axis] for c in box) - min(c[axis] for c in box)
                if spread * weight > best_score:
                    best, best_score, best_axis = bi, spread * weight, axis
        if best is None:
            break
        box = sorted(boxes[best], key=lambda c: c[best_axis])
        total = sum(weights[c] for c in box)
        run, cut = 0, 1
        for k, c in enumerate(box[:-1]):
            run += weights[c]
            if run * 2 >= total:
                cut = k + 1
                break
        boxes[best:best + 1] = [box[:cut], box[cut:]]
    result = []
    for box in boxes:
        total = sum(weights[c] for c in box)
        result.append(tuple(int(round(sum(c[i] * weights[c] for c in box) / total))
                            for i in range(3)))
    return result


def quantise(picture, limit=64, exact=40):
    """Palette (at most `limit` colours) and one index per pixel.

    The `exact` most used colours (the flat fills) are kept as they are; the
    rest of the palette comes from a median cut of the other colours (mostly
    the blends along edges), and every colour goes to its nearest entry. No
    dithering: it would break up the runs that RLE8 packs."""
    data = picture.data
    weights = {}
    for i in range(0, len(data), 3):
        c = tuple(data[i:i + 3])
        weights[c] = weights.get(c, 0) + 1
    colours = sorted(weights, key=lambda c: (-weights[c], c))
    if len(colours) <= limit:
        palette = colours
    else:
        palette = colours[:exact]
        palette += [c for c in median_cut(colours[exact:], weights, limit - exact)
                    if c not in palette]
    lookup = {}
    for c in colours:
        lookup[c] = min(range(len(palette)),
                        key=lambda k: sum((c[i] - palette[k][i]) ** 2 for i in range(3)))
    indices = bytes(lookup[tuple(data[i:i + 3])] for i in range(0, len(data), 3))
    return palette, indices


def rle8_row(row):
    """One row in RLE8, without the end-of-line mark."""
    out = bytearray()
    n = len(row)
    i = 0
    literal = []

    def flush():
        while literal:
            chunk = literal[:255]
            del literal[:255]
            if len(chunk) >= 3:
                out.extend((0, len(chunk)))
                out.extend(chunk)
                if len(chunk) & 1:
                    out.append(0)
            else:
                for v in chunk:
                    out.extend((1, v))

    while i < n:
        j = i
        while j < n and row[j] == row[i] and j - i < 255:
            j += 1
        run = j - i
        if run >= 3 or (run == 2 and not literal):
            flush()
            out.extend((run, row[i]))
        else:
            literal.extend(row[i:j])
        i = j
    flush()
    return bytes(out)


def bmp8(picture):
    """An 8-bit palettized, bottom-up bitmap: RLE8 when that is smaller."""
    w, h = picture.width, picture.height
    palette, indices = quantise(picture)
    table = b"".join(bytes((b, g, r, 0)) for r, g, b in palette)
    rows = [indices[y * w:(y + 1) * w] for y in range(h - 1, -1, -1)]
    stride = (w + 3) & ~3
    plain = b"".join(r + b"\0" * (stride - w) for r in rows)
    packed = b"".join(rle8_row(r) + b"\0\0" for r in rows)
    packed = packed[:-2] + b"\0\1"  # the last end-of-line becomes end-of-bitmap
    if len(packed) < len(plain):
        return bmp_headers(w, h, 8, 1, len(packed), len(palette)) + table + packed
    return bmp_headers(w, h, 8, 0, len(plain), len(palette)) + table + plain


# ---------------------------------------------------------------------------

def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def write_scaled_skin(scale, folder):
    """The skin's pictures drawn at the scale, as NAME.scale-PERCENT.bmp.

    A picture shown with a transparent colour keys the colour of its own
    file's bottom-left pixel. Each scaled picture takes that pixel from its
    100 % picture (the drawing puts the same colour there, give or take the
    rounding of a shadow's faint edge), so that whichever file the launcher
    shows, the same colour is keyed."""
    os.makedirs(folder, exist_ok=True)
    ws = Workspace()
    try:
        unscaled = render(ws, plain=False)
        for name, picture in sorted(render(ws, plain=False, scale=scale).items()):
            key = unscaled[name].pixel(0, unscaled[name].height - 1)
            picture = picture.with_pixel(0, picture.height - 1, key)
            write(os.path.join(folder, "%s.scale-%d.bmp" % (name, scale.percent)),
                  bmp24(picture))
    finally:
        ws.close()


def options():
    parser = argparse.ArgumentParser(
        description="Draws the launcher's sample skin and the built-in designer pictures.")
    parser.add_argument("--scale", type=int, metavar="PERCENT",
                        help="draw only the skin's pictures, at PERCENT (200, 300, ...), "
                        "as NAME.scale-PERCENT.bmp into --out")
    parser.add_argument("--out", metavar="DIR", help="where the scaled pictures go")
    args = parser.parse_args()
    if (args.scale is None) != (args.out is None):
        parser.error("--scale and --out go together")
    if args.scale is not None:
        try:
            args.scale = Scale(args.scale)
        except ValueError as error:
            parser.error(str(error))
        if args.scale.factor == 1:
            parser.error("the 100 % skin is written without --scale")
    return args


def main():
    args = options()
    if args.scale is not None:
        write_scaled_skin(args.scale, args.out)
        return
    os.makedirs(SKIN_DIR, exist_ok=True)
    os.makedirs(DESIGNER_DIR, exist_ok=True)
    ws = Workspace()
    try:
        for name, picture in sorted(render(ws, plain=False).items()):
            write(os.path.join(SKIN_DIR, name + ".bmp"), bmp24(picture))
        designer = render(ws, plain=True)
        x, y, w, h = DECORATION
        designer["decoration"] = designer["MAIN"].crop(x, y, w, h)
        for name, picture in sorted(designer.items()):
            # The exe carries only each control's normal picture, to stay small:
            # a button shows it in every state until the skin's files are loaded.
            if name.endswith(("_over", "_down")):
                continue
            write(os.path.join(DESIGNER_DIR, name + ".bmp"), bmp8(picture))
    finally:
        ws.close()
    for folder in (SKIN_DIR, DESIGNER_DIR):
        total = sum(os.path.getsize(os.path.join(folder, f))
                    for f in os.listdir(folder) if f.endswith(".bmp"))
        print("%s: %d bytes" % (os.path.relpath(folder, ROOT), total))


# ---------------------------------------------------------------------------
# The installer's pictures, in the suite's look: the title band's blues, its
# disc and wordmark, the tools' colours. At the sizes NSIS's Modern UI asks for
# (packaging/NSIS.template.in): the welcome and finish pages' picture down the
# left side, and the header picture at the right of every other page's header.

INSTALLER_DIR = os.path.join(ROOT, "packaging", "images")
WIZARD_W, WIZARD_H = 164, 314
HEADER_W, HEADER_H = 150, 57


def installer_wizard(ws):
    """The welcome and finish pages' picture: the band's gradient running down,
    a disc among faint rings, the suite's name and the four tools' colours."""
    w, h = WIZARD_W, WIZARD_H
    mvg = ""
    for rad, a, sw in ((128, 0.05, 16), (96, 0.06, 2), (80, 0.05, 1),
                       (52, 0.06, 20), (24, 0.07, 2)):
        mvg += ("fill none stroke %s stroke-width %d circle %d,%d %d,%d\n"
                % (rgb((255, 255, 255), a), sw, w // 2, 104, w // 2 + rad, 104))
    mvg += disc(ws, w / 2.0, 104, 92, "silver", False)
    mvg += text(w / 2.0, 196, 25, (255, 255, 255), "Marovex")
    mvg += text(w / 2.0, 221, 16, (178, 204, 246), "Disc Suite", font="DejaVu-Sans")
    for i in range(4):
        cx = w / 2.0 - 27 + i * 18
        mvg += "fill %s stroke none circle %.1f,%.1f %.1f,%.1f\n" % (
            rgb(ACCENT[i + 1]), cx, 252, cx + 5, 252)
    args = gradient(w, h, BAND_LEFT, BAND_RIGHT, False, "south") + draw(mvg, False)
    # The band's bright edge, along the picture's right side.
    args += draw("fill %s stroke none rectangle %d,0 %d,%d" % (rgb(BAND_EDGE), w - 2, w - 1, h - 1),
                 False)
    return magick(args, w, h)


def installer_header(ws):
    """The header picture: the title band in small, its disc and the name."""
    w, h = HEADER_W, HEADER_H
    mvg = ""
    for rad, a, sw in ((44, 0.05, 10), (30, 0.06, 2), (18, 0.07, 8)):
        mvg += ("fill none stroke %s stroke-width %d circle %d,%d %d,%d\n"
                % (rgb((255, 255, 255), a), sw, 128, 28, 128 + rad, 28))
    mvg += disc(ws, 27, 28, 34, "silver", False)
    mvg += text(52, 28, 17, (255, 255, 255), "Marovex", anchor="start")
    mvg += text(53, 44, 11, (178, 204, 246), "Disc Suite", font="DejaVu-Sans", anchor="start")
    args = gradient(w, h, BAND_LEFT, BAND_RIGHT, False, "east") + draw(mvg, False)
    args += draw("fill %s stroke none rectangle 0,%d %d,%d" % (rgb(BAND_EDGE), h - 2, w - 1, h - 1),
                 False)
    return magick(args, w, h)


def installer_pictures():
    """Writes packaging/images/wizard.bmp and header.bmp (24-bit)."""
    os.makedirs(INSTALLER_DIR, exist_ok=True)
    ws = Workspace()
    try:
        pictures = {"wizard": installer_wizard(ws), "header": installer_header(ws)}
        for name, picture in sorted(pictures.items()):
            write(os.path.join(INSTALLER_DIR, name + ".bmp"), bmp24(picture))
    finally:
        ws.close()
    print("%s: %s" % (os.path.relpath(INSTALLER_DIR, ROOT), ", ".join(
        "%s.bmp" % name for name in sorted(pictures))))


if __name__ == "__main__":
    main()
    # The build runs this script for the scaled skin alone: the committed
    # installer pictures are drawn only when the committed files are.
    if options().scale is None:
        installer_pictures()
