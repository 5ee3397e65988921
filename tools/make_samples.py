#!/usr/bin/env python3
"""Writes the sample puzzles of the samples/ folder.

Each puzzle is kept below as readable data: the grid as rows of stored
letter codes (YU-ASCII upper case, one code per Serbian letter, "#" for a
blocked field) and the clue of every word keyed by its answer, written in
stored codes as well. Clue texts are written here in ordinary Serbian Latin
script and turned into YU-ASCII when the files are written.

    python3 tools/make_samples.py           validate and write samples/*.pzm
    python3 tools/make_samples.py --check   read the written files back, compare
                                            them with the data and print them

Only the Python standard library is used.
"""

import os
import sys

# The 30 stored letter codes, in Serbian Cyrillic alphabetical order.
ALPHABET = "ABVGD\\E@ZIJKLQMNWOPRST]UFHC^X["

# How each stored code is shown in Latin script (for --check).
LATIN = {
    "\\": "Đ", "@": "Ž", "Q": "Lj", "W": "Nj", "]": "Ć", "^": "Č", "X": "Dž", "[": "Š",
}

# Serbian Latin letters of clue texts and their YU-ASCII codes.
CLUE_CODES = {
    "Š": "[", "Đ": "\\", "Ć": "]", "Č": "^", "Ž": "@",
    "š": "{", "đ": "|", "ć": "}", "č": "~", "ž": "`",
}
CLUE_TEXT = {code: letter for letter, code in CLUE_CODES.items()}

BLOCKED = "$1$"
MAX_CLUE = 40
EOL = "\r\n"


# ---------------------------------------------------------------------------
# The puzzles
# ---------------------------------------------------------------------------

# A puzzle in one file. "circled" lists (column, row) fields, 1-based, whose
# letter is drawn with a small circle: read in row order they spell the
# solution word. "entered" lists (column, row, letter) fields that already
# hold an entered letter.
SINGLE = {
    "file": "ukrstenica.pzm",
    "title": "Prva ukrštenica",
    "description": "Slova u kružićima, čitana redom, daju rešenje",
    "grid": [
        "]E#AMAN#KOS#N",
        "UTORAK#VAQEVO",
        "POL#LOPATA#AS",
        "##O^I#AWA##R#",
        "TAVAN#LA#VODA",
        "A#OSA#A#NENAD",
        "MA###[TA#TARA",
        "ON#SA#A#^AJ#M",
        "#TKATI#@AR#N#",
        "JE#VO]E#D#TON",
        "U#XAMIJA#VU]I",
    ],
    "clues": {
        # across
        "]E": "Pomoćni glagol (on ___ doći)",
        "AMAN": "Glavni grad Jordana",
        "KOS": "Crna ptica pevačica",
        "UTORAK": "Dan posle ponedeljka",
        "VAQEVO": "Grad na Kolubari",
        "POL": "Severni ili Južni ___",
        "LOPATA": "Alat za kopanje",
        "AS": "Najjača karta u špilu",
        "O^I": "Organi vida",
        "AWA": "Žensko ime, Ana od milja",
        "TAVAN": "Prostor pod krovom",
        "LA": "Šesti ton lestvice",
        "VODA": "Tečnost bez boje i mirisa",
        "OSA": "Žuti insekt sa žaokom",
        "NENAD": "Muško ime",
        "MA": "Rečca (___ nemoj!)",
        "[TA": "Upitna zamenica za stvar",
        "TARA": "Reka kroz kanjon u Crnoj Gori",
        "ON": "Lična zamenica, muški rod",
        "SA": "Predlog (___ prijateljem)",
        "^AJ": "Topli napitak od trava",
        "TKATI": "Raditi na razboju",
        "@AR": "Užareni ugalj",
        "JE": "Treće lice od glagola biti",
        "VO]E": "Jabuke, kruške, šljive",
        "TON": "Zvuk određene visine",
        "XAMIJA": "Bogomolja sa minaretom",
        "VU]I": "Tegliti",
        # down
        "]UP": "Zemljani sud",
        "TAMO": "Na onom mestu",
        "JU": "Nju, skraćeno",
        "ETO": "Pokazna rečca (___ ti)",
        "ANTE": "Muško ime u Dalmaciji",
        "OLOVO": "Težak sivi metal",
        "AR": "Sto kvadratnih metara",
        "^AS": "Šezdeset minuta",
        "SAVA": "Reka kroz Beograd",
        "MALINA": "Crvena voćka iz Arilja",
        "ATOM": "Najmanja čestica elementa",
        "AKO": "Uslovni veznik",
        "I]I": "Kretati se peške",
        "PALATA": "Velika raskošna zgrada",
        "EJ": "Uzvik dozivanja",
        "VAWA": "Ime, Ivan od milja",
        "KATA": "Žensko ime, Katarina od milja",
        "^AD": "Država i jezero u Africi",
        "OQA": "Žensko ime, Olga od milja",
        "VETAR": "Strujanje vazduha",
        "SE": "Povratna zamenica",
        "ONAJ": "Pokazna zamenica, daleko",
        "TU": "Ovde, na ovom mestu",
        "VARDAR": "Reka kroz Skoplje",
        "NO]": "Suprotno od dana",
        "NOS": "Organ mirisa",
        "ADAM": "Prvi čovek po Bibliji",
        "NI": "Odrečni veznik (___ ovo ___ ono)",
    },
    # S R E Ć A
    "circled": [(11, 1), (4, 2), (11, 2), (6, 10), (4, 11)],
    # UTORAK begun; MALINA begun with a wrong fourth letter (E for I)
    "entered": [(1, 2, "U"), (2, 2, "T"), (3, 2, "O"),
                (5, 1, "M"), (5, 2, "A"), (5, 3, "L"), (5, 4, "E")],
    # Clues that open a media item of the archive ukrstenica.pzd (written by
    # tools/make_media.py, packed with kaltis-pack): answer -> media name.
    "media": {
        "KOS": "kos.bmp",
        "TARA": "tara.txt",
        "LA": "la.wav",
        "TON": "ton.mid",
        "VETAR": "vetar.avi",
    },
    # Header line 1: the archive's index as kaltis-pack printed it.
    "media_index": "ukrstenica/kos.bmp/16806/tara.txt/512/la.wav/16581/ton.mid/149/vetar.avi/30196",
}

# A puzzle in continuations: the assembled grid, cut into blocks of
# "block_cols" columns that lie side by side, one file per block.
CONTINUED = {
    "prefix": "velik",
    "title": "Velika ukrštenica",
    "description": "Ukrštenica u tri nastavka, 39 x 15 polja",
    "block_cols": 13,
    "grid": [
        "##V#KALAJ#P#K#P^ELAR#SIT#M#@UT#PECIVO#L",
        "#KATA#E#U#^IN#R#LANAC#VERA#EHO#I#E#ANTE",
        "##LEK#PUN#E#E#STEVAN#JARAK#\\#NOV#NERA#A",
        "###SOL###ULAZ#TONA#AH##ADA##U#DOBA#D#A#",
        "WIVA#A#RIBAR#A#PA#O##PAS#ZVEZDA#L#TAKSI",
        "#]ORAV#I###I#U####KA[IKA#E#HAN#DAKAR##W",
        "NIL#V#OM#BOJA#TETKA##VO#@###KONAC#S#GDE",
        "E#GOLUB###KAL#IM#L#OQA#SIV#F###TEA##RE#",
        "#NA#I#U##KO#A#KAPUT#U#\\AVO#IMATI##GQIVA",
        "MI#EJ#]#FA#[##V##BRADA#T#J#LI#R#####VEZ",
        "OTO#ALAT#LET#DAMA#ILI####S#MOZAK#PISATI",
        "L#NO##RIJEKA#O#UVO#I###SOK###OVAJ#LA##J",
        "#O#AGA#KAMILA###I#M#TI#ERA#GORAN#CIPELA",
        "#SUZA###M#PARA##ONI#IVANA#LANA#T##JU###",
        "DAMASK#^A[A#A###NI[#MORA^A##ONDA#MANILA",
    ],
    "clues": {
        # across
        "KALAJ": "Metal za lemljenje",
        "P^ELAR": "Gaji pčele",  # PČELAR
        "SIT": "Koji nije gladan",
        "@UT": "Boja limuna",  # ŽUT
        "PECIVO": "Pekarski proizvod",
        "KATA": "Žensko ime, Katarina od milja",
        "^IN": "Postupak, i vojni rang",  # ČIN
        "LANAC": "Niz karika",
        "VERA": "Žensko ime, ubeđenje",
        "EHO": "Odjek",
        "ANTE": "Muško ime u Dalmaciji",
        "LEK": "Pije se kad se boluje",
        "PUN": "Suprotno od prazan",
        "STEVAN": "Muško ime (Stevan Sremac)",
        "JARAK": "Kanal uz put",
        "NOV": "Suprotno od star",
        "NERA": "Reka na granici sa Rumunijom",
        "SOL": "Peti ton lestvice",
        "ULAZ": "Suprotno od izlaz",
        "TONA": "Hiljadu kilograma",
        "AH": "Uzvik čuđenja",
        "ADA": "Rečno ostrvo",
        "DOBA": "Vreme, period",
        "WIVA": "Obradivo polje",  # NjIVA
        "RIBAR": "Lovi ribu",
        "PA": "Veznik (i onda)",
        "PAS": "Verni kućni čuvar",
        "ZVEZDA": "Svetli noću na nebu",
        "TAKSI": "Gradsko vozilo s taksimetrom",
        "]ORAV": "Slep na jedno oko",  # ĆORAV
        "KA[IKA": "Pribor za supu",  # KAŠIKA
        "HAN": "Svratište za putnike",
        "DAKAR": "Glavni grad Senegala",
        "NIL": "Reka u Egiptu",
        "OM": "Jedinica električnog otpora",
        "BOJA": "Crvena, plava, zelena",
        "TETKA": "Majčina ili očeva sestra",
        "VO": "Uškopljeni bik",
        "KONAC": "Provlači se kroz iglu",
        "GDE": "Upitni prilog za mesto",
        "GOLUB": "Ptica mira",
        "KAL": "Blato",
        "IM": "Njima, skraćeno",
        "OQA": "Žensko ime, Olga od milja",  # OLjA
        "SIV": "Boja pepela",
        "TEA": "Žensko ime",
        "RE": "Drugi ton lestvice",
        "NA": "Predlog (___ stolu)",
        "KO": "Upitna zamenica za lice",
        "KAPUT": "Zimski ogrtač",
        "\\AVO": "Nečastivi",  # ĐAVO
        "IMATI": "Posedovati",
        "GQIVA": "Raste posle kiše",  # GLjIVA
        "MI": "Zamenica, prvo lice množine",
        "EJ": "Uzvik dozivanja",
        "FA": "Četvrti ton lestvice",
        "BRADA": "Deo lica, i dlake na njemu",
        "LI": "Upitna rečca",
        "VEZ": "Ukras izveden iglom",
        "OTO": "Muško ime",
        "ALAT": "Oruđe",
        "LET": "Letenje",
        "DAMA": "Gospođa, i kraljica u šahu",
        "ILI": "Rastavni veznik",
        "MOZAK": "Organ mišljenja",
        "PISATI": "Stavljati slova na papir",
        "NO": "Veznik (ali)",
        "RIJEKA": "Luka u Kvarneru",
        "UVO": "Uho",
        "SOK": "Iscedak voća",
        "OVAJ": "Pokazna zamenica, blizu",
        "LA": "Šesti ton lestvice",
        "AGA": "Turski zemljoposednik",
        "KAMILA": "Lađa pustinje",
        "TI": "Lična zamenica, drugo lice",
        "ERA": "Doba, epoha",
        "GORAN": "Muško ime, od gore",
        "CIPELA": "Obuća",
        "SUZA": "Kap iz oka",
        "PARA": "Novčić, i isparenje",
        "ONI": "Lična zamenica, množina",
        "IVANA": "Žensko ime",
        "LANA": "Žensko ime, i konoplja",
        "JU": "Nju, skraćeno",
        "DAMASK": "Glavni grad Sirije",
        "^A[A": "Posuda za piće",  # ČAŠA
        "NI[": "Grad na Nišavi",  # NIŠ
        "MORA^A": "Reka kroz Podgoricu",  # MORAČA
        "ONDA": "U onom trenutku",
        "MANILA": "Glavni grad Filipina",
        # down
        "NE": "Odrečna rečca",
        "MOL": "Suprotno od dur",
        "I]I": "Kretati se peške",  # IĆI
        "NIT": "Konac, vlakno",
        "OSA": "Žuti insekt sa žaokom",
        "VAL": "Talas",
        "VOLGA": "Najduža reka Evrope",
        "ON": "Lična zamenica, muški rod",
        "UM": "Pamet, razum",
        "TESAR": "Teše drvo",
        "OAZA": "Zelenilo u pustinji",
        "KAKO": "Upitni prilog za način",
        "AVLIJA": "Dvorište",
        "GAS": "Plin",
        "LAV": "Kralj životinja",
        "LEP": "Koji je za oko",
        "OBU]AR": "Pravi cipele",  # OBUĆAR
        "RIM": "Glavni grad Italije",
        "TIK": "Nervni trzaj",
        "JUN": "Šesti mesec",
        "JAMA": "Rupa u zemlji",
        "UB": "Gradić u Tamnavi",
        "KALEM": "Kotur konca",
        "P^ELA": "Pravi med",  # PČELA
        "OKO": "Organ vida",
        "EKIPA": "Tim",
        "ARIJA": "Solo pesma u operi",
        "[TALA": "Staja za stoku",  # ŠTALA
        "KNEZ": "Vladar kneževine",
        "ALA": "Aždaja iz narodne priče",
        "ARA": "Papagaj jarkih boja",
        "AU": "Uzvik bola",
        "DO": "Predlog (___ kraja)",
        "PRST": "Na ruci ih je pet",
        "TIKVA": "Bundeva",
        "TOP": "Oružje, i figura u šahu",
        "EMA": "Žensko ime (Ema Bovari)",
        "MU": "Njemu, skraćeno",
        "ELENA": "Žensko ime, Jelena",
        "AVION": "Letelica",
        "LAVA": "Vrela stena iz vulkana",
        "KLUB": "Udruženje",
        "NI": "Odrečni veznik (___ ovo ___ ono)",
        "ANA": "Žensko ime (Ana Karenjina)",
        "OKA": "Stara mera za težinu",
        "TRI": "Broj posle dva",
        "MI[": "Sitni glodar",  # MIŠ
        "RANA": "Povreda",
        "ALI": "Suprotni veznik",
        "QUDI": "Množina od reči čovek",  # LjUDI
        "TIM": "Ekipa",
        "PIVA": "Reka u Crnoj Gori",
        "IVO": "Andrić, nobelovac",
        "IVA": "Vrsta vrbe, i žensko ime",
        "AKO": "Uslovni veznik",
        "AR": "Sto kvadratnih metara",
        "TERASA": "Otvoreni deo kuće",
        "SAT": "Meri vreme",
        "SENA": "Reka kroz Pariz",
        "RAD": "Trud",
        "@IV": "Koji nije mrtav",  # ŽIV
        "ORA^": "Ore njivu",  # ORAČ
        "MAKAZE": "Seku papir",
        "VOJSKA": "Armija",
        "@E\\": "Potreba za vodom",  # ŽEĐ
        "EH": "Uzvik žaljenja",
        "FILM": "Prikazuje se u bioskopu",
        "GA": "Njega, skraćeno",
        "UH": "Uzvik olakšanja",
        "UZAK": "Suprotno od širok",
        "MIO": "Drag",
        "ONO": "Lična zamenica, srednji rod",
        "TON": "Zvuk određene visine",
        "DNO": "Najniži deo posude",
        "ZORAN": "Muško ime, od zore",
        "ODA": "Svečana pesma",
        "TRAVA": "Zelenilo livade",
        "PIVO": "Piće od ječma i hmelja",
        "DATI": "Pokloniti",
        "KANTA": "Posuda za vodu",
        "BLACE": "Gradić u Toplici",
        "CENA": "Koliko nešto košta",
        "TAS": "Zdela na vagi",
        "ILIJA": "Sveti ___ Gromovnik",
        "VARDAR": "Reka kroz Skoplje",
        "SAPUN": "Za pranje ruku",
        "ONA": "Lična zamenica, ženski rod",
        "GRIVA": "Konjska kosa",
        "AS": "Najjača karta u špilu",
        "DEVET": "Broj posle osam",
        "LEA": "Žensko ime",
        "IWE": "Smrznuta rosa",  # INjE
        "AZIJA": "Najveći kontinent",
    },
    "circled": [],
    # KAŠIKA begun, in the second block
    "entered": [(19, 6, "K"), (20, 6, "A"), (21, 6, "[")],
}


# ---------------------------------------------------------------------------
# Checking the data
# ---------------------------------------------------------------------------

class PuzzleError(Exception):
    pass


def letter_text(code):
    return LATIN.get(code, code)


def word_text(word):
    return "".join(letter_text(c) for c in word)


def clue_to_yu(text):
    """A clue written in Serbian Latin script, in YU-ASCII."""
    out = []
    for ch in text.replace("Dž", "D`").replace("dž", "d`"):
        ch = CLUE_CODES.get(ch, ch)
        if not (" " <= ch <= "~"):
            raise PuzzleError("clue %r: character %r has no YU-ASCII code" % (text, ch))
        out.append(ch)
    text = "".join(out)
    if "$" in text or ";" in text:
        raise PuzzleError("clue %r holds '$' or ';'" % text)
    return text


def clue_from_yu(text):
    return "".join(CLUE_TEXT.get(ch, ch) for ch in text).replace("D`", "Dž").replace("d`", "dž")


def words_of(grid):
    """Every run of two or more letter fields: (direction, col, row, answer),
    direction "A" across or "D" down, col and row 1-based."""
    rows = len(grid)
    cols = len(grid[0])
    found = []
    for r in range(rows):
        c = 0
        while c < cols:
            if grid[r][c] == "#":
                c += 1
                continue
            start = c
            while c < cols and grid[r][c] != "#":
                c += 1
            if c - start >= 2:
                found.append(("A", start + 1, r + 1, grid[r][start:c]))
    for c in range(cols):
        r = 0
        while r < rows:
            if grid[r][c] == "#":
                r += 1
                continue
            start = r
            while r < rows and grid[r][c] != "#":
                r += 1
            if r - start >= 2:
                found.append(("D", c + 1, start + 1, "".join(grid[x][c] for x in range(start, r))))
    return found


def validate(puzzle):
    grid = puzzle["grid"]
    if not grid:
        raise PuzzleError("empty grid")
    cols = len(grid[0])
    for number, row in enumerate(grid, 1):
        if len(row) != cols:
            raise PuzzleError("row %d has %d fields, not %d" % (number, len(row), cols))
        for ch in row:
            if ch != "#" and ch not in ALPHABET:
                raise PuzzleError("row %d: %r is not a letter code" % (number, ch))
    if "block_cols" in puzzle and cols % puzzle["block_cols"]:
        raise PuzzleError("the grid does not cut into whole blocks")
    clues = puzzle["clues"]
    answers = [w[3] for w in words_of(grid)]
    seen = set()
    for answer in answers:
        if answer not in clues:
            raise PuzzleError("no clue for %s" % word_text(answer))
        if answer in seen:
            raise PuzzleError("%s is in the grid twice" % word_text(answer))
        seen.add(answer)
    for answer, text in clues.items():
        if answer not in seen:
            raise PuzzleError("clue for %s, which is not in the grid" % word_text(answer))
        yu = clue_to_yu(text)
        if not yu.strip():
            raise PuzzleError("empty clue for %s" % word_text(answer))
        if len(text) > MAX_CLUE:
            raise PuzzleError("clue for %s is longer than %d characters" % (word_text(answer), MAX_CLUE))
    in_word = set()
    for direction, c, r, answer in words_of(grid):
        for i in range(len(answer)):
            in_word.add((c + i, r) if direction == "A" else (c, r + i))
    for r, row in enumerate(grid, 1):
        for c, ch in enumerate(row, 1):
            if ch != "#" and (c, r) not in in_word:
                raise PuzzleError("letter at column %d, row %d is in no word" % (c, r))
    for c, r in puzzle["circled"]:
        if grid[r - 1][c - 1] == "#":
            raise PuzzleError("circled field %d,%d is blocked" % (c, r))
    for c, r, letter in puzzle["entered"]:
        if grid[r - 1][c - 1] == "#" or letter not in ALPHABET:
            raise PuzzleError("entered letter %r at %d,%d" % (letter, c, r))
    indexed = puzzle.get("media_index", "").split("/")[1::2]
    for answer, name in puzzle.get("media", {}).items():
        if answer not in seen:
            raise PuzzleError("media for %s, which is not in the grid" % word_text(answer))
        if name not in indexed:
            raise PuzzleError("media %s is not in the media index" % name)


# ---------------------------------------------------------------------------
# Writing
# ---------------------------------------------------------------------------

def number_words(grid, column_order):
    """Word starts numbered row by row, or column by column when column_order:
    {(col, row): (number, across answer or None, down answer or None)}."""
    starts = {}
    for direction, c, r, answer in words_of(grid):
        across, down = starts.get((c, r), (None, None))
        if direction == "A":
            across = answer
        else:
            down = answer
        starts[(c, r)] = (across, down)
    if column_order:
        order = sorted(starts)
    else:
        order = sorted(starts, key=lambda p: (p[1], p[0]))
    return {p: (n, starts[p][0], starts[p][1]) for n, p in enumerate(order, 1)}


def field_records(puzzle, column_order):
    """{(col, row): (field_code, clue_record)} of the assembled grid."""
    grid = puzzle["grid"]
    numbers = number_words(grid, column_order)
    circled = set(tuple(p) for p in puzzle["circled"])
    entered = {(c, r): letter for c, r, letter in puzzle["entered"]}
    clues = puzzle["clues"]
    media = puzzle.get("media", {})

    def clue(answer):
        reference = "/%s/" % media[answer] if answer in media else ""
        return reference + clue_to_yu(clues[answer])

    records = {}
    for r, row in enumerate(grid, 1):
        for c, ch in enumerate(row, 1):
            if ch == "#":
                code = BLOCKED
            else:
                m3 = "1" if (c, r) in circled else "0"
                code = ch + entered.get((c, r), "") + "$0$" + m3 + "$0" + "00"
            record = ""
            if (c, r) in numbers:
                n, across, down = numbers[(c, r)]
                record = "$%s%s$%d$0$%s$%s$" % (
                    "1" if across else "0",
                    "1" if down else "0",
                    n,
                    clue(across) if across else "",
                    clue(down) if down else "",
                )
            records[(c, r)] = (code, record)
    return records


def file_text(title, description, cols, rows, continuation, horizontal, records, first_col, media_index=""):
    lines = [
        media_index,
        "Naziv:" + clue_to_yu(title),
        "Dimenzije:  %03dx%03d" % (cols, rows),
        "Opis:" + clue_to_yu(description),
        "Nastavak:%d" % continuation,
        "Horizontalno:%d" % (1 if horizontal else 0),
        "Vertikalno:0",
        "Horizontalno:0",
        "Vertikalno:0",
    ]
    for r in range(1, rows + 1):
        for c in range(first_col, first_col + cols):
            lines.extend(records[(c, r)])
    return "".join(line + EOL for line in lines)


def outputs():
    """[(file name, text)] of every sample file."""
    out = []
    p = SINGLE
    validate(p)
    rows, cols = len(p["grid"]), len(p["grid"][0])
    records = field_records(p, column_order=False)
    out.append((p["file"], file_text(p["title"], p["description"], cols, rows, 1, False, records, 1,
                                     p.get("media_index", ""))))
    p = CONTINUED
    validate(p)
    rows, cols = len(p["grid"]), len(p["grid"][0])
    records = field_records(p, column_order=True)
    width = p["block_cols"]
    for block in range(cols // width):
        name = "%s%03d.pzm" % (p["prefix"], block + 1)
        out.append((name, file_text(p["title"], p["description"], width, rows, block + 1, True,
                                    records, block * width + 1)))
    return out


def samples_folder():
    return os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, "samples")


def write_all():
    folder = samples_folder()
    os.makedirs(folder, exist_ok=True)
    for name, text in outputs():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(text.encode("ascii"))
        print("wrote samples/%s" % name)


# ---------------------------------------------------------------------------
# Reading back (--check)
# ---------------------------------------------------------------------------

def read_lines(path):
    with open(path, "rb") as f:
        data = f.read().decode("latin-1")
    if "\r\n" not in data or data.replace("\r\n", "").count("\n") or data.replace("\r\n", "").count("\r"):
        raise PuzzleError("%s: lines do not all end in CR LF" % path)
    lines = data.split("\r\n")
    if lines[-1] != "":
        raise PuzzleError("%s: last line has no line end" % path)
    return lines[:-1]


def read_file(path):
    lines = read_lines(path)
    if len(lines) < 9:
        raise PuzzleError("%s: no complete header" % path)
    value = lines[2].split(":", 1)[1][2:]
    cols, rows = int(value[:3]), int(value[-3:])
    flags = [line[-1:] for line in lines[5:9]]
    body = lines[9:]
    if len(body) != 2 * cols * rows:
        raise PuzzleError("%s: %d record lines, not %d" % (path, len(body), 2 * cols * rows))
    fields = {}
    for i in range(cols * rows):
        r, c = divmod(i, cols)
        fields[(c + 1, r + 1)] = (body[2 * i], body[2 * i + 1].replace(";", ","))
    return {"title": lines[1], "cols": cols, "rows": rows, "flags": flags, "fields": fields,
            "description": lines[3], "continuation": lines[4]}


def parse_record(record):
    parts = record.split("$")
    if len(parts) != 7 or parts[0] != "" or parts[6] != "":
        raise PuzzleError("malformed clue record %r" % record)
    return parts[1][0] == "1", parts[1][1] == "1", int(parts[2]), parts[4], parts[5]


def assemble(files):
    """Fields of the whole grid from the read blocks placed side by side."""
    fields = {}
    offset = 0
    for f in files:
        for (c, r), value in f["fields"].items():
            fields[(c + offset, r)] = value
        offset += f["cols"]
    return fields, offset, files[0]["rows"]


def compare(puzzle, fields, cols, rows, column_order, label):
    """The read fields must be exactly what the data describes."""
    grid = puzzle["grid"]
    if (cols, rows) != (len(grid[0]), len(grid)):
        raise PuzzleError("%s: size %dx%d" % (label, cols, rows))
    expected = field_records(puzzle, column_order)
    for pos, (code, record) in expected.items():
        got = fields[pos]
        if got != (code, record):
            raise PuzzleError("%s: field %s reads %r, expected %r" % (label, pos, got, (code, record)))
    # Word starts and numbers as a reader would find them.
    starts = [p for p in fields if fields[p][1]]
    starts.sort(key=(lambda p: p) if column_order else (lambda p: (p[1], p[0])))
    for n, p in enumerate(starts, 1):
        if parse_record(fields[p][1])[2] != n:
            raise PuzzleError("%s: field %s has number %r, expected %d" % (label, p, fields[p][1], n))


def show(fields, cols, rows, label):
    print("== %s: %d columns x %d rows" % (label, cols, rows))
    letters = 0
    for r in range(1, rows + 1):
        cells = []
        for c in range(1, cols + 1):
            code = fields[(c, r)][0]
            if code.startswith("$"):
                cells.append(" # ")
                continue
            letters += 1
            marks = code[code.index("$") + 1:]
            flag = "o" if marks[2:3] == "1" else "*" if code[1] != "$" else " "
            cells.append("%-2s%s" % (letter_text(code[0]), flag))
        print(" ".join(cells))
    across, down = [], []
    for c in range(1, cols + 1):
        for r in range(1, rows + 1):
            record = fields[(c, r)][1]
            if record:
                a, d, n, ta, td = parse_record(record)
                if a:
                    across.append((n, clue_from_yu(ta), (c, r)))
                if d:
                    down.append((n, clue_from_yu(td), (c, r)))
    across.sort()
    down.sort()
    entered = [(p, fields[p][0][:2]) for p in sorted(fields)
               if not fields[p][0].startswith("$") and fields[p][0][1] != "$"]
    print("letters %d, blocked %d, across words %d, down words %d, entered %d"
          % (letters, cols * rows - letters, len(across), len(down), len(entered)))
    print("(o circled field, * entered letter)")
    for (c, r), code in entered:
        wrong = "" if code[0] == code[1] else "  (wrong: solution %s)" % letter_text(code[0])
        print("  entered at column %d row %d: %s%s" % (c, r, letter_text(code[1]), wrong))
    print("Vodoravno:")
    for n, text, _ in across:
        print("  %3d. %s" % (n, text))
    print("Uspravno:")
    for n, text, _ in down:
        print("  %3d. %s" % (n, text))


def check_all():
    folder = samples_folder()
    expected = dict(outputs())
    for name, text in expected.items():
        with open(os.path.join(folder, name), "rb") as f:
            if f.read() != text.encode("ascii"):
                raise PuzzleError("samples/%s differs from the data; run without --check" % name)
    single = read_file(os.path.join(folder, SINGLE["file"]))
    if any(flag != "0" for flag in single["flags"]):
        raise PuzzleError("%s: a continuation flag is set" % SINGLE["file"])
    compare(SINGLE, single["fields"], single["cols"], single["rows"], False, SINGLE["file"])
    print(single["title"])
    print(single["description"])
    show(single["fields"], single["cols"], single["rows"], SINGLE["file"])
    print()
    names = sorted(n for n in expected if n.startswith(CONTINUED["prefix"]))
    files = [read_file(os.path.join(folder, n)) for n in names]
    for n, f in zip(names, files):
        if f["flags"][0] != "1" or f["cols"] != CONTINUED["block_cols"]:
            raise PuzzleError("%s: header %r %r" % (n, f["flags"], f["cols"]))
    fields, cols, rows = assemble(files)
    compare(CONTINUED, fields, cols, rows, True, CONTINUED["prefix"])
    print(files[0]["title"])
    show(fields, cols, rows, " + ".join(names))
    print()
    print("checked %d files" % len(expected))


def main(argv):
    try:
        if argv[1:] == ["--check"]:
            check_all()
        elif argv[1:] == []:
            write_all()
        else:
            print(__doc__)
            return 2
    except PuzzleError as e:
        print("error: %s" % e, file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
