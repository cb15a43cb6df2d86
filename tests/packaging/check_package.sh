#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_package.sh install|deb BUILD_DIR SCRATCH_DIR [VERSION]
#
# install: installs the build under SCRATCH_DIR as a package manager would (prefix /usr) and
#          checks that exactly the program's files land where the desktop looks for them.
# deb:     builds the Debian package into SCRATCH_DIR and checks its files, modes and fields.
set -eu

mode=$1 build=$2 scratch=$3

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# One line per file: its mode, then its path. Sorted by path.
expected_files() {
  {
    echo "-rwxr-xr-x ./usr/bin/kalderino"
    echo "-rw-r--r-- ./usr/share/applications/de.kalderino.Kalderino.desktop"
    echo "-rw-r--r-- ./usr/share/doc/kalderino/changelog.gz"
    echo "-rw-r--r-- ./usr/share/doc/kalderino/copyright"
    echo "-rw-r--r-- ./usr/share/icons/hicolor/scalable/apps/de.kalderino.Kalderino.svg"
    echo "-rw-r--r-- ./usr/share/man/man1/kalderino.1.gz"
    echo "-rw-r--r-- ./usr/share/metainfo/de.kalderino.Kalderino.metainfo.xml"
    # The web page goes in when make web has built it (make package does).
    page=$(sed -n 's/^KALDERINO_WEB_PAGE:FILEPATH=//p' "$build/CMakeCache.txt")
    if [ -n "$page" ] && [ -f "$page" ]; then
      echo "-rw-r--r-- ./usr/share/kalderino/web/kalderino.html"
    fi
    echo "-rwxr-xr-x ./usr/bin/kalderino-export"
    echo "-rw-r--r-- ./usr/share/man/man1/kalderino-export.1.gz"
    echo "-rw-r--r-- ./usr/share/bash-completion/completions/kalderino-export"
  } | sort -k2
}

# Exactly the program's files: anything else would be another project's install rules leaking in.
compare_files() {
  expected_files >"$scratch/expected"
  sort -k2 >"$scratch/actual"
  diff -u "$scratch/expected" "$scratch/actual" || fail "$1 holds other files than expected"
}

rm -rf "$scratch"
mkdir -p "$scratch"

case $mode in
install)
  DESTDIR="$scratch/root" cmake --install "$build" --prefix /usr >"$scratch/install.log" ||
    { cat "$scratch/install.log"; fail "cmake --install failed"; }
  (cd "$scratch/root" && find . -type f -printf '%M %p\n') | compare_files "the install"
  # Across files: the metainfo's launchable must name the installed desktop entry.
  appstreamcli validate-tree --no-net "$scratch/root" || fail "appstreamcli validate-tree"
  for page in "$scratch"/root/usr/share/man/man1/*.gz; do
    gzip -t "$page" || fail "$page is not a valid gzip file"
  done
  ;;
deb)
  version=$4
  cpack --config "$build/CPackConfig.cmake" -B "$scratch" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log"; fail "cpack failed"; }
  deb=$scratch/kalderino_${version}_amd64.deb
  [ -f "$deb" ] || fail "no $deb; cpack made: $(ls "$scratch")"

  dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { print $1, $6 }' | compare_files "the package"

  field() { dpkg-deb -f "$deb" "$1"; }
  [ "$(field Package)" = kalderino ] || fail "Package: $(field Package)"
  [ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
  [ "$(field Architecture)" = amd64 ] || fail "Architecture: $(field Architecture)"
  [ "$(field Recommends)" = "qt6-wayland, qt6-translations-l10n" ] ||
    fail "Recommends: $(field Recommends)"
  depends=", $(field Depends),"
  # What each release calls the packages of the window's fonts and of the Qt libraries.
  release=$(. /etc/os-release && echo "$VERSION_ID")
  case $release in
  12) wanted="fonts-liberation libqt6core6 libqt6gui6 libqt6widgets6" ;;
  13) wanted="fonts-liberation fonts-liberation-sans-narrow libqt6core6t64 libqt6gui6 libqt6widgets6" ;;
  *) fail "no packages known for Debian release '$release'" ;;
  esac
  for package in $wanted; do
    case $depends in
    *", $package "* | *", $package,"*) ;;
    *) fail "Depends lacks $package: $depends" ;;
    esac
  done
  # Debian's own checker: no error and no warning. What it may still say is information only.
  lintian --tag-display-limit 0 "$deb" >"$scratch/lintian.log" 2>&1 || true
  if grep -E '^[EW]: ' "$scratch/lintian.log"; then
    fail "lintian reports errors or warnings"
  fi
  ;;
*)
  fail "unknown mode $mode"
  ;;
esac
