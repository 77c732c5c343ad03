#!/usr/bin/env bash
# Misbehaving nodes beside good ones, on loopback: node 2 never answers, node 3 answers everything twice,
# node 5 answers polls 300 ms late, node 6 sends ArtPollReply cut to 120 bytes (before its MAC and
# BindIndex); nodes 1, 4 and 7 behave. The tool lists every node that answered in full, once, ignores
# the short replies with one line per search (never a node made of zero fill or of the bytes of the
# longer reply before it), keeps going, and answers and exits normally at the end.
#
# Usage: faulty_nodes_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

first_ip=127.0.0.2
mac_prefix=02:4C:56:53
node_ip() { ip_plus "$first_ip" $(($1 - 1)); }
node_name() { echo "LUMIVANE sim $1"; }
node_mac() { sim_mac "$mac_prefix" "$1"; }

sim_start sim --nodes 7 --first-ip "$first_ip" --mac-prefix "$mac_prefix" --reply-delay 3 \
  --fault 2=silent --fault 3=twice --fault 5=late --late-ms 300 --fault 6=truncated --truncate-to 120
sim_out=$(sim_file sim)
tool_start

# "IP|NAME|MAC" of each tree item, checked against its number on the way.
tree_nodes() {
  local i=0 item
  while IFS= read -r item; do
    [[ $item =~ ^([0-9]+)\[([0-9.]+)\](.*)MAC:(([0-9A-F]{2}:){6})$ ]] || fail "tree item $i is '$item'"
    ((BASH_REMATCH[1] == i)) || fail "tree item $i is numbered ${BASH_REMATCH[1]}"
    echo "${BASH_REMATCH[2]}|${BASH_REMATCH[3]}|${BASH_REMATCH[4]}"
    i=$((i + 1))
  done
}

# Two polls 50 ms apart: the second one's short reply comes after the full replies to the first, and
# the late node's answers come well within the wait.
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton1" "wait 1500" "dump TreeView1" "dump ComboBox_MAC"
log=$e2e_work/search.log
tool_log_from "$start" >"$log"
dump_item_texts "$(dump_of TreeView1)" >"$e2e_work/tree"
dump_item_texts "$(dump_of ComboBox_MAC)" >"$e2e_work/selector"
sim_settle sim

# The simulator really misbehaved as asked.
for line in "node 2 $(node_ip 2): ArtPoll from 127.0.0.1 -> no answer (silent)" \
  "node 3 $(node_ip 3): ArtPoll from 127.0.0.1 -> ArtPollReply twice (twice)" \
  "node 6 $(node_ip 6): ArtPoll from 127.0.0.1 -> ArtPollReply cut to 120 bytes (truncated)"; do
  assert_count "$sim_out" "$line" 2 "the simulator's faulty node"
done

# Every node that answered in full, once, with its own address, name and MAC; the truncated one and the
# silent one not at all.
for k in 1 3 4 5 7; do echo "$(node_ip "$k")|$(node_name "$k")|$(node_mac "$k")"; done | sort >"$e2e_work/expected"
tree_nodes <"$e2e_work/tree" | sort >"$e2e_work/listed"
diff "$e2e_work/expected" "$e2e_work/listed" >"$e2e_work/listed.diff" ||
  fail "the tree is not one item per answering node (< expected, > listed):"$'\n'"$(cat "$e2e_work/listed.diff")"
ok "tree: nodes 1, 4, 7 (good), 3 (twice) and 5 (late) once each, with their own address and name"
short_line="来自IP$(node_ip 6)的ArtPollReply过短（120 字节），已忽略"  # the Chinese form of the short-reply line
assert_count "$log" "$short_line" 1 "the truncated node's two replies"
ok "truncated node 6 is not listed; its two short replies made one line"
assert_no_line "$log" "Receive from IP:$(node_ip 2) OpPollReply $(node_name 2)MAC:$(node_mac 2)" "silent node 2"
ok "silent node 2 is not listed"

# Selector entry i is "No.(i+1)-MAC" of tree item i.
i=0
while IFS= read -r entry && IFS= read -r item <&4; do
  i=$((i + 1))
  [[ $entry == "No.$i-${item##*MAC:}" ]] || fail "selector entry $i is '$entry' beside tree item '$item'"
done <"$e2e_work/selector" 4<"$e2e_work/tree"
(($(wc -l <"$e2e_work/selector") == $(wc -l <"$e2e_work/tree"))) ||
  fail "the selector has $(wc -l <"$e2e_work/selector") entries for $(wc -l <"$e2e_work/tree") tree items"
ok "selector: in step with the tree"

# Twice: all four answers arrived and made one record.
assert_count "$log" "Receive from IP:$(node_ip 3) OpPollReply $(node_name 3)MAC:$(node_mac 3)" 4 \
  "node 3 answered both polls twice"
ok "node 3's four replies made one record"

# A second search finds nothing new, and says once more that the short replies were ignored.
start=$(($(tool_lines) + 1))
tool_do "click SpeedButton1" "wait 1000" "dump TreeView1" "dump ComboBox_MAC"
tool_log_from "$start" >"$e2e_work/second.log"
assert_count "$e2e_work/second.log" "$short_line" 1 "the second search's short replies"
diff "$e2e_work/tree" <(dump_item_texts "$(dump_of TreeView1)") >/dev/null ||
  fail "a second search changed the tree:"$'\n'"$(dump_item_texts "$(dump_of TreeView1)")"
(($(dump_item_texts "$(dump_of ComboBox_MAC)" | wc -l) == $(wc -l <"$e2e_work/tree"))) ||
  fail "a second search changed the number of selector entries"
ok "a second search adds nothing"

# Still answering, and a normal end.
tool_do "dump PageControl1"
[[ $(dump_of PageControl1) == *'*['* ]] || fail "the final dump shows no page: '$(dump_of PageControl1)'"
assert_no_errors "faulty nodes"
tool_quit
ok "the tool answered a final dump and exited with 0"
sim_stop sim
echo "PASS: faulty nodes"
