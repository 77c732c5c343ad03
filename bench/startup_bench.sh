#!/usr/bin/env bash
# Start-up time to the first paint of the main window, against a bare Qt window that shows one label in
# the same font, and to the end of that first frame (the window's own paint event comes before its
# children are drawn; the frame ends when all of them are drawn and flushed): one warm-up run each, then
# RUNS runs each taken in turns, each after a pause in which the machine settles, under Xvfb inside a
# private network namespace (the program broadcasts as soon as it starts). The program starts from a
# copy of the ready folder with its language files, a config.cfg and a show file of 64 scenes.
# Usage: bench/startup_bench.sh BUILD_DIR [RUNS]   (BUILD_DIR as built by scripts/setup, default 20 runs)
set -euo pipefail
build=$(readlink -f "${1:?usage: startup_bench.sh BUILD_DIR [RUNS]}")
runs=${2:-20}
# shellcheck source=bench/startup/xvfb_bench.sh
source "$(dirname "$(readlink -f "$0")")/startup/xvfb_bench.sh"
xvfb_bench_init "$(readlink -f "$0")" "$build" "$runs"

printf '[General]\nIP=0\n[Form1]\nLanguage=CHS\n' >"$work/config.cfg"
python3 - "$work/korvelan.show" <<'PY'
import sys
with open(sys.argv[1], "wb") as f:
    for n in range(64):
        record = bytes([n + 1, 0x1E, 0x03, 0xE8, 0x03, 0xE8]) + bytes((n * 4 + i) % 256 for i in range(512))
        f.write(record)
PY

python3 - "$work" "$runs" <<'PY'
import os, statistics, subprocess, sys, time

work, runs = sys.argv[1], int(sys.argv[2])
SETTLE_SECONDS = 0.1

def once(program):
    start = time.monotonic_ns()
    child = subprocess.Popen([os.path.join(work, program)], cwd=work, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    marks = {}
    for line in child.stdout:
        what, _, ns = line.partition(" ")
        if what in ("first-paint", "first-frame"):
            marks[what] = int(ns)
        if "first-frame" in marks:
            break
    child.wait(timeout=30)
    # A program started at once after another one ends is slowed by what that one left the machine
    # and the X server to finish: measured here, 10-12 ms more for whichever program comes right after
    # the bare window (which ends quickest), and none after a pause of 20 ms. So every run starts
    # after the same pause, whichever ran before it.
    time.sleep(SETTLE_SECONDS)
    for what in ("first-paint", "first-frame"):
        if what not in marks:
            sys.exit(f"{program} printed no {what} mark")
    return tuple((marks[what] - start) / 1e6 for what in ("first-paint", "first-frame"))

programs = ("startup_bare_window", "startup_program_probe")
results = {program: [] for program in programs}
for program in programs:
    once(program)  # warm-up: caches, fonts
# Taken in turns, so that both see the same load of the machine.
for _ in range(runs):
    for program in programs:
        results[program].append(once(program))

for index, title in ((0, "start to first paint"), (1, "start to the end of the first frame")):
    bare_runs = [r[index] for r in results["startup_bare_window"]]
    prog_runs = [r[index] for r in results["startup_program_probe"]]
    bare, prog = statistics.median(bare_runs), statistics.median(prog_runs)
    print(f"{title}, median of {runs} runs after one warm-up (Xvfb):")
    print(f"  bare Qt window with one label   {bare:8.1f} ms  (min {min(bare_runs):.1f})")
    print(f"  the program's main window       {prog:8.1f} ms  (min {min(prog_runs):.1f})")
    print(f"  ratio                           {prog / bare:8.2f}")
PY
