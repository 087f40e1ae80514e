#!/bin/sh
# Checks a built Debian package the way a user's machine would meet it: lintian finds no error,
# the unpacked programs run and tell the package's version, pxconv needs no display library,
# every file the package promises is in it, and the installed program starts and ends cleanly.
#   tools/check-package.sh build-package/pixora_VERSION_ARCH.deb
set -eu
deb=${1:?usage: tools/check-package.sh PACKAGE.deb}
[ -f "$deb" ] || { echo "check-package: no $deb" >&2; exit 1; }
fail() { echo "check-package: $*" >&2; exit 1; }

echo "== lintian $deb"
lintian --fail-on error "$deb" || fail "lintian reports errors"

tmp=$(mktemp -d /tmp/pixora-deb-XXXXXX)
trap 'rm -rf "$tmp"' EXIT INT TERM
dpkg-deb -x "$deb" "$tmp/root"
root=$tmp/root
version=$(dpkg-deb -f "$deb" Version)

echo "== the unpacked programs"
for prog in pixora pxconv; do
    out=$("$root/usr/bin/$prog" --version) || fail "$prog --version failed"
    echo "$out" | head -n 1
    case $out in *" $version "*) ;; *) fail "$prog --version does not name $version" ;; esac
done
if ldd "$root/usr/bin/pxconv" | grep -E "libSDL|libX11"; then
    fail "pxconv links a display library"
fi

echo "== the files"
for f in usr/share/applications/pixora.desktop \
         usr/share/metainfo/io.github.pixora.pixorapro.metainfo.xml \
         usr/share/pixora/PXICONER.PX usr/share/pixora/PX.CFG \
         usr/share/icons/hicolor/16x16/apps/pixora.png \
         usr/share/icons/hicolor/256x256/apps/pixora.png \
         usr/share/man/man1/pixora.1.gz usr/share/man/man1/pxconv.1.gz \
         usr/share/doc/pixora/copyright usr/share/doc/pixora/changelog.gz \
         usr/share/doc/pixora/CREDITS usr/share/doc/pixora/USER-GUIDE.md; do
    [ -s "$root/$f" ] || fail "missing /$f"
done
# Every screenshot the guide shows is beside it.
for shot in $(grep -o 'shots/[A-Za-z0-9_-]*\.png' "$root/usr/share/doc/pixora/USER-GUIDE.md" | sort -u); do
    [ -s "$root/usr/share/doc/pixora/$shot" ] || fail "the user guide's $shot is missing"
done
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.pixora.pixorapro.metainfo.xml" ||
        fail "the AppStream metadata does not validate"
fi

echo "== a first start of the installed program, headless"
mkdir "$tmp/prog"
cp "$root/usr/share/pixora/PXICONER.PX" "$tmp/prog/"
# The notice that there is no PX.CFG yet, then Esc and "Avsluta".
printf 'key enter\nkey esc\nkey enter\n' > "$tmp/start.script"
(cd "$tmp" && "$root/usr/bin/pixora" --headless --script start.script --progdir prog) >/dev/null ||
    fail "the installed program did not run its script to the end"
[ -s "$tmp/prog/PX.CFG" ] || fail "the installed program wrote no PX.CFG"
# Without --progdir the unpacked tree is an installation under another prefix: the first start
# reads the packaged default without a notice, so Esc and Enter are the question and
# "Avsluta", which writes the user's PX.CFG. Its session was in the user's state directory,
# and the clean end removed it.
printf 'key esc\nkey enter\n' > "$tmp/first.script"
(cd "$tmp" && XDG_CONFIG_HOME="$tmp/config" XDG_STATE_HOME="$tmp/state" "$root/usr/bin/pixora" \
    --headless --script first.script) >/dev/null || fail "the installed program's first start failed"
[ -s "$tmp/config/pixora/PX.CFG" ] || fail "the first start was not silent"
[ -d "$tmp/state" ] && [ ! -e "$tmp/state/pixora" ] || fail "the clean end left its session"
echo "check-package: $deb is fine"
