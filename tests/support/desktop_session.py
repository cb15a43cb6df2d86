# SPDX-License-Identifier: GPL-3.0-or-later
"""A private desktop for the accessibility tests: an Xvfb display, a D-Bus session of its own
with the accessibility bus (at-spi-bus-launcher, which starts the registry on demand), and the
children started in it, ended in reverse order."""

import contextlib
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time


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
    def __init__(self, prefix):
        self.work = tempfile.mkdtemp(prefix=prefix)
        self.children = []
        with self.ended_on_failure():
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

    @contextlib.contextmanager
    def ended_on_failure(self):
        """Where the desktop does not come up: what started so far ends, its logs stay."""
        try:
            yield
        except BaseException:
            self.stop_children()
            print("the desktop's logs: " + self.work, file=sys.stderr)
            raise

    def start(self, args, **kwargs):
        kwargs.setdefault("env", getattr(self, "env", os.environ))
        log = open(os.path.join(self.work, os.path.basename(args[0]) + ".log"), "a")
        kwargs.setdefault("stdout", log)
        child = subprocess.Popen(args, stderr=log, **kwargs)
        self.children.append(child)
        return child

    def stop(self, child):
        child.send_signal(signal.SIGTERM)
        try:
            child.wait(timeout=10)
        except subprocess.TimeoutExpired:
            child.kill()
            child.wait()
        if child in self.children:
            self.children.remove(child)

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

    def stop_children(self):
        for child in reversed(list(self.children)):
            self.stop(child)

    def close(self):
        self.stop_children()
        shutil.rmtree(self.work, ignore_errors=True)
