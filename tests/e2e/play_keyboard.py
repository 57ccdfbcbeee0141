#!/usr/bin/env python3
"""Drives Tandrel through its real window with the keyboard alone and looks at it only
through its own F2 screenshots: the pointer is never moved (the bash side parks it outside
the window before the game starts). On the board the ring is steered as the game steers it:
the same nearest-card rule is worked out here for the cards still on the board, so every
arrow press is known in advance and every Return must turn the very card aimed at.

  play_keyboard.py STEP --wid WID --shots GAME_DIR --work DIR --size WxH

Steps (each fails with a message and exit code 1 when the game does not do what it should):
  menu        waits for the main menu at rest: the first Down lights Play, Up wraps round to
              Quit, Down wraps back to the very same Play (keeps menu)
  play        Return on Play deals a face-down board; the first arrow rings the top-left card
              without turning it, Down x5 Right x9 takes the ring to the bottom-right card;
              then the whole game by arrows and Return, known pairs first, to the result
              panel with its time (keeps fresh, focus-down, focus-up, focus-corner, result)
  new-game    result panel: Down lights New game, Return deals a fresh face-down board with
              the ring still where the last Return left it
  game-quit   Escape opens the in-game menu over the dimmed board, Up wraps to Quit game,
              Return asks, Left picks yes, Return: the main menu as at the start
  language    main menu: Down lights Settings, Return opens the settings panel; Down lights
              the language row, Right and Left step its value both ways, Left once more,
              Down through the rows (past a greyed window size) to apply, Return: the
              main menu in the new language (keeps menu-new)
  quit        main menu: Up wraps to Quit, Return asks, Left picks yes, Return (the caller
              checks the exit code)
  same-menu:NAME  the main menu at rest with Play lit is the very picture NAME.bmp
  focus-ring  from the main menu: the ring on a card face down, on the same card face up and
              on the yes and no pictures of the in-game quit confirmation stands out against
              what lies around it (see ring_stands_out); keeps ring-back, ring-face, ring-yes
"""
import argparse
import heapq
import json
import os
import subprocess
import sys
import time

sys.dont_write_bytecode = True  # no __pycache__ in the source tree
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import play_memory as pm  # noqa: E402
from play_memory import COLUMNS, ROWS, Fail, diffbox, lit, region, same  # noqa: E402

# The game takes a frame's key presses in this order, whatever order they came in: a run of
# keys in this order means the same whichever frames it lands in.
ORDER = {"Up": 0, "Down": 1, "Left": 2, "Right": 3, "Return": 5}
STEP = {"Up": (0, -1), "Down": (0, 1), "Left": (-1, 0), "Right": (1, 0)}
MAIN = ("start", "settings", "help", "credits", "quit")
SETTINGS = ("language", "music", "sounds", "mode", "size")
WRONG_SHOWN, FADE = 1.3, 0.5  # a little under the game's 82 and 32 frames


class KeyWindow(pm.Window):
    """The Window of the mouse player with its pointer taken away."""

    def move(self, x, y):
        raise Fail("the keyboard player moved the pointer")

    def click(self, x, y):
        raise Fail("the keyboard player clicked")

    def park(self):
        pass

    def keys(self, *names):
        self.xdo("key", "--window", self.wid, *names)

    def still(self, test=lambda s: True, what="the screen never came to rest", timeout=10.0):
        """Two identical screenshots in a row that pass `test`."""
        previous = None
        deadline = time.monotonic() + timeout
        while True:
            shot = self.shot()
            if previous is not None and same(previous, shot) and test(shot):
                return shot
            if time.monotonic() > deadline:
                raise Fail(f"{what} ({self.last})")
            previous = shot
            time.sleep(0.05)

    def press(self, key, test, what, timeout=8.0):
        """Presses until a screenshot passes `test`; presses again only while the screen
        has not changed at all for a second (a key on a sliding panel does nothing)."""
        before = self.shot()
        deadline = time.monotonic() + timeout
        while True:
            self.keys(key)
            pressed = time.monotonic()
            while True:
                time.sleep(0.05)
                shot = self.shot()
                if test(shot):
                    return shot
                if time.monotonic() > deadline:
                    raise Fail(f"{what} ({self.last})")
                if same(shot, before) and time.monotonic() - pressed > 1.0:
                    break


def inside(box, outer):
    return box is not None and outer[0] <= box[0] and outer[1] <= box[1] and box[2] < outer[2] and box[3] < outer[3]


# ---- Panels ----------------------------------------------------------------------------------

def main_strip(sw, sh, name):
    h = (sh // 100) * 65
    wf = sh / 100.0 * 65 * 1030 / 1404
    w = round(wf)
    top = sh + 1 - 25 * (h // 25 + 1) + h * pm.MAIN_ROWS[name] // 1404
    return sw // 2 - w // 2, top, sw // 2 - w // 2 + w, top + round(wf * 90 / 1030)


def centred_strip(sw, sh, row):
    w8, h, hf, top = pm.centred_panel(sw, sh)
    y = top + h * row // 1118
    return sw // 2 - w8 // 2, y, sw // 2 + w8 // 2, y + round(hf * 90 / 1030) + 2


def lit_main(win, shot):
    return [name for name in MAIN if lit(shot, main_strip(win.sw, win.sh, name))]


def main_menu(win, first=None):
    """Waits for the main menu at rest and leaves Play lit. The menu counts as at rest once
    a Down changes nothing but its buttons; `first` is the button that Down must light."""
    box = pm.main_menu_box(win.sw, win.sh)
    box = (box[0] - 2, box[1] - 2, box[2] + 2, box[3] + 2)
    deadline = time.monotonic() + 25
    while True:
        if time.monotonic() > deadline:
            raise Fail(f"the main menu never answered Down ({win.last})")
        rest = win.still()
        win.keys("Down")
        pressed = time.monotonic()
        while True:
            time.sleep(0.05)
            shot = win.shot()
            if not same(shot, rest) or time.monotonic() - pressed > 1.0:
                break
        if not inside(diffbox(rest, shot), box):
            continue  # still the intro, or the menu sliding in
        shot = win.still()
        now = lit_main(win, shot)
        if len(now) != 1:
            raise Fail(f"Down lit {now or 'no button'} in the main menu ({win.last})")
        if first and now[0] != first:
            raise Fail(f"the first Down in the main menu lit {now[0]}, not {first} ({win.last})")
        while now != ["start"]:
            shot = win.press("Up", lambda s: lit_main(win, s) != now, "Up did nothing in the main menu")
            shot = win.still()
            now = lit_main(win, shot)
        return shot


def main_key(win, key, want):
    """One key in the main menu at rest: `want` alone lights up."""
    return win.press(key, lambda s: lit_main(win, s) == [want],
                     f"{key} in the main menu did not light {want} alone")


def confirm_yes(win, before, what):
    """A quit confirmation at rest: Left picks yes (its ring, on the left half), Right no,
    Left yes again; returns that picture."""
    panel = win.still(lambda s: not same(s, before), f"{what} did not open its confirmation")
    left = (0, 0, win.sw // 2, win.sh)
    shot = win.press("Left", lambda s: inside(diffbox(panel, s), left),
                     f"Left in the {what} confirmation did not pick yes")
    win.press("Right", lambda s: not same(s, shot) and not inside(diffbox(panel, s), left),
              f"Right in the {what} confirmation did not pick no")
    win.press("Left", lambda s: same(s, shot), f"Left in the {what} confirmation did not pick yes again")
    return shot


# ---- The board -------------------------------------------------------------------------------

def move_focus(focus, key, remaining):
    """The game's own rule: the first move rings the top-left card; later ones go to the
    nearest remaining card that way, in the same row or column first; none at an edge."""
    if focus is None:
        return next(((c, r) for r in range(ROWS) for c in range(COLUMNS) if (c, r) in remaining), None)
    dc, dr = STEP[key]
    sign = dc + dr
    best, best_rank = focus, None
    for c in range(COLUMNS):
        for r in range(ROWS):
            if (c, r) not in remaining:
                continue
            along, aside = ((c - focus[0]) * sign, r - focus[1]) if dr == 0 else ((r - focus[1]) * sign, c - focus[0])
            if along <= 0:
                continue
            rank = (aside != 0, along * along + aside * aside, abs(aside))
            if best_rank is None or rank < best_rank:
                best, best_rank = (c, r), rank
    return best


def routes(focus, remaining):
    """The fewest arrow presses to every remaining card, split into as few runs in the
    game's order as can be: {cell: [run, ...]}."""
    moves = {}

    def move(cell, key):
        if (cell, key) not in moves:
            moves[cell, key] = move_focus(cell, key, remaining)
        return moves[cell, key]

    start = (0, 0, focus, -1, ())
    heap, done, out = [start], set(), {}
    while heap:
        breaks, n, cell, last, keys = heapq.heappop(heap)
        if (cell, last) in done:
            continue
        done.add((cell, last))
        if cell in remaining and cell not in out:
            runs, run, prev = [], [], -1
            for key in keys:
                if ORDER[key] < prev:
                    runs.append(run)
                    run = []
                run.append(key)
                prev = ORDER[key]
            out[cell] = runs + [run]
        for key in STEP:
            nxt = move(cell, key)
            if nxt != cell:
                heapq.heappush(heap, (breaks + (ORDER[key] < last), n + 1, nxt, ORDER[key], keys + (key,)))
    return out


class KeyBoard(pm.Board):
    def __init__(self, win):
        super().__init__(win)
        self.remaining = set(self.cells)
        self.focus = None
        self.back_face = self.back()
        self.pending = set()  # a wrong pair that may still be up
        self.ready = 0.0      # when the last pair should have turned back or gone
        self.kept_up = False

    def ring_box(self, cell):
        """The card and the gaps around it, where its ring is drawn."""
        left, top, right, bottom = self.rect(cell)
        return left - pm.GAP, top - pm.GAP, right + pm.GAP, bottom + pm.GAP

    def ring_at(self, shot, ref, cell):
        """The shot differs from the ringless `ref` around the card alone."""
        return inside(diffbox(ref, shot), self.ring_box(cell))

    def up(self, shot):
        return {c for c in self.remaining if self.picture(shot, c) != self.back_face}

    def steer(self, runs, last=()):
        """Sends runs of keys; a screenshot between runs makes sure the game has taken one
        run before the next arrives (they would be sorted together within a frame)."""
        runs = [list(run) for run in runs] or [[]]
        runs[-1] += list(last)
        for n, run in enumerate(runs):
            if n:
                self.win.shot()
            if run:
                self.win.keys(*run)

    def arrows(self, keys):
        for key in keys:
            self.focus = move_focus(self.focus, key, self.remaining)
        self.steer([keys])

    def pick(self, cell, first=None):
        """Steers the ring to the card and turns it with Return; returns the screenshot
        showing it up. Return is pressed again while the card stays down (the last pair
        may still be up), never once anything else has turned."""
        self.steer(routes(self.focus, self.remaining)[cell], ["Return"])
        self.focus = cell
        pressed = time.monotonic()
        deadline = pressed + 10
        expected = {cell} | ({first} if first else set())
        while True:
            shot = self.win.shot()
            up = self.up(shot)
            stray = up - expected - self.pending
            if stray:
                raise Fail(f"Return with the ring steered to {cell} turned {sorted(stray)} ({self.win.last})")
            # While the last wrong pair is up, Return is dropped.
            if cell in up and not (self.pending - {cell}) & up:
                if up != expected:
                    raise Fail(f"after picking {cell} the cards up are {sorted(up)} ({self.win.last})")
                self.pending = set()
                return shot
            if time.monotonic() > deadline:
                raise Fail(f"card {cell} never turned up ({self.win.last})")
            if time.monotonic() - pressed > 0.25:
                self.win.keys("Return")
                pressed = time.monotonic()
            time.sleep(0.05)

    def nearest(self, cells):
        way = routes(self.focus, self.remaining)
        return min(cells, key=lambda c: (len(way[c]), sum(map(len, way[c])), c[1], c[0]))

    def turn(self):
        self.turns += 1
        by_face = {}
        for c in self.remaining:
            if c in self.seen:
                by_face.setdefault(self.seen[c], []).append(c)
        pairs = [cells for cells in by_face.values() if len(cells) == 2]
        unknown = [c for c in self.remaining if c not in self.seen]
        if pairs:
            a = self.nearest([c for cells in pairs for c in cells])
        elif unknown:
            a = self.nearest(unknown)
        else:
            raise Fail(f"no pair left to try with {len(self.remaining)} cards left")
        time.sleep(max(0.0, self.ready - time.monotonic()))
        shot = self.pick(a)
        face = self.picture(shot, a)
        if self.seen.get(a, face) != face:
            raise Fail(f"card {a} shows another face than before ({self.win.last})")
        self.seen[a] = face
        if not self.kept_up and 0 < a[0] < COLUMNS - 1 and 0 < a[1] < ROWS - 1:
            self.win.keep(self.win.last, "focus-up")  # the ring on a face-up card
            self.kept_up = True
        partners = [c for c in self.remaining if c != a and self.seen.get(c) == face]
        if len(partners) > 1:
            raise Fail(f"three cards show the face of {a}: {sorted(partners)}")
        others = [c for c in unknown if c != a]
        if not partners and not others:
            raise Fail(f"card {a} has no partner left on the board ({self.win.last})")
        b = partners[0] if partners else self.nearest(others)
        shot = self.pick(b, first=a)
        picked = time.monotonic()
        now_a, now_b = self.picture(shot, a), self.picture(shot, b)
        if now_a == face and now_b != face:
            # A wrong pair stays as it is; a found one fades, the later card of the two a
            # step ahead, so its first frame may show only that card changed.
            time.sleep(0.1)
            again = self.win.shot()
            if self.picture(again, a) != face or self.picture(again, b) != now_b:
                now_a = None
        if now_b == face or now_a != face:
            # A found pair: alike, or already fading.
            self.remaining -= {a, b}
            for c in (a, b):
                self.seen.pop(c, None)
            self.ready = picked + FADE
        else:
            if partners:
                raise Fail(f"cards {a} and {b} show the same face but did not pair ({self.win.last})")
            self.wrong += 1
            self.seen[b] = now_b
            self.pending = {a, b}
            self.ready = picked + WRONG_SHOWN

    def play(self):
        deadline = time.monotonic() + 150
        while self.remaining:
            if time.monotonic() > deadline:
                raise Fail(f"game not over after {self.turns} turns")
            self.turn()
        print(f"played {self.turns} turns by keys alone, {self.wrong} wrong pairs", flush=True)


# ---- How the focus ring stands out --------------------------------------------------------

def relative_luminance(pixel):
    def linear(v):
        v /= 255.0
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = (linear(v) for v in pixel[:3])
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def contrast(a, b):
    la, lb = sorted((relative_luminance(a), relative_luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def longest_run(flags):
    best = run = 0
    for flag in flags:
        run = run + 1 if flag else 0
        best = max(best, run)
    return best


def ring_stands_out(shot, ref, box, thick, what):
    """The ring drawn in `shot` (the same picture without it: `ref`) around `box`, the card
    or button: across each of its four sides, at three places, it shows a band at least
    `thick` pixels thick with a contrast of 3:1 or more (relative luminance, as WCAG has it)
    against what lies just inside it, and one against what lies just outside it."""
    x0, y0, x1, y1 = box
    reach = max(6, (x1 - x0) // 4)
    for side in ("left", "right", "top", "bottom"):
        for f in (0.3, 0.5, 0.7):
            # From outside the box inwards.
            if side in ("left", "right"):
                y = round(y0 + (y1 - y0) * f)
                xs = range(x0 - reach, x0 + reach) if side == "left" else range(x1 + reach, x1 - reach, -1)
                points = [(x, y) for x in xs]
            else:
                x = round(x0 + (x1 - x0) * f)
                ys = range(y0 - reach, y0 + reach) if side == "top" else range(y1 + reach, y1 - reach, -1)
                points = [(x, y) for y in ys]
            points = [(x, y) for x, y in points if 0 <= x < shot.width and 0 <= y < shot.height]
            changed = [i for i, (x, y) in enumerate(points) if shot.pixel(x, y) != ref.pixel(x, y)]
            if not changed:
                raise Fail(f"{what}: no ring across the {side} side at {f}")
            first, last = changed[0], changed[-1]
            band = [shot.pixel(*p) for p in points[first:last + 1]]
            outside = ref.pixel(*points[first - 1]) if first > 0 else None
            inside = ref.pixel(*points[last + 1]) if last + 1 < len(points) else None
            for name, around in (("outside", outside), ("inside", inside)):
                if around is None:
                    continue
                run = longest_run(contrast(p, around) >= 3.0 for p in band)
                if run < thick:
                    raise Fail(f"{what}: across the {side} side at {f} the ring stands out against "
                               f"{around} {name} it by {run} px, under {thick}")


def save_focus(win, focus):
    with open(os.path.join(win.work, "focus.json"), "w") as out:
        json.dump(focus, out)


def load_focus(win):
    with open(os.path.join(win.work, "focus.json")) as src:
        return tuple(json.load(src))


# ---- Steps -----------------------------------------------------------------------------------

def step_menu(win):
    shot = main_menu(win, first="start")
    win.keep(win.last, "menu")
    main_key(win, "Up", "quit")
    again = main_key(win, "Down", "start")
    pm.compare(again, shot, "Play lit again is not the picture it was")
    print("main menu: Down lights Play, Up wraps to Quit, Down wraps back to Play")


def step_play(win):
    menu = win.ref("menu")
    probe = pm.Board(win)
    corner = (COLUMNS - 1, ROWS - 1)
    fresh = win.press("Return", lambda s: probe.all_backs(s) and probe.picture(s, (0, 0)) != probe.picture(menu, (0, 0)),
                      "Return on Play did not deal a face-down board")
    fresh = win.still(lambda s: same(s, fresh), "the fresh board did not stay as it was")
    win.keep(win.last, "back")
    win.keep(win.last, "fresh")
    board = KeyBoard(win)
    # The first arrow only shows the ring, on the top-left card, face down.
    shot = win.press("Down", lambda s: not same(s, fresh), "the first arrow on the board changed nothing")
    if not board.ring_at(shot, fresh, (0, 0)) or not board.all_backs(shot, board.back_face):
        raise Fail(f"the first arrow did not just ring the top-left card: change in {diffbox(fresh, shot)}")
    board.focus = (0, 0)
    win.keep(win.last, "focus-down")
    board.arrows(["Down"] * 5 + ["Right"] * 9)
    if board.focus != corner:
        raise Fail(f"the rule here takes the ring to {board.focus}")  # a slip in this file
    win.wait(lambda s: board.ring_at(s, fresh, corner), "Down x5 Right x9 did not take the ring to the corner card",
             name="focus-corner")
    print("board: the first arrow rings the top-left card, the arrows take it to the bottom-right one")

    board.play()
    save_focus(win, board.focus)

    def time_line(shot):
        n, lo, hi = pm.colour_span(shot, pm.result_time_box(win), pm.HOVER, 30)
        return n > 40 and abs((lo + hi) / 2 - win.sw / 2) <= 4

    win.still(lambda s: time_line(s) and pm.dimmed(board, s, fresh), "no result panel with a time after the last pair")
    win.keep(win.last, "result")
    print("result panel with a time")


def step_new_game(win):
    board = KeyBoard(win)
    fresh = win.ref("fresh")
    new, menu = (centred_strip(win.sw, win.sh, pm.RESULT_ROWS[k]) for k in ("new-game", "menu"))
    win.press("Down", lambda s: lit(s, new) and not lit(s, menu, 1), "Down on the result panel did not light New game")
    focus = load_focus(win)
    shot = win.press("Return", lambda s: board.all_backs(s, board.back_face),
                     "Return on New game did not deal a fresh face-down board")
    shot = win.still(lambda s: same(s, shot), "the new board did not stay as it was")
    if not board.ring_at(shot, fresh, focus) or same(shot, fresh):
        raise Fail(f"the ring is not on {focus} of the new deal: change in {diffbox(fresh, shot)}")
    print(f"New game: fresh board, the ring still on {focus}")


def step_game_quit(win):
    board = KeyBoard(win)
    panel = pm.panel_box(win)
    before = win.still()
    win.press("Escape", lambda s: not same(s, before), "Escape did nothing during play")
    in_menu = win.still(lambda s: pm.dimmed(board, s, before) and region(s, *panel) != region(before, *panel),
                        "Escape did not open the in-game menu over the dimmed board")
    strips = {k: centred_strip(win.sw, win.sh, row) for k, row in pm.GAME_ROWS.items()}
    # A lit label is hundreds of pixels in the hover colour; the panel's own art holds a
    # stray one or two near it at some sizes (Restart's strip at 4:3).
    shot = win.press("Up", lambda s: [k for k, box in strips.items() if lit(s, box)] == ["quit"],
                     "Up in the in-game menu did not light Quit game alone")
    win.press("Return", lambda s: not same(s, shot), "Return on Quit game did nothing")
    yes = confirm_yes(win, shot, "in-game quit")
    win.press("Return", lambda s: not same(s, yes), "Return on yes did nothing")
    compare_menu(win, win.ref("menu"), "after the in-game Quit -> yes")
    print("in-game menu: Up wraps to Quit game; its yes returns to the main menu")


def compare_menu(win, ref, what):
    pm.compare(main_menu(win), ref, f"{what} the main menu with Play lit is not the one of the start")


def step_language(win):
    menu = win.ref("menu")
    main_key(win, "Down", "settings")
    settings_in = pm.settings_inside(win.sw, win.sh)
    win.press("Return", lambda s: region(s, *settings_in) != region(menu, *settings_in),
              "Return on Settings did nothing")
    panel = win.still(lambda s: region(s, *settings_in) != region(menu, *settings_in),
                      "Return on Settings did not open the settings panel")
    strips = {k: pm.settings_row_strip(win.sw, win.sh, k) for k in SETTINGS}

    def lit_rows(s):
        return [k for k, box in strips.items() if lit(s, box)]

    shot = win.press("Down", lambda s: lit_rows(s) == ["language"], "Down in the settings did not light the language row")
    row = strips["language"]
    values = [region(shot, *row)]
    shot = win.press("Right", lambda s: region(s, *row) != values[0] and lit_rows(s) == ["language"],
                     "Right did not change the language")
    values.append(region(shot, *row))
    win.press("Left", lambda s: region(s, *row) == values[0], "Left did not bring the language back")
    shot = win.press("Left", lambda s: region(s, *row) not in values and lit_rows(s) == ["language"],
                     "Left once more did not show a third language")
    path = ["language"]
    while True:
        now = path[-1]
        shot = win.press("Down", lambda s: lit_rows(s) != [now], f"Down from the {now} row did nothing")
        rows = lit_rows(shot)
        if not rows:
            break
        path += rows
        if len(path) > len(SETTINGS):
            raise Fail(f"Down went round the rows {path}")
    if path not in (list(SETTINGS), list(SETTINGS[:-1])):
        raise Fail(f"Down went through the rows {path}")
    around = [(x - 40, y - 40, x + 40, y + 40) for x, y in (pm.settings_button(win.sw, win.sh, k) for k in (True, False))]
    if region(shot, *around[0]) == region(panel, *around[0]) or region(shot, *around[1]) != region(panel, *around[1]):
        raise Fail(f"after the last row Down did not ring apply alone ({win.last})")
    win.press("Return", lambda s: not same(s, shot), "Return on apply did nothing")
    shot = main_menu(win)
    menu_box = pm.main_menu_box(win.sw, win.sh)
    if region(shot, *menu_box) == region(menu, *menu_box):
        raise Fail("after apply the main menu's buttons read as before")
    win.keep(win.last, "menu-new")
    print(f"settings by keys: rows {' '.join(path)}, apply; the main menu reads differently")


def step_quit(win):
    shot = main_key(win, "Up", "quit")
    win.press("Return", lambda s: not same(s, shot), "Return on Quit did nothing")
    confirm_yes(win, shot, "main menu quit")
    for _ in range(3):
        win.keys("Return")
        deadline = time.monotonic() + 4
        while time.monotonic() < deadline and win.exists():
            time.sleep(0.1)
        if not win.exists():
            break
    print("main menu: Up wraps to Quit, Left picks yes, Return pressed")


def step_same_menu(win, name):
    pm.compare(main_menu(win, first="start"), win.ref(name), f"the main menu is not {name}")
    print(f"main menu with Play lit as {name}")


def step_focus_ring(win):
    main_menu(win, first="start")
    probe = pm.Board(win)
    fresh = win.press("Return", lambda s: probe.all_backs(s),
                      "Return on Play did not deal a face-down board")
    fresh = win.still(lambda s: same(s, fresh), "the fresh board did not stay as it was")
    win.keep(win.last, "back")
    board = KeyBoard(win)
    # Two pixels at the least on a card at 1280 x 720, more on bigger screens.
    thick = max(2, board.tile // 50)
    ringed = win.press("Down", lambda s: not same(s, fresh), "the first arrow on the board changed nothing")
    ringed = win.still(lambda s: same(s, ringed), "the ring did not stay")
    win.keep(win.last, "ring-back")
    if not board.ring_at(ringed, fresh, (0, 0)):
        raise Fail(f"the ring leaves the top-left card's margin: change in {diffbox(fresh, ringed)}")
    ring_stands_out(ringed, fresh, board.rect((0, 0)), thick, "ring on a card face down")

    face = win.press("Return", lambda s: board.picture(s, (0, 0)) != board.back_face,
                     "Return did not turn the top-left card")
    face = win.still(lambda s: same(s, face), "the turned card did not stay up")
    win.keep(win.last, "ring-face")
    away = win.press("Right", lambda s: not same(s, face), "Right did not move the ring")
    away = win.still(lambda s: same(s, away), "the ring did not stay")
    if board.picture(away, (0, 0)) == board.back_face:
        raise Fail("the turned card went down again")
    ring_stands_out(face, away, board.rect((0, 0)), thick, "ring on a card face up")

    win.press("Escape", lambda s: not same(s, away), "Escape did not open the in-game menu")
    menu_shot = win.still()
    win.press("Up", lambda s: not same(s, menu_shot), "Up did nothing in the in-game menu")
    before = win.still()
    win.keys("Return")
    panel = win.still(lambda s: not same(s, before), "Return on Quit game did not open its confirmation")
    yes = win.press("Left", lambda s: not same(s, panel), "Left in the confirmation changed nothing")
    yes = win.still(lambda s: same(s, yes), "the ring on yes did not stay")
    win.keep(win.last, "ring-yes")
    no = win.press("Right", lambda s: not same(s, yes), "Right did not pick no")
    no = win.still(lambda s: same(s, no), "the ring on no did not stay")
    half = win.sw // 2
    for shot, left, right, what in ((yes, 0, half, "yes"), (no, half, win.sw, "no")):
        box = diffbox(panel, shot)
        if box is None or not (left <= box[0] and box[2] < right):
            raise Fail(f"the ring on {what} is not on its half of the panel: {box}")
        # The picture's hit area: the middle of what the ring changed, as the game places
        # the ring at 660 / 512 of it.
        cx, cy = (box[0] + box[2]) / 2, (box[1] + box[3]) / 2
        hw, hh = (box[2] - box[0] + 1) * 512 / 660 / 2, (box[3] - box[1] + 1) * 512 / 660 / 2
        ring_stands_out(shot, panel, (round(cx - hw), round(cy - hh), round(cx + hw), round(cy + hh)), 1,
                        f"ring on the {what} picture")
    print(f"focus ring: stands out {thick}+ px on a card face down and face up, and on yes and no")


STEPS = {"menu": step_menu, "focus-ring": step_focus_ring, "play": step_play, "new-game": step_new_game, "game-quit": step_game_quit,
         "language": step_language, "quit": step_quit, "same-menu": step_same_menu}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("step", help="a step name, its arguments after colons (same-menu:menu-new)")
    parser.add_argument("--wid", required=True)
    parser.add_argument("--shots", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--size", required=True)
    args = parser.parse_args()
    size = tuple(int(v) for v in args.size.split("x"))
    name, *step_args = args.step.split(":")
    if name not in STEPS:
        parser.error(f"unknown step {name}; steps: {', '.join(sorted(STEPS))}")
    os.makedirs(args.work, exist_ok=True)
    return pm.run_step(
        args.step, lambda: STEPS[name](KeyWindow(args.wid, args.shots, args.work, size), *step_args))


if __name__ == "__main__":
    sys.exit(main())
