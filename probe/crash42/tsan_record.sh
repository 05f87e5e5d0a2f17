#!/usr/bin/env bash
# From the tree's root, after: CB_JOBS=3 tools/setup.sh sanitize-threads cb_engine
set -euo pipefail
flags=(-std=c++20 -O1 -g -fsanitize=thread -fno-omit-frame-pointer -DFMT_SHARED -DB2_SHARED -isystem /usr/include/SDL2)
clang++-19 "${flags[@]}" -Isrc -Itests/engine/device tests/engine/device/outside_record_test.cpp \
    build/sanitize-threads/libcb_engine.a -lgtest -lgtest_main -lfmt -lSDL2 -lpthread -o /tmp/record_test
for i in $(seq 10); do TSAN_OPTIONS=halt_on_error=1 /tmp/record_test | tail -1; done
