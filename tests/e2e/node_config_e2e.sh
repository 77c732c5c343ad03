#!/usr/bin/env bash
# Configuring one of two simulated nodes over a veth pair from the "Art-Net" page: the universes typed on
# the page reach the selected node by ArtAddress (and no other node), the page shows what the node
# answers, and the IP settings read with "读IP信息" and written with "写IP信息" reprogram the node, which
# then answers at its new address.
#
# Usage: node_config_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

mac_prefix=02:4C:56:53
node1_ip=192.0.2.2
node2_ip=192.0.2.3
new_ip=192.0.2.50
new_mask=255.255.0.0
new_gateway=192.0.2.254
node2_mac=$(sim_mac "$mac_prefix" 2)

make_node_link 2
# The node's new address is ready on its side of the link, so it can bind it and answer from it.
ip -n "$E2E_NODE_NS" addr add "$new_ip/24" dev lv-nodes
sim_start sim --in-node-ns --nodes 2 --first-ip "$node1_ip" --mac-prefix "$mac_prefix" --name-prefix Bar \
  --reply-delay 2
sim_out=$(sim_file sim)
tool_start 0

tool_do "click SpeedButton1" "wait 400" "dump ComboBox_MAC"
entry=$(dump_item_texts "$(dump_of ComboBox_MAC)" | grep -nxE -- "No\.[0-9]+-$node2_mac" | cut -d: -f1)
[[ -n $entry ]] || fail "node 2 ($node2_mac) is not in the selector"
index=$((entry - 1))
tool_do "select ComboBox_MAC $index" "dump Edit_IPAddr"
[[ $(dump_of Edit_IPAddr) == "$node2_ip" ]] || fail "picking node 2 shows IP '$(dump_of Edit_IPAddr)'"
ok "node 2 picked in the selector (entry $entry)"

# ---- universes: A typed key by key onto the "0" the page shows, B..D pasted; D's 15 takes A's Net and
# Sub-Net (1 and 2) and becomes 303.
tool_do "type Edit_Universe1 291" "paste Edit_Universe2 292" "paste Edit_Universe3 293" "paste Edit_Universe4 15" \
  "dump Edit_Universe4"
[[ $(dump_of Edit_Universe4) == 303 ]] || fail "port D pasted as 15 shows '$(dump_of Edit_Universe4)', expected 303"
sim_from=$(($(sim_lines sim) + 1))
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton25" "wait 300"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/address.sim"
for line in "node 2 $node2_ip: ArtAddress from 192.0.2.1 -> ArtPollReply" \
  "node 2: universe A 0 -> 291" "node 2: universe B 1 -> 292" "node 2: universe C 2 -> 293" \
  "node 2: universe D 3 -> 303"; do
  assert_line "$e2e_work/address.sim" "$line" "node 2 takes the universes"
done
if grep -q '^node 1\b' "$e2e_work/address.sim"; then
  fail "the ArtAddress reached node 1 too:"$'\n'"$(grep '^node 1\b' "$e2e_work/address.sim")"
fi
log=$(tool_log_from "$start")
[[ $(head -n 1 <<<"$log") == "Send To IP:$node2_ip Art-Net OpAddress Length:108" ]] ||
  fail "the write logged '$(head -n 1 <<<"$log")'"
grep -qxF "Receive from IP:$node2_ip OpPollReply Bar 2MAC:$node2_mac" <<<"$log" ||
  fail "no ArtPollReply of node 2 after the write:"$'\n'"$log"
ok "写: node 2 took universes 291 292 293 303, node 1 nothing; its ArtPollReply came back"

# The page shows what the node answers: overwritten by hand, then read back from the node.
tool_do "paste Edit_Universe1 7" "paste Edit_Universe2 8" "paste Edit_Universe3 9" "paste Edit_Universe4 10"
sim_from=$(($(sim_lines sim) + 1))
tool_do "click SpeedButton4" "wait 300"
for k in 1 2 3 4; do
  tool_dump "Edit_Universe$k" "$(echo 291 292 293 303 | cut -d' ' -f$k)" "after 读 the page shows node 2's universe $k"
done
sim_settle sim
if sim_lines_from sim "$sim_from" | grep -q '^node 2: universe'; then
  fail "reading the universes changed them:"$'\n'"$(sim_lines_from sim "$sim_from")"
fi
ok "读: the page shows 291 292 293 303 as node 2 answers, and the read changed nothing"

# ---- IP settings: a read first (it shows "写IP信息"), then the write.
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton6" "wait 300"
log=$(tool_log_from "$start")
[[ $(head -n 3 <<<"$log") == "Send To IP:$node2_ip Art-Net OpIpProg Length:34"$'\n'"Receive from IP$node2_ip OpIpProgReply:"$'\n'"Send To IP:192.0.2.255 Art-Net Poll Length:18" ]] ||
  fail "the IP read logged:"$'\n'"$log"
tool_dump Edit_Mask 255.255.255.0 "after 读IP信息 the page shows node 2's mask"
tool_dump Edit_gateway 192.0.2.1 "after 读IP信息 the page shows node 2's gateway"
assert_line "$sim_out" "node 2 $node2_ip: ArtIpProg from 192.0.2.1 command 0x00 -> ArtIpProgReply" "node 2 was asked"
ok "读IP信息: node 2 answered with mask 255.255.255.0, gateway 192.0.2.1; a poll followed"

sim_from=$(($(sim_lines sim) + 1))
tool_do "paste Edit_IPAddr $new_ip" "paste Edit_Mask $new_mask" "paste Edit_gateway $new_gateway"
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton7" "wait 400"
sim_settle sim
sim_lines_from sim "$sim_from" >"$e2e_work/ipprog.sim"
for line in "node 2 $node2_ip: ArtIpProg from 192.0.2.1 command 0x96 -> ArtIpProgReply" \
  "node 2: IP $node2_ip -> $new_ip" "node 2: mask 255.255.255.0 -> $new_mask" \
  "node 2: gateway 192.0.2.1 -> $new_gateway"; do
  assert_line "$e2e_work/ipprog.sim" "$line" "node 2 takes the IP settings"
done
if grep -q '^node 1: ' "$e2e_work/ipprog.sim"; then
  fail "the ArtIpProg changed node 1 too:"$'\n'"$(grep '^node 1: ' "$e2e_work/ipprog.sim")"
fi
log=$(tool_log_from "$start")
[[ $(head -n 1 <<<"$log") == "Send To IP:$node2_ip Art-Net OpIpProg Length:34" ]] ||
  fail "the IP write logged '$(head -n 1 <<<"$log")'"
grep -q "^Receive from IP[0-9.]* OpIpProgReply:\$" <<<"$log" || fail "no ArtIpProgReply after the write:"$'\n'"$log"
ok "写IP信息: node 2 took IP $new_ip, mask $new_mask, gateway $new_gateway (command 0x96); node 1 nothing"

# The page shows the node's answer: mask and gateway come only from the ArtIpProgReply, which node 2
# sent from its new address; the IP field is node 2's, however many other nodes answered the poll
# that followed.
tool_dump Edit_Mask "$new_mask" "after the write the page shows the mask node 2 answered"
tool_dump Edit_gateway "$new_gateway" "after the write the page shows the gateway node 2 answered"
tool_dump ComboBox_dhcp "static ip address | *[static ip address] [Dynamic DHCP address]" \
  "after the write the page shows node 2's address mode"
tool_dump Edit_IPAddr "$new_ip" "the page's IP is the selected node 2's new address, not another node's"
tool_do "dump TreeView1"
dump_item_texts "$(dump_of TreeView1)" | grep -qxF "${index}[$new_ip]Bar 2MAC:$node2_mac" ||
  fail "the tree does not show node 2 at $new_ip:"$'\n'"$(dump_item_texts "$(dump_of TreeView1)")"
ok "the page shows mask, gateway and mode as answered; the tree lists node 2 at $new_ip"

# Requests now go to the new address, and the node answers from it.
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton6" "wait 300"
log=$(tool_log_from "$start")
[[ $(head -n 2 <<<"$log") == "Send To IP:$new_ip Art-Net OpIpProg Length:34"$'\n'"Receive from IP$new_ip OpIpProgReply:" ]] ||
  fail "reading node 2 at its new address logged:"$'\n'"$log"
tool_dump Edit_Mask "$new_mask" "node 2 keeps its new mask"
ok "node 2 answers at $new_ip"

assert_no_errors "node configuration"
tool_quit
sim_stop sim
echo "PASS: node configuration"
