#!/usr/bin/env python3
"""The far side of the flood scenario: for --seconds it throws at the tool everything a busy or broken
lighting network may carry, and watches what the tool sends back.

Each 10 ms slice sends: ArtPollReply from invented nodes (1,000 MACs in turn, 20,000 a second by
default), random datagrams of random length, truncated and oversized packets of every OpCode, and every
100 ms the ArtTodData of 600 invented RDM devices (three packets with this system's trailer).

Run it in the peer's own network namespace only: it binds 0.0.0.0:6454 there and sends only to --tool.
It prints "ready" once bound, then "result key=value ..." at the end. With --click-fifo it also clicks
the node search of the tool (writes "click SpeedButton1" into the tool's command pipe) once a second and
measures how long the ArtPoll that the click sends takes to arrive: the click latency. The runner
runs its messages only while a script line waits, so the peer then also feeds it "wait 20" lines, each
followed by "dump Form1", keeping two of them ahead of the runner (it counts the dumps in the runner's
output, --tool-output): the runner never idles, and a click waits behind at most 40 ms of them.
"""
import argparse
import errno
import os
import random
import socket
import struct
import time

PORT = 6454
ID = b"Art-Net\x00"
SLICE = 0.010
OPCODES = [0x2000, 0x2100, 0x5000, 0x5100, 0x5200, 0x6000, 0x7000, 0x8000, 0x8100, 0x8200, 0x8300,
           0x8400, 0x8678, 0x8679, 0xF800, 0xF900, 0x9700, 0x9800, 0xF000, 0x1234]
TOD_MARKER = b"LUMIVANE-TOD"


def header(opcode):
    # ID, OpCode little-endian, protocol version 14 (hi, lo)
    return ID + struct.pack("<H", opcode) + b"\x00\x0e"


def poll_reply(k):
    """A 239-byte ArtPollReply of invented node k: IP 10.(k>>8).(k&255).1, MAC 02:4C:56:00:hi:lo."""
    p = bytearray(239)
    p[0:12] = header(0x2100)
    p[10:14] = bytes([10, (k >> 8) & 255, k & 255, 1])  # IP Address
    p[14:16] = struct.pack("<H", PORT)
    p[18] = k & 0x7F                                    # NetSwitch
    p[19] = k & 0x0F                                    # SubSwitch
    name = f"Flood node {k}".encode()
    p[26:26 + len(name)] = name                         # ShortName
    p[44:44 + len(name)] = name                         # LongName
    p[173] = 4                                          # NumPortsLo
    p[190:194] = bytes([0, 1, 2, 3])                    # SwOut
    p[201:207] = bytes([0x02, 0x4C, 0x56, 0x00, (k >> 8) & 255, k & 255])  # MAC
    p[211] = 1                                          # BindIndex
    return bytes(p)


def crc32_mpeg2(data, crc=0xFFFFFFFF):
    for byte in data:
        crc ^= byte << 24
        for _ in range(8):
            crc = ((crc << 1) ^ 0x04C11DB7) & 0xFFFFFFFF if crc & 0x80000000 else (crc << 1) & 0xFFFFFFFF
    return crc


def tod_data(uids, total, block):
    """ArtTodData carrying uids (6-byte values), then the check value over bytes 2..5 of each UID and
    the marker."""
    p = bytearray(28)
    p[0:12] = header(0x8100)
    p[12] = 1                             # RdmVer
    p[13] = 1                             # Port
    p[20] = 1                             # BindIndex
    p[21] = 0                             # Net
    p[22] = 0                             # CommandResponse: TodFull
    p[23] = 0                             # Address
    p[24:26] = struct.pack(">H", total)   # UidTotal
    p[26] = block                         # BlockCount
    p[27] = len(uids)                     # UidCount
    body = b"".join(uids)
    check = crc32_mpeg2(b"".join(u[2:6] for u in uids))
    return bytes(p) + body + struct.pack(">I", check) + TOD_MARKER


def tod_packets(devices):
    uids = [bytes([0x4C, 0x56]) + struct.pack(">I", 0x10000 + i) for i in range(devices)]
    blocks = [uids[i:i + 242] for i in range(0, devices, 242)]
    return [tod_data(b, devices, n) for n, b in enumerate(blocks)]


def junk(rng):
    """A random datagram, or a truncated or oversized packet of one of the OpCodes."""
    kind = rng.randrange(3)
    if kind == 0:
        return rng.randbytes(rng.choice([0, 1, 7, 8, 12, rng.randrange(1500), rng.randrange(9000)]))
    opcode = rng.choice(OPCODES)
    if kind == 1:
        return header(opcode)[:rng.randrange(8, 13)] + rng.randbytes(rng.randrange(0, 24))
    return header(opcode) + rng.randbytes(rng.randrange(600, 4000))


SO_TIMESTAMPNS = getattr(socket, "SO_TIMESTAMPNS", 35)
STAMP_SPACE = socket.CMSG_SPACE(16)


def arrival_time(ancillary):
    """The kernel's receive time (SO_TIMESTAMPNS, the real-time clock) in seconds."""
    for level, kind, value in ancillary:
        if level == socket.SOL_SOCKET and kind == SO_TIMESTAMPNS and len(value) >= 16:
            seconds, nanos = struct.unpack("qq", value[:16])
            return seconds + nanos * 1e-9
    return time.time()


def art_opcode(data):
    if len(data) < 10 or data[0:8] != ID:
        return None
    return data[8] | data[9] << 8


def start_reply_senders(sock, replies, args):
    """With --senders N, N-1 child processes send their share of the ArtPollReply on the same socket,
    each in the same 10 ms slices, and report what they sent through a pipe when the time is up."""
    helpers = []
    share = args.poll_replies // 100 // max(1, args.senders)
    for n in range(1, args.senders):
        reader, writer = os.pipe()
        pid = os.fork()
        if pid:
            os.close(writer)
            helpers.append((reader, pid))
            continue
        os.close(reader)
        sent = dropped = 0
        index = n * len(replies) // args.senders
        start = time.monotonic()
        slices = 0
        while time.monotonic() - start < args.seconds:
            for _ in range(share):
                try:
                    sock.sendto(replies[index], (args.tool, PORT))
                    sent += 1
                except OSError:
                    dropped += 1
                index = (index + 1) % len(replies)
            slices += 1
            pause = start + slices * SLICE - time.monotonic()
            if pause > 0:
                time.sleep(pause)
        os.write(writer, f"{sent} {dropped}".encode())
        os._exit(0)
    return helpers


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--tool", required=True, help="the tool's address, the flood's only target")
    parser.add_argument("--seconds", type=float, default=30.0)
    parser.add_argument("--poll-replies", type=int, default=20000, help="ArtPollReply per second")
    parser.add_argument("--macs", type=int, default=1000)
    parser.add_argument("--junk", type=int, default=5000, help="random and malformed datagrams per second")
    parser.add_argument("--tod-devices", type=int, default=600)
    parser.add_argument("--click-fifo", help="the tool's command pipe, to measure the click latency")
    parser.add_argument("--tool-output", help="the tool's standard output, to pace the waits")
    parser.add_argument("--seed", type=int, default=6454)
    parser.add_argument("--senders", type=int, default=1,
                        help="processes sending the ArtPollReply share, for rates one process cannot reach")
    args = parser.parse_args()

    rng = random.Random(args.seed)
    replies = [poll_reply(k) for k in range(args.macs)]
    tods = tod_packets(args.tod_devices)
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 1 << 22)
    sock.setsockopt(socket.SOL_SOCKET, SO_TIMESTAMPNS, 1)
    sock.bind(("0.0.0.0", PORT))
    sock.setblocking(False)
    helpers = start_reply_senders(sock, replies, args)
    clicks = os.open(args.click_fifo, os.O_WRONLY) if args.click_fifo else None
    print("ready", flush=True)

    target = (args.tool, PORT)
    sent = {"poll_reply": 0, "junk": 0, "tod_data": 0, "dropped": 0}
    art_dmx_times = []
    latencies = []
    click_at = None
    next_click = time.monotonic() + 1.0
    waits_written = 0
    output = open(args.tool_output, "rb") if args.tool_output else None
    if output is not None:
        output.seek(0, os.SEEK_END)  # what the runner printed before the flood is not ours
    waits_done = 0
    unread = b""
    reply_index = 0
    start = time.monotonic()
    slices = 0

    def send(data, kind):
        try:
            sock.sendto(data, target)
            sent[kind] += 1
        except OSError as e:
            if e.errno not in (errno.EAGAIN, errno.ENOBUFS, errno.ECONNREFUSED, errno.EMSGSIZE):
                raise
            sent["dropped"] += 1

    def take_replies():
        # Each datagram is stamped with the kernel's time of its arrival, not with the time this loop
        # (busy sending the flood) came round to read it: the gaps are the tool's, not the peer's.
        nonlocal click_at
        while True:
            try:
                data, ancillary, _, sender = sock.recvmsg(2048, STAMP_SPACE)
            except BlockingIOError:
                return
            except ConnectionRefusedError:
                continue
            if sender[0] != args.tool:
                continue
            opcode = art_opcode(data)
            now = arrival_time(ancillary)
            if opcode == 0x5000:
                art_dmx_times.append(now)
            elif opcode == 0x2000 and click_at is not None:
                latencies.append(now - click_at)
                click_at = None

    while True:
        now = time.monotonic()
        if now - start >= args.seconds:
            break
        for _ in range(args.poll_replies // 100 // max(1, args.senders)):
            send(replies[reply_index], "poll_reply")
            reply_index = (reply_index + 1) % len(replies)
        for _ in range(args.junk // 100):
            send(junk(rng), "junk")
        if slices % 10 == 0:
            for p in tods:
                send(p, "tod_data")
        if clicks is not None and click_at is None and now >= next_click:
            click_at = time.time()  # the clock of the arrival stamps
            os.write(clicks, b"click SpeedButton1\n")
            next_click = now + 1.0
        if clicks is not None and output is not None:
            lines = (unread + output.read()).split(b"\n")
            unread = lines.pop()  # a line not yet complete
            waits_done += sum(1 for line in lines if line.startswith(b"Form1: "))
            while waits_written - waits_done < 2:
                os.write(clicks, b"wait 20\ndump Form1\n")
                waits_written += 1
        take_replies()
        slices += 1
        wake = start + slices * SLICE
        while time.monotonic() < wake:
            take_replies()
            time.sleep(0.0005)

    for reader, pid in helpers:
        helper_sent, helper_dropped = (int(v) for v in os.read(reader, 64).split())
        os.waitpid(pid, 0)
        sent["poll_reply"] += helper_sent
        sent["dropped"] += helper_dropped

    gaps = [b - a for a, b in zip(art_dmx_times, art_dmx_times[1:])]
    elapsed = time.monotonic() - start
    print("result " + " ".join([
        f"seconds={elapsed:.1f}",
        f"poll_reply_per_s={sent['poll_reply'] / elapsed:.0f}",
        *(f"{k}={v}" for k, v in sent.items()),
        f"artdmx={len(art_dmx_times)}",
        f"largest_artdmx_gap_ms={max(gaps) * 1000 if gaps else -1:.1f}",
        f"clicks={len(latencies)}",
        f"worst_click_latency_ms={max(latencies) * 1000 if latencies else -1:.1f}",
    ]), flush=True)
    return 0


if __name__ == "__main__":
    raise SystemExit(main())
