#!/usr/bin/env bash
# Two bounded libFuzzer runs with AddressSanitizer, UndefinedBehaviorSanitizer
# and bounds-checked indexing:
#   1. the method-string parser alone (FUZZ_SECONDS, default 60), seeds in
#      fuzz/corpus;
#   2. opening a method file with the whole engine behind it: both lines
#      parsed and both methods recomputed (FUZZ_OPEN_SECONDS, default 45),
#      seeds in fuzz/corpus-open.
# Exits non-zero on a crash, a sanitizer report, an index outside its array,
# a broken invariant or an input that runs longer than the timeout; the input
# at fault is left in build/fuzz/ (build/fuzz/open-* for the second target).
set -euo pipefail
cd "$(dirname "$0")/.."
command -v clang++ >/dev/null || bash scripts/install-deps.sh

out=build/fuzz
mkdir -p "$out/corpus"
flags=(-std=c++20 -g -fno-omit-frame-pointer -ffp-contract=off
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=all -DGC_CHECKED_INDEX -I.)

sources=(
  fuzz/parse_method_string_fuzz.cpp
  engine/state/*.cpp
  engine/tables/*.cpp
  engine/strings/number_text.cpp
  engine/strings/method_string_parser.cpp
  engine/strings/method_string_builder.cpp
)
clang++ -O1 "${flags[@]}" "${sources[@]}" -o "$out/parse_method_string_fuzz"

# New inputs go to the build directory; the committed seeds stay as they are.
cp fuzz/corpus/* "$out/corpus/"
"$out/parse_method_string_fuzz" "$out/corpus" \
  -max_total_time="${FUZZ_SECONDS:-60}" -max_len=8192 -timeout=10 \
  -artifact_prefix="$out/" -print_final_stats=1

# The open target compiles every engine source, in parallel. The numerical
# model runs millions of comparisons per input: without comparison tracing
# there it runs about twice as fast, and the fuzzer still follows its
# branches; the parser, the strings and the session keep the tracing that
# finds keywords and limits.
objects="$out/open-objects"
rm -rf "$objects"
mkdir -p "$objects" "$out/corpus-open"
export GC_FUZZ_FLAGS="-O2 ${flags[*]}" GC_FUZZ_OBJECTS="$objects"
printf '%s\n' fuzz/method_file_open_fuzz.cpp engine/{state,tables,model,strings,session}/*.cpp |
  xargs -P "$(nproc)" -n 1 bash -c '
    extra=()
    case "$0" in engine/model/* | engine/state/* | engine/tables/*) extra=(-fno-sanitize-coverage=trace-cmp) ;; esac
    clang++ $GC_FUZZ_FLAGS "${extra[@]}" -c "$0" -o "$GC_FUZZ_OBJECTS/$(echo "$0" | tr / _).o"'
clang++ -fsanitize=fuzzer,address,undefined "$objects"/*.o -o "$out/method_file_open_fuzz"

cp fuzz/corpus-open/* "$out/corpus-open/"
"$out/method_file_open_fuzz" "$out/corpus-open" \
  -max_total_time="${FUZZ_OPEN_SECONDS:-45}" -max_len=16384 -timeout=20 \
  -artifact_prefix="$out/open-" -print_final_stats=1
