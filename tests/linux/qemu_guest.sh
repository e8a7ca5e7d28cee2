# Shared by the QEMU tests (sourced): skips when the harness cannot run here,
# runs a command file in a guest, and gives the checks their helpers.
#
#   qemu_guest_check_harness HARNESS
#   qemu_guest_run HARNESS CMD_FILE [harness options...]   # output in $work/out
#   fail MESSAGE; section NAME; qemu_guest_finish
#   row STATUS TEXT [DETAIL]; qemu_guest_table   # one row per check, then the table
# The caller sets $work (a scratch folder) before running.
SKIP=77
# CI sets TARVO_REQUIRE_QEMU=1: there a harness that is present but cannot
# run fails the test instead of skipping it, so that the kernel path is never
# left out unnoticed. A machine without the harness still skips.
CANNOT_RUN=$SKIP
[ -n "${TARVO_REQUIRE_QEMU:-}" ] && CANNOT_RUN=1

qemu_guest_check_harness() {
  if [ ! -f "$1" ]; then
    echo "skipped: no QEMU harness at $1"
    exit $SKIP
  fi
  if [ "$(id -u)" != 0 ] && ! command -v qemu-system-x86_64 >/dev/null; then
    echo "QEMU is not installed and cannot be installed without root"
    exit $CANNOT_RUN
  fi
}

qemu_guest_run() {
  local harness="$1" cmd="$2"
  shift 2
  bash "$harness" "$@" --cmd-file "$cmd" --transcript "$work/transcript" --log "$work/console" \
    --quiet --timeout 600
  local rc=$?
  if [ $rc = 124 ] || [ $rc = 125 ]; then
    echo "the QEMU harness could not run (status $rc)"
    tail -n 20 "$work/console" 2>/dev/null
    exit $CANNOT_RUN
  fi
  tr -d '\r' <"$work/transcript" >"$work/out"
  cat "$work/out"
}

failures=0
fail() {
  echo "FAIL: $*"
  failures=$((failures + 1))
}
section() { # the lines between "== NAME" and the next "=="
  awk -v name="== $1" '$0 == name {on = 1; next} /^== / {on = 0} on' "$work/out"
}

# One check, one row: STATUS is the exit status of the check (0 passes).
table=()
row() {
  local result=PASS
  if [ "$1" != 0 ]; then
    result=FAIL
    failures=$((failures + 1))
  fi
  table+=("$(printf '%-4s | %s%s' "$result" "$2" "${3:+ | $3}")")
}
qemu_guest_table() {
  echo
  echo "result | check | detail"
  printf '%s\n' "${table[@]}"
  echo
}

qemu_guest_finish() {
  if [ $failures -gt 0 ]; then
    echo "$failures check(s) failed"
    exit 1
  fi
  echo "all checks passed"
}
