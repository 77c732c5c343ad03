#!/usr/bin/env bash
# Saves that survive a kill: the headless runner saves a file over and over and is killed with SIGKILL
# at a random moment, again and again (LUMIVANE_KILLS times per file, 50 by default); after each kill
# the file must read back whole: one complete version, old or new, never a mixture or a stub. Then a
# fresh start must run without a complaint. One case per file the program writes: config.cfg, the show
# file korvelan.show, the patch list and a firmware image saved as .wd.
# Usage: kill_during_save_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
# shellcheck source=tests/e2e/lib.sh
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

kills=${LUMIVANE_KILLS:-50}
make_node_link 1  # a second interface beside loopback, so the interface choice has two values
ready=$e2e_work/ready
mkdir "$ready"
cp -a "$(dirname "$e2e_headless")/." "$ready/"
rm -f "$ready/config.cfg" "$ready/korvelan.show" "$ready/devices.patch"

# Each case: NAME_options (the runner's options), NAME_prepare, NAME_script (the lines that save over
# and over), NAME_whole (the check after a kill), NAME_file.
# ---- config.cfg: the interface choice, written on every pick.
config_options=()
config_prepare() { printf '[General]\r\nIP=0\r\n' >"$ready/config.cfg"; }
config_script() {
  local i
  for ((i = 0; i < 4000; i++)); do echo "select ComboBox_IP $((i % 2))"; done
}
config_whole() {
  local text
  text=$(od -An -c "$ready/config.cfg" | tr -s ' \n' ' ')
  [[ $text == ' [ G e n e r a l ] \r \n I P = 0 \r \n ' || $text == ' [ G e n e r a l ] \r \n I P = 1 \r \n ' ]]
}

# ---- korvelan.show: the scene list, 518 bytes a row, rows added and removed between saves.
show_options=()
show_prepare() { rm -f "$ready/korvelan.show"; }
show_script() {
  local i
  for ((i = 0; i < 1500; i++)); do
    echo "click SpeedButton_Add"
    echo "click SpeedButton22"
    ((i % 3 != 2)) || { echo "click SpeedButton_Delete"; echo "click SpeedButton_Delete"; }
  done
}
show_whole() {
  python3 - "$ready/korvelan.show" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
ok = len(data) > 0 and len(data) % 518 == 0 and all(
    data[r * 518] == (r + 1) % 256 and data[r * 518 + 1] == 0x1E for r in range(len(data) // 518))
sys.exit(0 if ok else 1)
PY
}
show_file() { echo "$ready/korvelan.show"; }

# ---- the patch list, saved from the patch window through its save dialog: a 32-bit count, then
# 14 bytes per device.
patch_options=()
patch_prepare() { rm -f "$ready/devices.patch"; }
patch_script() {
  local i
  echo "click ImageB"  # the picture that opens the patch window
  for ((i = 0; i < 3000; i++)); do
    echo "answer-save $ready/devices.patch"
    echo "click Form2.SpeedButton4"
  done
}
patch_whole() {
  python3 - "$ready/devices.patch" <<'PY'
import struct, sys
data = open(sys.argv[1], "rb").read()
ok = len(data) >= 4 and struct.unpack("<i", data[:4])[0] >= 0 and len(data) == 4 + 14 * struct.unpack("<i", data[:4])[0]
sys.exit(0 if ok else 1)
PY
}
patch_file() { echo "$ready/devices.patch"; }

# ---- a firmware image saved as .wd from the "USART" page (shown with --service): the loaded image's
# scrambled bytes, the same 64 KiB at every save.
wd_options=(--service)
wd_prepare() {
  rm -f "$ready/firmware.wd" "$e2e_work/firmware.wd.first"
  head -c 65536 /dev/urandom >"$ready/firmware.bin"
}
wd_script() {
  local i
  printf 'page TabSheet5\nanswer-open %s\nclick SpeedButton15\nclick SpeedButton12\n' "$ready/firmware.bin"
  for ((i = 0; i < 3000; i++)); do
    echo "answer-save $ready/firmware.wd"
    echo "click SavePatch"
  done
}
wd_whole() {
  [[ $(stat -c %s "$ready/firmware.wd") == 65536 ]] || return 1
  [[ -e $e2e_work/firmware.wd.first ]] || cp "$ready/firmware.wd" "$e2e_work/firmware.wd.first"
  cmp -s "$ready/firmware.wd" "$e2e_work/firmware.wd.first"
}
wd_file() { echo "$ready/firmware.wd"; }
config_file() { echo "$ready/config.cfg"; }

for case in config show patch wd; do
  "${case}_prepare"
  "${case}_script" >"$e2e_work/$case.script"
  file=$("${case}_file")
  options_name="${case}_options[@]"
  options=("${!options_name}")
  started_saving=0
  for ((k = 1; k <= kills; k++)); do
    (cd "$ready" && exec ./lumivane-headless "${options[@]}" "$e2e_work/$case.script" >"$e2e_work/$case.out" \
      2>"$e2e_work/$case.err") &
    pid=$!
    # Start-up takes some milliseconds; the kill falls anywhere in the first half second after it.
    sleep "0.$(printf '%03d' $((RANDOM % 500 + 20)))"
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    if [[ -e $file ]]; then
      started_saving=$((started_saving + 1))
      "${case}_whole" || fail "$case: after kill $k the file is not whole ($(stat -c %s "$file") bytes)"
    fi
    if grep -q '^error: ' "$e2e_work/$case.err"; then
      fail "$case: the runner showed an error before kill $k: $(grep -m1 '^error: ' "$e2e_work/$case.err")"
    fi
  done
  ((started_saving > kills / 2)) || fail "$case: the file existed after only $started_saving of $kills kills"
  left=$(find "$ready" -name ".$(basename "$file").tmp-*" | wc -l)
  echo "     $case: $kills kills, the file whole after each; $left temporary files left by the kills"
  (cd "$ready" && printf 'dump Form1\nquit\n' | ./lumivane-headless >"$e2e_work/$case.check" 2>&1) ||
    fail "$case: a fresh start after the kills failed"
  ! grep -q -i 'error\|fail' "$e2e_work/$case.check" || fail "$case: a fresh start complained: $(grep -i -m1 'error\|fail' "$e2e_work/$case.check")"
  ok "$case: whole after $kills kills at random moments, and read back by a fresh start"
  find "$ready" -name ".$(basename "$file").tmp-*" -delete
done
echo PASS
