#!/usr/bin/env python3
"""Reads the two values of the F3 time panel from a 640x480 picture of the screen.

    panel_values.py SCREEN.png FONT.psf.gz   ->   "REAL MODEL"  (e.g. "3.02 3.07")

The values are "%6.2f" texts in the 8x8 graphics font, yellow, at x 340 and y 445 (the
real time) and y 466 (the model time). Each cell is matched against the font's glyphs
for the characters such a text can hold.
"""
import gzip
import struct
import subprocess
import sys

YELLOW = (255, 255, 85)
CHARS = " 0123456789.-"


def glyphs(font_file):
    data = gzip.open(font_file).read()
    if data[:2] == b"\x36\x04":
        mode, size = data[2], data[3]
        count = 512 if mode & 1 else 256
        first, has_table = 4, bool(mode & 6)
        rows = [data[first + i * size:first + (i + 1) * size] for i in range(count)]
        table, unit = data[first + count * size:], 2
    else:
        magic, version, header, flags, count, size, height, width = struct.unpack("<8I", data[:32])
        rows = [data[header + i * size:header + (i + 1) * size] for i in range(count)]
        has_table, table, unit = bool(flags & 1), data[header + count * size:], 0
    mapping = {}
    if has_table and unit == 2:
        glyph, i = 0, 0
        while glyph < count and i + 1 < len(table):
            (u,) = struct.unpack("<H", table[i:i + 2])
            i += 2
            if u == 0xFFFF:
                glyph += 1
            elif u != 0xFFFE:
                mapping.setdefault(chr(u), rows[glyph])
    elif has_table:
        text = table.split(b"\xff")
        for glyph, entry in enumerate(text[:count]):
            for ch in entry.split(b"\xfe")[0].decode("utf-8", "ignore"):
                mapping.setdefault(ch, rows[glyph])
    else:
        mapping = {chr(i): rows[i] for i in range(min(count, 128))}
    return {c: tuple(mapping[c][:8]) for c in CHARS}


def screen(png):
    raw = subprocess.run(["convert", png, "-alpha", "off", "-depth", "8", "rgb:-"],
                         check=True, capture_output=True).stdout
    if len(raw) != 640 * 480 * 3:
        sys.exit(f"{png}: not a 640x480 picture")
    return raw


def read_text(raw, x0, y0, font):
    text = ""
    for cell in range(6):
        rows = []
        for y in range(8):
            bits = 0
            for x in range(8):
                at = ((y0 + y) * 640 + x0 + cell * 8 + x) * 3
                if tuple(raw[at:at + 3]) == YELLOW:
                    bits |= 0x80 >> x
            rows.append(bits)
        match = [c for c, g in font.items() if g == tuple(rows)]
        text += match[0] if match else "?"
    return text.strip()


def main():
    raw = screen(sys.argv[1])
    font = glyphs(sys.argv[2])
    print(read_text(raw, 340, 445, font), read_text(raw, 340, 466, font))


if __name__ == "__main__":
    main()
