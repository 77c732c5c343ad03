#!/usr/bin/env bash
# The tool's start on the real platform: started from another folder it finds its pictures beside the
# executable and shows no error; beside another program that holds port 6454 it says so in one log
# line and goes on. Loopback only, in a private namespace.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$0" "$@"

ready=$e2e_work/ready
mkdir "$ready" "$e2e_work/elsewhere"
cp -a "$(dirname "$e2e_headless")/." "$ready/"
rm -f "$ready/config.cfg"
printf 'quit\n' >"$e2e_work/quit.script"

# start_from NAME FOLDER: runs the tool from FOLDER on the quit script; NAME.out and NAME.err.
start_from() {
  (cd "$2" && timeout -k 5 60 "$ready/lumivane-headless" "$e2e_work/quit.script" >"$e2e_work/$1.out" \
    2>"$e2e_work/$1.err") || fail "the tool started from $2 exited with $?"
}

start_from elsewhere "$e2e_work/elsewhere"
[[ ! -s $e2e_work/elsewhere.err ]] || fail "started from another folder the tool showed: $(cat "$e2e_work/elsewhere.err")"
grep -q '^Port 6454 ' "$e2e_work/elsewhere.out" && fail "with the port free the tool said: $(grep '^Port 6454 ' "$e2e_work/elsewhere.out")"
ok "started from another folder: the pictures beside the executable load, no error"

# Another program on the port, as a second Art-Net tool would hold it.
python3 - "$e2e_work/holder.ready" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
s.bind(("0.0.0.0", 6454))
open(sys.argv[1], "w").close()
time.sleep(60)
PY
holder=$!
e2e_sim_pids[holder]=$holder
wait_for 10 test -e "$e2e_work/holder.ready" || fail "the holding program did not bind"
start_from beside "$ready"
# The line in Chinese, the language of a start without settings.
held_line="端口6454也被python3（进程 $holder）占用：现在由本程序接收发往本机的应答，那个程序不再接收；广播两者都能收到"
assert_count "$e2e_work/beside.out" "$held_line" 1 "beside a program holding the port"
[[ ! -s $e2e_work/beside.err ]] || fail "beside a program holding the port the tool showed: $(cat "$e2e_work/beside.err")"
ok "beside another program on port 6454: one log line names it and the tool goes on"
