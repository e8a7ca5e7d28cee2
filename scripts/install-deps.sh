#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, when
# they are missing. Needs root (or sudo) only when something is missing.
set -euo pipefail

# Compiler and build tools; GoogleTest/GoogleMock and Google Benchmark (tests,
# benchmarks); nlohmann-json (packaging tool and simulator files); FLTK with
# the X libraries it links statically, Xvfb, zlib and fonts (desktop
# front-end and its screenshot test); tmux (the terminal front-end's test);
# clang 14 with its runtime libraries (libFuzzer and the sanitizers of the
# fuzz targets, fuzz/); dpkg-dev (dpkg-shlibdeps for the Debian package's
# dependencies), lintian (the Debian package's check), man-db (the manual
# pages' check), python3 (the check of the include rules between folders,
# scripts/check-includes.py), locales (the sources the collation tests
# generate en_US.UTF-8 from); dbus-daemon, python3-dbus and python3-gi (the
# test of the D-Bus client that asks logind to hold off sleep: a private bus
# with a stand-in for logind); ansible-core and ansible-lint (the test of the
# Ansible example, examples/ansible).
PACKAGES=(g++ cmake make pkg-config clang-format
          googletest libgtest-dev libgmock-dev libbenchmark-dev nlohmann-json3-dev
          libfltk1.3-dev libx11-dev libxext-dev libxft-dev libxinerama-dev libxcursor-dev
          libxrender-dev libxfixes-dev libfontconfig1-dev zlib1g-dev xvfb x11-utils
          fonts-noto-cjk fonts-dejavu-core fonts-liberation
          tmux clang-14 libclang-rt-14-dev dpkg-dev lintian man-db python3 locales
          dbus-daemon python3-dbus python3-gi ansible-core ansible-lint)
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
