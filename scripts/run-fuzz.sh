#!/usr/bin/env bash
# Fuzzes the method-string parser for a bounded time (FUZZ_SECONDS, default 60)
# with libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, starting
# from the seeds in fuzz/corpus. Exits non-zero on a crash, a sanitizer report
# or a broken invariant; the input at fault is left in build/fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang++ >/dev/null || bash scripts/install-deps.sh

out=build/fuzz
mkdir -p "$out/corpus"
sources=(
  fuzz/parse_method_string_fuzz.cpp
  engine/state/*.cpp
  engine/tables/*.cpp
  engine/strings/number_text.cpp
  engine/strings/method_string_parser.cpp
  engine/strings/method_string_builder.cpp
)
clang++ -std=c++20 -O1 -g -fno-omit-frame-pointer -ffp-contract=off \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -DGC_CHECKED_INDEX \
  -I. "${sources[@]}" -o "$out/parse_method_string_fuzz"

# New inputs go to the build directory; the committed seeds stay as they are.
cp fuzz/corpus/* "$out/corpus/"
"$out/parse_method_string_fuzz" "$out/corpus" \
  -max_total_time="${FUZZ_SECONDS:-60}" -max_len=8192 -timeout=10 \
  -artifact_prefix="$out/" -print_final_stats=1
