#!/usr/bin/env bash
# tools/run's settings for Verscout on a fresh checkout: with them every
# switch finds its update folder, QVAdmin's ("UpdPro", "UpdSilentPro") as
# the client's. Run by CTest: run-settings-test.sh BIN SOURCE.
set -euo pipefail
bin="$1" source="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/tmp"
"$source/tools/verscout-settings" "$bin" "$work/registry" "$work/var/upd"
status=0
for mode in UpdSilent UpdSilentPro; do
  # No update server answers (a closed port): the check fails as one
  # without a connection (status 6), having found its update folder.
  code=0
  env -u DISPLAY QV_REGISTRY_DIR="$work/registry" TMPDIR="$work/tmp" \
    QV_INET_CONNECT_TO="update.quorvelle.de:80:127.0.0.1:9,update.quorvelle.org:80:127.0.0.1:9" \
    timeout 60 "$bin/Verscout" "$mode" 2>"$work/stderr" || code=$?
  if [[ $code -ne 6 ]]; then
    echo "Verscout $mode ended with status $code: $(cat "$work/stderr")" >&2
    status=1
  fi
done
grep -c ';START;' "$work/var/UpdLog.001" | grep -qx 2 || { echo "the log does not show both runs" >&2; status=1; }
exit "$status"
