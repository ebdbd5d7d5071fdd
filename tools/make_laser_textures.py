#!/usr/bin/env python3
"""Draws the laser beam's two textures into resources/Textures/Hazards/: the core (a white-hot
centre fading to a red glow across the beam, with soft pulses along it) and the noise that
flickers over it. Both tile along the beam. Standard library only; the same pictures on every
run. Run it after changing them, then commit the PNGs."""

import math
import os
import random
import struct
import zlib

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "Textures", "Hazards")


def png(width, height, pixels):
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    rows = b"".join(b"\x00" + pixels[y * width * 4:(y + 1) * width * 4] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


def clamp(v):
    return max(0, min(255, int(round(v * 255))))


def core(width=64, height=32):
    out = bytearray()
    for y in range(height):
        across = abs((y + 0.5) / height * 2 - 1)  # 0 on the centre line, 1 at the edges
        for x in range(width):
            pulse = 0.85 + 0.15 * math.cos(2 * math.pi * x / width)
            hot = max(0.0, 1 - across / 0.35) ** 1.5
            glow = max(0.0, 1 - across) ** 2
            r, g, b = 1.0, 0.25 + 0.75 * hot, 0.2 + 0.8 * hot
            a = min(1.0, (0.25 * glow + hot) * pulse + 0.55 * glow)
            out += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))
    return width, height, bytes(out)


def noise(width=64, height=16):
    rnd = random.Random(20)
    grid = [[rnd.random() for _ in range(9)] for _ in range(5)]  # 8 x 4 cells, wrapping
    def at(u, v):
        gx, gy = u * 8, v * 4
        x0, y0 = int(gx) % 8, int(gy) % 4
        fx, fy = gx - int(gx), gy - int(gy)
        sx, sy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
        top = grid[y0][x0] * (1 - sx) + grid[y0][(x0 + 1) % 8] * sx
        bottom = grid[(y0 + 1) % 4][x0] * (1 - sx) + grid[(y0 + 1) % 4][(x0 + 1) % 8] * sx
        return top * (1 - sy) + bottom * sy
    out = bytearray()
    for y in range(height):
        for x in range(width):
            n = 0.65 + 0.35 * at(x / width, y / height)
            out += bytes((clamp(n), clamp(n), clamp(n), 255))
    return width, height, bytes(out)


def main():
    os.makedirs(OUT, exist_ok=True)
    for name, make in (("LaserCore", core), ("LaserNoise", noise)):
        path = os.path.join(OUT, name + ".png")
        with open(path, "wb") as f:
            f.write(png(*make()))
        print("make_laser_textures: wrote", os.path.relpath(path))


if __name__ == "__main__":
    main()
