#!/usr/bin/env bash
# Finding one node over a veth pair: the tool (192.0.2.1/24) broadcasts two ArtPolls to 192.0.2.255, the
# simulated node (192.0.2.2, in a namespace of its own) answers each, and the tool lists it once: the
# exact log lines, the tree item, the selected MAC-selector entry and the node's universes on the page.
#
# Usage: discovery_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

# The node as the simulator makes it from these options: name "<prefix> 1", MAC the prefix then the
# node number, outputs A..D on universe 3..6 of Net 1, Sub-Net 2.
name_prefix="Stage left"
mac_prefix=0A:1B:2C:3D
node_ip=192.0.2.2
mac=$(sim_mac "$mac_prefix" 1)
name="$name_prefix 1"
[[ $mac == 0A:1B:2C:3D:00:01: ]] || fail "sim_mac computes $mac for node 1"

make_node_link 1
sim_start sim --in-node-ns --nodes 1 --first-ip "$node_ip" --name-prefix "$name_prefix" --mac-prefix "$mac_prefix" \
  --net 1 --subnet 2 --first-universe 3 --reply-delay 2
tool_start 0

start=$(($(tool_lines) + 1))
tool_do "click SpeedButton1" "wait 500"
expected=$(printf '%s\n' "Find nodes..." \
  "Send To IP:192.0.2.255 Art-Net Poll Length:18" \
  "Send To IP:192.0.2.255 Art-Net Poll Length:18" \
  "Receive from IP:$node_ip OpPollReply ${name}MAC:$mac" \
  "Receive from IP:$node_ip OpPollReply ${name}MAC:$mac")
got=$(tool_log_from "$start")
[[ $got == "$expected" ]] || fail "the log after the search is not as expected:"$'\n'"$got"
ok "log: Find nodes..., two polls to 192.0.2.255, then one reply line per poll"

sim_settle sim
assert_count "$(sim_file sim)" "node 1 $node_ip: ArtPoll from 192.0.2.1 -> ArtPollReply" 2 \
  "the node took both polls from the tool's address"

tool_dump TreeView1 " [0[$node_ip]${name}MAC:$mac]" "one tree item for the node"
ok "tree: 0[$node_ip]${name}MAC:$mac"
tool_dump ComboBox_MAC "No.1-$mac | *[No.1-$mac]" "one selector entry, selected"
ok "selector: No.1-$mac, selected"

# The reply fills the page: the node's address and Port-Addresses 256*1 + 16*2 + 3 .. 6.
tool_dump Edit_IPAddr "$node_ip" "the page shows the node's address"
for k in 1 2 3 4; do
  tool_dump "Edit_Universe$k" "$((256 + 32 + 2 + k))" "the page shows the universe of output $k"
done
ok "page: IP $node_ip, universes 291 292 293 294"

# Picking the tree item shows the stored node and logs the item's text.
start=$(($(tool_lines) + 1))
tool_do "paste Edit_IPAddr 192.0.2.99" "select TreeView1 0" "wait 50"
[[ $(tool_log_from "$start") == "0[$node_ip]${name}MAC:$mac" ]] ||
  fail "picking the tree item logged '$(tool_log_from "$start")'"
tool_dump Edit_IPAddr "$node_ip" "picking the tree item shows the node's address again"
ok "picking the tree item shows the node and logs its text"

assert_no_errors "discovery"
tool_quit
sim_stop sim
echo "PASS: discovery"
