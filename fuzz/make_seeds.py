#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz corpora that are built from the
sample puzzles: real puzzles, giant header lines, NUL bytes in headers and
records, CR-only line ends; and of the media decoders: the sample's picture,
sound and video, and files of each form the decoders read. Run from anywhere;
the seeds are committed, so this is needed again only when the samples or the
cases change.

    python3 fuzz/make_seeds.py

A loader input is "chosen name", then pairs of "listed name" and file bytes,
cut at 0x1E; a media archive input is "index line", "media name" and the
archive bytes, cut the same way (see the fuzz targets)."""

import struct
from pathlib import Path

here = Path(__file__).resolve().parent
samples = here.parent / "samples"
SEP = b"\x1e"

# A giant line stays well under the size a fuzz worker with the large input
# limit reaches (fuzz/run.sh), and the corpus stays small enough to commit.
GIANT = 200_000


def sample(name):
    return (samples / name).read_bytes()


def loader_input(chosen, files):
    parts = [chosen.encode()]
    for name, data in files:
        parts += [name.encode(), data]
    return SEP.join(parts)


def lines_of(data):
    return data.split(b"\r\n")


def replace_line(data, index, new_line):
    """Replaces line number `index` (0-based) of a CR LF file."""
    lines = lines_of(data)
    lines[index] = new_line
    return b"\r\n".join(lines)


def write(target, name, data):
    path = here / "corpus" / target / name
    path.write_bytes(data)
    print(f"{path.relative_to(here)}: {len(data)} bytes")


def loader_seeds():
    small = sample("ukrstenica.pzm")
    velik = [(f"velik00{k}.pzm", sample(f"velik00{k}.pzm")) for k in (1, 2, 3)]
    lines = lines_of(small)

    # Real puzzles: one file, and three continuations that together pass the
    # small input limit.
    write("puzzle_loader", "real_single", loader_input("ukrstenica.pzm", [("ukrstenica.pzm", small)]))
    write("puzzle_loader", "real_continuations", loader_input("velik001.pzm", velik))

    # Giant header lines: the media index, the title, the description, and a
    # file that is one giant line with no end at all.
    giant_index = lines[0] + b"".join(b"/m%06d.bmp/10" % i for i in range(GIANT // 14))
    write("puzzle_loader", "giant_media_index",
          loader_input("ukrstenica.pzm", [("ukrstenica.pzm", replace_line(small, 0, giant_index))]))
    write("puzzle_loader", "giant_title",
          loader_input("ukrstenica.pzm", [("ukrstenica.pzm", replace_line(small, 1, b"Naziv:" + b"A" * GIANT))]))
    write("puzzle_loader", "giant_description",
          loader_input("velik002.pzm",
                       [(name, replace_line(data, 3, b"Opis:" + b"o" * (GIANT // 4)) if name == "velik002.pzm" else data)
                        for name, data in velik]))
    write("puzzle_loader", "giant_unended_line",
          loader_input("ukrstenica.pzm", [("ukrstenica.pzm", b"x/a.bmp/" + b"9" * (GIANT // 4))]))

    # NUL bytes: in the title, inside the dimensions and the continuation
    # number, and in a field code and a clue text of the records.
    nul_header = replace_line(small, 1, b"Naziv:Prva\x00ukr{tenica\x00")
    nul_header = replace_line(nul_header, 2, b"Dimenzije:  013\x00x011")
    write("puzzle_loader", "nul_in_title_and_dimensions",
          loader_input("ukrstenica.pzm", [("ukrstenica.pzm", nul_header)]))
    write("puzzle_loader", "nul_in_continuation_number",
          loader_input("velik001.pzm",
                       [(name, replace_line(data, 4, lines_of(data)[4] + b"\x00") if name == "velik003.pzm" else data)
                        for name, data in velik]))
    nul_record = replace_line(small, 9, lines[9].replace(b"$0$0$", b"$\x00$0$", 1))
    nul_record = replace_line(nul_record, 10, lines[10].replace(b"glagol", b"gla\x00gol", 1))
    write("puzzle_loader", "nul_in_records", loader_input("ukrstenica.pzm", [("ukrstenica.pzm", nul_record)]))

    # CR-only line ends on real puzzles, and one continuation of three.
    write("puzzle_loader", "cr_only_real_single",
          loader_input("ukrstenica.pzm", [("ukrstenica.pzm", small.replace(b"\r\n", b"\r"))]))
    write("puzzle_loader", "cr_only_one_continuation",
          loader_input("velik001.pzm",
                       [(name, data.replace(b"\r\n", b"\r") if name == "velik002.pzm" else data)
                        for name, data in velik]))


def media_seeds():
    pzm = sample("ukrstenica.pzm")
    archive = sample("ukrstenica.pzd")
    index = pzm.split(b"\r\n")[0]

    write("media_archive", "real_sample", SEP.join([index, b"tara.txt", archive]))

    # A giant index line whose last item is the one asked for, and a giant name.
    count = GIANT // 14
    giant = b"x" + b"".join(b"/m%06d.bmp/10" % i for i in range(count))
    write("media_archive", "giant_index", SEP.join([giant, b"m%06d.bmp" % (count - 1), b"0" * 64 + b"BMDATA"]))
    long_name = b"n" * (GIANT // 4) + b".bmp"
    write("media_archive", "giant_name", SEP.join([b"x/" + long_name + b"/12", long_name, b"abcdefghijkl"]))

    # NUL bytes in a name, in a size and in the archive.
    write("media_archive", "nul_in_name", SEP.join([b"x/a\x00.bmp/5/b.txt/3", b"a\x00.bmp", b"\x00\x00\x00HELLO"]))
    write("media_archive", "nul_in_size", SEP.join([b"x/a.bmp/1\x002/b.txt/3", b"b.txt", b"AB\x00CD" * 400]))

    # CR-only ends: an index cut from a CR-only file keeps no line end, but one
    # read whole up to the next LF carries the CRs and the following lines.
    cr_index = pzm.replace(b"\r\n", b"\r")[:300]
    write("media_archive", "cr_only_index", SEP.join([cr_index, b"kos.bmp", archive[:20000]]))


def archive_item(name):
    """A media item of the sample puzzle, read out of its archive by the index."""
    index = sample("ukrstenica.pzm").split(b"\r\n")[0].split(b"/")
    offset = 0
    for k in range(1, len(index) - 1, 2):
        size = int(index[k + 1])
        if index[k] == name.encode():
            data = sample("ukrstenica.pzd")
            start = offset
            while data[start:start + 1] == b"0":
                start += 1
            return data[start:start + size]
        offset += (size + 999) // 1000 * 1000
    raise KeyError(name)


def le16(v):
    return struct.pack("<H", v & 0xFFFF)


def le32(v):
    return struct.pack("<I", v & 0xFFFFFFFF)


def chunk(tag, data):
    return tag + le32(len(data)) + data + (b"\0" if len(data) % 2 else b"")


def riff_list(tag, data):
    return chunk(b"LIST", tag + data)


PALETTE = [((37 * i) & 255, (91 * i) & 255, (13 * i + 7) & 255) for i in range(256)]


def palette_bytes(count):
    return b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in PALETTE[:count])


def info_header(width, height, bits, compression, colours):
    return struct.pack("<IiiHH4sIiiII", 40, width, height, 1, bits, compression, 0, 2835, 2835, colours, 0)


def bmp(width, height, bits, compression, pixels, colours=0):
    table = palette_bytes(colours)
    offset = 14 + 40 + len(table)
    return (b"BM" + le32(offset + len(pixels)) + le32(0) + le32(offset) +
            info_header(width, height, bits, le32(compression), colours) + table + pixels)


def pattern(count, seed):
    out = bytearray()
    for i in range(count):
        seed = (seed * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(seed >> 16 & 255)
    return bytes(out)


def stride(width, bits):
    return (width * bits + 31) // 32 * 4


def wave(tag, channels, rate, bits, samples, extra=b""):
    align = channels * (bits // 8)
    fmt = le16(tag) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits)
    body = b"WAVE" + extra + chunk(b"fmt ", fmt) + chunk(b"data", samples)
    return b"RIFF" + le32(len(body)) + body


def avi(width, height, bits, compression, frames, colours=0, audio=None, index=True, records=False):
    """A movie of these frames; audio is (format bytes, chunks), one after each frame."""
    strh = lambda kind, handler, scale, rate, length: (kind + handler + le32(0) * 3 + le32(scale) + le32(rate) +
                                                      le32(0) + le32(length) + le32(0) + le32(0xFFFFFFFF) +
                                                      le32(0) + le16(0) * 2 + le16(width) + le16(height))
    strl = riff_list(b"strl", chunk(b"strh", strh(b"vids", compression, 1, 15, len(frames))) +
                     chunk(b"strf", info_header(width, height, bits, compression, colours) + palette_bytes(colours)))
    if audio:
        strl += riff_list(b"strl", chunk(b"strh", strh(b"auds", le32(0), 1, 8000, 0)) + chunk(b"strf", audio[0]))
    avih = le32(66667) + le32(0) * 2 + le32(0x10) + le32(len(frames)) + le32(0) + le32(2 if audio else 1) + \
        le32(0) + le32(width) + le32(height) + le32(0) * 4
    hdrl = riff_list(b"hdrl", chunk(b"avih", avih) + strl)
    movi = bytearray(b"movi")
    entries = bytearray()

    def add(tag, data, key):
        entries.extend(tag + le32(0x10 if key else 0) + le32(len(movi)) + le32(len(data)))
        movi.extend(chunk(tag, data))
    for i, frame in enumerate(frames):
        start = len(movi)
        if records:
            movi.extend(b"LIST" + le32(0) + b"rec ")
        add(b"00dc", frame, i == 0)
        if audio and i < len(audio[1]):
            add(b"01wb", audio[1][i], True)
        if records:
            movi[start + 4:start + 8] = le32(len(movi) - start - 8)
    body = b"AVI " + hdrl + chunk(b"LIST", bytes(movi))
    if index:
        body += chunk(b"idx1", bytes(entries))
    return b"RIFF" + le32(len(body)) + body


def msv1_frame(blocks, eight_bit, seed, first):
    """MS Video 1 blocks of every kind in turn."""
    out = bytearray()
    done = 0
    kind = 0 if not first else 1
    noise = pattern(blocks * 16, seed)
    while done < blocks:
        r = noise[done * 14: done * 14 + 14].ljust(14, b"\1")
        if kind == 0 and not first:
            skip = min(blocks - done, 1 + r[0] % 3)
            out += bytes([skip, 0x84])
            done += skip
        elif kind == 1:
            out += bytes([r[0], 0x80 | (r[1] & 0x03)]) if eight_bit else le16(0x8000 | 0x0842 * (1 + r[0] % 8))
            done += 1
        elif kind == 2:
            out += bytes([r[0], r[1] & 0x7F]) + (r[2:4] if eight_bit else le16(r[2] << 7) + r[4:6])
            done += 1
        else:
            out += (bytes([r[0], 0x90 | (r[1] & 0x0F)]) + r[2:10] if eight_bit
                    else bytes([r[0], r[1] & 0x7F]) + le16(0x8000 | r[2] << 6) + r[3:13] + b"\0\0")
            done += 1
        kind = (kind + 1) % 4
    return bytes(out)


def decoder_seeds():
    kos = archive_item("kos.bmp")
    write("bmp_decoder", "sample_kos", kos)
    write("bmp_decoder", "sample_kos_cut", kos[:5000])
    write("bmp_decoder", "one_bit", bmp(37, 5, 1, 0, pattern(stride(37, 1) * 5, 1), 2))
    write("bmp_decoder", "four_bit", bmp(13, 6, 4, 0, pattern(stride(13, 4) * 6, 2), 16))
    write("bmp_decoder", "eight_bit_top_down", bmp(31, -9, 8, 0, pattern(stride(31, 8) * 9, 3), 256))
    write("bmp_decoder", "sixteen_bit", bmp(11, 4, 16, 0, pattern(stride(11, 16) * 4, 4)))
    write("bmp_decoder", "twenty_four_bit", bmp(17, 5, 24, 0, pattern(stride(17, 24) * 5, 5)))
    write("bmp_decoder", "thirty_two_bit", bmp(9, 4, 32, 0, pattern(stride(9, 32) * 4, 6)))
    write("bmp_decoder", "rle8", bmp(9, 4, 8, 1, bytes([4, 17, 0, 5, 1, 2, 3, 4, 5, 0, 0, 0, 0, 2, 3, 1, 12, 200,
                                                        0, 0, 0, 9, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 1]), 256))
    write("bmp_decoder", "rle4", bmp(7, 3, 4, 2, bytes([4, 0x1F, 0, 3, 0x23, 0x40, 0, 0, 0, 2, 1, 1, 7, 0xE2, 0, 1]),
                                     16))
    write("bmp_decoder", "core_header", b"BM" + le32(0) + le32(0) + le32(14 + 12 + 6) + le32(12) + le16(2) +
          le16(1) + le16(1) + le16(1) + bytes([3, 2, 1, 6, 5, 4, 0x40, 0, 0, 0]))

    la = archive_item("la.wav")
    write("wave_reader", "sample_la", la)
    write("wave_reader", "sample_la_cut", la[:3001])
    write("wave_reader", "stereo_16_bit_with_list", wave(1, 2, 22050, 16, pattern(400, 7),
                                                         riff_list(b"INFO", chunk(b"INAM", b"la"))))
    write("wave_reader", "float", wave(3, 1, 48000, 32, pattern(64, 8)))
    extensible = (le16(0xFFFE) + le16(2) + le32(44100) + le32(44100 * 6) + le16(6) + le16(24) + le16(22) +
                  le16(24) + le32(3) + le16(1) + b"\0\0\0\0\x10\0\x80\0\0\xaa\0\x38\x9b\x71")
    write("wave_reader", "extensible", b"RIFF" + le32(0) + b"WAVE" + chunk(b"fmt ", extensible) +
          chunk(b"data", pattern(60, 9)))
    write("wave_reader", "adpcm", wave(2, 1, 8000, 4, pattern(32, 10)))

    vetar = archive_item("vetar.avi")
    write("avi_reader", "sample_vetar", vetar)
    write("avi_reader", "sample_vetar_cut", vetar[:9000])
    sound = (le16(1) + le16(1) + le32(8000) + le32(8000) + le16(1) + le16(8),
             [pattern(267, 20 + i) for i in range(4)])
    cram16 = [msv1_frame(12, False, 30 + i, i == 0) for i in range(4)]
    write("avi_reader", "ms_video1_16_bit_with_sound", avi(16, 12, 16, b"CRAM", cram16, audio=sound))
    write("avi_reader", "ms_video1_8_bit_records", avi(16, 12, 8, b"MSVC",
                                                       [msv1_frame(12, True, 40 + i, i == 0) for i in range(4)],
                                                       colours=256, records=True))
    write("avi_reader", "ms_video1_no_index", avi(16, 12, 16, b"msvc", cram16, index=False))
    for bits in (8, 16, 24, 32):
        frames = [pattern(stride(13, bits) * 7, 50 + bits + i) for i in range(3)]
        write("avi_reader", "uncompressed_%d_bit" % bits,
              avi(13, -7 if bits == 24 else 7, bits, le32(0), frames, colours=256 if bits == 8 else 0))
    write("avi_reader", "other_codec", avi(16, 12, 24, b"IV50", [pattern(40, 60)] * 2, audio=sound))

def grid_layout(rows):
    """The layout bytes of game_play for rows of "#" and the letters A K O Q S."""
    letters = "AKOQS"
    out = bytes([len(rows[0]) - 2, len(rows) - 2])
    for row in rows:
        for ch in row:
            out += bytes([0 if ch == "#" else 1 + 4 * letters.index(ch)])
    return out


def game_seeds():
    small = grid_layout(["AKOS", "K#QA", "OSA#"])
    # Typing into the grid word after word, the cursor moved, Tab, Space,
    # Backspace and Delete (operation numbers as the target's switch has them).
    typing = bytes([20, 0, 20, 1, 20, 2, 20, 4, 25, 1, 20, 0, 23, 3, 24, 21, 22, 25, 2, 20, 3, 25, 0, 20, 1])
    write("game_play", "typing_into_the_grid", small + SEP + typing)
    # The entry row's way, checked, revealed, undone and redone, whole-puzzle operations.
    entry = bytes([0, 1, 1, 5, 0, 0, 5, 1, 1, 6, 10, 11, 12, 13, 13, 14, 9, 1, 13, 9, 0, 14, 7, 8, 15, 1, 5, 0, 2, 6])
    write("game_play", "entry_row_and_aids", small + SEP + entry)
    # The field cursor, Enter on it, the page keys, clues pressed, scrolling a
    # grid larger than the window.
    large = grid_layout(["AKOSAKOSAKOSAKOSA"[:16]] * 3 + ["A#K#O#S#Q#A#K#O#"] + ["KOSAKOSAKOSAKOSA"] * 12)
    cursor = bytes([17, 1, 17, 3, 18, 18, 19, 0, 19, 1, 19, 3, 2, 1, 5, 16, 0, 7, 16, 1, 9, 17, 0, 18, 3, 4, 34])
    write("game_play", "field_cursor_and_scrolling", large + SEP + cursor)


if __name__ == "__main__":
    loader_seeds()
    media_seeds()
    decoder_seeds()
    game_seeds()
