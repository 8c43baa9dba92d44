#!/usr/bin/env bash
# Mines the shipped puzzle batch again, the way it was made: a run of seed 1 and one of seed 2
# appended to it, then rounds of runs side by side, each appended to a copy of the batch so far
# and merged back into it in seed order. Every search is single-threaded and limited by nodes, so
# the same engine build gives the same file.
#
#   scripts/mine-puzzles.sh [OUT]     (default data/Puzzles/Batch1.json)
#
# Environment: JOBS, the runs of a round at a time (default: the number of cores). The runs took
# about five hours of one core in all (seeds 1 and 2 70 minutes, one after the other; each round
# of thirteen about 110), so about an hour and a half with thirteen cores.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-data/Puzzles/Batch1.json}
jobs=${JOBS:-$(nproc)}

cmake --build build --target puzzle-miner >/dev/null
miner=build/bin/puzzle-miner
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
batch=$work/batch.json

"$miner" --seed 1 --count 500 --stop-after 214 --out "$batch" 2>"$work/seed1.log"
"$miner" --seed 2 --count 500 --stop-after 294 --append --out "$batch" 2>"$work/seed2.log"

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

round 3:320 4:317 5:321 6:315 7:317 8:304 9:304 10:306 11:301 12:308 13:305 14:302 15:310
round 16:476 17:473 18:474 19:474 20:476 21:476 22:474 23:477 24:474 25:476 26:473 27:473 28:478

cp "$batch" "$out"
echo "$(grep -c '"puzzleid"' "$out") puzzles in $out"
