#!/usr/bin/env bash
# Starting afresh as the README says (the cluster stopped, its folder
# deleted): the cluster made again in the same folder listens on the same
# socket folder and port, so that the server a login stored
# ("SOCKET,PORT") still reaches it. Run by CTest: pgcluster-fresh-start-test.sh SOURCE.
set -euo pipefail
pgcluster="$1/tools/pgcluster"
work="$(mktemp -d)"
dir="$work/cluster"
fresh() { rm -rf "$(readlink -f "$dir/server" 2>/dev/null || echo "$dir/none")" "$dir"; }
cleanup() {
  "$pgcluster" stop "$dir" >/dev/null 2>&1 || true
  fresh
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

eval "$("$pgcluster" start "$dir" 2>"$work/start1.log")" || fail "$(cat "$work/start1.log")"
socket="$QV_PG_SOCKET_DIR" port="$QV_PG_PORT"
"$pgcluster" stop "$dir" 2>/dev/null
fresh
[[ ! -e "$dir" ]] || fail "the cluster's folder was not deleted"

eval "$("$pgcluster" start "$dir" 2>"$work/start2.log")" || fail "$(cat "$work/start2.log")"
[[ "$QV_PG_PORT" == "$port" ]] ||
  fail "the fresh cluster listens on port $QV_PG_PORT, the one before on $port: $(cat "$work/start2.log")"
[[ "$QV_PG_SOCKET_DIR" == "$socket" ]] || fail "the fresh cluster's socket folder is $QV_PG_SOCKET_DIR, not $socket"
psql=/usr/lib/postgresql/15/bin/psql
[[ "$("$psql" -X -At -h "$socket" -p "$port" -U "$QV_PG_OSUSER" postgres -c 'SELECT 1')" == 1 ]] \
  || fail "the stored server $socket,$port does not reach the fresh cluster"
echo "pgcluster fresh start: passed (port $port)"
