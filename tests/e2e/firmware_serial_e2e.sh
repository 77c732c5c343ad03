#!/usr/bin/env bash
# The serial link, with --service, against the simulated device on a pseudo-terminal named with
# --serial-port: a read shows the device's settings and version, a write and a factory reset change
# them as the device reports, and an upgrade from a .wd file ends with the device's CRC ok line. The
# device end stays open in the simulator while the tool opens and closes it for every exchange.
#
# Usage: firmware_serial_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

sim_start dev --serial
dev_out=$(sim_file dev)
device=$(sed -nE 's/^ready: serial device ([^,]+), .*/\1/p' "$dev_out")
[[ -c $device ]] || fail "the simulator's ready line names no device: $(head -n 1 "$dev_out")"
e2e_tool_args=(--service --serial-port "$device")
tool_start

tool_do "page TabSheet5" "dump ComboBoxPort"
entry=$(dump_item_texts "$(dump_of ComboBoxPort)" | grep -nxF -- "$device" | cut -d: -f1)
[[ -n $entry ]] || fail "the port list does not hold $device: $(dump_of ComboBoxPort)"
tool_do "select ComboBoxPort $((entry - 1))"

# ---- read
start=$(($(tool_lines) + 1))
tool_do "paste Edit_MYIP 9.9.9.9" "click SpeedButtonReadIP" "wait 400"
log=$(tool_log_from "$start")
for line in "串口$device" "初始化成功" "->Send length:46 CMD:0x20 PID:0x8685" "<-Receive length:47 CMD:0x21 PID:0x8685" \
  "<-设备版本V1.0.3.5"; do
  grep -qxF -- "$line" <<<"$log" || fail "the read did not log '$line':"$'\n'"$log"
done
tool_dump Edit_MYIP 2.168.1.168 "after 读IP信息 the page shows the device's address"
assert_line "$dev_out" "device: settings read: IP 2.168.1.168, mask 255.0.0.0, gateway 2.0.0.1, universe 0, static" \
  "the device answers the read"
ok "读IP信息: the device's settings and version V1.0.3.5 on the page"

# ---- write, then a read shows what the device stored
tool_do "paste Edit_MYIP 10.0.0.7" "paste Edit_MYMASK 255.255.0.0" "paste Edit_MYGW 10.0.0.1" \
  "paste Edit_Myuniverse 300" "select ComboBoxIP 1" "click SpeedButtonWriteIP" "wait 400"
written="IP 10.0.0.7, mask 255.255.0.0, gateway 10.0.0.1, universe 300, DHCP"
assert_line "$dev_out" "device: settings written: $written" "the device stores the write"
tool_do "paste Edit_MYIP 1.1.1.1" "paste Edit_Myuniverse 5" "click SpeedButtonReadIP" "wait 400"
tool_dump Edit_MYIP 10.0.0.7 "a read after the write"
tool_dump Edit_Myuniverse 300 "a read after the write"
ok "写IP信息: the device stores $written, and a read shows it"

# ---- factory reset
tool_do "click SpeedButton14" "wait 400"
assert_line "$dev_out" "device: factory reset: IP 2.168.1.168, mask 255.0.0.0, gateway 2.0.0.1, universe 0, static" \
  "the device takes the factory reset"
ok "恢复出厂IP: the device is back at its defaults"

# ---- upgrade from a .wd file, scrambled here with the key stream of the devices
image=$e2e_work/LUMIVANE.wd
python3 - "$image" <<'PY'
import random, sys
random.seed(11)
plain = bytes(random.randrange(256) for _ in range(4096))
key, out = 0xA7, bytearray()
for b in plain:
    out.append(b ^ key)
    key = (key * key + key // 2) & 0xFF
open(sys.argv[1], "wb").write(out)
PY
start=$(($(tool_lines) + 1))
tool_do "answer-open $image" "click SpeedButton15" "click SpeedButton12" "wait 600"
assert_line "$dev_out" "device: boot loader started" "the marker starts the boot loader"
tool_do "click SpeedButton13" "wait 2000"
log=$(tool_log_from "$start")
for line in "KORVELAN格式文件.wd" "1 : Size: 4096 bytes" "初始化成功" "开始下载程序 长度:4096" "IAP在线升级下载完成"; do
  grep -qxF -- "$line" <<<"$log" || fail "the upgrade did not log '$line':"$'\n'"$log"
done
assert_line "$dev_out" "device: header: 4096 bytes in 17 blocks" "the device takes the header"
assert_line "$dev_out" "device: firmware 4096 bytes, CRC ok" "the device takes the image"
assert_no_errors "the serial link"
ok "upgrade from a .wd file: the device reports firmware 4096 bytes, CRC ok"

tool_quit
sim_stop dev
