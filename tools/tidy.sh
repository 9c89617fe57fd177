#!/usr/bin/env bash
# Runs clang-tidy over the sources of engine/, game/ and tools/ (or over the files named) and fails on any finding.
# It takes minutes, so CI leaves it out; run it by hand after a release build:
#   tools/tidy.sh [file.cpp ...]        (JOBS=n sets how many run at once; nproc by default)
set -euo pipefail
cd "$(dirname "$0")/.."

# Releases of clang-tidy disagree about their checks, so one of them is the judge.
version=14
if ! command -v "clang-tidy-$version" >/dev/null; then
    echo "clang-tidy $version is not installed; the sources are not checked."
    exit 0
fi

database=build/release
if [[ ! -f $database/compile_commands.json ]]; then
    echo "$database/compile_commands.json is missing: configure and build the release preset first." >&2
    exit 2
fi

# Only what the build compiles has a command line; headers are checked through the sources that include them.
list_compiled() {
    if (($#)); then
        printf '%s\0' "$@"
    else
        git ls-files -z -- 'engine/*.cpp' 'game/*.cpp' 'tools/*.cpp'
    fi | while IFS= read -r -d '' file; do
        if grep -qF "\"file\": \"$PWD/$file\"" "$database/compile_commands.json"; then
            printf '%s\0' "$file"
        fi
    done
}

# The build passes a GCC-only warning flag that clang does not know. Counts of the warnings that the filter hid are
# left out of the output.
list_compiled "$@" |
    xargs -0 -r -P "${JOBS:-$(nproc)}" -n 4 "clang-tidy-$version" -p "$database" --quiet \
        --extra-arg=-Wno-unknown-warning-option 2> >(grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' >&2)
