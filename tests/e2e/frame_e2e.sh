#!/usr/bin/env bash
# End-to-end check of the application frame over real UDP, with a peer on the far side of a veth pair
# (tool 192.0.2.1/24, peer 192.0.2.2/24):
#   1. the interface list: the veth's address is logged first and loopback last;
#   2. a flood of malformed datagrams from the peer neither stops nor stalls the tool: with the DMX page
#      shown its tick keeps broadcasting ArtDmx at 25 per second to 192.0.2.255, no error is shown, and
#      the script still gets answers afterwards.
# Usage: frame_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
# e2e: counts packets per second (runs alone)
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

make_node_link 1
tool_start

# ---- 1. the interface list (the memo's own first line "Message" is not a log line)
expected=$'network card:1\nIP Addr:192.0.2.1\nMASK Addr:255.255.255.0\nnetwork card:2\nIP Addr:127.0.0.1\nMASK Addr:255.0.0.0'
got=$(tool_log_from 1 | sed '1{/^Message$/d}' | head -n 6)
[[ $got == "$expected" ]] || fail "the interface lines are not as expected:"$'\n'"$got"
ok "interfaces: the veth's address first, loopback last"

# ---- 2. the flood
nsenter "--net=/run/netns/$E2E_NODE_NS" python3 "$E2E_LIB_DIR/peer.py" --tool 192.0.2.1 \
  --broadcast 192.0.2.255 --window 3 --min 60 --max 90 >"$e2e_work/peer.out" 2>&1 &
e2e_sim_pids[peer]=$!
wait_for 10 grep -q '^ready$' "$e2e_work/peer.out" || fail "the peer did not start"
errors_before=$(grep -c '^error: ' "$e2e_work/tool.err" || true)

echo "page DMX" >&3
echo "wait 6000" >&3
peer_rc=0
wait "${e2e_sim_pids[peer]}" || peer_rc=$?
unset "e2e_sim_pids[peer]"
grep '^result ' "$e2e_work/peer.out" | sed 's/^/     /' || true
((peer_rc == 0)) || fail "$(grep '^problem ' "$e2e_work/peer.out" | sed 's/^problem //' || echo "the peer failed")"
ok "ArtDmx kept coming at the tick's rate under the flood"

# The tool must still answer: the dump comes once the wait is over.
tool_do "dump PageControl1"
[[ $(dump_of PageControl1) == *'*[DMX]'* ]] || fail "the DMX page is not the one shown"
tool_quit
errors_after=$(grep -c '^error: ' "$e2e_work/tool.err" || true)
((errors_after == errors_before)) || fail "the flood made the tool show $((errors_after - errors_before)) error(s)"
ok "the tool answered after the flood, showed no error and quit with 0"
echo "PASS"
