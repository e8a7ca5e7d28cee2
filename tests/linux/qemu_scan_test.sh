#!/usr/bin/env bash
# tarvo-sim scan --system-drives against a real kernel: a QEMU guest with
# emulated IDE, virtio-scsi, LSI and scsi_debug CD/DVD drives. Checks the
# addresses, inquiry texts and order of the drives, that the flash
# identification fails cleanly (ILLEGAL REQUEST), and that an unprivileged
# user gets the access-denied code, both for want of device permissions and
# for want of CAP_SYS_RAWIO.
#
# Usage: qemu_scan_test.sh TARVO_SIM RUN_GUEST_SH
# Exit status 77 (skipped) when the harness cannot run on this machine.
set -uo pipefail
SIM="$1"
HARNESS="$2"
# shellcheck source=qemu_guest.sh
. "$(dirname "$0")/qemu_guest.sh"
qemu_guest_check_harness "$HARNESS"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cat >"$work/cmd.sh" <<'GUEST'
echo "== root"
tarvo-sim scan --system-drives --log
echo "status $?"
echo "== user"
su -s /bin/sh nobody -c '/opt/add/tarvo-sim scan --system-drives'
echo "status $?"
chmod 666 /dev/sr*
echo "== user with device access"
su -s /bin/sh nobody -c '/opt/add/tarvo-sim scan --system-drives'
echo "status $?"
GUEST

qemu_guest_run "$HARNESS" "$work/cmd.sh" --config all --media both --add "$SIM"

root="$(section root)"
# Ordered by address; the sr numbers depend on the kernel's probing order.
expected=" 0-0-0-0 srN:QEMU    QEMU DVD-ROM     2.5+  flash 00 00 00 00  present 1  aspi 0
 1-0-0-0 srN:QEMU    QEMU DVD-ROM     2.5+  flash 00 00 00 00  present 1  aspi 0
 2-0-0-0 srN:QEMU    QEMU CD-ROM      2.5+  flash 00 00 00 00  present 1  aspi 0
 2-0-1-0 srN:QEMU    QEMU CD-ROM      2.5+  flash 00 00 00 00  present 1  aspi 0
 3-0-0-0 srN:QEMU    QEMU CD-ROM      2.5+  flash 00 00 00 00  present 1  aspi 0
 3-0-1-0 srN:QEMU    QEMU CD-ROM      2.5+  flash 00 00 00 00  present 1  aspi 0
 4-0-0-0 srN:Linux   scsi_debug       0191  flash 00 00 00 00  present 1  aspi 0"
got="$(grep -E '^ ?[0-9]+-' <<<"$root" |
  sed -E 's/  root sr[0-9]*$//; s/^( ?[0-9]+-[0-9]+-[0-9]+-[0-9]+) sr[0-9]+:/\1 srN:/')"
[ "$got" = "$expected" ] || fail "drive list differs:
$got"
# Each line names the device of its own drive.
[ "$(grep -cE '^ ?[0-9]+-[0-9]+-[0-9]+-[0-9]+ sr([0-9]+):.*  root sr\1$' <<<"$root")" = 7 ] ||
  fail "the lines' device names differ from their roots"
roots="$(grep -oE 'root sr[0-9]+$' <<<"$root" | sort | tr '\n' ' ')"
[ "$roots" = "root sr0 root sr1 root sr2 root sr3 root sr4 root sr5 root sr6 " ] ||
  fail "roots: $roots"
grep -qx 'drives 7  transport passthrough  last open error 0' <<<"$root" || fail "root summary"
df='"cdb":"DF 11 00 00 00 00 00 00 00 00 00 00","dir":"in","len":128,"status":2,"sk":5,"asc":32,"ascq":0}'
[ "$(grep -cF "$df" <<<"$root")" = 7 ] || fail "flash identification not refused 7 times"
inquiries='"cdb":"12 00 00 00 60 00 00 00 00 00 00 00","dir":"in","len":96,"status":1'
[ "$(grep -cF "$inquiries" <<<"$root")" = 7 ] || fail "inquiries"
grep -qx 'status 0' <<<"$root" || fail "root status"

for who in user "user with device access"; do
  s="$(section "$who")"
  grep -qx 'drives 0  transport passthrough  last open error 5' <<<"$s" ||
    fail "$who: no access-denied code"
  grep -q '^Access denied' <<<"$s" || fail "$who: no access-denied hint"
done

qemu_guest_finish
