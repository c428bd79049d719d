#!/usr/bin/env bash
# tools/wait-for-package-lock against lock files of its own, held with
# flock(1) as long as the test says: free locks pass at once; a held lock
# is waited for, with a message naming its holder, until it is released; a
# lock held beyond the time limit ends the wait with status 1 and says so.
# Run by CTest: package-lock-test.sh SOURCE.
set -euo pipefail
script="$1/tools/wait-for-package-lock"
work="$(mktemp -d)"
holderPid=""
# A holder still running is told to end (its loop ends with the file
# "release") and waited for before its folder goes.
release() {
  [[ -n "$holderPid" ]] || return 0
  touch "$work/release"
  wait "$holderPid" || true
  holderPid=""
}
cleanup() {
  release
  rm -rf "$work"
}
trap cleanup EXIT
export QV_PACKAGE_LOCKS="$work/lock-frontend $work/lock"
touch "$work/lock-frontend" "$work/lock"
fail() { echo "FAILED: $*" >&2; exit 1; }
# Polls (every 0.1 s, at most 30 s) until the command succeeds.
waitFor() {
  local i
  for ((i = 0; i < 300; i++)); do
    "$@" && return 0
    sleep 0.1
  done
  return 1
}

# Holds the second lock file until the file "release" appears (or the
# test's folder is gone), apart from the test's output.
hold() {
  rm -f "$work/release" "$work/held"
  flock "$work/lock" bash -c "touch '$work/held'; while [[ -d '$work' && ! -e '$work/release' ]]; do sleep 0.1; done" \
    >/dev/null 2>&1 &
  holderPid=$!
  waitFor test -e "$work/held" || fail "flock never took the lock"
}

# Free: no wait, no word.
"$script" 5 2>"$work/free.err" || fail "a free lock was not passed"
[[ ! -s "$work/free.err" ]] || fail "a free lock was told: $(cat "$work/free.err")"

# Held, then released while the script waits.
hold
"$script" 60 2>"$work/held.err" &
waiter=$!
waitFor grep -q "Waiting for the package system.*process $holderPid (flock) holds $work/lock" "$work/held.err" \
  || fail "no message names the holder: $(cat "$work/held.err")"
kill -0 "$waiter" 2>/dev/null || fail "the script did not wait for the lock"
release
status=0
wait "$waiter" || status=$?
[[ $status -eq 0 ]] || fail "the wait ended with $status after the lock was released"
grep -q "The package system is free" "$work/held.err" || fail "the end of the wait was not told"

# Held beyond the time limit.
hold
status=0
"$script" 1 2>"$work/limit.err" || status=$?
[[ $status -eq 1 ]] || fail "a lock held beyond the limit gave status $status"
grep -q "still in use after 1 s (process $holderPid (flock) holds $work/lock)" "$work/limit.err" \
  || fail "the limit was not told: $(cat "$work/limit.err")"
echo "package lock: passed"
