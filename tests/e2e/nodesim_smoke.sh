#!/usr/bin/env bash
# Smoke check of lumivane-nodesim over real UDP on loopback: a controller-like peer on 0.0.0.0:6454
# polls the nodes' broadcast address, programs one node by unicast, reads another's IP settings,
# sends ArtDmx, and takes the ArtDmx the simulator sends. Only 127.0.0.0/8 is ever used.
#
# Usage: nodesim_smoke.sh [OTHER PROGRAMS...] PATH/TO/lumivane-nodesim
# The argument named lumivane-nodesim is the one used (the first one when none is so named), so the
# script can be handed the whole ready folder's programs. It runs where the network namespace has no
# interface but loopback, else in a private namespace of its own; where it can make none it exits 77
# (skipped). Exit 0 on pass.
set -euo pipefail

nodesim=
for arg in "$@"; do
  [[ $(basename "$arg") == lumivane-nodesim ]] && nodesim=$arg
done
nodesim=${nodesim:-${1:?usage: nodesim_smoke.sh PATH/TO/lumivane-nodesim}}
nodesim=$(readlink -f "$nodesim")
[[ -x $nodesim ]] || { echo "FAIL: $nodesim is not an executable" >&2; exit 1; }

others=$(ip -o link show | awk -F': ' '$2 != "lo" {print $2}')
if [[ -n $others ]]; then
  if [[ -z ${NODESIM_SMOKE_NETNS:-} ]] && unshare --net true 2>/dev/null; then
    exec env NODESIM_SMOKE_NETNS=1 unshare --net bash -c 'ip link set lo up && exec bash "$0" "$1"' \
      "$(readlink -f "$0")" "$nodesim"
  fi
  echo "skipped: no private network namespace (interfaces besides lo: $others)" >&2
  exit 77
fi
ip link set lo up

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

cat >"$work/peer.py" <<'PY'
import signal
import socket
import subprocess
import sys
import time

nodesim, work = sys.argv[1], sys.argv[2]

PORT = 6454
ID = b"Art-Net\x00"
NODES = {f"127.0.0.{k + 1}": k for k in range(1, 8)}  # address -> node number
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def header(opcode):
    return ID + bytes([opcode & 0xFF, opcode >> 8, 0, 14])


def poll():
    return header(0x2000) + bytes([0x06, 0x00, 0x7F, 0xFF, 0x00, 0x00])


def art_address(universes):
    packet = bytearray(108)
    packet[0:12] = header(0x6000)
    packet[12] = (universes[0] >> 8) | 0x80
    packet[13] = 1
    for k, universe in enumerate(universes):
        packet[100 + k] = (universe & 0x0F) | 0x80
    packet[96:100] = packet[100:104]
    packet[104] = ((universes[0] >> 4) & 0x0F) | 0x80
    return bytes(packet)


def ip_prog_read():
    return header(0xF800) + bytes(22)


def dmx(universe, levels):
    return header(0x5000) + bytes([1, 0, universe & 0xFF, universe >> 8, 0x02, 0x00]) + bytes(levels)


sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEPORT, 1)
sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
sock.bind(("0.0.0.0", PORT))
dmx_frames = []

# The peer holds 0.0.0.0:6454 first, as the tool does, so that it hears the simulator's first ArtDmx.
# Nodes 1..4 behave; 5 is silent, 6 truncated, 7 answers twice. Node 1 sends three ramp frames for
# universe 5 to the peer as soon as it is ready.
out = open(f"{work}/sim.out", "w+")
sim = subprocess.Popen(
    [nodesim, "--nodes", "7", "--first-ip", "127.0.0.2", "--reply-delay", "3", "--seed", "7",
     "--fault", "5=silent", "--fault", "6=truncated", "--fault", "7=twice",
     "--dmx-send", "5", "--dmx-rate", "20", "--dmx-frames", "3", "--dmx-pattern", "ramp", "--dmx-to", "127.0.0.1"],
    stdout=out, stderr=subprocess.PIPE, text=True)


def sim_output():
    out.seek(0)
    return out.read()


def stop_and_show(why):
    sim.kill()
    sim.wait()
    print(f"FAIL {why}\n--- simulator output ---\n{sim_output()}--- stderr ---\n{sim.stderr.read()}", flush=True)
    sys.exit(1)


deadline = time.monotonic() + 5
while not any(line.startswith("ready") for line in sim_output().splitlines()):
    if sim.poll() is not None:
        stop_and_show(f"simulator exited with {sim.returncode} before ready")
    if time.monotonic() > deadline:
        stop_and_show("no ready line within 5 s")
    time.sleep(0.05)
print("simulator " + next(l for l in sim_output().splitlines() if l.startswith("ready")), flush=True)


def collect(seconds):
    """Datagrams from the nodes for `seconds`; ArtDmx frames are set aside whenever they come."""
    got = []
    deadline = time.monotonic() + seconds
    while (left := deadline - time.monotonic()) > 0:
        sock.settimeout(left)
        try:
            data, (host, port) = sock.recvfrom(2048)
        except socket.timeout:
            break
        if host == "127.0.0.1":
            continue  # our own broadcast coming back
        if data[8:10] == bytes([0x00, 0x50]):
            dmx_frames.append((host, port, data))
        else:
            got.append((host, port, data))
    return got


def replies(got, opcode):
    return [(h, p, d) for h, p, d in got if d[:8] == ID and d[8:10] == bytes([opcode & 0xFF, opcode >> 8])]


def universes_of(reply):
    net, sub = reply[18], reply[19]
    return [(net << 8) | (sub << 4) | (reply[190 + k] & 0x0F) for k in range(4)]


# Discovery: one broadcast poll, answers unicast from each node's own address and port 6454.
sock.sendto(poll(), ("127.255.255.255", PORT))
got = replies(collect(0.6), 0x2100)
by_host = {}
for host, port, data in got:
    by_host.setdefault(host, []).append(data)
    check(port == PORT, f"reply from {host} leaves port 6454 (got {port})")
check(sorted(by_host) == [f"127.0.0.{k}" for k in (2, 3, 4, 5, 7, 8)],
      f"nodes 1-4, 6, 7 answer the poll and silent node 5 does not (heard {sorted(by_host)})")
for host, data_list in sorted(by_host.items()):
    k = NODES[host]
    expected_copies = 2 if k == 7 else 1
    check(len(data_list) == expected_copies, f"node {k} answers {expected_copies} time(s) (got {len(data_list)})")
    data = data_list[0]
    if k == 6:
        check(len(data) == 120, f"truncated node 6 sends 120 bytes (got {len(data)})")
        continue
    check(len(data) == 239, f"node {k} reply is 239 bytes (got {len(data)})")
    check(socket.inet_ntoa(data[10:14]) == host, f"node {k} reports its own IP {host}")
    check(data[14:16] == bytes([0x36, 0x19]), f"node {k} reports port 6454 low byte first")
    name = data[44:108].split(b"\x00")[0].decode()
    check(name == f"LUMIVANE sim {k}", f"node {k} long name is 'LUMIVANE sim {k}' (got {name!r})")
    check(data[201:207] == bytes([0x02, 0x4C, 0x56, 0x53, 0x00, k]), f"node {k} MAC ends in its number")
    check(data[211] == 1, f"node {k} BindIndex is 1")
    check(universes_of(data) == [0, 1, 2, 3], f"node {k} universes are 0..3 (got {universes_of(data)})")

# Configuration: unicast ArtAddress to node 2 only; it answers with the new values.
sock.sendto(art_address([291, 292, 293, 303]), ("127.0.0.3", PORT))
got = replies(collect(0.3), 0x2100)
check([h for h, _, _ in got] == ["127.0.0.3"], f"only node 2 answers the ArtAddress (heard {[h for h, _, _ in got]})")
if got:
    check(universes_of(got[0][2]) == [291, 292, 293, 303],
          f"node 2 answers with universes 291, 292, 293, 303 (got {universes_of(got[0][2])})")

sock.sendto(poll(), ("127.255.255.255", PORT))
got = replies(collect(0.6), 0x2100)
for host, _, data in got:
    if len(data) < 239:
        continue
    expected = [291, 292, 293, 303] if host == "127.0.0.3" else [0, 1, 2, 3]
    check(universes_of(data) == expected, f"after the ArtAddress, {host} polls as {expected}")

# Network settings: ArtIpProg read to node 3; the reply has the gateway at 28, not 26.
sock.sendto(ip_prog_read(), ("127.0.0.4", PORT))
got = replies(collect(0.3), 0xF900)
check(len(got) == 1 and got[0][0] == "127.0.0.4", f"node 3 answers ArtIpProg once (heard {[h for h, _, _ in got]})")
if got:
    data = got[0][2]
    check(len(data) == 34, f"ArtIpProgReply is 34 bytes (got {len(data)})")
    check(socket.inet_ntoa(data[16:20]) == "127.0.0.4", "ArtIpProgReply ProgIp is the node's address")
    check(socket.inet_ntoa(data[20:24]) == "255.0.0.0", "ArtIpProgReply ProgSm is 255.0.0.0")
    check(data[26] & 0x40 == 0, "ArtIpProgReply Status shows DHCP off")
    check(socket.inet_ntoa(data[28:32]) == "127.0.0.1", "ArtIpProgReply ProgDg at 28 is 127.0.0.1")

# A new address by ArtIpProg (the tool's static write, 0x96) to node 4: the node binds it and answers
# from it, and the old address still reaches it.
sock.sendto(header(0xF800) + bytes([0, 0, 0x96, 0]) + socket.inet_aton("127.0.0.50") + socket.inet_aton("255.0.0.0")
            + bytes(2) + socket.inet_aton("127.0.0.1") + bytes(4), ("127.0.0.5", PORT))
got = replies(collect(0.3), 0xF900)
check([h for h, _, _ in got] == ["127.0.0.50"], f"node 4 answers from its new address (heard {[h for h, _, _ in got]})")
if got:
    check(socket.inet_ntoa(got[0][2][16:20]) == "127.0.0.50", "its ArtIpProgReply shows the new address")
sock.sendto(poll(), ("127.255.255.255", PORT))
got = [(h, d) for h, _, d in replies(collect(0.6), 0x2100) if d[201:207] == bytes([2, 0x4C, 0x56, 0x53, 0, 4])]
check([h for h, _ in got] == ["127.0.0.50"], f"node 4 answers the next poll from 127.0.0.50 (heard {[h for h, _ in got]})")
if got:
    check(socket.inet_ntoa(got[0][1][10:14]) == "127.0.0.50", "and reports 127.0.0.50 as its address")
sock.sendto(ip_prog_read(), ("127.0.0.5", PORT))
got = replies(collect(0.3), 0xF900)
check([h for h, _, _ in got] == ["127.0.0.50"], "a request to its old address still reaches it")

# Programmed to the controller's own address, node 3 keeps its socket: binding 127.0.0.1:6454 would
# take the replies of every other node.
sock.sendto(header(0xF800) + bytes([0, 0, 0x84, 0]) + socket.inet_aton("127.0.0.1") + bytes(14), ("127.0.0.4", PORT))
got = replies(collect(0.3), 0xF900)
check([h for h, _, _ in got] == ["127.0.0.4"], f"node 3 answers from its old address (heard {[h for h, _, _ in got]})")
sock.sendto(poll(), ("127.255.255.255", PORT))
got = replies(collect(0.6), 0x2100)
check(len({h for h, _, _ in got}) == 6, f"all six answering nodes are still heard (heard {sorted({h for h, _, _ in got})})")

# DMX to universe 1, which is output B of every node but node 2, which moved away from it.
sock.sendto(dmx(1, [255, 128] + [0] * 510), ("127.255.255.255", PORT))
collect(0.3)

# The simulator's own frames: three ramp frames for universe 5 from node 1.
deadline = time.monotonic() + 2
while len(dmx_frames) < 3 and time.monotonic() < deadline:
    collect(0.2)
check(len(dmx_frames) == 3, f"three ArtDmx frames arrive from the simulator (got {len(dmx_frames)})")
for host, port, data in dmx_frames:
    check(host == "127.0.0.2" and port == PORT, f"ArtDmx comes from node 1, 127.0.0.2:6454 (got {host}:{port})")
    check(len(data) == 530 and data[14] == 5 and data[15] == 0 and data[16:18] == bytes([2, 0]),
          "ArtDmx is 530 bytes for universe 5 with 512 slots")
    check(data[18] == 1 and data[19] == 2 and data[18 + 255] == 0, "ArtDmx carries the ramp 1, 2, ...")
check([d[12] for _, _, d in dmx_frames] == [1, 2, 3], "ArtDmx sequence numbers run 1, 2, 3")

# The simulator stops cleanly on SIGTERM and has told what it did.
sim.send_signal(signal.SIGTERM)
try:
    status = sim.wait(timeout=5)
except subprocess.TimeoutExpired:
    stop_and_show("simulator still running 5 s after SIGTERM")
check(status == 0, f"simulator exits 0 after SIGTERM (got {status})")
lines = sim_output().splitlines()
check(lines[-1:] == ["stopped"], "its last line is 'stopped'")
for line in [
    "node 2 127.0.0.3: ArtPoll from 127.0.0.1 -> ArtPollReply",
    "node 5 127.0.0.6: ArtPoll from 127.0.0.1 -> no answer (silent)",
    "node 6 127.0.0.7: ArtPoll from 127.0.0.1 -> ArtPollReply cut to 120 bytes (truncated)",
    "node 7 127.0.0.8: ArtPoll from 127.0.0.1 -> ArtPollReply twice (twice)",
    "node 2 127.0.0.3: ArtAddress from 127.0.0.1 -> ArtPollReply",
    "node 2: universe A 0 -> 291",
    "node 2: universe D 3 -> 303",
    "node 3 127.0.0.4: ArtIpProg from 127.0.0.1 command 0x00 -> ArtIpProgReply",
    "node 4: IP 127.0.0.5 -> 127.0.0.50",
    "node 4: now bound to 127.0.0.50:6454 as well, and sends from it",
    "node 3: 127.0.0.1 is a controller's address; it keeps sending from 127.0.0.4",
    "node 1 127.0.0.2: ArtDmx from 127.0.0.1 universe 1 (port B): seq 1, 512 slots, frame 1, 2 non-zero: "
    "ch1=255 ch2=128",
]:
    check(line in lines, f"simulator printed: {line}")
check(not any(l.startswith("node 2 127.0.0.3: ArtDmx") for l in lines),
      "node 2 took no ArtDmx for universe 1, which it no longer has")
if failures:
    print("--- simulator output ---\n" + sim_output(), flush=True)
sys.exit(1 if failures else 0)
PY

timeout 60 python3 "$work/peer.py" "$nodesim" "$work" || fail "the checks failed (status $?)"
echo "PASS: nodesim smoke"
