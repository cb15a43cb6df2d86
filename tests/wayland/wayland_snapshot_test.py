#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""One snapshot on a real Wayland desktop, through the desktop's own screenshot portal.

    wayland_snapshot_test.py KALDERINO_BINARY

Starts a headless sway with pipewire in a D-Bus session of its own, where the bus starts
xdg-desktop-portal with its -wlr backend (the screenshot) and its -gtk backend (without which the
portal offers no Screenshot interface). kalderino runs on that display; the keyboard (wtype)
presses its snapshot button and answers its question. The BMP must equal grim's picture of the
screen apart from the snapshot button itself (its focus frame), the portal's own file must be
gone and the report must name the file.

sway refuses to run as root. As root the session therefore runs as the unprivileged user
kalderino-test (created when missing) and, where the kernel allows it, in a PID namespace, so
that nothing of the session outlives the test, and a mount namespace with a /tmp of its own,
where the portal leaves its picture (always under the same name). Everything the user runs is
copied to a fresh folder it can read: the build may lie below folders it cannot enter.
"""

import glob
import json
import os
import pwd
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time

USER = "kalderino-test"
SESSION_SECONDS = 90
APP_ID = "de.kalderino.Kalderino"
# The snapshot button inside the window: the control panel Pschalter at (751, 0), the button
# at (12, 640) in it, 240 x 25 pixels. Its focus frame is drawn inside it; two pixels more in
# case a style draws it outside.
BUTTON = (751 + 12, 0 + 640, 240, 25)
FRAME_MARGIN = 2


def fail(message, log=None):
    if log and os.path.exists(log):
        with open(log, errors="replace") as f:
            sys.stderr.write("--- session log (last 80 lines)\n" + "".join(f.readlines()[-80:]))
    sys.stderr.write("FAIL: " + message + "\n")
    sys.exit(1)


# ---------------------------------------------------------------------------------------------
# Inside the session: runs as the session's user, below dbus-run-session.


def wait_for(what, condition, seconds):
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        value = condition()
        if value:
            return value
        time.sleep(0.1)
    raise RuntimeError("timed out waiting for " + what)


def windows(env):
    tree = json.loads(
        subprocess.run(["swaymsg", "-t", "get_tree"], env=env, capture_output=True, timeout=10,
                       check=True).stdout)
    found, stack = [], [tree]
    while stack:
        node = stack.pop()
        if node.get("app_id") or node.get("window_properties"):
            found.append(node)
        stack.extend(node.get("nodes", []) + node.get("floating_nodes", []))
    return found


def focused_window(env):
    return next((w for w in windows(env) if w.get("focused")), None)


def dialog_records(path):
    if not os.path.exists(path):
        return []
    with open(path, encoding="utf-8") as f:
        chunks = f.read().split("=== ")[1:]
    return [{"title": c.split("\n", 1)[0], "text": c.split("\n", 1)[1].rstrip("\n")}
            for c in chunks]


def pictures():
    """The session user's pictures where a portal may leave one: /tmp (of its own where the
    kernel allows) and the home folder."""
    found = glob.glob("/tmp/*.png") + glob.glob(os.path.join(os.environ["HOME"], "**", "*.png"),
                                                recursive=True)
    return {p for p in found if os.stat(p).st_uid == os.getuid()}


def inside(work):
    run_dir = os.environ["XDG_RUNTIME_DIR"]
    env = dict(os.environ, WLR_BACKENDS="headless", WLR_LIBINPUT_NO_DEVICES="1",
               WLR_RENDERER="pixman", XDG_CURRENT_DESKTOP="sway", XDG_SESSION_TYPE="wayland")
    children = []

    def start(name, args, **kwargs):
        log = open(os.path.join(work, name + ".log"), "w")
        children.append(subprocess.Popen(args, env=env, stdout=log, stderr=subprocess.STDOUT,
                                         **kwargs))

    def run(args):
        subprocess.run(args, env=env, timeout=20, check=True)

    transcript = os.path.join(work, "dialogs.txt")
    result = {}
    try:
        start("pipewire", ["pipewire"])
        wait_for("pipewire", lambda: os.path.exists(os.path.join(run_dir, "pipewire-0")), 10)
        config = os.path.join(work, "sway.conf")
        with open(config, "w") as f:
            f.write("output HEADLESS-1 resolution 1280x1024\n"
                    "default_border none\ndefault_floating_border none\n")
        start("sway", ["sway", "-c", config])
        socket = wait_for("the Wayland socket", lambda: [
            s for s in glob.glob(os.path.join(run_dir, "wayland-*")) if not s.endswith(".lock")], 20)
        env["WAYLAND_DISPLAY"] = os.path.basename(socket[0])
        env["SWAYSOCK"] = wait_for("sway's socket", lambda: glob.glob(
            os.path.join(run_dir, "sway-ipc.*.sock")), 10)[0]
        # The portals that the bus starts on demand need the display too.
        run(["dbus-update-activation-environment", "WAYLAND_DISPLAY", "XDG_CURRENT_DESKTOP"])
        # As in a desktop session, the screenshot backend runs before anyone asks the portal:
        # started on demand instead, it may miss the portal's first messages and leave the
        # request unanswered.
        start("xdg-desktop-portal-wlr", ["/usr/libexec/xdg-desktop-portal-wlr"])
        wait_for("xdg-desktop-portal-wlr", lambda: subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner",
             "string:org.freedesktop.impl.portal.desktop.wlr"], env=env, capture_output=True,
            text=True, timeout=10).stdout.strip().endswith("true"), 15)

        env_program = dict(env, QT_QPA_PLATFORM="wayland",
                           KALDERINO_TEST_DIALOG_TRANSCRIPT=transcript)
        log = open(os.path.join(work, "kalderino.log"), "w")
        children.append(subprocess.Popen([os.path.join(work, "kalderino")], env=env_program,
                                         cwd=os.path.join(work, "out"), stdout=log,
                                         stderr=subprocess.STDOUT))
        window = wait_for("the window", lambda: next(
            (w for w in windows(env) if w.get("app_id") == APP_ID and w.get("focused")), None), 20)
        result["window"] = window["rect"]
        # The screen as the snapshot must show it: once the window has drawn itself, two
        # pictures in a row are the same.
        screen = os.path.join(work, "screen.ppm")

        def screen_settled():
            run(["grim", "-t", "ppm", screen + ".new"])
            same = False
            if os.path.exists(screen):
                with open(screen, "rb") as old, open(screen + ".new", "rb") as new:
                    same = old.read() == new.read()
            os.replace(screen + ".new", screen)
            return same

        wait_for("a settled screen", screen_settled, 15)

        # The snapshot button is the sixth from the end of the window's focus chain (the quit
        # button, the firing angle's scroll bar, the two buttons of the row below the picture
        # and the picture come after it; the tone button without an audio device is passed by).
        # Each wtype is a new keyboard to the window: a pause first lets it take the keyboard.
        run(["wtype", "-s", "500", "-M", "shift"] + ["-k", "Tab"] * 6 +
            ["-m", "shift", "-s", "200", "-k", "space"])
        wait_for("the question", lambda: len(dialog_records(transcript)) == 1 and (
            focused_window(env) or {}).get("name") == "Bestätigung", 15)
        pictures_before = pictures()
        run(["wtype", "-s", "500", "-k", "Return"])
        wait_for("the closing message", lambda: len(dialog_records(transcript)) >= 2, 45)
        result["left_behind"] = sorted(pictures() - pictures_before)
    except (RuntimeError, subprocess.SubprocessError, OSError) as error:
        result["error"] = str(error)
        try:
            result["error"] += "; windows: %r; dialogs: %r" % (
                [(w.get("name"), w.get("focused")) for w in windows(env)],
                dialog_records(transcript))
        except (subprocess.SubprocessError, OSError, ValueError):
            pass
    finally:
        for child in reversed(children):
            child.terminate()
        for child in reversed(children):
            try:
                child.wait(3)
            except subprocess.TimeoutExpired:
                child.kill()
        with open(os.path.join(work, "result.json"), "w") as f:
            json.dump(result, f)


# ---------------------------------------------------------------------------------------------
# Outside: prepares the folder and the user, runs the session, checks what it left.


def session_user():
    try:
        return pwd.getpwnam(USER)
    except KeyError:
        # A run beside this one may create it at the same moment; either way it is there.
        subprocess.run(["useradd", "--system", "--user-group", "--no-create-home", "--home-dir",
                        "/nonexistent", "--shell", "/usr/sbin/nologin", USER],
                       stderr=subprocess.DEVNULL, timeout=30)
        return pwd.getpwnam(USER)


def namespaces_work():
    try:
        return subprocess.run(["unshare", "--pid", "--mount", "--fork", "--kill-child",
                               "--mount-proc", "true"], stderr=subprocess.DEVNULL,
                              timeout=10).returncode == 0
    except (OSError, subprocess.SubprocessError):
        return False


def read_ppm(path):
    with open(path, "rb") as f:
        data = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    if fields[0] != b"P6" or fields[3] != b"255":
        raise ValueError(path + ": not an 8-bit P6 picture")
    width, height = int(fields[1]), int(fields[2])
    pixels = data[pos + 1:]
    return width, height, [pixels[y * width * 3:(y + 1) * width * 3] for y in range(height)]


def read_bmp(path):
    """Rows top-down as RGB bytes, from an uncompressed 24-bit bottom-up bitmap."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:2] != b"BM":
        raise ValueError(path + ": no bitmap")
    offset, = struct.unpack_from("<I", data, 10)
    width, height, _, bits, compression = struct.unpack_from("<iiHHI", data, 18)
    if bits != 24 or compression != 0 or height <= 0:
        raise ValueError(path + ": not an uncompressed 24-bit bottom-up bitmap")
    stride = (width * 3 + 3) // 4 * 4
    rows = []
    for y in range(height):
        start = offset + (height - 1 - y) * stride
        bgr = data[start:start + width * 3]
        rgb = bytearray(len(bgr))
        rgb[0::3], rgb[1::3], rgb[2::3] = bgr[2::3], bgr[1::3], bgr[0::3]
        rows.append(bytes(rgb))
    return width, height, rows


def differences(first, second):
    """(x, y) of every pixel where two pictures of the same size differ."""
    found = []
    for y, (a, b) in enumerate(zip(first, second)):
        if a != b:
            found += [(x, y) for x in range(len(a) // 3) if a[3 * x:3 * x + 3] != b[3 * x:3 * x + 3]]
    return found


def check(work, log):
    with open(os.path.join(work, "result.json")) as f:
        result = json.load(f)
    if "error" in result:
        fail("the session: " + result["error"], log)

    records = dialog_records(os.path.join(work, "dialogs.txt"))
    if [r["title"] for r in records] != ["Bestätigung", "Bestätigung"]:
        fail("expected the question and the report, the program showed: " + repr(records), log)
    if "KALDERINO01.BMP" not in records[1]["text"]:
        fail("the report does not name the file: " + repr(records[1]["text"]), log)
    written = sorted(os.listdir(os.path.join(work, "out")))
    if written != ["KALDERINO01.BMP"]:
        fail("expected exactly KALDERINO01.BMP in the program's folder, found " + repr(written))
    if result["left_behind"]:
        fail("the portal's picture was left behind: " + repr(result["left_behind"]))

    width, height, screen = read_ppm(os.path.join(work, "screen.ppm"))
    bmp_width, bmp_height, snapshot = read_bmp(os.path.join(work, "out", "KALDERINO01.BMP"))
    if (bmp_width, bmp_height) != (width, height):
        fail("the snapshot is %dx%d, the screen %dx%d" % (bmp_width, bmp_height, width, height))
    window = result["window"]
    left = window["x"] + BUTTON[0] - FRAME_MARGIN
    top = window["y"] + BUTTON[1] - FRAME_MARGIN
    right = window["x"] + BUTTON[0] + BUTTON[2] + FRAME_MARGIN
    bottom = window["y"] + BUTTON[1] + BUTTON[3] + FRAME_MARGIN
    outside = [(x, y) for x, y in differences(screen, snapshot)
               if not (left <= x < right and top <= y < bottom)]
    if outside:
        fail("%d pixels of the snapshot differ from the screen outside the snapshot button, "
             "the first at %r" % (len(outside), outside[0]))
    print("ok: KALDERINO01.BMP equals the screen apart from the snapshot button")


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--inside":
        inside(sys.argv[2])
        return
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    as_root = os.geteuid() == 0
    work = tempfile.mkdtemp(prefix="kalderino-wayland-", dir="/var/tmp" if as_root else None)
    log = os.path.join(work, "session.log")
    try:
        os.chmod(work, 0o755)
        shutil.copy(sys.argv[1], os.path.join(work, "kalderino"))
        shutil.copy(__file__, os.path.join(work, "session.py"))
        for name in ("home", "run", "out"):
            os.mkdir(os.path.join(work, name), 0o700 if name == "run" else 0o755)
        python = shutil.which("python3", path="/usr/bin:/bin")
        command = ["env", "-i", "PATH=/usr/bin:/bin", "LANG=C.UTF-8",
                   "HOME=" + os.path.join(work, "home"),
                   "XDG_RUNTIME_DIR=" + os.path.join(work, "run"),
                   "dbus-run-session", "--", python, os.path.join(work, "session.py"),
                   "--inside", work]
        if as_root:
            user = session_user()
            for folder, _, files in os.walk(work):
                for path in [folder] + [os.path.join(folder, f) for f in files]:
                    os.chown(path, user.pw_uid, user.pw_gid)
            command = ["setpriv", "--reuid=%d" % user.pw_uid, "--regid=%d" % user.pw_gid,
                       "--clear-groups"] + command
            if namespaces_work():
                command = ["unshare", "--pid", "--mount", "--fork", "--kill-child",
                           "--mount-proc", "sh", "-c",
                           'mount -t tmpfs -o mode=1777 tmpfs /tmp && exec "$@"', "sh"] + command
        with open(log, "w") as out:
            session = subprocess.Popen(command, stdout=out, stderr=subprocess.STDOUT,
                                       start_new_session=True)
            try:
                session.wait(SESSION_SECONDS)
            except subprocess.TimeoutExpired:
                fail("the session did not end within %d s" % SESSION_SECONDS, log)
            finally:
                # Whatever the session started and left running goes with its process group.
                try:
                    os.killpg(session.pid, signal.SIGKILL)
                except ProcessLookupError:
                    pass
                session.wait()
        if not os.path.exists(os.path.join(work, "result.json")):
            fail("the session ended without a result", log)
        check(work, log)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
