#!/usr/bin/env bash
# The upgrade over the network, with --service, to three simulated nodes over a veth pair: showing the
# "IAP" page sends the marker burst, which takes each node into its boot loader; "开始 IAP" at
# "速度 Speed5" then sends the header and the 129 blocks of a 65,536-byte image, and every node reports
# the image whole, its CRC checked by the simulator's own code. Then a second transfer loses the
# interface's address half-way, and ends at the block the system refused.
#
# Usage: firmware_network_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

make_node_link 3
sim_start sim --in-node-ns --nodes 3 --first-ip 192.0.2.2
sim_out=$(sim_file sim)
image=$e2e_work/LUMIVANE.bin
python3 -c 'import random, sys; random.seed(7); sys.stdout.buffer.write(bytes(random.randrange(256) for _ in range(65536)))' >"$image"
e2e_tool_args=(--service)
tool_start 0

start=$(($(tool_lines) + 1))
tool_do "select ComboBoxSpeed 0" "page TabSheet6" "wait 3500"
sim_settle sim
for k in 1 2 3; do assert_count "$sim_out" "node $k: boot loader started" 1 "the marker burst restarts node $k once"; done
ok "showing the IAP page: every node in its boot loader"

# 1 header, 129 blocks and 2 closing steps, one every 120 ms: about 16 s. The tool runs its ticks while
# it waits.
tool_do "answer-open $image" "click SpeedButton16" "click SpeedButton19" "wait 19000"
grep -qxF "IAP在线升级下载完成" "$e2e_work/tool.out" || fail "no completion line after 19 s"
# The tool starts in Chinese: the program's own lines are in their Chinese form.
assert_line "$e2e_work/tool.out" "129 块已全部发出；节点不作确认：请逐个检查节点的版本。" \
  "the completion line is followed by the count of blocks sent"
sim_settle sim
log=$(tool_log_from "$start")
grep -qxF "connecting..." <<<"$log" || fail "the transfer did not start:"$'\n'"$log"
for k in 1 2 3; do
  assert_line "$sim_out" "node $k: header: 65536 bytes in 129 blocks" "node $k takes the header"
  assert_line "$sim_out" "node $k: firmware 65536 bytes, CRC ok" "node $k takes the image"
done
if grep -qE 'missing block|CRC mismatch|bad header' "$sim_out"; then
  fail "a node reports a fault:"$'\n'"$(grep -E 'missing block|CRC mismatch|bad header' "$sim_out")"
fi
assert_no_errors "the network upgrade"
ok "开始 IAP at Speed5: three nodes report firmware 65536 bytes, CRC ok, and the tool logs IAP在线升级下载完成"

# The interface loses its address mid-transfer: the system refuses the next datagram, the transfer
# ends at that block, and nothing says it completed.
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton19" "wait 2000"
ip addr del 192.0.2.1/24 dev lv-tool
tool_do "wait 1500"
log=$(tool_log_from "$start")
grep -qE '^IAP 第 [0-9]+ 块（共 129 块）未发出：Network is unreachable$' <<<"$log" ||
  fail "no line names the block that was refused:"$'\n'"$log"
if grep -qE '^(IAP在线升级下载完成|[0-9]+ 块已全部发出)' <<<"$log"; then
  fail "the refused transfer is reported complete:"$'\n'"$log"
fi
assert_no_errors "the refused transfer"
ok "the interface's address removed mid-transfer: the transfer ends at the refused block, not complete"

tool_quit
sim_stop sim
