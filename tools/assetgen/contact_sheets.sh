#!/usr/bin/env bash
# One contact sheet per picture folder, for a person to look over: contact_sheets.sh ASSETS DIR
set -euo pipefail
OUT=$1
DEST=$2
mkdir -p "$DEST"
cd "$OUT"
find images sprites -type f \( -name '*.png' -o -name '*.jpg' \) ! -name '*@2x.*' -printf '%h\n' | sort -u |
while read -r dir; do
  name=$(echo "$dir" | tr '/' '_')
  # Checkerboard behind the pictures so white and transparent parts both show.
  montage $(find "$dir" -maxdepth 1 -type f \( -name '*.png' -o -name '*.jpg' \) ! -name '*@2x.*' | sort) \
    -label '%t' -geometry 200x200+6+6 -tile 8x -background '#9aa3b5' -texture pattern:checkerboard \
    "$DEST/$name.jpg" 2>/dev/null || echo "contact_sheets: $dir failed" >&2
done
echo "contact sheets in $DEST" >&2
