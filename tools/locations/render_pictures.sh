#!/bin/sh
# Renders the garage's location pictures: a view down each location's track from
# above its start, 120 x 120 pixels, into assets/images/location_picture_N.png
# (N = 1..10, and "landscape" for the free ride).
#
#   tools/locations/render_pictures.sh [path/to/offroad]
set -e
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
game=${1:-$root/build/offroad}
out=$root/assets/images
mkdir -p "$out"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for n in 1 2 3 4 5 6 7 8 9 10 landscape; do
    cat > "$tmp/$n.txt" <<SCRIPT
# past the countdown, so the view is still
wait 5
call Location LocationBuilder ShowPictureView
frames 2
call Location LocationBuilder SavePicture $out/location_picture_$n.png 120
# a screenshot in the script makes the headless run render through GL
screenshot $tmp/$n.png
SCRIPT
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --headless --store :memory: \
        --seed 1 --size 320x320 --scene "$n" --script "$tmp/$n.txt" &
done
wait
ls -l "$out"/location_picture_*.png
