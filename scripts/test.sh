#!/usr/bin/env bash
# Builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
# Warnings are errors with TARVO_WERROR=ON in the environment (CI sets it).
werror=()
[ -n "${TARVO_WERROR:-}" ] && werror=(-DTARVO_WERROR="$TARVO_WERROR")
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "${werror[@]}" >/dev/null
cmake --build build -j"$(nproc)"
ctest --test-dir build --output-on-failure -j"$(nproc)" --timeout 900
