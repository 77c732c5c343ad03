#!/usr/bin/env bash
# RDM against simulated fixtures behind two nodes over a veth pair: "发现设备Find" lists every fixture,
# the tick's DEVICE_INFO passes fill each entry's address and footprint (a fixture that answers late
# included), "读Read" fills the page, "写Write" changes the fixture (its simulator confirms the new
# address, personality and label), "识别Identify" switches it on and off, and the misbehaving fixtures
# (silent, NACK, ACK_TIMER, wrong checksum, a UID reported by both nodes) leave the table and the page
# correct.
#
# Usage: rdm_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

# Node 1: fixtures 1..5 (2 late, 4 wrong checksum); node 2: fixtures 6..10 (7 silent, 8 NACK,
# 9 ACK_TIMER, 10 reporting fixture 1's UID).
make_node_link 2
sim_start sim --in-node-ns --nodes 2 --first-ip 192.0.2.2 --reply-delay 2 --fixtures 5 \
  --fixture-fault 2=late --fixture-fault 4=bad-checksum --fixture-fault 7=silent --fixture-fault 8=nack \
  --fixture-fault 9=ack-timer --fixture-fault 10=duplicate-uid
tool_start 0

item_of() {  # item_of UID: the 0-based index of that device in the last dump of ComboBox_UID
  local n
  n=$(dump_item_texts "$(dump_of ComboBox_UID)" | grep -n "UID:0x$1 " | cut -d: -f1)
  [[ -n $n ]] || fail "no device $1 in the list:"$'\n'"$(dump_item_texts "$(dump_of ComboBox_UID)")"
  echo $((n - 1))
}

# ---- discovery and the two DEVICE_INFO passes (9 devices: 10 ticks a pass, late replies after 100 ms)
tool_do "click SpeedButton1" "wait 300"
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton2" "wait 1500" "dump ComboBox_UID"
log=$(tool_log_from "$start")
grep -qxF "Search for device Discover..." <<<"$log" || fail "no discovery line:"$'\n'"$log"
grep -qxF "Receive from IP192.0.2.2 Universe:0 OpTodData:5" <<<"$log" || fail "node 1's table not logged"
grep -qxF "Receive from IP192.0.2.3 Universe:0 OpTodData:5" <<<"$log" || fail "node 2's table not logged"
items=$(dump_item_texts "$(dump_of ComboBox_UID)")
(($(wc -l <<<"$items") == 9)) || fail "expected 9 devices (one UID twice), the list holds:"$'\n'"$items"
# Fixture 1 and fixture 10 answer for the same UID from addresses 1 and 49: the entry shows the later.
grep -qE "^[0-9]+ UID:0x4C5600010001 Addr:0(01|49) Ch:012 Uni:0$" <<<"$items" ||
  fail "the UID both nodes report is not listed once with either fixture's address:"$'\n'"$items"
# Fixture 4 answers with a wrong checksum: its answers are dropped, each with a line, and its entry
# keeps what it had.
for expected in "4C5600010002 Addr:013 Ch:012" "4C5600010003 Addr:025 Ch:012" \
  "4C5600010004 Addr:001 Ch:000" "4C5600010005 Addr:049 Ch:012" "4C5600020001 Addr:001 Ch:012" \
  "4C5600020002 Addr:001 Ch:000" "4C5600020003 Addr:001 Ch:000" "4C5600020004 Addr:001 Ch:000"; do
  grep -qE "^[0-9]+ UID:0x$expected Uni:0$" <<<"$items" || fail "no item '$expected' in:"$'\n'"$items"
done
# The tool runs in its Chinese default: the new lines show in their Chinese form.
grep -qxF "来自UID:0x4C5600010004的RDM应答校验和错误，已丢弃" <<<"$log" ||
  fail "no line for the answer with a wrong checksum:"$'\n'"$log"
ok "discovery lists 9 devices; the passes filled every answering fixture's address and footprint (late one too)"

# ---- Read fixture 6 (node 2's first)
fixture6=$(item_of 4C5600020001)
tool_do "select ComboBox_UID $fixture6" "wait 600"
tool_dump Edit_DeviceName "Fixture 6" "Read fills the label"
tool_dump Edit_Manu KORVELAN "Read fills the manufacturer"
tool_dump Edit_Model "LUMIVANE sim par" "Read fills the model"
tool_dump Edit_Category "Fixed Fixture" "Read fills the category"
tool_dump Edit_footprint 12 "Read fills the footprint"
tool_dump Edit_address 1 "Read fills the address"
tool_do "dump ComboBox_personality"
personalities=$(dump_items "$(dump_of ComboBox_personality)")
[[ $personalities == "* Mode 1(12ch)"$'\n'"- Mode 2(16ch)"$'\n'"- Mode 3(4ch)" ]] ||
  fail "the personality list after Read:"$'\n'"$personalities"
ok "读Read fills the page from fixture 6"

# ---- Write: address 100, personality 2, a new label
sim_from=$(($(sim_lines sim) + 1))
tool_do "paste Edit_address 100" "paste Edit_DeviceName Stage left" "select ComboBox_personality 1" \
  "click SpeedButton9" "wait 400" "dump ComboBox_UID"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/write.sim"
assert_line "$e2e_work/write.sim" "node 2: fixture 4C56:00020001 DMX start address 1 -> 100" "Write"
assert_line "$e2e_work/write.sim" "node 2: fixture 4C56:00020001 personality 1 -> 2 (16 slots)" "Write"
assert_line "$e2e_work/write.sim" 'node 2: fixture 4C56:00020001 label "Fixture 6" -> "Stage left"' "Write"
if grep -E '^node [12]: fixture ' "$e2e_work/write.sim" | grep -v 4C56:00020001; then
  fail "Write changed another fixture"
fi
dump_item_texts "$(dump_of ComboBox_UID)" | grep -qE "UID:0x4C5600020001 Addr:100 Ch:016 Uni:0$" ||
  fail "the list does not show fixture 6's new address and footprint"
tool_dump Edit_address 100 "after Write the page shows the new address"
ok "写Write: fixture 6 took address 100, personality 2 and its label; the list shows them"

# ---- Identify on and off
sim_from=$(($(sim_lines sim) + 1))
tool_do "click BitBtn_Identify" "wait 200"
tool_dump BitBtn_Identify "取消识别" "the identify caption"
tool_do "click BitBtn_Identify" "wait 200"
tool_dump BitBtn_Identify "识别Identify" "the identify caption"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/identify.sim"
assert_line "$e2e_work/identify.sim" "node 2: fixture 4C56:00020001 identify off -> on" "Identify"
assert_line "$e2e_work/identify.sim" "node 2: fixture 4C56:00020001 identify on -> off" "Identify"
ok "识别Identify switches fixture 6 on, then off"

# ---- the misbehaving fixtures: Read blanks the page, which keeps nothing of fixture 6; the silent
# one is named once its time is up, and a Write to it sends nothing
for uid in 4C5600020002 4C5600020003 4C5600020004; do
  tool_do "dump ComboBox_UID"
  start=$(($(tool_lines) + 1))
  tool_do "select ComboBox_UID $(item_of $uid)" "wait 600"
  tool_dump Edit_DeviceName "" "Read of $uid"
  tool_dump Edit_footprint "" "Read of $uid"
  tool_dump Edit_address "" "Read of $uid"
  log=$(tool_log_from "$start")
  if [[ $uid == 4C5600020002 ]]; then
    grep -qxF "UID:0x${uid}无应答" <<<"$log" || fail "no line for the silent fixture:"$'\n'"$log"
  elif grep -qF "无应答" <<<"$log"; then
    fail "$uid answered, yet:"$'\n'"$log"
  fi
done
sim_from=$(($(sim_lines sim) + 1))
tool_do "select ComboBox_UID $(item_of 4C5600020002)" "wait 600"
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton9" "wait 200"
grep -qxF "未写入：UID:0x4C5600020002未应答读取；请重新读取，或输入其地址码和设备名称" \
  <<<"$(tool_log_from "$start")" || fail "Write to the silent fixture:"$'\n'"$(tool_log_from "$start")"
grep -q "SET" <<<"$(sim_lines_from sim "$sim_from")" && fail "Write to the silent fixture sent a SET"
dump_item_texts "$(dump_of ComboBox_UID)" | grep -qE "UID:0x4C5600020003 Addr:001 Ch:000 Uni:0$" ||
  fail "the NACKing fixture's entry changed"
assert_no_errors "RDM scenario"
ok "silent, NACK and ACK_TIMER fixtures leave the table alone; Read blanks the page and names the silent one"

tool_quit
sim_stop sim
