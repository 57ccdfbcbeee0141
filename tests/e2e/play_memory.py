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
  part:N      plays until N pairs are found, then turns one more card up and keeps the
              board at rest as "part"
  new-game    result panel: New game deals a fresh face-down board
  result-menu result panel: Menu returns to the main menu
  game-quit   in-game menu: Quit -> Yes returns to the main menu
  quit        main menu: Quit -> No returns to the menu, then Quit -> Yes is clicked (the
              caller checks the exit code)
  help-credits  help and credits open from the main menu, a click anywhere else on them
              or beside them does nothing, the close area and Escape each close them
  settings    main menu: Settings opens the settings panel at rest, its rows lit under
              the pointer (keeps settings and settings-open)
  row:NAME:N  settings panel: N clicks on the row (language, music, sounds, mode, size),
              each showing a value not seen before in the row (keeps settings)
  greyed      settings panel: the window-size row neither lights up nor changes on a click
  cancel      settings panel: cancel returns to the very same main menu, and Settings opens
              again on the values it first opened with
  apply       settings panel: apply with only language, music or sounds changed slides the
              panel out (already in the new language when settings-TAG is given) and the
              main menu comes to rest in the new language: apply:TAG compares both with the
              pictures kept by keep-panels:TAG, plain apply only wants a changed menu
  apply-reopen:WxH  settings panel: apply with a new screen mode or window size reopens the
              screen at WxH: the title intro plays again (not the studio logo) and the main
              menu comes to rest; writes the window's id to the work folder's "wid"
  keep-panels:TAG  from the main menu, keeps the main menu, help, credits, settings panel,
              in-game menu and its quit confirmation (over a fresh board) as menu-TAG,
              help-TAG, credits-TAG, settings-TAG, game-menu-TAG, game-quit-TAG (.bmp)
  same-panels:TAG  the same tour: every picture must be the very one kept by keep-panels
  click-at-once  main menu at rest: the pointer lights Credits, then one xdotool command moves
              it onto Start and clicks there (motion and click within a frame): Start deals a
              board, Credits does not open
  main-menu   waits for the main menu at rest, Start lit under the pointer (keeps menu; also
              in full screen, where the game draws the pointer into the picture)
  same-menu:NAME   the same, and the menu must be the very picture NAME.bmp
  same-settings:NAME  main menu: Settings opens a panel showing the values of NAME.bmp
  result-de   the result panel's buttons read "Neues Spiel" and "Menü", not "New game" and
              "Menu" (by the dots over the last letter and the widths of the lit labels)
  window-shows-frame  what the X window shows (read with ImageMagick's import) is the very
              frame F2 saves
  layout      prints "TileSize OffsetX OffsetY" for the screen size
Pictures kept in the work folder: menu, back, board, wrong, fading, result, game-menu,
game-quit, settings (.bmp).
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


class WrongSize(Fail):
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
SETTINGS_ROWS = {"language": 280, "music": 380, "sounds": 480, "mode": 580, "size": 680}


def main_menu_strip(sw, sh, row):
    """A main menu button's strip at rest."""
    h = (sh // 100) * 65
    wf = sh / 100.0 * 65 * 1030 / 1404
    w = round(wf)
    top = sh + 1 - 25 * (h // 25 + 1) + h * row // 1404
    return sw // 2 - w // 2, top, sw // 2 - w // 2 + w, top + round(wf * 90 / 1030)


def start_strip(sw, sh):
    """The main menu's Start strip at rest."""
    return main_menu_strip(sw, sh, MAIN_ROWS["start"])


def main_menu_box(sw, sh):
    """The main menu's buttons at rest, below its title."""
    x0, top, x1, _ = start_strip(sw, sh)
    h = (sh // 100) * 65
    return x0, top, x1, top + h * (1150 - 260) // 1404


def settings_panel(sw, sh):
    """Left, top at rest (the picture is drawn one lower), width, height and slide step."""
    h = (sh // 100) * 65
    w = h * 1262 // 1120
    step = h // 25 + 1
    return sw // 2 - w // 2, sh - 25 * step, w, h, step


def settings_row(sw, sh, row):
    """A row's hit rectangle; its strip is drawn one pixel lower."""
    x, top, w, h, _ = settings_panel(sw, sh)
    y = top + h * SETTINGS_ROWS[row] // 1120
    return x + w * 90 // 1262, y, x + w * 1172 // 1262, y + w * 65 // 1262


def settings_row_strip(sw, sh, row):
    x0, y0, x1, y1 = settings_row(sw, sh, row)
    return x0, y0 + 1, x1, y1 + 1


def settings_button(sw, sh, apply):
    x, top, w, h, _ = settings_panel(sw, sh)
    x0, x1 = (94, 192) if apply else (1066, 1162)
    return x + (w * x0 // 1262 + w * x1 // 1262) // 2, top + (h * 830 // 1120 + h * 928 // 1120) // 2


def settings_inside(sw, sh):
    """The opaque inside of the settings panel at rest: title and rows."""
    x, top, w, h, _ = settings_panel(sw, sh)
    return x + w * 100 // 1262, top + 1 + h * 40 // 1120, x + w * 1160 // 1262, top + 1 + h * 780 // 1120


def reading_panel(sw, sh):
    """Help and credits: left, top at rest, width and height."""
    h = (sh // 100) * 75
    w = h * 1272 // 1601
    return sw // 2 - w // 2, sh - 25 * (h // 25 + 1), w, h


def close_area(sw, sh):
    x, top, w, h = reading_panel(sw, sh)
    return x + w * 1138 // 1272, top + h * 100 // 1601, x + w * 1254 // 1272, top + h * 220 // 1601


# ---- The window ----------------------------------------------------------------------------

class Window:
    def __init__(self, wid, shot_dir, work, size):
        self.wid, self.shot_dir, self.work = wid, shot_dir, work
        self.sw, self.sh = size
        self.count = 0
        self.last = None  # path of the latest screenshot
        self.observers = []  # called with every screenshot
        self.activate()

    def activate(self):
        subprocess.run(["xdotool", "windowactivate", "--sync", self.wid], capture_output=True, timeout=10)
        state = subprocess.run(["xprop", "-id", self.wid, "_NET_WM_STATE"], capture_output=True, text=True,
                               timeout=10).stdout
        self.fullscreen = "_NET_WM_STATE_FULLSCREEN" in state

    def xdo(self, *args):
        subprocess.run(["xdotool", *map(str, args)], check=True, timeout=10)

    def move(self, x, y):
        if self.fullscreen:
            self.move_fullscreen(x, y)
        else:
            self.xdo("mousemove", "--window", self.wid, x, y)

    def move_fullscreen(self, x, y):
        """In full screen the game adds up the pointer's moves itself, and SDL puts the system
        pointer back in the middle after each move (the tests start the game with
        SDL_MOUSE_RELATIVE_MODE_WARP=1, since Xvfb reports no raw motion for xdotool's moves).
        A move to the very middle is not a move; two moves of half the screen up and left
        push the game's pointer into the corner, and shorter ones take it to (x, y)."""
        cx, cy = self.sw // 2, self.sh // 2
        self.xdo("mousemove", "--window", self.wid, cx, cy)
        moves = [(-cx, -cy), (-cx, -cy)]
        while x or y:
            dx, dy = min(x, cx - 1), min(y, cy - 1)
            moves.append((dx, dy))
            x, y = x - dx, y - dy
        for dx, dy in moves:
            self.xdo("mousemove_relative", "--", dx, dy)
            deadline = time.monotonic() + 3
            while True:
                where = subprocess.run(["xdotool", "getmouselocation", "--shell"], capture_output=True,
                                       text=True, timeout=10).stdout
                if f"X={cx}\n" in where and f"Y={cy}\n" in where:
                    break
                if time.monotonic() > deadline:
                    raise Fail(f"the game never took the pointer back to the middle of the screen ({where.split()})")
                time.sleep(0.01)

    def park(self):
        self.move(*PARK)

    def click(self, x, y):
        # The game acts on the release; give it a frame to see the pointer and the press.
        if self.fullscreen:
            self.move(x, y)
            self.xdo("sleep", "0.05", "mousedown", 1, "sleep", "0.04", "mouseup", 1)
        else:
            self.xdo("mousemove", "--window", self.wid, x, y, "sleep", "0.05", "mousedown", 1,
                     "sleep", "0.04", "mouseup", 1)

    def key(self, name):
        self.xdo("key", "--window", self.wid, name)

    def shot(self, name=None, press=None):
        """Presses F2 and moves the new BMP to the work folder at once: names have a
        one-second resolution, so the next shot is a new file again. `press` may send F2
        some other way (the first try only)."""
        pattern = os.path.join(self.shot_dir, "Tandrel*.bmp")
        for old in glob.glob(pattern):
            os.remove(old)
        self.count += 1
        dest = os.path.join(self.work, "shot-%04d.bmp" % self.count)
        for _ in range(3):
            if press:
                press()
                press = None
            else:
                self.key("F2")
            deadline = time.monotonic() + 2.5
            while time.monotonic() < deadline:
                found = glob.glob(pattern)
                if found:
                    os.replace(found[0], dest)
                    self.last = dest
                    bmp = Bmp(dest)
                    if (bmp.width, bmp.height) != (self.sw, self.sh):
                        raise WrongSize(f"screenshot is {bmp.width}x{bmp.height}, not {self.sw}x{self.sh}")
                    for observer in self.observers:
                        observer(bmp)
                    if name:
                        self.keep(dest, name)
                    return bmp
                time.sleep(0.02)
        raise Fail("F2 wrote no screenshot")

    def click_and_shoot(self, x, y):
        """A click, and F2 a few frames after it in the same breath: the picture shows what
        the click began, before it could have ended."""
        def press():
            if self.fullscreen:
                self.move(x, y)
                self.xdo("sleep", "0.05", "mousedown", 1, "sleep", "0.04", "mouseup", 1, "sleep", "0.08",
                         "key", "--window", self.wid, "F2")
            else:
                self.xdo("mousemove", "--window", self.wid, x, y, "sleep", "0.05", "mousedown", 1,
                         "sleep", "0.04", "mouseup", 1, "sleep", "0.08", "mousemove", "--window",
                         self.wid, *PARK, "key", "--window", self.wid, "F2")
        return self.shot(press=press)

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
    check_window_shows_frame(win, "the in-game menu")
    win.click_until(*centred_button(win.sw, win.sh, GAME_ROWS["resume"]),
                    lambda s: same(s, before), "Resume did not return to the same board")
    check_window_shows_frame(win, "the board after the in-game menu")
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


def step_part(win, pairs):
    board = Board(win)
    back = board.back()
    board.play(until=lambda b: len(b.gone) >= 2 * int(pairs))
    single = next(c for c in board.cells if c not in board.gone and c not in board.seen)
    board.pick_first(single, back, time.monotonic() + 8)
    win.park()
    win.wait_still(lambda s: board.picture(s, single) != back, "the picked card did not stay up", name="part")
    print(f"{len(board.gone) // 2} pairs found, card {single} up")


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


# ---- Settings, help and credits ------------------------------------------------------------

def lit(shot, box, least=30):
    """The box shows text in the hover colour."""
    return colour_span(shot, box, HOVER, 40)[0] >= least


def centre(box):
    return (box[0] + box[2]) // 2, (box[1] + box[3]) // 2


def wait_menu(win, what="the main menu never came to rest with a working Start", timeout=20.0):
    """The main menu at rest: nothing moves, and Start lights up under the pointer in its
    strip. Works in full screen too, where the game draws the pointer into the picture."""
    x, y = main_menu_button(win.sw, win.sh, MAIN_ROWS["start"])
    strip = start_strip(win.sw, win.sh)
    deadline = time.monotonic() + timeout
    while True:
        win.park()
        time.sleep(0.05)
        rest = win.shot()
        win.move(x, y)
        time.sleep(0.1)
        hover = win.shot()
        win.park()
        time.sleep(0.1)
        again = win.shot()
        if same(rest, again) and lit(hover, strip) and not lit(rest, strip, 1):
            win.keep(win.last, "menu")
            return rest
        if time.monotonic() > deadline:
            raise Fail(f"{what} ({win.last})")
        time.sleep(0.2)


def offset_of(shot, rest, box, step):
    """How many slide steps below its place at rest the inside of a panel is shown (as in
    the picture `rest`), or None when it is not there; at least 20 lines must show."""
    x0, y0, x1, y1 = box
    for k in range(26):
        d = k * step
        bottom = min(y1, shot.height - d)
        if bottom - y0 < 20:
            return None
        if region(shot, x0, y0 + d, x1, bottom + d) == region(rest, x0, y0, x1, bottom):
            return k
    return None


def compare(shot, ref, what):
    if not same(shot, ref):
        raise Fail(f"{what}: differs in {diffbox(shot, ref)}")


def open_reading(win, name):
    """Help or credits from the main menu at rest: the panel at rest."""
    menu = win.ref("menu")
    win.click_until(*main_menu_button(win.sw, win.sh, MAIN_ROWS[name]), lambda s: not same(s, menu),
                    f"{name.capitalize()} in the main menu did nothing")
    x, top, w, h = reading_panel(win.sw, win.sh)
    inside = (x + w // 8, top + h // 5, x + w * 7 // 8, top + h * 4 // 5)
    return win.wait_still(lambda s: region(s, *inside) != region(menu, *inside),
                          f"the {name} panel never came to rest")


def step_click_at_once(win):
    menu = wait_menu(win)
    board = Board(win)
    credits = main_menu_strip(win.sw, win.sh, MAIN_ROWS["credits"])
    win.move(*main_menu_button(win.sw, win.sh, MAIN_ROWS["credits"]))
    win.wait(lambda s: lit(s, credits), "Credits did not light up under the pointer")
    # The move and the click in one breath: the game sees both in the same frame.
    start = main_menu_button(win.sw, win.sh, MAIN_ROWS["start"])
    win.xdo("mousemove", "--window", win.wid, *start, "click", 1)
    win.park()
    win.wait(lambda s: board.all_backs(s) and board.picture(s, (0, 0)) != board.picture(menu, (0, 0)),
             "a move onto Start and a click in one frame dealt no board (Credits, lit before, opened?)")
    print("a move onto Start and a click in one frame deal a board")


def close_reading(win, name, how):
    menu = win.ref("menu")
    if how == "close area":
        win.click_until(*centre(close_area(win.sw, win.sh)), lambda s: same(s, menu),
                        f"the close area of {name} did not return to the very same main menu")
    else:
        win.key_until("Escape", lambda s: same(s, menu),
                      f"Escape in {name} did not return to the very same main menu")


def step_help_credits(win):
    x, top, w, h = reading_panel(win.sw, win.sh)
    cx0, cy0, cx1, cy1 = close_area(win.sw, win.sh)
    cx, cy = (cx0 + cx1) // 2, (cy0 + cy1) // 2
    # Beside the close area (the hit test is strict), the title, the middle and the foot of
    # the panel, and the backdrop beside it.
    spots = [(cx0, cy), (cx0 - 2, cy), (cx1, cy), (cx, cy0), (cx, cy1 + 2), (x + w // 2, top + h * 160 // 1601),
             (x + w // 2, top + h // 2), (x + w // 10, top + h * 1500 // 1601), (x // 2, win.sh // 2)]
    for name, how, poke in (("help", "close area", True), ("credits", "Escape", True),
                            ("help", "Escape", False), ("credits", "close area", False)):
        panel = open_reading(win, name)
        if poke:
            for spot in spots:
                win.click(*spot)
            win.park()
            time.sleep(0.3)
            if not same(win.shot(), panel) or not same(win.shot(), panel):
                raise Fail(f"a click on the {name} panel outside its close area changed the screen "
                           f"({win.last}; clicked at {spots})")
        close_reading(win, name, how)
        print(f"{name}: {'clicks elsewhere do nothing, ' if poke else ''}closes with {how}")


def open_settings(win):
    menu = win.ref("menu")
    win.click_until(*main_menu_button(win.sw, win.sh, MAIN_ROWS["settings"]), lambda s: not same(s, menu),
                    "Settings in the main menu did nothing")
    inside = settings_inside(win.sw, win.sh)
    panel = win.wait_still(lambda s: region(s, *inside) != region(menu, *inside),
                           "the settings panel never came to rest")
    # At rest the rows light up under the pointer.
    strip = settings_row_strip(win.sw, win.sh, "language")
    win.move(*centre(settings_row(win.sw, win.sh, "language")))
    time.sleep(0.1)
    if not lit(win.shot(), strip):
        raise Fail(f"the language row does not light up under the pointer ({win.last})")
    win.park()
    return win.wait(lambda s: same(s, panel), "the language row stayed lit without the pointer")


def step_settings(win):
    panel = open_settings(win)
    win.keep(win.last, "settings")
    win.keep(win.last, "settings-open")
    print("settings panel at rest, rows lit under the pointer")
    return panel


def step_row(win, name, count):
    row = settings_row(win.sw, win.sh, name)
    strip = settings_row_strip(win.sw, win.sh, name)
    win.park()
    seen = [region(win.shot(), *strip)]
    win.move(*centre(row))
    time.sleep(0.1)
    if not lit(win.shot(), strip):
        raise Fail(f"the {name} row does not light up under the pointer ({win.last})")
    for n in range(1, int(count) + 1):
        shot = win.click_until(*centre(row), lambda s: region(s, *strip) != seen[-1] and not lit(s, strip, 1),
                               f"click {n} on the {name} row changed nothing")
        now = region(shot, *strip)
        if now in seen:
            raise Fail(f"click {n} on the {name} row shows a value seen before ({win.last})")
        seen.append(now)
    win.keep(win.last, "settings")
    print(f"{name} row: {count} clicks, {len(seen)} values")


def step_greyed(win):
    row = settings_row(win.sw, win.sh, "size")
    strip = settings_row_strip(win.sw, win.sh, "size")
    win.park()
    before = win.shot()
    x, y = centre(row)
    win.move(x, y)
    time.sleep(0.15)
    # Left of the pointer, which a full screen shows in the picture.
    label = (strip[0], strip[1], x - 2, strip[3])
    if region(win.shot(), *label) != region(before, *label):
        raise Fail(f"the greyed window size reacts to the pointer ({win.last})")
    win.click(x, y)
    win.park()
    time.sleep(0.3)
    if not same(win.shot(), before) or not same(win.shot(), before):
        raise Fail(f"a click on the greyed window size changed the screen ({win.last})")
    if lit(before, strip, 1):
        raise Fail("the greyed window size shows the hover colour")
    print("window size greyed: no light, no change on a click")


def step_cancel(win):
    menu = win.ref("menu")
    win.click_until(*settings_button(win.sw, win.sh, False), lambda s: same(s, menu),
                    "cancel did not return to the very same main menu", timeout=10)
    panel = open_settings(win)
    compare(panel, win.ref("settings-open"), "after cancel the settings panel shows other values")
    print("cancel: nothing applied")


def step_apply(win, tag=None):
    """Only language, music or sounds changed: no new screen, the panel slides out."""
    old_menu = win.ref("menu")
    ref = win.ref("settings-" + tag) if tag else None
    inside = settings_inside(win.sw, win.sh)
    step = settings_panel(win.sw, win.sh)[4]
    win.park()
    before = win.shot()
    apply = settings_button(win.sw, win.sh, True)
    shot = win.click_and_shoot(*apply)
    clicked = time.monotonic()
    slid = []  # offsets seen in the new language
    while True:
        if same(shot, before):
            if time.monotonic() - clicked > 1.5:
                shot = win.click_and_shoot(*apply)  # the click was lost
                clicked = time.monotonic()
                continue
        elif ref is not None:
            k = offset_of(shot, ref, inside, step)
            if k is not None:
                slid.append(k)
            elif offset_of(shot, before, inside, step) is not None:
                raise Fail(f"after apply the settings panel is shown in the old language ({win.last})")
            else:
                break  # gone
        else:
            break
        shot = win.shot()
    menu = wait_menu(win)
    if ref is not None:
        if not any(k > 0 for k in slid):
            raise Fail(f"no picture caught the panel sliding out (offsets {slid})")
        compare(menu, win.ref("menu-" + tag), f"the main menu is not the one of a game started in {tag}")
        print(f"apply: the panel slid out in {tag} (steps {slid}), main menu in {tag}")
    else:
        box = main_menu_box(win.sw, win.sh)
        if region(menu, *box) == region(old_menu, *box):
            raise Fail("after apply the main menu's buttons read as before")
        print("apply: panel slid out, main menu changed")


def visible_window(pid):
    out = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)], capture_output=True,
                         text=True, timeout=10).stdout.split()
    return out[-1] if out else None


def step_apply_reopen(win, size):
    """A new screen mode or window size: the screen closes and opens again at `size` and the
    title intro plays from its start (the game logo alone over the backdrop, no studio logo)
    until the main menu rests."""
    new = tuple(int(v) for v in size.split("x"))
    pid = subprocess.run(["xdotool", "getwindowpid", win.wid], capture_output=True, text=True,
                         check=True, timeout=10).stdout.strip()
    win.park()
    before = win.shot()
    old, old_size = win.wid, (win.sw, win.sh)
    apply = settings_button(win.sw, win.sh, True)
    win.click(*apply)
    clicked = time.monotonic()
    deadline = clicked + 20
    previous = shot = None
    # The new screen: a window of the game shown twice in a row that F2 answers at the new
    # size with something else than the settings panel.
    while True:
        if time.monotonic() > deadline:
            raise Fail(f"no game window answered at {size} after apply ({win.last})")
        wid = visible_window(pid)
        if wid and wid == previous:
            win.wid, (win.sw, win.sh) = wid, new
            try:
                win.activate()
                shot = win.shot()
            except (Fail, subprocess.CalledProcessError):
                shot = None  # gone while looking, or still the old screen
            if shot is not None and not (wid == old and same(shot, before)):
                break
            if wid == old and time.monotonic() - clicked > 2:
                # Still the settings panel: the click was lost.
                win.sw, win.sh = old_size
                try:
                    win.click(*apply)
                except subprocess.CalledProcessError:
                    pass
                clicked = time.monotonic()
        previous = wid
        time.sleep(0.2)
    with open(os.path.join(win.work, "wid"), "w") as out:
        out.write(win.wid)

    sw, sh = new
    corners = [(0, sh * 9 // 10, sw // 10, sh), (sw * 9 // 10, sh * 9 // 10, sw, sh), (sw * 9 // 10, 0, sw, sh // 10)]
    menu_box = main_menu_box(sw, sh)
    seen = []  # (corners, main menu's place) of every picture of the new screen

    def watch(bmp):
        seen.append(([region(bmp, *c) for c in corners], region(bmp, *menu_box)))
    watch(shot)
    win.observers.append(watch)
    menu = wait_menu(win)
    win.observers.clear()
    rest_corners = [region(menu, *c) for c in corners]
    if any(c != rest_corners for c, _ in seen):
        raise Fail("a picture of the new screen was not the title intro over the backdrop (the studio logo?)")
    if seen[0][1] == region(menu, *menu_box):
        raise Fail("the new screen showed the main menu in its place at once: no title intro")
    print(f"new screen {sw}x{sh} (window {win.wid}{', a new one' if win.wid != old else ''}): "
          f"title intro ({sum(1 for _, m in seen if m != region(menu, *menu_box))} pictures), "
          "then the main menu at rest")


def tour(win):
    """The main menu's panels, each at rest: help, credits, settings, and the in-game menu
    and its quit confirmation over a fresh board."""
    menu = win.ref("menu")
    pictures = {"menu": menu}
    for name in ("help", "credits"):
        pictures[name] = open_reading(win, name)
        close_reading(win, name, "Escape")
    pictures["settings"] = open_settings(win)
    win.key_until("Escape", lambda s: same(s, menu), "Escape in the settings did not return to the main menu")
    board = Board(win)
    shot = win.click_until(*main_menu_button(win.sw, win.sh, MAIN_ROWS["start"]),
                           lambda s: board.all_backs(s) and board.picture(s, (0, 0)) != board.picture(menu, (0, 0)),
                           "Start did not deal a face-down board")
    before = win.wait_still(lambda s: same(s, shot), "the fresh board did not stay")
    panel = panel_box(win)
    win.key_until("Escape", lambda s: not same(s, before), "Escape did nothing during play")
    pictures["game-menu"] = win.wait_still(
        lambda s: dimmed(board, s, before) and region(s, *panel) != region(before, *panel),
        "Escape did not open the in-game menu over the dimmed board")
    win.click_until(*centred_button(win.sw, win.sh, GAME_ROWS["quit"]),
                    lambda s: not same(s, pictures["game-menu"]), "Quit in the in-game menu did nothing")
    pictures["game-quit"] = win.wait_still(lambda s: not same(s, pictures["game-menu"]) and dimmed(board, s, before),
                                           "Quit did not open its confirmation")
    win.click_until(*quit_button(win.sw, win.sh, False, True), lambda s: same(s, menu),
                    "Quit -> Yes did not return to the main menu", timeout=10)
    return pictures


def step_keep_panels(win, tag):
    for name, shot in tour(win).items():
        with open(os.path.join(win.work, f"{name}-{tag}.bmp"), "wb") as out:
            out.write(shot.data)
    print(f"kept the main menu, help, credits, settings, in-game menu and its quit confirmation as *-{tag}")


def step_same_panels(win, tag):
    for name, shot in tour(win).items():
        compare(shot, win.ref(f"{name}-{tag}"), f"the {name} picture is not the one of a game started in {tag}")
    print(f"main menu, help, credits, settings, in-game menu and its quit confirmation as in {tag}")


def lit_rows(shot, box):
    """The rows of the box holding the hover colour, and the label's leftmost and rightmost x."""
    x0, y0, x1, y1 = box
    rows, lo, hi = [], x1, x0
    for y in range(y0, y1):
        xs = [x for x in range(x0, x1) if all(abs(a - b) <= 40 for a, b in zip(shot.pixel(x, y), HOVER))]
        if xs:
            rows.append(y)
            lo, hi = min(lo, xs[0]), max(hi, xs[-1])
    return rows, lo, hi


def lit_label(win, row):
    """A result button's label under the pointer: its box, leftmost and rightmost x."""
    w8, h, hf, top = centred_panel(win.sw, win.sh)
    y = top + h * row // 1118
    box = (win.sw // 2 - w8 // 2, y, win.sw // 2 + w8 // 2, y + round(hf * 90 / 1030) + 2)
    win.move(*centred_button(win.sw, win.sh, row))
    time.sleep(0.15)
    shot = win.shot()
    rows, lo, hi = lit_rows(shot, box)
    if hi - lo < 10:
        raise Fail(f"the result panel's button at row {row} does not light up ({win.last})")
    return shot, box, lo, hi


def step_result_de(win):
    """German on the result panel, read from the lit labels of its buttons: the last letter
    of "Menü" has its dots above a gap where "Menu" ends in a plain "u", and "Neues Spiel"
    is over twice as wide as "Menü" (2.1 to 1) where "New game" is not (1.9 to 1)."""
    _, _, new_lo, new_hi = lit_label(win, RESULT_ROWS["new-game"])
    shot, box, lo, hi = lit_label(win, RESULT_ROWS["menu"])
    win.park()
    ratio = (new_hi - new_lo + 1) / (hi - lo + 1)
    last = lit_rows(shot, (hi - (hi - lo) // 5, box[1], hi + 1, box[3]))[0]
    gaps = sum(1 for a, b in zip(last, last[1:]) if b > a + 1)
    print(f"result panel labels: widths {new_hi - new_lo + 1} and {hi - lo + 1} (ratio {ratio:.2f}), "
          f"{gaps} gap(s) in the last letter")
    if ratio < 2.02:
        raise Fail(f"the result panel's New game label is not as wide as \"Neues Spiel\" ({win.last})")
    if gaps != 1:
        raise Fail(f"the result panel's Menu label does not end in \"ü\" ({win.last})")


def step_same_settings(win, name):
    """Settings opens on the values of the picture NAME (kept in any mode: only the panel
    itself is compared, not the pointer a full screen shows)."""
    x, top, w, h, _ = settings_panel(win.sw, win.sh)
    panel = (x, top + 1, x + w, top + 1 + h)
    if region(open_settings(win), *panel) != region(win.ref(name), *panel):
        raise Fail(f"the settings panel does not show the values of {name} ({win.last})")
    print(f"settings panel as {name}")


def step_main_menu(win):
    wait_menu(win)
    print("main menu at rest, Start lit under the pointer")


def step_same_menu(win, name):
    compare(wait_menu(win), win.ref(name), f"the main menu is not {name}")
    print(f"main menu at rest as {name}")


def step_window_shows_frame(win):
    check_window_shows_frame(win)
    print("the window shows the frame")


def check_window_shows_frame(win, what="the screen at rest"):
    """What the X window shows, read from the X server, is the frame F2 saves pixel for
    pixel: the parts of frames sent to the window alone left nothing behind."""
    win.park()
    time.sleep(0.3)
    deadline = time.monotonic() + 8
    while True:
        shot = win.shot()
        shown = os.path.join(win.work, "window-%04d.bmp" % win.count)
        subprocess.run(["import", "-window", win.wid, "bmp3:" + shown], check=True,
                       capture_output=True, timeout=20)
        # ImageMagick prints the number of differing pixels on stderr (and exits 1 when any).
        counted = subprocess.run(["compare", "-metric", "AE", "-alpha", "off", win.last, shown, "null:"],
                                 capture_output=True, text=True, timeout=60)
        differing = counted.stderr.strip().split()[0] if counted.stderr.strip() else "?"
        if differing == "0":
            break
        # The screen may have moved on between the two pictures: both again once it rests.
        again = win.shot()
        if same(again, shot) or time.monotonic() > deadline:
            raise Fail(f"{what}: the window shows {differing} pixels other than the frame ({win.last}, {shown})")


STEPS = {"menu": step_menu, "window-shows-frame": step_window_shows_frame, "start": step_start, "game-menu": step_game_menu, "play": step_play,
         "part": step_part, "new-game": step_new_game, "result-menu": step_result_menu, "game-quit": step_game_quit,
         "quit": step_quit, "help-credits": step_help_credits, "settings": step_settings, "row": step_row,
         "greyed": step_greyed, "cancel": step_cancel, "apply": step_apply, "apply-reopen": step_apply_reopen,
         "keep-panels": step_keep_panels, "same-panels": step_same_panels, "same-menu": step_same_menu,
         "main-menu": step_main_menu, "result-de": step_result_de, "click-at-once": step_click_at_once,
         "same-settings": step_same_settings}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("step", help="a step name, its arguments after colons (row:size:8)")
    parser.add_argument("--wid")
    parser.add_argument("--shots")
    parser.add_argument("--work")
    parser.add_argument("--size", required=True)
    args = parser.parse_args()
    size = tuple(int(v) for v in args.size.split("x"))
    name, *step_args = args.step.split(":")
    if name not in STEPS and name != "layout":
        parser.error(f"unknown step {name}; steps: {', '.join(sorted(STEPS))}, layout")
    if args.step == "layout":
        print(*board_layout(*size))
        return 0
    os.makedirs(args.work, exist_ok=True)
    return run_step(args.step, lambda: STEPS[name](Window(args.wid, args.shots, args.work, size),
                                                   *step_args))


def run_step(step, play):
    """Runs one step, printing its time, or its failure; the script's exit status."""
    start = time.monotonic()
    try:
        play()
    except (Fail, subprocess.SubprocessError) as failure:
        print(f"FAIL ({step}): {failure}", file=sys.stderr)
        return 1
    print(f"  ({step}: {time.monotonic() - start:.1f} s)", flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
