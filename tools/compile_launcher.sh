#!/usr/bin/env bash
# Runs one compile through ccache so that every work tree and fresh clone shares the cache.
# Usage (CMake's compiler launcher): tools/compile_launcher.sh [--relative] CCACHE COMPILER ARGS...
#
# --relative hands the compiler the tree's paths (the source, its include folders) relative to the
# build folder, as ccache hashes them. The undefined-behaviour sanitizer's error lines name a source
# by the path that the compiler was given, which no prefix map changes: given whole, an object from
# the cache named the folders of the tree that first compiled it.
#
# ccache hashes paths under the source tree as relative ones, but not an argument passed through
# -Xclang, which is how CMake names the precompiled header: those are made relative here. The
# header is written relocatable, naming its files relative to the tree, but it still holds the
# path of the tree that made it (in its search options, which a reader does not use), and a tree
# may fetch it from the cache: so each object hashes, in place of the header, a checksum of what
# went into it (a .sum file beside it), which is the same in every tree.
#
# ccache keeps its check that no header changed during a compile: a tree switching branches while
# it builds would otherwise file an object made from one header under the other header's hash, and
# every tree would then fetch it.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true CCACHE_DEPEND=true CCACHE_PCH_EXTSUM=true
export CCACHE_SLOPPINESS=pch_defines,time_macros

relative=false
[[ "$1" == --relative ]] && relative=true && shift
args=() last="" clang_option="" output="" depfile="" emits_pch=false
for arg in "$@"; do
    if $relative; then
        [[ "$arg" == "$root"/* ]] && arg="$(realpath -m --relative-to=. "$arg")"
        [[ "$arg" == -I"$root"/* ]] && arg="-I$(realpath -m --relative-to=. "${arg#-I}")"
    fi
    if [[ "$last" == -Xclang ]]; then
        if [[ "$clang_option" == -include* && "$arg" == "$root"/* ]]; then
            arg="$(realpath -m --relative-to=. "$arg")"
        fi
        clang_option="$arg"
        [[ "$arg" == -emit-pch ]] && emits_pch=true
    fi
    [[ "$last" == -o ]] && output="$arg"
    [[ "$last" == -MF ]] && depfile="$arg"
    args+=("$arg")
    last="$arg"
done

"${args[@]}"
if $emits_pch; then
    read -ra inputs <<<"$(sed -e '1s/^[^:]*://' -e 's/\\$//' "$depfile" | tr '\n' ' ')"
    { "${args[1]}" --version; printf '%s\n' "${args[@]}" | sed "s|$root||g"; cat "${inputs[@]}"; } |
        sha256sum >"$output.sum"
fi
