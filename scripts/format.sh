#!/usr/bin/env bash
# Formats every C++ file of src/, tests/, bench/ and tools/ with the repository's .clang-format.
# With --check it changes nothing and fails, listing the files, when any of them is not formatted.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(find src tests bench tools -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.hpp' \) | sort)
if [ "${1:-}" = --check ]; then
    if ! out=$(clang-format --dry-run --Werror "${files[@]}" 2>&1); then
        echo "format: not formatted (run scripts/format.sh):" >&2
        listed=$(grep -o '^[^:]*:[0-9]*:[0-9]*: error' <<<"$out" | cut -d: -f1 | sort -u || true)
        if [ -n "$listed" ]; then sed 's/^/  /' <<<"$listed" >&2; else echo "$out" >&2; fi
        exit 1
    fi
    echo "format: ${#files[@]} files formatted"
else
    clang-format -i "${files[@]}"
fi
