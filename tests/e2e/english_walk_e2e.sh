#!/usr/bin/env bash
# English throughout: started in English (with the service pages), the tool walks every page of both
# windows against a simulated node with RDM fixtures — discovery, the node's settings, the RDM page with
# identify on, scenes played, the monitor, the serial and upgrade pages with their buttons, the patch
# window — and neither its log, nor any control of either window (dump-all), nor any message it shows
# holds a Chinese character, but for the language label "中文/English". Switched back to Chinese, the
# window's own captions, combo items and toggles are Chinese again.
#
# Usage: english_walk_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

make_node_link 1
sim_start sim --in-node-ns --nodes 1 --first-ip 192.0.2.2 --fixtures 3 --reply-delay 2
e2e_tool_args=(--service)
ready=$e2e_work/ready
mkdir "$ready"
cp -a "$(dirname "$e2e_headless")/." "$ready/"
printf '[General]\nIP=0\n[Form1]\nLanguage=ENU\n' >"$ready/config.cfg"
tool_launch

tool_do "click SpeedButton1" "wait 400" "select TreeView1 0" "click SpeedButton6" "wait 300" "click SpeedButton4" \
  "wait 300" "select ComboBox_dhcp 1" "select ComboBox_dhcp 0"
tool_do "page TabSheet2" "click SpeedButton2" "wait 1500" "select ComboBox_UID 0" "click SpeedButton8" "wait 600" \
  "click BitBtn_Identify" "wait 200" "dump BitBtn_Identify" "select ComboBox_personality 0"
tool_do "page TabSheet3" "click SpeedButton22" "select ComboBox_Fade 1" "select ComboBox_Hold 1" "click SpeedButton_Add" "click SpeedButton_Add" "click SpeedButton18" \
  "wait 400" "dump SpeedButton18" "click SpeedButton18" "click SpeedButton_Delete" "click SpeedButton11"
tool_do "page TabSheet4" "wait 200" "click SpeedButton23" "wait 100" "dump SpeedButton23" "click SpeedButton23"
tool_do "page TabSheet5" "select ComboBoxIP 1" "click SpeedButtonReadIP" "wait 200" "click SpeedButton12" \
  "answer-open $e2e_work/none.wd" "click SpeedButton15"
tool_do "page TabSheet6" "wait 200" "click SpeedButton19" "click SpeedButton17" "answer-open $e2e_work/none.bin" \
  "click SpeedButton16" "select ComboBoxSpeed 2"
tool_do "click ImageB" "click Form2.SpeedButton2" "click Form2.SpeedButton7" "page TabSheet1" "dump-all"

walked=$e2e_work/tool.out
grep -qx 'BitBtn_Identify: Cancel Identify' "$walked" || fail "identify on reads: $(grep '^BitBtn_Identify: ' "$walked")"
grep -qx 'SpeedButton18: Stop' "$walked" || fail "playing, the run button reads: $(grep '^SpeedButton18: ' "$walked")"
grep -qx 'SpeedButton23: Stop' "$walked" || fail "recording, the record button reads: $(grep '^SpeedButton23: ' "$walked")"
grep -q '^Form2\.' "$walked" || fail "dump-all showed nothing of the patch window"
# Every Chinese character (CJK ideographs, their punctuation and full-width forms) but the label's.
chinese=$(grep -nP '[\x{3000}-\x{303F}\x{3400}-\x{9FFF}\x{FF00}-\x{FFEF}]' "$walked" "$e2e_work/tool.err" |
  grep -vxP '.*:\d+:Label_korvelan: 中文/English' || true)
[[ -z $chinese ]] || fail "Chinese in English mode:"$'\n'"$chinese"
ok "in English, neither the log, nor a control of either window, nor a message holds Chinese"

tool_do "click Label_korvelan" "page TabSheet2" "dump BitBtn_Identify" "dump SpeedButton1" "dump ComboBoxIP"
[[ $(dump_of BitBtn_Identify) == "取消识别" ]] || fail "back in Chinese, identify on reads '$(dump_of BitBtn_Identify)'"
[[ $(dump_of SpeedButton1) == "查找节点Node" ]] || fail "back in Chinese, SpeedButton1 reads '$(dump_of SpeedButton1)'"
[[ $(dump_of ComboBoxIP) == *"[静态IP地址]"*"[动态DHCP地址]"* ]] || fail "back in Chinese, ComboBoxIP reads '$(dump_of ComboBoxIP)'"
ok "back in Chinese, the captions, combo items and the toggle in its state are the window's own Chinese again"
tool_quit
