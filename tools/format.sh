#!/usr/bin/env bash
# Formats the C++ sources that differ from the last commit; --all formats every one, --check only reports.
set -euo pipefail
cd "$(dirname "$0")/.."

# Releases of clang-format disagree about details, so one of them is the judge.
version=14
if ! command -v "clang-format-$version" >/dev/null; then
    echo "clang-format $version is not installed; the formatting is left as it is."
    exit 0
fi

sources=('*.cpp' '*.h')
list_all() { git ls-files -z --cached --others --exclude-standard -- "${sources[@]}"; }
list_changed() {
    git diff -z --name-only --diff-filter=d HEAD -- "${sources[@]}"
    git ls-files -z --others --exclude-standard -- "${sources[@]}"
}
format() { xargs -0 -r -P "$(nproc)" -n 32 "clang-format-$version" "$@"; }

case ${1:-} in
--check) list_all | format --dry-run --Werror ;;
--all) list_all | format -i ;;
*) list_changed | format -i ;;
esac
