#!/usr/bin/env bash
# Installs the build into a fresh prefix and starts the programs from
# there with the source and build folders out of reach (hidden in a mount
# namespace of their own), on a private X server, as the README tells a new
# user to:
# - QVAdmin shows its window, and without a display (none named, or one
#   that does not answer) says why and exits 1;
# - the installed settings tool gives Verscout its update folder; Verscout
#   (standard mode, with a private registry) shows its window, and a
#   silent run checks for updates, logs the check and, without a server,
#   ends with the status of a check without a connection;
# - the desktop entries of both programs, with their icons, are installed
#   and linked into the desktop's menu;
# - QVAdmin logs in to the private database server with the server typed
#   into the login's server box (socket folder and port with Windows
#   Authentication, address and port with SQL Server Authentication), when
#   the tests' cluster runs (QV_PG_SOCKET_DIR, QV_PG_PORT, QV_PG_USER,
#   QV_PG_PASSWORD);
# - a program copied without its data folder says so and exits non-zero;
# - a settings folder of another user is refused by both programs and the
#   settings tool, with the folder named (when run as root);
# - the installed libraries hold no test support.
# The screenshots go to the build folder's renders/ (installed-*.png).
#   install-test.sh BUILD_DIR SOURCE_DIR
# Exit code 0 when all holds, 77 when no mount namespace can be made here.
set -uo pipefail
build="$(cd "$1" && pwd)"
source="$(cd "$2" && pwd)"
work="$(mktemp -d /tmp/qv-install-test.XXXXXX)"
# The programs' temporary folder is the test's own: Verscout's run lock
# there is not held by an assistant that another test runs meanwhile as the
# same user.
export TMPDIR="$work/tmp"
mkdir -p "$TMPDIR"
xvfb=""
cleanup() {
  [[ -n "$xvfb" ]] && kill "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

if ! unshare -m true 2>/dev/null && ! unshare -rm true 2>/dev/null; then
  echo "no mount namespace can be made here: the source folder cannot be hidden"
  exit 77
fi

prefix="$work/prefix"
# The install links the programs' entries into the desktop's menu, in
# /usr/local/share when root installs: here it installs in a mount
# namespace in which that folder is a fresh, empty one, and what it put
# there is listed for the checks below.
cat >"$work/install.sh" <<'INSTALL'
set -u
build="$1"; prefix="$2"; work="$3"
mkdir -p /usr/local/share && mount -t tmpfs -o size=1m qv-menu /usr/local/share || exit 3
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || exit 1
cd /usr/local/share && find . ! -type d -printf '%p -> %l\n' | sort >"$work/menu.txt"
INSTALL
namespace=(unshare -m)
unshare -m true 2>/dev/null || namespace=(unshare -rm)
if ! "${namespace[@]}" bash "$work/install.sh" "$build" "$prefix" "$work"; then
  cat "$work/install.log"
  exit 1
fi

# What an installation holds: the programs and the folders they keep
# beside them, the libraries, the data folder.
for path in bin/QVAdmin bin/Verscout bin/qvsetting bin/res/livupd bin/QV_Admin/index.html lib/libKvctl2.so \
            share/quorvelle/fonts/fonts.conf share/quorvelle/qvadmin/frmMDI.frm \
            share/quorvelle/kvctl2/frmMsgBoxIe.frm share/quorvelle/verscout/frmUpdates.frm \
            share/quorvelle/sql/scriptMakeHauptDB.sql; do
  [[ -e "$prefix/$path" ]] || fail "not installed: $path"
done
# The desktop entries name the installed programs (Verscout in its
# standard mode) and their icons, and are linked into the desktop's menu
# with the icons.
for name in qvadmin verscout; do
  entry="$prefix/share/applications/quorvelle-$name.desktop"
  icon="$prefix/share/icons/hicolor/scalable/apps/quorvelle-$name.svg"
  [[ -f "$entry" && -f "$icon" ]] || fail "no desktop entry or icon for $name"
  grep -qx "Icon=quorvelle-$name" "$entry" || fail "$entry names no icon quorvelle-$name"
  if command -v desktop-file-validate >/dev/null && ! problems="$(desktop-file-validate "$entry" 2>&1)"; then
    fail "$entry is no valid desktop entry: $problems"
  fi
  grep -qx "./applications/quorvelle-$name.desktop -> $(realpath "$entry")" "$work/menu.txt" &&
    grep -qx "./icons/hicolor/scalable/apps/quorvelle-$name.svg -> $(realpath "$icon")" "$work/menu.txt" ||
    fail "quorvelle-$name is not in the desktop's menu: $(cat "$work/menu.txt")"
done
grep -qx "Exec=\"$prefix/bin/QVAdmin\"" "$prefix/share/applications/quorvelle-qvadmin.desktop" ||
  fail "the QVAdmin entry does not start the installed QVAdmin"
grep -qx "Exec=\"$prefix/bin/Verscout\" UpdStd" "$prefix/share/applications/quorvelle-verscout.desktop" ||
  fail "the Verscout entry does not start the installed Verscout in its standard mode"
extra="$(find "$prefix/bin" -maxdepth 1 -type f ! -name QVAdmin ! -name Verscout ! -name qvsetting -printf '%f ')"
[[ -z "$extra" ]] || fail "more programs installed than the two and the settings tool: $extra"
# No test support in the installed libraries: neither its symbols nor the
# libraries only it needs.
support="$(nm -D -C --defined-only "$prefix"/lib/*.so 2>/dev/null |
           grep -E 'ScriptedHttpServer|TestServer|ScratchDatabase|x11test|FailSetPropWhen|TestRenderPath' | head -5)"
[[ -z "$support" ]] || fail "test support in the installed libraries: $support"
for lib in "$prefix"/lib/*.so; do
  if readelf -d "$lib" | grep -q 'NEEDED.*libXtst'; then fail "$(basename "$lib") needs libXtst"; fi
done

# The programs' settings, in a registry of the test's own.
export QV_REGISTRY_DIR="$work/registry"
mkdir -p "$work/updates/upd"
cp "$build/bin/qvscreenshot" "$work/"
# A sanitized build's leak suppressions lie in the checkout: a copy stays
# in reach.
if [[ "${LSAN_OPTIONS:-}" =~ suppressions=([^:]*) && -f "${BASH_REMATCH[1]}" ]]; then
  cp "${BASH_REMATCH[1]}" "$work/lsan.supp"
  export LSAN_OPTIONS="${LSAN_OPTIONS/${BASH_REMATCH[1]}/$work/lsan.supp}"
fi
# A program copied without its data folder.
mkdir -p "$work/copy/bin"
cp "$prefix/bin/QVAdmin" "$prefix/bin/Verscout" "$work/copy/bin/"
ln -s "$prefix/lib" "$work/copy/lib"

coproc XVFB { exec Xvfb -displayfd 1 -noreset -nolisten tcp -screen 0 1280x1024x24 2>/dev/null; }
xvfb=$XVFB_PID
number=""
read -r -t 30 -u "${XVFB[0]}" number
[[ -n "$number" ]] || { echo "the private X server did not start"; exit 1; }
export DISPLAY=":$number"

# Runs a command in a mount namespace in which the source and build
# folders are empty: whatever the programs read must come from the prefix.
# The private database cluster's socket folder, which may lie in the build
# folder, stays in reach as $work/socket, the way a user names it.
cat >"$work/hidden.sh" <<'HIDDEN'
set -u
work="$1"; count="$2"; shift 2
if [[ -n "${QV_PG_SOCKET_DIR:-}" && -d "$QV_PG_SOCKET_DIR" ]]; then
  mkdir -p "$work/socket"
  mount --bind "$QV_PG_SOCKET_DIR" "$work/socket" || exit 3
fi
for ((i = 0; i < count; ++i)); do mount -t tmpfs -o size=1m qv-hidden "$1" || exit 3; shift; done
cd "$work"
exec "$@"
HIDDEN
hide=("$build" "$source")
# Whether the namespace is the real root's (then the programs run as the
# user who started the test, as peer authentication at the server sees
# it) or a user namespace's.
# The command line runs the command in place of itself (same process).
as_root=0
unshare -m true 2>/dev/null && as_root=1
hidden=(unshare -rm bash "$work/hidden.sh" "$work" "${#hide[@]}" "${hide[@]}")
((as_root)) && hidden=(unshare -m bash "$work/hidden.sh" "$work" "${#hide[@]}" "${hide[@]}")

cat >"$work/inner.sh" <<'INNER'
set -u
work="$1"; prefix="$2"
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }
shows_window() {
  local name="$1"; shift
  "$@" >"$work/$name.log" 2>&1 &
  local pid=$!
  "$work/qvscreenshot" "$work/$name.png" 30
  local shot=$?
  if ! kill -0 "$pid" 2>/dev/null; then
    fail "$name ended before it was closed:"; cat "$work/$name.log"
  elif [[ $shot -ne 0 ]]; then
    fail "$name showed no window"; cat "$work/$name.log"
  else
    echo "$name shows its window (installed, source out of reach)"
  fi
  kill "$pid" 2>/dev/null; wait "$pid" 2>/dev/null
}
# Without a display QVAdmin can do nothing: it says why and fails. The
# display that does not answer lies far above those that the X servers of
# tests running beside this one take (each the lowest free number), so
# that none of them starts on it meanwhile.
unused=$((900 + RANDOM % 90))
while [[ -e /tmp/.X11-unix/X$unused || -e /tmp/.X$unused-lock ]]; do unused=$((unused + 1)); done
for display in "" ":$unused"; do
  DISPLAY="$display" "$prefix/bin/QVAdmin" >"$work/nodisplay.out" 2>"$work/nodisplay.err" </dev/null
  status=$?
  if [[ $status -ne 1 ]] || ! grep -q "^QVAdmin: .*needs a display" "$work/nodisplay.err"; then
    fail "QVAdmin with DISPLAY=\"$display\": status $status, said: $(cat "$work/nodisplay.err")"
  else
    echo "QVAdmin with DISPLAY=\"$display\": status $status, $(grep '^QVAdmin:' "$work/nodisplay.err")"
  fi
done
shows_window QVAdmin "$prefix/bin/QVAdmin"

# Verscout's update folder, given with the installed settings tool, as the
# product's client leaves it.
if ! "$prefix/bin/qvsetting" 'SOFTWARE\Kelvaro\Quorvelle4' AktUpdDir "$work/updates/upd"; then
  fail "the installed settings tool did not write AktUpdDir"
fi
shows_window Verscout "$prefix/bin/Verscout" UpdStd
# A silent run checks for updates at once; no update server answers here
# (its address leads to a closed port), which the check logs.
QV_INET_CONNECT_TO="update.quorvelle.de:80:127.0.0.1:1" timeout 120 "$prefix/bin/Verscout" UpdSilent \
  >"$work/check.out" 2>&1 </dev/null
status=$?
log="$(cat "$work"/updates/UpdLog.* 2>/dev/null)"
# Without a server the check fails, and says so with its status (6).
if [[ $status -ne 6 ]] || ! grep -q "data/ver.txt" <<<"$log"; then
  fail "the silent update check: status $status, said: $(cat "$work/check.out"), logged: $log"
else
  echo "Verscout checked for updates (status $status), its log: $(grep -m1 data/ver.txt <<<"$log" | tr -d '\r')"
fi
for program in QVAdmin "Verscout UpdStd"; do
  $work/copy/bin/$program >"$work/copy.out" 2>"$work/copy.err" </dev/null
  status=$?
  program="${program% *}"
  if [[ $status -eq 0 ]] || ! grep -q "^$program: the files it reads are missing" "$work/copy.err"; then
    fail "$program without its data folder: status $status, said: $(cat "$work/copy.err")"
  else
    echo "$program without its data folder: status $status, $(head -1 "$work/copy.err")"
  fi
done
exit $((failures > 0))
INNER
"${hidden[@]}" bash "$work/inner.sh" "$work" "$prefix" || failures=$((failures + 1))

# QVAdmin logs in to the private server as the README says: a fresh user
# (no PGHOST or PGPORT) types the server into the login's server box: its
# socket folder and port with Windows Authentication, its address and port
# with SQL Server Authentication. In a user namespace the program would
# not run as the user the server knows.
# - the server typed, and the login name and password where one is given
logins=("$work/socket,${QV_PG_PORT:-}"
        "127.0.0.1,${QV_PG_PORT:-} ${QV_PG_USER:-} ${QV_PG_PASSWORD:-}")
if [[ -z "${QV_PG_SOCKET_DIR:-}" || -z "${QV_PG_PORT:-}" ]]; then
  echo "no private database cluster (QV_PG_SOCKET_DIR, QV_PG_PORT): the login is not tried"
elif ((!as_root)); then
  echo "no mount namespace of the real user here: the login is not tried"
else
  for ((i = 0; i < ${#logins[@]}; ++i)); do
    read -r -a login <<<"${logins[i]}"
    QV_REGISTRY_DIR="$work/admin-registry-$i" "${hidden[@]}" env -u PGHOST -u PGPORT "$prefix/bin/QVAdmin" \
      >"$work/login.log" 2>&1 &
    admin=$!
    if "$build/bin/qvinstalledlogin" "$admin" "${login[@]}" >"$work/login.out" 2>&1 &&
       grep -qs SQLAdm_CS "$work/admin-registry-$i"/*; then
      echo "QVAdmin (installed): $(tail -1 "$work/login.out")${login[1]:+ as ${login[1]}}"
    else
      fail "QVAdmin did not log in to ${login[0]}: $(cat "$work/login.out" "$work/login.log")"
    fi
    kill "$admin" 2>/dev/null
    wait "$admin" 2>/dev/null
  done
  # The master database the logins made goes with the test: the next test
  # on this server starts without one.
  PGPASSWORD="${QV_PG_PASSWORD:-}" /usr/lib/postgresql/15/bin/psql -X -q -h 127.0.0.1 -p "$QV_PG_PORT" \
    -U "${QV_PG_USER:-}" -d postgres -c 'DROP DATABASE IF EXISTS "QVault" WITH (FORCE)' ||
    fail "the master database the logins made could not be dropped"
fi
# Settings in a group folder (setgid, mode 2775) where the store's folder
# belongs to another user, as XDG_CONFIG_HOME on a shared folder names it:
# neither program nor the settings tool uses them; each names the folder
# and exits 1. Only root can give the folder to another user.
if ((EUID == 0)) && getent passwd nobody >/dev/null; then
  shared="$work/shared"
  mkdir -p "$shared/quorvelle-registry"
  chgrp "$(id -gn nobody)" "$shared" && chmod 2775 "$shared"
  chown nobody "$shared/quorvelle-registry"
  for program in QVAdmin "Verscout UpdSilent" "qvsetting SOFTWARE\\Kelvaro\\Quorvelle4 AktUpdDir /tmp"; do
    env -u QV_REGISTRY_DIR -u DISPLAY XDG_CONFIG_HOME="$shared" $prefix/bin/$program \
      >"$work/foreign.out" 2>"$work/foreign.err" </dev/null
    status=$?
    if [[ $status -ne 1 ]] || ! grep -qF "$shared/quorvelle-registry" "$work/foreign.err" ||
       [[ -n "$(ls -A "$shared/quorvelle-registry")" ]]; then
      fail "${program%% *} with another user's settings folder: status $status, said: $(cat "$work/foreign.err")"
    else
      echo "${program%% *} with another user's settings folder: status $status, $(tr '\n' ' ' <"$work/foreign.err")"
    fi
  done
else
  echo "not run as root: the settings folder of another user is not tried"
fi
# The screenshots, to be looked at.
mkdir -p "$build/renders"
for name in QVAdmin Verscout; do
  [[ -f "$work/$name.png" ]] && cp "$work/$name.png" "$build/renders/installed-$name.png"
done

if ((failures)); then
  echo "$failures check(s) failed"
  exit 1
fi
echo "installed programs start and do their work with the source and build folders out of reach"
