#!/usr/bin/env bash
# The flood of tests/e2e/flood_e2e.sh on the real clock, measured: the largest gap between two ArtDmx
# of the DMX page's stream as the peer receives them, and the worst latency of a node search clicked
# once a second (from the click written to the runner until its ArtPoll arrives). Not a test: it
# prints what it measured. Runs in a private network namespace of its own, like the scenarios.
# Usage: [LUMIVANE_FLOOD_SECONDS=30] [LUMIVANE_FLOOD_POLL_REPLIES=20000] [LUMIVANE_FLOOD_SENDERS=1]
#        bench/flood_bench.sh [READY_DIR]
#        (default build/lumivane; the second sets the ArtPollReply a second, the third how many
#        processes send them: one reaches about 150,000 a second)
set -euo pipefail
ready=${1:-build/lumivane}
[[ -d $ready ]] || ready=$(dirname "$ready")  # run again inside the namespace with the programs' paths
ready=$(readlink -f "$ready")
seconds=${LUMIVANE_FLOOD_SECONDS:-30}
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/../tests/e2e/lib.sh"
e2e_init "$0" "$ready/lumivane-headless" "$ready/lumivane-nodesim"

make_node_link 1
tool_start
echo "page DMX" >&3
tool_sync || fail "the DMX page did not come up"

nsenter "--net=/run/netns/$E2E_NODE_NS" python3 "$E2E_LIB_DIR/flood_peer.py" --tool 192.0.2.1 \
  --seconds "$seconds" --poll-replies "${LUMIVANE_FLOOD_POLL_REPLIES:-20000}" \
  --senders "${LUMIVANE_FLOOD_SENDERS:-1}" --click-fifo "$e2e_work/tool.in" --tool-output "$e2e_work/tool.out" >"$e2e_work/peer.out" 2>&1 &
e2e_sim_pids[peer]=$!
wait "${e2e_sim_pids[peer]}" || fail "the peer failed: $(tail -3 "$e2e_work/peer.out")"
unset "e2e_sim_pids[peer]"
result=$(grep '^result ' "$e2e_work/peer.out") || fail "the peer printed no result"
field() { sed -n "s/.* $1=\([^ ]*\).*/\1/p" <<<"$result"; }
echo "flood: $(field poll_reply_per_s) ArtPollReply/s and $(($(field junk) / ${seconds%.*})) other datagrams/s for $(field seconds) s"
echo "largest ArtDmx gap: $(field largest_artdmx_gap_ms) ms over $(field artdmx) ArtDmx"
echo "worst click latency: $(field worst_click_latency_ms) ms over $(field clicks) clicks"
