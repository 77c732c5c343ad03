#!/usr/bin/env bash
# Time from closing the main window to the end of the process, under Xvfb inside a private network
# namespace (the program broadcasts as soon as it starts): the program starts from a copy of the ready
# folder, closes its main window at the first paint as a user would, and the time from that close to
# the process's end is printed for each of RUNS runs.
# Usage: bench/close_bench.sh BUILD_DIR [RUNS]   (default 10 runs)
set -euo pipefail
build=$(readlink -f "${1:?usage: close_bench.sh BUILD_DIR [RUNS]}")
runs=${2:-10}
# shellcheck source=bench/startup/xvfb_bench.sh
source "$(dirname "$(readlink -f "$0")")/startup/xvfb_bench.sh"
xvfb_bench_init "$(readlink -f "$0")" "$build" "$runs"

python3 - "$work" "$runs" <<'PY'
import os, statistics, subprocess, sys, time

work, runs = sys.argv[1], int(sys.argv[2])
times = []
for _ in range(runs):
    child = subprocess.Popen([os.path.join(work, "startup_program_probe"), "--close-at-first-paint"], cwd=work, stdout=subprocess.PIPE,
                             stderr=subprocess.DEVNULL, text=True)
    mark = None
    for line in child.stdout:
        if line.startswith("closing "):
            mark = int(line.split()[1])
            break
    child.wait(timeout=30)
    if mark is None:
        sys.exit("the program printed no closing mark")
    times.append((time.monotonic_ns() - mark) / 1e6)
print(f"main window closed to process ended, {runs} runs: median {statistics.median(times):.1f} ms, "
      f"largest {max(times):.1f} ms")
PY
