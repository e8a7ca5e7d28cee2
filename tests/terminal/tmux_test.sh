#!/usr/bin/env bash
# The terminal front-end on a real terminal: tmux runs the program in a
# detached 100 x 30 pane, this script types keys into it with send-keys and
# reads the screen with capture-pane at each step. After the program ends it
# checks that the terminal was given back as it was: normal screen, cursor
# shown, automatic margins on, canonical input with echo.
#
#   tmux_test.sh PART --work DIR [--sim tarvo-sim --pack tarvo-pack --demo DIR] [--probe PROBE]
#
# PART: update     a simulated update from the warning to the restart dialog
#       interrupt  Ctrl-C at the warning ends at once; during the flash Ctrl-C
#                  or SIGQUIT waits for the write and the drive's word, then the
#                  outcome is printed on the restored terminal and the status is 0
#       small      a terminal smaller than the window says so, and the window
#                  comes when it grows
#       japanese   wide characters line up: the Japanese warning and window
#       exits      every way out of the program restores the terminal
# Exits 77 (skipped) when tmux is not installed.
set -euo pipefail

part="$1"
shift
while [ $# -gt 0 ]; do
  case "$1" in
    --work) work="$2" ;;
    --sim) sim="$2" ;;
    --pack) pack="$2" ;;
    --demo) demo="$2" ;;
    --probe) probe="$2" ;;
    *) echo "unknown argument $1" >&2; exit 2 ;;
  esac
  shift 2
done

if ! command -v tmux >/dev/null 2>&1; then
  echo "tmux is not installed: skipped"
  exit 77
fi

export LC_ALL=C.UTF-8 LANG=C.UTF-8
rm -rf "$work"
mkdir -p "$work"

# A server of our own for each run, so that nothing of another run is left.
runs=0
socket="tarvo-test-$part-$$-0"
T() { tmux -u -L "$socket" -f /dev/null "$@"; }
cleanup() {
  local i
  for ((i = 0; i <= runs; i++)); do
    tmux -L "tarvo-test-$part-$$-$i" kill-server >/dev/null 2>&1 || true
  done
}
trap cleanup EXIT

screen() { T capture-pane -p -t t; }
# Whether the screen shows text (-F) or a pattern (-E); read whole first, as
# grep -q leaving early would break the pipe to tmux.
shows() {
  local s
  s="$(screen)"
  grep -q "$1" -- "$2" <<<"$s"
}

fail() {
  echo "FAIL: $*"
  echo "--- screen ---"
  screen || true
  if [ -f "$work/transcript.jsonl" ]; then
    echo "--- transcript (no drive commands) ---"
    grep -v '"ev":"cdb"' "$work/transcript.jsonl" | tail -20 || true
  fi
  exit 1
}

# Runs a command in a fresh pane. The shell around it keeps the pane after the
# program ends, survives the program's Ctrl-C, and records the exit status
# and the terminal settings the program left behind.
start() {
  rm -f "$work/done" "$work/stty.txt"
  T kill-server >/dev/null 2>&1 || true
  runs=$((runs + 1))
  socket="tarvo-test-$part-$$-$runs"
  T new-session -d -s t -x "${columns:-100}" -y "${rows:-30}" \
    "trap 'true' INT; ulimit -c 0; cd '$work' && $*; echo \"exit=\$?\" > '$work/status'; stty -a > '$work/stty.txt'; touch '$work/done'; exec sleep 3600"
}

wait_for() {
  local text="$1" timeout="${2:-30}"
  local deadline=$((SECONDS + timeout))
  until shows -F "$text"; do
    [ $SECONDS -lt $deadline ] || fail "no \"$text\" on the screen after ${timeout}s"
    sleep 0.2
  done
}

wait_gone() {
  local text="$1" timeout="${2:-30}"
  local deadline=$((SECONDS + timeout))
  while shows -F "$text"; do
    [ $SECONDS -lt $deadline ] || fail "\"$text\" still on the screen after ${timeout}s"
    sleep 0.2
  done
}

keys() {
  T send-keys -t t "$@"
  sleep 0.4
}

wait_end() {
  local timeout="${1:-60}"
  local deadline=$((SECONDS + timeout))
  until [ -f "$work/done" ]; do
    [ $SECONDS -lt $deadline ] || fail "the program did not end within ${timeout}s"
    sleep 0.2
  done
  sed 's/exit=//' "$work/status"
}

# The terminal as it was before the program: the normal screen, the cursor
# shown, automatic margins on, and line input with echo and signals.
expect_restored() {
  local flags
  flags="$(T display-message -p -t t '#{alternate_on} #{cursor_flag} #{wrap_flag}')"
  [ "$flags" = "0 1 1" ] || fail "terminal not restored (alternate screen, cursor, wrap: $flags)"
  for flag in icanon echo isig icrnl ixon; do
    grep -qE "(^| )$flag( |$)" "$work/stty.txt" || fail "terminal left without $flag: $(cat "$work/stty.txt")"
  done
  grep -q "quit = ^\\\\;" "$work/stty.txt" || fail "Ctrl-\\ left switched off"
  grep -q "susp = ^Z;" "$work/stty.txt" || fail "Ctrl-Z left switched off"
}

# The display column of the last "│" on each row from $1 to $2 is the same:
# wide characters took exactly the columns the front-end counted.
expect_right_edges_aligned() {
  local first="$1" last="$2" row line prefix width widths=()
  mapfile -t lines < <(screen)
  for ((row = first; row <= last; row++)); do
    line="${lines[$row]}"
    prefix="${line%│*}"
    [ "$prefix" != "$line" ] || fail "row $row has no right edge: \"$line\""
    width=$(printf '%s' "$prefix" | wc -L)
    widths+=("$width")
  done
  [ "$(printf '%s\n' "${widths[@]}" | sort -u | wc -l)" -eq 1 ] ||
    fail "right edges of rows $first-$last at columns ${widths[*]}"
}

# Rows (0-based) of the screen that contain text, first and last.
rows_with() {
  screen | grep -nF -- "$1" | cut -d: -f1 | awk 'NR==1{f=$1} {l=$1} END{print f-1, l-1}'
}

# The demo package written into a copy of tarvo-sim, with LANGUAGE $1.
prepare() {
  local language="$1"
  cp "$demo/drives.json" "$work/"
  sed "s/\"LANGUAGE\": \"0\"/\"LANGUAGE\": \"$language\"/" "$demo/package.json" >"$work/package.json"
  "$sim" make-image --revision B1ZZ --size 524288 "$work/fw-b1zz.bin" >/dev/null
  "$pack" write "$sim" "$work/package.json" "$work/tarvo-sim" >/dev/null
}

run_sim() {
  start "./tarvo-sim run --drives drives.json --interactive --frontend terminal --transcript transcript.jsonl"
}

case "$part" in
  update)
    prepare 0
    run_sim
    wait_for "This flash utility only supports ORVA CD-RW  QMZ418T drive."
    wait_for "Warning"
    wait_for "Yes"
    keys Enter  # Yes is the default button

    wait_for "Please select target drive"
    shows -E "F:ORVA +CD-RW  QMZ418T +B100" || fail "no line for the drive at F:"
    wait_for "It will be updated from"
    wait_for "B1ZZ"
    # The other drive may not be updated; back to the ORVA drive.
    keys Up
    wait_for "This drive is not allowed to be updated."
    keys Down
    wait_for "It will be updated from"
    # The list as a pop-up: both lines, then closed unchanged.
    keys Enter
    [ "$(screen | grep -cE '0-0-[0-9]-0 [EF]:' || true)" -eq 3 ] || fail "the open list does not show both drives"
    shows -E "E:LITEWAVE *DVDRW LW-5S +1.02" || fail "no line for the drive at E:"
    keys Escape
    [ "$(screen | grep -cE '0-0-[0-9]-0 [EF]:' || true)" -eq 1 ] || fail "the list did not close"
    keys Tab   # to Update
    keys Enter

    wait_for "Programming" 60
    # The screen for the documentation: the bar a little way along (from 5 %),
    # or as far as it got if the write was quicker.
    deadline=$((SECONDS + 60))
    captured=""
    until shows -E "█+.*░+ +([5-9]|[1-9][0-9]) %" || shows -F "updated successfully"; do
      [ $SECONDS -lt $deadline ] || fail "the bar does not move"
      if shows -E "█+.*░+ +[0-9]+ %"; then
        captured="$(screen)"
        T capture-pane -p -e -t t >"$work/terminal-update.ansi"
      fi
      sleep 0.2
    done
    if shows -E "█+.*░+ +[0-9]+ %"; then
      captured="$(screen)"
      T capture-pane -p -e -t t >"$work/terminal-update.ansi"
    fi
    [ -n "$captured" ] || fail "no progress bar"
    printf '%s\n' "$captured" >"$work/terminal-update.txt"

    wait_for "Firmware has been updated successfully !" 120
    shows -E "F:ORVA +CD-RW  QMZ418T +B1ZZ" || fail "the list does not show the new revision"
    keys Enter

    wait_for "Reboot Warning"
    wait_for "Your computer needs to be rebooted."
    wait_for "Later"
    screen >"$work/terminal-restart.txt"
    keys Enter  # Now is the default button

    status="$(wait_end)"
    [ "$status" = 0 ] || fail "tarvo-sim ended with $status"
    expect_restored
    grep -q '"ev":"reboot"' "$work/transcript.jsonl" || fail "no restart was requested"
    grep -q '"form":"TReboot".*"answer":"cmdRebootNow"' "$work/transcript.jsonl" || fail "no Now"
    grep -qE '"root":"F:\\\\","revision":"B1ZZ"' "$work/transcript.jsonl" ||
      fail "the drive does not carry B1ZZ at the end"
    ;;

  interrupt)
    prepare 0
    # Ctrl-C while the warning waits: the program ends at once.
    run_sim
    wait_for "Do you wish to continue ?"
    keys C-c
    status="$(wait_end 10)"
    [ "$status" = 130 ] || fail "Ctrl-C at the warning ended with $status, not 130"
    expect_restored
    if grep -q '"ev":"cdb".*"3B ' "$work/transcript.jsonl"; then fail "something was written"; fi

    # Ctrl-C, and a SIGQUIT sent from elsewhere, while the firmware is
    # written: held until the write is over and the drive has been asked,
    # then the outcome the drive confirmed on the restored terminal, no
    # further dialog, and that outcome's status.
    for how in C-c SIGQUIT; do
      run_sim
      wait_for "Do you wish to continue ?"
      keys Enter
      wait_for "It will be updated from"
      keys Tab
      keys Enter
      wait_for "Programming" 60
      if [ "$how" = C-c ]; then
        keys C-c
      else
        # The shell of the pane runs the program as its child.
        shell_pid="$(T display-message -p -t t '#{pane_pid}')"
        kill -QUIT "$(pgrep -P "$shell_pid" -x tarvo-sim)"
      fi
      wait_for "The firmware is being written" 10
      status="$(wait_end 120)"
      [ "$status" = 0 ] || fail "the held $how ended with $status, not 0"
      expect_restored
      t="$work/transcript.jsonl"
      held=$(grep -n '"ev":"signal".*"action":"held"' "$t" | cut -d: -f1)
      ended=$(grep -n '"ev":"signal".*"action":"end"' "$t" | cut -d: -f1)
      commit=$(grep -n '"ev":"cdb".*"cdb":"3B .*"dir":"none"' "$t" | tail -1 | cut -d: -f1)
      [ -n "$held" ] && [ -n "$ended" ] && [ -n "$commit" ] || fail "held, commit or end missing"
      inquiry=$(tail -n +"$commit" "$t" | grep -n '"ev":"cdb".*"drive":"F:".*"cdb":"12 ' | head -1 | cut -d: -f1)
      [ -n "$inquiry" ] || fail "the drive was not re-identified after the write"
      inquiry=$((commit + inquiry - 1))
      [ "$held" -lt "$commit" ] && [ "$commit" -lt "$inquiry" ] && [ "$inquiry" -lt "$ended" ] ||
        fail "the end came before the drive's word (held $held, commit $commit, inquiry $inquiry, end $ended)"
      if grep -q '"ev":"dialog".*updated successfully' "$t"; then fail "a dialog after the held $how"; fi
      # What the write did, as the drive confirmed it, on the restored terminal.
      wait_for "Firmware update of F: (ORVA CD-RW  QMZ418T, B100 to B1ZZ): success, the drive reports B1ZZ" 10
    done
    ;;

  small)
    # A terminal smaller than the main window: one line with the size it
    # needs, no key taken; the windows once the terminal is large enough.
    prepare 0
    columns=60 rows=12 run_sim
    wait_for "The terminal is too small: the window needs 80 x 15, this"
    wait_for "one is 60 x 12. Enlarge it to go on."
    shows -F "Do you wish to continue ?" && fail "the warning shows in the small terminal"
    keys Tab    # to No, were it taken
    keys Enter  # and pressed: the program would end
    T resize-window -t t -x 100 -y 30
    wait_for "Do you wish to continue ?" 10
    shows -F "too small" && fail "the notice stays in the large terminal"
    keys Enter  # Yes, the default button: the keys before were not taken
    wait_for "Please select target drive"
    wait_for "It will be updated from"
    keys Tab
    keys Tab  # to Close
    keys Enter
    status="$(wait_end 20)"
    [ "$status" = 0 ] || fail "closing ended with $status"
    expect_restored
    ;;

  japanese)
    prepare 2
    run_sim
    wait_for "継続しますか？ ?"
    read -r first last < <(rows_with "│")
    expect_right_edges_aligned "$first" "$last"
    keys Enter
    wait_for "対象ドライブを選択して下さい。"
    wait_for "ファームをアップデートします。"
    wait_for "アップデート"
    read -r first last < <(rows_with "│")
    expect_right_edges_aligned "$first" "$last"
    screen >"$work/terminal-japanese.txt"
    keys Tab
    keys Tab  # to クローズ
    keys Enter
    status="$(wait_end 20)"
    [ "$status" = 0 ] || fail "closing ended with $status"
    expect_restored
    ;;

  exits)
    # mode, the key that makes it leave, the exit status wanted
    while read -r mode key want; do
      # Under AddressSanitizer the program's own fault handler runs only when allowed.
      start "ASAN_OPTIONS='${ASAN_OPTIONS:-}:allow_user_segv_handler=1' '$probe' $mode"
      wait_for "Probe is running" 10
      keys "$key"
      status="$(wait_end 20)"
      case "$want" in
        # A crash: by the signal, or through a sanitizer's report that ends the program.
        crash) [ "$status" != 0 ] || fail "$mode ended with 0" ;;
        *) [ "$status" = "$want" ] || fail "$mode ended with $status, not $want" ;;
      esac
      expect_restored
      if [ "$mode" = throw ]; then
        # The message about the exception is on the normal screen, after it was restored.
        wait_for "probe: left by an exception" 5
      fi
      echo "$mode: ended with $status, terminal restored"
    done <<'MODES'
return Enter 0
exit Enter 3
throw Enter 134
abort Enter crash
segv Enter crash
sigterm Enter 143
interrupt C-c 130
MODES
    ;;

  *)
    echo "unknown part $part" >&2
    exit 2
    ;;
esac
echo "ok: $part"
