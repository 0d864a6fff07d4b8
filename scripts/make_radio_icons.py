#!/usr/bin/env python3
"""Draws the radio panel's icons (plain shapes, no external artwork) as PNG files."""
import struct
import zlib
from pathlib import Path

SIZE = 32


def png(path, pixels):
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(tag, data):
        body = tag + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)
    Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                           + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def dialog_icon():
    clear = (0, 0, 0, 0)
    frame = (60, 60, 70, 255)
    title = (230, 120, 30, 255)
    body = (250, 250, 250, 255)
    line = (150, 150, 160, 255)
    px = [[clear] * SIZE for _ in range(SIZE)]
    for y in range(4, 28):
        for x in range(2, 30):
            edge = y in (4, 27) or x in (2, 29)
            if edge:
                px[y][x] = frame
            elif y < 10:
                px[y][x] = title
            else:
                px[y][x] = body
    for y in (14, 18, 22):
        for x in range(6, 26 if y != 22 else 18):
            px[y][x] = line
    return px


if __name__ == "__main__":
    out = Path(__file__).resolve().parent.parent / "resources" / "radio"
    out.mkdir(parents=True, exist_ok=True)
    png(out / "dialog.png", dialog_icon())
