#!/usr/bin/env bash
# End-to-end check of the application frame over real UDP, between two private network namespaces
# joined by a veth pair (tool 192.0.2.1/24, peer 192.0.2.2/24):
#   1. the interface list: the veth's address is logged first and loopback last;
#   2. a flood of malformed datagrams from the peer neither stops nor stalls the tool: with the DMX page
#      shown its tick keeps broadcasting ArtDmx at 25 per second to 192.0.2.255, no error is shown, and
#      the script still gets answers afterwards.
#
# Usage: frame_e2e.sh PATH/TO/lumivane-headless [ignored...]
# Needs root. Makes its own network and mount namespaces before it creates anything, and refuses to go
# on in one that has any interface besides loopback. Exit 0 on pass, 77 when no namespace can be made.
set -euo pipefail

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

headless=$(readlink -f "${1:?usage: frame_e2e.sh PATH/TO/lumivane-headless}")
[[ -x $headless ]] || fail "$headless is not an executable"
here=$(cd "$(dirname "$(readlink -f "$0")")" && pwd)

if [[ -z ${FRAME_E2E_IN_NETNS:-} ]]; then
  if ! unshare --net --mount true 2>/dev/null; then
    echo "skipped: cannot make a private network namespace here" >&2
    exit 77
  fi
  # A private /run holds the peer's named namespace, so nothing of it outlives this run.
  # shellcheck disable=SC2016  # the inner shell expands $0 and $1
  exec env FRAME_E2E_IN_NETNS=1 unshare --net --mount bash -c \
    'mount --make-rprivate / && mount -t tmpfs tmpfs /run && mkdir -p /run/netns && ip link set lo up &&
     exec bash "$0" "$1"' "$(readlink -f "$0")" "$headless"
fi

others=$(ip -o link show | awk -F': ' '{sub(/@.*/, "", $2)} $2 != "lo" {print $2}')
[[ -z $others ]] || fail "this network namespace has interfaces besides lo ($others); not going on"

work=$(mktemp -d)
tool_pid=
peer_pid=
cleanup() {
  if [[ -n $peer_pid ]]; then kill "$peer_pid" 2>/dev/null || true; fi
  if [[ -n $tool_pid ]]; then kill "$tool_pid" 2>/dev/null || true; fi
  exec 3>&- 2>/dev/null || true
  ip netns del lvpeer 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

show_logs() {
  for f in out err peer.out; do
    [[ -f $work/$f ]] || continue
    echo "---- $f (last 20 lines)" >&2
    tail -n 20 "$work/$f" >&2
  done
}
fail_with_logs() {
  show_logs
  fail "$@"
}

# Polls until the command succeeds, up to $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# ---- the two namespaces and the link between them
ip netns add lvpeer
ip link add lv-tool type veth peer name lv-peer || fail "cannot make a veth pair"
ip link set lv-peer netns lvpeer
ip addr add 192.0.2.1/24 brd + dev lv-tool
ip link set lv-tool up
ip -n lvpeer link set lo up
ip -n lvpeer addr add 192.0.2.2/24 brd + dev lv-peer
ip -n lvpeer link set lv-peer up

# ---- the tool, from a copy of its ready folder without a settings file (so interface 0 is chosen)
mkdir "$work/ready"
cp -a "$(dirname "$headless")/." "$work/ready/"
rm -f "$work/ready/config.cfg"
mkfifo "$work/in"
exec 3<>"$work/in"
(cd "$work/ready" && exec ./"$(basename "$headless")" <"$work/in" >"$work/out" 2>"$work/err") &
tool_pid=$!

# The memo's own first line "Message" is not a log line; what follows it is.
log_lines() { sed '1{/^Message$/d}' "$work/out"; }
has_lines() { [[ -f $work/out ]] && (($(log_lines | wc -l) >= $1)); }

# ---- 1. the interface list
wait_for 10 has_lines 6 || fail_with_logs "the tool logged no interface list within 10 s"
expected=$'network card:1\nIP Addr:192.0.2.1\nMASK Addr:255.255.255.0\nnetwork card:2\nIP Addr:127.0.0.1\nMASK Addr:255.0.0.0'
got=$(log_lines | head -n 6)
[[ $got == "$expected" ]] || fail_with_logs "the interface lines are not as expected:"$'\n'"$got"
echo "ok   interfaces: the veth's address first, loopback last"

# ---- 2. the flood
nsenter --net=/run/netns/lvpeer python3 "$here/peer.py" --tool 192.0.2.1 --broadcast 192.0.2.255 \
  --window 3 --min 60 --max 90 >"$work/peer.out" 2>&1 &
peer_pid=$!
wait_for 10 grep -q '^ready$' "$work/peer.out" || fail_with_logs "the peer did not start"
errors_before=$(grep -c '^error: ' "$work/err" || true)

echo "page DMX" >&3
echo "wait 6000" >&3
peer_rc=0
wait "$peer_pid" || peer_rc=$?
peer_pid=
grep '^result ' "$work/peer.out" | sed 's/^/     /' || true
((peer_rc == 0)) || fail_with_logs "$(grep '^problem ' "$work/peer.out" | sed 's/^problem //' || echo "the peer failed")"
echo "ok   ArtDmx kept coming at the tick's rate under the flood"

# The tool must still answer: the dump comes once the wait is over.
echo "dump PageControl1" >&3
echo "quit" >&3
wait_for 15 grep -q '^PageControl1: ' "$work/out" || fail_with_logs "the tool gave no answer after the flood"
grep -q '^PageControl1: .*\*\[DMX\]' "$work/out" || fail_with_logs "the DMX page is not the one shown"
exited() { ! kill -0 "$tool_pid" 2>/dev/null; }
wait_for 10 exited || fail_with_logs "the tool did not exit after quit"
tool_rc=0
wait "$tool_pid" || tool_rc=$?
tool_pid=
((tool_rc == 0)) || fail_with_logs "the tool exited with $tool_rc"
errors_after=$(grep -c '^error: ' "$work/err" || true)
((errors_after == errors_before)) ||
  fail_with_logs "the flood made the tool show $((errors_after - errors_before)) error(s)"
echo "ok   the tool answered after the flood, showed no error and quit with 0"
echo "PASS"
