#!/usr/bin/env python3
"""Acceptance tests of the shipped program in a real window.

Usage: run_acceptance.py OSTRAVEL_BINARY DATA_DIR [PATTERN...]

With PATTERNs, only the tests whose names contain one of them run.

Starts a private Xvfb (16-bit, picked with -displayfd), runs the game there in
temporary copies of small fixture worlds and of DATA_DIR, drives it with X key
events (xdotool) and window-manager requests (python3-xlib), and reads its
console through a pseudo-terminal. Ends with the line "N passed, N failed".
"""

import os
import signal
import sys
import unittest

sys.dont_write_bytecode = True  # leave no caches in the source tree

from ostravel_testing import system_python  # noqa: E402

system_python.ensure_xlib()

from ostravel_testing import harness  # noqa: E402

MODULES = ["test_startup", "test_play", "test_shipped_world", "test_editor", "test_display"]


def failed_tests(result):
    names = set()
    for test, _ in result.failures + result.errors:
        case = getattr(test, "test_case", test)  # a failed subtest counts for its test
        names.add(case.id())
    for test in result.unexpectedSuccesses:
        names.add(test.id())
    return names


def main(argv):
    if len(argv) < 3:
        print(__doc__)
        return 2
    harness.BINARY = os.path.abspath(argv[1])
    harness.DATA_DIR = os.path.abspath(argv[2])
    harness.EDITOR = os.path.join(os.path.dirname(harness.BINARY), "ostravel-editor")
    if not os.access(harness.BINARY, os.X_OK):
        print("not an executable: " + harness.BINARY)
        return 2

    def interrupted(signum, frame):
        raise KeyboardInterrupt  # stopped from outside (a CTest timeout): still close the server

    signal.signal(signal.SIGTERM, interrupted)
    harness.SERVER = harness.XServer()
    try:
        loader = unittest.TestLoader()
        if len(argv) > 3:
            loader.testNamePatterns = ["*%s*" % pattern for pattern in argv[3:]]
        suite = loader.loadTestsFromNames(MODULES)
        result = unittest.TextTestRunner(stream=sys.stdout, verbosity=2).run(suite)
    finally:
        harness.SERVER.close()

    failed = len(failed_tests(result))
    skipped = len(result.skipped)
    passed = result.testsRun - failed - skipped
    if skipped:
        print("%d skipped" % skipped)
    print("%d passed, %d failed" % (passed, failed))
    return 0 if failed == 0 else 1


if __name__ == "__main__":
    sys.exit(main(sys.argv))
