#!/usr/bin/env bash
# ArtDmx from the "DMX" page over a veth pair: while the page is shown the tool broadcasts the levels of
# its faders to 192.0.2.255 on every tick, about 25 frames a second, to the universe of Edit_dmxuni, with
# consecutive sequence numbers; while another page is shown it sends none. The simulated node
# (192.0.2.2, outputs on universes 0..3) prints every frame it takes.
#
# Usage: dmx_output_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
# e2e: counts packets per second (runs alone)
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

node_ip=192.0.2.2
make_node_link 1
sim_start sim --in-node-ns --nodes 1 --first-ip "$node_ip" --dmx-every-frame
tool_start 0

# The frames the node took from line $1 of its output on: "SEQ|UNIVERSE (PORT)|LEVELS" each.
frames_from() {
  sim_lines_from sim "$1" | grep ' ArtDmx from ' |
    sed -E 's/^node 1 [0-9.]+: ArtDmx from 192\.0\.2\.1 universe ([0-9]+ \(port [A-D]\)): seq ([0-9]+), 512 slots, frame [0-9]+, (.*)$/\2|\1|\3/'
}
# Fails unless every frame of $1 (frames_from lines) follows the one before it, the first one $2.
check_sequence() {
  local expected=$2 seq
  while IFS='|' read -r seq _; do
    [[ $seq =~ ^[0-9]+$ ]] || fail "a frame line the node printed is not as expected: $seq"
    ((seq == expected)) || fail "frame with sequence $seq where $expected was due"
    expected=$(((expected + 1) % 256))
  done <<<"$1"
}
last_sequence() { tail -n 1 <<<"$1" | cut -d'|' -f1; }

# What the tool sent while starting (its patch window's faders settle) is the baseline.
sim_settle sim
frames=$(frames_from 1)
[[ -n $frames ]] && check_sequence "$frames" "$(head -n 1 <<<"$frames" | cut -d'|' -f1)"
next=0
[[ -n $frames ]] && next=$((($(last_sequence "$frames") + 1) % 256))

# ---- another page: no frames.
from=$(($(sim_lines sim) + 1))
tool_do "page Art-Net" "wait 1000"
sim_settle sim
[[ -z $(frames_from "$from") ]] || fail "frames were sent on the Art-Net page:"$'\n'"$(frames_from "$from" | head)"
ok "Art-Net page shown for 1 s: no ArtDmx"

# Universe 2 (typed after the "0" the edit holds; the node's output C); fader 1 at level 200, fader 3 at
# the top (255).
tool_do "type Edit_dmxuni 2" "scroll ScrollBar1 55" "scroll ScrollBar3 0"
from=$(($(sim_lines sim) + 1))
tool_do "wait 500"
sim_settle sim
[[ -z $(frames_from "$from") ]] || fail "moving faders off the DMX page sent frames"

# ---- the DMX page for 2 s.
from=$(($(sim_lines sim) + 1))
tool_do "page DMX" "wait 2000" "page Art-Net"
sim_settle sim
frames=$(frames_from "$from")
count=$(grep -c . <<<"$frames" || true)
((count >= 30 && count <= 70)) || fail "$count frames in 2 s on the DMX page, expected about 50 (30..70)"
check_sequence "$frames" "$next"
others=$(grep -v '|2 (port C)|2 non-zero: ch1=200 ch3=255$' <<<"$frames" || true)
[[ -z $others ]] || fail "frames not for universe 2 with ch1=200 ch3=255:"$'\n'"$(head -n 5 <<<"$others")"
ok "DMX page shown for 2 s: $count frames to universe 2 (ch1=200 ch3=255), sequence $next .. $(last_sequence "$frames") without a gap"
next=$((($(last_sequence "$frames") + 1) % 256))

# ---- back on another page: none again.
from=$(($(sim_lines sim) + 1))
tool_do "wait 1000"
sim_settle sim
[[ -z $(frames_from "$from") ]] || fail "frames were sent after leaving the DMX page:"$'\n'"$(frames_from "$from" | head)"
ok "after leaving the DMX page: no ArtDmx for 1 s"

# ---- shown again: the stream goes on where it stopped.
from=$(($(sim_lines sim) + 1))
tool_do "page DMX" "wait 600" "page Art-Net"
sim_settle sim
frames=$(frames_from "$from")
[[ -n $frames ]] || fail "no frames when the DMX page was shown again"
check_sequence "$frames" "$next"
ok "DMX page shown again: the sequence goes on from $next"

assert_no_errors "DMX output"
tool_quit
sim_stop sim
echo "PASS: DMX output"
