#!/usr/bin/env python3
"""Compares the commands one drive received through a real kernel (the
tarvo-tcmu-drive log) with those the simulated drive of the same name
received in tarvo-sim's transcript of the same run.

Usage: compare_command_logs.py DRIVE KERNEL_LOG SIM_TRANSCRIPT

A command is its command block's bytes 0 to 9 (bytes 10 and 11 of vendor
command blocks never reach a drive behind the kernel's SCSI target), its
data direction and length, and the digest of the data it sent. Walking the
kernel's log in order, each command is either the simulator's next one or
one the kernel sends by itself when a device is opened or attached (TEST UNIT
READY, GET EVENT STATUS NOTIFICATION, PREVENT ALLOW MEDIUM REMOVAL, READ TOC,
READ CAPACITY, MODE SENSE(6), GET CONFIGURATION, the 36-byte INQUIRY); such a
command that the simulator does not have next is counted as the kernel's own.
Anything else, or a simulated command left over, is a difference.

Prints one line: the counts, the kernel's own commands by opcode, and the
first difference with its place in both logs. Exit status 0 when the two
carry the same sequence, 1 otherwise.
"""
import collections
import json
import sys

# What sr sends by itself at attach and at each open of /dev/srN.
KERNEL_OWN_OPCODES = {"00", "4A", "1E", "43", "25", "1A", "46"}


def kernel_own(event):
    cdb = event["cdb"].split()
    if cdb[0] == "12":
        return cdb[4] == "24" and event["len"] == 36
    return cdb[0] in KERNEL_OWN_OPCODES


def key(event):
    return (" ".join(event["cdb"].split()[:10]), event["dir"], event["len"],
            event.get("data_sha256"))


def text(event):
    k = key(event)
    digest = f" data {k[3][:12]}" if k[3] else ""
    return f"[{k[0]}] {k[1]} {k[2]}{digest}"


def events(path, drive):
    out = []
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.strip()
            if not line.startswith("{"):
                continue
            e = json.loads(line)
            if e.get("ev") == "cdb" and e.get("drive") == drive:
                out.append(e)
    return out


def compare(kernel, sim):
    own = collections.Counter()
    s = 0
    for k, e in enumerate(kernel):
        if s < len(sim) and key(e) == key(sim[s]):
            s += 1
        elif kernel_own(e):
            own[e["cdb"][:2]] += 1
        else:
            want = text(sim[s]) if s < len(sim) else "nothing more"
            return s, own, (f"kernel command {k + 1} {text(e)} where the simulator has "
                            f"command {s + 1} {want}")
    if s < len(sim):
        return s, own, (f"the simulator's command {s + 1} {text(sim[s])} and "
                        f"{len(sim) - s - 1} more never reached the kernel's drive")
    return s, own, None


def main():
    drive, kernel_log, sim_log = sys.argv[1:4]
    kernel = events(kernel_log, drive)
    sim = events(sim_log, drive)
    matched, own, difference = compare(kernel, sim)
    own_text = " ".join(f"{op}x{n}" for op, n in sorted(own.items())) or "none"
    data = sum(1 for e in sim[:matched] if e.get("data_sha256"))
    print(f"{drive} simulator {len(sim)} commands, kernel {len(kernel)}: {matched} the same "
          f"({data} with the same data out), {sum(own.values())} the kernel's own ({own_text}); "
          f"first difference: {difference or 'none'}")
    return 0 if difference is None else 1


if __name__ == "__main__":
    sys.exit(main())
