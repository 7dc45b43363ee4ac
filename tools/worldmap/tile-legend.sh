#!/usr/bin/env bash
# Makes a labelled picture of every tile type from the tile sheet:
#   tile-legend.sh ARTGEN TILE_BMP OUT_PNG
# Blocking tiles are framed in red, walkable ones in green.
set -euo pipefail
artgen="$1"
sheet="$2"
out="$3"
convert=/usr/bin/convert
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

tiles=()
while read -r type kind name; do
  x=$(( 50 * (type % 20) ))
  y=$(( 50 * (type / 20) ))
  frame='#3c8c3c'
  if [ "$kind" = blocks ]; then frame='#b42828'; fi
  file="$work/$(printf '%02d' "$type").png"
  "$convert" "$sheet" -crop "50x50+$x+$y" +repage -scale 200% \
    -bordercolor "$frame" -border 4 \
    -background '#201c24' -gravity south -extent 136x152 \
    -fill '#f0ece0' -font DejaVu-Sans -pointsize 12 \
    -gravity north -annotate +0+4 "$type $kind\n$name" "$file"
  tiles+=("$file")
done < <("$artgen" --list-tiles)

"$convert" "${tiles[@]:0:10}" +append "$work/row0.png"
"$convert" "${tiles[@]:10:10}" +append "$work/row1.png"
"$convert" "${tiles[@]:20:10}" +append "$work/row2.png"
"$convert" "${tiles[@]:30}" +append "$work/row3.png"
"$convert" -background '#201c24' "$work/row0.png" "$work/row1.png" "$work/row2.png" \
  "$work/row3.png" -gravity west -append -strip "$out"
