# The demo network, shared by scripts/run and the GUI demo test: a copy of the ready folder with the
# loopback interface chosen, and simulated nodes on 127.0.0.2 and up.
# Usage: source it, then prepare_demo_folder READY DEMO; start_demo_nodes DEMO (sets DEMO_NODES_PID).

DEMO_NODE_COUNT=4
# RDM fixtures behind output A of each node, for "发现设备Find" and the RDM page.
DEMO_FIXTURES_PER_NODE=3

prepare_demo_folder() {
  local ready=$1 demo=$2
  rm -rf "$demo"
  mkdir -p "$demo"
  cp -r "$ready"/. "$demo/"
  rm -f "$demo/config.cfg"
  # The program lists every IPv4 address in the system's order with loopback last; choose loopback.
  local index
  index=$(ip -4 -o addr show | awk '{print $4}' | grep -v '^0\.0\.0\.0' | grep -vc '^127\.' || true)
  printf '[General]\r\nIP=%s\r\n' "$index" >"$demo/config.cfg"
}

start_demo_nodes() {
  local demo=$1 log=${2:-/dev/null}
  # Node 1 streams a moving ramp on universe 0, so the VIEW page shows levels arriving.
  "$demo/lumivane-nodesim" --nodes "$DEMO_NODE_COUNT" --first-ip 127.0.0.2 --dmx-send 0 --dmx-pattern moving \
    --fixtures "$DEMO_FIXTURES_PER_NODE" \
    >"$log" 2>&1 &
  DEMO_NODES_PID=$!
  # Wait until every socket is bound, so the first search finds all the nodes.
  local tries=0
  until grep -q '^ready' "$log" 2>/dev/null || [ "$log" = /dev/null ] || [ $tries -ge 50 ]; do
    sleep 0.1
    tries=$((tries + 1))
  done
}
