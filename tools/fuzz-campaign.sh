#!/bin/sh
# A long fuzz campaign over every libFuzzer target of a sanitizer build: each
# target from its seed corpus in fuzz/corpus, until RUNS executions or
# SECONDS, whichever comes first, PARALLEL targets at a time, niced so that
# the machine stays usable.  Prints one line per target:
#   NAME runs N seconds S new-inputs C findings F
# and keeps each target's corpus, log and findings in WORK/NAME/.
#   tools/fuzz-campaign.sh [BUILD] [WORK]
#   env: FUZZ_RUNS (10000000) FUZZ_SECONDS (3600) FUZZ_PARALLEL (5) FUZZ_NICE (15)
#        FUZZ_ONLY (space-separated target names, default all)
set -eu
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-build-san}" && pwd)
work=${2:-$build/fuzz-campaign}
runs=${FUZZ_RUNS:-10000000}
seconds=${FUZZ_SECONDS:-3600}
parallel=${FUZZ_PARALLEL:-5}
niceness=${FUZZ_NICE:-15}
mkdir -p "$work"

seeds_of() {  # NAME
  case $1 in
    world_sources) echo "$root/content/world/fuzz/corpus" ;;
    *) echo "$root/fuzz/corpus/$1" ;;
  esac
}

one() {  # NAME
  name=$1
  dir=$work/$name
  mkdir -p "$dir/corpus" "$dir/findings"
  seeds=$(seeds_of "$name")
  set --
  [ -d "$seeds" ] && set -- "$seeds"
  start=$(date +%s)
  # A finding ends the run; the log and the reproducer tell what it was.
  nice -n "$niceness" "$build/fuzz/fuzz_$name" -runs="$runs" -max_total_time="$seconds" \
    -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    -artifact_prefix="$dir/findings/" "$dir/corpus" "$@" > "$dir/log" 2>&1 || true
  end=$(date +%s)
  done_runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$dir/log" | tail -1)
  printf '%s runs %s seconds %s new-inputs %s findings %s\n' "$name" "${done_runs:-?}" \
    $((end - start)) "$(ls "$dir/corpus" | wc -l)" "$(ls "$dir/findings" | wc -l)"
}

if [ "${FUZZ_ONE:-}" ]; then
  one "$FUZZ_ONE"
  exit 0
fi
targets=${FUZZ_ONLY:-$(cd "$build/fuzz" && ls fuzz_* | sed 's/^fuzz_//')}
for t in $targets; do echo "$t"; done |
  FUZZ_RUNS=$runs FUZZ_SECONDS=$seconds FUZZ_NICE=$niceness \
  xargs -P "$parallel" -I{} env FUZZ_ONE={} "$0" "$build" "$work"
