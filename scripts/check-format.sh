#!/usr/bin/env bash
# Fails when a C++ file of the tree differs from its clang-format form; --fix rewrites them.
# The generated network weights are left as the trainer writes them.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files --cached --others --exclude-standard '*.cpp' '*.h' | grep -v '^native/android-ai/NetWeights\.h$')
if [ "${1:-}" = "--fix" ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
present=()
for f in "${files[@]}"; do
  [ -f "$f" ] || continue
  present+=("$f")
done
# In batches on every core; each file that differs is named in its complaints.
status=0
report=$(printf '%s\0' "${present[@]}" |
  xargs -0 -n 40 -P "$(nproc)" clang-format --dry-run --Werror 2>&1 >/dev/null) || status=$?
mapfile -t bad < <(printf '%s\n' "$report" |
  sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
if [ "$status" -ne 0 ] && [ ${#bad[@]} -eq 0 ]; then
  printf '%s\n' "$report"
  echo "clang-format failed"
  exit 1
fi
if [ ${#bad[@]} -gt 0 ]; then
  echo "Not formatted (run scripts/check-format.sh --fix):"
  printf '  %s\n' "${bad[@]}"
  exit 1
fi
