#!/usr/bin/env bash
# Installs the build into a scratch folder, validates the desktop entry and the AppStream
# metainfo, checks the icons, and starts the installed game headless from elsewhere: it
# must read its data from the installed folder alone.
#   check_install.sh CMAKE BUILD_DIR APP_ID "ICON_SIZES"
set -euo pipefail
cmake=$1 build=$2 id=$3 sizes=$4
dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR="$dest" "$cmake" --install "$build" --prefix /usr/local >/dev/null
root=$dest/usr/local

test -x "$root/bin/offroad"
desktop-file-validate "$root/share/applications/$id.desktop"
appstreamcli validate --no-net --pedantic "$root/share/metainfo/$id.metainfo.xml" >/dev/null
for s in ${sizes//;/ }; do
  test -s "$root/share/icons/hicolor/${s}x${s}/apps/$id.png"
done

cat >"$dest/first_screens.txt" <<'SCRIPT'
expect scene menu
load garage
frames 2
expect scene garage
screenshot garage.png
SCRIPT
cd "$dest"
unset OFFROAD_ASSETS
if ! "$root/bin/offroad" --headless --store :memory: --script first_screens.txt 2>log.txt; then
  cat log.txt
  exit 1
fi
grep -qx "\[info\] assets: $root/share/offroad" log.txt || { cat log.txt; exit 1; }
test -s garage.png
