# Sourced by the benchmarks that start the real program under Xvfb: re-runs the benchmark inside a
# private network namespace (the program broadcasts as soon as it starts), lays a copy of the ready
# folder with the probes into a temporary folder, and starts Xvfb on display :77.
# xvfb_bench_init SCRIPT BUILD_DIR ARGS...: sets $work; Xvfb and the folder go at exit.
xvfb_bench_init() {
  local script=$1 build=$2
  shift 2
  if [[ -z ${XVFB_BENCH_IN_NETNS:-} ]]; then
    exec env XVFB_BENCH_IN_NETNS=1 "$(dirname "$script")/../scripts/netns-run" bash "$script" "$build" "$@"
  fi
  work=$(mktemp -d)
  cp -a "$build/lumivane/." "$work/"
  cp "$build/bench/startup_program_probe" "$build/bench/startup_bare_window" "$work/"
  Xvfb :77 -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
  xvfb_bench_pid=$!
  trap 'kill "$xvfb_bench_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
  for _ in $(seq 100); do [[ -e /tmp/.X11-unix/X77 ]] && break; sleep 0.05; done
  [[ -e /tmp/.X11-unix/X77 ]] || { echo "Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:77 QT_QPA_PLATFORM=xcb
}
