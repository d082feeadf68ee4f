#!/usr/bin/env python3
"""Writes the small PNG and BMP seed files of corpus/fuzz_png and
corpus/fuzz_bmp: one file for each kind of image the decoders take."""
import os
import struct
import zlib

here = os.path.dirname(os.path.abspath(__file__))


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(width, height, depth, color, rows, palette=None, trns=None, interlace=0):
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, color, 0, 0, interlace))
    if palette:
        out += chunk(b"PLTE", palette)
    if trns:
        out += chunk(b"tRNS", trns)
    raw = b"".join(b"\x00" + r for r in rows)
    return out + chunk(b"IDAT", zlib.compress(raw)) + chunk(b"IEND", b"")


def bmp(width, height, bits, rows, palette=b"", masks=None, top_down=False):
    header_size = 40 if masks is None else 56
    compression = 0 if masks is None else 3
    pixels = b"".join(r + b"\x00" * ((4 - len(r) % 4) % 4) for r in (rows if top_down else rows[::-1]))
    info = struct.pack("<IiiHHIIiiII", header_size, width, -height if top_down else height, 1, bits, compression,
                       len(pixels), 2835, 2835, len(palette) // 4, 0)
    if masks is not None:
        info += struct.pack("<IIII", *masks)
    offset = 14 + len(info) + len(palette)
    return b"BM" + struct.pack("<IHHI", offset + len(pixels), 0, 0, offset) + info + palette + pixels


def write(folder, name, data):
    with open(os.path.join(here, "corpus", folder, name), "wb") as f:
        f.write(data)


w, h = 5, 3
write("fuzz_png", "rgb8.png", png(w, h, 8, 2, [bytes(sum(([x * 40, y * 80, 200] for x in range(w)), [])) for y in range(h)]))
write("fuzz_png", "rgba8.png", png(w, h, 8, 6, [bytes(sum(([x * 40, y * 80, 200, x * 60] for x in range(w)), [])) for y in range(h)]))
write("fuzz_png", "gray1.png", png(8, 2, 1, 0, [b"\xa5", b"\x5a"]))
write("fuzz_png", "gray16.png", png(2, 2, 16, 0, [b"\x12\x34\xff\xff", b"\x00\x00\x80\x00"]))
write("fuzz_png", "graya8.png", png(2, 2, 8, 4, [b"\x10\x80\x20\xff", b"\x30\x00\x40\x40"]))
write("fuzz_png", "palette4.png", png(4, 2, 4, 3, [b"\x01\x23", b"\x32\x10"], palette=b"\xff\x00\x00\x00\xff\x00\x00\x00\xff\xff\xff\xff",
                                      trns=b"\x80"))
write("fuzz_png", "rgb16.png", png(1, 1, 16, 2, [b"\xff\xff\x00\x00\x80\x80"]))
write("fuzz_png", "interlaced.png", png(w, h, 8, 2, [bytes(sum(([x * 40, y * 80, 200] for x in range(w)), [])) for y in range(h)], interlace=1))

write("fuzz_bmp", "bgr24.bmp", bmp(w, h, 24, [bytes(sum(([200, y * 80, x * 40] for x in range(w)), [])) for y in range(h)]))
write("fuzz_bmp", "bgr24_topdown.bmp", bmp(w, h, 24, [bytes(sum(([200, y * 80, x * 40] for x in range(w)), [])) for y in range(h)],
                                           top_down=True))
write("fuzz_bmp", "bgra32.bmp", bmp(2, 2, 32, [b"\x01\x02\x03\x04\x05\x06\x07\x08", b"\x09\x0a\x0b\x0c\x0d\x0e\x0f\x10"]))
write("fuzz_bmp", "mask32.bmp", bmp(2, 1, 32, [b"\x01\x02\x03\x04\x05\x06\x07\x08"],
                                    masks=(0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)))
write("fuzz_bmp", "rgb565.bmp", bmp(3, 1, 16, [b"\x1f\x00\xe0\x07\x00\xf8"], masks=(0xF800, 0x07E0, 0x001F, 0)))
write("fuzz_bmp", "rgb555.bmp", bmp(3, 1, 16, [b"\x1f\x00\xe0\x03\x00\x7c"]))
write("fuzz_bmp", "pal1.bmp", bmp(8, 2, 1, [b"\xa5", b"\x5a"], palette=b"\x00\x00\x00\x00\xff\xff\xff\x00"))
write("fuzz_bmp", "pal4.bmp", bmp(4, 1, 4, [b"\x01\x23"], palette=b"\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00\x80\x80\x80\x00"))
write("fuzz_bmp", "pal8.bmp", bmp(3, 2, 8, [b"\x00\x01\x02", b"\x02\x01\x00"], palette=b"\x00\x00\xff\x00\x00\xff\x00\x00\xff\x00\x00\x00"))
