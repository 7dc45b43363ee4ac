"""Runs the calling script under the system's python3 when python3-xlib is
missing from the interpreter that started it: python3-xlib belongs to the
system interpreter, and another python3 may come first on PATH."""

import os
import sys


def ensure_xlib():
    try:
        import Xlib  # noqa: F401
    except ImportError:
        system_python = "/usr/bin/python3"
        if os.path.exists(system_python) and os.path.realpath(sys.executable) != os.path.realpath(
                system_python):
            os.execv(system_python, [system_python] + sys.argv)
        raise
