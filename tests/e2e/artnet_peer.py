#!/usr/bin/env python3
"""A hand-written Art-Net 4 / E1.20 controller for the end-to-end scenarios: sends one kind of request
and prints every answer, decoded, one line each, with the raw bytes in hex after "hex=".

Written from the two standards alone, it shares nothing with the tool or the simulator, so a scenario
can check either of them (or OLA) against it. Run it only inside a network namespace of a scenario's
own: it binds --bind:6454 and sends only to --to.

    artnet_peer.py --bind 198.51.100.1 --to 198.51.100.255 poll
    artnet_peer.py --bind B --to NODE tod-request --port-address 1
    artnet_peer.py --bind B --to NODE rdm --port-address 1 --uid 7a70:ffffff00 --pid 0x0060
    artnet_peer.py --bind B --to NODE address --command 0x04

Each command waits --wait seconds (default 1.5) for answers, then prints "done N" with the count of
answers and exits 0 (1 when none came and --need-answer was given).
"""
import argparse
import socket
import struct
import sys
import time

PORT = 6454
ID = b"Art-Net\x00"
OP_POLL, OP_POLL_REPLY, OP_ADDRESS = 0x2000, 0x2100, 0x6000
OP_TOD_REQUEST, OP_TOD_DATA, OP_TOD_CONTROL, OP_RDM = 0x8000, 0x8100, 0x8200, 0x8300
IP_PKTINFO = getattr(socket, "IP_PKTINFO", 8)
CONTROLLER_UID = bytes([0x7F, 0xF0, 0x12, 0x34, 0x56, 0x78])  # a prototype UID (ESTA 0x7FF0)


def header(opcode):
    return ID + struct.pack("<H", opcode) + b"\x00\x0e"


def art_poll():
    # Flags 0x06: send me ArtPollReply on change, send diagnostics; DiagPriority; target range all
    return header(OP_POLL) + bytes([0x06, 0x00, 0x7F, 0xFF, 0x00, 0x00])


def art_address(command):
    # Every switch "no change" (0x7F), empty names, AcnPriority 255 "no change", then the Command.
    packet = bytearray(header(OP_ADDRESS))
    packet += bytes([0x7F, 0x01])  # NetSwitch, BindIndex
    packet += bytes(18) + bytes(64)  # ShortName, LongName
    packet += bytes([0x7F] * 4) + bytes([0x7F] * 4)  # SwIn, SwOut
    packet += bytes([0x7F, 0xFF, command, 0x00])  # SubSwitch, AcnPriority, Command, spare
    return bytes(packet)


def art_tod_request(port_address):
    net, address = port_address >> 8, port_address & 0xFF
    # Filler 2, Spare 7, Net, Command 0 (TodFull), AdCount 1, Address[32]
    return header(OP_TOD_REQUEST) + bytes(9) + bytes([net, 0x00, 0x01, address]) + bytes(31)


def art_tod_control(port_address, command):
    return header(OP_TOD_CONTROL) + bytes(9) + bytes([port_address >> 8, command, port_address & 0xFF])


def rdm_message(uid, command_class, pid, data, transaction, sub_device):
    length = 24 + len(data)
    body = bytes([0x01, length]) + uid + CONTROLLER_UID
    body += bytes([transaction, 0x01, 0x00]) + struct.pack(">HBHB", sub_device, command_class, pid, len(data))
    body += data
    checksum = (0xCC + sum(body)) & 0xFFFF
    return body + struct.pack(">H", checksum)


def art_rdm(port_address, message):
    # RdmVer 1, Filler2, Spare1..7, Net, Command 0 (ArProcess), Address, then the message from its
    # sub-start code.
    return header(OP_RDM) + bytes([0x01]) + bytes(8) + bytes([port_address >> 8, 0x00, port_address & 0xFF]) + message


def parse_uid(text):
    manufacturer, device = text.split(":")
    return struct.pack(">HI", int(manufacturer, 16), int(device, 16))


def uid_text(raw):
    return "%04x:%08x" % struct.unpack(">HI", raw)


def text_field(raw):
    return raw.split(b"\x00", 1)[0].decode("latin-1")


def describe_poll_reply(data, sender):
    if len(data) < 207:
        return f"pollreply from={sender} short={len(data)}"
    ip = socket.inet_ntoa(data[10:14])
    fields = {
        "ip": ip,
        "status1": "0x%02x" % data[23],
        "esta": "0x%04x" % struct.unpack("<H", data[24:26]),
        "oem": "0x%04x" % struct.unpack(">H", data[20:22]),
        "short": text_field(data[26:44]),
        "long": text_field(data[44:108]),
        "report": text_field(data[108:172]),
        "ports": struct.unpack(">H", data[172:174])[0],
        "types": data[174:178].hex(),
        "goodin": data[178:182].hex(),
        "goodout": data[182:186].hex(),
        "swin": data[186:190].hex(),
        "swout": data[190:194].hex(),
        "net": data[18],
        "sub": data[19],
        "mac": data[201:207].hex(":"),
    }
    if len(data) >= 213:
        fields["bindindex"] = data[211]
        fields["status2"] = "0x%02x" % data[212]
    if len(data) >= 218:
        fields["goodoutb"] = data[213:217].hex()
        fields["status3"] = "0x%02x" % data[217]
    text = " ".join(f"{k}={v!r}" if isinstance(v, str) and " " in v else f"{k}={v}" for k, v in fields.items())
    return f"pollreply from={sender} size={len(data)} {text}"


def describe_tod_data(data, sender):
    if len(data) < 28:
        return f"toddata from={sender} short={len(data)}"
    port_address = (data[21] << 8) | data[23]
    total = struct.unpack(">H", data[24:26])[0]
    count = data[27]
    uids = [uid_text(data[28 + 6 * i: 34 + 6 * i]) for i in range(count) if 34 + 6 * i <= len(data)]
    extra = len(data) - (28 + 6 * count)
    return (f"toddata from={sender} size={len(data)} port={data[13]} bindindex={data[20]} "
            f"portaddress={port_address} response=0x{data[22]:02x} total={total} block={data[26]} "
            f"count={count} after_uids={extra} uids={','.join(uids)}")


def describe_rdm(data, sender):
    message = data[24:]
    if len(message) < 25:
        return f"rdm from={sender} short={len(data)}"
    length = message[1]
    pdl = message[22]
    payload = message[23:23 + pdl]
    carried = message[length - 1:length + 1]
    checksum_ok = len(carried) == 2 and struct.unpack(">H", carried)[0] == (0xCC + sum(message[:length - 1])) & 0xFFFF
    response = {0: "ACK", 1: "ACK_TIMER", 2: "NACK", 3: "ACK_OVERFLOW"}.get(message[15], "0x%02x" % message[15])
    return (f"rdm from={sender} size={len(data)} src={uid_text(message[8:14])} dst={uid_text(message[2:8])} "
            f"tn={message[14]} response={response} count={message[16]} "
            f"subdevice={struct.unpack('>H', message[17:19])[0]} cc=0x{message[19]:02x} "
            f"pid=0x{struct.unpack('>H', message[20:22])[0]:04x} pdl={pdl} data={payload.hex()} "
            f"checksum={'ok' if checksum_ok else 'bad'}")


def destination_of(ancillary):
    for level, kind, data in ancillary:
        if level == socket.IPPROTO_IP and kind == IP_PKTINFO and len(data) >= 12:
            return socket.inet_ntoa(data[8:12])  # struct in_pktinfo: ifindex, spec_dst, addr
    return "?"


DESCRIBE = {OP_POLL_REPLY: describe_poll_reply, OP_TOD_DATA: describe_tod_data, OP_RDM: describe_rdm}


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--bind", default="0.0.0.0",
                        help="the local address to bind, port 6454 (default all: broadcast answers arrive too)")
    parser.add_argument("--to", required=True, help="where the request goes (a node or a broadcast)")
    parser.add_argument("--wait", type=float, default=1.5)
    parser.add_argument("--need-answer", action="store_true")
    parser.add_argument("--hex", action="store_true", help="print the raw bytes of each answer as well")
    sub = parser.add_subparsers(dest="command", required=True)
    sub.add_parser("poll")
    p = sub.add_parser("tod-request")
    p.add_argument("--port-address", type=lambda t: int(t, 0), required=True)
    p = sub.add_parser("tod-control")
    p.add_argument("--port-address", type=lambda t: int(t, 0), required=True)
    p.add_argument("--flush", action="store_true")
    p = sub.add_parser("rdm")
    p.add_argument("--port-address", type=lambda t: int(t, 0), required=True)
    p.add_argument("--uid", required=True)
    p.add_argument("--set", action="store_true")
    p.add_argument("--pid", type=lambda t: int(t, 0), required=True)
    p.add_argument("--data", default="", help="parameter data in hex")
    p.add_argument("--sub-device", type=int, default=0)
    p.add_argument("--transaction", type=int, default=1)
    p = sub.add_parser("address")
    p.add_argument("--command", type=lambda t: int(t, 0), required=True)
    args = parser.parse_args()

    if args.command == "poll":
        request = art_poll()
    elif args.command == "tod-request":
        request = art_tod_request(args.port_address)
    elif args.command == "tod-control":
        request = art_tod_control(args.port_address, 0x01 if args.flush else 0x00)
    elif args.command == "rdm":
        message = rdm_message(parse_uid(args.uid), 0x30 if args.set else 0x20, args.pid,
                              bytes.fromhex(args.data), args.transaction, args.sub_device)
        request = art_rdm(args.port_address, message)
    else:
        request = art_address(args.command)

    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sock.setsockopt(socket.IPPROTO_IP, IP_PKTINFO, 1)
    sock.bind((args.bind, PORT))
    sock.sendto(request, (args.to, PORT))
    answers = 0
    deadline = time.monotonic() + args.wait
    while True:
        left = deadline - time.monotonic()
        if left <= 0:
            break
        sock.settimeout(left)
        try:
            data, ancillary, _flags, (sender, _port) = sock.recvmsg(2048, socket.CMSG_SPACE(12))
        except socket.timeout:
            break
        if data[:8] != ID or len(data) < 10:
            continue
        opcode = struct.unpack("<H", data[8:10])[0]
        if opcode not in DESCRIBE:
            continue
        answers += 1
        line = DESCRIBE[opcode](data, sender)
        line += " to=" + destination_of(ancillary)
        if args.hex:
            line += " hex=" + data.hex()
        print(line, flush=True)
    print(f"done {answers}", flush=True)
    return 1 if args.need_answer and answers == 0 else 0


if __name__ == "__main__":
    sys.exit(main())
