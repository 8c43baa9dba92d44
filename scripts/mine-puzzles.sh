#!/usr/bin/env bash
# Mines the shipped puzzles again, the way they were made: one run per seed side by side, each
# stopped after the number of puzzles it had found when the files were made, then merged in seed
# order into the daily batch (500 that keep to the spread) and the pool (all the others). Every
# search is single-threaded and limited by nodes, so the same engine build gives the same files.
#
#   scripts/mine-puzzles.sh [BATCH] [POOL]
#       (default data/Puzzles/Batch1.json and data/Puzzles/Pool.json)
#
# Environment: JOBS, the runs at a time (default 9). The runs are niced; the figures of the
# shipped files are in README ("Mining the shipped puzzles").
set -euo pipefail
cd "$(dirname "$0")/.."
batch_out=${1:-data/Puzzles/Batch1.json}
pool_out=${2:-data/Puzzles/Pool.json}
jobs=${JOBS:-9}

# SEED:PUZZLES:SCAN:ALTERNATIVE of every run, in the order the merge takes them: SCAN the nodes of
# the look at each self-play position, ALTERNATIVE those of the next-best moves' own searches
# (0: none).
runs=(21:106:4000:1500000 22:90:4000:1500000 23:95:4000:1500000 24:91:4000:1500000
  25:92:4000:1500000 26:83:4000:1500000 27:87:4000:1500000 28:91:4000:1500000 31:9:4000:1500000
  32:9:4000:1500000 33:11:4000:1500000 34:13:4000:1500000 35:11:4000:1500000 36:9:4000:1500000
  37:11:4000:1500000 38:7:4000:1500000 11:7:4000:0 12:2:4000:0 13:3:4000:0 14:4:4000:0
  15:5:4000:0 16:5:4000:0 17:4:4000:0 18:3:4000:0 1:13:8000:0 2:9:8000:0 3:9:8000:0 4:13:8000:0
  5:8:8000:0 6:13:8000:0 7:12:8000:0 8:11:8000:0 9:14:8000:0)

cmake --build build --target puzzle-miner >/dev/null
miner=build/bin/puzzle-miner
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pids=()
merges=()
for run in "${runs[@]}"; do
  IFS=: read -r seed total scan alternative <<<"$run"
  merges+=(--merge "$work/seed$seed.json")
  nice -n 10 "$miner" --seed "$seed" --count 100000 --stop-after "$total" --scan-nodes "$scan" \
    --alternative-nodes "$alternative" --out "$work/seed$seed.json" 2>"$work/seed$seed.log" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}"
    pids=("${pids[@]:1}")
  fi
done
for pid in "${pids[@]}"; do wait "$pid"; done

echo '{"puzzles": []}' >"$work/batch.json"
"$miner" --out "$work/batch.json" --count 500 "${merges[@]}"
echo '{"puzzles": []}' >"$work/pool.json"
"$miner" --out "$work/pool.json" --count 100000 --exclude "$work/batch.json" "${merges[@]}"
cp "$work/batch.json" "$batch_out"
cp "$work/pool.json" "$pool_out"
echo "$(grep -c '"puzzleid"' "$batch_out") puzzles in $batch_out," \
  "$(grep -c '"puzzleid"' "$pool_out") in $pool_out"
