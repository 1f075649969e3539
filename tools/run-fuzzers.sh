#!/usr/bin/env bash
# Builds the libFuzzer targets of fuzz/ with clang (AddressSanitizer,
# UndefinedBehaviorSanitizer, asserts on) in build-fuzz/ and runs each for a
# bounded time on a copy of the sample inputs it starts from; exits non-zero
# on any finding.
#
#   bash tools/run-fuzzers.sh [seconds per target, default 60]
#
# Debian 12 packages: clang libclang-rt-14-dev cmake pkg-config libgmp-dev
# (clang-14 itself does not bring libFuzzer's and the sanitizers' runtime
# libraries; libclang-rt-14-dev does).
#
# The corpus copies, the inputs libFuzzer adds to them and any finding (a
# crash-*, leak-*, timeout-* or oom-* file, with the failed property on the
# target's log) stay in build-fuzz/run/; fuzz/corpus/ is only read. To replay
# a finding: build-fuzz/fuzz/<Target> build-fuzz/run/<Target>-crash-...
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
jobs=${JOBS:-$(nproc)}

if ! command -v clang++ >/dev/null; then
  echo "run-fuzzers: clang++ not found (Debian: apt-get install clang libclang-rt-14-dev)" >&2
  exit 2
fi

# RelWithDebInfo without NDEBUG: the asserts of the sources are checked too.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g" -DTEMPCONV_WERROR=ON \
  -DTEMPCONV_FUZZ=ON -DTEMPCONV_TESTS=OFF -DTEMPCONV_BENCHMARKS=OFF
cmake --build build-fuzz -j "$jobs" --target ReplyFuzzer DigitsFuzzer LineInputFuzzer

run=build-fuzz/run
rm -rf "$run"
mkdir -p "$run"

# target and its longest input: replies of a few thousand characters; eight
# values per digits input; line input past the 8192-byte buffer of a read.
targets=("ReplyFuzzer 4096" "DigitsFuzzer 64" "LineInputFuzzer 12000")
failed=()
for entry in "${targets[@]}"; do
  read -r target maxLen <<<"$entry"
  cp -r "fuzz/corpus/$target" "$run/$target-corpus"
  echo "== $target: ${seconds}s"
  if build-fuzz/fuzz/"$target" -max_total_time="$seconds" -max_len="$maxLen" -timeout=10 \
       -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$run/$target-" \
       "$run/$target-corpus" >"$run/$target.log" 2>&1; then
    grep -E '^stat::number_of_executed_units|^Done' "$run/$target.log" || true
  else
    failed+=("$target")
    grep -E -A4 'property failed|ERROR:|SUMMARY:' "$run/$target.log" | head -40 || true
    echo "$target: finding; log $run/$target.log, input $(ls "$run/$target-"[a-z]*-* 2>/dev/null)"
  fi
done

if ((${#failed[@]})); then
  echo "run-fuzzers: findings in ${failed[*]}" >&2
  exit 1
fi
echo "run-fuzzers: no finding"
