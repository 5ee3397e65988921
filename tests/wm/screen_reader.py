"""What a screen reader reads of the real program through AT-SPI: the clue
lists as lists of their clues, and the new word told by the control that has
the keyboard after a selection, while keys typed through the X server choose
words. Run by screen_reader.sh, on the program's own accessibility bus."""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(what, got, wanted):
    if got != wanted:
        failures.append(f"{what}: {got!r}, wanted {wanted!r}")


def program():
    for _ in range(150):
        for app in pyatspi.Registry.getDesktop(0):
            if app is not None and app.name and "kaltis" in app.name.lower():
                return app
        time.sleep(0.2)
    sys.exit("failed: the program did not show on the accessibility bus")


def find(node, role, name):
    if node.getRoleName() == role and node.name == name:
        return node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        found = find(child, role, name) if child is not None else None
        if found is not None:
            return found
    return None


heard = []


def listen(event):
    try:
        heard.append((event.type, event.source.getRoleName(), event.source.name, event.source.description))
    except Exception:  # an object gone meanwhile
        pass


def press(*keys):
    """Keys through the X server, then the events they brought."""
    heard.clear()
    for key in keys:
        subprocess.run(["xdotool", "key", key], check=True)
        until = time.time() + 0.5
        while time.time() < until:
            GLib.MainContext.default().iteration(False)
    return list(heard)


app = program()
frame = None
for _ in range(100):
    frame = find(app, "frame", "Brelvin KALTIS Multimedia (ukrstenica.pzm)")
    if frame is not None and find(frame, "list", "Pojmovi vodoravno") is not None:
        break
    time.sleep(0.2)
if frame is None:
    sys.exit("failed: no main window with the puzzle's name")

across = find(frame, "list", "Pojmovi vodoravno")
down = find(frame, "list", "Pojmovi uspravno")
if across is None or down is None:
    sys.exit("failed: the clue panes are no lists")
items = [across.getChildAtIndex(i) for i in range(across.childCount)]
check("across items", [i.getRoleName() for i in items[:3]], ["list item"] * 3)
check("first across clue", items[0].name, "1: POMOĆNI GLAGOL (ON ___ DOĆI)")
check("its word", items[0].description, "vodoravno, 2 slova; upisano: _ _")
check("chosen after the load", items[0].getState().contains(pyatspi.STATE_SELECTED), True)
check("a picture clue", items[2].name, "6: CRNA PTICA PEVAČICA, slika")
box = find(frame, "text", "Slovo 1 od 2")
check("the first entry box", box.description if box else None,
      "1 vodoravno, 2 slova: POMOĆNI GLAGOL (ON ___ DOĆI); upisano: _ _")

for kind in ("object:property-change:accessible-description", "object:state-changed:focused", "focus:"):
    pyatspi.Registry.registerEventListener(listen, kind)

# Page Down in the entry row: the box that has the keyboard tells the new word.
events = press("Next")
told = [e for e in events if e[0] == "object:property-change:accessible-description" and e[1] == "text"]
check("Page Down told by the entry box", told[-1][3] if told else None,
      "3 vodoravno, 4 slova: GLAVNI GRAD JORDANA; upisano: _ M _ _")

# Into the down list (past the grid), an arrow: the reader's focus is the clue.
events = press("shift+Tab", "shift+Tab", "Down")
focus = [e for e in events if e[0].startswith("focus")]
check("the reader's focus on a clue", focus[-1][1:] if focus else None,
      ("list item", "1: ZEMLJANI SUD", "uspravno, 3 slova; upisano: _ U _"))

# The next clue of the list: focus and the grid's word follow.
events = press("Down")
focus = [e for e in events if e[0].startswith("focus")]
check("the next clue", focus[-1][2] if focus else None, "2: POKAZNA REČCA (___ TI)")
grid = find(frame, "canvas", "Ukrštenica")
check("the grid's word", grid.description if grid else None,
      "kolona 2, red 1: prazno. 2 uspravno, 3 slova: POKAZNA REČCA (___ TI); upisano: _ T _")
check("the chosen clue selected", down.getChildAtIndex(1).getState().contains(pyatspi.STATE_SELECTED), True)

for f in failures:
    print("failed:", f)
sys.exit(1 if failures else 0)
