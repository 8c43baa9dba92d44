#!/usr/bin/env bash
# Measures the game's five strengths with the match runner and writes their rating estimates to
# data/LevelEstimates.csv (read by the computer popup). Each level plays the next one, and the
# native levels play a calibrated reference engine limited to a known rating; the own levels are
# placed on the reference's scale through the ladder from Medium.
#
#   scripts/measure-levels.sh REFERENCE_ENGINE [GAMES] [REFERENCE_GAMES]
#
# REFERENCE_ENGINE: a UCI engine with the standard UCI_LimitStrength and UCI_Elo options.
# GAMES (default 100) per pair of neighbouring levels, REFERENCE_GAMES (default 60) per native
# level against the reference. Environment: CONCURRENCY (default 1), REFERENCE_MOVETIME (ms, 100),
# MEDIUM_ELO, HARD_ELO, MASTER_ELO (the reference's settings, default 1350, 1800, 2200; a list such
# as "1800 2000" plays the level at each, and the estimates are combined), RESULTS
# (default build/level-measurement): each match's result and games are kept there, and a match
# whose result is there is not played again, so a measurement can be resumed or one match redone
# by deleting its files.
set -euo pipefail
cd "$(dirname "$0")/.."
reference=${1:?usage: scripts/measure-levels.sh REFERENCE_ENGINE [GAMES] [REFERENCE_GAMES]}
games=${2:-100}
referenceGames=${3:-60}
concurrency=${CONCURRENCY:-1}
movetime=${REFERENCE_MOVETIME:-100}
ratings=("" "" "${MEDIUM_ELO:-1350}" "${HARD_ELO:-1800}" "${MASTER_ELO:-2200}")
names=(Beginner Easy Medium Hard Master)
openings=bench/native/openings320.txt
results=${RESULTS:-build/level-measurement}
mkdir -p "$results"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

cmake --build build --target level-uci match android-ai >/dev/null
# Copies, so that a rebuild during the hours of a measurement does not change the engines.
cp build/bin/level-uci build/bin/libandroid-ai.so build/bin/match "$out/"
for level in 0 1 2 3 4; do
  printf '#!/bin/sh\nexec "%s" --level %d\n' "$out/level-uci" "$level" >"$out/level$level"
  chmod +x "$out/level$level"
done

# Runs one match (unless its result is kept) and prints "elo margin wins draws losses" of the
# first engine against the second. A one-sided result is scored as if half a game had gone the
# other way, so it stays finite.
match() {
  local name=$1
  shift
  if [ -s "$results/$name.result" ]; then
    cat "$results/$name.result"
    return
  fi
  local log="$results/$name.log"
  "$out/match" "$@" --openings "$openings" --concurrency "$concurrency" \
    --pgn "$results/$name.pgn" >"$log" 2>&1
  awk '/ games, \+/ {
         for (i = 1; i <= NF; ++i) {
           gsub(/,/, "", $i)
           if ($i ~ /^\+[0-9]+$/) w = substr($i, 2); if ($i ~ /^=[0-9]+$/) d = substr($i, 2)
           if ($i ~ /^-[0-9]+$/) l = substr($i, 2)
         }
       }
       END {
         n = w + d + l; s = (w + d / 2) / n
         if (s <= 0) s = 0.5 / n; if (s >= 1) s = 1 - 0.5 / n
         elo = -400 * log(1 / s - 1) / log(10)
         sd = sqrt(s * (1 - s) / n); hi = s + 1.96 * sd; lo = s - 1.96 * sd
         if (hi >= 1) hi = 1 - 0.5 / n; if (lo <= 0) lo = 0.5 / n
         margin = (-400 * log(1 / hi - 1) + 400 * log(1 / lo - 1)) / log(10) / 2
         printf "%.0f %.0f %d %d %d\n", elo, margin, w, d, l
       }' "$log" | tee "$results/$name.result"
}

declare -A ladder
for level in 0 1 2 3; do
  next=$((level + 1))
  echo "== ${names[$level]} against ${names[$next]} ($games games)" >&2
  ladder[$level]=$(match "ladder$level-$games" --engine1 "$out/level$level" --name1 "${names[$level]}" \
    --engine2 "$out/level$next" --name2 "${names[$next]}" --movetime "$movetime" --games "$games")
  echo "   ${ladder[$level]}" >&2
done
declare -A against
for level in 2 3 4; do
  for rating in ${ratings[$level]}; do
    echo "== ${names[$level]} against the reference at $rating ($referenceGames games)" >&2
    against[$level,$rating]=$(match "reference$level-$rating-$referenceGames" --engine1 "$out/level$level" --name1 "${names[$level]}" \
      --engine2 "$reference" --name2 "reference $rating" --option2 UCI_LimitStrength=true \
      --option2 "UCI_Elo=$rating" --movetime "$movetime" --games "$referenceGames")
    echo "   ${against[$level,$rating]}" >&2
  done
done

# Native levels: the reference's rating plus the measured difference; over several ratings the
# estimates weighted by the inverse square of their margins. Own levels: Medium's estimate minus
# the ladder's differences, their margins added in quadrature.
declare -A estimate margin
for level in 2 3 4; do
  read -r estimate[$level] margin[$level] < <(
    for rating in ${ratings[$level]}; do
      read -r elo m _ <<<"${against[$level,$rating]}"
      echo "$((rating + elo)) $m"
    done | awk '{ w = 1 / ($2 * $2); sum += w * $1; weights += w }
                END { printf "%.0f %.0f\n", sum / weights, 1 / sqrt(weights) }')
done
# A level that scored nothing against the one above has no estimate, only a ceiling at 95 %: the
# level above at the top of its margin, less the Elo of the highest score that a run of that
# many lost games still allows (1 - 0.05^(1/n)), rounded up to a hundred. A level below a ceiling
# gets a ceiling too. The table writes a ceiling as "<N" with no margin.
declare -A bound
for level in 1 0; do
  read -r elo m w d _ <<<"${ladder[$level]}"
  above=$((level + 1))
  if [ "$((w + d))" -eq 0 ] || [ -n "${bound[$above]:-}" ]; then
    top=$((estimate[$above] + ${margin[$above]:-0}))
    estimate[$level]=$(awk -v top="$top" -v n="$games" -v elo="$elo" -v m="$m" -v w="$w" -v d="$d" 'BEGIN {
      if (w + d == 0) { p = 1 - 0.05 ^ (1 / n); drop = 400 * log(1 / p - 1) / log(10) } else drop = -(elo + m)
      c = top - drop; printf "%d", (c == int(c / 100) * 100) ? c : (int(c / 100) + 1) * 100 }')
    margin[$level]=""
    bound[$level]=1
  else
    estimate[$level]=$((estimate[$above] + elo))
    margin[$level]=$(awk -v a="${margin[$above]}" -v b="$m" 'BEGIN { printf "%.0f", sqrt(a * a + b * b) }')
  fi
done

{
  echo "# Written by scripts/measure-levels.sh on $(date -u +%Y-%m-%d): $games games per neighbouring pair,"
  echo "# $referenceGames per native level and reference rating; estimate and 95 % margin in Elo. \"<N\": an upper"
  echo "# bound at 95 % (the level scored nothing against the one above it)."
  echo "code,estimate,margin"
  for level in 0 1 2 3 4; do echo "$level,${bound[$level]:+<}${estimate[$level]},${margin[$level]}"; done
} >data/LevelEstimates.csv

echo
echo "| pair | games | +win =draw -loss | Elo difference |"
echo "|---|---|---|---|"
for level in 0 1 2 3; do
  read -r elo m w d l <<<"${ladder[$level]}"
  echo "| ${names[$level]} vs ${names[$((level + 1))]} | $games | +$w =$d -$l | $elo ± $m |"
done
for level in 2 3 4; do
  for rating in ${ratings[$level]}; do
    read -r elo m w d l <<<"${against[$level,$rating]}"
    echo "| ${names[$level]} vs reference at $rating | $referenceGames | +$w =$d -$l | $elo ± $m |"
  done
done
echo
echo "| level | estimate |"
echo "|---|---|"
for level in 0 1 2 3 4; do
  if [ -n "${bound[$level]:-}" ]; then
    echo "| ${names[$level]} | below ${estimate[$level]} |"
  else
    echo "| ${names[$level]} | ${estimate[$level]} ± ${margin[$level]} |"
  fi
done
