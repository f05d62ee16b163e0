#!/usr/bin/env python3
"""Writes the page's PNG icons, web/icon-192.png and web/icon-512.png, as web/icon.svg draws
them: four squares on a dark ground, on a grid of 16 units. Palette PNGs of two bits a pixel,
each row filtered against the one above, so that the flat squares cost next to nothing (the
first visit fetches both for an offline visit).

    python3 tools/icons/make-icons.py [WEB_FOLDER]
"""
import struct
import sys
import zlib
from pathlib import Path

# The colours of web/icon.svg, the ground first.
PALETTE = [(0x12, 0x12, 0x13), (0x6a, 0xaa, 0x64), (0xc9, 0xb4, 0x58), (0x78, 0x7c, 0x7e)]
# (x, y, colour) of each square, in units of the 16-unit grid; each is 5.5 units wide.
SQUARES = [(2, 2, 1), (8.5, 2, 2), (2, 8.5, 3), (8.5, 8.5, 1)]


def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)


def icon(size):
    unit = size / 16
    rows = []
    for y in range(size):
        pixels = [0] * size
        for sx, sy, colour in SQUARES:
            if sy * unit <= y < (sy + 5.5) * unit:
                for x in range(round(sx * unit), round((sx + 5.5) * unit)):
                    pixels[x] = colour
        packed = bytearray()
        for x in range(0, size, 4):
            packed.append(pixels[x] << 6 | pixels[x + 1] << 4 | pixels[x + 2] << 2 | pixels[x + 3])
        rows.append(bytes(packed))
    raw = bytearray()
    previous = bytes(len(rows[0]))
    for row in rows:
        raw.append(2)  # the Up filter: a row like the one above is all zeros
        raw.extend((a - b) & 0xff for a, b in zip(row, previous))
        previous = row
    header = struct.pack('>IIBBBBB', size, size, 2, 3, 0, 0, 0)
    palette = b''.join(bytes(c) for c in PALETTE)
    return (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) + chunk(b'PLTE', palette) +
            chunk(b'IDAT', zlib.compress(bytes(raw), 9)) + chunk(b'IEND', b''))


def main():
    folder = Path(sys.argv[1] if len(sys.argv) > 1 else Path(__file__).resolve().parents[2] / 'web')
    for size in (192, 512):
        data = icon(size)
        (folder / f'icon-{size}.png').write_bytes(data)
        print(f'icon-{size}.png: {len(data)} bytes')


if __name__ == '__main__':
    main()
