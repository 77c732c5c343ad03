#!/usr/bin/env bash
# The simulator's standard side over real UDP, checked by a hand-written controller (artnet_peer.py)
# across a veth pair: ArtTodRequest answered by every node with tables of more than 200 UIDs in several
# standard ArtTodData, a fixture's supported parameters, sensors, status messages (cleared once read),
# an ACK_TIMER answer fetched with QUEUED_MESSAGE once its time is up, and an LED command of ArtAddress
# shown in Status1 of the node's next reply beside its port status and node report.
#
# Usage: nodesim_rdm_info_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

# Node 1: 250 fixtures, fixture 2 answering ACK_TIMER first; node 2: 3 fixtures, output B shorted.
make_node_link 2
sim_start sim --in-node-ns --nodes 2 --first-ip 192.0.2.2 --reply-delay 2 --node-fixtures 1=250 \
  --node-fixtures 2=3 --fixture-fault 2=ack-timer-first --no-tod-trailer --dmx-short 2=B
peer() { python3 "$E2E_LIB_DIR/artnet_peer.py" "$@"; }
rdm() { peer --to "$1" rdm --port-address 0 --uid "$2" "${@:3}"; }

# ---- ArtTodRequest to the broadcast address: both nodes send their tables of universe 0
peer --to 192.0.2.255 tod-request --port-address 0 >"$e2e_work/tod.peer"
tod=$(grep '^toddata ' "$e2e_work/tod.peer") || fail "no ArtTodData:"$'\n'"$(cat "$e2e_work/tod.peer")"
node1=$(grep ' from=192.0.2.2 ' <<<"$tod") || fail "node 1 sent no ArtTodData"
(($(wc -l <<<"$node1") == 2)) || fail "node 1's 250 UIDs did not come in two ArtTodData:"$'\n'"$node1"
grep -q ' total=250 block=0 count=200 after_uids=0 ' <<<"$node1" || fail "node 1's first block:"$'\n'"$node1"
grep -q ' total=250 block=1 count=50 after_uids=0 ' <<<"$node1" || fail "node 1's second block:"$'\n'"$node1"
uids=$(sed -nE 's/.* uids=([^ ]*).*/\1/p' <<<"$node1" | tr , '\n' | sort -u)
(($(wc -l <<<"$uids") == 250)) || fail "node 1's blocks hold $(wc -l <<<"$uids") distinct UIDs, not 250"
grep -qx '4c56:000100fa' <<<"$uids" || fail "node 1's last fixture 4c56:000100fa is missing"
grep -q ' from=192.0.2.3 .* total=3 block=0 count=3 after_uids=0 ' <<<"$tod" || fail "node 2's table:"$'\n'"$tod"
ok "ArtTodRequest: node 1 sends 250 UIDs in blocks of 200 and 50, node 2 its 3, standard ArtTodData"

# ---- what fixture 1 of node 1 tells: its supported parameters, a sensor and its status messages
rdm 192.0.2.2 4c56:00010001 --pid 0x0050 >"$e2e_work/supported.peer"
grep -q ' response=ACK .* pid=0x0050 pdl=22 data=0020003000800081008200e000e10200020104000401 checksum=ok' \
  "$e2e_work/supported.peer" || fail "SUPPORTED_PARAMETERS:"$'\n'"$(cat "$e2e_work/supported.peer")"
rdm 192.0.2.2 4c56:00010001 --pid 0x0201 --data 00 >"$e2e_work/sensor.peer"
# Lamp temperature of fixture 1: 41, lowest 18, highest 48, recorded 39.
grep -q ' response=ACK .* pid=0x0201 pdl=9 data=000029001200300027 checksum=ok' "$e2e_work/sensor.peer" ||
  fail "SENSOR_VALUE 0:"$'\n'"$(cat "$e2e_work/sensor.peer")"
sim_from=$(($(sim_lines sim) + 1))
rdm 192.0.2.2 4c56:00010001 --pid 0x0030 --data 02 >"$e2e_work/status.peer"
grep -q ' response=ACK .* pid=0x0030 pdl=18 data=000003002100000055000002001100000000 checksum=ok' \
  "$e2e_work/status.peer" || fail "STATUS_MESSAGES:"$'\n'"$(cat "$e2e_work/status.peer")"
rdm 192.0.2.2 4c56:00010001 --pid 0x0030 --data 02 >"$e2e_work/status2.peer"
grep -q ' response=ACK .* pid=0x0030 pdl=0 data= checksum=ok' "$e2e_work/status2.peer" ||
  fail "STATUS_MESSAGES read twice:"$'\n'"$(cat "$e2e_work/status2.peer")"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/status.sim"
assert_count "$e2e_work/status.sim" "node 1: fixture 4C56:00010001 2 status messages read and cleared" 1 "STATUS_MESSAGES"
ok "fixture 1 lists its 11 optional parameters, reads its temperature, and clears its 2 status messages once read"

# ---- fixture 2 answers ACK_TIMER first; QUEUED_MESSAGE fetches the answer once 0.3 s are up
sim_from=$(($(sim_lines sim) + 1))
rdm 192.0.2.2 4c56:00010002 --set --pid 0x00f0 --data 0011 --transaction 7 >"$e2e_work/timer.peer"
grep -q ' tn=7 response=ACK_TIMER count=1 .* cc=0x31 pid=0x00f0 pdl=2 data=0003 checksum=ok' "$e2e_work/timer.peer" ||
  fail "SET DMX_START_ADDRESS to the ACK_TIMER fixture:"$'\n'"$(cat "$e2e_work/timer.peer")"
sleep 0.4
rdm 192.0.2.2 4c56:00010002 --pid 0x0020 --data 02 --transaction 8 >"$e2e_work/queued.peer"
grep -q ' tn=8 response=ACK count=0 .* cc=0x31 pid=0x00f0 pdl=0 data= checksum=ok' "$e2e_work/queued.peer" ||
  fail "QUEUED_MESSAGE after the wait:"$'\n'"$(cat "$e2e_work/queued.peer")"
rdm 192.0.2.2 4c56:00010002 --pid 0x0020 --data 02 --transaction 9 >"$e2e_work/empty.peer"
grep -q ' tn=9 response=ACK .* cc=0x21 pid=0x0030 ' "$e2e_work/empty.peer" ||
  fail "QUEUED_MESSAGE with nothing queued:"$'\n'"$(cat "$e2e_work/empty.peer")"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/timer.sim"
assert_count "$e2e_work/timer.sim" "node 1: fixture 4C56:00010002 DMX start address 13 -> 17" 1 "the ACK_TIMER SET"
ok "the ACK_TIMER fixture takes the SET at once and hands its answer to QUEUED_MESSAGE after 0.3 s"

# ---- locate node 2: Status1 of its reply, then of the next poll; its shorted output and report
sim_from=$(($(sim_lines sim) + 1))
peer --to 192.0.2.3 address --command 0x04 >"$e2e_work/locate.peer"
grep -q '^pollreply from=192.0.2.3 .* status1=0x62 ' "$e2e_work/locate.peer" ||
  fail "node 2's reply to the locate command:"$'\n'"$(cat "$e2e_work/locate.peer")"
peer --to 192.0.2.255 poll >"$e2e_work/poll.peer"
grep -q '^pollreply from=192.0.2.3 .* status1=0x62 .* goodout=00040000 ' "$e2e_work/poll.peer" ||
  fail "node 2 after locate:"$'\n'"$(cat "$e2e_work/poll.peer")"
grep -qE "^pollreply from=192.0.2.3 .* report='#000D \[[0-9]{4}\] DMX output short on port B' " "$e2e_work/poll.peer" ||
  fail "node 2's report:"$'\n'"$(cat "$e2e_work/poll.peer")"
grep -q '^pollreply from=192.0.2.2 .* status1=0xe2 .* goodout=00000000 .* goodoutb=40404040 ' "$e2e_work/poll.peer" ||
  fail "node 1 is not in its normal state:"$'\n'"$(cat "$e2e_work/poll.peer")"
peer --to 192.0.2.3 address --command 0x02 >"$e2e_work/normal.peer"
grep -q '^pollreply from=192.0.2.3 .* status1=0xe2 ' "$e2e_work/normal.peer" ||
  fail "node 2 after AcLedNormal:"$'\n'"$(cat "$e2e_work/normal.peer")"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/locate.sim"
assert_count "$e2e_work/locate.sim" "node 2: indicators normal -> locate" 1 "locate"
assert_count "$e2e_work/locate.sim" "node 2: indicators locate -> normal" 1 "normal again"
ok "AcLedLocate and AcLedNormal show in Status1 (0x62, 0xe2); node 2 reports its shorted output B"

sim_stop sim
