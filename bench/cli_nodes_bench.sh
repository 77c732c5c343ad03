#!/usr/bin/env bash
# `lumivane-cli nodes` against 256 simulated nodes across a veth pair, measured: for each --timeout, a few
# runs, each giving the command's wall time, the nodes it listed of the 256 (lost = the rest), and on the
# wire the time from its first ArtPoll to the ArtPollReply of the last node (a packet socket on the
# tool's side of the pair). Not a test: it prints what it measured. Runs in a private network namespace
# of its own, like the scenarios; the nodes are at 198.18.0.2 .. 198.18.1.1 (a /23 of the benchmark
# range, which exists only inside these namespaces).
# Usage: [LUMIVANE_BENCH_RUNS=5] [LUMIVANE_BENCH_TIMEOUTS="3000 1000 500 250"] [LUMIVANE_BENCH_REPLY_DELAY=5]
#        bench/cli_nodes_bench.sh [READY_DIR]   (default build/lumivane)
set -euo pipefail
ready=${1:-build/lumivane}
[[ -d $ready ]] || ready=$(dirname "$ready")  # run again inside the namespace with the programs' paths
ready=$(readlink -f "$ready")
runs=${LUMIVANE_BENCH_RUNS:-5}
timeouts=${LUMIVANE_BENCH_TIMEOUTS:-3000 1000 500 250}
reply_delay=${LUMIVANE_BENCH_REPLY_DELAY:-5}
nodes=256
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/../tests/e2e/lib.sh"
e2e_init "$0" "$ready/lumivane-headless" "$ready/lumivane-nodesim"
cli=$ready/lumivane-cli
[[ -x $cli ]] || fail "no lumivane-cli in $ready"

ip netns add "$E2E_NODE_NS" || fail "cannot make the nodes' network namespace"
ip link add lv-tool type veth peer name lv-nodes || fail "cannot make a veth pair"
ip link set lv-nodes netns "$E2E_NODE_NS"
ip addr add 198.18.0.1/23 brd + dev lv-tool
ip link set lv-tool up
ip -n "$E2E_NODE_NS" link set lo up
for ((k = 1; k <= nodes; k++)); do
  ip -n "$E2E_NODE_NS" addr add "$(ip_plus 198.18.0.1 "$k")/23" brd + dev lv-nodes
done
ip -n "$E2E_NODE_NS" link set lv-nodes up
sim_start sim --in-node-ns --nodes "$nodes" --first-ip 198.18.0.2 --netmask 255.255.254.0 \
  --reply-delay "$reply_delay" --quiet

echo "lumivane-cli nodes, $nodes simulated nodes, replies after a random 0..$reply_delay ms, $runs runs per timeout"
for timeout in $timeouts; do
  worst_lost=0 walls=() wires=()
  for ((run = 1; run <= runs; run++)); do
    rm -f "$e2e_work/capture.out"
    python3 "$(dirname "$(readlink -f "$0")")/poll_capture.py" lv-tool $((timeout / 1000 + 10)) >"$e2e_work/capture.out" &
    capture=$!
    wait_for 5 grep -qs '^ready' "$e2e_work/capture.out" || fail "the capture did not start"
    start=$(date +%s%N)
    rc=0
    "$cli" --interface 198.18.0.1 --timeout "$timeout" --json nodes >"$e2e_work/nodes.json" 2>"$e2e_work/nodes.err" || rc=$?
    end=$(date +%s%N)
    kill -TERM "$capture"
    wait "$capture" || true
    listed=$(python3 -c 'import json,sys; print(len({n["ip"] for n in json.load(open(sys.argv[1]))}))' \
      "$e2e_work/nodes.json" 2>/dev/null || echo 0)
    lost=$((nodes - listed))
    ((lost > worst_lost)) && worst_lost=$lost
    wall_ms=$(((end - start) / 1000000))
    wire_ms=$(sed -nE 's/.*first_poll_to_last_reply_ms=([^ ]*).*/\1/p' "$e2e_work/capture.out")
    polls=$(sed -nE 's/.* polls=([0-9]+).*/\1/p' "$e2e_work/capture.out")
    walls+=("$wall_ms")
    wires+=("$wire_ms")
    echo "  --timeout $timeout run $run: exit $rc, wall $wall_ms ms, listed $listed, lost $lost, first ArtPoll to last reply ${wire_ms} ms on the wire ($polls ArtPoll sent)"
  done
  echo "--timeout $timeout: wall ${walls[*]} ms; on the wire ${wires[*]} ms; worst lost $worst_lost of $nodes"
done
sim_stop sim
