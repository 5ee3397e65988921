#!/usr/bin/env python3
"""Writes the media items of the sample puzzle: one of every kind.

    python3 tools/make_media.py FOLDER

    kos.bmp    a blackbird on a branch (8-bit Windows bitmap, 150 x 110)
    tara.txt   a text page about the river Tara, YU-ASCII, CR LF lines
    la.wav     the tone A (440 Hz), 8-bit mono wave
    ton.mid    a short tune for a flute, standard MIDI file
    vetar.avi  a windmill turning in the wind, 160 x 120 MS Video 1

Everything is drawn, written or synthesised here; only the Python standard
library is used. The same bytes come out on every run.
"""

import math
import os
import struct
import sys


# ---------------------------------------------------------------------------
# Drawing helpers: a picture is a list of rows of (r, g, b), top row first.
# ---------------------------------------------------------------------------

def canvas(width, height, colour):
    return [[colour] * width for _ in range(height)]


def fill(pic, inside, colour):
    for y, row in enumerate(pic):
        for x in range(len(row)):
            if inside(x + 0.5, y + 0.5):
                row[x] = colour


def ellipse(cx, cy, rx, ry):
    return lambda x, y: ((x - cx) / rx) ** 2 + ((y - cy) / ry) ** 2 <= 1.0


def polygon(points):
    def inside(x, y):
        hit = False
        n = len(points)
        for i in range(n):
            x1, y1 = points[i]
            x2, y2 = points[(i + 1) % n]
            if (y1 > y) != (y2 > y) and x < x1 + (y - y1) * (x2 - x1) / (y2 - y1):
                hit = not hit
        return hit
    return inside


def thick_line(x1, y1, x2, y2, half_width):
    dx, dy = x2 - x1, y2 - y1
    length2 = dx * dx + dy * dy

    def inside(x, y):
        t = max(0.0, min(1.0, ((x - x1) * dx + (y - y1) * dy) / length2))
        px, py = x1 + t * dx, y1 + t * dy
        return (x - px) ** 2 + (y - py) ** 2 <= half_width ** 2
    return inside


# ---------------------------------------------------------------------------
# kos.bmp
# ---------------------------------------------------------------------------

SKY = (150, 200, 240)
GRASS = (70, 150, 60)
BARK = (110, 70, 40)
LEAF = (40, 120, 40)
BLACK = (20, 20, 25)
FEATHER = (45, 45, 55)
BEAK = (250, 170, 20)
WHITE = (255, 255, 255)


def blackbird():
    pic = canvas(150, 110, SKY)
    fill(pic, lambda x, y: y > 96 + 3 * math.sin(x / 9.0), GRASS)
    fill(pic, thick_line(0, 80, 150, 70, 4), BARK)
    fill(pic, thick_line(110, 72, 135, 55, 2), BARK)
    for cx, cy in ((135, 52), (128, 50), (141, 58), (20, 84), (30, 88)):
        fill(pic, ellipse(cx, cy, 7, 4), LEAF)
    fill(pic, polygon([(40, 58), (8, 40), (4, 50), (38, 66)]), BLACK)       # tail
    fill(pic, ellipse(62, 56, 28, 17), BLACK)                               # body
    fill(pic, ellipse(62, 52, 18, 8), FEATHER)                              # wing
    fill(pic, ellipse(90, 40, 12, 11), BLACK)                               # head
    fill(pic, polygon([(99, 36), (115, 41), (99, 45)]), BEAK)
    fill(pic, ellipse(93, 37, 3.2, 3.2), BEAK)                              # eye ring
    fill(pic, ellipse(93, 37, 1.6, 1.6), BLACK)
    fill(pic, ellipse(94, 36.5, 0.6, 0.6), WHITE)
    fill(pic, thick_line(58, 70, 56, 78, 1.2), BEAK)                        # legs
    fill(pic, thick_line(68, 70, 68, 77, 1.2), BEAK)
    return pic


def bitmap_8bit(pic):
    """A Windows bitmap with a palette of the picture's own colours."""
    height, width = len(pic), len(pic[0])
    palette = sorted({c for row in pic for c in row})
    if len(palette) > 256:
        raise ValueError("more than 256 colours")
    index = {c: i for i, c in enumerate(palette)}
    stride = (width + 3) & ~3
    pixels = bytearray()
    for row in reversed(pic):  # bottom-up
        line = bytes(index[c] for c in row)
        pixels += line + b"\0" * (stride - width)
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(pixels), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 8, 0, len(pixels), 3780, 3780,
                       len(palette), len(palette))
    return header + info + table + bytes(pixels)


# ---------------------------------------------------------------------------
# tara.txt: YU-ASCII, where q, w, x stand for lj, nj, dž and { | } ~ ` for
# š, đ, ć, č, ž (their capitals [ \ ] ^ @).
# ---------------------------------------------------------------------------

TARA = [
    "TARA",
    "",
    "Tara izvire ispod planine Komovi u Crnoj Gori. Posle 150 kilometara "
    "spaja se sa Pivom kod [}epan Poqa i od wih nastaje Drina.",
    "",
    "Kawon Tare dubok je i do 1300 metara. To je najdubqi re~ni kawon u "
    "Evropi, a u svetu ga po dubini prevazilazi samo Veliki kawon u Americi.",
    "",
    "Preko kawona kod \\ur|evi}a Tare vodi most od belog kamena, dug 365 "
    "metara. Sagra|en je pred Drugi svetski rat.",
    "",
    "Re~na voda je toliko ~ista da se mo`e piti. Lepotu kawona ~uvaju "
    "Nacionalni park Durmitor i xinovske stene nad rekom.",
]


def text_page():
    return "".join(line + "\r\n" for line in TARA).encode("ascii")


# ---------------------------------------------------------------------------
# la.wav
# ---------------------------------------------------------------------------

def tone_a():
    rate, seconds, frequency = 11025, 1.5, 440.0
    samples = bytearray()
    count = int(rate * seconds)
    for i in range(count):
        t = i / rate
        envelope = min(1.0, t / 0.02) * math.exp(-1.8 * t)
        v = (math.sin(2 * math.pi * frequency * t) + 0.3 * math.sin(4 * math.pi * frequency * t)
             + 0.1 * math.sin(6 * math.pi * frequency * t)) / 1.4
        samples.append(max(1, min(255, int(round(128 + 120 * envelope * v)))))
    fmt = struct.pack("<HHIIHH", 1, 1, rate, rate, 1, 8)
    data = bytes(samples)
    body = b"WAVE" + b"fmt " + struct.pack("<I", len(fmt)) + fmt + b"data" + struct.pack("<I", len(data)) + data
    return b"RIFF" + struct.pack("<I", len(body)) + body


# ---------------------------------------------------------------------------
# ton.mid
# ---------------------------------------------------------------------------

def variable_length(n):
    out = [n & 0x7F]
    n >>= 7
    while n:
        out.append(0x80 | (n & 0x7F))
        n >>= 7
    return bytes(reversed(out))


def tune():
    division = 96  # ticks per quarter note
    # (MIDI note, length in eighths): a little tune of our own in G major.
    melody = [(67, 1), (71, 1), (74, 2), (72, 1), (71, 1), (69, 2),
              (67, 1), (69, 1), (71, 1), (72, 1), (74, 3), (79, 1), (78, 2), (79, 2)]
    events = bytearray()
    events += variable_length(0) + b"\xff\x51\x03" + (400000).to_bytes(3, "big")  # 150 bpm
    events += variable_length(0) + b"\xc0\x49"  # flute
    for note, eighths in melody:
        events += variable_length(0) + bytes([0x90, note, 96])
        events += variable_length(eighths * division // 2) + bytes([0x80, note, 64])
    events += variable_length(division // 2) + b"\xff\x2f\x00"
    header = b"MThd" + struct.pack(">IHHH", 6, 0, 1, division)
    return header + b"MTrk" + struct.pack(">I", len(events)) + bytes(events)


# ---------------------------------------------------------------------------
# vetar.avi: MS Video 1 ("CRAM"), 16-bit, 4 x 4 blocks of one or two colours
# ---------------------------------------------------------------------------

W, H, FPS, FRAMES = 160, 120, 10, 30
MILL = (235, 225, 200)
ROOF = (170, 60, 40)
SAIL = (250, 250, 245)
DOOR = (90, 60, 30)


def windmill(frame):
    pic = canvas(W, H, SKY)
    for cx, cy, rx in ((30 + frame * 1.5, 22, 16), (120 + frame * 1.0, 14, 12)):
        fill(pic, ellipse(cx % (W + 40) - 20, cy, rx, 6), WHITE)
    fill(pic, lambda x, y: y > 100 + 4 * math.sin(x / 15.0), GRASS)
    fill(pic, polygon([(68, 104), (72, 50), (88, 50), (92, 104)]), MILL)
    fill(pic, polygon([(66, 52), (80, 36), (94, 52)]), ROOF)
    fill(pic, polygon([(76, 104), (76, 92), (84, 92), (84, 104)]), DOOR)
    hub_x, hub_y = 80, 48
    angle = frame * 2 * math.pi / 20  # one turn in two seconds
    for k in range(4):
        a = angle + k * math.pi / 2
        ex, ey = hub_x + 38 * math.cos(a), hub_y + 38 * math.sin(a)
        fill(pic, thick_line(hub_x, hub_y, ex, ey, 1.0), DOOR)
        nx, ny = -math.sin(a), math.cos(a)
        fill(pic, polygon([(hub_x + 12 * math.cos(a), hub_y + 12 * math.sin(a)),
                           (ex, ey), (ex + 8 * nx, ey + 8 * ny),
                           (hub_x + 12 * math.cos(a) + 8 * nx, hub_y + 12 * math.sin(a) + 8 * ny)]), SAIL)
    fill(pic, ellipse(hub_x, hub_y, 3, 3), DOOR)
    return pic


def rgb555(c):
    r, g, b = c
    return ((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3)


def distance(a, b):
    return sum((((a >> s) & 31) - ((b >> s) & 31)) ** 2 for s in (0, 5, 10))


def block_of(pic, bx, by):
    """The 16 pixels of a block in the codec's order: from the block's bottom
    row up, left to right in each row."""
    return [rgb555(pic[by * 4 + 3 - py][bx * 4 + px]) for py in range(4) for px in range(4)]


def encode_block(pixels):
    counts = {}
    for p in pixels:
        counts[p] = counts.get(p, 0) + 1
    ranked = sorted(counts, key=lambda c: (-counts[c], c))
    # A one-colour block whose red is 1 would read as a skip code: those go
    # out as two-colour blocks of one colour.
    if len(ranked) == 1 and ((0x8000 | ranked[0]) >> 8) & 0xFC != 0x84:
        return struct.pack("<H", 0x8000 | ranked[0])
    first = ranked[0]
    second = max(ranked[1:], key=lambda c: (distance(c, first), counts[c])) if len(ranked) > 1 else first
    # A set bit shows colour 0, a clear one colour 1; the top bit of the flags
    # must be clear, so the block's last pixel always takes colour 1.
    c1 = min((first, second), key=lambda c: distance(c, pixels[15]))
    c0 = second if c1 == first else first
    flags = 0
    for i, p in enumerate(pixels):
        if distance(p, c0) < distance(p, c1):
            flags |= 1 << i
    return struct.pack("<HHH", flags, c0, c1)


def encode_frame(pic, previous):
    """Blocks from the bottom block row up; unchanged blocks are skipped."""
    out = bytearray()
    skip = 0
    for by in reversed(range(H // 4)):
        for bx in range(W // 4):
            pixels = block_of(pic, bx, by)
            if previous is not None and block_of(previous, bx, by) == pixels and skip < 1023:
                skip += 1
                continue
            if skip:
                out += struct.pack("<BB", skip & 0xFF, 0x84 + (skip >> 8))
                skip = 0
            out += encode_block(pixels)
    if skip:
        out += struct.pack("<BB", skip & 0xFF, 0x84 + (skip >> 8))
    return bytes(out)


def chunk(tag, data):
    return tag + struct.pack("<I", len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(tag, data):
    return chunk(b"LIST", tag + data)


def video():
    frames = []
    previous = None
    for f in range(FRAMES):
        pic = windmill(f)
        frames.append(encode_frame(pic, previous))
        previous = pic
    largest = max(len(f) for f in frames)
    avih = struct.pack("<IIIIIIIIII4I", 1000000 // FPS, largest * FPS, 0, 0x10, FRAMES, 0, 1, largest,
                       W, H, 0, 0, 0, 0)
    strh = struct.pack("<4s4sIHHIIIIIIIIhhhh", b"vids", b"CRAM", 0, 0, 0, 0, 1, FPS, 0, FRAMES,
                       largest, 0xFFFFFFFF, 0, 0, 0, W, H)
    strf = struct.pack("<IiiHH4sIiiII", 40, W, H, 1, 16, b"CRAM", W * H * 2, 0, 0, 0, 0)
    hdrl = riff_list(b"hdrl", chunk(b"avih", avih) + riff_list(b"strl", chunk(b"strh", strh) + chunk(b"strf", strf)))
    movi = bytearray(b"movi")
    index = bytearray()
    for f, data in enumerate(frames):
        offset = len(movi)
        movi += chunk(b"00dc", data)
        index += struct.pack("<4sIII", b"00dc", 0x10 if f == 0 else 0, offset, len(data))
    body = b"AVI " + hdrl + chunk(b"LIST", bytes(movi)) + chunk(b"idx1", bytes(index))
    return b"RIFF" + struct.pack("<I", len(body)) + body


# ---------------------------------------------------------------------------

def items():
    return [
        ("kos.bmp", bitmap_8bit(blackbird())),
        ("tara.txt", text_page()),
        ("la.wav", tone_a()),
        ("ton.mid", tune()),
        ("vetar.avi", video()),
    ]


def main(argv):
    if len(argv) != 2:
        print(__doc__)
        return 2
    folder = argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, data in items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
        print("wrote %s (%d bytes)" % (os.path.join(folder, name), len(data)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
