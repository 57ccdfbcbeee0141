#!/usr/bin/env python3
"""Reads the game's BMP screenshots (uncompressed 24 or 32 bits) for the end-to-end tests.

  size FILE                      -> "W H"
  pixel FILE X Y                 -> "R G B"
  diffbox A B                    -> "X0 Y0 X1 Y1" of the pixels that differ (or "none")
  near FILE X0 Y0 X1 Y1 R G B T  -> how many pixels in the box are within T of the colour
  mean FILE X0 Y0 X1 Y1          -> mean "R G B" of the box
"""
import struct
import sys


def load(path):
    return Bmp(path).as_tuple()


class Bmp:
    def __init__(self, path):
        data = open(path, "rb").read()
        if data[:2] != b"BM":
            sys.exit(f"{path}: not a BMP")
        self.data = data
        self.offset = struct.unpack_from("<I", data, 10)[0]
        self.width, height = struct.unpack_from("<ii", data, 18)
        self.bpp = struct.unpack_from("<H", data, 28)[0]
        compression = struct.unpack_from("<I", data, 30)[0]
        if self.bpp not in (24, 32) or compression not in (0, 3):
            sys.exit(f"{path}: unsupported BMP ({self.bpp} bits, compression {compression})")
        self.masks = struct.unpack_from("<III", data, 54) if compression == 3 else None
        self.bottom_up = height > 0
        self.height = abs(height)
        self.step = self.bpp // 8
        self.stride = (self.width * self.step + 3) & ~3

    def row(self, y):
        r = self.height - 1 - y if self.bottom_up else y
        start = self.offset + r * self.stride
        return self.data[start:start + self.width * self.step]

    def pixel(self, x, y):
        r = self.height - 1 - y if self.bottom_up else y
        i = self.offset + r * self.stride + x * self.step
        if self.masks:
            v = struct.unpack_from("<I", self.data, i)[0]
            return tuple((v & m) >> ((m & -m).bit_length() - 1) for m in self.masks)
        return self.data[i + 2], self.data[i + 1], self.data[i]

    def as_tuple(self):
        return self.width, self.height, self.pixel


def diffbox(a, b):
    if (a.width, a.height) != (b.width, b.height):
        sys.exit("sizes differ")
    box = None
    for y in range(a.height):
        ra, rb = a.row(y), b.row(y)
        if ra == rb:
            continue
        xs = [x for x in range(a.width) if ra[x * a.step:(x + 1) * a.step] != rb[x * b.step:(x + 1) * b.step]]
        lo, hi = xs[0], xs[-1]
        if box is None:
            box = [lo, y, hi, y]
        else:
            box = [min(box[0], lo), box[1], max(box[2], hi), y]
    return box


def main(argv):
    cmd = argv[1]
    if cmd == "size":
        w, h, _ = load(argv[2])
        print(w, h)
    elif cmd == "pixel":
        _, _, px = load(argv[2])
        print(*px(int(argv[3]), int(argv[4])))
    elif cmd == "diffbox":
        box = diffbox(Bmp(argv[2]), Bmp(argv[3]))
        print("none" if box is None else " ".join(map(str, box)))
    elif cmd == "near":
        _, _, px = load(argv[2])
        x0, y0, x1, y1, r, g, b, t = map(int, argv[3:11])
        n = 0
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                p = px(x, y)
                if abs(p[0] - r) <= t and abs(p[1] - g) <= t and abs(p[2] - b) <= t:
                    n += 1
        print(n)
    elif cmd == "mean":
        _, _, px = load(argv[2])
        x0, y0, x1, y1 = map(int, argv[3:7])
        total = [0, 0, 0]
        count = 0
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                p = px(x, y)
                for i in range(3):
                    total[i] += p[i]
                count += 1
        print(*(t // max(count, 1) for t in total))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
