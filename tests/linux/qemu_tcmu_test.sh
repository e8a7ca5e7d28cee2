#!/usr/bin/env bash
# The simulated drive behind a real Linux kernel: in one QEMU guest
# (--config none), tarvo-tcmu-drive serves simulated drives to the kernel's
# SCSI target (the guest's tcmu-drive: user backstore over a TCMU ring,
# exported by the loopback fabric), so that the guest's own sr driver attaches
# them as /dev/srN and the real packed tarvo reaches them through SG_IO:
#
#   - the ORVA drive on its old revision and a drive of another model, as sr
#     attaches them; tarvo --list --json lists both with their devices, texts
#     and verdicts; as nobody, tarvo --list and tarvo --update end with status
#     5 naming the missing right; neither drive receives a writing command;
#   - tarvo --update --yes --json updates the ORVA drive on each download
#     path (the vendor blocks with the program as built, the verified path
#     with the program carrying test profile data, since the placeholder is
#     never sent to a drive the program takes for real); the drive's stored
#     firmware is the image, the other drive gets no writing command, and
#     each drive's command log carries the same commands as tarvo-sim cli's
#     transcript of the same update over the same drives file, but for what
#     the kernel sends by itself when a device is opened or attached;
#   - faults through the kernel: a drive that stops answering during the
#     download (the target's time-out answers NOT READY), a read-back that
#     differs, a drive that comes back on its old revision;
#   - a third drive for the benchmark of a verified download through the
#     kernel (AtapiDevice::WriteAndVerify on /dev/srN against the bare SG_IO
#     pairs), a download through the vendor commands (their blocks arrive cut
#     to 10 bytes), a restarted handler that goes on with the programmed
#     drive, and a command the drive never answers.
#
# Each check is one row of the table printed at the end.
#
# Usage: qemu_tcmu_test.sh TARVO TARVO_PACK TARVO_SIM TARVO_TCMU_DRIVE BENCH RUN_GUEST_SH
#                          TARVO_TEST_PROFILES TARVO_SIM_TEST_PROFILES
# Exit status 77 (skipped) when the harness cannot run on this machine.
set -uo pipefail
TARVO="$1"
PACK="$2"
SIM="$3"
HANDLER="$4"
BENCH="$5"
HARNESS="$6"
TARVO_TP="$7"
SIM_TP="$8"
# shellcheck source=qemu_guest.sh
. "$(dirname "$0")/qemu_guest.sh"
qemu_guest_check_harness "$HARNESS"
command -v python3 >/dev/null || {
  echo "skipped: python3 is needed to read the guest's JSON"
  exit $SKIP
}

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/add/vendor"
# The guest unpacks everything into its 256 MB of memory: the programs go
# without their debugging information.
for program in TARVO TARVO_TP HANDLER BENCH; do
  copy="$work/$(basename "${!program}")"
  strip --strip-debug -o "$copy" "${!program}" || {
    echo "FAIL: strip ${!program}"
    exit 1
  }
  printf -v "$program" '%s' "$copy"
done

# The ORVA package of examples/, with a runnable image for the simulated drive.
"$SIM" make-image --revision B1ZZ --size 524288 --pattern 1 "$work/add/fw-b1zz.bin" >/dev/null &&
  "$SIM" make-image --revision B100 --size 131072 --pattern 0 "$work/factory-b100.bin" >/dev/null &&
  "$SIM" make-image --revision 1.02 --size 131072 --pattern 0 "$work/factory-102.bin" >/dev/null &&
  "$SIM" make-image --revision B2ZZ --size 131072 --pattern 2 "$work/fw-b2zz.bin" >/dev/null &&
  "$SIM" make-image --revision B1ZZ --size 131072 --pattern 3 "$work/fw-b1zz-v.bin" >/dev/null &&
  "$SIM" make-image --revision B100 --size 131072 --pattern 4 "$work/fw-old.bin" >/dev/null || {
  echo "FAIL: tarvo-sim make-image"
  exit 1
}
cat >"$work/package.json" <<'JSON'
{"title": "Flash Program for ORVA CD-RW  QMZ418T", "model": "ORVA CD-RW  QMZ418T",
 "date": "2004/06/18", "tool_version": "v2.1.0",
 "images": [{"file": "fw-b1zz.bin", "new_fw": "B1ZZ",
             "rules": [{"low": "B100", "high": "B1ZZ", "vendor": "ORVA    ",
                        "product": "CD-RW  QMZ418T  "}]}]}
JSON
cp "$work/add/fw-b1zz.bin" "$work/fw-b1zz.bin"
# The same package with a 131,072-byte image, for the vendor blocks; and one
# whose image makes the drive report its old revision.
sed 's/"fw-b1zz.bin"/"fw-b1zz-v.bin"/' "$work/package.json" >"$work/vendor.json"
sed 's/"fw-b1zz.bin"/"fw-old.bin"/' "$work/package.json" >"$work/oldrev.json"
# The program as built carries the placeholder profile data: it lists, and it
# writes through the vendor blocks. The verified path runs the program with
# test profile data (and its simulated twin with the same data).
if ! "$PACK" write "$TARVO" "$work/package.json" "$work/add/tarvo" >/dev/null ||
  ! "$PACK" write "$TARVO" "$work/vendor.json" "$work/add/tarvo-vendor" >/dev/null ||
  ! "$PACK" write "$TARVO" "$work/oldrev.json" "$work/add/tarvo-oldrev" >/dev/null ||
  ! "$PACK" write "$TARVO_TP" "$work/package.json" "$work/add/tarvo-verified" >/dev/null ||
  ! "$PACK" write "$SIM" "$work/vendor.json" "$work/sim-vendor" >/dev/null ||
  ! "$PACK" write "$SIM_TP" "$work/package.json" "$work/sim-verified" >/dev/null; then
  echo "FAIL: tarvo-pack write"
  exit 1
fi
# Drive 0 the ORVA drive on its old revision, 1 a model the rules reject. The
# ORVA drive is ready again at once after it has been programmed, so that the
# commands polling for it are the same in real and in virtual time.
cat >"$work/add/drives.json" <<'JSON'
{"drives": [
  {"root": "F:\\", "vendor": "ORVA", "product": "CD-RW  QMZ418T", "revision": "B100",
   "reset_seconds": 0},
  {"root": "G:\\", "vendor": "LITEWAVE", "product": "DVDRW LW-5S", "revision": "1.02"}]}
JSON
# The benchmark's drive, which answers at once and never answers E8.
cat >"$work/add/bench.json" <<'JSON'
{"drives": [
  {"root": "H:\\", "vendor": "TARVO", "product": "KERNEL PATH", "revision": "0.01",
   "command_ms": 0, "reset_seconds": 1, "faults": {"transport_failure_on": ["E8"]}}]}
JSON
# ORVA drives with faults: silent from the download's fifth writing command
# (whatever the kernel sent before), block 3 read back wrong in every pass,
# and one for the image that leaves it on its old revision.
cat >"$work/add/faults.json" <<'JSON'
{"drives": [
  {"root": "J:\\", "revision": "B100", "reset_seconds": 0,
   "faults": {"stop_answering_at_write": 5}},
  {"root": "K:\\", "revision": "B100", "reset_seconds": 0,
   "faults": {"readback_mismatch": {"block": 3, "passes": 3}}},
  {"root": "L:\\", "revision": "B100", "reset_seconds": 0}]}
JSON
# The vendor download's 32 blocks, each with its 16-bit sum behind it.
python3 - "$work/fw-b2zz.bin" "$work/add/vendor" <<'PY'
import sys
image = open(sys.argv[1], "rb").read()
for b in range(len(image) // 4096):
    block = image[b * 4096:(b + 1) * 4096]
    s = sum(block) & 0xFFFF
    open(f"{sys.argv[2]}/block-{b:02d}.bin", "wb").write(block + bytes([s & 0xFF, s >> 8]))
PY
cp "$HANDLER" "$BENCH" "$work/add/"

cat >"$work/cmd.sh" <<'GUEST'
A=/opt/add
handler() { # NAME N [FILE]: the handler of drive N of FILE (drives.json), state and log in /tmp
  echo "$A/tarvo-tcmu-drive --drives $A/${3:-drives.json} --drive $2 --state /tmp/$1.state --log /tmp/$1.log"
}
lines() { for d in "$@"; do echo "lines $d $(wc -l < /tmp/$d.log)"; done; }
state() { grep -v '"flash":' /tmp/$1.state; }
mark() { for d in "$@"; do eval "m_$d=$(wc -l < /tmp/$d.log)"; done; }
since() { eval "n=\$m_$1"; tail -n +$((n + 1)) /tmp/$1.log; }
add() { # NAME N FILE [tcmu-drive options]: a drive more; its device in $dev
  n=$1 d=$2 f=$3
  shift 3
  set -- $(tcmu-drive add $n "$@" -- $(handler $n $d $f)) || cat /tmp/tcmu-drive/$n.log
  dev=$1
  echo "$n $dev"
}
update() { # SECTION PROGRAM DRIVES [ARGUMENTS]: tarvo --update --yes --json, the logs since
  s=$1 p=$2 ds=$3
  shift 3
  mark $ds
  t0=$(cut -d' ' -f1 /proc/uptime)
  $A/$p --update --yes --json "$@" >/tmp/$s.json 2>/tmp/$s.err
  st=$?
  t1=$(cut -d' ' -f1 /proc/uptime)
  echo "== $s"
  echo "status $st"
  echo "seconds $t0 $t1"
  echo "== $s-json"
  cat /tmp/$s.json
  echo "== $s-err"
  cat /tmp/$s.err
  for d in $ds; do
    echo "== $s-$d"
    since $d
  done
}

echo "== attach"
for n in 0 1; do
  added=$(tcmu-drive add cd$n -- $(handler cd$n $n)) || cat /tmp/tcmu-drive/cd$n.log
  set -- $added
  echo "cd$n $1 $2"
  sr=${1#/dev/}
  echo "cd$n sysfs $(cat /sys/class/block/$sr/device/type) $(cat /sys/class/block/$sr/removable)" \
       "|$(cat /sys/class/block/$sr/device/vendor)|$(cat /sys/class/block/$sr/device/model)|$(cat /sys/class/block/$sr/device/rev)|"
done
lines cd0 cd1

echo "== list-root"
tarvo --list --json >/tmp/list.json 2>/tmp/list.err
echo "status $?"
lines cd0 cd1
echo "== list-root-json"
cat /tmp/list.json
echo "== list-root-err"
cat /tmp/list.err

echo "== list-user"
su -s /bin/sh nobody -c "$A/tarvo --list" 2>&1
echo "status $?"
lines cd0 cd1

echo "== state"
state cd0
state cd1
echo "== log-cd0"
cat /tmp/cd0.log
echo "== log-cd1"
cat /tmp/cd1.log

echo "== update-user"
mark cd0 cd1
su -s /bin/sh nobody -c "$A/tarvo-vendor --update --yes --json" 2>&1
echo "status $?"
echo "== update-user-cd0"
since cd0
echo "== update-user-cd1"
since cd1

# The ORVA drive updated through the vendor blocks; then its handler starts
# again on the drives file's drive, and the verified path updates it.
update vendor tarvo-vendor "cd0 cd1"
echo "== vendor-state"
state cd0
set -- $(tcmu-drive list | grep '^cd0 ')
kill $4
while kill -0 $4 2>/dev/null; do sleep 0.1; done
rm /tmp/cd0.state
TCMU_UIO=$3 $(handler cd0 0) >>/tmp/tcmu-drive/cd0.log 2>&1 &
echo $! >/tmp/tcmu-drive/cd0.pid
i=0
while [ $i -lt 40 ] && ! sg_inq $5 2>/dev/null | grep -q 'revision level: B100'; do
  sleep 0.25; i=$((i + 1))
done
update verified tarvo-verified "cd0 cd1"
echo "== verified-state"
state cd0

# Faults, each on a drive of its own, named with --drive.
add cd3 1 faults.json
update readback tarvo-verified "cd0 cd1 cd3" --drive $dev
echo "== readback-state"
state cd3
add cd4 2 faults.json
update oldrev tarvo-oldrev "cd0 cd1 cd4" --drive $dev
echo "== oldrev-state"
state cd4
add cd5 0 faults.json --cmd-time-out 2
update silent-update tarvo-vendor "cd0 cd1 cd5" --drive $dev
echo "== silent-update-state"
state cd5
tcmu-drive remove cd5

echo "== bench"
added=$(tcmu-drive add cd2 --cmd-time-out 3 -- $(handler cd2 0 bench.json)) || cat /tmp/tcmu-drive/cd2.log
set -- $added
dev=$1
echo "cd2 $dev"
tarvo-bench-kernel-download $dev
echo "status $?"
lines cd2

echo "== vendor-download"
sg_raw $dev f2 01 00 00 00 00 00 00 00 00 00 00 >/dev/null 2>&1; echo "begin $?"
ok=0
b=0
for f in $A/vendor/block-*.bin; do
  # address b * 4096 in bytes 2-5
  sg_raw -s 4098 -i $f $dev f2 03 00 $(printf '%02x %02x' $((b >> 4)) $((b * 16 % 256))) 00 \
    00 00 10 02 00 00 >/dev/null 2>&1 && ok=$((ok + 1))
  b=$((b + 1))
done
echo "blocks $ok"
sg_raw $dev f2 04 00 00 00 00 00 02 00 00 00 01 >/dev/null 2>&1; echo "end $?"
i=0
while [ $i -lt 40 ] && ! sg_inq $dev 2>/dev/null | grep -q 'revision level: B2ZZ'; do
  sleep 0.25; i=$((i + 1))
done
sg_inq $dev 2>&1 | grep 'revision level'
state cd2

echo "== restart"
set -- $(tcmu-drive list | grep '^cd2 ')
kill $4
sleep 0.5
TCMU_UIO=$3 $(handler cd2 0 bench.json) >>/tmp/tcmu-drive/cd2.log 2>&1 &
echo $! >/tmp/tcmu-drive/cd2.pid
i=0
while [ $i -lt 40 ] && ! sg_inq $dev 2>/dev/null | grep -q 'revision level'; do
  sleep 0.25; i=$((i + 1))
done
sg_inq $dev 2>&1 | grep 'revision level'

echo "== silent"
lines cd2
t0=$(cut -d' ' -f1 /proc/uptime)
sg_raw $dev e8 00 00 00 00 00 00 00 00 00 00 00 2>&1
echo "status $?"
t1=$(cut -d' ' -f1 /proc/uptime)
sg_turs -v $dev 2>&1
echo "turs $?"
t2=$(cut -d' ' -f1 /proc/uptime)
echo "times $t0 $t1 $t2"
lines cd2
grep -c '"status":0' /tmp/cd2.log | sed 's/^/unanswered /'
tcmu-drive remove cd2
echo "== handlers"
cat /tmp/tcmu-drive/cd[0-5].log
echo "== end"
GUEST

started=$(date +%s)
qemu_guest_run "$HARNESS" "$work/cmd.sh" --config none --add "$work/add/tarvo" \
  --add "$work/add/tarvo-tcmu-drive" --add "$work/add/tarvo-bench-kernel-download" \
  --add "$work/add/drives.json" --add "$work/add/vendor" --add "$work/add/bench.json" \
  --add "$work/add/faults.json" --add "$work/add/tarvo-vendor" --add "$work/add/tarvo-verified" \
  --add "$work/add/tarvo-oldrev"
guest_seconds=$(($(date +%s) - started))

# --- the checks, each a row --------------------------------------------------

sha() { sha256sum "$1" | cut -d' ' -f1; }
attach="$(section attach)"
for n in 0 1; do
  dev=$(awk -v d=cd$n '$1 == d && $2 ~ /^\/dev\/sr/ {print $2}' <<<"$attach")
  eval "dev$n=\$dev"
done
grep -q '^cd0 sysfs 5 1 |ORVA    |CD-RW  QMZ418T  |B100|$' <<<"$attach"
row $? "the ORVA drive is attached by sr as a removable CD/DVD drive" "${dev0:-no /dev/srN}"
grep -q '^cd1 sysfs 5 1 |LITEWAVE|DVDRW LW-5S     |1.02|$' <<<"$attach"
row $? "the LITEWAVE drive is attached by sr as a removable CD/DVD drive" "${dev1:-no /dev/srN}"

# The handlers' logs: every line a "cdb" event of the simulator's transcript.
section log-cd0 >"$work/cd0.log"
section log-cd1 >"$work/cd1.log"
python3 - "$work/cd0.log" "$work/cd1.log" <<'PY'
import json, sys
keys = ["t", "ev", "drive", "cdb", "dir", "len", "status", "sk", "asc", "ascq"]
for path, drive in zip(sys.argv[1:], ["F:", "G:"]):
    lines = [l for l in open(path) if l.strip()]
    events = [json.loads(l) for l in lines]
    assert events, f"{path}: empty"
    for e in events:
        assert list(e) == keys and e["ev"] == "cdb" and e["drive"] == drive, e
        assert len(e["cdb"].split()) == 12, e
PY
row $? "each handler logs every command as the simulator's transcript does (cdb events)"
opcodes=$(python3 - "$work/cd0.log" <<'PY'
import json, sys
events = [json.loads(l) for l in open(sys.argv[1]) if l.strip()]
unknown = [e for e in events if e["cdb"][:2] in ("1A", "5A", "46", "43", "25", "51")]
assert any(e["cdb"].startswith("1A") for e in unknown), "no MODE SENSE(6) from sr"
bad = [e for e in unknown if (e["status"], e["sk"], e["asc"], e["ascq"]) != (2, 5, 0x20, 0)]
assert not bad, bad
print(" ".join(sorted({e["cdb"][:2] for e in unknown})))
PY
)
row $? "sr's own commands at attach end ILLEGAL REQUEST 05/20/00" "opcodes $opcodes"

root="$(section list-root)"
section list-root-json >"$work/list.json"
grep -qx 'status 0' <<<"$root"
row $? "tarvo --list --json as root ends with status 0"
python3 - "$work/list.json" "$dev0" "$dev1" "$(sha "$work/fw-b1zz.bin")" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
dev0, dev1, image_sha = sys.argv[2:5]
p = doc["package"]
assert p["title"] == "Flash Program for ORVA CD-RW  QMZ418T" and p["usable"], p
assert p["images"][0]["sha256"] == image_sha, p["images"]
d = {x["device"]: x for x in doc["drives"]}
assert set(d) == {dev0, dev1}, list(d)
orva, other = d[dev0], d[dev1]
assert (orva["vendor"], orva["product"], orva["revision"]) == ("ORVA    ", "CD-RW  QMZ418T  ", "B100"), orva
assert orva["flash_id"] == "BF D8 00 05", orva
assert (orva["allowed"], orva["image"], orva["new_revision"], orva["already_current"]) == \
    (True, 1, "B1ZZ", False), orva
assert (other["vendor"], other["product"], other["revision"]) == ("LITEWAVE", "DVDRW LW-5S     ", "1.02"), other
assert (other["allowed"], other["image"]) == (False, None), other
assert doc["access_denied"] is None, doc
PY
row $? "tarvo --list --json lists both with their /dev/srN, texts and verdicts" \
  "ORVA $dev0 allowed, image 1 -> B1ZZ; LITEWAVE $dev1 not allowed"

user="$(section list-user)"
grep -qx 'status 5' <<<"$user" && grep -q 'CAP_SYS_RAWIO' <<<"$user"
row $? "as nobody, tarvo --list ends with status 5 naming the missing right" \
  "$(grep -m1 -i 'access denied\|CAP_SYS_RAWIO' <<<"$user")"

# Commands that write or move: WRITE BUFFER, the vendor download, START STOP
# UNIT, MODE SELECT.
writes() { grep -cE '"cdb":"(3B|F2|1B|15|55) ' "$1"; }
TESTS="$(dirname "$0")"
[ "$(writes "$work/cd0.log")" = 0 ] && [ "$(writes "$work/cd1.log")" = 0 ]
row $? "neither drive received a writing command (listing as root and as nobody)" \
  "$(wc -l <"$work/cd0.log") and $(wc -l <"$work/cd1.log") commands logged"

state="$(section state)"
grep -q "\"firmware_sha256\": \"$(sha "$work/factory-b100.bin")\"" <<<"$state" &&
  grep -q '"revision": "B100"' <<<"$state" &&
  grep -q "\"firmware_sha256\": \"$(sha "$work/factory-102.bin")\"" <<<"$state"
row $? "the state files hold each drive's revision and firmware SHA-256, unchanged"

# --- the command-line update through the kernel ------------------------------

user="$(section update-user)"
grep -qx 'status 5' <<<"$user" && grep -q 'CAP_SYS_RAWIO' <<<"$user" &&
  [ "$(section update-user-cd0 | writes -)" = 0 ] && [ "$(section update-user-cd1 | writes -)" = 0 ]
row $? "as nobody, tarvo --update ends with status 5 naming the missing right, nothing written" \
  "$(grep -m1 -o 'access denied[^"]*' <<<"$user")"

# SECTION PATH IMAGE: the update's result document and the drive's state.
updated() {
  section "$1-json" >"$work/$1.json"
  section "$1-state" >"$work/$1.state"
  grep -qx 'status 0' <<<"$(section "$1")" &&
    python3 - "$work/$1.json" "$work/$1.state" "$dev0" "$2" "$(sha "$3")" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
text = open(sys.argv[2]).read()
dev, path, image_sha = sys.argv[3:6]
assert doc["status"] == 0 and doc["access_denied"] is None, doc
(d,) = doc["drives"]
assert (d["device"], d["outcome"], d["download_path"]) == (dev, "updated", path), d
assert (d["revision"], d["revision_after"], d["image_sha256"]) == ("B100", "B1ZZ", image_sha), d
assert f'"firmware_sha256": "{image_sha}"' in text and '"revision": "B1ZZ"' in text, text
assert '"bricked": false' in text, text
PY
}
seconds() { read -r _ t0 t1 <<<"$(section "$1" | grep '^seconds ')"; python3 -c "print(f'{$t1 - $t0:.1f} s')"; }
updated vendor vendor-blocks "$work/fw-b1zz-v.bin"
row $? "tarvo --update --yes --json through the vendor blocks: updated, stored firmware = the image" \
  "$dev0 B100 -> B1ZZ in $(seconds vendor), revision and SHA-256 in the drive's state file"
updated verified verified "$work/fw-b1zz.bin"
row $? "tarvo --update --yes --json on the verified path: updated, stored firmware = the image" \
  "$dev0 B100 -> B1ZZ in $(seconds verified) (profile, 256 blocks written and read back, commit)"

# The rejected drive, through every update run: identification and readiness
# only, and the lock sr sets when the device is opened and lifts when it is
# closed (1E; the comparison below shows that tarvo sent none).
opcodes=$(for s in update-user vendor verified readback oldrev silent-update; do section "$s-cd1"; done |
  grep -o '"cdb":"..' | cut -d'"' -f4 | sort | uniq -c | awk '{printf "%s%sx%s", sep, $2, $1; sep=" "}')
[ -n "$opcodes" ] && ! grep -qvE '^(00|12|DF|4A|1E)x' <<<"$(tr ' ' '\n' <<<"$opcodes")"
row $? "the drive the rules reject received only identification and readiness commands" \
  "$dev1 over the update runs: $opcodes"

# The same updates in the simulator, over the same drives file, and each
# drive's commands compared with its log through the kernel.
compare_run() { # SECTION SIMULATOR
  "$work/$2" cli --drives "$work/add/drives.json" --transcript "$work/$1.sim.jsonl" -- \
    --update --yes --json >"$work/$1.sim.json" 2>/dev/null
  section "$1-cd0" >"$work/$1.cd0.log"
  section "$1-cd1" >"$work/$1.cd1.log"
  local ok=0
  for d in "F: cd0" "G: cd1"; do
    set -- "$1" $d
    python3 "$TESTS/compare_command_logs.py" "$2" "$work/$1.$3.log" "$work/$1.sim.jsonl" || ok=1
  done
  return $ok
}
comparison=$(compare_run vendor sim-vendor)
row $? "vendor blocks: the kernel's drives received the simulator's commands, command for command" \
  "$(head -1 <<<"$comparison" | sed 's/; first difference: none//')"
echo "$comparison"
comparison_verified=$(compare_run verified sim-verified)
row $? "verified path: the kernel's drives received the simulator's commands, command for command" \
  "$(head -1 <<<"$comparison_verified" | sed 's/; first difference: none//')"
echo "$comparison_verified"

# SECTION OUTCOME STEP: a fault's result, never updated, status 1.
faulted() {
  section "$1-json" >"$work/$1.json"
  grep -qx 'status 1' <<<"$(section "$1")" &&
    python3 - "$work/$1.json" "$2" "$3" <<'PY'
import json, sys
doc = json.load(open(sys.argv[1]))
outcome, step = sys.argv[2:4]
assert doc["status"] == 1, doc
(d,) = doc["drives"]
assert (d["outcome"], d["step"]) == (outcome, step), d
print(f'{d["outcome"]}, step {d["step"]}, sense {d["sense"]}, revision after {d["revision_after"]}:'
      f' {d["reason"]}')
PY
}
unchanged() { grep -q "\"firmware_sha256\": \"$(sha "$work/factory-b100.bin")\"" <<<"$(section "$1-state")"; }
detail=$(faulted silent-update failed writing) && unchanged silent-update
row $? "a drive silent from its fifth write (target time-out 2 s, NOT READY): failed, status 1" \
  "${detail:-no result} ($(seconds silent-update)); flash unchanged"
detail=$(faulted readback failed verifying) && unchanged readback
row $? "block 3 reads back wrong in every pass: failed, status 1, never committed" \
  "${detail:-no result}; flash unchanged"
detail=$(faulted oldrev not-confirmed re-identifying)
row $? "the drive comes back on its old revision: not-confirmed, status 1" "${detail:-no result}"

bench="$(section bench)"
result=$(grep '^kernel-download-bench ' <<<"$bench")
grep -qx 'status 0' <<<"$bench" && [ -n "$result" ]
row $? "benchmark: verified download through the kernel against the bare SG_IO floor" \
  "${result#kernel-download-bench }"
ratio=$(sed -n 's/.* ratio=\([0-9.]*\) .*/\1/p' <<<"$result")
control=$(sed -n 's/.* control=\([0-9.]*\) .*/\1/p' <<<"$result")

vendor="$(section vendor-download)"
grep -qx 'begin 0' <<<"$vendor" && grep -qx 'blocks 32' <<<"$vendor" && grep -qx 'end 0' <<<"$vendor" &&
  grep -q 'revision level: B2ZZ' <<<"$vendor" &&
  grep -q "\"firmware_sha256\": \"$(sha "$work/fw-b2zz.bin")\"" <<<"$vendor"
row $? "a vendor download through sr (F2 blocks cut to 10 bytes) programs the drive" \
  "F2 01, 32 blocks F2 03, F2 04 with byte 11 lost; revision B2ZZ, stored SHA-256 = the image's"

restart="$(section restart)"
grep -q 'revision level: B2ZZ' <<<"$restart"
row $? "a restarted handler goes on with the programmed drive (same ring, same state)"

silent="$(section silent)"
read -r _ t0 t1 t2 <<<"$(grep '^times ' <<<"$silent")"
waited=$(python3 -c "print(f'{$t1 - $t0:.1f}')" 2>/dev/null)
grep -q 'Not Ready' <<<"$silent" && grep -qi 'communication failure' <<<"$silent" &&
  grep -qx 'turs 2' <<<"$silent" && grep -qi 'medium not present' <<<"$silent" &&
  grep -qx 'unanswered 1' <<<"$silent"
row $? "a command the drive never answers: the target's time-out answers NOT READY 02/08/00" \
  "after ${waited:-?} s with --cmd-time-out 3; the next command answered by the drive"

qemu_guest_table
echo "benchmark: ratio ${ratio:-none} (goal <= 1.10); two runs of the same bare loop differ by ${control:-none}"
echo "guest run: ${guest_seconds} s"
qemu_guest_finish
