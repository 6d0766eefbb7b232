"""Reads 8-bit RGB and RGBA PNG files (what Chromium's screenshots and the game's shots are)
into rows of pixels, with Python's standard library only."""
import struct
import zlib


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


class Picture:
    def __init__(self, data):
        if data[:8] != b"\x89PNG\r\n\x1a\n":
            raise ValueError("not a PNG file")
        position, idat = 8, b""
        while position < len(data):
            length, kind = struct.unpack(">I4s", data[position:position + 8])
            body = data[position + 8:position + 8 + length]
            if kind == b"IHDR":
                self.width, self.height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
                if depth != 8 or colour not in (2, 6) or interlace:
                    raise ValueError("only 8-bit RGB or RGBA PNG files without interlacing")
                self.channels = 3 if colour == 2 else 4
            elif kind == b"IDAT":
                idat += body
            position += 12 + length
        raw = zlib.decompress(idat)
        stride = self.width * self.channels
        rows, previous = [], bytearray(stride)
        for y in range(self.height):
            start = y * (stride + 1)
            kind, line = raw[start], bytearray(raw[start + 1:start + 1 + stride])
            n = self.channels
            for x in range(stride):
                left = line[x - n] if x >= n else 0
                up = previous[x]
                corner = previous[x - n] if x >= n else 0
                if kind == 1:
                    line[x] = (line[x] + left) & 255
                elif kind == 2:
                    line[x] = (line[x] + up) & 255
                elif kind == 3:
                    line[x] = (line[x] + (left + up) // 2) & 255
                elif kind == 4:
                    line[x] = (line[x] + _paeth(left, up, corner)) & 255
            rows.append(line)
            previous = line
        self._rows = rows

    def pixel(self, x, y):
        """(r, g, b) at x, y counted from the top left."""
        n = self.channels
        row = self._rows[y]
        return tuple(row[x * n:x * n + 3])


def read(path):
    with open(path, "rb") as f:
        return Picture(f.read())
