#!/usr/bin/env bash
# `cmake --install` of a build into a fresh prefix (with a space in its name) gives a folder that runs:
# the three programs, the pictures and the icon are there, the desktop entry is valid and starts the
# program in that folder, and the headless runner started there as the entry would start the program
# finds its pictures and keeps config.cfg beside itself.
# Usage: install_layout.sh BUILD_DIR   (run inside a private network namespace: scripts/netns-run)
set -euo pipefail
build=$(readlink -f "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/my lumivane"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { echo "ok   $*"; }

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
for f in lumivane lumivane-headless lumivane-nodesim; do
  [[ -x $prefix/$f ]] || fail "$f is not installed as a program"
done
for f in A.bmp B.bmp C.bmp clear.bmp save.bmp iap.bmp lang_ch.ini lang_en.ini lang_ch_2.ini lang_en_2.ini \
  lumivane.svg lumivane.desktop; do
  [[ -f $prefix/$f ]] || fail "$f is not installed"
done
[[ ! -e $prefix/config.cfg ]] || fail "the build's own config.cfg was installed"
ok "programs, pictures, language files, icon and desktop entry laid out in the prefix"

entry=$prefix/lumivane.desktop
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "the desktop entry is not valid"
fi
grep -qxF "Exec=\"$prefix/lumivane\"" "$entry" || fail "Exec does not start the installed program: $(grep ^Exec "$entry")"
grep -qxF "Path=$prefix" "$entry" || fail "Path is not the installed folder: $(grep ^Path "$entry")"
grep -qxF "Icon=$prefix/lumivane.svg" "$entry" || fail "Icon is not the installed icon: $(grep ^Icon "$entry")"
ok "the desktop entry starts $prefix/lumivane in its folder, with the icon"

cd "$prefix"
printf 'dump ImageA\ndump ImageC\nselect ComboBox_IP 0\nquit\n' | ./lumivane-headless >"$work/out" 2>"$work/err" ||
  fail "the installed runner failed: $(cat "$work/err")"
[[ ! -s $work/err ]] || fail "the installed runner reported errors: $(cat "$work/err")"
grep -q '^ImageA: A.bmp ' "$work/out" || fail "picture A was not loaded: $(grep ImageA "$work/out")"
grep -q '^ImageC: C.bmp ' "$work/out" || fail "picture C was not loaded: $(grep ImageC "$work/out")"
[[ -f $prefix/config.cfg ]] || fail "choosing an interface wrote no config.cfg beside the program"
ok "started in the installed folder, the program finds its pictures and keeps config.cfg there"

# The program itself, as the desktop entry starts it (on Qt's offscreen platform): still running after
# three seconds, so it got past its start-up.
rc=0
QT_QPA_PLATFORM=offscreen timeout 3 "$prefix/lumivane" >"$work/gui.out" 2>&1 || rc=$?
((rc == 124)) || fail "the installed program ended at start-up (exit $rc): $(tail -5 "$work/gui.out")"
ok "the installed program starts from its folder"
