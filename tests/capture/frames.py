"""Reading what zingorbals-capture wrote: PNG frames, the WAV, and the program's own text font and
logo, so the checks can say what a frame must show without any image library."""
import math
import os
import re
import struct
import zlib

SOURCE = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))


class Picture:
    """An 8-bit PNG decoded to RGBA rows (grey, RGB, RGBA and palette pictures, not interlaced).
    Only the top `rows` rows are decoded when given: plain Python takes a second for a whole frame."""

    def __init__(self, path, rows=None):
        data = open(path, "rb").read()
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError(path + ": not a PNG")
        pos, idat, palette, trns = 8, b"", None, b""
        while pos < len(data):
            length, kind = struct.unpack(">I4s", data[pos:pos + 8])
            body = data[pos + 8:pos + 8 + length]
            pos += 12 + length
            if kind == b"IHDR":
                self.width, self.height, depth, ctype, _, _, interlace = struct.unpack(">IIBBBBB", body)
                if depth != 8 or interlace:
                    raise ValueError(path + ": only 8-bit, non-interlaced PNGs")
            elif kind == b"PLTE":
                palette = body
            elif kind == b"tRNS":
                trns = body
            elif kind == b"IDAT":
                idat += body
        channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[ctype]
        raw = zlib.decompress(idat)
        stride = self.width * channels
        rows, prev = [], bytearray(stride)
        for y in range(min(self.height, rows or self.height)):
            f = raw[y * (stride + 1)]
            line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
            for i in range(stride):
                a = line[i - channels] if i >= channels else 0
                b = prev[i]
                c = prev[i - channels] if i >= channels else 0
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
            rows.append(bytes(line))
            prev = line
        self.rows = []
        for line in rows:
            out = bytearray()
            for x in range(self.width):
                px = line[x * channels:(x + 1) * channels]
                if ctype == 0:
                    out += bytes((px[0], px[0], px[0], 255))
                elif ctype == 2:
                    out += px + b"\xff"
                elif ctype == 3:
                    i = px[0]
                    out += palette[3 * i:3 * i + 3] + bytes((trns[i] if i < len(trns) else 255,))
                elif ctype == 4:
                    out += bytes((px[0], px[0], px[0], px[1]))
                else:
                    out += px
            self.rows.append(bytes(out))

    def rgb(self, x, y):
        p = self.rows[y][4 * x:4 * x + 4]
        return (p[0], p[1], p[2])

    def alpha(self, x, y):
        return self.rows[y][4 * x + 3]


def frame(directory, n, rows=None):
    return Picture(os.path.join(directory, "frame_%06d.png" % n), rows)


# The program's Sin and Cos: exact at quarter turns, the C library elsewhere.
def sin_deg(d):
    if d == int(d) and int(d) % 90 == 0:
        return (0.0, 1.0, 0.0, -1.0)[(int(d) // 90) % 4]
    return math.sin(d * (math.pi / 180.0))


def cos_deg(d):
    if d == int(d) and int(d) % 90 == 0:
        return (1.0, 0.0, -1.0, 0.0)[(int(d) // 90) % 4]
    return math.cos(d * (math.pi / 180.0))


def glyphs():
    """The built-in 8 x 16 text font, read from its source art: {code: 16 rows of 8 booleans}."""
    text = open(os.path.join(SOURCE, "src", "platform", "core", "media", "font.cpp")).read()
    art = re.search(r'kArt = R"\((.*?)\)"', text, re.S).group(1)
    lines = [l for l in art.split("\n") if l.strip()]
    table = {}
    for band in range(12):
        for r in range(8):
            cells = lines[band * 8 + r].split()
            for g, cell in enumerate(cells):
                rows = table.setdefault(32 + band * 8 + g, [None] * 16)
                bits = [ch == "#" for ch in cell]
                rows[2 * r] = rows[2 * r + 1] = bits
    return table


def shows_text(picture, text, x, y, font=None):
    """Whether `text` stands at (x, y) in white: every set glyph pixel white, every clear one not."""
    font = font or glyphs()
    for k, ch in enumerate(text):
        rows = font[ord(ch)]
        for gy in range(16):
            for gx in range(8):
                white = picture.rgb(x + 8 * k + gx, y + gy) == (255, 255, 255)
                if white != rows[gy][gx]:
                    return False
    return True


def wav_samples(path):
    """(rate, channels, list of interleaved 16-bit samples) of a PCM WAV."""
    data = open(path, "rb").read()
    assert data[:4] == b"RIFF" and data[8:12] == b"WAVE", path + ": not a WAV"
    pos, rate, channels = 12, 0, 0
    while pos < len(data):
        kind, length = struct.unpack("<4sI", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"fmt ":
            _, channels, rate = struct.unpack("<HHI", body[:8])
        elif kind == b"data":
            assert len(body) == length, path + ": data shorter than its header says"
            return rate, channels, struct.unpack("<%dh" % (length // 2), body)
        pos += 8 + length
    raise ValueError(path + ": no data")


def present_span(n, rate=44100, fps=60):
    """The stereo frames of the WAV that belong to present n (1-based): [first, end)."""
    return (n - 1) * rate // fps, n * rate // fps
