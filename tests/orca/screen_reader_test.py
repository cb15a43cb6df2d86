#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""The window and the page as a blind student hears them: a real screen reader, and every line
it speaks.

    screen_reader_test.py KALDERINO_BINARY PAGE

On a private desktop (Xvfb, a D-Bus session with the accessibility bus) runs a window manager
that binds no keys, so that every key reaches the screen reader, and Orca with
speech-dispatcher and espeak-ng playing into ALSA's null device. Orca's debug output goes to a
terminal, which Python writes line by line; every "SPEECH OUTPUT" line of it is what the student
hears. The keys go in through xdotool, and each control is found by what Orca says when Tab
reaches it, not by counting Tab stops; the page runs in Chromium with its accessibility on. In
German and in English, in the window and in the page: every Tab stop speaks its name, a step of
the firing angle its degrees with their unit, a settled change is announced once with k and
F eff, a cell of the spectrum's table and the picture's description are read (in the page in
Orca's browse mode); no German line has "=", "%" or a decimal point between digits, which
speech-dispatcher's German symbols drop or misread.

Runs with Debian's own Python, where Orca and python3-pyatspi live.
"""

import os
import pty
import re
import shutil
import signal
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "support"))
from desktop_session import Session as Desktop, wait_for  # noqa: E402

failures = []


def fail(what):
    failures.append(what)


# Openbox's own bindings (Alt+F4, the desktop keys) would take keys before the program or Orca
# gets them; this configuration binds none, and focuses a new window as it maps.
OPENBOX_RC = """<?xml version="1.0" encoding="UTF-8"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
"""

SPEECHD_CONF = """LogLevel 1
AudioOutputMethod "alsa"
AudioALSADevice "null"
AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"
DefaultModule espeak-ng
LogDir "{log}"
"""

# Orca 43 puts the voice's settings right after the text, Orca 48 after a space.
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)?\s?(?:\{.*\}|None)?\s*$")


class ScreenReader(Desktop):
    """The desktop with a window manager and Orca; `lines` are all that Orca said so far."""

    def __init__(self):
        super().__init__("kalderino-orca-")
        with self.ended_on_failure():
            home = os.path.join(self.work, "home")
            config = os.path.join(home, ".config")
            os.makedirs(os.path.join(config, "speech-dispatcher"))
            with open(os.path.join(config, "speech-dispatcher", "speechd.conf"), "w") as f:
                f.write(SPEECHD_CONF.format(log=self.work))
            openbox_rc = os.path.join(self.work, "openbox.xml")
            with open(openbox_rc, "w") as f:
                f.write(OPENBOX_RC)
            # Orca's own words and role names in English, whatever the machine's locale.
            self.env.update(HOME=home, XDG_CONFIG_HOME=config,
                            XDG_DATA_HOME=os.path.join(home, ".local", "share"),
                            LANG="C.UTF-8", LANGUAGE="", LC_ALL="C.UTF-8")
            self.start(["openbox", "--config-file", openbox_rc])
            self.lines = []
            self.lock = threading.Lock()
            master, slave = pty.openpty()
            threading.Thread(target=self.listen, args=(master,), daemon=True).start()
            prefs = os.path.join(self.work, "orca")
            os.mkdir(prefs)
            # Orca takes every process of its name and user on the machine (`pgrep -u UID
            # -x orca`), another test's, a user's own, in a chroot the host's, for a second
            # screen reader of its session: it will not start beside one, and --replace would
            # kill it. In a session of its own, with a pgrep that looks only in the caller's
            # session, it sees only itself.
            own_pgrep = os.path.join(self.work, "bin")
            os.mkdir(own_pgrep)
            with open(os.path.join(own_pgrep, "pgrep"), "w") as f:
                f.write(f'#!/bin/sh\nexec {shutil.which("pgrep")} --session 0 "$@"\n')
            os.chmod(os.path.join(own_pgrep, "pgrep"), 0o755)
            self.orca = self.start(["orca", "--user-prefs", prefs, "--debug",
                                    "--debug-file", os.ttyname(slave)],
                                   env=dict(self.env, GTK_A11Y="none",
                                            PATH=own_pgrep + os.pathsep + self.env["PATH"]),
                                   start_new_session=True)
            self.wait_said("Orca's start", lambda line: "Screen reader on" in line, 60)

    def stop_children(self):
        # Orca started speech-dispatcher, which outlives it for a while.
        runtime = getattr(self, "env", {}).get("XDG_RUNTIME_DIR")
        super().stop_children()
        try:
            with open(os.path.join(runtime, "speech-dispatcher", "pid",
                                   "speech-dispatcher.pid")) as f:
                os.kill(int(f.read().strip()), signal.SIGTERM)
        except (OSError, TypeError, ValueError):
            pass

    def listen(self, master):
        pending = b""
        # Orca's whole debug output, kept where the test ran.
        self.debug_log = open(os.path.join(self.work, "orca-debug.log"), "wb")
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:
                return
            if not chunk:
                return
            self.debug_log.write(chunk)
            pending += chunk
            *complete, pending = pending.split(b"\n")
            for raw in complete:
                match = SPEECH.search(raw.decode("utf-8", "replace").rstrip("\r"))
                if match:
                    with self.lock:
                        self.lines.append(match.group(1))

    def heard(self, since=0):
        with self.lock:
            return list(self.lines[since:])

    def wait_said(self, what, condition, seconds=20, since=0):
        return wait_for(what, lambda: [line for line in self.heard(since) if condition(line)],
                        seconds)

    def said_after(self, action, quiet=0.8, seconds=5):
        """What Orca says after `action`, once it has been silent for `quiet` seconds."""
        mark = len(self.heard())
        action()
        deadline = time.monotonic() + seconds
        count, still = 0, time.monotonic()
        while time.monotonic() < deadline:
            now = len(self.heard(mark))
            if now != count:
                count, still = now, time.monotonic()
            elif count and time.monotonic() - still >= quiet:
                break
            time.sleep(0.05)
        said = self.heard(mark)
        print("  heard:", said, flush=True)
        return said


# The Tab stops of the window in each language, each by the words Orca must say for it.
TAB_STOPS = {
    "de": ["vorherige Funktion", "nächste Funktion",
           "Darstellung der periodischen Funktion F2",
           "alle Einzelschwingungen im Bild darstellen",
           "Obergrenze n um eins verringern", "Obergrenze n um eins erhöhen",
           "Darstellung gerader und ungerader Anteil", "Darstellung des Linien-Spektrums",
           "reelle Form: Kosinus- und Sinusanteile", "reelle Form: Betrag und Phase",
           "komplexe Form: Real- und Imaginärteil", "komplexe Form: Betrag und Phase",
           "Darstellung am Bildschirm", "Anzeige als BITMAP-DATEI abspeichern",
           "Programm KALDERINO beenden", "Zündwinkel", "Zündwinkel laufen lassen",
           "Kennlinien und Leistungen", "Bild"],
    "en": ["previous function", "next function",
           "Plot of the periodic function F2",
           "show all the harmonics in the picture",
           "decrease the upper limit n by one", "increase the upper limit n by one",
           "Plot of even and odd part", "Plot of the line spectrum",
           "real form: cosine and sine terms", "real form: magnitude and phase",
           "complex form: real and imaginary part", "complex form: magnitude and phase",
           "Display on screen", "Save the display as BITMAP FILE",
           "Quit the KALDERINO program", "Firing angle", "Run the firing angle",
           "Characteristics and power", "Picture"],
}

# The page's Tab stops besides the window's controls (the picture is read in browse mode): the
# tone button, which the window passes by without a sound device, and the row below.
PAGE_TAB_STOPS = {
    "de": ["Ton", "Anzeige als PNG-Datei abspeichern", "Zahlen als Text kopieren", "Sprache"],
    "en": ["Tone", "Save the display as a PNG file", "Copy the numbers as text", "Language"],
}

ANGLE = 15  # the firing angle's place in TAB_STOPS, after the panel's 15 controls

WORDS = {
    "de": {"degrees": ["1 Grad", "2 Grad"], "k": "k2 ", "percent": " Prozent",
           "equals": "F2 eff gleich ", "spectrum": "Linien-Spektrum", "cell": "a [ 01 ] gleich ",
           "description": "Größte Linien des oberen Bildes: n "},
    "en": {"degrees": ["1 degree", "2 degrees"], "k": "k2 ", "percent": " percent",
           "equals": "F2 eff equals ", "spectrum": "Line spectrum", "cell": "a [ 01 ] equals ",
           "description": "Largest lines of the upper panel: n "},
}

# What speech-dispatcher's German symbols drop or split: "=", "%", and a point between digits.
UNSPEAKABLE = re.compile(r"[=%]|\d\.\d")


def normalised(text):
    return " ".join(text.split())


def contains(lines, words):
    return any(normalised(words).casefold() in normalised(line).casefold() for line in lines)


def names(lines, name):
    """Whether Orca says a control's name: a line that starts with it, and not with the longer
    name of another control ("Zündwinkel laufen lassen" is not "Zündwinkel")."""
    def starts(line, words):
        return normalised(line).casefold().startswith(normalised(words).casefold())
    longer = [n for stops in TAB_STOPS.values() for n in stops if n != name and starts(n, name)]
    return any(starts(line, name) and not any(starts(line, n) for n in longer) for line in lines)


def tab_to(reader, words, key="Tab", tries=25):
    """Tab (or Shift+Tab) until Orca names the control; what it said then, or None."""
    for _ in range(tries):
        said = reader.said_after(lambda: reader.key(key))
        if names(said, words):
            return said
    fail(f"Tab never reached {words!r}")
    return None


def check_tab_stops(reader, what, stops, beyond):
    """Tab through every stop and `beyond` more: no stop silent, every control heard by its
    name."""
    walked = []
    for _ in range(len(stops) + beyond):
        said = reader.said_after(lambda: reader.key("Tab"))
        walked.append(said)
        if not said:
            fail(f"{what}: a Tab stop after {walked[-2] if len(walked) > 1 else 'start'!r} "
                 "is silent")
    for stop in stops:
        if not any(names(said, stop) for said in walked):
            fail(f"{what}: no Tab stop says {stop!r}; heard {walked!r}")
    return sum(walked, [])


def check_steps(reader, lang, everything, key):
    """The firing angle, found by its name: a step says its degrees, then, once the controls
    have rested, one announcement with k and F eff."""
    words = WORDS[lang]
    if not tab_to(reader, TAB_STOPS[lang][ANGLE], key):
        return
    # Orca 48 keeps the text it generated for a control for up to two seconds, whatever
    # changes it meanwhile: a step within them would be heard with the angle it had on Tab.
    time.sleep(2.5)
    for degrees in words["degrees"]:
        said = reader.said_after(lambda: reader.key("Right"), quiet=2.0)
        everything += said
        # The step itself first, before the settled announcement.
        if not said or normalised(said[0]).rstrip(".") != degrees:
            fail(f"{lang}: a step to {degrees!r}, heard {said!r}")
        announced = [line for line in said if words["k"] in line]
        if len(announced) != 1 or not contains(announced, words["percent"]) \
                or not contains(announced, words["equals"]):
            fail(f"{lang}: one settled announcement with k and F eff, heard {said!r}")


def show_spectrum(reader, what, lang, everything, key):
    """Finds the spectrum's button and presses it: the new view is announced."""
    if not tab_to(reader, TAB_STOPS[lang][7], key):
        return False
    said = reader.said_after(lambda: reader.key("space"), quiet=2.0)
    everything += said
    if not contains(said, WORDS[lang]["spectrum"]):
        fail(f"{what}: the spectrum's announcement, heard {said!r}")
    return True


def check_german(everything):
    # The window's title, with its version and date, is the title bar's own text; a name that
    # ends in its caption's symbols keeps them for speech input, the words before them say
    # what the control does.
    for line in everything:
        line = line.replace("n : = n - 1", "").replace("n : = n + 1", "")
        if UNSPEAKABLE.search(line) and "KALDERINO-Team" not in line:
            fail(f"de: {line!r} has a sign that German speech drops")


def hear_page(reader, page, lang):
    """The page in Chromium: Tab stops, the angle, the settled announcement, a cell of the
    spectrum's table and the picture's description, the last two in Orca's browse mode."""
    words = WORDS[lang]
    profile = os.path.join(reader.work, "chromium-" + lang)
    # Chromium's sandbox does not start as root, which CI is; a user keeps it.
    sandbox = ["--no-sandbox"] if os.geteuid() == 0 else []
    browser = reader.start(["/usr/bin/chromium", *sandbox, "--disable-gpu", "--no-first-run",
                            "--force-renderer-accessibility", "--user-data-dir=" + profile,
                            "--lang=" + lang, "--accept-lang=" + lang,
                            "--disable-features=Translate", "--disable-background-networking",
                            "--disable-component-update", "--disable-sync",
                            # A window of the page alone, without the browser's bar.
                            "--window-size=1100,800", "--app=file://" + page + "#lang=" + lang])
    try:
        mark = len(reader.heard())
        # Orca 43 says that the page has loaded; Orca 48 says so only of a page from the web,
        # and sums up every page it has loaded.
        loaded = ("Finished loading", "Page has ")
        reader.wait_said("the page", lambda line: line.startswith(loaded), 60, mark)
        time.sleep(2)
        everything = reader.heard(mark)
        # Announced once on load.
        if len([line for line in everything if words["k"] in line]) != 1:
            fail(f"{lang}, page: one announcement on load, heard {everything!r}")

        # Past the page's last control Tab goes into the browser's own controls: the walk ends
        # there, and the controls are found again going back.
        everything += check_tab_stops(reader, f"{lang}, page",
                                      TAB_STOPS[lang][:-1] + PAGE_TAB_STOPS[lang], 0)

        check_steps(reader, lang, everything, "shift+Tab")

        if show_spectrum(reader, f"{lang}, page", lang, everything, "shift+Tab"):
            # Browse mode: the next table, two rows down, and the picture before it.
            table = reader.said_after(lambda: reader.key("t"), quiet=1.5)
            table += reader.said_after(lambda: reader.key("Down"), quiet=1.5)
            table += reader.said_after(lambda: reader.key("Down"), quiet=1.5)
            everything += table
            if not contains(table, words["cell"]):
                fail(f"{lang}, page: a cell of the spectrum's table, heard {table!r}")
            picture = reader.said_after(lambda: reader.key("shift+g"), quiet=2.0)
            # Orca 48 says only an image's name there; its description is the next line.
            picture += reader.said_after(lambda: reader.key("Down"), quiet=2.0)
            everything += picture
            if not contains(picture, words["description"]):
                fail(f"{lang}, page: the picture's description, heard {picture!r}")
        if lang == "de":
            check_german(everything)
        return everything
    finally:
        reader.stop(browser)


def hear_window(reader, binary, lang):
    words = WORDS[lang]
    program = reader.start([binary, "--lang", lang],
                           env=dict(reader.env, QT_QPA_PLATFORM="xcb",
                                    QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1"))
    try:
        mark = len(reader.heard())
        # Its title, or its first control where Orca, just back from another window, says
        # only the focus.
        reader.wait_said("the window", lambda line: "KALDERINO" in line
                         or names([line], TAB_STOPS[lang][0]), 30, mark)
        time.sleep(1.5)
        everything = reader.heard(mark)

        stops = TAB_STOPS[lang]
        # Once round and a little more: the window's Tab comes round to its first control.
        everything += check_tab_stops(reader, lang, stops, 2)

        check_steps(reader, lang, everything, "Tab")

        if show_spectrum(reader, lang, lang, everything, "Tab"):
            picture = tab_to(reader, stops[-1])
            if picture is not None:
                everything += picture
                if not contains(picture, words["description"]):
                    fail(f"{lang}: the picture's description, heard {picture!r}")

        if lang == "de":
            check_german(everything)
        return everything
    finally:
        reader.stop(program)


def main():
    # A time limit ends the test with SIGTERM: the desktop and its children end with it.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit("ended by SIGTERM"))
    reader = ScreenReader()
    try:
        for lang in ("de", "en"):
            for what, hear in (("window", lambda: hear_window(reader, sys.argv[1], lang)),
                               ("page", lambda: hear_page(reader, sys.argv[2], lang))):
                heard = hear()
                print(f"--- {what}, {lang}: Orca said")
                for line in heard:
                    print("  " + line)
    finally:
        reader.debug_log.flush()
        shutil.copy(reader.debug_log.name, "orca-debug.log")
        print("Orca's debug output: " + os.path.abspath("orca-debug.log"))
        reader.close()
    for f in failures:
        print("FAIL: " + f)
    if not failures:
        print("the window and the page as Orca speaks them: every control, the angle, the "
              "settled change, the table and the picture heard as expected")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
