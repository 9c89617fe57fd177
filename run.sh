#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it.
set -euo pipefail
cd "$(dirname "$0")"

tools/setup.sh
cmake --preset release --log-level=WARNING >/dev/null
cmake --build --preset release --target korvath data
exec build/release/bin/korvath
