#!/usr/bin/env bash
# A day on a busy, broken lighting network, compressed: for 30 s (LUMIVANE_FLOOD_SECONDS) a peer on the
# far side of a veth pair sends 20,000 ArtPollReply a second from 1,000 invented nodes, the ArtTodData of
# 600 invented RDM devices, and random, truncated and oversized datagrams of every OpCode, while the tool
# shows the DMX page (its tick streams ArtDmx) and logs every packet. Checked, independent of the
# machine's speed: the tool neither crashes nor shows an error, the node table stops at its 256 entries
# and the device table at its 512, a node search clicked during the flood is handled, and the resident
# memory stays within the bound below. The tool's output goes to a file, so no slow reader holds it up.
# Usage: flood_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
# e2e: counts packets per second (runs alone)
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

seconds=${LUMIVANE_FLOOD_SECONDS:-30}
# Memory: the log keeps every line it is given (nothing trims it), so the bound grows with the lines the
# tool printed: a fixed part for the program (windows, tables, the 16,384-datagram receive queue of 1,520
# bytes each: 25 MB when full) and, per log line, its text (about 70 characters), the string that holds it and its
# share of the growing line vector.
# Measured: 71.5 MB at 354,000 lines (10 s). Under a sanitizer (LUMIVANE_E2E_SANITIZED=1) the shadow
# memory makes the figure meaningless, and the bound is not checked.
base_kib=$((67 * 1024))  # 48 MB measured with a 6 MB queue, and the queue grown to 25 MB
bytes_per_line=256

make_node_link 1
tool_start
echo "page DMX" >&3
tool_sync || fail "the DMX page did not come up"

nsenter "--net=/run/netns/$E2E_NODE_NS" python3 "$E2E_LIB_DIR/flood_peer.py" --tool 192.0.2.1 \
  --seconds "$seconds" >"$e2e_work/peer.out" 2>&1 &
e2e_sim_pids[peer]=$!
wait_for 10 grep -q '^ready$' "$e2e_work/peer.out" || fail "the peer did not start"

# The tool runs ticks and datagrams only while a script line waits, so it waits out the flood second
# by second, with a node search clicked half-way.
for ((s = 0; s < seconds + 1; s++)); do
  ((s != seconds / 2)) || echo "click SpeedButton1" >&3
  echo "wait 1000" >&3
done
peer_rc=0
wait "${e2e_sim_pids[peer]}" || peer_rc=$?
unset "e2e_sim_pids[peer]"
((peer_rc == 0)) || fail "the peer failed: $(tail -3 "$e2e_work/peer.out")"
grep '^result ' "$e2e_work/peer.out" | sed 's/^/     /'

echo "dump TreeView1" >&3
echo "dump ComboBox_MAC" >&3
echo "dump ComboBox_UID" >&3
tool_sync 120 || fail "the tool did not catch up within 120 s of the flood's end"
tool_alive || fail "the tool ended during the flood"
ok "the tool ran through the flood and answers"

errors=$(grep -c '^error: ' "$e2e_work/tool.err" || true)
((errors == 0)) || fail "the tool showed $errors errors: $(grep -m3 '^error: ' "$e2e_work/tool.err")"
ok "no error shown"

nodes=$(grep '^TreeView1: ' "$e2e_work/tool.out" | tail -1 | grep -o 'MAC:' | wc -l)
selectors=$(grep '^ComboBox_MAC: ' "$e2e_work/tool.out" | tail -1 | grep -o '\[No\.' | wc -l)
devices=$(grep '^ComboBox_UID: ' "$e2e_work/tool.out" | tail -1 | grep -o '\[[0-9]* UID:0x' | wc -l)
((nodes == 256 && selectors == 256)) || fail "node table: $nodes tree items, $selectors selector entries (256 expected)"
((devices == 512)) || fail "device table: $devices entries (512 expected)"
grep -q '^设备表已满（512 个设备）$' "$e2e_work/tool.out" || fail "the full device table was not logged"
ok "node table full at 256 of 1,000 nodes, device table at 512 of 600 devices"

grep -q '^Find nodes\.\.\.$' "$e2e_work/tool.out" || fail "the node search clicked during the flood was not handled"
ok "the node search clicked during the flood was handled"

pid=$(pgrep -P "$e2e_tool_pid" | head -1)
peak_kib=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
lines=$(wc -l <"$e2e_work/tool.out")
bound_kib=$((base_kib + lines * bytes_per_line / 1024))
echo "     peak resident memory ${peak_kib} KiB with ${lines} log lines; bound ${bound_kib} KiB"
if [[ ${LUMIVANE_E2E_SANITIZED:-} == 1 ]]; then
  ok "peak resident memory not checked: a sanitizer build"
else
  ((peak_kib <= bound_kib)) || fail "peak resident memory ${peak_kib} KiB is over the bound ${bound_kib} KiB"
  ok "peak resident memory within its bound"
fi

echo "quit" >&3
wait_for 20 pid_gone "$e2e_tool_pid" || fail "the tool did not quit"
echo PASS
