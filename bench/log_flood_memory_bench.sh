#!/usr/bin/env bash
# Memory under a flood of ArtPollReply: the program with its windows (Qt's offscreen platform) on a veth
# pair, a peer in a namespace of its own sending ArtPollReply from 1,000 invented nodes as fast as it
# can for MINUTES, and the program's resident memory printed every minute with the replies sent so far.
# The log keeps its last 100,000 lines, so after it fills the memory should stay flat. Not a test.
# Usage: [LUMIVANE_FLOOD_MINUTES=10] bench/log_flood_memory_bench.sh [READY_DIR]   (default build/lumivane)
set -euo pipefail
ready=${1:-build/lumivane}
minutes=${LUMIVANE_FLOOD_MINUTES:-10}
[[ -d $ready ]] || ready=$(dirname "$ready")
ready=$(readlink -f "$ready")
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/../tests/e2e/lib.sh"
e2e_init "$0" "$ready/lumivane-headless" "$ready/lumivane-nodesim"

make_node_link 1
mkdir "$e2e_work/ready"
cp -a "$ready/." "$e2e_work/ready/"
printf '[General]\nIP=0\n' >"$e2e_work/ready/config.cfg"
(cd "$e2e_work/ready" && exec env QT_QPA_PLATFORM=offscreen timeout -k 5 $((minutes * 60 + 120)) ./lumivane \
  >/dev/null 2>"$e2e_work/program.err") &
e2e_tool_pid=$!
sleep 3
program=$(pgrep -P "$e2e_tool_pid" -x lumivane) || fail "the program did not start: $(cat "$e2e_work/program.err")"

# The peer: bounded by time and by count; prints the replies sent so far every 10 s.
nsenter "--net=/run/netns/$E2E_NODE_NS" python3 - "$minutes" >"$e2e_work/peer.out" 2>&1 <<'PY' &
import socket, struct, sys, time
minutes = float(sys.argv[1])
def reply(k):
    p = bytearray(239)
    p[0:8] = b"Art-Net\x00"; p[8:10] = struct.pack("<H", 0x2100); p[11] = 14
    p[10:14] = bytes([10, (k >> 8) & 255, k & 255, 1])
    name = f"Flood node {k}".encode(); p[44:44 + len(name)] = name
    p[201:207] = bytes([0x02, 0x4C, 0x56, 0x00, (k >> 8) & 255, k & 255]); p[211] = 1
    return bytes(p)
packets = [reply(k) for k in range(1000)]
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.bind(("192.0.2.2", 6454))
dest = ("192.0.2.1", 6454)
end = time.monotonic() + minutes * 60
limit = int(minutes * 60 * 2_000_000)  # never more than 2 million a second on average
sent = 0
next_report = time.monotonic() + 10
while sent < limit:
    for p in packets:
        try:
            s.sendto(p, dest)
        except OSError:
            pass
    sent += len(packets)
    now = time.monotonic()
    if now >= next_report:
        print(f"sent {sent}", flush=True)
        next_report += 10
        if now >= end:
            break
print(f"done {sent}", flush=True)
PY
e2e_sim_pids[peer]=$!
start=$SECONDS
echo "minute  rss_kb  replies_sent  (program: $(awk '/^VmRSS:/ {print $2}' "/proc/$program/status") kB before the flood)"
for ((m = 1; m <= minutes; m++)); do
  while ((SECONDS - start < m * 60)); do sleep 1; done
  rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$program/status")
  sent=$(grep -o 'sent [0-9]*' "$e2e_work/peer.out" | tail -n 1 | cut -d' ' -f2)
  printf '%6d  %7d  %s\n' "$m" "$rss" "${sent:-0}"
done
wait "${e2e_sim_pids[peer]}" || true
unset "e2e_sim_pids[peer]"
echo "peer: $(tail -n 1 "$e2e_work/peer.out")"
kill -0 "$program" || fail "the program ended during the flood: $(tail -3 "$e2e_work/program.err")"
