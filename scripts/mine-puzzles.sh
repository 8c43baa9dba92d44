#!/usr/bin/env bash
# Mines the shipped puzzles again, the way they were made, then merges them in order into the
# daily batch (500 that keep to the spread) and the pool (all the others):
#   1. the lines of the files shipped before the last look was added (commit 7b2cf89 of this
#      repository) are given that look, in chunks side by side;
#   2. one run per seed side by side, each stopped after the number of puzzles it had found when
#      the files were made;
#   3. every file is rated again with today's ladder of engine players;
#   4. the new runs first, then the older lines, are merged.
# Every search is single-threaded and limited by nodes or depth, so the same engine build gives
# the same files.
#
#   scripts/mine-puzzles.sh [BATCH] [POOL]
#       (default data/Puzzles/Batch1.json and data/Puzzles/Pool.json)
#
# Environment: JOBS, the processes at a time (default 12). They are niced; the figures of the
# shipped files are in README ("Mining the shipped puzzles").
set -euo pipefail
cd "$(dirname "$0")/.."
batch_out=${1:-data/Puzzles/Batch1.json}
pool_out=${2:-data/Puzzles/Pool.json}
jobs=${JOBS:-12}
older=7b2cf89

# SEED:PUZZLES:SCAN of every run, in the order the merge takes them: SCAN the nodes of the look at
# each self-play position.
runs=(41:122:4000 42:133:4000 43:115:4000 44:119:4000 45:124:4000 46:121:4000 47:122:4000
  48:126:4000 49:112:4000 51:35:16000 52:36:16000 53:37:16000 54:107:4000 55:119:4000)

cmake --build build --target puzzle-miner >/dev/null
miner=build/bin/puzzle-miner
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

pids=()
start() {
  "$@" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}"
    pids=("${pids[@]:1}")
  fi
}

older_files=()
for name in Batch1 Pool; do
  git show "$older:data/Puzzles/$name.json" >"$work/older-$name.json"
  count=$(grep -c '"puzzleid"' "$work/older-$name.json")
  for ((from = 0; from < count; from += 250)); do
    out="$work/older-$name-$from.json"
    older_files+=("$out")
    start nice -n 10 "$miner" --recheck "$work/older-$name.json" --from "$from" --first 250 \
      --alternative-nodes 1500000 --out "$out" 2>"$out.log"
  done
done
run_files=()
for run in "${runs[@]}"; do
  IFS=: read -r seed total scan <<<"$run"
  out="$work/seed$seed.json"
  run_files+=("$out")
  start nice -n 10 "$miner" --seed "$seed" --count 100000 --stop-after "$total" \
    --scan-nodes "$scan" --verify-nodes 200000 --alternative-nodes 1500000 --out "$out" \
    2>"$out.log"
done
for pid in "${pids[@]}"; do wait "$pid"; done
pids=()
for file in "${run_files[@]}" "${older_files[@]}"; do
  start nice -n 10 "$miner" --rate "$file" 2>"$file.rate.log"
done
for pid in "${pids[@]}"; do wait "$pid"; done

merges=()
for file in "${run_files[@]}" "${older_files[@]}"; do merges+=(--merge "$file"); done
echo '{"puzzles": []}' >"$work/batch.json"
"$miner" --out "$work/batch.json" --count 500 "${merges[@]}"
echo '{"puzzles": []}' >"$work/pool.json"
"$miner" --out "$work/pool.json" --count 100000 --exclude "$work/batch.json" "${merges[@]}"
cp "$work/batch.json" "$batch_out"
cp "$work/pool.json" "$pool_out"
echo "$(grep -c '"puzzleid"' "$batch_out") puzzles in $batch_out," \
  "$(grep -c '"puzzleid"' "$pool_out") in $pool_out"
