#!/bin/sh
# One drawing job: "svg<TAB>output<TAB>width<TAB>height". JPEGs go through a PNG on white.
set -eu
IFS='	' read -r svg out w h <<JOB
$1
JOB
mkdir -p "$(dirname "$out")"
case "$out" in
  *.jpg)
    tmp="$out.tmp.png"
    rsvg-convert -w "$w" -h "$h" -o "$tmp" "$svg"
    convert "$tmp" -background white -flatten -quality 86 "$out.tmp.jpg"
    rm -f "$tmp"
    mv "$out.tmp.jpg" "$out"
    ;;
  *)
    rsvg-convert -w "$w" -h "$h" -o "$out.tmp.png" "$svg"
    mv "$out.tmp.png" "$out"
    ;;
esac
