#!/usr/bin/env bash
# lumivane-cli against simulated nodes across a veth pair: nodes (every field decoded, the shorted port
# and the node report), locate on and off shown in Status1 of the next list, rdm discover across
# several standard ArtTodData (250 fixtures behind one node), rdm info of a fixture (sensors, status
# messages, hours), of a fixture that answers ACK_TIMER first and of one that answers in ACK_OVERFLOW
# parts, rdm set, and a NACK; then rdm discover and rdm discover --flush from nodes that append this
# product's trailer to their ArtTodData.
#
# Usage: cli_nodesim_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim (lumivane-cli lies beside them)
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"
cli=$(dirname "$e2e_headless")/lumivane-cli
[[ -x $cli ]] || fail "no lumivane-cli beside $e2e_headless"

# Node 1: 250 fixtures, fixture 2 answering ACK_TIMER first, fixture 3 in ACK_OVERFLOW parts of 8 bytes;
# node 2: 3 fixtures, output B shorted;
# node 3: none. Standard ArtTodData, as any node sends them.
make_node_link 3
sim_start sim --in-node-ns --nodes 3 --first-ip 192.0.2.2 --reply-delay 20 --node-fixtures 1=250 \
  --node-fixtures 2=3 --node-fixtures 3=0 --fixture-fault 2=ack-timer-first --fixture-fault 3=ack-overflow --no-tod-trailer --dmx-short 2=B

# cli NAME ARGS...: runs the command line on the tool's side; its output in NAME.json/NAME.err, exit in $rc.
cli() {
  local name=$1
  shift
  rc=0
  timeout -k 2 60 "$cli" --interface 192.0.2.1 "$@" >"$e2e_work/$name.json" 2>"$e2e_work/$name.err" || rc=$?
}
# q NAME EXPR: a Python expression over the JSON document `d` that NAME printed.
q() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$e2e_work/$1.json" "$2"; }
expect_rc() { ((rc == $1)) || fail "$2: exit $rc, expected $1; stderr: $(cat "$e2e_work/$3.err")"; }

# ---- nodes
cli nodes --json nodes
expect_rc 0 "nodes" nodes
[[ $(q nodes 'sorted(n["ip"] for n in d)') == "['192.0.2.2', '192.0.2.3', '192.0.2.4']" ]] ||
  fail "nodes lists $(q nodes '[n["ip"] for n in d]')"
node2='[n for n in d if n["ip"] == "192.0.2.3"][0]'
[[ $(q nodes "$node2[\"mac\"]") == 02:4c:56:53:00:02 ]] || fail "node 2's MAC: $(q nodes "$node2[\"mac\"]")"
[[ $(q nodes "$node2[\"short_name\"]") == "LUMIVANE sim 2" ]] || fail "node 2's short name"
[[ $(q nodes "$node2[\"esta\"]") == $((0x7FF0)) ]] || fail "node 2's ESTA code: $(q nodes "$node2[\"esta\"]")"
[[ $(q nodes "$node2[\"bind_index\"]") == 1 ]] || fail "node 2's bind index"
[[ $(q nodes "$node2[\"status\"][\"indicators\"]") == normal ]] || fail "node 2's indicators before locate"
[[ $(q nodes "$node2[\"status\"][\"rdm\"]") == True ]] || fail "node 2 is not shown RDM capable"
[[ $(q nodes "$node2[\"status\"][\"port_address_15bit\"]") == True ]] || fail "node 2's Status2"
[[ $(q nodes "[p[\"universe\"] for p in $node2[\"ports\"]]") == "[0, 1, 2, 3]" ]] || fail "node 2's universes"
[[ $(q nodes "[p[\"direction\"] for p in $node2[\"ports\"]]") == "['output', 'output', 'output', 'output']" ]] ||
  fail "node 2's port directions: $(q nodes "[p[\"direction\"] for p in $node2[\"ports\"]]")"
[[ $(q nodes "$node2[\"report\"]") =~ ^#000D\ \[[0-9]{4}\]\ DMX\ output\ short\ on\ port\ B$ ]] ||
  fail "node 2's report: $(q nodes "$node2[\"report\"]")"
# Exactly one port of node 2, B, says its output is shorted.
shorted=$(q nodes "[p['port'] for p in $node2['ports'] if p['good_output']['short_detected']]")
[[ $shorted == "[2]" ]] || fail "node 2's shorted ports: $shorted ($(q nodes "$node2['ports'][1]['good_output']"))"
ok "nodes: 3 nodes with MAC, names, ESTA, bind index, Status1-2, four outputs, node 2's shorted port B and report"

cli nodes-csv nodes --csv
expect_rc 0 "nodes --csv" nodes-csv
csv_of() {  # csv_of IP COLUMN: the field of that node's row, read as CSV
  python3 -c 'import csv,sys; rows=list(csv.DictReader(open(sys.argv[1]))); print(len(rows)); print([r[sys.argv[3]] for r in rows if r["ip"] == sys.argv[2]][0])' \
    "$e2e_work/nodes-csv.json" "$1" "$2"
}
[[ $(csv_of 192.0.2.3 short_name) == 3$'\n'"LUMIVANE sim 2" ]] || fail "nodes --csv: $(cat "$e2e_work/nodes-csv.json")"
[[ $(csv_of 192.0.2.3 port2_good_output) == *short_detected* && $(csv_of 192.0.2.3 port1_good_output) != *short_detected* ]] ||
  fail "nodes --csv does not show node 2's shorted port B: $(csv_of 192.0.2.3 port2_good_output)"
[[ $(csv_of 192.0.2.2 port4_universe) == 3$'\n'3 ]] || fail "nodes --csv: node 1's port 4 universe"
ok "nodes --csv: a header and 3 rows, one port per column group"

# ---- locate on, mute, off: the next list shows each
for step in "on locate" "mute mute" "off normal"; do
  read -r mode shown <<<"$step"
  sim_from=$(($(sim_lines sim) + 1))
  cli "locate-$mode" locate 192.0.2.3 "$mode"
  expect_rc 0 "locate $mode" "locate-$mode"
  cli "after-$mode" nodes --json
  [[ $(q "after-$mode" "$node2[\"status\"][\"indicators\"]") == "$shown" ]] ||
    fail "after locate $mode node 2 shows $(q "after-$mode" "$node2[\"status\"][\"indicators\"]")"
  [[ $(q "after-$mode" '[n for n in d if n["ip"] == "192.0.2.2"][0]["status"]["indicators"]') == normal ]] ||
    fail "locate $mode changed node 1 too"
done
assert_count "$(sim_file sim)" "node 2: indicators normal -> locate" 1 "locate on"
assert_count "$(sim_file sim)" "node 2: indicators locate -> mute" 1 "locate mute"
assert_count "$(sim_file sim)" "node 2: indicators mute -> normal" 1 "locate off"
assert_no_line "$(sim_file sim)" "node 2: universe A 0 -> 127" "locate reprogrammed node 2"
ok "locate on, mute and off reach node 2 alone and show in its next ArtPollReply"

# ---- rdm discover: 253 fixtures, node 1's in two standard ArtTodData
sim_from=$(($(sim_lines sim) + 1))
cli discover rdm discover --json
expect_rc 0 "rdm discover" discover
[[ $(q discover 'len(d)') == 253 ]] || fail "rdm discover lists $(q discover 'len(d)') devices, expected 253"
[[ $(q discover 'len({x["uid"] for x in d if x["node"] == "192.0.2.2"})') == 250 ]] ||
  fail "node 1's fixtures: $(q discover 'len([x for x in d if x["node"] == "192.0.2.2"])')"
[[ $(q discover '[x["uid"] for x in d if x["node"] == "192.0.2.3"]') == "['4c56:00020001', '4c56:00020002', '4c56:00020003']" ]] ||
  fail "node 2's fixtures: $(q discover '[x["uid"] for x in d if x["node"] == "192.0.2.3"]')"
[[ $(q discover 'sorted({x["universe"] for x in d})') == "[0]" ]] || fail "universes of the devices"
grep -q "node 1 192.0.2.2: ArtTodRequest from 192.0.2.1 universe 0 (port A) -> ArtTodData, 250 UIDs in 2 packets (no trailer)" \
  <(sim_lines_from sim "$sim_from") || fail "node 1 was not asked with ArtTodRequest"
cli discover-csv rdm discover --csv
head -n 1 "$e2e_work/discover-csv.json" | grep -q '^uid,universe,node' || fail "rdm discover --csv header: $(head -n 1 "$e2e_work/discover-csv.json")"
(($(wc -l <"$e2e_work/discover-csv.json") == 254)) || fail "rdm discover --csv: $(wc -l <"$e2e_work/discover-csv.json") lines"
ok "rdm discover: 253 devices, node 1's 250 from two standard ArtTodData; --csv has a header and 253 rows"

# ---- rdm info of fixture 1: every section
cli info rdm info 4c56:00010001 --json
expect_rc 0 "rdm info" info
[[ $(q info 'd["label"]') == "Fixture 1" && $(q info 'd["manufacturer"]') == KORVELAN &&
  $(q info 'd["model"]') == "LUMIVANE sim par" && $(q info 'd["software_version"]') == "LUMIVANE sim 1.0.35" ]] ||
  fail "rdm info texts: $(q info '[d["label"], d["manufacturer"], d["model"], d["software_version"]]')"
[[ $(q info 'd["device_info"]["sensor_count"]') == 2 && $(q info 'd["device_info"]["footprint"]') == 12 ]] ||
  fail "rdm info DEVICE_INFO: $(q info 'd["device_info"]')"
[[ $(q info 'sorted(d["supported_parameters"])') == "[32, 48, 128, 129, 130, 224, 225, 512, 513, 1024, 1025]" ]] ||
  fail "supported parameters: $(q info 'd["supported_parameters"]')"
[[ $(q info '[(s["number"], s["name"], s["value"], s["lowest"], s["highest"], s["recorded"]) for s in d["sensors"]]') == \
  "[(0, 'Lamp temperature', 41, 18, 48, 39), (1, 'Supply voltage', 230, None, None, None)]" ]] ||
  fail "sensors: $(q info 'd["sensors"]')"
[[ $(q info '[(s["range"], s["normal"]) for s in d["sensors"]]') == "[([-40, 150], [10, 80]), ([0, 300], [200, 250])]" ]] ||
  fail "sensor ranges: $(q info 'd["sensors"]')"
[[ $(q info '[(m["type"], m["id"], m["data1"], m["data2"]) for m in d["status_messages"]]') == \
  "[('warning', 33, 0, 85), ('advisory', 17, 0, 0)]" ]] || fail "status messages: $(q info 'd["status_messages"]')"
[[ $(q info 'd["device_hours"]') == 1201 && $(q info 'd["lamp_hours"]') == 301 ]] ||
  fail "hours: $(q info '[d.get("device_hours"), d.get("lamp_hours")]')"
grep -qxF "node 1: fixture 4C56:00010001 2 status messages read and cleared" "$(sim_file sim)" ||
  fail "rdm info did not read the status messages off the fixture"
ok "rdm info: labels, software version, DEVICE_INFO, 11 parameters, both sensors (extremes only where kept), 2 status messages, hours"

# ---- rdm info of fixture 2, which answers ACK_TIMER first to everything
cli timer rdm info 4c56:00010002 --json
expect_rc 0 "rdm info of the ACK_TIMER fixture" timer
[[ $(q timer 'd["label"]') == "Fixture 2" && $(q timer 'd["device_info"]["start_address"]') == 13 &&
  $(q timer 'd["device_hours"]') == 1202 ]] || fail "rdm info through ACK_TIMER: $(cat "$e2e_work/timer.json")"
grep -qE ': ArtRdm from 192.0.2.1 universe 0 \(port A\) to 4C56:00010002: GET QUEUED_MESSAGE -> ACK DEVICE_INFO \(ack-timer-first\)$' \
  "$(sim_file sim)" || fail "rdm info did not fetch fixture 2's DEVICE_INFO with QUEUED_MESSAGE"
ok "rdm info of the ACK_TIMER fixture waits out each timer and fetches the answers with QUEUED_MESSAGE"

# ---- rdm info of fixture 3, whose answers longer than 8 bytes come in ACK_OVERFLOW parts
cli overflow rdm info 4c56:00010003 --json
expect_rc 0 "rdm info of the ACK_OVERFLOW fixture" overflow
[[ $(q overflow 'd["label"]') == "Fixture 3" && $(q overflow 'd["software_version"]') == "LUMIVANE sim 1.0.35" &&
  $(q overflow 'len(d["supported_parameters"])') == 11 && $(q overflow 'd["device_info"]["start_address"]') == 25 &&
  $(q overflow '[s["name"] for s in d["sensors"]]') == "['Lamp temperature', 'Supply voltage']" ]] ||
  fail "rdm info through ACK_OVERFLOW: $(cat "$e2e_work/overflow.json")"
grep -qF 'to 4C56:00010003: GET SUPPORTED_PARAMETERS -> ACK_OVERFLOW (ack-overflow)' "$(sim_file sim)" ||
  fail "fixture 3 sent no ACK_OVERFLOW part"
ok "rdm info of the ACK_OVERFLOW fixture joins the parts of each answer"

# ---- rdm set, then a NACK
sim_from=$(($(sim_lines sim) + 1))
cli set rdm set 4c56:00020001 dmx_start_address 100
expect_rc 0 "rdm set" set
cli label rdm set 4c56:00020001 device_label "Truss left"
expect_rc 0 "rdm set device_label" label
cli nack rdm set 4c56:00020001 dmx_start_address 600
expect_rc 1 "rdm set 600" nack
[[ $(cat "$e2e_work/nack.err") == "lumivane-cli: NACK reason 0x0006 (data out of range)" ]] ||
  fail "the NACK's line: $(cat "$e2e_work/nack.err")"
cli get rdm get 4c56:00020001 dmx_start_address
[[ $rc == 0 && $(cat "$e2e_work/get.json") == 100 ]] || fail "rdm get after set: $(cat "$e2e_work/get.json")"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/set.sim"
assert_count "$e2e_work/set.sim" "node 2: fixture 4C56:00020001 DMX start address 1 -> 100" 1 "rdm set"
assert_count "$e2e_work/set.sim" 'node 2: fixture 4C56:00020001 label "Fixture 251" -> "Truss left"' 1 "rdm set label"
ok "rdm set changes the start address and the label; 600 is refused with NACK reason 0x0006 (data out of range)"

# ---- the same nodes with this product's trailer after each block; --flush asks with ArtTodControl
sim_stop sim
sim_start sim2 --in-node-ns --nodes 3 --first-ip 192.0.2.2 --reply-delay 20 --node-fixtures 1=250 \
  --node-fixtures 2=3 --node-fixtures 3=0
for how in "" --flush; do
  name=discover-trailer${how}
  sim_from=$(($(sim_lines sim2) + 1))
  cli "$name" rdm discover $how --json
  expect_rc 0 "rdm discover $how with the trailer" "$name"
  [[ $(q "$name" 'len({x["uid"] for x in d})') == 253 ]] ||
    fail "rdm discover $how lists $(q "$name" 'len(d)') devices from nodes with the trailer"
  request=ArtTodRequest
  [[ -z $how ]] || request=ArtTodControl
  grep -q "node 1 192.0.2.2: $request from 192.0.2.1 universe 0 (port A) -> ArtTodData, 250 UIDs in 2 packets$" \
    <(sim_lines_from sim2 "$sim_from") || fail "rdm discover $how did not ask node 1 with $request"
done
ok "rdm discover and rdm discover --flush take the 253 devices from ArtTodData with the trailer too"
sim_stop sim2
