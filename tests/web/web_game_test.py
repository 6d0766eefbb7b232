"""The web version played in headless Chromium.

    web_game_test.py build BUILD_DIR            builds the web version (scripts/web-build.sh)
    web_game_test.py tour  BUILD_DIR WORK_DIR   the first seconds of the tour, against the native tour
    web_game_test.py store BUILD_DIR WORK_DIR   a look saved in one visit is there after a reload

BUILD_DIR is the native build (its velmora and content pack); the web version goes to
BUILD_DIR/web/. Exits 77 (skipped) with a message when emscripten or Chromium is missing.
"""
import os
import shutil
import subprocess
import sys
import threading
import time
import importlib.util
import json

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, HERE)
import browser  # noqa: E402
import png  # noqa: E402

SKIP = 77
DESIGN_HEIGHT = 768
WIDTH, HEIGHT = 1363, 768


def skip_unless_tools():
    missing = [name for name, found in (("emscripten (em++)", shutil.which("em++")),
                                        ("chromium", browser.find_chromium())) if not found]
    if missing:
        print(f"SKIPPED: no {' and no '.join(missing)}; `scripts/install-deps.sh --web` installs them")
        sys.exit(SKIP)


def web_folder(build):
    return os.path.join(build, "web")


def build_web(build):
    env = dict(os.environ, VELMORA_NATIVE_BUILD=build, VELMORA_WEB_BUILD=web_folder(build))
    subprocess.run([os.path.join(ROOT, "scripts", "web-build.sh")], check=True, env=env)


class Page:
    """The web build served on a free port and open in a headless Chromium."""

    def __init__(self, build, profile):
        server_module = importlib.util.spec_from_file_location(
            "web_serve", os.path.join(ROOT, "scripts", "web-serve.py"))
        serve = importlib.util.module_from_spec(server_module)
        server_module.loader.exec_module(serve)
        self.server = serve.serve(web_folder(build), 0)
        threading.Thread(target=self.server.serve_forever, daemon=True).start()
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/velmora.html"
        self.browser = browser.Browser(WIDTH, HEIGHT, profile=profile)

    def close(self):
        self.browser.close()
        self.server.shutdown()
        self.server.server_close()

    def open(self):
        self.browser.navigate(self.url)
        self.started = self.browser.wait_for("Module.velmoraRunning === true && performance.now()", timeout=120)

    def wait_game_time(self, seconds):
        """Until the game has run this long since it launched (wall time, as the page plays)."""
        self.browser.wait_for(f"performance.now() >= {self.started + seconds * 1000}", timeout=seconds + 60,
                              poll=0.05)

    def tap(self, x, y):
        """A click at design point x, y (origin bottom left)."""
        page_y = DESIGN_HEIGHT - y
        self.browser.mouse("mouseMoved", x, page_y)
        self.browser.mouse("mousePressed", x, page_y)
        self.browser.mouse("mouseReleased", x, page_y)

    def drag_touch(self, x0, y0, x1, y1, seconds, steps=10):
        """One finger of a touch screen from one design point to another."""
        self.browser.touch("touchStart", [(x0, DESIGN_HEIGHT - y0, 1)])
        for i in range(1, steps + 1):
            time.sleep(seconds / steps)
            x = x0 + (x1 - x0) * i / steps
            y = y0 + (y1 - y0) * i / steps
            self.browser.touch("touchMove", [(x, DESIGN_HEIGHT - y, 1)])
        self.browser.touch("touchEnd", [])

    def screenshot(self, path):
        """Kept for whoever looks into a failure."""
        with open(path, "wb") as f:
            f.write(self.browser.screenshot_png())

    def sample(self, points):
        """The canvas's colours at the points (drawing pixels from the top left)."""
        return self.browser.evaluate(f"""(() => {{
            const canvas = document.getElementById('canvas');
            const copy = document.createElement('canvas');
            copy.width = canvas.width;
            copy.height = canvas.height;
            const context = copy.getContext('2d');
            context.drawImage(canvas, 0, 0);
            const data = context.getImageData(0, 0, copy.width, copy.height).data;
            return {json.dumps([list(p) for p in points])}.map(([x, y]) => {{
                const i = (y * copy.width + x) * 4;
                return [data[i], data[i + 1], data[i + 2]];
            }});
        }})()""")

    def game_time(self):
        return (self.browser.evaluate("performance.now()") - self.started) / 1000

    def store_string(self, key):
        return self.browser.evaluate(f"Module.ccall('velmora_store_string', 'string', ['string'], ['{key}'])")


def flat_points(picture, step=32, radius=3):
    """Points where the picture is the same colour all around: a sprite a pixel or two off
    still shows the same colour there."""
    points = []
    for y in range(step // 2, picture.height - radius, step):
        for x in range(step // 2, picture.width - radius, step):
            colour = picture.pixel(x, y)
            if all(picture.pixel(x + dx, y + dy) == colour for dx in (-radius, 0, radius) for dy in (-radius, 0, radius)):
                points.append((x, y))
    return points


def close(a, b, tolerance=24):
    return all(abs(p - q) <= tolerance for p, q in zip(a, b))


def telling_points(name, native, others):
    """Where the native shot is flat and differs from the other shots: points that tell this
    screen from the others."""
    points = [p for p in flat_points(native)
              if all(not close(native.pixel(*p), other.pixel(*p)) for other in others)]
    if len(points) < 10:
        raise AssertionError(f"{name}: only {len(points)} points tell this screen from the others")
    return points


def reach(page, name, native, others, timeout):
    """Waits until the canvas shows what the native shot shows at the telling points (a
    browser loads and draws at its own pace; the screens must be the same, not the frames).
    Particles and floating hearts may cross a few points."""
    points = telling_points(name, native, others)
    deadline = time.time() + timeout
    while True:
        colours = page.sample(points)
        wrong = [(p, native.pixel(*p), tuple(c)) for p, c in zip(points, colours) if not close(native.pixel(*p), c)]
        if len(wrong) <= len(points) // 10:
            break
        if time.time() > deadline:
            raise AssertionError(f"{name}: after {timeout} s {len(wrong)} of {len(points)} sampled pixels still "
                                 f"differ from the native tour, e.g. {wrong[:5]}")
        page.browser.pump(0.25)
    print(f"{name}: {len(points) - len(wrong)} of {len(points)} sampled pixels as in the native tour "
          f"({page.game_time():.1f} s into the game)")


def native_tour(build, work):
    """The native tour's first screens (its fixed steps make them the same on every run)."""
    folder = os.path.join(work, "native")
    shutil.rmtree(folder, ignore_errors=True)
    subprocess.run([os.path.join(build, "velmora"), "--headless", "--fixed-step", "--tour", "--seconds", "14",
                    "--out", folder], check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return {name: png.read(os.path.join(folder, f"{number}-{name}.png"))
            for number, name in (("03", "welcome"), ("06", "selection-princess1"), ("07", "selection-princess4"))}


def two_fingers(page):
    """Two fingers of a touch screen at once are two of the game's fingers, until they lift."""
    down = "[2, 3, 4].map((id) => Module.ccall('velmora_finger_down', 'number', ['number'], [id]))"
    page.browser.touch("touchStart", [(300, 300, 7), (900, 300, 8)])
    page.browser.pump(0.2)
    held = page.browser.evaluate(down)
    page.browser.touch("touchEnd", [])
    page.browser.pump(0.2)
    lifted = page.browser.evaluate(down)
    if held != [1, 1, 0] or lifted != [0, 0, 0]:
        raise AssertionError(f"two fingers: held {held}, lifted {lifted} (fingers 2, 3, 4)")
    print("two fingers of the touch screen are fingers 2 and 3 of the game")


def tour(build, work):
    native = native_tour(build, work)
    page = Page(build, None)
    try:
        page.open()
        # The tour's script: the welcome scene settled, PLAY, the selection scene's pan, a
        # touch-screen swipe to the next princess.
        others = lambda name: [native[other] for other in native if other != name]  # noqa: E731
        page.wait_game_time(5.5)
        reach(page, "welcome", native["welcome"], others("welcome"), 10)
        page.tap(681, 110)
        page.wait_game_time(12.5)
        reach(page, "selection-princess1", native["selection-princess1"], others("selection-princess1"), 20)
        page.drag_touch(1000, 400, 400, 400, 0.5)
        reach(page, "selection-princess4", native["selection-princess4"], others("selection-princess4"), 10)
        page.screenshot(os.path.join(work, "web-selection-princess4.png"))
        two_fingers(page)
        # The sound is the page's Web Audio, running (the music of the scenes plays).
        state = page.browser.evaluate("Module.velmoraAudio && Module.velmoraAudio.context.state")
        sounds = page.browser.evaluate("Module.velmoraAudio ? Module.velmoraAudio.sounds.size : 0")
        if state != "running" or not sounds:
            raise AssertionError(f"no sound playing: audio context {state}, {sounds} sounds")
        print(f"audio: {sounds} sound(s) playing, context {state}")
    finally:
        page.close()


def picture_size(data):
    """Width and height of a PNG or a baseline JPEG file."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        picture = png.Picture(data)
        return picture.width, picture.height
    if data[:2] != b"\xff\xd8":
        raise AssertionError("the photograph is neither a PNG nor a JPEG file")
    position = 2
    while position + 9 < len(data) and data[position] == 0xFF:
        marker, length = data[position + 1], int.from_bytes(data[position + 2:position + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):  # start of frame: precision, height, width
            return (int.from_bytes(data[position + 7:position + 9], "big"),
                    int.from_bytes(data[position + 5:position + 7], "big"))
        position += 2 + length
    raise AssertionError("the JPEG photograph has no frame")


def photograph(page, work):
    """In the show scene: the photograph saved to the album arrives as a download."""
    downloads = os.path.join(work, "downloads")
    shutil.rmtree(downloads, ignore_errors=True)
    os.makedirs(downloads)
    page.browser.call("Browser.setDownloadBehavior", behavior="allow", downloadPath=downloads)
    time.sleep(5)  # the show opens its panel first
    page.tap(640, 420)  # a touch on the scene closes it
    time.sleep(1)
    page.tap(60, 708)  # camera
    time.sleep(1.5)
    page.screenshot(os.path.join(work, "web-photograph.png"))
    page.tap(901, 140)  # album
    deadline = time.time() + 20
    while time.time() < deadline:
        names = [n for n in os.listdir(downloads) if not n.endswith(".crdownload")]
        if names:
            with open(os.path.join(downloads, names[0]), "rb") as f:
                width, height = picture_size(f.read())
            if (width, height) != (WIDTH, HEIGHT):
                raise AssertionError(f"the photograph {names[0]} is {width} x {height}, not the screen's size")
            print(f"the photograph {names[0]} ({width} x {height}) was downloaded")
            return
        page.browser.pump(0.25)
    page.screenshot(os.path.join(work, "web-no-download.png"))
    offered = page.browser.evaluate("Module.velmoraDownloads || []")
    raise AssertionError(f"the photograph saved to the album was not downloaded (offered: {offered}); console:\n"
                         + "\n".join([line for line in page.browser.console if "isAdsReally" not in line][-25:]))


def store(build, work):
    profile = os.path.join(work, "profile")
    shutil.rmtree(profile, ignore_errors=True)
    key = "princessDressStateKey001"
    page = Page(build, profile)
    try:
        page.open()
        if page.store_string(key):
            raise AssertionError("a new browser profile already has a look")
        page.wait_game_time(5.5)
        page.tap(681, 110)  # play
        page.wait_game_time(12.5)
        page.tap(1190, 110)  # enter, with princess 1
        page.wait_game_time(19.5)
        page.tap(1263, 438)  # an eyebrow
        time.sleep(1)
        # The reset question is an overlay on the page; "no" keeps the look.
        page.tap(160, 708)
        page.browser.pump(0.5)
        page.screenshot(os.path.join(work, "web-reset-question.png"))
        page.browser.wait_for("!!document.querySelector('.velmora-dialog button[data-button=\"2\"]')", timeout=10)
        page.browser.evaluate("document.querySelector('.velmora-dialog button[data-button=\"2\"]').click()")
        time.sleep(1)
        page.tap(1302, 708)  # next: the dress-up page
        time.sleep(3)
        synced = page.browser.evaluate("Module.velmoraStorage.synced")
        page.tap(1302, 708)  # next: the dressing scene is left for the show and the look stored
        page.browser.wait_for(f"Module.velmoraStorage.synced > {synced} && !Module.velmoraStorage.busy", timeout=20)
        saved = page.store_string(key)
        if not saved:
            raise AssertionError("leaving the dressing scene stored no look")
        photograph(page, work)
        page.browser.page("Page.reload")
        page.open()
        again = page.store_string(key)
        if again != saved:
            raise AssertionError(f"after a reload the look is {again!r}, not {saved!r}")
        print(f"the look {saved!r} is still there after a reload")
    finally:
        page.close()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    command, build = sys.argv[1], os.path.abspath(sys.argv[2])
    skip_unless_tools()
    if command == "build":
        build_web(build)
        return
    if not os.path.isfile(os.path.join(web_folder(build), "velmora.js")):
        print("FAILED: the web version was not built (the web build test builds it)")
        sys.exit(1)
    work = os.path.abspath(sys.argv[3])
    os.makedirs(work, exist_ok=True)
    {"tour": tour, "store": store}[command](build, work)


if __name__ == "__main__":
    main()
