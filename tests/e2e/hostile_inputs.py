#!/usr/bin/env python3
"""Damaged installs, odd machines and killed runs, against the real executable.

Usage: hostile_inputs.py BIN_DIR [--only NAME]

Every case gets a fresh game folder (the game and its data files from BIN_DIR, hard-linked
or copied), a fresh home and a private TMPDIR, then damages something, starts the game with
"/LOG" and checks its exit status, the run log's lines, the message on stderr and the files
left behind. The damaged files are made here from the built data files, so the repository
holds no corpus of its own. Most cases run on SDL's dummy driver, named in SDL_VIDEODRIVER
(a game that reaches its main menu is then ended with a signal); the window-size case needs
the real window under Xvfb.

Then ten runs are killed with SIGKILL at random moments of start-up and quit: no empty log
when anything was logged, no temporary folder left once the next run has started, and the
preferences are whole or absent, never partial.
"""
import os
import random
import shutil
import signal
import stat
import struct
import subprocess
import sys
import tempfile
import time
import zlib

BIN = os.path.abspath(sys.argv[1])
ONLY = sys.argv[sys.argv.index("--only") + 1] if "--only" in sys.argv else None
DATA_FILES = ["Tandrel.data", "Tandrel.languages", "Tandrel.pointer"]
USER_SUB = "wendlow game studio/Tandrel"

ASSET_MESSAGE = "Tandrel::Error: A game file is missing or damaged. Please reinstall Tandrel."
SPRITE_MESSAGE = ("Tandrel::Error: Tandrel could not start a part of the system it needs"
                  "  : Sprite")
EXIT_FACILITY, EXIT_ASSET = 2, 4

failures = []


def fail(case, why):
    failures.append(f"{case}: {why}")
    print(f"  FAIL {why}")


# ---- the data pack, rewritten entry by entry ----

def read_pack(path):
    """[(name, unpacked, stored bytes)] of a version 2 pack, in file order."""
    data = open(path, "rb").read()
    assert data[:4] == b"2zlp", "the built pack is a version 2 pack"
    entries, at = [], 4
    while at + 18 <= len(data):
        unpacked, stored_len, name_len = struct.unpack_from("<QQh", data, at)
        if name_len < 0:
            break
        name = data[at + 18:at + 18 + name_len].decode()
        start = at + 18 + name_len
        entries.append((name, unpacked, data[start:start + stored_len]))
        at = start + stored_len
    return entries


def write_pack(path, entries):
    with open(path, "wb") as out:
        out.write(b"2zlp")
        for name, unpacked, stored in entries:
            raw = name.encode()
            out.write(struct.pack("<QQh", unpacked, len(stored), len(raw)) + raw + stored)


def replace_entry(game, name, content):
    """The pack with one entry's bytes replaced (stored as they are)."""
    path = os.path.join(game, "Tandrel.data")
    entries = read_pack(path)
    assert any(e[0] == name for e in entries), name
    entries = [(n, len(content), content) if n == name else (n, u, s) for n, u, s in entries]
    os.unlink(path)  # it may be a hard link to the built one
    write_pack(path, entries)


def png_chunk(kind, body):
    return struct.pack(">I", len(body)) + kind + body + struct.pack(
        ">I", zlib.crc32(kind + body) & 0xFFFFFFFF)


def png_1bit(side):
    """A well-formed black 1-bit picture: a few kilobytes that decode to side x side."""
    row = b"\0" * (1 + (side + 7) // 8)
    pixels = zlib.compress(row * side, 9)
    header = struct.pack(">IIBBBBB", side, side, 1, 0, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", pixels) +
            png_chunk(b"IEND", b""))


def extracted(game, name):
    out = os.path.join(game, "..", "entry")
    subprocess.run([os.path.join(BIN, "tandrel-pack"), "extract",
                    os.path.join(game, "Tandrel.data"), name, out], check=True,
                   stdout=subprocess.DEVNULL)
    data = open(out, "rb").read()
    os.unlink(out)
    return data


def bad_crc(game, name):
    png = bytearray(extracted(game, name))
    idat = png.find(b"IDAT")
    png[idat + 40] ^= 0x55  # a byte of the compressed pixels; the chunk's CRC now fails
    return bytes(png)


def cursor_with_png(png):
    entry = struct.pack("<BBBBHHII", 0, 0, 0, 0, 1, 1, len(png), 22)
    return struct.pack("<HHH", 0, 2, 1) + entry + png


# ---- one run of the game ----

class Run:
    def __init__(self, name):
        self.root = tempfile.mkdtemp(prefix="tandrel-hostile-")
        self.game = os.path.join(self.root, "game")
        self.home = os.path.join(self.root, "home")
        self.tmp = os.path.join(self.root, "tmp")
        for folder in (self.game, self.home, self.tmp):
            os.makedirs(folder)
        for name_ in ["tandrel"] + DATA_FILES:
            source = os.path.join(BIN, name_)
            try:
                os.link(source, os.path.join(self.game, name_))
            except OSError:
                shutil.copy2(source, os.path.join(self.game, name_))
        self.user = os.path.join(self.home, ".local/share", USER_SUB)
        self.env = dict(os.environ, HOME=self.home, XDG_DATA_HOME=os.path.join(
            self.home, ".local/share"), TMPDIR=self.tmp, SDL_VIDEODRIVER="dummy",
            SDL_AUDIODRIVER="dummy")
        self.proc = None

    def start(self):
        self.err = open(os.path.join(self.root, "stderr"), "wb")
        self.proc = subprocess.Popen([os.path.join(self.game, "tandrel"), "/LOG"],
                                     cwd=self.root, env=self.env, stdout=subprocess.DEVNULL,
                                     stderr=self.err)

    def wait(self, timeout):
        try:
            return self.proc.wait(timeout)
        except subprocess.TimeoutExpired:
            return None

    def log_text(self):
        logs = self.logs()
        return open(logs[-1], "rb").read().decode(errors="replace") if logs else ""

    def logs(self):
        found = []
        for folder in (self.user, self.game):
            if os.path.isdir(folder):
                found += [os.path.join(folder, f) for f in os.listdir(folder)
                          if f.startswith("Log ") and f.endswith(".log")]
        return sorted(found, key=os.path.getmtime)  # the newest last

    def wait_for_menu(self, timeout=20):
        """True once start-up finished (the board's geometry is logged after the panels)."""
        end = time.time() + timeout
        while time.time() < end:
            if "OffsetY: \t\t" in self.log_text():
                return True
            if self.proc.poll() is not None:
                return False
            time.sleep(0.05)
        return False

    def stderr(self):
        self.err.flush()
        return open(os.path.join(self.root, "stderr"), "rb").read().decode(errors="replace")

    def temp_folders(self):
        """The private folders the game makes: "tandrel-" and six random characters."""
        return [f for f in os.listdir(self.tmp) if f.startswith("tandrel-") and len(f) == 14]

    def close(self):
        if self.proc and self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        shutil.rmtree(self.root, ignore_errors=True)


# ---- the cases ----

def prefs(run, text, beside_game=False):
    folder = run.game if beside_game else run.user
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "Tandrel.prefs"), "w", newline="") as f:
        f.write(text.replace("\n", "\r\n"))


def language_lacking(run, keys):
    """An English archive lacking some keys, made with the game's own packer."""
    source = os.path.join(os.path.dirname(__file__), "../../data/languages/en_GB.language")
    lines = open(source, "rb").read().split(b"\r\n")
    kept = [l for l in lines if not any(l.startswith(k.encode() + b" ") for k in keys)]
    work = os.path.join(run.root, "en_GB.language")
    open(work, "wb").write(b"\r\n".join(kept))
    archive = os.path.join(run.game, "Tandrel.languages")
    os.unlink(archive)
    # The packer checks every key is there; a damaged install is made by hand with Python.
    import zipfile
    with zipfile.ZipFile(archive, "w") as z:
        z.write(work, "en_GB.language")


def replace_with(run, name, make):
    path = os.path.join(run.game, name)
    os.unlink(path)
    make(path)


def stale_litter(run):
    """What killed runs of this user leave: a temp folder whose lock nobody holds, a save's
    sibling; and what must stay: another program's folder, another user's file name."""
    stale = os.path.join(run.tmp, "tandrel-Ab3dE9")
    os.makedirs(stale)
    open(os.path.join(stale, ".lock"), "w").close()
    open(os.path.join(stale, "Baloo-Regular.ttf"), "wb").write(b"\0" * 1000)
    os.makedirs(os.path.join(run.tmp, "tandrel-e2e.x"))  # not a name the game makes
    os.makedirs(run.user)
    open(os.path.join(run.user, "Tandrel.prefs.tmp-Q1w2E3"), "w").write("[Settings]\r\nMus")
    open(os.path.join(run.user, "notes.tmp-Q1w2E3"), "w").write("mine")


def check_litter_removed(run):
    if "tandrel-Ab3dE9" in os.listdir(run.tmp) or len(run.temp_folders()) != 1:
        return f"temporary folder holds {sorted(os.listdir(run.tmp))}"
    if not os.path.isdir(os.path.join(run.tmp, "tandrel-e2e.x")):
        return "another program's folder was removed"
    left = sorted(f for f in os.listdir(run.user) if ".tmp-" in f)
    if left != ["notes.tmp-Q1w2E3"]:
        return f"user folder holds {left}"
    return None


# name, setup(run), how the run ends ("menu" + signal, or "exit"), expected exit status,
# log line that must be there, stderr text that must be there (or must not: "!text").
CASES = [
    ("healthy install", None, ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tOK", "!Tandrel::"),
    ("TMPDIR missing", lambda r: r.env.update(TMPDIR=os.path.join(r.root, "gone")),
     ("menu", signal.SIGTERM), 0, "Load asset (Baloo-Regular.ttf):\t\tOK", "!Tandrel::"),
    ("TMPDIR is a file", lambda r: (open(os.path.join(r.root, "file"), "w").close(),
                                    r.env.update(TMPDIR=os.path.join(r.root, "file"))),
     ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tOK", "!Tandrel::"),
    ("language archive missing", lambda r: os.unlink(os.path.join(r.game, "Tandrel.languages")),
     ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tFAILED", "!Tandrel::"),
    ("language archive empty", lambda r: replace_with(r, "Tandrel.languages",
                                                      lambda p: open(p, "w").close()),
     ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tFAILED", "!Tandrel::"),
    ("language archive not a ZIP", lambda r: replace_with(
        r, "Tandrel.languages", lambda p: open(p, "wb").write(os.urandom(3000))),
     ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tFAILED", "!Tandrel::"),
    ("language archive an empty folder", lambda r: replace_with(r, "Tandrel.languages", os.mkdir),
     ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tFAILED", "!Tandrel::"),
    ("language archive a FIFO", lambda r: replace_with(r, "Tandrel.languages", os.mkfifo),
     ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tFAILED", "!Tandrel::"),
    ("language lacks menu keys", lambda r: language_lacking(r, ["tMenuSTART", "tErrorASSET"]),
     ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tOK", "!Tandrel::"),
    ("no language and a fatal error",
     lambda r: (os.unlink(os.path.join(r.game, "Tandrel.languages")),
                os.unlink(os.path.join(r.game, "Tandrel.data"))),
     ("exit",), EXIT_ASSET, "Load asset (font):\t\tFAILED", ASSET_MESSAGE),
    ("data pack missing", lambda r: os.unlink(os.path.join(r.game, "Tandrel.data")),
     ("exit",), EXIT_ASSET, "Load asset (font):\t\tFAILED", ASSET_MESSAGE),
    ("data pack a FIFO", lambda r: replace_with(r, "Tandrel.data", os.mkfifo),
     ("exit",), EXIT_ASSET, "Load asset (font):\t\tFAILED", ASSET_MESSAGE),
    ("data pack a folder", lambda r: replace_with(r, "Tandrel.data", os.mkdir),
     ("exit",), EXIT_ASSET, "Load asset (font):\t\tFAILED", ASSET_MESSAGE),
    ("data pack of 1 GiB zeros", lambda r: replace_with(
        r, "Tandrel.data", lambda p: (open(p, "wb").write(b"2zlp"), os.truncate(p, 1 << 30))),
     ("exit",), EXIT_ASSET, "Load asset (font):\t\tFAILED", ASSET_MESSAGE),
    ("card face fails its checksum", lambda r: replace_entry(r.game, "tile07.png",
                                                             bad_crc(r.game, "tile07.png")),
     ("exit",), EXIT_ASSET, "Load asset (temps):\t\tFAILED", ASSET_MESSAGE),
    ("card face of zero bytes", lambda r: replace_entry(r.game, "tile30.png", b""),
     ("exit",), EXIT_ASSET, "Load asset (temps):\t\tFAILED", ASSET_MESSAGE),
    ("logo is garbage", lambda r: replace_entry(r.game, "logo.png", os.urandom(5000)),
     ("exit",), EXIT_ASSET, "Load asset (logo.png):\t\tFAILED", ASSET_MESSAGE),
    # The studio logo shows before the sounds are taken: its failure still comes after
    # their lines and the screen's, as in any start.
    ("studio logo is garbage", lambda r: replace_entry(r.game, "kup_4x3.png", os.urandom(3000)),
     ("exit",), EXIT_ASSET,
     "Load asset (collect_item_14.ogg):\t\tOK\r\nOpening screen (Borderless):\t\tOK\r\n"
     "Screenwidth:\t\t1024\r\nScreenheight:\t\t768\r\nVideo driver:\t\tdummy\r\n"
     "Renderer:\t\tsoftware\r\nAspectRatio:\t\t1\r\n"
     "Load asset (image - kup):\t\tFAILED", ASSET_MESSAGE),
    ("main menu picture fails its checksum",
     lambda r: replace_entry(r.game, "mainmenu.png", bad_crc(r.game, "mainmenu.png")),
     ("exit",), EXIT_ASSET, "Load asset (mainmenu.png):\t\tFAILED", ASSET_MESSAGE),
    ("card face 16384 x 16384 in 65 KB", lambda r: replace_entry(r.game, "tile01.png",
                                                                 png_1bit(16384)),
     ("exit",), EXIT_ASSET, "Load asset (temps):\t\tFAILED", ASSET_MESSAGE),
    ("pointer 16384 x 16384 in a cursor file",
     lambda r: (prefs(r, "[Settings]\nGameScreen = 1\nResolution = 1\n"),
                replace_with(r, "Tandrel.pointer",
                             lambda p: open(p, "wb").write(cursor_with_png(png_1bit(16384))))),
     ("menu", signal.SIGTERM), 0, "Opening screen (Windowed):\t\tOK", "!Tandrel::"),
    ("preferences a FIFO", lambda r: (os.makedirs(r.user), os.mkfifo(
        os.path.join(r.user, "Tandrel.prefs"))),
     ("menu", signal.SIGTERM), 0, "Load language (en_GB):\t\tOK", "!Tandrel::"),
    ("hang-up signal", None, ("menu", signal.SIGHUP), 0, "[STARTING GAME]", "!Tandrel::"),
    ("quit signal", None, ("menu", signal.SIGQUIT), 0, "[STARTING GAME]", "!Tandrel::"),
    ("litter of killed runs", stale_litter, ("menu", signal.SIGTERM), 0,
     "Load language (en_GB):\t\tOK", "!Tandrel::"),
    ("no display", lambda r: [r.env.pop(k, None) for k in ("DISPLAY", "SDL_VIDEODRIVER",
                                                           "WAYLAND_DISPLAY")],
     ("exit",), EXIT_FACILITY, "InitSprite:\t\tFAILED", SPRITE_MESSAGE),
]


def run_case(name, setup, ending, status, log_line, message):
    print(f"- {name}")
    run = Run(name)
    try:
        if setup:
            setup(run)
        started = time.time()
        run.start()
        if ending[0] == "menu":
            if not run.wait_for_menu():
                fail(name, f"never reached the main menu (exit {run.proc.poll()}); "
                           f"stderr: {run.stderr()[-300:]!r}")
                return
            if name == "litter of killed runs":
                why = check_litter_removed(run)
                if why:
                    fail(name, why)
            run.proc.send_signal(ending[1])
        code = run.wait(30)
        took = time.time() - started
        if code is None:
            fail(name, "did not end within 30 s")
            return
        log = run.log_text()
        err = run.stderr()
        print(f"  exit {code} after {took:.1f} s; stderr {err.strip()[:120]!r}")
        if code != status:
            fail(name, f"exit status {code}, expected {status}")
        if log_line not in log:
            fail(name, f"log lacks {log_line!r}:\n{log[-600:]}")
        if message.startswith("!"):
            if message[1:] in err:
                fail(name, f"stderr has {message[1:]!r}: {err!r}")
        elif message not in err:
            fail(name, f"stderr lacks {message!r}: {err!r}")
        if "Tandrel:: " in err or err.rstrip().endswith("Tandrel::"):
            fail(name, "a message box without words")
        if run.temp_folders():
            fail(name, f"left {run.temp_folders()} in TMPDIR")
        prefs_path = os.path.join(run.user, "Tandrel.prefs")
        written = os.path.exists(prefs_path) and stat.S_ISREG(os.stat(prefs_path).st_mode)
        if status == 0 and not written:
            fail(name, "a normal end wrote no preferences")
        if status != 0 and os.path.exists(prefs_path):
            fail(name, "a fatal error wrote preferences")
    finally:
        run.close()


# ---- the window that does not fit, in a real window under Xvfb ----

def window_case():
    name = "saved window larger than the desktop"
    print(f"- {name}")
    if not shutil.which("Xvfb"):
        fail(name, "Xvfb is not installed")
        return
    run = Run(name)
    xvfb = None
    try:
        read, write = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x720x24",
                                 "-nolisten", "tcp"], pass_fds=(write,),
                                stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        display = b""
        while not display.endswith(b"\n"):
            more = os.read(read, 16)
            if not more:
                break
            display += more
        os.close(read)
        run.env.update(DISPLAY=":" + display.decode().strip())
        for _ in range(100):  # until the server answers
            if subprocess.run(["xdpyinfo"], env=run.env, stdout=subprocess.DEVNULL,
                              stderr=subprocess.DEVNULL).returncode == 0:
                break
            time.sleep(0.1)
        run.env.pop("SDL_VIDEODRIVER")
        prefs(run, "[Settings]\nGameScreen = 1\nResolution = 8\nMusic = 0\n")
        run.start()
        if not run.wait_for_menu():
            fail(name, f"never reached the main menu; stderr {run.stderr()!r}")
            return
        log = run.log_text()
        for line in ("Screenwidth:\t\t1280", "Screenheight:\t\t720"):
            if line not in log:
                fail(name, f"log lacks {line!r}:\n{log[-800:]}")
        run.proc.send_signal(signal.SIGTERM)
        code = run.wait(30)
        saved = open(os.path.join(run.user, "Tandrel.prefs"), "rb").read().decode()
        print(f"  exit {code}; the window opened at 1280 x 720; saved: "
              f"{[l for l in saved.splitlines() if 'Resolution' in l]}")
        if code != 0:
            fail(name, f"exit status {code}")
        if "Resolution = 1" not in saved:
            fail(name, f"the size that fits is not the one kept: {saved!r}")
    finally:
        if xvfb:
            xvfb.kill()
            xvfb.wait()
        run.close()


def same_second_logs():
    name = "two runs in the same second"
    print(f"- {name}")
    run = Run(name)
    try:
        # Both start within a few milliseconds: nearly always the same second, and two
        # logs either way.
        run.start()
        other = subprocess.Popen([os.path.join(run.game, "tandrel"), "/LOG"], cwd=run.root, env=run.env,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        ok = run.wait_for_menu()
        time.sleep(1.5)
        for p in (run.proc, other):
            p.send_signal(signal.SIGTERM)
            p.wait(30)
        logs = run.logs()
        print(f"  logs: {[os.path.basename(l) for l in logs]}")
        if not ok or len(logs) != 2:
            fail(name, f"expected two logs, found {logs}")
        for log in logs:
            if "OffsetY: " not in open(log, "rb").read().decode(errors="replace"):
                fail(name, f"{os.path.basename(log)} is incomplete")
    finally:
        run.close()


# ---- killed runs ----

def kill_runs(count=10, seed=None):
    name = "SIGKILL at random moments"
    print(f"- {name}")
    rng = random.Random(seed)
    run = Run(name)
    whole_prefs = None
    left = set()
    try:
        for i in range(count + 1):
            run.start()
            # Once this run has its own folder, the folders killed runs left are gone.
            end = time.time() + 15
            while time.time() < end and not set(run.temp_folders()) - left:
                time.sleep(0.01)
            if left & set(run.temp_folders()):
                fail(name, f"run {i} started, yet {sorted(left & set(run.temp_folders()))} "
                           "of the killed run before it are still there")
            if i == count:  # the last start ends normally
                if not run.wait_for_menu():
                    fail(name, "the last start never reached the menu")
                run.proc.send_signal(signal.SIGTERM)
                run.wait(30)
                break
            if i % 2 == 1:  # killed while quitting, between the signal and the exit
                if not run.wait_for_menu():
                    fail(name, f"run {i} never reached the menu")
                run.proc.send_signal(signal.SIGTERM)
                time.sleep(rng.uniform(0.0, 0.03))
            else:  # killed during start-up
                time.sleep(rng.uniform(0.05, 1.5))
            run.proc.kill()
            run.proc.wait()
            left = set(run.temp_folders())
            for log in run.logs():
                if os.path.getsize(log) == 0:
                    fail(name, f"run {i}: an empty log {os.path.basename(log)}")
            prefs_path = os.path.join(run.user, "Tandrel.prefs")
            if os.path.exists(prefs_path):
                text = open(prefs_path, "rb").read()
                if whole_prefs is None:
                    whole_prefs = text
                if text != whole_prefs or not text.endswith(b"\r\n"):
                    fail(name, f"run {i}: partial preferences {text!r}")
        siblings = [f for f in os.listdir(run.user) if ".tmp-" in f]
        if siblings or run.temp_folders():
            fail(name, f"left after the last run: {siblings + run.temp_folders()}")
        print(f"  {count} killed runs and one more start: {len(run.logs())} logs, none empty; "
              f"preferences {'whole' if whole_prefs else 'never written'}")
    finally:
        run.close()


def main():
    for case in CASES:
        if ONLY is None or ONLY == case[0]:
            run_case(*case)
    if ONLY is None or ONLY == "window":
        window_case()
    if ONLY is None or ONLY == "logs":
        same_second_logs()
    if ONLY is None or ONLY == "kill":
        kill_runs()
    if failures:
        print("\n".join(["", "FAILED:"] + failures))
        sys.exit(1)
    print("all hostile inputs handled")


if __name__ == "__main__":
    main()
