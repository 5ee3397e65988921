#!/usr/bin/env python3
"""Writes the hand-made seeds of both fuzz corpora that are built from the
sample puzzles: real puzzles, giant header lines, NUL bytes in headers and
records, CR-only line ends. Run from anywhere; the seeds are committed, so this
is needed again only when the samples or the cases change.

    python3 fuzz/make_seeds.py

A loader input is "chosen name", then pairs of "listed name" and file bytes,
cut at 0x1E; a media archive input is "index line", "media name" and the
archive bytes, cut the same way (see the fuzz targets)."""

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


if __name__ == "__main__":
    loader_seeds()
    media_seeds()
