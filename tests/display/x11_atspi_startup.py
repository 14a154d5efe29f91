#!/usr/bin/python3
"""What an accessibility bus costs the sample's start on x11, measured side by side in one run.

    /usr/bin/python3 x11_atspi_startup.py build ROUNDS

Each round starts the sample once without a bus (no session bus address in its environment)
and once with one (the accessibility bus already running, as on a desktop), in turn:
  * first complete frame (tests/display/x11_sample_first_frame against the 96 ppi golden
    picture), without and with the bus;
  * with the bus: the time until the application can be read on the accessibility bus;
  * CPU time (user + system) of a start and one second of idling, without and with the bus.
Prints every figure and the medians. Not a test: the figures depend on the machine.
"""
import os
import re
import signal
import statistics
import subprocess
import sys
import time

import atspi_session

atspi_session.run_inside()

import pyatspi  # noqa: E402 (after the private session bus is up)
from gi.repository import GLib  # noqa: E402

BUILD = os.path.abspath(sys.argv[1])
ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 15
SAMPLE = os.path.join(BUILD, "sample", "coinfold-sample")
FIRST_FRAME = os.path.join(BUILD, "tests", "display", "x11_sample_first_frame")
GOLDEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "golden", "start_96ppi.png")
NO_BUS = ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS")


def environment(bus, display):
    env = dict(os.environ, DISPLAY=display, COINFOLD_CARET_BLINK_MS="0")
    if not bus:
        for name in NO_BUS:
            env.pop(name, None)
    return env


def first_frame_ms(bus, display):
    out = subprocess.run([FIRST_FRAME, SAMPLE, GOLDEN, "1"], env=environment(bus, display),
                         capture_output=True, text=True, timeout=60).stdout
    return float(re.search(r"run 1: first complete frame ([0-9.]+) ms", out).group(1))


def readable_ms(display):
    """From the start of the process until it is an application on the accessibility bus."""
    start = time.monotonic()
    p = subprocess.Popen([SAMPLE, "--platform=x11"], env=environment(True, display))
    context = GLib.MainContext.default()
    found = None
    while time.monotonic() - start < 10 and found is None:
        while context.iteration(False):
            pass
        for app in pyatspi.Registry.getDesktop(0):
            try:
                if app is not None and app.get_process_id() == p.pid and app.childCount > 0:
                    found = (time.monotonic() - start) * 1000
            except Exception:
                pass
    p.kill()
    p.wait()
    return found


def cpu_ms(bus, display):
    p = subprocess.Popen([SAMPLE, "--platform=x11"], env=environment(bus, display))
    time.sleep(1.0)
    p.send_signal(signal.SIGTERM)
    _, _, usage = os.wait4(p.pid, 0)
    return (usage.ru_utime + usage.ru_stime) * 1000


def main():
    read, write = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24",
                             "-dpi", "96", "-nolisten", "tcp", "-noreset"], pass_fds=(write,),
                            stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):  # written once the server accepts connections
        c = os.read(read, 1)
        if not c:
            sys.exit("Xvfb did not start")
        number += c
    os.close(read)
    display = ":" + number.decode().strip()
    figures = {k: [] for k in ("frame_nobus", "frame_bus", "readable", "cpu_nobus", "cpu_bus")}
    missed = 0
    try:
        readable_ms(display)  # starts the accessibility bus and its registry; warms the caches
        first_frame_ms(False, display)
        for r in range(ROUNDS):
            # The order turns from round to round.
            for bus in ((False, True) if r % 2 == 0 else (True, False)):
                figures["frame_bus" if bus else "frame_nobus"].append(first_frame_ms(bus, display))
                figures["cpu_bus" if bus else "cpu_nobus"].append(cpu_ms(bus, display))
            readable = readable_ms(display)
            if readable is None:
                missed += 1
            else:
                figures["readable"].append(readable)
            print("round %d: %s" % (r + 1, {k: round(v[-1], 1) for k, v in figures.items() if v}),
                  flush=True)
    finally:
        xvfb.terminate()
        xvfb.wait()
    med = {k: statistics.median(v) for k, v in figures.items()}
    print("medians over %d rounds:" % ROUNDS)
    print("  first complete frame: %.1f ms without a bus, %.1f ms with one (%+.1f ms)"
          % (med["frame_nobus"], med["frame_bus"], med["frame_bus"] - med["frame_nobus"]))
    print("  readable on the accessibility bus: %.1f ms after the start (%d of %d runs not "
          "within 10 s)" % (med["readable"], missed, ROUNDS))
    print("  CPU of a start and 1 s idle: %.1f ms without a bus, %.1f ms with one (%+.1f ms)"
          % (med["cpu_nobus"], med["cpu_bus"], med["cpu_bus"] - med["cpu_nobus"]))


if __name__ == "__main__":
    main()
