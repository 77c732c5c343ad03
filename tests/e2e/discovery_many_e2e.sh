#!/usr/bin/env bash
# A full network on loopback: 256 simulated nodes (127.0.0.2 .. 127.0.1.1) answer each ArtPoll within
# 3 ms of one another. Every reply reaches the tool and every node is listed once, with the tree, the
# MAC selector and the log in step. A 257th node, answering from a second simulator, finds the table
# full: the tool keeps its 256 nodes and goes on.
#
# Usage: discovery_many_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

nodes=256
first_ip=127.0.0.2
mac_prefix=02:4C:56:53
name_prefix="Rack"

# What the simulator makes of its options, one line per node: "IP NAME MAC".
expected_nodes=$e2e_work/expected
for ((k = 1; k <= nodes; k++)); do
  echo "$(ip_plus "$first_ip" $((k - 1)))|$name_prefix $k|$(sim_mac "$mac_prefix" "$k")"
done >"$expected_nodes"
[[ $(sed -n 256p "$expected_nodes") == "127.0.1.1|Rack 256|02:4C:56:53:01:00:" ]] ||
  fail "the expected node 256 is $(sed -n 256p "$expected_nodes")"

sim_start sim --nodes "$nodes" --first-ip "$first_ip" --mac-prefix "$mac_prefix" --name-prefix "$name_prefix" \
  --reply-delay 3 --quiet
tool_start

start=$(($(tool_lines) + 1))
tool_do "click SpeedButton1" "wait 1500"
tool_log_from "$start" >"$e2e_work/search.log"

# None lost: each node's reply to each of the two polls has its log line.
while IFS='|' read -r ip name mac; do
  printf 'Receive from IP:%s OpPollReply %sMAC:%s\n' "$ip" "$name" "$mac" "$ip" "$name" "$mac"
done <"$expected_nodes" | sort >"$e2e_work/replies.expected"
grep '^Receive from IP:' "$e2e_work/search.log" | sort >"$e2e_work/replies" || true
diff "$e2e_work/replies.expected" "$e2e_work/replies" >"$e2e_work/replies.diff" ||
  fail "the reply lines are not two per node (< missing, > unexpected):"$'\n'"$(head -n 20 "$e2e_work/replies.diff")"
ok "all $((2 * nodes)) replies logged, two per node"

# The tree: item i is "i[IP]NAMEMAC:MAC" for one node each, no node twice, none missing.
tool_do "dump TreeView1" "dump ComboBox_MAC"
dump_item_texts "$(dump_of TreeView1)" >"$e2e_work/tree"
(($(wc -l <"$e2e_work/tree") == nodes)) || fail "the tree has $(wc -l <"$e2e_work/tree") items, expected $nodes"
i=0
while IFS= read -r item; do
  [[ $item =~ ^([0-9]+)\[([0-9.]+)\](.*)MAC:(([0-9A-F]{2}:){6})$ ]] || fail "tree item $i is '$item'"
  ((BASH_REMATCH[1] == i)) || fail "tree item $i is numbered ${BASH_REMATCH[1]}"
  echo "${BASH_REMATCH[2]}|${BASH_REMATCH[3]}|${BASH_REMATCH[4]}"
  i=$((i + 1))
done <"$e2e_work/tree" | sort >"$e2e_work/tree.nodes"
diff <(sort "$expected_nodes") "$e2e_work/tree.nodes" >"$e2e_work/tree.diff" ||
  fail "the tree does not list each node once:"$'\n'"$(head -n 20 "$e2e_work/tree.diff")"
ok "tree: $nodes items numbered 0..$((nodes - 1)), each node once with its own IP, name and MAC"

# The selector: entry i is "No.(i+1)-MAC" of tree item i; the last one added is selected.
dump_items "$(dump_of ComboBox_MAC)" >"$e2e_work/selector"
(($(wc -l <"$e2e_work/selector") == nodes)) ||
  fail "the selector has $(wc -l <"$e2e_work/selector") entries, expected $nodes"
sed -E 's/^.*MAC:(.*)$/\1/' "$e2e_work/tree" >"$e2e_work/tree.macs"
i=0
while IFS= read -r entry && IFS= read -r tree_mac <&4; do
  mark=-
  ((i < nodes - 1)) || mark="*"
  [[ $entry == "$mark No.$((i + 1))-$tree_mac" ]] ||
    fail "selector entry $i is '$entry', expected '$mark No.$((i + 1))-$tree_mac'"
  i=$((i + 1))
done <"$e2e_work/selector" 4<"$e2e_work/tree.macs"
ok "selector: $nodes entries in the tree's order, the last selected"

# One node more than the table holds.
sim_start extra --nodes 1 --first-ip 127.0.1.2 --mac-prefix 02:4C:56:54 --name-prefix Spare --reply-delay 0
extra_mac=$(sim_mac 02:4C:56:54 1)
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton1" "wait 1500" "dump TreeView1" "dump ComboBox_MAC"
sim_settle extra
assert_line "$(sim_file extra)" "node 1 127.0.1.2: ArtPoll from 127.0.0.1 -> ArtPollReply" "the 257th node was polled"
(($(dump_item_texts "$(dump_of TreeView1)" | wc -l) == nodes)) || fail "the tree no longer has $nodes items"
(($(dump_items "$(dump_of ComboBox_MAC)" | wc -l) == nodes)) || fail "the selector no longer has $nodes entries"
if dump_of TreeView1 | grep -qF "$extra_mac" || dump_of ComboBox_MAC | grep -qF "$extra_mac"; then
  fail "the 257th node ($extra_mac) was listed in a full table"
fi
diff <(dump_item_texts "$(dump_of TreeView1)") "$e2e_work/tree" >/dev/null ||
  fail "the 256 tree items changed after the second search"
ok "a 257th node finds the table full: 256 nodes stay listed as they were"

assert_no_errors "discovery of $nodes nodes"
tool_quit
sim_stop extra
sim_stop sim
echo "PASS: discovery of many nodes"
