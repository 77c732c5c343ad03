#!/usr/bin/env bash
# The longest time the windows go unpainted while the patch window's Write runs over 512 rows: the
# program with its Qt windows on the offscreen platform, inside a private network namespace whose only
# interface is a veth pair of its own (the program broadcasts as soon as it starts; nothing leaves).
# Usage: bench/patch_write_paint_bench.sh BUILD_DIR [ROWS] [RUNS]   (default 512 rows, 1 run)
set -euo pipefail
build=$(readlink -f "${1:?usage: patch_write_paint_bench.sh BUILD_DIR [ROWS] [RUNS]}")
rows=${2:-512}
runs=${3:-1}
program=$build/bench/patch_write_paint
[[ -x $program ]] || { echo "no $program: build the default preset with the GUI" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The ready folder's pictures and language files, as the program finds them beside it.
cp -a "$build/lumivane/." "$work/"
cp "$program" "$work/"
repo=$(dirname "$(dirname "$(readlink -f "$0")")")
for ((run = 1; run <= runs; run++)); do
  (cd "$work" && QT_QPA_PLATFORM=offscreen "$repo/scripts/netns-run" sh -c \
    'ip link add bench0 type veth peer name bench1 && ip addr add 192.0.2.1/24 dev bench0 &&
     ip link set bench1 up && ip link set bench0 up &&
     exec ./patch_write_paint "$0"' "$rows")
done
