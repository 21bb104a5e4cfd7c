#!/usr/bin/env bash
# Shared by ./play and ./test: install the Debian packages the build needs, then configure and build.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
BUILD="$ROOT/build"

PACKAGES=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-mixer-dev libimgui-dev libstb-dev libenet-dev
  libcairo2-dev libfreetype-dev fonts-dejavu-core libvorbis-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils xdotool openbox fonts-ipafont-gothic
  clang-14 libclang-rt-14-dev
)

install_packages() {
  local missing=()
  for p in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "Installing: ${missing[*]}"
  local sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  if ! "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"; then
    "${sudo[@]}" apt-get update
    "${sudo[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
  fi
}

JOBS="$(nproc 2>/dev/null || echo 4)"

configure_and_build() {
  # Arguments: extra cmake options, then "--" and the targets (none means all).
  local opts=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do opts+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${opts[@]}" >/dev/null
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$BUILD" --parallel "$JOBS" --target "${targets[@]}"
  else
    cmake --build "$BUILD" --parallel "$JOBS"
  fi
}

# The other two editions' programs, each in a tree of its own (build-two, build-second2x), for the
# end-to-end tests that depend on the edition. They build alongside the main build at a lower
# priority, so they take the cores it leaves idle, and at -O1 without debug information (the trees
# are there for the tests only); the main build gets their bin directories from edition_trees_option.
OTHER_EDITIONS=(two second2x)
edition_trees_option() {
  local list=() e
  for e in "${OTHER_EDITIONS[@]}"; do list+=("$e=$ROOT/build-$e/bin"); done
  local IFS=';'
  echo "-DZINDLE_EDITION_TREES=${list[*]}"
}
start_edition_builds() {
  EDITION_PIDS=()
  local e tree
  for e in "${OTHER_EDITIONS[@]}"; do
    tree="$ROOT/build-$e"
    mkdir -p "$tree"
    ( cmake -S "$ROOT" -B "$tree" -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS_RELEASE="-O1 -DNDEBUG" \
        -DCMAKE_C_FLAGS_RELEASE="-O1 -DNDEBUG" -DZINDLE_TESTS=OFF -DZINDLE_EDITION="$e" &&
        nice -n 10 cmake --build "$tree" --parallel "$JOBS" --target zindra zindle-setup lobbyclient netpeer ) >"$tree/build.log" 2>&1 &
    EDITION_PIDS+=($!)
  done
}
finish_edition_builds() {
  local i status=0
  for i in "${!OTHER_EDITIONS[@]}"; do
    if ! wait "${EDITION_PIDS[$i]}"; then
      echo "edition ${OTHER_EDITIONS[$i]}: the build failed"
      cat "$ROOT/build-${OTHER_EDITIONS[$i]}/build.log"
      status=1
    fi
  done
  return $status
}

# The fuzz targets (tests/fuzz) in a tree of their own, build-fuzz, with clang and ASan+UBSan.
FUZZ_BUILD="$ROOT/build-fuzz"
build_fuzz_targets() {
  mkdir -p "$FUZZ_BUILD"
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDLE_FUZZ=ON >/dev/null &&
    cmake --build "$FUZZ_BUILD" --parallel "$JOBS" >"$FUZZ_BUILD/build.log" 2>&1 ||
    { cat "$FUZZ_BUILD/build.log" 2>/dev/null; return 1; }
}

# For ./test: the fuzz tree builds alongside the main build; once both are built, every harness runs
# over its seeds plus a short budget alongside the tests (niced: the harnesses run for a fixed time,
# so the tests lose the least). finish_fuzz waits and reports, non-zero when one failed.
start_fuzz_build() {
  mkdir -p "$FUZZ_BUILD"
  rm -f "$FUZZ_BUILD/build.status"
  ( build_fuzz_targets >"$FUZZ_BUILD/build.out" 2>&1; echo $? >"$FUZZ_BUILD/build.status" ) &
}
start_fuzz_run() {
  local seconds="$1"
  (
    until [ -f "$FUZZ_BUILD/build.status" ]; do sleep 1; done
    if [ "$(cat "$FUZZ_BUILD/build.status")" != 0 ]; then
      cat "$FUZZ_BUILD/build.out"
      echo "fuzz: the fuzz targets did not build"
      exit 1
    fi
    exec nice -n 10 "$ROOT/tests/fuzz/run" all "$seconds"
  ) >"$FUZZ_BUILD/run.log" 2>&1 &
  FUZZ_RUN_PID=$!
}
finish_fuzz() {
  local status=0
  wait "$FUZZ_RUN_PID" || status=$?
  cat "$FUZZ_BUILD/run.log"
  return $status
}
