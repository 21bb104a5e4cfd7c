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
  xvfb xauth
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

configure_and_build() {
  # Arguments: extra cmake options, then "--" and the targets (none means all).
  local opts=() targets=()
  while [ $# -gt 0 ] && [ "$1" != "--" ]; do opts+=("$1"); shift; done
  [ $# -gt 0 ] && shift
  targets=("$@")
  cmake -S "$ROOT" -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo "${opts[@]}" >/dev/null
  local jobs
  jobs="$(nproc 2>/dev/null || echo 4)"
  if [ ${#targets[@]} -gt 0 ]; then
    cmake --build "$BUILD" --parallel "$jobs" --target "${targets[@]}"
  else
    cmake --build "$BUILD" --parallel "$jobs"
  fi
}

# The fuzz targets (tests/fuzz) in a tree of their own, build-fuzz, with clang and ASan+UBSan.
FUZZ_BUILD="$ROOT/build-fuzz"
build_fuzz_targets() {
  CC=clang-14 CXX=clang++-14 cmake -S "$ROOT" -B "$FUZZ_BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZINDLE_FUZZ=ON >/dev/null
  cmake --build "$FUZZ_BUILD" --parallel "$(nproc 2>/dev/null || echo 4)" >"$FUZZ_BUILD/build.log" 2>&1 ||
    { cat "$FUZZ_BUILD/build.log"; return 1; }
}

# For ./test: the fuzz build starts alongside the main build, and every harness runs over its seeds
# plus a short budget alongside the tests; finish_fuzz waits and reports (non-zero when one failed).
start_fuzz_build() {
  build_fuzz_targets &
  FUZZ_BUILD_PID=$!
}
start_fuzz_run() {
  local seconds="$1"
  FUZZ_RUN_LOG="$FUZZ_BUILD/run.log"
  if ! wait "$FUZZ_BUILD_PID"; then
    FUZZ_RUN_PID=""
    return 0
  fi
  # Niced: the harnesses run for a fixed time, so the tests beside them lose the least.
  nice -n 10 "$ROOT/tests/fuzz/run" all "$seconds" >"$FUZZ_RUN_LOG" 2>&1 &
  FUZZ_RUN_PID=$!
}
finish_fuzz() {
  if [ -z "$FUZZ_RUN_PID" ]; then
    echo "fuzz: the fuzz targets did not build"
    return 1
  fi
  local status=0
  wait "$FUZZ_RUN_PID" || status=$?
  cat "$FUZZ_RUN_LOG"
  return $status
}
