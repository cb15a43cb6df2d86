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
the panel's order from top to bottom, then the tone button, the firing angle, the row below
the picture and the panel, and the picture.

Runs with Debian's own Python, where python3-pyatspi lives.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop_session import Session as Desktop, wait_for  # noqa: E402

failures = []


def check(what, actual, expected):
    if actual != expected:
        failures.append(f"{what}: got {actual!r}, want {expected!r}")


class Session(Desktop):
    """The desktop with kalderino on it, Qt's accessibility bridge switched on."""

    def __init__(self, binary):
        super().__init__("kalderino-atspi-")
        # pyatspi finds the accessibility bus through the session bus of this process.
        os.environ.update(DISPLAY=self.env["DISPLAY"],
                          DBUS_SESSION_BUS_ADDRESS=self.env["DBUS_SESSION_BUS_ADDRESS"])
        self.start([binary], env=dict(self.env, QT_QPA_PLATFORM="xcb",
                                      QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))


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
            "vorherige Funktion, zeigt F1, gezeigt: F2",
            "nächste Funktion, zeigt F1, gezeigt: F2",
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

        bar = named(pyatspi.ROLE_SPIN_BUTTON, "Zündwinkel")
        picture = named(pyatspi.ROLE_IMAGE, "Bild")
        if not bar or not picture:
            return
        def angle():
            text = bar.queryText()
            return text.getText(0, text.characterCount)

        check("firing angle at start", angle(), "0 Grad")
        start_words = ("Periodische Funktion F2: PHASENKALDERINO SINUS BIPOLAR, Zündwinkel 0 "
                       "Grad, n gleich minus 1, k2 gleich 0,0 Prozent, F2 eff gleich 0,7071. ")
        # The description follows once the controls have rested.
        def described(what, start):
            try:
                wait_for(what, lambda: picture.description.startswith(start), 10)
            except RuntimeError:
                pass
            check(what, picture.description[:len(start)], start)

        described("picture at start", start_words)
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
                "PHASENKALDERINO SINUS BIPOLAR, Zündwinkel 90 Grad, n gleich minus 1, k2 gleich "
                "53,6 Prozent, F2 eff gleich 0,5000. Größte Linien des oberen Bildes: ")
        described("picture at 90 degrees", want)
        check("firing angle at 90 degrees", angle(), "90 Grad")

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
            "vorherige Funktion, zeigt F1, gezeigt: F2", "nächste Funktion, zeigt F1, gezeigt: F2",
            "Darstellung der periodischen Funktion  F2 ( phi )",
            "alle Einzelschwingungen im Bild darstellen",
            "Obergrenze n um eins verringern, n : = n - 1", "Obergrenze n um eins erhöhen, n : = n + 1",
            "Darstellung gerader und ungerader Anteil", "Darstellung des Linien-Spektrums",
            "reelle Form: Kosinus- und Sinusanteile, cos / sin", "reelle Form: Betrag und Phase, | A | , phi",
            "komplexe Form: Real- und Imaginärteil, Re + j Im", "komplexe Form: Betrag und Phase, | c | , PHI",
            "Darstellung am Bildschirm", "Anzeige als BITMAP-DATEI abspeichern",
            "Programm KALDERINO beenden", "Ton", "Zündwinkel",
            "Zündwinkel laufen lassen", "Kennlinien und Leistungen", "Bild",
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
