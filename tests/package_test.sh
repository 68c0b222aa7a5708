#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package from a release build and checks what a Debian system and a
# software centre read of it.
# The release build lives in the test build's folder and is reused, as CMake keeps it
# current; BRENVOLI_RELEASE_BUILD names another release build of the same source to pack
# instead, as .ci/run does with the one it builds anyway. The package and its unpacked files
# go to a temporary folder.
set -euo pipefail
source=$1 build=$2 version=$3 launcher=${4:-}
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cached() { sed -n "s/^$1:[A-Z]*=//p" "$release/CMakeCache.txt"; }
if [ -n "${BRENVOLI_RELEASE_BUILD:-}" ]; then
  release=$BRENVOLI_RELEASE_BUILD
  [ -f "$release/CMakeCache.txt" ] || fail "BRENVOLI_RELEASE_BUILD: no build in $release"
  [ "$(cached CMAKE_BUILD_TYPE)" = Release ] \
    || fail "BRENVOLI_RELEASE_BUILD: $release is a $(cached CMAKE_BUILD_TYPE) build"
  [ "$(realpath "$(cached CMAKE_HOME_DIRECTORY)")" = "$(realpath "$source")" ] \
    || fail "BRENVOLI_RELEASE_BUILD: $release is built from $(cached CMAKE_HOME_DIRECTORY)"
else
  release=$build/package-release
  options=(-DCMAKE_BUILD_TYPE=Release -DBRENVOLI_BUILD_TESTS=OFF)
  # The launcher of the test build (ccache) speeds up this one too; the environment's wins.
  [ -n "$launcher" ] && [ -z "${CMAKE_CXX_COMPILER_LAUNCHER:-}" ] \
    && options+=(-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher")
  cmake -S "$source" -B "$release" "${options[@]}" > "$tmp/configure.log" 2>&1 \
    || { cat "$tmp/configure.log"; fail "configuring the release build"; }
fi
# A release build handed in is only brought up to date: its settings stay as its owner made them.
cmake --build "$release" -j"$(nproc)" > "$tmp/build.log" 2>&1 \
  || { tail -50 "$tmp/build.log"; fail "building the release"; }
(cd "$tmp" && cpack --config "$release/CPackConfig.cmake" -G DEB -B "$tmp/out") \
  > "$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log"; fail "cpack"; }

deb=$tmp/out/brenvoli_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$tmp/out")"

# The files.
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' > "$tmp/files"
for f in /usr/bin/brenvoli /usr/bin/brenvoli-cli \
         /usr/share/applications/brenvoli.desktop \
         /usr/share/icons/hicolor/scalable/apps/brenvoli.svg \
         /usr/share/mime/packages/brenvoli.xml \
         /usr/share/metainfo/org.brenvoli.Brenvoli.metainfo.xml \
         /usr/share/brenvoli/examples/river.brenvoli \
         /usr/share/brenvoli/examples/river-scenarios.brenvoli \
         /usr/share/brenvoli/examples/river-adaptive.brenvoli \
         /usr/share/brenvoli/examples/river-ensemble.brenvoli \
         /usr/share/brenvoli/examples/urban.brenvoli \
         /usr/share/doc/brenvoli/copyright /usr/share/doc/brenvoli/changelog.gz \
         /usr/share/doc/brenvoli/user-guide.md \
         /usr/share/man/man1/brenvoli.1.gz /usr/share/man/man1/brenvoli-cli.1.gz; do
  grep -qx "$f" "$tmp/files" || fail "$f not in the package"
done
# The caches belong to the system, which refreshes them by triggers, not to the package.
! grep -E 'cache$|/share/mime/[^p]' "$tmp/files" || fail "the package holds a cache"
dpkg-deb --ctrl-tarfile "$deb" | tar -t | sed 's|^\./||' | grep -v -x -e '' -e control -e md5sums \
  && fail "the package has maintainer scripts"

# The control fields.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = brenvoli ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = science ] || fail "Section: $(field Section)"
depends=$(field Depends)
for lib in libqt6core6 libqt6gui6 libqt6widgets6 libqt6charts6 libqt6svg6 libqt6printsupport6 \
           libpugixml1v5 libstdc++6; do
  [[ ", $depends" == *", $lib (>= "* ]] || fail "Depends lacks a versioned $lib: $depends"
done

# The unpacked files.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  "$root/usr/share/doc/brenvoli/copyright" || fail "copyright is not machine-readable"
grep -q '^License: GPL-3+$' "$root/usr/share/doc/brenvoli/copyright" || fail "copyright licence"
zcat "$root/usr/share/doc/brenvoli/changelog.gz" > "$tmp/changelog"
[ "$(dpkg-parsechangelog -l "$tmp/changelog" -S Version)" = "$version" ] \
  || fail "the changelog's newest entry is not $version"
metainfo=$root/usr/share/metainfo/org.brenvoli.Brenvoli.metainfo.xml
appstreamcli validate --no-net "$metainfo" > "$tmp/appstream.log" \
  || { cat "$tmp/appstream.log"; fail "appstreamcli validate"; }
grep -q "<release version=\"$version\" date=" "$metainfo" || fail "metainfo lacks release $version"
desktop-file-validate "$root/usr/share/applications/brenvoli.desktop" || fail "desktop entry"

# The packaged programs run, and their manual pages read without warnings and name every
# command and option their help shows.
export LC_ALL=C.UTF-8 MANWIDTH=80 QT_QPA_PLATFORM=offscreen
cli=$root/usr/bin/brenvoli-cli
[ "$("$cli" --version)" = "brenvoli-cli $version" ] || fail "brenvoli-cli --version"
"$cli" table "$root/usr/share/brenvoli/examples/river.brenvoli" "$tmp/river.csv" \
  || fail "brenvoli-cli table on the packaged example"
[ -s "$tmp/river.csv" ] || fail "empty results table"
"$root/usr/bin/brenvoli" --version 2> /dev/null | grep -qx "Brenvoli $version" || fail "brenvoli --version"
"$cli" --help > "$tmp/cli.help"
"$root/usr/bin/brenvoli" --help > "$tmp/brenvoli.help" 2> /dev/null
echo "--report" >> "$tmp/brenvoli.help"
for name in brenvoli brenvoli-cli; do
  page=$root/usr/share/man/man1/$name.1.gz
  man --warnings -l "$page" > /dev/null 2> "$tmp/man.log" || fail "man $name"
  [ ! -s "$tmp/man.log" ] || { cat "$tmp/man.log"; fail "warnings in $name.1"; }
  zcat "$page" | sed 's/\\-/-/g' > "$tmp/$name.roff"
  help=$tmp/$name.help
  [ "$name" = brenvoli ] || help=$tmp/cli.help
  words=$( (grep -oE -- '--[a-z-]+' "$help"
            sed -nE 's/^(usage:)? +brenvoli-cli ([a-z-]+) .*/\2/p' "$help") | sort -u)
  for word in $words; do
    grep -qE -- "(^|[^a-z-])$word([^a-z-]|$)" "$tmp/$name.roff" || fail "$name.1 does not name $word"
  done
done
echo "package: 1 passed, 0 failed"
