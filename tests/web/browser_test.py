#!/usr/bin/env python3
"""The browser build in a real browser: Debian's Chromium, headless, driven through the
DevTools protocol over a pipe, loads the page from a local server and plays the same steps
as a headless script; the canvas must show exactly the native program's screenshot.

    browser_test.py --native build/pixora --web build-web [--measure FILE]

Cases: the start screen, the Arkiv menu, a line drawn and the palette editor, compared pixel
for pixel with the native headless host; a clip saved, the page reloaded, and the file in the
file manager's list; a picture, and a PNG, given to "Open file…", shown as `pixora FILE`
shows it; a clip exported as PNG, with the pixels and colours of the native export. With --measure the page's start-up, idle and pointer-sweep costs and the
download size are written to FILE (JSON) instead. Exit 0 passed, 1 failed, 77 skipped (no
Chromium or no browser build)."""

import argparse
import base64
import functools
import http.server
import json
import os
import shutil
import socketserver
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

SKIP = 77
W, H = 640, 480


# ---- a small DevTools protocol client over --remote-debugging-pipe (fd 3 in, fd 4 out)

class Browser:
    def __init__(self, exe, profile):
        to_child_r, self._to_child_w = os.pipe()
        self._from_child_r, from_child_w = os.pipe()
        # The child finds the pipe's ends as its descriptors 3 and 4.
        def fds():
            os.dup2(to_child_r, 3)
            os.dup2(from_child_w, 4)
        self.proc = subprocess.Popen(
            [exe, "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--no-default-browser-check", "--disable-extensions", "--mute-audio",
             "--remote-debugging-pipe", "--user-data-dir=" + profile,
             "--window-size=1400,1100", "about:blank"],
            preexec_fn=fds, close_fds=False,
            stdout=subprocess.DEVNULL, stderr=open(profile + ".log", "w"))
        os.close(to_child_r)
        os.close(from_child_w)
        self._buf = b""
        self._id = 0
        self.session = None
        self.events = []

    def _read_message(self, deadline):
        while b"\0" not in self._buf:
            if time.time() > deadline:
                raise TimeoutError("no answer from the browser")
            chunk = os.read(self._from_child_r, 1 << 20)
            if not chunk:
                raise RuntimeError("the browser has gone")
            self._buf += chunk
        msg, self._buf = self._buf.split(b"\0", 1)
        return json.loads(msg)

    def call(self, method, params=None, session=True, timeout=30):
        self._id += 1
        msg = {"id": self._id, "method": method, "params": params or {}}
        if session and self.session:
            msg["sessionId"] = self.session
        os.write(self._to_child_w, json.dumps(msg).encode() + b"\0")
        deadline = time.time() + timeout
        while True:
            r = self._read_message(deadline)
            if r.get("id") == self._id:
                if "error" in r:
                    raise RuntimeError(f"{method}: {r['error']}")
                return r.get("result", {})
            self.events.append(r)

    def open_page(self):
        t = self.call("Target.createTarget", {"url": "about:blank"}, session=False)
        a = self.call("Target.attachToTarget", {"targetId": t["targetId"], "flatten": True},
                      session=False)
        self.session = a["sessionId"]
        self.call("Page.enable")
        self.call("Runtime.enable")
        self.call("Performance.enable", {"timeDomain": "threadTicks"})

    def eval(self, expr):
        r = self.call("Runtime.evaluate", {"expression": expr, "returnByValue": True})
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expr}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def console_errors(self):
        out = []
        for e in self.events:
            if e.get("method") == "Runtime.exceptionThrown":
                d = e["params"]["exceptionDetails"]
                out.append(d.get("exception", {}).get("description") or d.get("text", "")[:400])
            if e.get("method") == "Runtime.consoleAPICalled" and e["params"]["type"] == "error":
                out.append(" ".join(str(a.get("value")) for a in e["params"]["args"]))
        return out

    def close(self):
        try:
            self.call("Browser.close", session=False, timeout=5)
        except Exception:
            pass
        try:
            self.proc.wait(10)
        except subprocess.TimeoutExpired:
            self.proc.kill()
            self.proc.wait()
        os.close(self._to_child_w)
        os.close(self._from_child_r)


class Page:
    """The program's page: navigation, waiting for the program to settle, input in screen
    pixels, the canvas's pixels."""

    def __init__(self, browser, url):
        self.b = browser
        self.url = url
        self.mx, self.my, self.buttons = W // 2, H // 2, 0  # as the headless host starts

    def load(self, reload=False):
        # The old document must be gone before the program's idle state means anything.
        self.b.eval("window.pxOldPage = true")
        if reload:
            self.b.call("Page.reload", {"ignoreCache": True})
        else:
            self.b.call("Page.navigate", {"url": self.url})
        deadline = time.time() + 30
        while self.b.eval("window.pxOldPage === true"):
            if time.time() > deadline:
                raise TimeoutError("the page did not load")
            time.sleep(0.01)
        self.wait_idle(60)
        r = self.b.eval("(() => { const r = document.getElementById('canvas')"
                        ".getBoundingClientRect(); return [r.left, r.top, r.width]; })()")
        self.left, self.top, self.scale = r[0], r[1], r[2] / W

    def wait_idle(self, timeout=20):
        """Until the program sleeps with nothing to do, as a script waits for it to settle."""
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.b.eval("typeof Module !== 'undefined' && Module.calledRun && "
                           "Module._webIdle() === 1"):
                return
            time.sleep(0.01)
        raise TimeoutError("the program did not settle; console: " +
                           "; ".join(self.b.console_errors()))

    def wait_synced(self, timeout=20):
        deadline = time.time() + timeout
        while not self.b.eval("Module.pxSynced()"):
            if time.time() > deadline:
                raise TimeoutError("the files did not reach IndexedDB")
            time.sleep(0.02)

    def _page_xy(self, x, y):
        return self.left + (x + 0.5) * self.scale, self.top + (y + 0.5) * self.scale

    def mouse(self, kind, x, y, buttons):
        px, py = self._page_xy(x, y)
        p = {"type": kind, "x": px, "y": py, "buttons": buttons,
             "button": "left" if kind != "mouseMoved" or buttons else "none"}
        if kind != "mouseMoved":
            p["clickCount"] = 1
        self.b.call("Input.dispatchMouseEvent", p)

    def key(self, name):
        named = {"enter": ("Enter", "Enter", 13, "\r"), "esc": ("Escape", "Escape", 27, ""),
                 "space": (" ", "Space", 32, " ")}
        # The Swedish letters where a Swedish layout has them.
        swedish = {"å": "BracketLeft", "ä": "Quote", "ö": "Semicolon"}
        if name in named:
            key, code, vk, text = named[name]
        elif name.lower() in swedish:
            key, code, vk, text = name, swedish[name.lower()], 0, name
        elif len(name) == 1 and name.isalpha():
            key, code, vk, text = name, "Key" + name.upper(), ord(name.upper()), name
        elif len(name) == 1 and name.isdigit():
            key, code, vk, text = name, "Digit" + name, ord(name), name
        else:
            raise ValueError("a key the test does not know: " + name)
        down = {"type": "keyDown" if text else "rawKeyDown", "key": key, "code": code,
                "windowsVirtualKeyCode": vk}
        if text:
            down["text"] = text
        self.b.call("Input.dispatchKeyEvent", down)
        self.b.call("Input.dispatchKeyEvent", {"type": "keyUp", "key": key, "code": code,
                                               "windowsVirtualKeyCode": vk})

    def play(self, script):
        """The lines of a headless script, each step after the program has settled."""
        mx, my, buttons = self.mx, self.my, self.buttons
        for line in script.splitlines():
            w = line.split()
            if not w or w[0].startswith("#"):
                continue
            if w[0] == "move":
                mx, my = int(w[1]), int(w[2])
                self.mouse("mouseMoved", mx, my, buttons)
            elif w[0] == "press":
                buttons = 1
                self.mouse("mousePressed", mx, my, buttons)
            elif w[0] == "release":
                buttons = 0
                self.mouse("mouseReleased", mx, my, buttons)
            elif w[0] == "click":
                mx, my = int(w[1]), int(w[2])
                self.mouse("mouseMoved", mx, my, 0)
                self.wait_idle()
                self.mouse("mousePressed", mx, my, 1)
                self.wait_idle()
                self.mouse("mouseReleased", mx, my, 0)
            elif w[0] == "key":
                self.key(w[1])
            elif w[0] == "type":
                for ch in line.split(None, 1)[1]:
                    self.key("space" if ch == " " else ch)
                    self.wait_idle()
            elif w[0] == "tick":
                time.sleep(int(w[1]) / 18.2)
            else:
                raise ValueError("a script command the test does not play: " + line)
            self.wait_idle()
            self.mx, self.my, self.buttons = mx, my, buttons

    def pixels(self):
        b64 = self.b.eval(
            "(() => { const d = document.getElementById('canvas').getContext('2d')"
            ".getImageData(0, 0, 640, 480).data; const o = new Uint8Array(640 * 480 * 3);"
            "for (let i = 0, j = 0; i < d.length; i += 4) { o[j++] = d[i]; o[j++] = d[i + 1];"
            "o[j++] = d[i + 2]; } let s = ''; for (let i = 0; i < o.length; i += 32768)"
            "s += String.fromCharCode.apply(null, o.subarray(i, i + 32768)); return btoa(s); })()")
        return base64.b64decode(b64)


# ---- the native program's screenshot

def read_png_rgb(path):
    """An 8-bit indexed PNG (the headless host's screenshots) as RGB bytes."""
    w, h, rgb = decode_indexed_png(open(path, "rb").read())
    assert (w, h) == (W, H), "not a 640x480 indexed screenshot"
    return rgb


def decode_indexed_png(data):
    """An 8-bit indexed PNG, every chunk's CRC checked: its size and its pixels as RGB bytes."""
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat, pal, w, h = 8, b"", None, 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        assert struct.unpack(">I", data[pos + 8 + n:pos + 12 + n])[0] == zlib.crc32(kind + body), \
            f"the CRC of {kind}"
        if kind == b"IHDR":
            w, h, depth, ctype, _, _, inter = struct.unpack(">IIBBBBB", body)
            assert (depth, ctype, inter) == (8, 3, 0), "not 8-bit indexed"
        elif kind == b"PLTE":
            pal = body
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    rows, prev = [], bytearray(w)
    for y in range(h):
        f, line = raw[y * (w + 1)], bytearray(raw[y * (w + 1) + 1:(y + 1) * (w + 1)])
        for x in range(w):
            a = line[x - 1] if x else 0
            b, c = prev[x], prev[x - 1] if x else 0
            if f == 1: line[x] = (line[x] + a) & 255
            elif f == 2: line[x] = (line[x] + b) & 255
            elif f == 3: line[x] = (line[x] + (a + b) // 2) & 255
            elif f == 4: line[x] = (line[x] + paeth(a, b, c)) & 255
        rows.append(line)
        prev = line
    out = bytearray()
    for line in rows:
        for i in line:
            out += pal[3 * i:3 * i + 3]
    return w, h, bytes(out)


def native_screen(pixora, icons, script, workdir):
    """The screen at the end of the script, played by the native headless host in workdir."""
    shot = os.path.join(workdir, "..", os.path.basename(workdir) + "-screen.png")
    with open(os.path.join(workdir, "..", "steps.script"), "w") as f:
        f.write(script + "\nscreenshot " + shot + "\n")
    shutil.copy(icons, os.path.join(workdir, "PXICONER.PX"))
    r = subprocess.run([pixora, "--headless", "--script", f.name, "--progdir", "."],
                       cwd=workdir, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        raise RuntimeError(f"native run: status {r.returncode}: {r.stdout}{r.stderr}")
    os.remove(os.path.join(workdir, "PXICONER.PX"))
    return read_png_rgb(shot)


def differences(a, b, box=(0, 0, W - 1, H - 1)):
    x1, y1, x2, y2 = box
    n, first = 0, None
    for y in range(y1, y2 + 1):
        for x in range(x1, x2 + 1):
            i = 3 * (y * W + x)
            if a[i:i + 3] != b[i:i + 3]:
                n += 1
                first = first or (x, y, tuple(a[i:i + 3]), tuple(b[i:i + 3]))
    return n, first


# ---- the steps

# The first start (no PX.CFG: its notice, answered with Enter), the Arkiv menu by a click, a
# line drawn in the magnified view with the line command, then the palette editor ("Palett"
# in the Ritval menu) by keys. The line ends past the last cell's centre, where the program
# moves the pointer back onto the cell: a position the page can only hold, not make real.
DRAW_STEPS = """key enter
click 420 427
click 68 449
move 83 167
press
move 347 335
release
key r
key l
move 630 300
"""

# A clip copied out of a line and saved as BÅT.IMG ("Spara Urklipp" in Arkiv): the name typed
# through the page's keys, with a Swedish letter, UTF-8 on the disk.
SAVE_STEPS = """key enter
click 68 449
move 83 167
press
move 139 111
release
click 278 414
move 75 103
press
move 195 263
release
key a
key u
click 50 226
key esc
type BÅT
key enter
click 300 328
move 630 300
"""

# After the reload: "Hämta Urklipp" shows the file manager with what the directory holds.
LIST_STEPS = """key a
key h
move 630 300
"""
FILE_LIST_BOX = (29, 40, 205, 205)  # the file manager's list of names


class Server:
    def __init__(self, root):
        handler = functools.partial(Quiet, directory=root)
        self.httpd = socketserver.ThreadingTCPServer(("127.0.0.1", 0), handler)
        self.httpd.daemon_threads = True
        self.url = f"http://127.0.0.1:{self.httpd.server_address[1]}/"
        threading.Thread(target=self.httpd.serve_forever, daemon=True).start()

    def close(self):
        self.httpd.shutdown()
        self.httpd.server_close()


class Quiet(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript"}

    def log_message(self, *args):
        pass


def case_draw(page, args, tmp):
    page.load()
    page.play(DRAW_STEPS)
    got = page.pixels()
    work = os.path.join(tmp, "draw")
    os.mkdir(work)
    want = native_screen(args.native, args.icons, DRAW_STEPS, work)
    n, first = differences(got, want)
    if args.keep:
        save_rgb_ppm(got, os.path.join(args.keep, "browser-draw.ppm"))
    if n:
        return f"{n} pixels differ from the native screen, first at {first}"
    return None


def case_reload(page, args, tmp):
    page.load()
    page.play(SAVE_STEPS)
    # A second without input writes the window into the recovery session: the tab closed now
    # is offered again at the next load.
    time.sleep(1.5)
    page.wait_idle()
    page.wait_synced()
    listed = page.b.eval("FS.readdir('/pixora')")
    if "B\u00c5T.IMG" not in listed:
        return f"B\u00c5T.IMG was not saved; the directory holds {listed}"
    page.load(reload=True)
    # A first start that was never ended has written no PX.CFG: its notice comes again.
    script = ("" if page.b.eval("FS.analyzePath('/pixora/PX.CFG').exists") else "key enter\n") + LIST_STEPS
    kept = page.b.eval("FS.analyzePath('/pixora/B\u00c5T.IMG').exists && "
                       "Array.from(FS.readFile('/pixora/B\u00c5T.IMG'))")
    if not kept:
        return "B\u00c5T.IMG is gone after the reload: " + json.dumps(page.b.eval("FS.readdir('/pixora')"))
    # The session of the page before the reload is offered; Enter brings its picture back.
    page.play(script.replace(LIST_STEPS, "key enter\n" + LIST_STEPS))
    got = page.pixels()
    # The native program's list of the same directory: the saved file and nothing else.
    work = os.path.join(tmp, "list")
    os.mkdir(work)
    with open(os.path.join(work, "B\u00c5T.IMG"), "wb") as f:
        f.write(bytes(kept))
    want = native_screen(args.native, args.icons, script, work)
    n, first = differences(got, want, FILE_LIST_BOX)
    if args.keep:
        save_rgb_ppm(got, os.path.join(args.keep, "browser-list.ppm"))
    if n:
        return f"after the reload the file list differs from the native one: {n} pixels, first at {first}"
    return None


def case_open(page, args, tmp):
    """"Open file…" with a picture the native program saved: the page shows what `pixora FILE`
    shows, the file in window A."""
    made = os.path.join(tmp, "made")
    os.mkdir(made)
    native_screen(args.native, args.icons, SAVE_STEPS, made)
    return opened_as_native(page, args, tmp, os.path.join(made, "B\u00c5T.IMG"), "open")


def case_open_png(page, args, tmp):
    """"Open file…" with a PNG: the browser build's own decoder shows what the native program
    shows with libpng. The picture is interlaced RGBA with 16 bits, each row with another of
    the five filters, its pixel data in two IDAT chunks."""
    made = os.path.join(tmp, "made")
    os.mkdir(made)
    picture = os.path.join(made, "BILD.PNG")
    with open(picture, "wb") as f:
        f.write(test_png(57, 43))
    return opened_as_native(page, args, tmp, picture, "open-png")


# A line, the clip copied out of it, and "Exportera" as a PNG named UT.
EXPORT_STEPS = """key enter
click 68 449
move 83 167
press
move 139 111
release
click 278 414
move 75 103
press
move 195 263
release
key a
key e
click 220 84
click 50 226
key esc
type UT
key enter
click 320 328
move 630 300
"""


def case_export_png(page, args, tmp):
    """The clip exported as PNG by the browser build's own encoder: a sound PNG with the same
    pixels and colours as the native program's export through libpng."""
    page.load()
    page.play(EXPORT_STEPS)
    page.wait_synced()
    if not page.b.eval("FS.analyzePath('/pixora/UT.PNG').exists"):
        return "no UT.PNG was written; the directory holds " + json.dumps(page.b.eval("FS.readdir('/pixora')"))
    got = bytes(page.b.eval("Array.from(FS.readFile('/pixora/UT.PNG'))"))
    work = os.path.join(tmp, "export")
    os.mkdir(work)
    native_screen(args.native, args.icons, EXPORT_STEPS, work)
    want = open(os.path.join(work, "UT.PNG"), "rb").read()
    try:
        g = decode_indexed_png(got)
    except (AssertionError, zlib.error) as e:
        return f"the page's UT.PNG is not a sound 8-bit indexed PNG: {e}"
    w = decode_indexed_png(want)
    if g != w:
        return f"the page's UT.PNG shows {g[:2]} otherwise than the native one {w[:2]}"
    return None


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    return a if pa <= pb and pa <= pc else b if pb <= pc else c


def test_png(w, h):
    """A w x h interlaced 16-bit RGBA PNG of 40 colours, filters 0..4 in turn by row."""
    colours = [struct.pack(">HHH", (i * 40503) & 0xFFFF, (i * 22643 + 999) & 0xFFFF,
                           (i * 7919 + 31337) & 0xFFFF) for i in range(40)]
    passes = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2),
              (0, 1, 1, 2)]
    raw, n, bpp = bytearray(), 0, 8
    for x0, y0, dx, dy in passes:
        xs, ys = range(x0, w, dx), range(y0, h, dy)
        if not xs or not ys:
            continue
        prev = bytearray(len(xs) * bpp)
        for y in ys:
            line = b"".join(colours[(x * 7 + y * 3 + x * y) % 40] +
                            struct.pack(">H", (x * 1237 + y * 71) & 0xFFFF) for x in xs)
            f, n = n % 5, n + 1
            out = bytearray()
            for i, v in enumerate(line):
                a = line[i - bpp] if i >= bpp else 0
                b, c = prev[i], prev[i - bpp] if i >= bpp else 0
                out.append((v - [0, a, b, (a + b) // 2, paeth(a, b, c)][f]) & 255)
            raw += bytes([f]) + out
            prev = bytearray(line)
    z = zlib.compress(bytes(raw), 9)

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 16, 6, 0, 0, 1)) +
            chunk(b"IDAT", z[:len(z) // 2]) + chunk(b"IDAT", z[len(z) // 2:]) + chunk(b"IEND", b""))


def opened_as_native(page, args, tmp, picture, name):
    """The page after "Open file…" with picture against `pixora --headless … FILE`."""
    base = os.path.basename(picture)
    work = os.path.join(tmp, "open")
    os.mkdir(work)
    shutil.copy(picture, work)
    shutil.copy(args.icons, work)
    script = os.path.join(tmp, "open.script")
    shot = os.path.join(tmp, "open.png")
    with open(script, "w") as f:
        f.write(f"key enter\nmove 630 300\nscreenshot {shot}\n")
    r = subprocess.run([args.native, "--headless", "--script", script, "--progdir", ".", base],
                       cwd=work, capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        raise RuntimeError(f"native run: status {r.returncode}: {r.stdout}{r.stderr}")
    want = read_png_rgb(shot)

    page.load()
    page.play("key enter\n")
    b = page.b
    b.call("DOM.enable")
    root = b.call("DOM.getDocument")["root"]["nodeId"]
    node = b.call("DOM.querySelector", {"nodeId": root, "selector": "#file"})["nodeId"]
    b.call("DOM.setFileInputFiles", {"nodeId": node, "files": [picture]})
    deadline = time.time() + 20
    while not b.eval(f"FS.analyzePath({json.dumps('/pixora/' + base)}).exists"):
        if time.time() > deadline:
            return "the chosen file did not reach the working directory"
        time.sleep(0.02)
    page.wait_idle()
    page.play("move 630 300\n")
    got = page.pixels()
    if args.keep:
        save_rgb_ppm(got, os.path.join(args.keep, f"browser-{name}.ppm"))
    n, first = differences(got, want)
    if n:
        return f"the opened file shows otherwise than with `pixora FILE`: {n} pixels, first at {first}"
    return None


def save_rgb_ppm(rgb, path):
    with open(path, "wb") as f:
        f.write(b"P6 640 480 255\n" + rgb)


# ---- figures

def task_seconds(b):
    m = {x["name"]: x["value"] for x in b.call("Performance.getMetrics")["metrics"]}
    return m["TaskDuration"]


def start_config(pixora, icons, tmp):
    """The PX.CFG of a first start that was ended at once: the start values."""
    work = os.path.join(tmp, "cfg")
    os.mkdir(work)
    shutil.copy(icons, work)
    with open(os.path.join(tmp, "cfg.script"), "w") as f:
        f.write("key enter\nkey esc\nkey enter\n")
    subprocess.run([pixora, "--headless", "--script", f.name, "--progdir", "."], cwd=work,
                   check=True, capture_output=True, timeout=60)
    return open(os.path.join(work, "PX.CFG"), "rb").read()


def measure(page, args, tmp):
    """A start with PX.CFG kept from before: the first frame and the finished start screen
    (the first sleep with nothing to do) after the page began to load; then the renderer's
    main-thread time while the program idles, and while the pointer sweeps the magnified view."""
    b = page.b
    load = " ".join(open("/proc/loadavg").read().split()[:3])
    page.load()
    cfg = list(start_config(args.native, args.icons, tmp))
    b.eval(f"FS.writeFile('/pixora/PX.CFG', new Uint8Array({json.dumps(cfg)})); pxRunSync()")
    page.wait_synced()
    page.load(reload=True)
    first_frame = b.eval("Module.pxFirstFrameMs")
    first_idle = b.eval("Module.pxFirstIdleMs")
    page.play("move 630 300\n")
    time.sleep(1)
    idle_s = 20
    a = task_seconds(b)
    time.sleep(idle_s)
    idle = (task_seconds(b) - a) / idle_s
    # The pointer sweeps the magnified view, row after row, at 60 moves a second.
    moves, a, start = 0, task_seconds(b), time.time()
    while time.time() - start < 10:
        for x in range(40, 341, 6):
            page.mouse("mouseMoved", x, 40 + (moves // 50 * 6) % 300, 0)
            moves += 1
            time.sleep(1 / 60)
    sweep = (task_seconds(b) - a) / (time.time() - start)
    sizes = {n: os.path.getsize(os.path.join(args.web, n))
             for n in ("index.html", "index.js", "index.wasm", "PXICONER.PX")}
    gz = {n: len(zlib.compress(open(os.path.join(args.web, n), "rb").read(), 9)) for n in sizes}
    return {"load": load, "first_frame_ms": round(first_frame), "start_screen_ms": round(first_idle),
            "idle_cpu_percent": round(100 * idle, 2), "sweep_cpu_percent": round(100 * sweep, 1),
            "sweep_moves": moves, "bytes": sizes, "bytes_deflated": gz,
            "total_bytes": sum(sizes.values()), "total_deflated": sum(gz.values())}


def report(m, args):
    """The figures as the browser section of docs/PERFORMANCE.md."""
    v = subprocess.run([args.chromium, "--version"], capture_output=True, text=True).stdout.strip()
    b, z = m["bytes"], m["bytes_deflated"]
    load = m["load"]
    rows = "\n".join(f"| `{n}` | {b[n]:,} | {z[n]:,} |" for n in b)
    return f"""## The browser version

The page of `make web` (build-web/, Emscripten's Release build) in headless Chromium, from a
local server (`tests/web/browser_test.py --measure`), with a PX.CFG kept in the browser from
before, so that it goes straight to the start screen.
Browser: {v};
load average before {load}.

| measurement | figure |
| --- | --- |
| page load to the first frame on the canvas | {m["first_frame_ms"]} ms |
| page load to the finished start screen (fade-in done, the program's first idle sleep) | {m["start_screen_ms"]} ms |
| CPU while idle for 20 s (the renderer's main thread) | {m["idle_cpu_percent"]:.2f} % of a core |
| CPU while the pointer sweeps the magnified view (10 s, {m["sweep_moves"] / 10:.0f} moves a second) | {m["sweep_cpu_percent"]:.1f} % of a core |
| download: every file of the page | {m["total_bytes"]:,} bytes ({m["total_deflated"]:,} compressed) |

| file | bytes | compressed (deflate, level 9) |
| --- | --- | --- |
{rows}

How each is taken: the times are `performance.now()` (from the start of the navigation) when
the page first called `putImageData`, and when the program first slept with nothing to do;
CPU is the change of Chromium's own `TaskDuration` metric (DevTools `Performance.getMetrics`,
thread ticks) over the interval; the sweep moves the pointer along the rows of the magnified
view through DevTools input events, no button held.
"""


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--native", required=True)
    ap.add_argument("--web", required=True)
    ap.add_argument("--icons", help="the icon file for the native runs (default: beside --native)")
    ap.add_argument("--chromium", default=shutil.which("chromium") or shutil.which("chromium-browser"))
    ap.add_argument("--measure")
    ap.add_argument("--keep", help="a directory for the canvas of a failed case")
    args = ap.parse_args()
    args.native = os.path.abspath(args.native)
    args.icons = os.path.abspath(args.icons or os.path.join(os.path.dirname(args.native), "PXICONER.PX"))

    if not args.chromium:
        print("SKIPPED: no Chromium on this machine (tools/install-deps.sh installs it)")
        return SKIP
    if not os.path.exists(os.path.join(args.web, "index.wasm")):
        print(f"SKIPPED: no browser build in {args.web} (needs Emscripten; `make web` builds it)")
        return SKIP

    server = Server(args.web)
    failures = []
    try:
        cases = [("measure", None)] if args.measure else [
            ("draw", case_draw), ("reload", case_reload), ("open", case_open),
            ("open-png", case_open_png), ("export-png", case_export_png)]
        for name, fn in cases:
            with tempfile.TemporaryDirectory(prefix="pixora-web-") as tmp:
                b = Browser(args.chromium, os.path.join(tmp, "profile"))
                try:
                    b.open_page()
                    page = Page(b, server.url + "index.html?scale=1")
                    if args.measure:
                        text = report(measure(page, args, tmp), args)
                        with open(args.measure, "w") as f:
                            f.write(text)
                        print(text, end="")
                        continue
                    t = time.time()
                    err = fn(page, args, tmp)
                    errors = b.console_errors()
                    if err is None and errors:
                        err = "the page reported errors: " + "; ".join(errors)
                    print(f"{name}: {'ok' if err is None else 'FAILED: ' + err}"
                          f" ({time.time() - t:.1f} s)")
                    if err:
                        failures.append(name)
                finally:
                    b.close()
    finally:
        server.close()
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
