#!/usr/bin/env bash
# Readies the QEMU harness once before the QEMU tests start: the first run
# installs its packages with apt-get and builds its initramfs, and tests that
# each did that at the same time would collide on the package manager's lock.
# Boots one guest without drives. Always exits 0: a test that then finds the
# harness unable to run says why itself.
#
# Usage: qemu_prepare.sh RUN_GUEST_SH
set -uo pipefail
HARNESS="$1"
[ -f "$HARNESS" ] || { echo "no QEMU harness at $HARNESS"; exit 0; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
bash "$HARNESS" --config none --transcript "$work/transcript" --log "$work/console" --quiet \
  --timeout 600 -- true
echo "harness status $?"
exit 0
