#!/usr/bin/env bash
# Builds sounds/ and voices/ under <out-dir>: effects and music from sox recipes, voice clips from
# speech synthesis. Parallel and cached: only outputs whose recipe or text changed are redone.
#   tools/assetgen/audio/build.sh <out-dir>
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${1:?usage: build.sh <out-dir>}
mkdir -p "$OUT"
OUT=$(cd "$OUT" && pwd)
command -v sox >/dev/null || { echo "audio: sox is missing (apt-get install sox libsox-fmt-base)" >&2; exit 1; }
if ! command -v text2wave >/dev/null; then
  echo "audio: festival + festvox-us-slt-hts not installed; falling back to flite's slt voice" >&2
fi
PY=$(command -v python3)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/pellux-audio.XXXXXX")
trap 'rm -rf "$WORK"' EXIT

n=$("$PY" "$HERE/audiogen.py" plan "$OUT" "$WORK")
if [ "$n" -gt 0 ]; then
  echo "audio: rendering $n sounds" >&2
  find "$WORK/jobs" -name '*.json' -print0 | sort -z |
    xargs -0 -P "$(nproc)" -n 1 "$PY" "$HERE/audiogen.py" run
fi
"$PY" "$HERE/audiogen.py" manifest "$OUT"
