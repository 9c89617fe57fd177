#!/usr/bin/env bash
# Builds the fuzz targets with clang's libFuzzer into build/fuzz/ and runs them side by side, each for that many
# seconds, starting from its kept inputs. What a target finds is written to build/fuzz/findings/<reader>/; keep it in
# tests/fuzz/<reader>/cases/ once it is mended. Usage: tools/fuzz.sh [seconds] [reader ...]
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-300}
shift || true
readers=("$@")
if [[ ${#readers[@]} -eq 0 ]]; then
    for target in tests/fuzz/*/Target.cpp; do
        readers+=("$(basename "$(dirname "$target")")")
    done
fi

build=build/fuzz
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER=clang++-14 -DKORVATH_FUZZ=ON \
    --log-level=WARNING >/dev/null
cmake --build "$build" --target "${readers[@]/#/fuzz_}"

pids=()
for reader in "${readers[@]}"; do
    corpus=$build/corpus/$reader
    findings=$build/findings/$reader
    mkdir -p "$corpus" "$findings"
    "$build/fuzz/fuzz_$reader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$findings/" "$corpus" "tests/fuzz/$reader/cases" >"$build/$reader.log" 2>&1 &
    pids+=($!)
done

failed=0
for index in "${!readers[@]}"; do
    if wait "${pids[$index]}"; then
        echo "${readers[$index]}: nothing found"
    else
        echo "${readers[$index]}: a finding, see $build/${readers[$index]}.log"
        failed=1
    fi
done
exit $failed
