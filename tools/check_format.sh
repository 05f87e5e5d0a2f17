#!/usr/bin/env bash
# Fails when a source file differs from what clang-format would write.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'tools/*.cpp' 'tools/*.h')
((${#files[@]})) || exit 0
echo "== format check (${#files[@]} files)"
clang-format-19 --dry-run --Werror "${files[@]}"
