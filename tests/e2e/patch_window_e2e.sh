#!/usr/bin/env bash
# The RDM patch window against twelve simulated fixtures behind one node: discovered and listed by
# start address, one dragged on the map with the mouse, sent with Write so that the fixture takes its
# new address; the list saved, the tables cleared and the list loaded back; then the language switched
# to English, which the next start keeps.
#
# Usage: patch_window_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

node_ip=192.0.2.2
first_uid=4C56:00010001
make_node_link 1
sim_start sim --in-node-ns --nodes 1 --first-ip "$node_ip" --fixtures 12 --reply-delay 2
tool_start 0

# ---- discovery, then the window: the twelve fixtures of footprint 12 from address 1 on.
tool_do "click SpeedButton1" "wait 400" "click SpeedButton2" "wait 2500" "click ImageB" "dump Form2.ListView1"
rows=""
for ((k = 1; k <= 12; k++)); do
  rows+="${rows:+ |} [No.$k, $((1 + 12 * (k - 1))), 12]"
done
[[ $(dump_of Form2.ListView1) == "$rows" ]] || fail "the patch list shows '$(dump_of Form2.ListView1)'"
ok "ImageB opens the patch window listing the twelve fixtures by start"

# ---- a drag: fixture 1 from slot 0 (cell 0,0) to slot 300 (row 9, column 12), cells of 22 pixels.
tool_do "mouse Form2.PaintBox1 down 11 11" "mouse Form2.PaintBox1 move 100 100" "mouse Form2.PaintBox1 move 275 209" \
  "mouse Form2.PaintBox1 up 275 209" "dump Form2.PaintBox1" "dump Form2.LabelAddr" "dump Form2.LabelUID"
map=$(dump_of Form2.PaintBox1)
((${#map} == 512)) || fail "the map dump has ${#map} cells"
[[ ${map:0:12} == "............" ]] || fail "fixture 1's old cells still drawn: '${map:0:12}'"
[[ ${map:300:12} == "bppppppppppp" ]] || fail "fixture 1 at slot 300 drawn as '${map:300:12}'"
[[ ${map:12:1} == b ]] || fail "fixture 2's first cell drawn as '${map:12:1}'"
tool_dump Form2.LabelAddr "Address:301" "the dragged fixture's address"
tool_dump Form2.LabelUID "UID:0x4C5600010001" "the dragged fixture"
ok "dragged on the map: fixture 1 drawn at address 301"

sim_from=$(($(sim_lines sim) + 1))
tool_do "click Form2.SpeedButton6" "wait 1000" "dump Form2.ListView1"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/write.sim"
assert_line "$e2e_work/write.sim" "node 1: fixture $first_uid DMX start address 1 -> 301" "Write moves fixture 1"
changes=$(grep -c 'DMX start address' "$e2e_work/write.sim" || true)
((changes == 1)) || fail "Write changed $changes fixtures:"$'\n'"$(grep 'DMX start address' "$e2e_work/write.sim")"
written=$(grep -c 'SET DMX_START_ADDRESS' "$e2e_work/write.sim" || true)
((written == 12)) || fail "Write sent $written start addresses, expected 12"
list=$(dump_of Form2.ListView1)
[[ $list == " [No.1, 13, 12] |"* && $list == *"| [No.12, 301, 12]" ]] || fail "after Write the list shows '$list'"
ok "Write: every fixture got its start, fixture 1 took 301, the list is sorted again"

# ---- the list file: saved, the tables cleared, loaded back.
tool_do "answer-save $e2e_work/PATCH.LUMIVANE" "click Form2.SpeedButton4"
[[ $(stat -c %s "$e2e_work/PATCH.LUMIVANE") == $((4 + 14 * 12)) ]] || fail "the saved list is not 172 bytes"
tool_do "click SpeedButton3" "dump ComboBox_UID"
[[ -z $(dump_item_texts "$(dump_of ComboBox_UID)") ]] || fail "the clear left the device list '$(dump_of ComboBox_UID)'"
tool_do "answer-open $e2e_work/PATCH.LUMIVANE" "click Form2.SpeedButton5" "dump Form2.ListView1" "dump ComboBox_UID"
[[ $(dump_of Form2.ListView1) == "$list" ]] || fail "the loaded list shows '$(dump_of Form2.ListView1)'"
items=$(dump_item_texts "$(dump_of ComboBox_UID)")
[[ $(head -n 1 <<<"$items") == "1 UID:0x4C5600010002" && $(tail -n 1 <<<"$items") == "12 UID:0x4C5600010001" ]] ||
  fail "the loaded device list:"$'\n'"$items"
ok "Save List, clear, Load List: the same twelve entries, the device list in the short form"
assert_no_errors "the patch window"

# ---- English, kept for the next start.
tool_do "click Label_korvelan" "dump SpeedButton1" "dump Form2.Label6"
[[ $(dump_of SpeedButton1) == "Find Node" ]] || fail "the label's click shows '$(dump_of SpeedButton1)'"
[[ $(dump_of Form2.Label6) == "Uni:" ]] || fail "the patch window shows '$(dump_of Form2.Label6)'"
tool_quit
tr -d '\r' <"$e2e_work/ready/config.cfg" | grep -qx 'Language=ENU' || fail "config.cfg holds no Language=ENU"

# The same folder started again.
rm -f "$e2e_work/tool.in"
mkfifo "$e2e_work/tool.in"
exec 3<>"$e2e_work/tool.in"
(cd "$e2e_work/ready" && exec timeout -k 5 280 ./lumivane-headless <"$e2e_work/tool.in" >>"$e2e_work/tool.out" \
  2>>"$e2e_work/tool.err") &
e2e_tool_pid=$!
tool_sync 20 || fail "the restarted tool did not answer"
tool_do "dump SpeedButton1" "dump Form2.Label6" "dump TabSheet2"
[[ $(dump_of SpeedButton1) == "Find Node" ]] || fail "after a restart SpeedButton1 shows '$(dump_of SpeedButton1)'"
[[ $(dump_of Form2.Label6) == "Uni:" ]] || fail "after a restart the patch window shows '$(dump_of Form2.Label6)'"
[[ $(dump_of Form1) == "LUMIVANE V1.0.35 Wi-Fi Art-Net sACN RDM DMX512 Converter" ]] ||
  fail "after a restart the window's caption is '$(dump_of Form1)'"
ok "English at the next start"
tool_quit
assert_no_errors "the restart"
sim_stop sim
