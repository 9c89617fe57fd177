#!/usr/bin/env bash
# Installs what is missing, builds and runs every test. Usage: ./test.sh [release | asan | tsan] [ctest options]
set -euo pipefail
cd "$(dirname "$0")"

preset=release
if [[ ${1:--} != -* ]]; then
    preset=$1
    shift
fi

tools/setup.sh
cmake --preset "$preset" --log-level=WARNING >/dev/null
cmake --build --preset "$preset"
ctest --preset "$preset" -j "$(nproc)" "$@"
