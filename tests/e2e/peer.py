#!/usr/bin/env python3
"""The far side of the frame's end-to-end test: floods the tool with malformed datagrams and counts the
ArtDmx packets its tick broadcasts meanwhile.

Run it in the peer's own network namespace only: it binds 0.0.0.0:6454 there, sends only to --tool and
takes what arrives. It prints "ready" once bound, then one "result ..." line, and exits 0 when the
ArtDmx count over the window is within bounds and the flood really ran.
"""
import argparse
import errno
import socket
import struct
import sys
import time

PORT = 6454
ID = b"Art-Net\x00"
IP_PKTINFO = getattr(socket, "IP_PKTINFO", 8)


def header(opcode):
    # ID, OpCode little-endian, protocol version 14 (hi, lo)
    return ID + struct.pack("<H", opcode) + b"\x00\x0e"


# What a misbehaving network may throw at the tool; every kind is sent in turn, over and over.
FLOOD = [
    b"",                                        # empty datagram
    b"A",                                       # one byte
    b"Art-Net",                                 # the ID without its terminating zero
    ID,                                         # the ID alone, no OpCode
    ID + b"\x00",                               # half an OpCode
    ID + b"\x00\x50",                           # ArtDmx OpCode, nothing after it
    b"MadrixN\x00" + bytes(24),                 # another vendor's ID
    b"MadrixN",                                 # that ID cut short
    b"Art-Nex\x00" + b"\x00\x50\x00\x0e" + bytes(518),  # ArtDmx-shaped, wrong ID
    b"\xff" * 64,                               # no ID at all
    header(0x1234) + bytes(30),                 # unknown OpCodes
    header(0xFFFF) + bytes(8),
    header(0x0001),
    header(0x7777) + b"\x5a" * 500,
    header(0x1234) + b"\xa5" * 1600,            # longer than the tool keeps
    b"\x00" * 2000,                             # long and without ID
    b"Art-Net\x00\x34\x12" + b"\xee" * 9000,    # far past one Ethernet frame
]


def is_art_dmx(data):
    # 530 bytes: ID, OpCode 0x5000 (lo 0x00, hi 0x50), ProtVer 0 14, Sequence, Physical, SubUni, Net,
    # Length 512 (hi 0x02, lo 0x00), then the levels.
    return (
        len(data) == 530
        and data[0:8] == b"Art-Net\x00"
        and data[8:10] == b"\x00\x50"
        and data[10:12] == b"\x00\x0e"
        and data[16:18] == b"\x02\x00"
    )


def destination_of(ancillary):
    for level, kind, data in ancillary:
        if level == socket.IPPROTO_IP and kind == IP_PKTINFO and len(data) >= 12:
            # struct in_pktinfo: ifindex (int), spec_dst, addr (the header's destination)
            return socket.inet_ntoa(data[8:12])
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True, help="the tool's address, the flood's only target")
    parser.add_argument("--broadcast", required=True, help="where the tool's ArtDmx must be addressed")
    parser.add_argument("--window", type=float, default=3.0, help="seconds of counting")
    parser.add_argument("--min", type=int, default=60)
    parser.add_argument("--max", type=int, default=90)
    parser.add_argument("--first-timeout", type=float, default=10.0,
                        help="seconds to wait for the first ArtDmx")
    args = parser.parse_args()

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
    sock.bind(("0.0.0.0", PORT))
    sock.setblocking(False)
    print("ready", flush=True)

    target = (args.tool, PORT)
    started = time.monotonic()
    window_start = None
    art_dmx = 0
    misaddressed = 0
    other = 0
    sent = 0
    kind = 0
    while True:
        now = time.monotonic()
        if window_start is None and now - started > args.first_timeout:
            break
        if window_start is not None and now - window_start >= args.window:
            break
        for _ in range(64):
            try:
                sock.sendto(FLOOD[kind], target)
                sent += 1
            except OSError as e:
                if e.errno not in (errno.EAGAIN, errno.ENOBUFS, errno.ECONNREFUSED):
                    raise
            kind = (kind + 1) % len(FLOOD)
        while True:
            try:
                data, ancillary, _flags, sender = sock.recvmsg(2048, socket.CMSG_SPACE(12))
            except BlockingIOError:
                break
            except ConnectionRefusedError:
                continue
            if sender[0] != args.tool:
                continue
            if not is_art_dmx(data):
                other += 1
                continue
            if destination_of(ancillary) != args.broadcast:
                misaddressed += 1
                continue
            if window_start is None:
                window_start = time.monotonic()
            art_dmx += 1

    print(f"result artdmx={art_dmx} window={args.window}s flood_sent={sent} "
          f"misaddressed={misaddressed} other_from_tool={other}", flush=True)
    problems = []
    if window_start is None:
        problems.append(f"no ArtDmx to {args.broadcast} within {args.first_timeout}s")
    elif not args.min <= art_dmx <= args.max:
        problems.append(f"{art_dmx} ArtDmx in {args.window}s, expected {args.min}..{args.max}")
    if misaddressed:
        problems.append(f"{misaddressed} ArtDmx not addressed to {args.broadcast}")
    if sent < 10 * len(FLOOD):
        problems.append(f"the flood sent only {sent} datagrams")
    for p in problems:
        print("problem " + p, flush=True)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
