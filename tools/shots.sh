#!/usr/bin/env bash
# Pictures of every game and page at the four screen shapes, and one contact sheet per shape.
#   tools/shots.sh RENDER_TESTS ASSETS [OUT]   (./dev shots builds RENDER_TESTS and calls this)
# The pictures come from the render test, which opens each screen the way the app does.
set -euo pipefail
BIN=${1:?render test binary}
ASSETS=${2:?assets folder}
OUT=${3:-$(dirname "$BIN")/../shots}
JOBS=${PELLUX_JOBS:-4}
log() { printf '\033[1m[shots]\033[0m %s\n' "$*" >&2; }
command -v montage >/dev/null || { log "montage (ImageMagick) is missing"; exit 1; }
[ -d "$ASSETS/images" ] || { log "no generated pictures in $ASSETS"; exit 1; }
mkdir -p "$OUT/screens"
OUT=$(cd "$OUT" && pwd)
rm -f "$OUT"/screens/*.png

log "drawing every screen into $OUT/screens ($JOBS at a time)"
pids=()
for ((i = 0; i < JOBS; i++)); do
  GTEST_TOTAL_SHARDS=$JOBS GTEST_SHARD_INDEX=$i PELLUX_SHOTS_DIR="$OUT/screens" \
    SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy ASAN_OPTIONS=detect_leaks=0 \
    "$BIN" --gtest_brief=1 >"$OUT/shard_$i.log" 2>&1 &
  pids+=($!)
done
failed=0
for p in "${pids[@]}"; do wait "$p" || failed=1; done
[ "$failed" -eq 0 ] || log "the render test reported faults (see $OUT/shard_*.log); the sheets show what was drawn"

for size in 1200x800 1422x800 1200x900 1732x800; do
  shopt -s nullglob
  files=("$OUT"/screens/*_"$size".png)
  shopt -u nullglob
  [ ${#files[@]} -gt 0 ] || { log "no pictures at $size"; continue; }
  montage -label '%t' -font DejaVu-Sans -pointsize 14 -geometry 480x+6+6 -tile 5x -background '#333333' \
    -fill white "${files[@]}" "$OUT/contact_$size.png"
  log "$OUT/contact_$size.png (${#files[@]} screens)"
done
