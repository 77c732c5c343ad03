# Shared by the *_e2e.sh scenarios: the namespace guard, the simulated nodes, the tool driven through a
# pipe, and the checks on what both print. Source it, then call e2e_init "$0" "$@" before anything else.
#
# Everything here opens sockets only inside network namespaces the scenario made itself: e2e_init
# re-runs the scenario under scripts/netns-run unless it already is in a private network and mount
# namespace with nothing but loopback, and the node side of a veth pair lives in a named namespace
# under the private /run of that namespace.

E2E_LIB_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
E2E_REPO_DIR=$(cd "$E2E_LIB_DIR/../.." && pwd)
E2E_NODE_NS=lvnodes

e2e_work=
e2e_tool_pid=
e2e_headless=
e2e_nodesim=

# ---- reporting

e2e_show_logs() {
  local f
  [[ -n $e2e_work ]] || return 0
  for f in "$e2e_work"/*.out "$e2e_work"/*.err; do
    [[ -s $f ]] || continue
    echo "---- $(basename "$f") (last 25 lines)" >&2
    tail -n 25 "$f" >&2
  done
}

fail() {
  echo "FAIL: $*" >&2
  e2e_show_logs
  exit 1
}

ok() { echo "ok   $*"; }

# ---- set-up and clean-up

# Programs are picked from the arguments by name, so the scenario can be given the ready folder's
# programs in either order.
e2e_init() {
  local script arg
  script=$(readlink -f "$1")
  shift
  for arg in "$@"; do
    case $(basename "$arg") in
      lumivane-headless) e2e_headless=$(readlink -f "$arg") ;;
      lumivane-nodesim) e2e_nodesim=$(readlink -f "$arg") ;;
    esac
  done
  [[ -n $e2e_headless && -x $e2e_headless ]] ||
    fail "usage: $(basename "$script") PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim (no headless program given)"
  [[ -n $e2e_nodesim && -x $e2e_nodesim ]] ||
    fail "usage: $(basename "$script") PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim (no simulator given)"

  if ! e2e_in_private_namespace; then
    [[ -z ${LUMIVANE_E2E_NETNS:-} ]] || fail "still not in a private network namespace after netns-run"
    exec env LUMIVANE_E2E_NETNS=1 "$E2E_REPO_DIR/scripts/netns-run" bash "$script" "$e2e_headless" "$e2e_nodesim"
  fi
  local others
  others=$(ip -o link show | awk -F': ' '{sub(/@.*/, "", $2)} $2 != "lo" {print $2}')
  [[ -z $others ]] || fail "this network namespace has interfaces besides lo ($others); not going on"
  ip link set lo up

  e2e_work=$(mktemp -d)
  trap e2e_cleanup EXIT
  trap 'exit 130' INT TERM
}

# A network and a mount namespace of our own, not those of the machine (pid 1's). Where pid 1's cannot
# be read, only the mark that our own run through netns-run leaves counts.
e2e_in_private_namespace() {
  local kind mine init
  for kind in net mnt; do
    mine=$(readlink "/proc/self/ns/$kind" 2>/dev/null) || return 1
    if init=$(readlink "/proc/1/ns/$kind" 2>/dev/null); then
      [[ $mine != "$init" ]] || return 1
    else
      [[ ${LUMIVANE_E2E_NETNS:-} == 1 ]] || return 1
    fi
  done
}

e2e_stop_pid() {
  local pid=$1 i
  kill -0 "$pid" 2>/dev/null || return 0
  kill -TERM "$pid" 2>/dev/null || true
  for ((i = 0; i < 50; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  [[ -n $e2e_tool_pid ]] && e2e_stop_pid "$e2e_tool_pid"
  local pid
  for pid in "${e2e_sim_pids[@]}"; do e2e_stop_pid "$pid"; done
  exec 3>&- 2>/dev/null || true
  ip netns del "$E2E_NODE_NS" 2>/dev/null || true
  [[ -n $e2e_work ]] && rm -rf "$e2e_work"
}

# Polls until the command succeeds, for at most $1 seconds.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS <= deadline)) || return 1
    sleep 0.05
  done
}

pid_gone() { ! kill -0 "$1" 2>/dev/null; }

# ---- addresses

# The address $2 places after $1 (dotted decimal).
ip_plus() {
  local a b c d n
  IFS=. read -r a b c d <<<"$1"
  n=$(((a << 24 | b << 16 | c << 8 | d) + $2))
  echo "$((n >> 24 & 255)).$((n >> 16 & 255)).$((n >> 8 & 255)).$((n & 255))"
}

# The simulator's MAC of node $2 with prefix $1: the prefix bytes, then the node number high byte first
# in the bytes left; written as the tool writes it, each byte followed by a colon.
sim_mac() {
  local prefix=$1 k=$2 out='' byte i
  local -a bytes
  IFS=: read -r -a bytes <<<"$prefix"
  for byte in "${bytes[@]}"; do out+=$(printf '%02X:' "0x$byte"); done
  for ((i = 6 - ${#bytes[@]} - 1; i >= 0; i--)); do out+=$(printf '%02X:' $((k >> (8 * i) & 255))); done
  echo "$out"
}

# ---- the node side of a veth pair

# A named namespace for the nodes, joined to this one by a veth pair: the tool's side has 192.0.2.1/24,
# the nodes' side 192.0.2.2 .. 192.0.2.(N+1), one address per node.
make_node_link() {
  local nodes=$1 k
  ((nodes >= 1 && nodes <= 253)) || fail "make_node_link: 1..253 nodes fit in 192.0.2.0/24"
  ip netns add "$E2E_NODE_NS" || fail "cannot make the nodes' network namespace"
  ip link add lv-tool type veth peer name lv-nodes || fail "cannot make a veth pair"
  ip link set lv-nodes netns "$E2E_NODE_NS"
  ip addr add 192.0.2.1/24 brd + dev lv-tool
  ip link set lv-tool up
  ip -n "$E2E_NODE_NS" link set lo up
  for ((k = 1; k <= nodes; k++)); do
    ip -n "$E2E_NODE_NS" addr add "192.0.2.$((k + 1))/24" brd + dev lv-nodes
  done
  ip -n "$E2E_NODE_NS" link set lv-nodes up
}

# ---- the simulator

# Simulators are told apart by a name of the scenario's choosing; each prints to $e2e_work/NAME.out.
declare -A e2e_sim_pids=()

# sim_start NAME [--in-node-ns] OPTIONS...: starts lumivane-nodesim and waits for its ready line.
sim_start() {
  local name=$1
  shift
  local -a prefix=()
  if [[ ${1-} == --in-node-ns ]]; then
    prefix=(nsenter "--net=/run/netns/$E2E_NODE_NS")
    shift
  fi
  "${prefix[@]}" timeout -k 5 280 "$e2e_nodesim" "$@" >"$e2e_work/$name.out" 2>"$e2e_work/$name.err" &
  e2e_sim_pids[$name]=$!
  wait_for 10 sim_ready "$name" || fail "the simulator $name printed no ready line within 10 s"
}

sim_ready() {
  grep -q '^ready' "$e2e_work/$1.out" && return 0
  kill -0 "${e2e_sim_pids[$1]}" 2>/dev/null || fail "the simulator $1 exited before it was ready"
  return 1
}

sim_file() { echo "$e2e_work/$1.out"; }
sim_lines() { wc -l <"$e2e_work/$1.out"; }
# The lines of simulator $1 from line $2 on (1-based).
sim_lines_from() { tail -n "+$2" "$e2e_work/$1.out"; }

# Waits until simulator $1 has printed nothing new for a moment (datagrams still in flight land), for
# at most 5 s; a simulator still printing after that fails the scenario.
sim_settle() {
  local before after i
  before=$(sim_lines "$1")
  for ((i = 0; i < 25; i++)); do
    sleep 0.2
    after=$(sim_lines "$1")
    [[ $after == "$before" ]] && return 0
    before=$after
  done
  fail "the simulator $1 never settled: still printing after 5 s"
}

# Stops simulator $1; it must exit 0 with its "stopped" line last.
sim_stop() {
  local name=$1 pid=${e2e_sim_pids[$1]:-} rc=0
  [[ -n $pid ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  wait_for 10 pid_gone "$pid" || fail "the simulator $name is still running 10 s after SIGTERM"
  wait "$pid" || rc=$?
  unset "e2e_sim_pids[$name]"
  ((rc == 0)) || fail "the simulator $name exited with $rc"
  [[ $(tail -n 1 "$e2e_work/$name.out") == stopped ]] || fail "the simulator $name's last line is not 'stopped'"
}

# ---- the tool

# Options for lumivane-headless (--service, say); set them before tool_start.
e2e_tool_args=()

# tool_start [INTERFACE_INDEX]: runs lumivane-headless from a copy of its ready folder (the pictures and
# language files lie beside it, config.cfg is read from there), with commands from a pipe. With an index
# the copy's config.cfg chooses that interface; without, the copy has none and interface 0 is chosen.
tool_start() {
  local ready=$e2e_work/ready
  mkdir "$ready"
  cp -a "$(dirname "$e2e_headless")/." "$ready/"
  rm -f "$ready/config.cfg"
  [[ -z ${1-} ]] || printf '[General]\nIP=%s\n' "$1" >"$ready/config.cfg"
  tool_launch
}

# tool_restart: after tool_quit, the tool again from the same folder, with whatever it saved there.
tool_restart() { tool_launch; }

# The tool's output files grow across restarts.
tool_launch() {
  rm -f "$e2e_work/tool.in"
  mkfifo "$e2e_work/tool.in"
  exec 3<>"$e2e_work/tool.in"
  (cd "$e2e_work/ready" && exec timeout -k 5 280 ./lumivane-headless "${e2e_tool_args[@]}" <"$e2e_work/tool.in" \
    >>"$e2e_work/tool.out" 2>>"$e2e_work/tool.err") &
  e2e_tool_pid=$!
  tool_sync 20 || fail "the tool did not answer within 20 s of its start"
}

tool_alive() { kill -0 "$e2e_tool_pid" 2>/dev/null; }

# The tool answers a dump only once every command before it has run, so a dump of the main window is
# the point up to which its output is complete. Waits at most $1 seconds (default 30).
tool_sync() {
  local seconds=${1:-30} before
  before=$(tool_syncs_seen)
  echo "dump Form1" >&3
  wait_for "$seconds" tool_synced_after "$before"
}
tool_synced_after() {
  (($(tool_syncs_seen) > $1)) && return 0
  tool_alive || fail "the tool ended unexpectedly"
  return 1
}
tool_syncs_seen() {
  local n
  n=$(grep -c '^Form1: ' "$e2e_work/tool.out" 2>/dev/null) || true
  echo "${n:-0}"
}

# tool_do LINE...: hands the tool these script lines and waits until it has run them.
tool_do() {
  local line
  tool_alive || fail "the tool is not running"
  for line in "$@"; do printf '%s\n' "$line" >&3; done
  tool_sync || fail "the tool did not get through: $*"
}

# Ends the script; the tool must exit by itself with status 0.
tool_quit() {
  echo quit >&3
  wait_for 15 pid_gone "$e2e_tool_pid" || fail "the tool did not exit within 15 s of quit"
  local rc=0
  wait "$e2e_tool_pid" || rc=$?
  e2e_tool_pid=
  ((rc == 0)) || fail "the tool exited with status $rc"
}

# The tool's standard output holds log lines and dumps, in order.
tool_lines() { wc -l <"$e2e_work/tool.out"; }
tool_lines_from() { tail -n "+$1" "$e2e_work/tool.out"; }
# The log lines among them: the synchronising dumps left out.
tool_log_from() { tool_lines_from "$1" | grep -v '^Form1: ' || true; }

# The state of the last dump of $1 (what follows "NAME: ").
dump_of() {
  local line
  line=$(grep "^$1: " "$e2e_work/tool.out" | tail -n 1) || fail "no dump of $1 in the tool's output"
  echo "${line#"$1: "}"
}

# tool_dump NAME EXPECTED WHAT: dumps a control and compares its state.
tool_dump() {
  tool_do "dump $1"
  local got
  got=$(dump_of "$1")
  [[ $got == "$2" ]] || fail "$3: $1 shows '$got', expected '$2'"
}

# The items of a dumped tree or combo box, one a line, each after a mark: "* " selected, "- " not.
# A tree dumps " [a] | *[b]"; a combo box its text, " |", then " [a] *[b]".
dump_items() {
  local state=$1
  if [[ $state == ' ['* || $state == ' *['* ]]; then
    state=$(sed -E 's/^ //; s/ \| /\n/g' <<<"$state")
  else
    state=${state#* |}
    [[ -n $state ]] || return 0
    state=$(sed -E 's/^ //; s/\] (\*?)\[/]\n\1[/g' <<<"$state")
  fi
  [[ -n $state ]] || return 0
  sed -E 's/^\*\[(.*)\]$/* \1/; s/^\[(.*)\]$/- \1/' <<<"$state"
}

# The item texts alone.
dump_item_texts() { dump_items "$1" | cut -c3-; }

# ---- checks on output files

# count_exact FILE LINE: how many lines of FILE are exactly LINE.
count_exact() { grep -cxF -- "$2" "$1" || true; }

assert_line() {  # assert_line FILE LINE WHAT
  (($(count_exact "$1" "$2") > 0)) || fail "$3: no line '$2' in $(basename "$1")"
}

assert_no_line() {  # assert_no_line FILE LINE WHAT
  (($(count_exact "$1" "$2") == 0)) || fail "$3: unexpected line '$2' in $(basename "$1")"
}

assert_count() {  # assert_count FILE LINE N WHAT
  local n
  n=$(count_exact "$1" "$2")
  ((n == $3)) || fail "$4: '$2' is in $(basename "$1") $n times, expected $3"
}

# No error shown by the application (message boxes land on the tool's standard error).
assert_no_errors() {
  local errors
  errors=$(grep '^error: ' "$e2e_work/tool.err" || true)
  [[ -z $errors ]] || fail "$1: the tool showed errors:"$'\n'"$errors"
}
