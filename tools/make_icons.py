#!/usr/bin/env python3
"""Draws the level environment icons (the level progress row's "from" and "to" pictures) into
resources/Korvane/Icons/Env/ as 128 x 128 PNGs. Standard library only; the same picture on
every run. Run it after changing an icon, then commit the PNGs."""

import math
import os
import struct
import zlib

SIZE = 128
SAMPLES = 4  # per axis, for smooth edges
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Korvane", "Icons", "Env")


def rounded_square(x, y, radius=22, inset=4):
    lo, hi = inset, SIZE - inset
    cx = min(max(x, lo + radius), hi - radius)
    cy = min(max(y, lo + radius), hi - radius)
    return lo <= x <= hi and lo <= y <= hi and (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2


def triangle(x, y, ax, ay, bx, by, cx, cy):
    def side(px, py, qx, qy):
        return (x - qx) * (py - qy) - (px - qx) * (y - qy)
    d1, d2, d3 = side(ax, ay, bx, by), side(bx, by, cx, cy), side(cx, cy, ax, ay)
    return not ((d1 < 0 or d2 < 0 or d3 < 0) and (d1 > 0 or d2 > 0 or d3 > 0))


def disc(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


# Each scene answers the colour at a point (y grows downwards), or None outside the icon.
def city(x, y):
    sky = mix((38, 52, 110), (238, 132, 92), y / SIZE)
    towers = [(14, 34, 70), (30, 50, 40), (48, 70, 56), (70, 84, 30), (86, 108, 48), (104, 118, 64)]
    for left, right, top in towers:
        if left <= x < right and y >= top:
            wx, wy = (x - left) % 8, (y - top) % 10
            if 3 <= wx < 6 and 3 <= wy < 7 and y < 112:
                return (255, 214, 110)
            return (34, 38, 62)
    return sky


def desert(x, y):
    if disc(x, y, 86, 40, 16):
        return (255, 236, 150)
    dune1 = 78 + 10 * math.sin(x / 15.0)
    dune2 = 96 + 8 * math.sin(x / 11.0 + 2.0)
    if y >= dune2:
        return (214, 146, 64)
    if y >= dune1:
        return (238, 184, 96)
    return mix((120, 190, 240), (250, 214, 160), y / SIZE)


def snow(x, y):
    peaks = [(18, 108, 52, 38, 86, 108), (52, 108, 86, 50, 120, 108)]
    for ax, ay, bx, by, cx, cy in peaks:
        if triangle(x, y, ax, ay, bx, by, cx, cy):
            cap = by + (ay - by) * 0.32
            return (250, 252, 255) if y < cap else (110, 132, 168)
    if y >= 106:
        return (232, 242, 252)
    flake = (x * 7 + y * 13) % 97 == 0
    return (255, 255, 255) if flake else mix((150, 196, 238), (212, 232, 250), y / SIZE)


def forest(x, y):
    if y >= 104:
        return (70, 128, 52)
    for base in (24, 56, 88, 112):
        for tier in range(3):
            top = 34 + tier * 16 + (base % 3) * 4
            half = 10 + tier * 5
            if triangle(x, y, base, top, base - half, top + 22, base + half, top + 22):
                return (34, 104, 58) if tier % 2 == 0 else (44, 122, 66)
        if base - 3 <= x <= base + 3 and 90 <= y < 104:
            return (110, 72, 40)
    return mix((150, 212, 240), (214, 240, 214), y / SIZE)


SCENES = {"Env_City": city, "Env_Desert": desert, "Env_Snow": snow, "Env_Forest": forest}


def render(scene):
    rows = []
    step = 1.0 / SAMPLES
    for py in range(SIZE):
        row = bytearray([0])  # filter: none
        for px in range(SIZE):
            r = g = b = 0.0
            covered = 0
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x, y = px + (sx + 0.5) * step, py + (sy + 0.5) * step
                    if not rounded_square(x, y):
                        continue
                    c = scene(x, y)
                    r, g, b = r + c[0], g + c[1], b + c[2]
                    covered += 1
            if covered:
                row += bytes((round(r / covered), round(g / covered), round(b / covered),
                              round(255 * covered / SAMPLES ** 2)))
            else:
                row += bytes(4)
        rows.append(bytes(row))
    return b"".join(rows)


def png(pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) + chunk(b"IEND", b"")


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, scene in SCENES.items():
        path = os.path.join(OUT, name + ".png")
        with open(path, "wb") as f:
            f.write(png(render(scene)))
        print("make_icons: wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
