#!/usr/bin/env bash
# The program with its windows (Qt's offscreen platform) ended by SIGTERM and by SIGINT: each runs the
# same orderly close as the window's close button, shows nothing and exits with status 0. At start it
# removes its own temporary save files older than an hour from the show file's folder (the current one)
# and the settings file's folder (beside the executable), and nothing else.
#
# Usage: signals_e2e.sh PATH/TO/lumivane-headless PATH/TO/lumivane-nodesim
set -euo pipefail
source "$(dirname "$(readlink -f "$0")")/lib.sh"
e2e_init "$0" "$@"

ready=$e2e_work/ready
work=$e2e_work/work
other=$e2e_work/other
mkdir "$ready" "$work" "$other"
cp -a "$(dirname "$e2e_headless")/." "$ready/"
rm -f "$ready/config.cfg"
# A build without windows (the sanitized one) has no lumivane: this scenario has nothing to run there.
if [[ ! -x $ready/lumivane ]]; then
  echo "skipped: no lumivane beside the headless program (a build without windows)"
  exit 77
fi

# lay_leftovers: save files a killed run left, old and young, and others that are not the program's.
lay_leftovers() {
  local f
  for f in "$work/.korvelan.show.tmp-101" "$ready/.config.cfg.tmp-102" "$other/.korvelan.show.tmp-103" \
    "$work/.PATCH.tmp-104" "$work/.korvelan.show.tmp-105"; do
    echo half >"$f"
  done
  touch -d '2 hours ago' "$work/.korvelan.show.tmp-101" "$ready/.config.cfg.tmp-102" \
    "$other/.korvelan.show.tmp-103" "$work/.PATCH.tmp-104"
}

# run_and_signal SIGNAL: starts the program from $work, waits until its start-up has run, signals it
# and checks how it ended.
run_and_signal() {
  local signal=$1 pid rc=0
  lay_leftovers
  (cd "$work" && exec env QT_QPA_PLATFORM=offscreen timeout -k 5 60 "$ready/lumivane" \
    >"$e2e_work/$signal.out" 2>"$e2e_work/$signal.err") &
  pid=$!
  e2e_tool_pid=$pid
  wait_for 20 test ! -e "$work/.korvelan.show.tmp-101" || fail "the program did not start within 20 s"
  sleep 0.5
  kill "-$signal" "$pid"
  wait_for 15 pid_gone "$pid" || fail "the program was still running 15 s after SIG$signal"
  wait "$pid" || rc=$?
  e2e_tool_pid=
  ((rc == 0)) || fail "after SIG$signal the program exited with status $rc: $(cat "$e2e_work/$signal.err")"
  [[ ! -e $ready/.config.cfg.tmp-102 ]] || fail "the old save file beside the settings was left"
  [[ -e $work/.korvelan.show.tmp-105 ]] || fail "a save file younger than an hour was removed"
  [[ -e $other/.korvelan.show.tmp-103 ]] || fail "a save file in another folder was removed"
  [[ -e $work/.PATCH.tmp-104 ]] || fail "a file that is not the program's own save file was removed"
  ok "SIG$signal: orderly close, exit status 0; only its own save files older than an hour were removed"
}

run_and_signal TERM
rm -f "$work/.korvelan.show.tmp-105" "$other/.korvelan.show.tmp-103" "$work/.PATCH.tmp-104"
run_and_signal INT
