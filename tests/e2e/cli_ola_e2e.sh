#!/usr/bin/env bash
# lumivane-cli against OLA's olad, an outside Art-Net node whose dummy RDM responders sit behind its
# Art-Net input universe (tests/e2e/ola_lib.sh): nodes lists it, rdm discover finds every responder
# OLA's own tools find, rdm info reads the sensor device's sensors and the ACK_TIMER device, rdm
# identify waits out that device's ACK_TIMER, rdm set changes what OLA's tools then read, and an
# out-of-range value and an unsupported parameter are refused with their NACK reasons.
#
# Usage: cli_ola_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim (lumivane-cli lies beside them)
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"
source "$E2E_LIB_DIR/ola_lib.sh"
cli=$(dirname "$e2e_headless")/lumivane-cli
[[ -x $cli ]] || fail "no lumivane-cli beside $e2e_headless"
ola_start

cli() {
  local name=$1
  shift
  rc=0
  timeout -k 2 60 "$cli" --interface "$OLA_TOOL_IP" "$@" >"$e2e_work/$name.json" 2>"$e2e_work/$name.err" || rc=$?
}
q() { python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); print(eval(sys.argv[2]))' "$e2e_work/$1.json" "$2"; }
expect_rc() { ((rc == $1)) || fail "$2: exit $rc, expected $1; stderr: $(cat "$e2e_work/$3.err")"; }

ola_uids >"$e2e_work/ola.uids"
sensor_uid=7a70:ffffff05 ack_timer_uid=7a70:ffffff03 dummy_uid=7a70:ffffff00
for uid in $sensor_uid $ack_timer_uid $dummy_uid; do
  grep -qx "$uid" "$e2e_work/ola.uids" || fail "OLA lists no $uid:"$'\n'"$(cat "$e2e_work/ola.uids")"
done
[[ $(ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid $sensor_uid device_label) == "Sensor Device" ]] ||
  fail "OLA's $sensor_uid is not its sensor device"
[[ $(ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid $ack_timer_uid device_label) == "Ack Timer Responder" ]] ||
  fail "OLA's $ack_timer_uid is not its ACK_TIMER device"

# ---- nodes: olad answers with a broadcast ArtPollReply, bind index 0
cli nodes nodes --json
expect_rc 0 "nodes" nodes
[[ $(q nodes 'len(d)') == 1 ]] || fail "nodes lists $(q nodes 'len(d)') nodes: $(cat "$e2e_work/nodes.json")"
[[ $(q nodes 'd[0]["ip"]') == "$OLA_NODE_IP" && $(q nodes 'd[0]["short_name"]') == "OLA peer" &&
  $(q nodes 'd[0]["long_name"]') == "OLA peer of the LUMIVANE tests" ]] || fail "olad's names: $(cat "$e2e_work/nodes.json")"
[[ $(q nodes 'd[0]["esta"]') == $((0x7A70)) && $(q nodes 'd[0]["bind_index"]') == 0 ]] ||
  fail "olad's ESTA code and bind index: $(q nodes '[d[0]["esta"], d[0]["bind_index"]]')"
[[ $(q nodes 'd[0]["ports"][0]["universe"]') == "$OLA_UNIVERSE" && $(q nodes 'd[0]["status"]["rdm"]') == True ]] ||
  fail "olad's first port: $(q nodes 'd[0]["ports"][0]')"
ok "nodes: olad at $OLA_NODE_IP, its names, ESTA 0x7A70, bind index 0, universe $OLA_UNIVERSE on port 1, RDM capable"

# ---- rdm discover: the same responders as OLA's own tools
cli discover rdm discover --json
expect_rc 0 "rdm discover" discover
[[ $(q discover '"\n".join(sorted(x["uid"] for x in d))') == "$(cat "$e2e_work/ola.uids")" ]] ||
  fail "rdm discover lists"$'\n'"$(q discover '"\n".join(sorted(x["uid"] for x in d))')"$'\n'"OLA lists"$'\n'"$(cat "$e2e_work/ola.uids")"
[[ $(q discover 'sorted({(x["universe"], x["node"]) for x in d})') == "[($OLA_UNIVERSE, '$OLA_NODE_IP')]" ]] ||
  fail "rdm discover's universes and nodes: $(q discover 'sorted({(x["universe"], x["node"]) for x in d})')"
ok "rdm discover: the $(wc -l <"$e2e_work/ola.uids") responders OLA's tools list, on universe $OLA_UNIVERSE of $OLA_NODE_IP"

# ---- rdm info: the sensor device and the ACK_TIMER device
cli sensors rdm info $sensor_uid --json
expect_rc 0 "rdm info of the sensor device" sensors
ola_sensors=$(ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid $sensor_uid device_info | sed -nE 's/^Sensor Count: //p')
[[ $(q sensors 'len(d["sensors"])') == "$ola_sensors" && $(q sensors 'd["device_info"]["sensor_count"]') == "$ola_sensors" ]] ||
  fail "rdm info shows $(q sensors 'len(d["sensors"])') sensors, OLA says $ola_sensors"
first_name=$(ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid $sensor_uid sensor_definition 0 | sed -nE 's/^Name: //p')
[[ -n $first_name && $(q sensors 'd["sensors"][0]["name"]') == "$first_name" ]] ||
  fail "sensor 0 is '$(q sensors 'd["sensors"][0]["name"]')', OLA calls it '$first_name'"
[[ $(q sensors 'd["label"]') == "Sensor Device" && $(q sensors 'd["software_version"]') != "" ]] ||
  fail "rdm info of the sensor device: $(cat "$e2e_work/sensors.json")"
cli timer rdm info $ack_timer_uid --json
expect_rc 0 "rdm info of the ACK_TIMER device" timer
[[ $(q timer 'd["label"]') == "Ack Timer Responder" ]] || fail "rdm info of the ACK_TIMER device: $(cat "$e2e_work/timer.json")"
ok "rdm info: the sensor device's $ola_sensors sensors ('$first_name' first), the ACK_TIMER device"

# ---- rdm identify through the ACK_TIMER device's timer, checked with OLA's tools
cli identify rdm identify $ack_timer_uid on
expect_rc 0 "rdm identify on" identify
# olad logs each RDM request it takes: the identify answered with ACK_TIMER, then QUEUED_MESSAGE.
grep -qE "RDM request to $ack_timer_uid, SD: 0, CC 0x20, TN [0-9]+, PID 0x0020" "$e2e_work/olad.err" ||
  fail "rdm identify did not fetch the ACK_TIMER device's answer with QUEUED_MESSAGE"
ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid $ack_timer_uid identify_device | grep -qx 'Identify State: true' ||
  fail "the ACK_TIMER device is not identifying after rdm identify on"
cli identify-off rdm identify $ack_timer_uid off
expect_rc 0 "rdm identify off" identify-off
ok "rdm identify on and off reach the ACK_TIMER device through its ACK_TIMER answers"

# ---- rdm set, then NACKs
cli set rdm set $dummy_uid dmx_start_address 10
expect_rc 0 "rdm set dmx_start_address" set
ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid $dummy_uid dmx_start_address | grep -qx 'DMX Address: 10' ||
  fail "OLA's tools read $(ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid $dummy_uid dmx_start_address) after rdm set"
cli range rdm set $dummy_uid dmx_start_address 600
expect_rc 1 "rdm set 600" range
[[ $(cat "$e2e_work/range.err") == "lumivane-cli: NACK reason 0x0006 (data out of range)" ]] ||
  fail "an out-of-range start address: $(cat "$e2e_work/range.err")"
cli unknown rdm get $ack_timer_uid lamp_hours
expect_rc 1 "rdm get lamp_hours" unknown
[[ $(cat "$e2e_work/unknown.err") == "lumivane-cli: NACK reason 0x0000 (unknown PID)" ]] ||
  fail "an unsupported parameter: $(cat "$e2e_work/unknown.err")"
ok "rdm set changes the start address OLA then reads; 600 gets NACK 0x0006, LAMP_HOURS NACK 0x0000"

ola_stop
