#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window as a screen reader meets it: its accessibility tree over AT-SPI.

    window_tree_test.py KALDERINO_BINARY

Starts a private Xvfb display, a D-Bus session of its own with the accessibility bus
(at-spi-bus-launcher, which starts the registry on demand), and kalderino on that display with
Qt's accessibility bridge switched on. Then reads the tree as a screen reader does: every
control has its German spoken name, the radio groups carry their group's name, the firing
angle says its value in degrees, and the drawing area describes the picture it shows, also
after a control was used through the accessibility interface. Last, Tab walks the controls in
the panel's order from top to bottom, then the tone button, the firing angle and the row below
the picture and the panel.

Runs with Debian's own Python, where python3-pyatspi lives.
"""

import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: got {actual!r}, want {expected!r}")


def wait_for(what, condition, seconds=20):
    deadline = time.monotonic() + seconds
    while True:
        value = condition()
        if value or time.monotonic() > deadline:
            if not value:
                raise RuntimeError("timed out waiting for " + what)
            return value
        time.sleep(0.1)


class Session:
    """Xvfb, a D-Bus session with the accessibility bus, and the program, ended in reverse."""

    def __init__(self, binary):
        self.work = tempfile.mkdtemp(prefix="kalderino-atspi-")
        self.children = []
        read, write = os.pipe()
        self.start(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                    "-nolisten", "tcp"], pass_fds=[write])
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb gave no display")
            number += chunk
        os.close(read)
        bus = self.start(["dbus-daemon", "--session", "--nofork", "--print-address=1"],
                         stdout=subprocess.PIPE)
        runtime = os.path.join(self.work, "runtime")
        os.mkdir(runtime, 0o700)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(),
                        DBUS_SESSION_BUS_ADDRESS=bus.stdout.readline().decode().strip(),
                        XDG_RUNTIME_DIR=runtime)
        self.env.pop("WAYLAND_DISPLAY", None)
        self.start(["/usr/libexec/at-spi-bus-launcher", "--launch-immediately"])
        # Qt looks for the accessibility bus once, when the program starts.
        wait_for("the accessibility bus", self.has_accessibility_bus)
        # pyatspi finds the accessibility bus through the session bus of this process.
        os.environ.update(DISPLAY=self.env["DISPLAY"],
                          DBUS_SESSION_BUS_ADDRESS=self.env["DBUS_SESSION_BUS_ADDRESS"])
        self.start([binary], env=dict(self.env, QT_QPA_PLATFORM="xcb",
                                      QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))

    def start(self, args, **kwargs):
        kwargs.setdefault("env", getattr(self, "env", os.environ))
        log = open(os.path.join(self.work, os.path.basename(args[0]) + ".log"), "w")
        kwargs.setdefault("stdout", log)
        child = subprocess.Popen(args, stderr=log, **kwargs)
        self.children.append(child)
        return child

    def has_accessibility_bus(self):
        reply = subprocess.run(
            ["dbus-send", "--session", "--print-reply", "--dest=org.freedesktop.DBus",
             "/org/freedesktop/DBus", "org.freedesktop.DBus.NameHasOwner", "string:org.a11y.Bus"],
            env=self.env, capture_output=True, text=True, timeout=10)
        return "boolean true" in reply.stdout

    def run(self, args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True,
                              timeout=10).stdout

    def key(self, name):
        self.run(["xdotool", "key", name])

    def close(self):
        for child in reversed(self.children):
            child.send_signal(signal.SIGTERM)
            try:
                child.wait(timeout=10)
            except subprocess.TimeoutExpired:
                child.kill()
                child.wait()
        shutil.rmtree(self.work, ignore_errors=True)


def walk(node):
    yield node
    for i in range(node.childCount):
        child = node.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)


def main():
    session = Session(sys.argv[1])
    try:
        read_tree(session)
    finally:
        session.close()
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("the window's accessibility tree: names, groups, picture and Tab order as expected")
    return 1 if failures else 0


def read_tree(session):
    if True:
        import pyatspi  # after the session exists: it connects to its bus once imported

        desktop = pyatspi.Registry.getDesktop(0)

        def application():
            for i in range(desktop.childCount):
                app = desktop.getChildAtIndex(i)
                if app is not None and app.name == "kalderino":
                    return app
            return None

        app = wait_for("the program on the accessibility bus", application)

        def nodes(role=None):
            return [n for n in walk(app) if role is None or n.getRole() == role]

        def named(role, name):
            found = [n for n in nodes(role) if n.name == name]
            if len(found) != 1:
                failures.append(f"{len(found)} {pyatspi.Role(role)} named {name!r}")
            return found[0] if found else None

        # ------------------------------------------------------------------ spoken names
        buttons = sorted(n.name for n in nodes(pyatspi.ROLE_PUSH_BUTTON))
        check("buttons", buttons, sorted([
            "vorherige Funktion",
            "nächste Funktion",
            "Darstellung der periodischen Funktion  F2 ( phi )",
            "Obergrenze n um eins verringern, n : = n - 1",
            "Obergrenze n um eins erhöhen, n : = n + 1",
            "Darstellung gerader und ungerader Anteil",
            "Darstellung des Linien-Spektrums",
            "reelle Form: Kosinus- und Sinusanteile, cos / sin",
            "reelle Form: Betrag und Phase, | A | , phi",
            "komplexe Form: Real- und Imaginärteil, Re + j Im",
            "komplexe Form: Betrag und Phase, | c | , PHI",
            "Anzeige als BITMAP-DATEI abspeichern",
            "Programm KALDERINO beenden",
            "Kennlinien und Leistungen",
        ]))
        for group, items in [
            ("alle Einzelschwingungen im Bild darstellen", ["ja", "nein"]),
            ("Darstellung am Bildschirm", ["farbig auf weißem Hintergrund",
                                           "farbig auf schwarzem Hintergrund",
                                           "schwarz auf weißem Hintergrund"]),
        ]:
            for item in items:
                radio = named(pyatspi.ROLE_RADIO_BUTTON, item)
                if radio:
                    check(f"group of {item!r}", radio.parent.name, group)

        tone = [n for n in nodes() if n.name == "Ton"]
        check("tone button", [n.getRoleName() for n in tone], ["check box"])
        play = [n.getRoleName() for n in nodes() if n.name == "Zündwinkel laufen lassen"]
        check("play toggle", play, ["check box"])  # as Qt gives every checkable button

        bar = named(pyatspi.ROLE_SCROLL_BAR, "Zündwinkel")
        picture = named(pyatspi.ROLE_IMAGE, "Bild")
        if not bar or not picture:
            return
        check("firing angle at start", bar.description, "0 Grad")
        start_words = ("Periodische Funktion F2: PHASENKALDERINO SINUS BIPOLAR, Zündwinkel 0 "
                       "Grad, n = -1, k2 = 0.0 %, F2 eff = 0.7071")
        check("picture at start", picture.description, start_words)
        caption = [n.name for n in nodes(pyatspi.ROLE_LABEL) if "PHASENKALDERINO" in n.name]
        check("caption strip", caption,
              ["                F2 ( phi ) : PHASENKALDERINO SINUS BIPOLAR ,   k2 =  0.0 % ,"
               "    F2 eff = 0.7071"])

        # ------------------------------------------------- used as an assistive tool would
        spectrum = named(pyatspi.ROLE_PUSH_BUTTON, "Darstellung des Linien-Spektrums")
        spectrum.queryAction().doAction(0)
        wait_for("the spectrum's description",
                 lambda: picture.description.startswith("Linien-Spektrum"), 10)
        bar.queryValue().currentValue = 90
        want = ("Linien-Spektrum von F2, reelle Form: Kosinus- und Sinusanteile: "
                "PHASENKALDERINO SINUS BIPOLAR, Zündwinkel 90 Grad, n = -1, k2 = 53.6 %, "
                "F2 eff = 0.5000")
        try:
            wait_for("the picture at 90 degrees", lambda: picture.description == want, 10)
        except RuntimeError:
            pass
        check("picture at 90 degrees", picture.description, want)
        check("firing angle at 90 degrees", bar.description, "90 Grad")

        # ---------------------------------------------------------------------- Tab order
        # The focused control; a radio button by its group, whichever of its items Qt focuses.
        def focused():
            app.clear_cache()
            for n in nodes():
                if n.getState().contains(pyatspi.STATE_FOCUSED):
                    return n.parent.name if n.getRole() == pyatspi.ROLE_RADIO_BUTTON else n.name
            return None

        # Without a window manager the window gets the keyboard only when asked.
        window = wait_for("the window", lambda: session.run(
            ["xdotool", "search", "--name", "PROGRAMM +KALDERINO"]).split())[0]
        session.run(["xdotool", "windowfocus", "--sync", window])
        want_order = [
            "vorherige Funktion", "nächste Funktion",
            "Darstellung der periodischen Funktion  F2 ( phi )",
            "alle Einzelschwingungen im Bild darstellen",
            "Obergrenze n um eins verringern, n : = n - 1", "Obergrenze n um eins erhöhen, n : = n + 1",
            "Darstellung gerader und ungerader Anteil", "Darstellung des Linien-Spektrums",
            "reelle Form: Kosinus- und Sinusanteile, cos / sin", "reelle Form: Betrag und Phase, | A | , phi",
            "komplexe Form: Real- und Imaginärteil, Re + j Im", "komplexe Form: Betrag und Phase, | c | , PHI",
            "Darstellung am Bildschirm", "Anzeige als BITMAP-DATEI abspeichern",
            "Programm KALDERINO beenden", "Ton", "Zündwinkel",
            "Zündwinkel laufen lassen", "Kennlinien und Leistungen",
        ]
        # Without an audio device the tone button is disabled, and Tab passes it by.
        if tone and not tone[0].getState().contains(pyatspi.STATE_SENSITIVE):
            want_order.remove("Ton")

        # The window's first control has the focus once the window has the keyboard.
        order = [wait_for("the first focus", focused)]
        for _ in want_order:
            session.key("Tab")
            before = order[-1]

            def moved():
                name = focused()
                return name if name not in (None, before) else None

            try:
                order.append(wait_for("the focus to move", moved, 5))
            except RuntimeError:
                order.append(focused())
        # ... and comes round to the first control again.
        check("Tab order", order, want_order + want_order[:1])


if __name__ == "__main__":
    sys.exit(main())
