#!/usr/bin/env bash
# OLA's olad as an outside Art-Net node, proved before the tool is tried against it: OLA's own tools
# find its dummy RDM responders (a sensor device and an ACK_TIMER device among them), and a hand-written
# controller on the veth pair captures what olad sends on the wire: its ArtPollReply, the ArtTodData of
# the patched input universe (a standard one, with no trailer), and ArtRdm answers to GET requests.
# olad runs in a namespace of its own, as an unprivileged user, with only its Art-Net and Dummy plugins.
#
# Usage: ola_peer_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"
source "$E2E_LIB_DIR/ola_lib.sh"
ola_start

peer() { python3 "$E2E_LIB_DIR/artnet_peer.py" "$@"; }

# ---- olad runs confined: as the unprivileged user, in its own namespace, not even in the scenario's
for pid in $(pgrep -x olad); do
  [[ $(readlink "/proc/$pid/ns/net" 2>/dev/null) != "$(readlink /proc/self/ns/net)" ]] ||
    fail "an olad (pid $pid) runs in the scenario's own namespace"
done
olad_pid=$e2e_olad_child
[[ $(stat -L -c %i "/proc/$olad_pid/ns/net") == $(stat -L -c %i "/run/netns/$E2E_OLA_NS") ]] ||
  fail "olad is not in its own namespace"
[[ $(stat -c %U "/proc/$olad_pid") == "$E2E_OLA_USER" ]] || fail "olad does not run as $E2E_OLA_USER"
ok "olad runs as $E2E_OLA_USER in its own network namespace"

# ---- OLA's own view of its responders
uids=$(ola_uids)
(($(wc -l <<<"$uids") >= 5)) || fail "ola_rdm_discover found too few responders:"$'\n'"$uids"
# ola_rdm_get prints a label as it stands, alone on its line.
label_of() { ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid "$1" device_label; }
sensor_uid= ack_timer_uid=
for uid in $uids; do
  case $(label_of "$uid") in
    "Sensor Device") sensor_uid=$uid ;;
    "Ack Timer Responder") ack_timer_uid=$uid ;;
  esac
done
[[ -n $sensor_uid && -n $ack_timer_uid ]] ||
  fail "no sensor device or no ACK_TIMER device among OLA's responders:"$'\n'"$uids"
sensors=$(ola_run ola_rdm_get -u "$OLA_UNIVERSE" --uid "$sensor_uid" device_info | sed -nE 's/^Sensor Count: //p')
((sensors >= 1)) || fail "OLA's sensor device reports $sensors sensors"
ok "OLA's tools list $(wc -l <<<"$uids") responders; sensor device $sensor_uid ($sensors sensors), ACK_TIMER device $ack_timer_uid"

# ---- what olad sends: ArtPollReply to a broadcast poll
peer --to "$OLA_BROADCAST" --hex poll >"$e2e_work/poll.out"
reply=$(grep '^pollreply from=198.51.100.2 ' "$e2e_work/poll.out") || fail "olad sent no ArtPollReply"
for field in "size=239" "ip=$OLA_NODE_IP" "short='OLA peer'" "long='OLA peer of the LUMIVANE tests'"; do
  grep -qF " $field " <<<"$reply" || fail "olad's ArtPollReply lacks $field: $reply"
done
# Its input port 0 (the node's first output, in Art-Net's words) carries the patched universe.
grep -qE " swout=0${OLA_UNIVERSE}" <<<"$reply" || fail "olad's ArtPollReply does not show universe $OLA_UNIVERSE: $reply"
status1=$(sed -nE 's/.* status1=0x([0-9a-f]{2}) .*/\1/p' <<<"$reply")
(((0x$status1 & 0x02) != 0)) || fail "olad's Status1 0x$status1 does not say RDM capable"
ok "olad's ArtPollReply: 239 bytes, its names, universe $OLA_UNIVERSE on port 1, RDM capable"

# ---- ArtTodData for the patched universe: every responder OLA's tools listed, no trailer
peer --to "$OLA_NODE_IP" --hex tod-request --port-address "$OLA_UNIVERSE" >"$e2e_work/tod.out"
tod=$(grep '^toddata from=198.51.100.2 ' "$e2e_work/tod.out") || fail "olad sent no ArtTodData"
(($(wc -l <<<"$tod") == 1)) || fail "olad sent more than one ArtTodData for $(wc -l <<<"$uids") UIDs: $tod"
grep -qF " portaddress=$OLA_UNIVERSE " <<<"$tod" || fail "ArtTodData for another Port-Address: $tod"
grep -qF " total=$(wc -l <<<"$uids") " <<<"$tod" || fail "ArtTodData's UidTotal differs from OLA's list: $tod"
grep -qF " after_uids=0 " <<<"$tod" || fail "olad's ArtTodData carries bytes after its UIDs: $tod"
tod_uids=$(sed -nE 's/.* uids=([^ ]*).*/\1/p' <<<"$tod" | tr , '\n' | sort)
[[ $tod_uids == "$uids" ]] || fail "ArtTodData lists"$'\n'"$tod_uids"$'\n'"OLA's tools list"$'\n'"$uids"
ok "olad's ArtTodData: $(wc -l <<<"$uids") UIDs in one block, no trailer, the same UIDs as OLA's tools"

# ---- ArtRdm: GET DEVICE_LABEL of the sensor device, and a NACK for a PID it does not support
peer --to "$OLA_NODE_IP" rdm --port-address "$OLA_UNIVERSE" --uid "$sensor_uid" --pid 0x0082 --transaction 5 \
  >"$e2e_work/rdm.out"
answer=$(grep '^rdm from=198.51.100.2 ' "$e2e_work/rdm.out") || fail "olad did not answer the ArtRdm"
label_hex=$(printf 'Sensor Device' | od -An -tx1 | tr -d ' \n')
for field in "src=$sensor_uid" "tn=5" "response=ACK" "cc=0x21" "pid=0x0082" "data=$label_hex" "checksum=ok" \
  "to=$OLA_TOOL_IP"; do
  grep -qF " $field" <<<"$answer" || fail "olad's ArtRdm answer lacks $field: $answer"
done
peer --to "$OLA_NODE_IP" rdm --port-address "$OLA_UNIVERSE" --uid "$sensor_uid" --pid 0x0401 >"$e2e_work/nack.out"
grep -qE '^rdm .* response=NACK .* pid=0x0401 pdl=2 data=0000 checksum=ok' "$e2e_work/nack.out" ||
  fail "olad did not NACK (unknown PID) a GET LAMP_HOURS:"$'\n'"$(cat "$e2e_work/nack.out")"
ok "olad answers ArtRdm unicast from the responder's UID; an unsupported PID gets NACK 0x0000"

ola_stop
