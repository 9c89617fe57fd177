#!/usr/bin/env bash
# Measures every speed goal against its baseline, one line each, and fails on a miss. Wants an otherwise idle machine.
set -euo pipefail
cd "$(dirname "$0")/.."

tools/setup.sh
cmake --preset release --log-level=WARNING >/dev/null
cmake --build --preset release --target benchmarks >&2

status=0
for program in build/release/bench/bench_*; do
    "$program" || status=1
done
exit $status
