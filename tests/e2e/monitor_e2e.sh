#!/usr/bin/env bash
# The "VIEW" page against simulated streams over a veth pair: the grid shows the watched universe and
# nothing of the others, and a recording (service mode) of a 3-universe stream holds every frame sent,
# in order, with correct checksums, read back here by a small reader of the file; a recording onto a
# disk that fills ends on its last whole record.
#
# Usage: monitor_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

make_node_link 3
# Universe 1: the ramp, 512 slots, from 192.0.2.2. Universes 2..4: short frames of 24 slots from 192.0.2.3.
sim_start full --in-node-ns --nodes 1 --first-ip 192.0.2.2 --dmx-send 1 --dmx-rate 20 --dmx-pattern ramp
sim_start short --in-node-ns --nodes 1 --first-ip 192.0.2.3 --dmx-send 2-4 --dmx-rate 20 --dmx-length 24 \
  --dmx-pattern ramp
e2e_tool_args=(--service)
tool_start 0

# grid_cell COLUMN ROW: the text of a cell in the last dump of the grid.
grid_cell() {
  python3 -c 'import sys; rows = sys.argv[1].split(" /"); print(rows[int(sys.argv[3])].split(" ")[1:][int(sys.argv[2])])' \
    "$(dump_of StringGrid)" "$1" "$2"
}
# The senders of the "Receive from IP" lines from line $1 of the tool's output on, one a line, counted.
shown_senders_from() {
  tool_log_from "$1" | sed -nE 's/^Receive from IP([0-9.]+) OpDmx:[0-9]+$/\1/p' | sort | uniq -c | awk '{print $2 "=" $1}'
}

# ---- watching universe 1: the full ramp from 192.0.2.2 only.
from=$(($(tool_lines) + 1))
tool_do "page VIEW" "paste Edit_viewuni 1" "wait 1000" "dump StringGrid"
senders=$(shown_senders_from "$from")
[[ $senders =~ ^192\.0\.2\.2=([0-9]+)$ ]] || fail "universe 1 watched: lines from '$senders', expected 192.0.2.2 only"
((BASH_REMATCH[1] >= 10 && BASH_REMATCH[1] <= 30)) || fail "universe 1 at 20 Hz for 1 s: ${BASH_REMATCH[1]} frames shown"
[[ $(grid_cell 1 1) == 1 && $(grid_cell 1 2) == 17 && $(grid_cell 9 2) == 25 && $(grid_cell 15 32) == 255 ]] ||
  fail "universe 1 watched: the grid does not show the ramp (ch1 $(grid_cell 1 1), ch25 $(grid_cell 9 2))"
ok "universe 1 watched: ${BASH_REMATCH[1]} frames shown, all from 192.0.2.2, the grid shows the full ramp"

# ---- watching universe 3: 24 slots from 192.0.2.3, zero past them.
from=$(($(tool_lines) + 1))
tool_do "paste Edit_viewuni 3" "wait 1000" "dump StringGrid"
senders=$(shown_senders_from "$from")
[[ $senders =~ ^192\.0\.2\.3=([0-9]+)$ ]] || fail "universe 3 watched: lines from '$senders', expected 192.0.2.3 only"
[[ $(grid_cell 8 2) == 24 && $(grid_cell 9 2) == 0 && $(grid_cell 15 32) == 0 ]] ||
  fail "universe 3 watched: ch24 $(grid_cell 8 2), ch25 $(grid_cell 9 2), ch511 $(grid_cell 15 32); expected 24, 0, 0"
ok "universe 3 watched: only 192.0.2.3's frames, 24 levels and zero past them"

# ---- a universe nobody sends: nothing shown, the grid keeps what it had.
from=$(($(tool_lines) + 1))
tool_do "paste Edit_viewuni 9" "wait 500"
[[ -z $(shown_senders_from "$from") ]] || fail "universe 9 watched: frames were shown"
ok "universe 9 watched: nothing shown"
sim_stop full
sim_stop short

# ---- recording a 3-universe stream of 40 frames each. The tool handles datagrams only while it waits:
# a wait first lets the frames of the streams just stopped pass before the recording starts.
tool_do "wait 300"
from=$(($(tool_lines) + 1))
tool_do "click SpeedButton23"
assert_line <(tool_log_from "$from") "DMX文件录制中。。。" "the recording starts"
sim_start rec --in-node-ns --nodes 1 --first-ip 192.0.2.4 --dmx-send 5-7 --dmx-rate 25 --dmx-frames 40 \
  --dmx-pattern moving
wait_for 20 grep -q '; done$' "$(sim_file rec)" || fail "the recorded stream did not end"
tool_do "wait 500" "click SpeedButton23"
assert_line <(tool_log_from "$from") "录制文件已保存 korvelan.dmx1" "the recording stops"
sent=$(sed -nE 's/^dmx stream: ([0-9]+) ArtDmx frames sent.*/\1/p' "$(sim_file rec)")
[[ $sent == 120 ]] || fail "the stream sent $sent frames, expected 120"

python3 - "$e2e_work/ready/korvelan.dmx" <<'PY' || fail "the recording does not hold the stream"
import sys
data = open(sys.argv[1], "rb").read()
assert len(data) % 518 == 0, f"{len(data)} bytes is no whole number of records"
records = [data[i:i + 518] for i in range(0, len(data), 518)]
from collections import Counter
universes = Counter((r[2] << 8 | r[3], r[0]) for r in records if (r[2] << 8 | r[3]) not in (5, 6, 7))
assert len(records) == 120, f"{len(records)} records, expected 120; (universe, sequence) not of the stream: {universes}"
next_frame = {5: 0, 6: 0, 7: 0}
for n, r in enumerate(records):
    universe = r[2] << 8 | r[3]
    assert universe in next_frame, f"record {n}: universe {universe}"
    k = next_frame[universe]
    assert r[0] == k % 255 + 1, f"record {n}: sequence {r[0]} where {k % 255 + 1} was due (universe {universe})"
    assert r[1] == (30 + sum(r[6:])) % 256, f"record {n}: checksum {r[1]}"
    assert r[4:6] == b"\x02\x00", f"record {n}: length bytes {r[4:6].hex()}"
    expected = bytes((s + 1 + k) & 255 for s in range(512))
    assert r[6:] == expected, f"record {n}: levels are not frame {k} of the moving ramp"
    next_frame[universe] = k + 1
assert next_frame == {5: 40, 6: 40, 7: 40}, next_frame
print("recording holds", len(records), "frames in order")
PY
ok "recording of universes 5..7: all 120 frames sent, in order, checksums right"

assert_no_errors "monitor"

# ---- recording onto a disk that fills: 65,536 bytes hold 126 records of 518 and 268 bytes of a 127th.
# The file ends on its last whole record, the error is shown once, and the button keeps its state until
# the user's stop, which only closes the file.
full_disk=$e2e_work/full-disk
mkdir "$full_disk"
mount -t tmpfs -o size=64k tmpfs "$full_disk" || fail "cannot mount a 64 KiB tmpfs in the test's namespace"
rm -f "$e2e_work/ready/korvelan.dmx"
ln -s "$full_disk/korvelan.dmx" "$e2e_work/ready/korvelan.dmx"
tool_do "wait 300"
from=$(($(tool_lines) + 1))
tool_do "click SpeedButton23"
sim_start recfull --in-node-ns --nodes 1 --first-ip 192.0.2.2 --dmx-send 5 --dmx-rate 25 --dmx-frames 150 \
  --dmx-pattern moving
wait_for 30 grep -q '; done$' "$(sim_file recfull)" || fail "the stream onto the full disk did not end"
tool_do "wait 500"
tool_dump SpeedButton23 "停止" "after the failed write the record button"
tool_do "click SpeedButton23"
log=$(tool_log_from "$from")
[[ $(grep -c 'No space left on device$' <<<"$log") == 1 ]] ||
  fail "the full disk is not said once:"$'\n'"$log"
grep -qxF "录制文件已保存 korvelan.dmx1" <<<"$log" || fail "the stop is not said:"$'\n'"$log"
grep -qxF "不完整：126 条完整记录" <<<"$log" || fail "the whole records are not counted:"$'\n'"$log"
size=$(stat -c %s "$full_disk/korvelan.dmx")
[[ $size == $((126 * 518)) ]] || fail "the recording on the full disk is $size bytes, not 126 whole records"
[[ $(grep -c '^error: ' "$e2e_work/tool.err") == 1 ]] || fail "the failed write is not shown once: $(grep '^error: ' "$e2e_work/tool.err")"
ok "recording onto a full 64 KiB disk: 126 whole records kept, the error shown once, stopped by the user"

tool_quit
sim_stop rec
sim_stop recfull
umount "$full_disk"
echo "PASS: monitor and recording"
