#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary prefix and checks what a desktop needs of it.
set -euo pipefail
build=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=$tmp/prefix
cmake --install "$build" --prefix "$prefix" > "$tmp/install.log"
for f in bin/brenvoli bin/brenvoli-cli share/applications/brenvoli.desktop \
         share/icons/hicolor/scalable/apps/brenvoli.svg share/mime/packages/brenvoli.xml; do
  [ -e "$prefix/$f" ] || fail "$f not installed"
done
[ -x "$prefix/bin/brenvoli" ] || fail "brenvoli not executable"
# The user's guide, and every picture and page it links to beside it.
guide=$prefix/share/doc/brenvoli/user-guide.md
[ -f "$guide" ] || fail "share/doc/brenvoli/user-guide.md not installed"
for link in $(grep -oE '\]\([^)#]+' "$guide" | sed 's/^](//' | grep -v '^[a-z]*:'); do
  [ -f "$prefix/share/doc/brenvoli/$link" ] || fail "the guide's $link not installed"
done
desktop-file-validate "$prefix/share/applications/brenvoli.desktop" || fail "desktop entry"
grep -q '^MimeType=application/x-brenvoli;$' "$prefix/share/applications/brenvoli.desktop" \
  || fail "desktop entry does not claim application/x-brenvoli"

# With DESTDIR empty the caches of the prefix are refreshed.
[ -f "$prefix/share/mime/application/x-brenvoli.xml" ] || fail "MIME database not updated"
grep -q '\*\.brenvoli' "$prefix/share/mime/globs2" || fail "glob *.brenvoli not registered"
if command -v update-desktop-database > /dev/null; then
  grep -q 'application/x-brenvoli=brenvoli.desktop' "$prefix/share/applications/mimeinfo.cache" \
    || fail "desktop database not updated"
fi

# A staged installation writes the files only.
DESTDIR=$tmp/stage cmake --install "$build" --prefix /usr/local > "$tmp/stage.log"
[ -f "$tmp/stage/usr/local/share/applications/brenvoli.desktop" ] || fail "staged entry missing"
[ ! -e "$tmp/stage/usr/local/share/mime/mime.cache" ] || fail "staged install updated the MIME cache"
[ ! -e "$tmp/stage/usr/local/share/applications/mimeinfo.cache" ] \
  || fail "staged install updated the desktop database"

# The installed program answers on the command line.
"$prefix/bin/brenvoli" --version | grep -q '^Brenvoli 1\.0$' || fail "--version"
"$prefix/bin/brenvoli" --help | grep -q -- '--version' || fail "--help"
echo "install: 1 passed, 0 failed"
