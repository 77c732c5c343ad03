#!/usr/bin/env python3
"""Watches one interface with a packet socket and times a node search on the wire: from the first
ArtPoll leaving to the ArtPollReply of the Nth distinct node arriving. For bench/cli_nodes_bench.sh,
inside its private network namespace only (it sends nothing).

    poll_capture.py IFACE SECONDS   prints "poll_capture first_poll_to_last_reply_ms=... replies=...
                                    distinct=... polls=..." after SECONDS, or as soon as it is stopped.
"""
import signal
import socket
import struct
import sys
import time

ETH_P_ALL = 0x0003  # outgoing frames too; a protocol filter would see only incoming ones
PORT = 6454


def main():
    interface, seconds = sys.argv[1], float(sys.argv[2])
    sock = socket.socket(socket.AF_PACKET, socket.SOCK_RAW, socket.htons(ETH_P_ALL))
    sock.bind((interface, 0))
    sock.settimeout(0.1)
    stop = []
    signal.signal(signal.SIGTERM, lambda *_: stop.append(1))
    print("ready", flush=True)
    first_poll = None
    polls = replies = 0
    seen = {}
    deadline = time.monotonic() + seconds
    while not stop and time.monotonic() < deadline:
        try:
            frame = sock.recv(2048)
        except socket.timeout:
            continue
        now = time.monotonic()
        if len(frame) < 14 or frame[12:14] != b"\x08\x00":  # IPv4 only
            continue
        ip = frame[14:]
        if len(ip) < 28 or ip[9] != 17:
            continue
        header_length = (ip[0] & 0x0F) * 4
        udp = ip[header_length:]
        if len(udp) < 8 + 10 or struct.unpack(">H", udp[2:4])[0] != PORT:
            continue
        art = udp[8:]
        if art[:8] != b"Art-Net\x00":
            continue
        opcode = struct.unpack("<H", art[8:10])[0]
        source = socket.inet_ntoa(ip[12:16])
        if opcode == 0x2000:
            polls += 1
            if first_poll is None:
                first_poll = now
        elif opcode == 0x2100 and first_poll is not None:
            replies += 1
            seen.setdefault(source, now)
    last = max(seen.values()) if seen else None
    span = (last - first_poll) * 1000 if last is not None else -1
    print(f"poll_capture first_poll_to_last_reply_ms={span:.1f} replies={replies} distinct={len(seen)} polls={polls}",
          flush=True)


if __name__ == "__main__":
    main()
