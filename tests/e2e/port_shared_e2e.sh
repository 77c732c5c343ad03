#!/usr/bin/env bash
# Two programs on port 6454: another program holds the port on every address and allows sharing it;
# the tool, started after it, names it in one log line and says that the replies sent to this computer
# now come to the tool and no longer to the other program. Both then count what reaches them: the
# node's unicast replies reach the tool only, the tool's own broadcasts reach both.
#
# Usage: port_shared_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

make_node_link 1
sim_start sim --in-node-ns --nodes 1 --first-ip 192.0.2.2 --reply-delay 2

# The other program: address reuse, as a second Art-Net tool opens the port. It writes the OpCodes of
# what reaches it, one per line.
python3 - "$e2e_work/holder.ready" "$e2e_work/holder.got" <<'PY' &
import socket, sys, time
s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
s.bind(("0.0.0.0", 6454))
s.settimeout(0.2)
open(sys.argv[1], "w").close()
with open(sys.argv[2], "w", buffering=1) as got:
    end = time.monotonic() + 120
    while time.monotonic() < end:
        try:
            data = s.recv(2000)
        except socket.timeout:
            continue
        if len(data) >= 10 and data[:8] == b"Art-Net\0":
            got.write("0x%04X\n" % (data[8] | data[9] << 8))
PY
holder=$!
e2e_sim_pids[holder]=$holder
wait_for 10 test -e "$e2e_work/holder.ready" || fail "the other program did not bind"

tool_start 0
# The line in Chinese, the language of a start without settings.
expected="端口6454也被python3（进程 $holder）占用：现在由本程序接收发往本机的应答，那个程序不再接收；广播两者都能收到"
assert_count "$e2e_work/tool.out" "$expected" 1 "the start names the other program"
ok "the start line names python3 (process $holder) and says the replies now come here"

start=$(($(tool_lines) + 1))
tool_do "click SpeedButton1" "wait 500"
sim_settle sim
replies=$(tool_log_from "$start" | grep -c '^Receive from IP:192\.0\.2\.2 OpPollReply ' || true)
((replies == 2)) || fail "the tool got $replies of the node's 2 replies"
heard() { (($(grep -c "^$1\$" "$e2e_work/holder.got" || true) >= $2)); }
wait_for 5 heard 0x2000 2 || fail "the other program did not hear the tool's two broadcast polls"
stolen=$(grep -c '^0x2100$' "$e2e_work/holder.got" || true)
((stolen == 0)) || fail "the other program got $stolen of the node's replies"
ok "the node's 2 unicast replies reached the tool only; the tool's 2 broadcast polls reached both"

assert_no_errors "port shared"
tool_quit
sim_stop sim
