#!/usr/bin/env bash
# The Linux layout: `cmake --install` of a build into a fresh prefix (with a space in its name) puts the
# programs in bin/, their data in share/lumivane/, a valid desktop entry, icons, AppStream metadata and
# a manual page per program where the desktop and man look. Installed, the runner started from another
# folder finds its data, and keeps its settings in the user's settings folder (XDG), also for root, never
# beside the program; the language chosen is kept across a restart there. A ready folder the user may
# write keeps config.cfg beside the program; a read-only one uses the settings folder. The Debian
# package holds exactly the layout under /usr, with its dependencies, stripped binaries without RPATH,
# and lintian finds no error in it.
# Usage: install_layout.sh BUILD_DIR   (run inside a private network namespace: scripts/netns-run)
set -euo pipefail
build=$(readlink -f "$1")
source_dir=$(readlink -f "$(dirname "$0")/../..")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
chmod 755 "$work"
prefix="$work/my prefix"
programs=(lumivane lumivane-headless lumivane-nodesim lumivane-cli)
user=65534  # nobody: may read the prefix, may not write it

fail() {
  echo "FAIL: $*" >&2
  exit 1
}
ok() { echo "ok   $*"; }

# ---- the layout ----

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install failed: $(cat "$work/install.log")"
for f in "${programs[@]}"; do
  [[ -x $prefix/bin/$f ]] || fail "bin/$f is not installed as a program"
done
for f in A.bmp B.bmp C.bmp clear.bmp save.bmp iap.bmp node.bmp lumivane.png \
  lang_ch.ini lang_en.ini lang_ch_2.ini lang_en_2.ini; do
  [[ -f $prefix/share/lumivane/$f ]] || fail "share/lumivane/$f is not installed"
done
[[ -z $(find "$prefix" -name config.cfg) ]] || fail "a config.cfg was installed"
[[ -z $(find "$prefix/bin" -type f ! -name 'lumivane*') ]] || fail "bin/ holds more than programs: $(ls "$prefix/bin")"
ok "programs in bin/, pictures and language files in share/lumivane/"

entry=$prefix/share/applications/com.korvelan.lumivane.desktop
[[ -f $entry ]] || fail "no desktop entry in share/applications/"
desktop-file-validate "$entry" || fail "the desktop entry is not valid"
grep -qxF "Exec=lumivane" "$entry" || fail "Exec is not the program on the PATH: $(grep ^Exec "$entry")"
grep -qxF "Icon=lumivane" "$entry" || fail "Icon is not the theme icon: $(grep ^Icon "$entry")"
! grep -q '^Path=' "$entry" || fail "the desktop entry sets a working folder: $(grep ^Path "$entry")"
svg=$prefix/share/icons/hicolor/scalable/apps/lumivane.svg
png=$prefix/share/icons/hicolor/48x48/apps/lumivane.png
[[ -f $svg ]] || fail "no scalable icon"
file "$png" | grep -q 'PNG image data, 48 x 48' || fail "the 48x48 icon is not a 48x48 PNG: $(file "$png")"
cmp -s "$png" "$prefix/share/lumivane/lumivane.png" || fail "the window's icon differs from the theme's"
metainfo=$prefix/share/metainfo/com.korvelan.lumivane.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "the AppStream metadata is not valid"
grep -qF '<launchable type="desktop-id">com.korvelan.lumivane.desktop</launchable>' "$metainfo" ||
  fail "the AppStream metadata does not launch the desktop entry"
version=$(sed -n 's/^project(lumivane .*VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
grep -qF "<release version=\"$version\"" "$metainfo" || fail "the AppStream release is not $version"
for f in "${programs[@]}"; do
  page=$prefix/share/man/man1/$f.1.gz
  [[ -f $page ]] || fail "no manual page for $f"
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null) ||
    fail "man cannot show the page of $f"
  [[ -z $warnings ]] || fail "the manual page of $f has faults: $warnings"
  zcat "$page" | grep -q "^\.TH $(tr a-z A-Z <<<"$f" | sed 's/-/\\\\-/g') 1" || fail "the manual page of $f is not its own"
done
ok "desktop entry, icons, AppStream metadata and a manual page per program are valid"

# ---- where files live ----

# A fresh home and working folder for the user; the runner started there as the desktop menu starts it.
run_as() { # run_as UID HOME WORKDIR [ENV...] -- COMMAND...: standard input is the script
  local uid=$1 home=$2 cwd=$3
  shift 3
  local env_args=()
  while [[ $1 != -- ]]; do
    env_args+=("$1")
    shift
  done
  shift
  (cd "$cwd" && setpriv --reuid="$uid" --regid="$uid" --clear-groups \
    env -i PATH=/usr/bin:/bin HOME="$home" "${env_args[@]}" "$@")
}
fresh_home() {
  local home=$1 uid=$2
  mkdir -p "$home/work"
  chown -R "$uid:$uid" "$home"
}

home=$work/home-user
fresh_home "$home" $user
printf 'dump ImageA\nselect ComboBox_IP 0\nclick Label_korvelan\nquit\n' |
  run_as $user "$home" "$home/work" -- "$prefix/bin/lumivane-headless" >"$work/out" 2>"$work/err" ||
  fail "the installed runner failed: $(cat "$work/err")"
[[ ! -s $work/err ]] || fail "the installed runner reported errors: $(cat "$work/err")"
# The working folder holds no pictures: A.bmp can only come from share/lumivane.
grep -qE '^ImageA: A.bmp [0-9]+x[0-9]+$' "$work/out" ||
  fail "picture A was not found in share/lumivane: $(grep ImageA "$work/out")"
config=$home/.config/lumivane/config.cfg
[[ -f $config ]] || fail "no settings in ~/.config/lumivane: $(find "$home" -type f)"
tr -d '\r' <"$config" | grep -qx 'Language=ENU' || fail "the language toggle was not kept: $(cat "$config")"
[[ -z $(find "$prefix" -name config.cfg) ]] || fail "settings were written into the prefix"
ok "installed and read-only to the user, the settings go to ~/.config/lumivane"

printf 'dump SpeedButton1\ndump ComboBox_IP\nquit\n' |
  run_as $user "$home" "$home/work" -- "$prefix/bin/lumivane-headless" >"$work/out" 2>"$work/err" ||
  fail "the restarted runner failed: $(cat "$work/err")"
grep -qx 'SpeedButton1: Find Node' "$work/out" || fail "English was not kept across the restart: $(cat "$work/out")"
ok "the language is kept across a restart"

# XDG_CONFIG_HOME: an absolute value is used, a relative one ignored.
printf 'select ComboBox_IP 0\nquit\n' |
  run_as $user "$home" "$home/work" XDG_CONFIG_HOME="$home/conf" -- "$prefix/bin/lumivane-headless" >/dev/null 2>"$work/err" ||
  fail "the runner failed with XDG_CONFIG_HOME set: $(cat "$work/err")"
[[ -f $home/conf/lumivane/config.cfg ]] || fail "XDG_CONFIG_HOME was not used"
rm "$config"
printf 'select ComboBox_IP 0\nquit\n' |
  run_as $user "$home" "$home/work" XDG_CONFIG_HOME=conf -- "$prefix/bin/lumivane-headless" >/dev/null 2>"$work/err" ||
  fail "the runner failed with a relative XDG_CONFIG_HOME: $(cat "$work/err")"
[[ -f $config && ! -e $home/work/conf ]] || fail "a relative XDG_CONFIG_HOME was not ignored"
ok "an absolute XDG_CONFIG_HOME is used, a relative one ignored"

# Root may write bin/, and still keeps its settings in its own settings folder.
root_home=$work/home-root
fresh_home "$root_home" 0
printf 'select ComboBox_IP 0\nquit\n' |
  run_as 0 "$root_home" "$root_home/work" -- "$prefix/bin/lumivane-headless" >/dev/null 2>"$work/err" ||
  fail "the runner failed for root: $(cat "$work/err")"
[[ -f $root_home/.config/lumivane/config.cfg ]] || fail "root's settings are not in its settings folder"
[[ -z $(find "$prefix" -name config.cfg) ]] || fail "root's settings were written into the prefix"
ok "root keeps its settings in its settings folder too"

# A ready folder: config.cfg beside the program when the user may write it, else the settings folder.
ready=$work/ready
cp -r "$build/lumivane" "$ready"
rm -f "$ready/config.cfg"
chown -R $user:$user "$ready"
home=$work/home-ready
fresh_home "$home" $user
printf 'dump ImageA\nselect ComboBox_IP 0\nquit\n' |
  run_as $user "$home" "$home/work" -- "$ready/lumivane-headless" >"$work/out" 2>"$work/err" ||
  fail "the ready folder's runner failed: $(cat "$work/err")"
grep -qE '^ImageA: A.bmp [0-9]+x[0-9]+$' "$work/out" ||
  fail "picture A was not found beside the program: $(grep ImageA "$work/out")"
[[ -f $ready/config.cfg && ! -e $home/.config ]] || fail "the writable ready folder did not keep config.cfg beside the program"
rm "$ready/config.cfg"
chmod a-w "$ready"
printf 'select ComboBox_IP 0\nquit\n' |
  run_as $user "$home" "$home/work" -- "$ready/lumivane-headless" >/dev/null 2>"$work/err" ||
  fail "the read-only ready folder's runner failed: $(cat "$work/err")"
[[ -f $home/.config/lumivane/config.cfg && ! -e $ready/config.cfg ]] ||
  fail "the read-only ready folder did not use the settings folder"
ok "a writable ready folder keeps config.cfg beside the program, a read-only one in the settings folder"

# The program itself, started from the home folder as the desktop menu starts it (Qt's offscreen
# platform): still running after three seconds, so it got past its start-up.
rc=0
home=$work/home-user
run_as $user "$home" "$home" QT_QPA_PLATFORM=offscreen -- timeout 3 "$prefix/bin/lumivane" >"$work/gui.out" 2>&1 || rc=$?
((rc == 124)) || fail "the installed program ended at start-up (exit $rc): $(tail -5 "$work/gui.out")"
ok "the installed program starts from the home folder"

# ---- the Debian package ----

cpack --config "$build/CPackConfig.cmake" -B "$work/packages" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -20 "$work/cpack.log")"
deb=$(ls "$work"/packages/lumivane_"$version"_*.deb) || fail "no lumivane_${version}_ARCH.deb: $(ls "$work/packages")"
# Every file the package holds is the prefix install's, under /usr, plus the copyright, the changelog
# and lintian's overrides.
dpkg-deb --fsys-tarfile "$deb" | tar -t | grep -v '/$' | sed 's|^\./usr/||' | sort >"$work/deb.files"
(cd "$prefix" && find . -type f -o -type l) | sed 's|^\./||' | sort >"$work/prefix.files"
diff "$work/prefix.files" "$work/deb.files" >"$work/files.diff" || fail "the package's files differ from the layout: $(cat "$work/files.diff")"
for f in bin/lumivane share/lumivane/lang_ch.ini share/doc/lumivane/copyright share/doc/lumivane/changelog.gz; do
  grep -qxF "$f" "$work/deb.files" || fail "the package lacks /usr/$f"
done
depends=$(dpkg-deb -f "$deb" Depends)
for d in qt6-qpa-plugins fonts-wqy-microhei libqt6widgets6 libc6; do
  grep -qE "(^|, )$d( |,|$)" <<<"$depends" || fail "the package does not depend on $d: $depends"
done
[[ $(dpkg-deb -f "$deb" Recommends) == *qt6-translations-l10n* ]] || fail "qt6-translations-l10n is not recommended"
[[ -n $(dpkg-deb -f "$deb" Maintainer) && -n $(dpkg-deb -f "$deb" Section) ]] || fail "no maintainer or section"
mkdir "$work/unpacked"
dpkg-deb -x "$deb" "$work/unpacked"
for f in "${programs[@]}"; do
  file "$work/unpacked/usr/bin/$f" | grep -q ', stripped' || fail "$f is not stripped"
  ! readelf -d "$work/unpacked/usr/bin/$f" | grep -qE 'RPATH|RUNPATH' || fail "$f carries an RPATH"
done
ok "the package holds the layout under /usr, depends on what the program loads, binaries stripped without RPATH"

lintian --fail-on error --tag-display-limit 0 "$deb" >"$work/lintian.out" 2>&1 ||
  fail "lintian found errors: $(grep -v 'running with root privileges' "$work/lintian.out")"
ok "lintian finds no error in the package"
