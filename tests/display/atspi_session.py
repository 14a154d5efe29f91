"""A private session bus for a test or a measurement of the accessibility bus.

run_inside() runs the calling script once more under dbus-run-session, with a runtime folder of
its own: the accessibility bus launcher puts its socket there, so that runs at the same time
(other test runs, a desktop's own bus) neither share nor remove each other's bus.
"""
import os
import shutil
import subprocess
import sys
import tempfile

_MARK = "COINFOLD_ATSPI_PRIVATE_SESSION"


def run_inside():
    if os.environ.get(_MARK):
        return
    runtime = tempfile.mkdtemp(prefix="coinfold-atspi-")  # mode 0700, as the launcher wants
    try:
        env = dict(os.environ, XDG_RUNTIME_DIR=runtime, **{_MARK: "1"})
        for name in ("DBUS_SESSION_BUS_ADDRESS", "AT_SPI_BUS_ADDRESS"):
            env.pop(name, None)
        status = subprocess.run(["dbus-run-session", "--", sys.executable, *sys.argv],
                                env=env).returncode
    finally:
        shutil.rmtree(runtime, ignore_errors=True)
    sys.exit(status)
