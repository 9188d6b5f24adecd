#!/bin/sh
# Installs a build into a temporary prefix, makes the install read-only and
# uses it as a player would: from another folder, as an ordinary user (nobody
# when the suite runs as root), with a home folder of its own.
#   install_test.sh BUILD_DIR
set -eu
build=$1
work=$(mktemp -d /tmp/selkhar-install-XXXXXX)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
prefix=$work/prefix
home=$work/home
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$prefix" >/dev/null

for f in bin/selkhar bin/selkhar-alt bin/selkhar-setup bin/selkhar-tool bin/selkhar-sim \
         bin/selkhar-sim-alt lib/selkhar/libtonebox.so share/selkhar/config.dat \
         share/selkhar/data/char.dds share/selkhar/data/map0/temp.bd1 \
         share/applications/org.selkhar.Selkhar.desktop \
         share/metainfo/org.selkhar.Selkhar.metainfo.xml; do
  [ -s "$prefix/$f" ] || fail "the install has no $f"
done
# Each icon is a PNG of its folder's size (width and height from the IHDR).
for size in 48 256; do
  icon=$prefix/share/icons/hicolor/${size}x${size}/apps/selkhar.png
  [ -s "$icon" ] || fail "no ${size}x${size} icon"
  dims=$(od -An -tu1 -j16 -N8 "$icon" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$dims" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $dims"
done
grep -qx 'Exec=selkhar' "$prefix/share/applications/org.selkhar.Selkhar.desktop" || fail "Exec is not selkhar"
grep -qx 'Categories=Game;ActionGame;' "$prefix/share/applications/org.selkhar.Selkhar.desktop" ||
  fail "the desktop entry is not in Game;ActionGame;"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/org.selkhar.Selkhar.metainfo.xml" >/dev/null ||
    fail "appstreamcli rejects the metainfo"
else
  echo "note: appstreamcli is not installed; the metainfo is not validated"
fi
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/org.selkhar.Selkhar.desktop" ||
    fail "desktop-file-validate rejects the desktop entry"
fi

chmod -R a-w "$prefix"
mkdir "$home"
touch "$work/stamp"
if [ "$(id -u)" = 0 ] && setpriv --reuid=65534 --regid=65534 --clear-groups true 2>/dev/null; then
  chown 65534:65534 "$home"
  chmod 755 "$work"
  as_player() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
else
  [ "$(id -u)" = 0 ] && echo "note: cannot become an ordinary user here; playing as root"
  as_player() { "$@"; }
fi
# The player's shell: HOME of its own, no XDG folders set, started from /.
play() {
  (cd / && as_player env HOME="$home" XDG_CONFIG_HOME= XDG_DATA_HOME= ASAN_OPTIONS=detect_leaks=0 \
     SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$@")
}

# The game starts from / with only the install's settings, and ends cleanly.
out=$(play timeout --preserve-status -s TERM 3 "$prefix/bin/selkhar" 2>&1) ||
  fail "the installed game did not run from /: $out"

# selkhar-setup writes the player's own file, and --print reads it back.
out=$(play "$prefix/bin/selkhar-setup" --set sensitivity=37 2>&1) || fail "selkhar-setup --set: $out"
[ -s "$home/.config/selkhar/config.dat" ] || fail "no $home/.config/selkhar/config.dat ($out)"
out=$(play "$prefix/bin/selkhar-setup" --print 2>&1) || fail "selkhar-setup --print: $out"
echo "$out" | grep -qx "# read from $home/.config/selkhar/config.dat" || fail "--print names no file: $out"
echo "$out" | grep -q '^sensitivity *= 37 ' || fail "--print does not read 37 back: $out"
# A second --set keeps the first.
play "$prefix/bin/selkhar-setup" --set crosshair=2 >/dev/null
out=$(play "$prefix/bin/selkhar-setup" --print)
echo "$out" | grep -q '^sensitivity *= 37 ' || fail "--set lost sensitivity: $out"
echo "$out" | grep -q '^crosshair *= 2 ' || fail "--set did not write crosshair: $out"

# The game starts again on the player's settings; the installed sim finds
# the install's data tree from anywhere.
out=$(play timeout --preserve-status -s TERM 3 "$prefix/bin/selkhar" 2>&1) ||
  fail "the installed game did not run on the player's settings: $out"
out=$(play "$prefix/bin/selkhar-sim" --mission 0 --frames 30 2>&1) || fail "the installed sim: $out"
echo "$out" | grep -q '"hash"' || fail "the installed sim printed no summary: $out"

# Nothing was written inside the install.
changed=$(find "$prefix" -newer "$work/stamp")
[ -z "$changed" ] || fail "written inside the install: $changed"
echo "installed, played from / and set up as $(play id -un)"
