#!/usr/bin/env bash
# Scenes across a restart over a veth pair: two scenes are made on the "DMX" page and saved, the tool is
# started again from the same folder and loads them, and playing them sends the scenes and the fades
# between them, as the simulated node (192.0.2.2, output A on universe 0) prints every frame it takes.
#
# Usage: scenes_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

make_node_link 1
sim_start sim --in-node-ns --nodes 1 --first-ip 192.0.2.2 --dmx-every-frame
tool_start 0

# Scene 1: channel 1 at 200; scene 2: channel 2 at 255. Fade 100 ms, hold 80 ms each. The click on the
# list's empty space leaves no row chosen, so the time texts edit no scene.
tool_do "page DMX" \
  "click ListView1" "scroll ScrollBar1 55" "paste ComboBox_Fade 100" "paste ComboBox_Hold 80" "click SpeedButton_Add" \
  "click ListView1" "scroll ScrollBar1 255" "scroll ScrollBar2 0" "click SpeedButton_Add" \
  "click SpeedButton22" "page Art-Net"
assert_line "$e2e_work/tool.out" "Save:1032" "the show is saved"
[[ $(stat -c %s "$e2e_work/ready/korvelan.show") == 1036 ]] || fail "korvelan.show is not two 518-byte records"
tool_quit
ok "two scenes saved"

from=$(($(tool_lines) + 1))
tool_restart
assert_line <(tool_log_from "$from") "Configuration Rows:2" "the show is loaded at start"
tool_dump ListView1 " [No.1, 100, 80] | [No.2, 100, 80]" "the loaded scene list"
ok "the tool started again loads both scenes"

frames_from() {
  sim_lines_from sim "$1" | sed -nE 's/^node 1 [0-9.]+: ArtDmx from 192\.0\.2\.1 universe 0 \(port A\): seq [0-9]+, 512 slots, frame [0-9]+, (.*)$/\1/p'
}
sim_from=$(($(sim_lines sim) + 1))
from=$(($(tool_lines) + 1))
tool_do "page DMX" "click SpeedButton18" "wait 1500" "click SpeedButton18" "page Art-Net"
sim_settle sim
frames=$(frames_from "$sim_from")
# Scene 1 to 2: 200 -> 120 -> 40 -> 0 on channel 1 while channel 2 goes 0 -> 102 -> 204 -> 255; back:
# channel 1 0 -> 80 -> 160 -> 200, channel 2 255 -> 153 -> 51 -> 0.
for levels in "1 non-zero: ch1=200" "2 non-zero: ch1=120 ch2=102" "2 non-zero: ch1=40 ch2=204" \
  "1 non-zero: ch2=255" "2 non-zero: ch1=80 ch2=153" "2 non-zero: ch1=160 ch2=51"; do
  grep -qxF "$levels" <<<"$frames" || fail "no frame with $levels; the node took:"$'\n'"$(sort <<<"$frames" | uniq -c)"
done
log=$(tool_log_from "$from")
grep -qxF "运行场景2" <<<"$log" && grep -qxF "运行场景1" <<<"$log" || fail "the playback's log lines are missing"
ok "the loaded scenes play: both scenes and the fades between them reach the node"

assert_no_errors "scenes"
tool_quit
sim_stop sim
echo "PASS: scenes across a restart"
