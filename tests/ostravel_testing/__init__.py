"""What the Python tests share: fixture worlds (fixtures), the real-window
harness (harness, which needs python3-xlib: call
system_python.ensure_xlib() before importing it).

The callers (CTest, the web tests) put tests/ on PYTHONPATH; by hand:
    PYTHONPATH=tests python3 tests/acceptance/run_acceptance.py ...
"""
