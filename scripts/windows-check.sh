#!/usr/bin/env bash
# The Windows programs against the Linux ones.
#
#   scripts/windows-check.sh [LINUX_BUILD [WINDOWS_BUILD [WINDOWS32_BUILD]]]
#
# Builds tarvo-sim and tarvo-pack for Linux (default folder ./build) and
# tarvo.exe, tarvo-sim.exe, tarvo-pack.exe and the Windows tests with the
# MinGW-w64 cross compiler (default ./build-mingw), then runs the Windows
# programs under wine, without a screen except where a window is needed
# (xvfb-run):
#   1. the unit tests of the Windows backends, those of the Windows front-end
#      on a virtual X screen, and the scenario table of the Linux tests;
#   2. drive scans (both transports) of the same simulated machines;
#   3. the same scenarios end to end: images made by both, packages written
#      and inspected by both tools (each on both programs), and the runs'
#      transcripts, which must match event for event (drive roots apart);
#   4. the manifest in tarvo.exe's resources (administrator rights, common
#      controls 6, DPI awareness), and its command line (--version, a wrong
#      option, --update with no drive to update and without --yes);
#   5. tarvo.exe started as a user starts it, on a machine without a CD/DVD
#      drive: as built (no firmware, status 3) and packed (the
#      no-matched-drive error, status 4); and the main window of the Windows
#      front-end over simulated drives;
#   (and with the scenarios: the command line's update, tarvo-sim cli, whose
#   result, progress lines and transcript must match the Linux ones; the
#   command-line update tests under wine);
#   6. the 32-bit programs (default ./build-mingw32, WINDOWS_BUILD with 32
#      appended), built with the i686 cross compiler and checked without
#      running them, since this machine runs no 32-bit code: each is a PE32
#      program for the i386, imports only DLLs that Windows itself ships, and
#      the build held the 32-bit sizes of the request records (44, 48 and 80
#      bytes) in its compile-time checks.
# Everything is left in WINDOWS_BUILD/windows-check. Exit status 0 when every
# check passed. With TARVO_WERROR=ON in the environment (CI sets it) every
# build it configures treats warnings as errors.
set -uo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# One virtual screen for the whole check: wine keeps one desktop per prefix,
# made by the first program that runs.
if [ -z "${DISPLAY:-}" ]; then
  if ! command -v xvfb-run >/dev/null; then
    echo "windows check: xvfb-run is missing (Debian package xvfb)" >&2
    exit 1
  fi
  exec xvfb-run -a -s "-screen 0 1024x768x24" "$0" "$@"
fi
native="$(realpath -m "${1:-$root/build}")"
cross="$(realpath -m "${2:-$root/build-mingw}")"
cross32="$(realpath -m "${3:-${cross}32}")"
jobs="${JOBS:-2}"
out="$cross/windows-check"
prefix="$cross/wine-prefix"
failures=0

wine_run() { "$root/scripts/wine-run.sh" "$prefix" "$@"; }
wineserver="$(command -v wineserver || echo /usr/lib/wine/wineserver64)"
failed() {
  echo "FAILED: $*"
  failures=$((failures + 1))
}
# Transcripts and reports as Linux writes them: no carriage returns, and the
# drive roots, which differ between the systems' own drives, left out.
normalise() { tr -d '\r' <"$1" | sed -e 's/"root":"[^"]*"/"root":"-"/g'; }
same() {  # same NAME FILE1 FILE2
  if diff <(normalise "$2") <(normalise "$3") >"$out/$1.diff"; then
    echo "  same: $1 ($(wc -l <"$2") lines)"
    rm -f "$out/$1.diff"
  else
    failed "$1 differs (see $out/$1.diff)"
    head -20 "$out/$1.diff"
  fi
}

werror=()
[ -n "${TARVO_WERROR:-}" ] && werror=(-DTARVO_WERROR="$TARVO_WERROR")

set -e
echo "== building"
cmake -S "$root" -B "$native" "${werror[@]}" >/dev/null
cmake --build "$native" -j "$jobs" --target tarvo-sim tarvo-pack >/dev/null
cmake -S "$root" -B "$cross" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
  "${werror[@]}" >/dev/null
cmake --build "$cross" -j "$jobs" --target tarvo tarvo-sim tarvo-pack win32_tests \
  win32_frontend_tests win32_program_start win32_manifest_check scenario_tests \
  command_line_update_tests >/dev/null
set +e

rm -rf "$out"
mkdir -p "$out"
# One wine server for every run of this check, on this screen.
WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null
WINEPREFIX="$prefix" "$wineserver" -p 60 2>/dev/null
trap 'WINEPREFIX="$prefix" "$wineserver" -k 2>/dev/null || true' EXIT
lsim="$native/sim/tarvo-sim"
lpack="$native/tools/tarvo-pack"
wsim="$cross/sim/tarvo-sim.exe"
wpack="$cross/tools/tarvo-pack.exe"

echo "== unit tests of the Windows backends"
wine_run "$cross/tests/win32/win32_tests.exe" --gtest_brief=1 >"$out/win32_tests.txt" 2>&1 \
  && tail -1 "$out/win32_tests.txt" || { cat "$out/win32_tests.txt"; failed "win32_tests"; }
wine_run "$cross/tests/win32/win32_frontend_tests.exe" --gtest_brief=1 \
  >"$out/win32_frontend_tests.txt" 2>&1 && tail -1 "$out/win32_frontend_tests.txt" \
  || { cat "$out/win32_frontend_tests.txt"; failed "win32_frontend_tests"; }

echo "== the scenario table (tests/scenarios) under wine"
wine_run "$cross/tests/scenarios/scenario_tests.exe" --gtest_brief=1 >"$out/scenario_tests.txt" 2>&1 \
  && tail -1 "$out/scenario_tests.txt" || { cat "$out/scenario_tests.txt"; failed "scenario_tests"; }

# The manual page they check the JSON keys against is a path of this
# machine, which the Windows program does not read.
echo "== the command-line update tests under wine"
wine_run "$cross/tests/scenarios/command_line_update_tests.exe" --gtest_brief=1 \
  --gtest_filter=-CommandLineUpdateJson.* >"$out/command_line_update_tests.txt" 2>&1 \
  && tail -1 "$out/command_line_update_tests.txt" \
  || { cat "$out/command_line_update_tests.txt"; failed "command_line_update_tests"; }

echo "== drive scans"
for drives in "$root"/tests/win32/scan/*.json "$root"/tests/win32/scenarios/*/drives.json; do
  name="scan-$(basename "$(dirname "$drives")")-$(basename "$drives" .json)"
  for transport in passthrough aspi; do
    "$lsim" scan --drives "$drives" --transport "$transport" --log >"$out/$name-$transport.linux" 2>/dev/null
    wine_run "$wsim" scan --drives "$drives" --transport "$transport" --log \
      >"$out/$name-$transport.windows" 2>/dev/null
    same "$name-$transport" "$out/$name-$transport.linux" "$out/$name-$transport.windows"
  done
done

echo "== scenarios"
for scenario in "$root"/tests/scenarios/demo "$root"/tests/win32/scenarios/*/; do
  name="$(basename "$scenario")"
  lin="$out/$name/linux"
  win="$out/$name/windows"
  mkdir -p "$lin" "$win"
  cp "$scenario"/*.json "$lin/"
  cp "$scenario"/*.json "$win/"
  # The images the package names: fw-REVISION-SIZE.bin, or the demo's own.
  images=$(sed -n 's/.*"file": *"\([^"]*\.bin\)".*/\1/p' "$scenario/package.json")
  for image in $images; do
    revision=B1ZZ
    size=524288
    if [[ "$image" =~ ^fw-([^-]+)-([0-9]+)\.bin$ ]]; then
      revision="${BASH_REMATCH[1]}"
      size="${BASH_REMATCH[2]}"
    fi
    "$lsim" make-image --revision "$revision" --size "$size" "$lin/$image" >/dev/null
    (cd "$win" && wine_run "$wsim" make-image --revision "$revision" --size "$size" "$image" \
      >/dev/null)
    cmp -s "$lin/$image" "$win/$image" || failed "$name: the images $image differ"
  done
  "$lpack" write "$lsim" "$lin/package.json" "$lin/tarvo-sim" >/dev/null \
    || failed "$name: tarvo-pack write"
  (cd "$win" && wine_run "$wpack" write "$wsim" package.json tarvo-sim.exe >/dev/null) \
    || failed "$name: tarvo-pack.exe write"
  # Each tool reads each program's package the same way (only where the
  # block lies in the program file differs).
  "$lpack" inspect "$lin/tarvo-sim" --json >"$out/$name/inspect-linux-linux.json"
  "$lpack" inspect "$win/tarvo-sim.exe" --json >"$out/$name/inspect-linux-windows.json"
  (cd "$win" && wine_run "$wpack" inspect tarvo-sim.exe --json) >"$out/$name/inspect-windows-windows.json"
  (cd "$lin" && wine_run "$wpack" inspect tarvo-sim --json) >"$out/$name/inspect-windows-linux.json"
  for f in "$out/$name"/inspect-*.json; do grep -v '"block_offset"' "$f" >"$f.content"; done
  for pair in linux-windows windows-windows windows-linux; do
    same "$name-inspect-$pair" "$out/$name/inspect-linux-linux.json.content" \
      "$out/$name/inspect-$pair.json.content"
  done
  # The run itself.
  (cd "$lin" && ./tarvo-sim run --drives drives.json --script script.json --transcript t.jsonl \
    2>stderr.txt)
  lrc=$?
  (cd "$win" && wine_run ./tarvo-sim.exe run --drives drives.json --script script.json \
    --transcript t.jsonl 2>stderr.txt)
  wrc=$?
  [ "$lrc" = "$wrc" ] || failed "$name: exit status $lrc on Linux, $wrc on Windows"
  same "$name-transcript" "$lin/t.jsonl" "$win/t.jsonl"
  # The same drives updated from the command line: the result, the progress
  # lines and the transcript.
  (cd "$lin" && ./tarvo-sim cli --drives drives.json --transcript cli.jsonl -- --update --yes \
    --json >cli-result.json 2>cli-progress.txt)
  lrc=$?
  (cd "$win" && wine_run ./tarvo-sim.exe cli --drives drives.json --transcript cli.jsonl -- \
    --update --yes --json >cli-result.json 2>cli-progress.txt)
  wrc=$?
  [ "$lrc" = "$wrc" ] || failed "$name: tarvo --update ended with $lrc on Linux, $wrc on Windows"
  same "$name-cli-result" "$lin/cli-result.json" "$win/cli-result.json"
  same "$name-cli-progress" "$lin/cli-progress.txt" "$win/cli-progress.txt"
  same "$name-cli-transcript" "$lin/cli.jsonl" "$win/cli.jsonl"
done

echo "== the manifest of tarvo.exe"
wine_run "$cross/tests/win32/win32_manifest_check.exe" "$cross/src/program/tarvo.exe" \
  >"$out/manifest.txt" 2>&1
rc=$?
tr -d '\r' <"$out/manifest.txt" | grep -E ': (yes|MISSING)$' | sed 's/^/  /'
[ $rc -eq 0 ] || { cat "$out/manifest.txt"; failed "the manifest of tarvo.exe"; }

echo "== the command line of tarvo.exe"
wine_run "$cross/src/program/tarvo.exe" --version >"$out/tarvo-version.txt" 2>&1
rc=$?
tr -d '\r' <"$out/tarvo-version.txt" | sed 's/^/  /'
[ $rc -eq 0 ] && grep -q '^tarvo [0-9]' <(tr -d '\r' <"$out/tarvo-version.txt") ||
  failed "tarvo.exe --version"
wine_run "$cross/src/program/tarvo.exe" --frobnicate >"$out/tarvo-usage.txt" 2>&1
rc=$?
[ $rc -eq 2 ] && grep -q '^usage: tarvo' <(tr -d '\r' <"$out/tarvo-usage.txt") ||
  failed "tarvo.exe with an unknown option ended with $rc"
# --update, packed with the demo package, on this machine without a CD/DVD
# drive: no drive to update (status 4, a JSON result), and without a terminal
# it wants --yes before it scans (status 2).
(cd "$out/demo/windows" && wine_run "$wpack" write "$cross/src/program/tarvo.exe" package.json \
  tarvo-update.exe >/dev/null) || failed "tarvo-pack.exe write tarvo.exe for --update"
wine_run "$out/demo/windows/tarvo-update.exe" --update --yes --json </dev/null \
  >"$out/tarvo-update.json" 2>"$out/tarvo-update.err"
rc=$?
tr -d '\r' <"$out/tarvo-update.err" | sed 's/^/  /'
[ $rc -eq 4 ] && grep -q '"format_version": 1' <(tr -d '\r' <"$out/tarvo-update.json") ||
  failed "tarvo.exe --update --yes --json with no drive ended with $rc"
wine_run "$out/demo/windows/tarvo-update.exe" --update </dev/null >/dev/null \
  2>"$out/tarvo-update-no-yes.err"
rc=$?
[ $rc -eq 2 ] && grep -q -- '--update needs --yes' <(tr -d '\r' <"$out/tarvo-update-no-yes.err") ||
  failed "tarvo.exe --update without --yes and without a terminal ended with $rc"

echo "== tarvo.exe and the Windows front-end"
start="$cross/tests/win32/win32_program_start.exe"
# As built, tarvo.exe carries no firmware: it says so and ends with status 3.
wine_run "$start" --exit-code 3 "$cross/src/program/tarvo.exe" >"$out/tarvo-unpacked.txt" 2>&1
rc=$?
tr -d '\r' <"$out/tarvo-unpacked.txt" | sed 's/^/  /'
if [ $rc -ne 0 ] || ! grep -q "No F/W in executable !" <(tr -d '\r' <"$out/tarvo-unpacked.txt"); then
  failed "the unpacked tarvo.exe did not end as expected"
fi
# Packed with the demo package, it finds no drive it may update: the
# no-matched-drive error and status 4 (or its window, on a machine with drives).
(cd "$out/demo/windows" && wine_run "$wpack" write "$cross/src/program/tarvo.exe" package.json \
  tarvo.exe >/dev/null) || failed "tarvo-pack.exe write tarvo.exe"
wine_run "$start" --exit-code 4 "$out/demo/windows/tarvo.exe" >"$out/tarvo-start.txt" 2>&1
rc=$?
tr -d '\r' <"$out/tarvo-start.txt" | sed 's/^/  /'
if [ $rc -ne 0 ] || ! grep -q -e "No matched drive detected !" -e '^window "Flash Program' \
  <(tr -d '\r' <"$out/tarvo-start.txt"); then
  failed "tarvo.exe did not start and end as expected"
fi
# The main window over simulated drives, in English and in Japanese.
for scenario in demo style1-japanese; do
  (cd "$out/$scenario/windows" && wine_run "$start" tarvo-sim.exe run --drives drives.json \
    --interactive) >"$out/frontend-start-$scenario.txt" 2>&1
  rc=$?
  tr -d '\r' <"$out/frontend-start-$scenario.txt" | sed 's/^/  /'
  if [ $rc -ne 0 ] || ! grep -q '^window "Flash Program for ORVA CD-RW  QMZ418T"' \
    <(tr -d '\r' <"$out/frontend-start-$scenario.txt"); then
    failed "the main window of the Windows front-end did not show ($scenario)"
  fi
done

# The 32-bit programs: built, but not run (this machine runs no 32-bit code,
# so no 32-bit wine), hence checked statically. The request records' 32-bit
# sizes (the 44-byte pass-through structure with its sense buffer at 48 in the
# 80-byte request, src/platform/DeviceIo.h and windows/Win32DeviceBackend.cpp,
# and the 80-byte ASPI request, src/platform/Aspi.h) are compile-time checks
# of the files this build compiles.
echo "== the 32-bit programs (built and checked, not run)"
objdump32=i686-w64-mingw32-objdump
# The DLLs of Windows itself that the programs may import; a DLL of the
# compiler's run-time (libstdc++, libgcc, libwinpthread) must not be needed.
system_dlls="kernel32.dll user32.dll gdi32.dll advapi32.dll comctl32.dll comdlg32.dll shell32.dll
  ole32.dll oleaut32.dll msvcrt.dll ws2_32.dll version.dll winmm.dll shlwapi.dll uxtheme.dll
  imm32.dll winspool.drv setupapi.dll ntdll.dll"
is_system_dll() {
  local allowed
  for allowed in $system_dlls; do [ "${1,,}" = "$allowed" ] && return 0; done
  return 1
}
if ! command -v i686-w64-mingw32-g++-posix >/dev/null; then
  failed "the i686 cross compiler is missing (Debian package g++-mingw-w64-i686-posix)"
elif ! cmake -S "$root" -B "$cross32" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-i686.cmake" \
  "${werror[@]}" >"$out/build32.txt" 2>&1 ||
  ! cmake --build "$cross32" -j "$jobs" --target tarvo tarvo-sim tarvo-pack \
    >>"$out/build32.txt" 2>&1; then
  tail -40 "$out/build32.txt"
  failed "the 32-bit programs and the request records do not build for i686"
else
  echo "  built for i686, request records of 44, 48 and 80 bytes checked at compile time"
  for exe in src/program/tarvo.exe sim/tarvo-sim.exe tools/tarvo-pack.exe sim/wnaspi32.dll; do
    file="$cross32/$exe"
    name="$(basename "$exe")"
    header="$("$objdump32" -f "$file" 2>&1)"
    if grep -q 'file format pei-i386' <<<"$header" && grep -q 'architecture: i386' <<<"$header"; then
      echo "  $name: PE32, i386"
    else
      failed "$name is not a 32-bit program for the i386: $(head -3 <<<"$header" | tr '\n' ' ')"
    fi
    dlls="$("$objdump32" -p "$file" | sed -n 's/^[[:space:]]*DLL Name: //p' | tr -d '\r' | sort -uf)"
    foreign=""
    for dll in $dlls; do is_system_dll "$dll" || foreign="$foreign $dll"; done
    if [ -z "$foreign" ]; then
      echo "  $name imports only Windows' own DLLs:" $dlls
    else
      failed "$name imports DLLs Windows does not ship:$foreign"
    fi
  done
fi

if [ $failures -ne 0 ]; then
  echo "windows check: $failures failure(s)"
  exit 1
fi
echo "windows check: all passed"
