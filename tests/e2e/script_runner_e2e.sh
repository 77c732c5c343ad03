#!/usr/bin/env bash
# The headless runner given a script file: a line at fault is reported with its line number on standard
# error, the lines after it still run, and the run ends with status 1; a message box the program raises
# is an "error: " line of its own and no fault of the script; a script that is missing, a folder or a
# FIFO is refused with status 1 before the windows start. Loopback only, in a private namespace.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$0" "$@"

ready=$e2e_work/ready
mkdir "$ready"
cp -a "$(dirname "$e2e_headless")/." "$ready/"
rm -f "$ready/config.cfg"

# run_script NAME SCRIPT_PATH: runs the tool on a script; NAME.out, NAME.err and NAME.rc in $e2e_work.
run_script() {
  local rc=0
  (cd "$ready" && timeout -k 5 60 ./lumivane-headless "$2" >"$e2e_work/$1.out" 2>"$e2e_work/$1.err") || rc=$?
  echo "$rc" >"$e2e_work/$1.rc"
}

cat >"$e2e_work/faulty.script" <<'SCRIPT'
page DMX
click Foo
# the line above is at fault; the ones below still run
wait 40 soon
paste Edit_dmxuni 7
dump Edit_dmxuni
SCRIPT
run_script faulty "$e2e_work/faulty.script"
(($(cat "$e2e_work/faulty.rc") == 1)) || fail "a script with faults exited with $(cat "$e2e_work/faulty.rc"), expected 1"
assert_line "$e2e_work/faulty.err" "line 2: unknown control Foo" "the fault names its line"
assert_line "$e2e_work/faulty.err" "line 4: usage: wait MS" "each fault is reported"
assert_line "$e2e_work/faulty.out" "Edit_dmxuni: 7" "the lines after a fault still run"
ok "faults name their lines on standard error, the rest runs, status 1"

cat >"$e2e_work/box.script" <<'SCRIPT'
page Art-Net
paste Edit_Universe1 abc
dump Edit_Universe1
SCRIPT
run_script box "$e2e_work/box.script"
(($(cat "$e2e_work/box.rc") == 0)) || fail "a message box made the run exit with $(cat "$e2e_work/box.rc")"
assert_line "$e2e_work/box.err" "error: '0abc' is not a valid integer value" "the message box is shown"
assert_no_line "$e2e_work/box.err" "line 2: '0abc' is not a valid integer value" "a message box is no script fault"
ok "a message box keeps its own prefix and the run ends with 0"

mkdir "$e2e_work/a-folder"
mkfifo "$e2e_work/a-fifo"
for refused in "$e2e_work/missing.script:No such file or directory" "$e2e_work/a-folder:Is a directory" \
  "$e2e_work/a-fifo:not a regular file"; do
  path=${refused%%:*}
  reason=${refused#*:}
  run_script refused "$path"
  (($(cat "$e2e_work/refused.rc") == 1)) || fail "$path: exited with $(cat "$e2e_work/refused.rc"), expected 1"
  assert_line "$e2e_work/refused.err" "lumivane-headless: cannot read the script $path: $reason" "$path is refused"
  [[ ! -s $e2e_work/refused.out ]] || fail "$path: the windows started anyway"
done
ok "a missing script, a folder and a FIFO are refused with status 1"
