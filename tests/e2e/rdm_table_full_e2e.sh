#!/usr/bin/env bash
# The device table's limit against 600 simulated fixtures behind three nodes: "发现设备Find" fills the
# list with 512 devices, no more, and the log says once per table that did not fit "Device table full
# (512 devices)".
#
# Usage: rdm_table_full_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

make_node_link 3
sim_start sim --in-node-ns --nodes 3 --first-ip 192.0.2.2 --reply-delay 2 --fixtures 200 --quiet
tool_start 0

tool_do "click SpeedButton1" "wait 300"
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton2" "wait 800" "dump ComboBox_UID"
items=$(dump_item_texts "$(dump_of ComboBox_UID)")
count=$(wc -l <<<"$items")
((count == 512)) || fail "the list holds $count devices, expected 512"
[[ $(tail -n 1 <<<"$items") == "512 UID:"* ]] || fail "the last item is '$(tail -n 1 <<<"$items")'"
[[ $(sort -u <<<"$(sed -E 's/^[0-9]+ //' <<<"$items")" | wc -l) == 512 ]] || fail "a UID is listed twice"
log=$(tool_log_from "$start")
tables=$(grep -c '^Receive from IP192\.0\.2\.[234] Universe:0 OpTodData:200$' <<<"$log" || true)
((tables >= 3)) || fail "expected the three tables of 200 logged, found $tables:"$'\n'"$log"
full=$(grep -c '^设备表已满（512 个设备）$' <<<"$log" || true)  # "Device table full (512 devices)" in Chinese
((full >= 1)) || fail "no 'Device table full' line:"$'\n'"$log"
# Each such line follows the table that did not fit.
grep -B1 -xF "设备表已满（512 个设备）" <<<"$log" | grep -v -e '^--$' -e '^设备表已满' |
  grep -qvE '^Receive from IP192\.0\.2\.[234] Universe:0 OpTodData:200$' &&
  fail "a 'Device table full' line does not follow a table's line"
assert_no_errors "table limit"
ok "600 fixtures: 512 devices listed, 'Device table full (512 devices)' after the table that did not fit"

tool_quit
sim_stop sim
