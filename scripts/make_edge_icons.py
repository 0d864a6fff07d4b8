#!/usr/bin/env python3
"""Draws the trigger-edge icons of the input combos (64 x 64 PNG, transparent):
a signal line stepping up, down, or up then down, with the counted edge in orange.
Usage: make_edge_icons.py <resources/edge_icons>"""
import struct
import sys
import zlib

SIZE = 64
GREY = (70, 70, 70, 255)
ORANGE = (230, 120, 30, 255)
LOW, HIGH = 50, 14


def png(pixels):
    raw = b''.join(b'\x00' + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack('>I', len(data)) + body + struct.pack('>I', zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack('>IIBBBBB', SIZE, SIZE, 8, 6, 0, 0, 0)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'IDAT', zlib.compress(raw, 9))
            + chunk(b'IEND', b''))


def draw(segments):
    pixels = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for (x0, y0, x1, y1, colour) in segments:
        for x in range(min(x0, x1) - 2, max(x0, x1) + 3):
            for y in range(min(y0, y1) - 2, max(y0, y1) + 3):
                if 0 <= x < SIZE and 0 <= y < SIZE:
                    pixels[y][x] = colour
    return pixels


def arrow(x, up, colour):
    # A small head on a vertical edge, pointing the way the signal goes.
    mid = (LOW + HIGH) // 2
    tip = mid - 6 if up else mid + 6
    back = tip + 8 if up else tip - 8
    return [(x - 7, back, x, tip, colour)] + [(x - 7 + i, back - (i if up else -i), x - 7 + i, back - (i if up else -i), colour) for i in range(0, 8)] \
        + [(x + 7 - i, back - (i if up else -i), x + 7 - i, back - (i if up else -i), colour) for i in range(0, 8)]


ICONS = {
    'rising_edge_64px.png': [(4, LOW, 32, LOW, GREY), (32, LOW, 32, HIGH, ORANGE), (32, HIGH, 60, HIGH, GREY)]
    + arrow(32, True, ORANGE)[1:],
    'falling_edge_64px.png': [(4, HIGH, 32, HIGH, GREY), (32, HIGH, 32, LOW, ORANGE), (32, LOW, 60, LOW, GREY)]
    + arrow(32, False, ORANGE)[1:],
    'both_edges_64px.png': [(4, LOW, 20, LOW, GREY), (20, LOW, 20, HIGH, ORANGE), (20, HIGH, 44, HIGH, GREY),
                            (44, HIGH, 44, LOW, ORANGE), (44, LOW, 60, LOW, GREY)]
    + arrow(20, True, ORANGE)[1:] + arrow(44, False, ORANGE)[1:],
}

if __name__ == '__main__':
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    for name, segments in ICONS.items():
        with open(sys.argv[1].rstrip('/') + '/' + name, 'wb') as f:
            f.write(png(draw(segments)))
        print(name)
