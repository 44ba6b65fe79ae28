#!/usr/bin/env python3
"""Draws the program's icon (a blue globe with a green check mark) into Setup.ico.

Pure Python, no imaging library: each size is drawn with 4 x 4 samples per pixel and stored
as a 32-bit BGRA bitmap entry. Run it again after a change and commit the result.
"""
import math
import struct
import sys

SIZES = (16, 24, 32, 48)


def inside_globe(x, y):
    return (x - 0.45) ** 2 + (y - 0.45) ** 2 <= 0.40 ** 2


def globe_colour(x, y):
    dx, dy = x - 0.45, y - 0.45
    r = math.hypot(dx, dy) / 0.40
    # Meridians and parallels of a sphere seen from the front.
    line = False
    if r < 1:
        lat = dy / 0.40
        for p in (-0.5, 0.0, 0.5):
            if abs(lat - p) < 0.035:
                line = True
        half = math.sqrt(max(0.0, 1 - lat * lat))
        if half > 0.05:
            lon = dx / 0.40 / half
            for m in (-0.7, 0.0, 0.7):
                if abs(lon - m) < 0.06 / half:
                    line = True
    if r > 0.93:
        return (20, 60, 140, 255)
    if line:
        return (225, 238, 255, 255)
    light = 1.0 - 0.55 * min(1.0, math.hypot(dx + 0.12, dy + 0.12) / 0.5)
    return (int(40 + 60 * light), int(110 + 90 * light), int(190 + 60 * light), 255)


def check_shape(x, y):
    # A thick check mark in the lower right corner, on a white-rimmed green disc.
    cx, cy, rad = 0.74, 0.74, 0.24
    d = math.hypot(x - cx, y - cy)
    if d > rad:
        return None
    if d > rad - 0.035:
        return (255, 255, 255, 255)

    def seg(ax, ay, bx, by, w):
        vx, vy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy)))
        return math.hypot(x - ax - t * vx, y - ay - t * vy) < w

    if seg(0.63, 0.75, 0.71, 0.83, 0.035) or seg(0.71, 0.83, 0.85, 0.66, 0.035):
        return (255, 255, 255, 255)
    return (30, 150, 50, 255)


def sample(x, y):
    c = check_shape(x, y)
    if c:
        return c
    if inside_globe(x, y):
        return globe_colour(x, y)
    return (0, 0, 0, 0)


def draw(size):
    rows = []
    n = 4
    for py in range(size):
        row = []
        for px in range(size):
            acc = [0.0, 0.0, 0.0, 0.0]
            for sy in range(n):
                for sx in range(n):
                    r, g, b, a = sample((px + (sx + 0.5) / n) / size, (py + (sy + 0.5) / n) / size)
                    acc[0] += r * a
                    acc[1] += g * a
                    acc[2] += b * a
                    acc[3] += a
            alpha = acc[3] / (n * n)
            if acc[3] > 0:
                row.append(tuple(int(round(acc[i] / acc[3])) for i in range(3)) + (int(round(alpha)),))
            else:
                row.append((0, 0, 0, 0))
        rows.append(row)
    return rows


def bmp_entry(size, rows):
    header = struct.pack('<IiiHHIIiiII', 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b''.join(struct.pack('<BBBB', b, g, r, a) for row in reversed(rows) for r, g, b, a in row)
    mask_row = ((size + 31) // 32) * 4
    mask = bytes(mask_row * size)  # the alpha channel decides; the AND mask is all visible
    return header + pixels + mask


def main(path):
    images = [bmp_entry(s, draw(s)) for s in SIZES]
    out = struct.pack('<HHH', 0, 1, len(images))
    offset = 6 + 16 * len(images)
    for s, data in zip(SIZES, images):
        out += struct.pack('<BBBBHHII', s % 256, s % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    out += b''.join(images)
    with open(path, 'wb') as f:
        f.write(out)


if __name__ == '__main__':
    main(sys.argv[1] if len(sys.argv) > 1 else 'Setup.ico')
