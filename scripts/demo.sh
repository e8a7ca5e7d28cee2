#!/usr/bin/env bash
# The main job: builds what is needed, packs a demo firmware with tarvo-pack
# and runs a simulated update against two simulated drives (one the package
# may update, one it may not) — in a desktop window when a display is there,
# in the terminal otherwise. Without either (no display, no terminal), the
# same update runs with a scripted user and its transcript is shown.
#
# Once real drives are present, run the real program instead: see the
# README ("Running on real drives").
#
#   bash scripts/demo.sh [--scripted]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build"
out="$build/demo"
demo="$root/tests/scenarios/demo"

bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"$(nproc)" --target tarvo-sim tarvo-pack >/dev/null

mkdir -p "$out"
cp "$demo/package.json" "$demo/drives.json" "$demo/script.json" "$out/"
"$build/sim/tarvo-sim" make-image --revision B1ZZ --size 524288 "$out/fw-b1zz.bin" >/dev/null
"$build/tools/tarvo-pack" write "$build/sim/tarvo-sim" "$out/package.json" "$out/tarvo-sim"
cd "$out"

interactive=0
if [ "${1:-}" != "--scripted" ]; then
  if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] || { [ -t 0 ] && [ -t 1 ]; }; then interactive=1; fi
fi

if [ "$interactive" = 1 ]; then
  echo "Simulated drives: E: (another model, not allowed) and F: (ORVA CD-RW QMZ418T, B100)."
  echo "Accept the notice, keep F: selected, press Update, and watch the new revision B1ZZ appear."
  ./tarvo-sim run --drives drives.json --interactive --transcript transcript.jsonl
else
  ./tarvo-sim run --drives drives.json --script script.json --transcript transcript.jsonl
  # What the user saw: the list, the dialogs, the restart request, the end state.
  grep -v -e '"ev":"cdb"' -e '"ev":"control"' -e '"ev":"window"' transcript.jsonl
fi
echo "transcript: $out/transcript.jsonl ($(wc -l <transcript.jsonl) events)"
