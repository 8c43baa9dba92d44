#!/bin/sh
# The tools' command lines: bad arguments are refused with a message and a non-zero exit, and the
# puzzle server ends on SIGTERM and SIGINT.
#   command-lines.sh PUZZLE_SERVER LEVEL_UCI WORK_FOLDER
set -u
server=$1 levelUci=$2 work=$3
rm -rf "$work" && mkdir -p "$work" || exit 1
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

# refused WHAT COMMAND...: the command exits non-zero at once and says why on stderr.
refused() {
    what=$1
    shift
    timeout -s KILL 10 "$@" </dev/null >"$work/out" 2>"$work/err"
    code=$?
    if [ "$code" -eq 0 ] || [ "$code" -eq 137 ]; then
        fail "$what: exit $code"
    elif [ ! -s "$work/err" ]; then
        fail "$what: no message"
    elif grep -q serving "$work/out"; then
        fail "$what: served anyway"
    fi
}

export CHESS_PUZZLE_HOST=puzzles.local CHESS_PUZZLE_KEY=0123456789abcdef
echo '{"puzzles": []}' >"$work/batch.json"
mkdir -p "$work/folder"
refused "port beyond 65535" "$server" --batch "$work/batch.json" --port 99999
refused "port not a number" "$server" --batch "$work/batch.json" --port abc
refused "port with a tail" "$server" --batch "$work/batch.json" --port 80x
refused "negative port" "$server" --batch "$work/batch.json" --port -1
refused "batch is a folder" "$server" --batch "$work/folder" --port 0
refused "batch missing" "$server" --batch "$work/none.json" --port 0
refused "flag without value" "$server" --batch "$work/batch.json" --port
refused "times not a number" "$server" --batch "$work/batch.json" --port 0 --times many
refused "slow not a number" "$server" --batch "$work/batch.json" --port 0 --slow soon

for level in 0x2 2.5 5 -1 abc "" " 2" 02; do
    refused "level '$level'" "$levelUci" --level "$level"
done
refused "no level" "$levelUci"

# ends_on SIGNAL: the server announces its port, serves, and exits 0 on the signal.
ends_on() {
    signal=$1
    served="$work/served-$signal"  # a file of its own: the last run's text would be read too early
    "$server" --batch "$work/batch.json" --port 0 >"$served" 2>&1 &
    pid=$!
    tries=0
    while ! grep -q "serving .*/" "$served" 2>/dev/null && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    grep -q "serving .* on http://127.0.0.1:[1-9][0-9]*/" "$served" ||
        fail "SIG$signal: not serving: $(cat "$served")"
    kill -s "$signal" $pid
    tries=0
    while kill -0 $pid 2>/dev/null && [ $tries -lt 100 ]; do
        sleep 0.1
        tries=$((tries + 1))
    done
    if kill -0 $pid 2>/dev/null; then
        fail "SIG$signal: still running"
        kill -s KILL $pid
    fi
    wait $pid
    code=$?
    [ "$code" -eq 0 ] || fail "SIG$signal: exit $code"
}
ends_on TERM
ends_on INT

# A level that is given takes commands.
printf 'uci\nisready\nquit\n' | timeout 10 "$levelUci" --level 0 >"$work/uci" 2>/dev/null ||
    fail "level 0 did not run"
grep -q readyok "$work/uci" || fail "level 0 did not answer isready"

[ $failures -eq 0 ] && echo "all command lines behave"
exit $failures
