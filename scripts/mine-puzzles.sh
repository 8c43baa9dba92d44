#!/usr/bin/env bash
# Mines the shipped puzzle batch again, the way it was made: thirteen runs with seeds 1 to 13 side
# by side, each stopped after the number of puzzles it had found when the batch was made, then
# merged in seed order into one batch that keeps to the spread. Every search is single-threaded
# and limited by nodes, so the same engine build gives the same file.
#
#   scripts/mine-puzzles.sh [OUT]     (default data/Puzzles/Batch1.json)
#
# Environment: JOBS, the runs at a time (default: the number of cores). The runs took
# about 230 minutes of one core in all, so about 18 minutes with thirteen cores.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-data/Puzzles/Batch1.json}
jobs=${JOBS:-$(nproc)}

cmake --build build --target puzzle-miner >/dev/null
miner=build/bin/puzzle-miner
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
batch=$work/batch.json

echo '{"puzzles": []}' >"$batch"

# One round: each "SEED:TOTAL" appends to a copy of the batch until the copy holds TOTAL
# puzzles; then the copies are merged into the batch in the order given.
round() {
  local merges=() running=0
  for run in "$@"; do
    local seed=${run%%:*} total=${run##*:}
    cp "$batch" "$work/seed$seed.json"
    merges+=(--merge "$work/seed$seed.json")
    "$miner" --seed "$seed" --count 500 --stop-after "$total" --append \
      --out "$work/seed$seed.json" 2>"$work/seed$seed.log" &
    running=$((running + 1))
    if [ "$running" -ge "$jobs" ]; then
      wait -n
      running=$((running - 1))
    fi
  done
  wait
  "$miner" --out "$batch" --count 500 "${merges[@]}"
}

round 1:102 2:104 3:107 4:97 5:114 6:102 7:96 8:109 9:108 10:111 11:90 12:111 13:115

cp "$batch" "$out"
echo "$(grep -c '"puzzleid"' "$out") puzzles in $out"
