#!/usr/bin/env python3
"""Drives Tandrel through its real window with clicks and keys and looks at it only through
its own F2 screenshots. A game is played the way a player remembers cards: every card that
was seen face up is remembered by its picture, and known pairs are taken first.

  play_memory.py STEP --wid WID --shots GAME_DIR --work DIR --size WxH

Steps (each fails with a message and exit code 1 when the game does not do what it should):
  menu        waits for the main menu at rest and keeps it as the reference picture
  start       clicks Start until a fresh face-down board is shown
  game-menu   plays a few turns, then the in-game menu: Escape opens it over the dimmed
              board, Resume and Escape return to the same board, Quit -> No returns to
              it, Restart deals a new deal face down
  play        plays the game to its end and waits for the result panel with its time
  new-game    result panel: New game deals a fresh face-down board
  result-menu result panel: Menu returns to the main menu
  game-quit   in-game menu: Quit -> Yes returns to the main menu
  quit        main menu: Quit -> No returns to the menu, then Quit -> Yes is clicked (the
              caller checks the exit code)
  layout      prints "TileSize OffsetX OffsetY" for the screen size
Pictures kept in the work folder: menu, back, board, wrong, fading, result, game-menu,
game-quit (.bmp).
"""
import argparse
import glob
import hashlib
import os
import shutil
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from bmp_check import Bmp, diffbox  # noqa: E402

COLUMNS, ROWS, GAP = 10, 6, 10
HOVER = (219, 63, 81)
PARK = (5, 5)  # a spot outside the board and every panel


class Fail(Exception):
    pass


# ---- Layout: the game's own integer arithmetic -------------------------------------------

def board_layout(sw, sh):
    ratio = "%.2f" % (sw / sh)
    if ratio in ("1.77", "1.78", "1.89", "1.90"):
        tile = (sh - 60) // ROWS
    elif ratio in ("1.50", "1.33", "1.25", "1.60"):
        tile = (sw - 100) // COLUMNS
    else:
        tile = max(0, min((sw - 100) // COLUMNS, (sh - 60) // ROWS))
    return tile, (sw - (tile + GAP) * COLUMNS) // 2 + 5, (sh - (tile + GAP) * ROWS) // 2 + 5


def main_menu_width(sh):
    return round(sh / 100.0 * 65 * 1030 / 1404)


def main_menu_button(sw, sh, row):
    h = (sh // 100) * 65
    wf = sh / 100.0 * 65 * 1030 / 1404
    y0 = sh + 1 - 25 * (h // 25 + 1)
    top = y0 + h * row // 1404
    return sw // 2, top + round(wf * 90 / 1030) // 2


def centred_panel(sw, sh):
    """W, H, float H and the top at rest of the in-game menu and the result panel."""
    w8 = main_menu_width(sh)
    h = round(w8 * 1118 / 1030)
    step = (sh - (sh // 2 - h // 2)) // 25 + 1
    return w8, h, w8 * 1118 / 1030, sh - 25 * step


def centred_button(sw, sh, row):
    _, h, hf, top = centred_panel(sw, sh)
    y = top + h * row // 1118
    return sw // 2, y + round(hf * 90 / 1030) // 2


def quit_button(sw, sh, from_main, yes):
    w8 = main_menu_width(sh)
    h = round(w8 * 1118 / 1030)
    step = h // 25 + 1 if from_main else (sh - (sh // 2 - h // 2)) // 25
    top = sh - 25 * step
    x = sw // 2 - w8 // 2
    x0, x1 = (132, 232) if yes else (794, 890)
    return (x + w8 * x0 // 1030 + x + w8 * x1 // 1030) // 2, top + (h * 826 // 1118 + h * 924 // 1118) // 2


MAIN_ROWS = {"start": 260, "settings": 460, "help": 660, "credits": 860, "quit": 1060}
GAME_ROWS = {"resume": 360, "restart": 520, "quit": 680}
RESULT_ROWS = {"new-game": 520, "menu": 680}


# ---- The window ----------------------------------------------------------------------------

class Window:
    def __init__(self, wid, shot_dir, work, size):
        self.wid, self.shot_dir, self.work = wid, shot_dir, work
        self.sw, self.sh = size
        self.count = 0
        self.last = None  # path of the latest screenshot
        subprocess.run(["xdotool", "windowactivate", "--sync", wid], capture_output=True, timeout=10)

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True, timeout=10)

    def move(self, x, y):
        self.xdo("mousemove", "--window", self.wid, x, y)

    def park(self):
        self.move(*PARK)

    def click(self, x, y):
        # The game acts on the release; give it a frame to see the pointer and the press.
        self.xdo("mousemove", "--window", self.wid, x, y, "sleep", "0.05", "mousedown", 1,
                 "sleep", "0.04", "mouseup", 1)

    def key(self, name):
        self.xdo("key", "--window", self.wid, name)

    def shot(self, name=None):
        """Presses F2 and moves the new BMP to the work folder at once: names have a
        one-second resolution, so the next shot is a new file again."""
        pattern = os.path.join(self.shot_dir, "Tandrel*.bmp")
        for old in glob.glob(pattern):
            os.remove(old)
        self.count += 1
        dest = os.path.join(self.work, "shot-%04d.bmp" % self.count)
        for _ in range(3):
            self.key("F2")
            deadline = time.monotonic() + 2.5
            while time.monotonic() < deadline:
                found = glob.glob(pattern)
                if found:
                    os.replace(found[0], dest)
                    self.last = dest
                    bmp = Bmp(dest)
                    if (bmp.width, bmp.height) != (self.sw, self.sh):
                        raise Fail(f"screenshot is {bmp.width}x{bmp.height}, not {self.sw}x{self.sh}")
                    if name:
                        self.keep(dest, name)
                    return bmp
                time.sleep(0.02)
        raise Fail("F2 wrote no screenshot")

    def keep(self, path, name):
        shutil.copyfile(path, os.path.join(self.work, name + ".bmp"))

    def ref(self, name):
        path = os.path.join(self.work, name + ".bmp")
        if not os.path.exists(path):
            raise Fail(f"no {name}.bmp from an earlier step")
        return Bmp(path)

    def wait(self, test, what, timeout=8.0, name=None):
        """Screenshots until `test(shot)` holds; returns that shot."""
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot()
            if test(shot):
                if name:
                    self.keep(self.last, name)
                return shot
            if time.monotonic() > deadline:
                raise Fail(f"{what} (last screenshot {self.last})")
            time.sleep(0.15)

    def wait_still(self, test, what, timeout=8.0, name=None):
        """Like wait, but the picture must also be the same in two shots in a row (at rest)."""
        previous = [None]

        def still(shot):
            ok = previous[0] is not None and same(previous[0], shot) and test(shot)
            previous[0] = shot
            return ok
        return self.wait(still, what, timeout, name)

    def click_until(self, x, y, test, what, timeout=8.0, name=None):
        return self.act_until(lambda: self.click(x, y), test, what, timeout, name)

    def key_until(self, key, test, what, timeout=8.0, name=None):
        return self.act_until(lambda: self.key(key), test, what, timeout, name)

    def act_until(self, act, test, what, timeout, name):
        """Clicks or presses until `test` holds; does it again only while the screen has not
        changed at all (a click on a sliding panel does nothing), never once it has."""
        self.park()
        before = self.shot()
        deadline = time.monotonic() + timeout
        while True:
            act()
            self.park()
            done = time.monotonic()
            time.sleep(0.3)
            while True:
                shot = self.shot()
                if test(shot):
                    if name:
                        self.keep(self.last, name)
                    return shot
                if time.monotonic() > deadline:
                    raise Fail(f"{what} (last screenshot {self.last})")
                if same(shot, before) and time.monotonic() - done > 1.0:
                    break
                time.sleep(0.15)

    def exists(self):
        return subprocess.run(["xdotool", "getwindowname", self.wid], capture_output=True,
                              timeout=10).returncode == 0


def same(a, b):
    return a.data[a.offset:] == b.data[b.offset:]


def region(bmp, x0, y0, x1, y1):
    """Raw bytes of the box [x0, x1) x [y0, y1)."""
    s = bmp.step
    return b"".join(bmp.row(y)[x0 * s:x1 * s] for y in range(y0, y1))


def luminance(bmp, x0, y0, x1, y1):
    total = n = 0
    for y in range(y0, y1, 3):
        for x in range(x0, x1, 3):
            r, g, b = bmp.pixel(x, y)
            total += r * 3 + g * 6 + b
            n += 1
    return total / (10 * max(n, 1))


def colour_span(bmp, box, colour, tolerance):
    """How many pixels of the box are near the colour, and the leftmost and rightmost x."""
    x0, y0, x1, y1 = box
    n, lo, hi = 0, x1, x0
    for y in range(y0, y1):
        for x in range(x0, x1):
            p = bmp.pixel(x, y)
            if all(abs(p[i] - colour[i]) <= tolerance for i in range(3)):
                n, lo, hi = n + 1, min(lo, x), max(hi, x)
    return n, lo, hi


# ---- The board -----------------------------------------------------------------------------

class Board:
    def __init__(self, win):
        self.win = win
        self.tile, self.ox, self.oy = board_layout(win.sw, win.sh)
        self.cells = [(c, r) for r in range(ROWS) for c in range(COLUMNS)]
        self.seen = {}      # cell -> face, for the cards still on the board
        self.gone = set()
        self.layout = {}    # cell -> face, everything seen in this deal
        self.turns = self.wrong = 0
        self.kept = set()

    def rect(self, cell):
        c, r = cell
        left = self.ox + (self.tile + GAP) * c
        top = self.oy + (self.tile + GAP) * r
        return left, top, left + self.tile, top + self.tile

    def centre(self, cell):
        left, top, right, bottom = self.rect(cell)
        return (left + right) // 2, (top + bottom) // 2

    def picture(self, bmp, cell):
        """The inside of a card, clear of its rounded corners and of the board around it."""
        left, top, right, bottom = self.rect(cell)
        inset = self.tile // 6
        pixels = region(bmp, left + inset, top + inset, right - inset, bottom - inset)
        return hashlib.blake2b(pixels, digest_size=16).hexdigest()

    def back(self):
        return self.picture(self.win.ref("back"), (0, 0))

    def all_backs(self, bmp, back=None):
        pictures = [self.picture(bmp, cell) for cell in self.cells]
        back = back if back is not None else pictures[0]
        return all(p == back for p in pictures)

    def wait_fresh(self, what, click, name=None):
        """A fresh board: all 60 cards show the back seen on the first board of the run."""
        back = self.back()
        return self.win.click_until(*click, lambda shot: self.all_backs(shot, back), what, name=name)

    # A click is repeated while the shot still shows the card's back: the previous pair may
    # not have left yet, and such clicks are dropped, not kept.
    def pick_first(self, cell, back, deadline):
        while True:
            self.win.click(*self.centre(cell))
            time.sleep(0.05)
            shot = self.win.shot()
            face = self.picture(shot, cell)
            if face != back:
                return face
            if time.monotonic() > deadline:
                raise Fail(f"card {cell} never turned up ({self.win.last})")
            time.sleep(0.25)

    def pick_second(self, first, face, cell, back, deadline):
        """Returns (outcome, face of the second card or None, click time): "match", "wrong",
        or "missed" when a wrong pair had already turned back before the shot."""
        while True:
            self.win.click(*self.centre(cell))
            clicked = time.monotonic()
            # A few frames on, a found pair is visibly fading; a wrong one has not changed.
            time.sleep(0.12)
            shot = self.win.shot()
            now_first = self.picture(shot, first)
            now_second = self.picture(shot, cell)
            if now_first == face and now_second != back:
                # A stalled frame may have caught a found pair before it began to fade: a
                # wrong pair stays exactly as it is (or has turned back), a found one does not.
                time.sleep(0.2)
                again = self.win.shot()
                first_again = self.picture(again, first)
                if first_again == back or (first_again == face and self.picture(again, cell) == now_second):
                    return "wrong", now_second, clicked
                return "match", None, clicked
            if now_first == back:
                return "missed", None, clicked
            if now_first != face:
                return "match", None, clicked
            if time.monotonic() > deadline:
                raise Fail(f"card {cell} never turned up ({self.win.last})")
            time.sleep(0.1)

    def keep_once(self, name):
        if name not in self.kept:
            self.win.keep(self.win.last, name)
            self.kept.add(name)

    def turn(self, back):
        """One turn: a known pair if there is one, else an unknown card and, when its face
        was seen before, that card, else another unknown one."""
        self.turns += 1
        open_cells = [c for c in self.cells if c not in self.gone]
        by_face = {}
        for c in open_cells:
            if c in self.seen:
                by_face.setdefault(self.seen[c], []).append(c)
        pairs = [cells for cells in by_face.values() if len(cells) >= 2]
        unknown = [c for c in open_cells if c not in self.seen]
        if pairs:
            a = pairs[0][0]
        elif unknown:
            a = unknown[0]
        else:
            raise Fail(f"no pair left to try with {len(self.gone)} cards gone")
        deadline = time.monotonic() + 8
        face = self.pick_first(a, back, deadline)
        if self.seen.get(a, face) != face:
            raise Fail(f"card {a} shows another face than before ({self.win.last})")
        self.seen[a] = self.layout[a] = face
        partners = [c for c in open_cells if c != a and self.seen.get(c) == face]
        if partners:
            b = partners[0]
        else:
            rest = [c for c in unknown if c != a]
            if not rest:
                raise Fail(f"card {a} has no partner left on the board ({self.win.last})")
            b = rest[0]
        outcome, face_b, clicked = self.pick_second(a, face, b, back, deadline)
        if outcome == "match":
            self.keep_once("fading")
            self.gone.update((a, b))
            self.layout.setdefault(b, face)
            del self.seen[a]
            self.seen.pop(b, None)
            # The pair fades for 32 frames; clicks before it has gone are dropped.
            pause = 0.62
        else:
            self.wrong += 1
            if partners:
                raise Fail(f"cards {a} and {b} show the same face but did not pair ({self.win.last})")
            if outcome == "wrong":
                if face_b == face:
                    raise Fail(f"cards {a} and {b} look alike but did not pair ({self.win.last})")
                self.seen[b] = self.layout[b] = face_b
                self.keep_once("wrong")
            # A wrong pair stays up for 82 frames.
            pause = 1.45
        rest_time = clicked + pause - time.monotonic()
        if rest_time > 0:
            time.sleep(rest_time)

    def play(self, until=None):
        back = self.back()
        deadline = time.monotonic() + 150
        while len(self.gone) < len(self.cells):
            if until and until(self):
                return
            if time.monotonic() > deadline:
                raise Fail(f"game not over after {self.turns} turns")
            self.turn(back)
        print(f"played {self.turns} turns, {self.wrong} wrong pairs", flush=True)


# ---- Steps ---------------------------------------------------------------------------------

def panel_box(win):
    """The inside of the in-game menu and result panel at rest, below their title."""
    w8, h, _, top = centred_panel(win.sw, win.sh)
    return win.sw // 2 - w8 // 3, top + h * 300 // 1118, win.sw // 2 + w8 // 3, top + h * 1000 // 1118


def result_time_box(win):
    w8, h, _, top = centred_panel(win.sw, win.sh)
    return win.sw // 2 - w8 // 3, top + h * 350 // 1118, win.sw // 2 + w8 // 3, top + h * 470 // 1118


def dimmed(board, shot, ref):
    """The corner cards, far from any panel, are clearly darker than on the board itself."""
    for cell in ((0, 0), (COLUMNS - 1, ROWS - 1)):
        box = board.rect(cell)
        if not luminance(shot, *box) < 0.8 * luminance(ref, *box):
            return False
    return True


def step_menu(win):
    """The main menu at rest: only then does Start light up under the pointer, and nothing
    but its strip changes."""
    x, y = main_menu_button(win.sw, win.sh, MAIN_ROWS["start"])
    h = (win.sh // 100) * 65
    wf = win.sh / 100.0 * 65 * 1030 / 1404
    strip_top = win.sh + 1 - 25 * (h // 25 + 1) + h * 260 // 1404
    strip_bottom = strip_top + round(wf * 90 / 1030)
    deadline = time.monotonic() + 20
    while True:
        win.park()
        rest = win.shot()
        win.move(x, y)
        time.sleep(0.1)
        hover = win.shot()
        win.park()
        box = diffbox(rest, hover)
        if box and box[1] >= strip_top and box[3] < strip_bottom and abs((box[0] + box[2]) / 2 - x) <= 2:
            time.sleep(0.1)
            again = win.shot()
            if same(again, rest):
                win.keep(win.last, "menu")
                return
        if time.monotonic() > deadline:
            raise Fail(f"the main menu never came to rest with a working Start ({win.last})")
        time.sleep(0.3)


def step_start(win):
    board = Board(win)
    menu = win.ref("menu")
    # The first board of the run tells what a back looks like: all 60 alike, and not what
    # the menu showed there.
    shot = win.click_until(*main_menu_button(win.sw, win.sh, MAIN_ROWS["start"]),
                           lambda s: board.all_backs(s) and board.picture(s, (0, 0)) != board.picture(menu, (0, 0)),
                           "Start did not deal a face-down board", name="board")
    win.keep(win.last, "back")
    # The cards sit where the layout puts them: what lies in a gap is not card.
    left, top, right, bottom = board.rect((1, 1))
    if region(shot, left - GAP + 2, top, left - 2, bottom) == region(shot, left + 2, top, left + GAP - 2, bottom):
        raise Fail("no gap left of card (1, 1)")
    print(f"fresh board, cards of {board.tile} at {board.ox},{board.oy}")


def step_game_menu(win):
    board = Board(win)
    back = board.back()
    # Some history: a pair gone, a few faces seen, and one card up waiting for its partner.
    board.play(until=lambda b: b.gone and len(b.layout) >= 6)
    single = next(c for c in board.cells if c not in board.gone and c not in board.seen)
    board.layout[single] = board.pick_first(single, back, time.monotonic() + 8)
    win.park()
    before = win.wait_still(lambda s: board.picture(s, single) != back, "the picked card did not stay up")
    panel = panel_box(win)

    win.key_until("Escape", lambda s: not same(s, before), "Escape did nothing during play")
    menu_shot = win.wait_still(lambda s: dimmed(board, s, before) and region(s, *panel) != region(before, *panel),
                               "Escape did not open the in-game menu over the dimmed board", name="game-menu")
    win.click_until(*centred_button(win.sw, win.sh, GAME_ROWS["resume"]),
                    lambda s: same(s, before), "Resume did not return to the same board")
    win.key_until("Escape", lambda s: same(s, menu_shot), "Escape did not open the same in-game menu again")
    win.key_until("Escape", lambda s: same(s, before), "Escape in the in-game menu did not return to the same board")
    print("in-game menu over the dimmed board; Resume and Escape return to the same board")

    win.key_until("Escape", lambda s: same(s, menu_shot), "Escape did not open the in-game menu a third time")
    win.click_until(*centred_button(win.sw, win.sh, GAME_ROWS["quit"]), lambda s: not same(s, menu_shot),
                    "Quit in the in-game menu did nothing")
    win.wait_still(lambda s: not same(s, menu_shot) and dimmed(board, s, before),
                   "Quit did not open its confirmation", name="game-quit")
    win.click_until(*quit_button(win.sw, win.sh, False, False), lambda s: same(s, menu_shot),
                    "Quit -> No did not return to the in-game menu")
    print("Quit -> No returns to the in-game menu")

    # Every card face down again, the gone pair included.
    board.wait_fresh("Restart did not deal a fresh face-down board",
                     centred_button(win.sw, win.sh, GAME_ROWS["restart"]))
    print("Restart: fresh face-down board")
    check_new_deal(win, board.layout)


def check_new_deal(win, before):
    """Turns up cards whose faces were seen before the new deal: the same 30 faces, but the
    chance that four or more of them all lie where they were is nil."""
    board = Board(win)
    back = board.back()
    cells = sorted(before)
    while len(cells) >= 2 and len(board.layout) < 4:
        a, b = cells.pop(0), cells.pop(0)
        face = board.pick_first(a, back, time.monotonic() + 8)
        board.layout[a] = face
        outcome, face_b, clicked = board.pick_second(a, face, b, back, time.monotonic() + 8)
        if outcome != "missed":
            board.layout[b] = face_b or face
        # Let the pair turn back or leave before anything else is clicked.
        time.sleep(max(0.0, clicked + (0.62 if outcome == "match" else 1.45) - time.monotonic()))
    if len(board.layout) < 4:
        raise Fail(f"only {len(board.layout)} cards seen after Restart")
    moved = [cell for cell, face in board.layout.items() if before[cell] != face]
    if not moved:
        raise Fail(f"after Restart the {len(board.layout)} cards turned up show the faces they had")
    print(f"new deal: {len(moved)} of {len(board.layout)} cards show another face than before")


def step_play(win):
    board = Board(win)
    board.play()
    win.park()
    back = board.back()
    ref = win.ref("back")

    def time_line(shot):
        # The time is written in the hover colour, centred on the panel.
        n, lo, hi = colour_span(shot, result_time_box(win), HOVER, 30)
        return n > 40 and abs((lo + hi) / 2 - win.sw / 2) <= 4

    shot = win.wait_still(lambda s: time_line(s) and dimmed(board, s, ref),
                          "no result panel with a time after the last pair", name="result")
    left = [c for c in board.cells if board.picture(shot, c) == back]
    if left:
        raise Fail(f"cards still face down under the result panel: {left}")
    print("result panel with a time")


def step_new_game(win):
    Board(win).wait_fresh("New game did not deal a fresh face-down board",
                          centred_button(win.sw, win.sh, RESULT_ROWS["new-game"]))
    print("New game: fresh board")


def step_result_menu(win):
    menu = win.ref("menu")
    win.click_until(*centred_button(win.sw, win.sh, RESULT_ROWS["menu"]),
                    lambda s: same(s, menu), "Menu did not bring back the main menu", timeout=10)
    print("Menu: main menu")


def step_game_quit(win):
    board = Board(win)
    menu = win.ref("menu")
    panel = panel_box(win)
    win.park()
    before = win.shot()
    win.key_until("Escape", lambda s: not same(s, before), "Escape did nothing during play")
    in_menu = win.wait_still(lambda s: dimmed(board, s, before) and region(s, *panel) != region(before, *panel),
                             "Escape did not open the in-game menu over the dimmed board")
    win.click_until(*centred_button(win.sw, win.sh, GAME_ROWS["quit"]), lambda s: not same(s, in_menu),
                    "Quit in the in-game menu did nothing")
    win.wait_still(lambda s: not same(s, in_menu) and dimmed(board, s, before), "Quit did not open its confirmation")
    win.click_until(*quit_button(win.sw, win.sh, False, True), lambda s: same(s, menu),
                    "Quit -> Yes did not return to the main menu", timeout=10)
    print("in-game Quit -> Yes returns to the main menu")


def step_quit(win):
    menu = win.ref("menu")
    x, y = main_menu_button(win.sw, win.sh, MAIN_ROWS["quit"])
    win.click_until(x, y, lambda s: not same(s, menu), "Quit in the main menu did nothing")
    confirm = win.wait_still(lambda s: not same(s, menu), "main menu Quit did not open its confirmation")
    win.click_until(*quit_button(win.sw, win.sh, True, False), lambda s: same(s, menu),
                    "Quit -> No did not return to the main menu")
    win.click_until(x, y, lambda s: not same(s, menu), "Quit in the main menu did nothing")
    win.wait_still(lambda s: same(s, confirm), "main menu Quit did not open its confirmation again")
    # Yes ends the game: the window goes away (the caller checks the exit code).
    for _ in range(3):
        win.click(*quit_button(win.sw, win.sh, True, True))
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline and win.exists():
            time.sleep(0.1)
        try:
            if not win.exists() or not same(win.shot(), confirm):
                break
        except (Fail, subprocess.CalledProcessError):
            break  # gone while looking
    print("main menu: Quit -> No returns to it; Quit -> Yes clicked")


STEPS = {"menu": step_menu, "start": step_start, "game-menu": step_game_menu, "play": step_play,
         "new-game": step_new_game, "result-menu": step_result_menu, "game-quit": step_game_quit,
         "quit": step_quit}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("step", choices=sorted(STEPS) + ["layout"])
    parser.add_argument("--wid")
    parser.add_argument("--shots")
    parser.add_argument("--work")
    parser.add_argument("--size", required=True)
    args = parser.parse_args()
    size = tuple(int(v) for v in args.size.split("x"))
    if args.step == "layout":
        print(*board_layout(*size))
        return 0
    os.makedirs(args.work, exist_ok=True)
    start = time.monotonic()
    try:
        STEPS[args.step](Window(args.wid, args.shots, args.work, size))
    except (Fail, subprocess.SubprocessError) as failure:
        print(f"FAIL ({args.step}): {failure}", file=sys.stderr)
        return 1
    print(f"  ({args.step}: {time.monotonic() - start:.1f} s)", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
