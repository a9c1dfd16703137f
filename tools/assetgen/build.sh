#!/usr/bin/env bash
# Builds the generated pictures, sprite sheets and fonts into $PELLUX_ASSETS_DIR (default
# build/assets), then the sounds when their builder is present.
#   tools/assetgen/build.sh [--sheets DIR] [--only SUBSTR]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT=${PELLUX_ASSETS_DIR:-$ROOT/build/assets}
NODE=${PELLUX_ASSETGEN_NODE:-$ROOT/build/assetgen-node}
SHEETS=""
ONLY=""
while [ $# -gt 0 ]; do
  case "$1" in
    --sheets) SHEETS=$2; shift 2 ;;
    --only) ONLY=$2; shift 2 ;;
    *) echo "build.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
log() { printf '[assetgen] %s\n' "$*" >&2; }
for tool in rsvg-convert convert montage python3 npm; do
  command -v "$tool" >/dev/null || { log "missing tool: $tool (./dev installs it)"; exit 1; }
done
mkdir -p "$OUT" "$NODE"

# Pinned npm inputs; reinstalled only when the lock file changes.
if ! cmp -s "$HERE/package-lock.json" "$NODE/package-lock.json" || [ ! -d "$NODE/node_modules/@twemoji/svg" ]; then
  log "installing pinned npm packages into $NODE"
  cp "$HERE/package.json" "$HERE/package-lock.json" "$NODE/"
  (cd "$NODE" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
fi
( cd "$NODE/node_modules" && sha256sum -c --quiet "$HERE/inputs.sha256" ) || { log "pinned input files differ from inputs.sha256"; exit 1; }

# The manifest follows the content files; a changed manifest is written back for review.
python3 "$HERE/manifest.py" --content "$ROOT/content" --out "$OUT/.manifest.json"
if ! cmp -s "$OUT/.manifest.json" "$HERE/manifest.json"; then
  log "note: tools/assetgen/manifest.json is out of date with content/ (run tools/assetgen/manifest.py)"
fi

# Text in pictures uses the app's own fonts through a private fontconfig file.
mkdir -p "$OUT/fonts" "$OUT/.assetgen"
cp -u "$NODE/node_modules/@expo-google-fonts/poetsen-one/400Regular/PoetsenOne_400Regular.ttf" "$OUT/fonts/PoetsenOne-Regular.ttf"
cp -u "$NODE/node_modules/@expo-google-fonts/nunito/800ExtraBold/Nunito_800ExtraBold.ttf" "$OUT/fonts/Nunito-ExtraBold.ttf"
cat > "$OUT/.assetgen/fonts.conf" <<CONF
<?xml version="1.0"?><!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig><include ignore_missing="yes">/etc/fonts/fonts.conf</include><dir>$OUT/fonts</dir>
<cachedir>$OUT/.assetgen/fontcache</cachedir></fontconfig>
CONF
export FONTCONFIG_FILE="$OUT/.assetgen/fonts.conf"
fc-cache "$OUT/fonts" >/dev/null 2>&1 || true

python3 "$HERE/render.py" --out "$OUT" --node "$NODE/node_modules" --manifest "$OUT/.manifest.json" \
  --jobs "$(nproc)" ${ONLY:+--only "$ONLY"}

# The learning content travels with the assets: the app reads it from <assets>/content.
mkdir -p "$OUT/content"
cp -u "$ROOT"/content/*.json "$OUT/content/"

if [ -n "$SHEETS" ]; then
  "$HERE/contact_sheets.sh" "$OUT" "$SHEETS"
fi

if [ -x "$HERE/audio/build.sh" ] && [ -z "${PELLUX_ASSETGEN_PICTURES_ONLY:-}" ]; then
  "$HERE/audio/build.sh" "$OUT"
fi
log "pictures ready in $OUT"
