#!/usr/bin/env bash
# Measures every speed goal against its baseline, one line each, and fails on a miss. docs/performance.md tells how
# each is timed so that other programs on the machine move it little.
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
