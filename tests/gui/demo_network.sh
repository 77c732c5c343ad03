#!/usr/bin/env bash
# The GUI on the demo network, as ./scripts/run opens it: the demo copy of the ready folder (loopback
# chosen), the simulated nodes, and the program on Qt's offscreen platform driven by
# gui_demo_network_test. It opens sockets, so it runs only inside a network namespace of its own with
# nothing but loopback (ctest starts it under scripts/netns-run).
#
# Usage: demo_network.sh READY_FOLDER PATH/TO/gui_demo_network_test
set -euo pipefail

fail() {
  echo "demo_network.sh: $*" >&2
  exit 1
}

[[ $# -eq 2 ]] || fail "usage: demo_network.sh READY_FOLDER PATH/TO/gui_demo_network_test"
ready=$(readlink -f "$1")
test_program=$(readlink -f "$2")
[[ -x $ready/lumivane-nodesim ]] || fail "$ready holds no lumivane-nodesim"
[[ -x $test_program ]] || fail "$2 is no program"

# A network namespace other than the machine's (pid 1's, where it can be read), with loopback alone.
mine=$(readlink /proc/self/ns/net) || fail "cannot tell which network namespace this is; not going on"
if init=$(readlink /proc/1/ns/net 2>/dev/null); then
  [[ $mine != "$init" ]] || fail "this is the machine's own network namespace; run me under scripts/netns-run"
fi
others=$(ip -o link show | awk -F': ' '{sub(/@.*/, "", $2)} $2 != "lo" {print $2}' | paste -sd ' ')
[[ -z $others ]] || fail "this network namespace has interfaces besides lo ($others); not going on"
ip link set lo up

repo=$(cd "$(dirname "$(readlink -f "$0")")/../.." && pwd)
# shellcheck source-path=SCRIPTDIR/../.. source=scripts/demo-lib.sh
source "$repo/scripts/demo-lib.sh"

work=$(mktemp -d)
DEMO_NODES_PID=
# shellcheck disable=SC2317  # run by the EXIT trap
cleanup() {
  [[ -z $DEMO_NODES_PID ]] || kill "$DEMO_NODES_PID" 2>/dev/null || true
  [[ -z $DEMO_NODES_PID ]] || wait "$DEMO_NODES_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

demo=$work/demo
log=$work/nodesim.log
prepare_demo_folder "$ready" "$demo"
start_demo_nodes "$demo" "$log"
grep -q '^ready' "$log" || {
  cat "$log" >&2
  fail "the simulated nodes did not get ready"
}

# In the demo folder, as scripts/run starts the program there: the pictures load by bare name.
code=0
# A 1920 x 1080 screen, so that the window opens at its design size.
screen_config="$(cd "$(dirname "$0")" && pwd)/offscreen-screen.json"
(cd "$demo" && QT_QPA_PLATFORM="offscreen:configfile=$screen_config" timeout 60 "$test_program" "$demo") || code=$?
if [[ $code -ne 0 ]]; then
  [[ $code -ne 124 ]] || echo "demo_network.sh: the test did not end within 60 s" >&2
  echo "---- nodesim.log (last 25 lines)" >&2
  tail -n 25 "$log" >&2
fi
exit "$code"
