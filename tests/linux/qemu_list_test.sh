#!/usr/bin/env bash
# tarvo --list --json against a real kernel: a QEMU guest with two emulated
# IDE DVD-ROM drives (one empty, one with a disc) and the program packed with
# a package whose rules accept them. Both drives are listed with their device
# names, texts and verdicts, as root; as a user without rights the listing
# says which right is missing and exits with 5. (That only the scan's
# commands are sent is shown by the unit tests' tracing backend.)
#
# Usage: qemu_list_test.sh TARVO TARVO_PACK RUN_GUEST_SH
# Exit status 77 (skipped) when the harness cannot run on this machine.
set -uo pipefail
TARVO="$1"
PACK="$2"
HARNESS="$3"
# shellcheck source=qemu_guest.sh
. "$(dirname "$0")/qemu_guest.sh"
qemu_guest_check_harness "$HARNESS"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
head -c 65536 /dev/zero | tr '\0' '\125' >"$work/fw.bin"
# The emulated drives carry revision 2.5+; the package brings 2.6A.
cat >"$work/package.json" <<'JSON'
{"title": "Flash Program for QEMU DVD-ROM", "model": "QEMU DVD-ROM",
 "images": [{"file": "fw.bin", "new_fw": "2.6A",
             "rules": [{"low": "2.0 ", "high": "2.6A", "vendor": "QEMU    ",
                        "product": "QEMU DVD-ROM    "}]}]}
JSON
if ! "$PACK" write "$TARVO" "$work/package.json" "$work/tarvo" >/dev/null; then
  echo "FAIL: tarvo-pack write"
  exit 1
fi
cat >"$work/cmd.sh" <<'GUEST'
echo "== root"
tarvo --list --json
echo "status $?"
echo "== user"
su -s /bin/sh nobody -c '/opt/add/tarvo --list --json'
echo "status $?"
GUEST

qemu_guest_run "$HARNESS" "$work/cmd.sh" --config ide --media both --add "$work/tarvo"

root="$(section root)"
grep -qx 'status 0' <<<"$root" || fail "root status"
grep -q '"title": "Flash Program for QEMU DVD-ROM"' <<<"$root" || fail "no package title"
grep -q '"usable": true' <<<"$root" || fail "the package is not usable"
# The listing's drives, one line each, read from the JSON document itself so
# that the checks do not depend on how the document is laid out.
drives="$(sed -n '/^{$/,/^}$/p' <<<"$root" | python3 -c '
import json, sys
for d in json.load(sys.stdin)["drives"]:
    a = d["scsi_address"]
    print(d["device"], "%d-%d-%d-%d" % (a["adapter"], a["path"], a["target"], a["lun"]),
          "|%s|%s|%s|" % (d["vendor"], d["product"], d["revision"]), d["flash_id"],
          "allowed=%s image=%s new=%s current=%s"
          % (d["allowed"], d["image"], d["new_revision"], d["already_current"]))
')" || fail "the listing is not a JSON document"
echo "drives:"
echo "$drives"
[ "$(wc -l <<<"$drives")" = 2 ] || fail "not two drives"
n=0
for address in 0-0-0-0 1-0-0-0; do
  n=$((n + 1))
  line="$(sed -n "${n}p" <<<"$drives")"
  grep -qE '^/dev/sr[0-9]+ ' <<<"$line" || fail "drive $n: no device name"
  grep -qF " $address " <<<"$line" || fail "drive $n: address"
  grep -qF '|QEMU    |QEMU DVD-ROM    |2.5+|' <<<"$line" || fail "drive $n: texts"
  grep -qF ' 00 00 00 00 ' <<<"$line" || fail "drive $n: flash identification"
  grep -qF 'allowed=True image=1 new=2.6A current=False' <<<"$line" || fail "drive $n: verdict"
done
[ "$(grep -oE '^/dev/sr[0-9]+' <<<"$drives" | sort -u | wc -l)" = 2 ] ||
  fail "the two drives do not have two device names"

user="$(section user)"
grep -qx 'status 5' <<<"$user" || fail "user: not the access-denied status"
grep -q '"access_denied": "opening a drive for commands needs root or CAP_SYS_RAWIO' <<<"$user" ||
  fail "user: the missing right is not named"
grep -q '^tarvo: access denied: ' <<<"$user" || fail "user: no message on standard error"

qemu_guest_finish
