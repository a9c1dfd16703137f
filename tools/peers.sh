#!/usr/bin/env bash
# Pellux beside its peers, TuxMath and GCompris: each windowed on one private Xvfb with software
# rendering, in interleaved rounds; per program the median CPU over 10 s on its first screen
# (after a warm-up) and the median peak RSS in the first 10 s.
#   tools/peers.sh [ROUNDS]     (default 7; needs a built binary: ./dev run or ./dev bench)
# Env: PELLUX_BIN (default build/release/pellux, else build/bench/pellux), PELLUX_ASSETS_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
ROUNDS=${1:-7}
WARMUP=${PEERS_WARMUP:-8}  # seconds before the idle window; peak RSS is read at 10 s
BIN=${PELLUX_BIN:-}
if [ -z "$BIN" ]; then
  for b in build/release/pellux build/bench/pellux; do [ -x "$b" ] && BIN=$b && break; done
fi
ASSETS=${PELLUX_ASSETS_DIR:-build/assets}
[ -n "$BIN" ] && [ -x "$BIN" ] || { echo "no pellux binary: run ./dev bench (or ./dev run) first" >&2; exit 1; }
command -v Xvfb >/dev/null || { echo "Xvfb is missing: apt-get install xvfb xauth" >&2; exit 1; }

TUXMATH=$(command -v tuxmath || ls /usr/games/tuxmath 2>/dev/null || true)
GCOMPRIS=$(command -v gcompris-qt || ls /usr/games/gcompris-qt 2>/dev/null || true)
missing=()
[ -n "$TUXMATH" ] || missing+=(tuxmath)
[ -n "$GCOMPRIS" ] || missing+=(gcompris-qt)
if [ ${#missing[@]} -gt 0 ]; then
  echo "not installed: ${missing[*]} (Debian: sudo apt-get install ${missing[*]}); compared without them" >&2
fi

WORK=$(mktemp -d)
XPID=
cleanup() {
  [ -n "$XPID" ] && kill "$XPID" 2>/dev/null && wait "$XPID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

Xvfb -displayfd 9 -screen 0 1920x1200x24 -nolisten tcp 9>"$WORK/display" >/dev/null 2>&1 &
XPID=$!
for _ in $(seq 100); do [ -s "$WORK/display" ] && break; sleep 0.1; done
DISPLAY_NUM=":$(head -n1 "$WORK/display")"
[ "$DISPLAY_NUM" != ":" ] || { echo "Xvfb did not start" >&2; exit 1; }

clk=$(getconf CLK_TCK)
cpu() { awk -v t="$clk" '{ sub(/^.*\) /, ""); print ($12 + $13) / t }' "/proc/$1/stat"; }
hwm() { awk '/^VmHWM:/ { printf "%.0f", $2 / 1024 }' "/proc/$1/status"; }

# One program: its peak RSS at 10 s and its CPU over 10 s after the warm-up; "cpu rss" on stdout.
measure() {
  local home="$WORK/home" pid
  rm -rf "$home" && mkdir -p "$home" "$WORK/pellux-docs"
  env HOME="$home" DISPLAY="$DISPLAY_NUM" SDL_VIDEODRIVER=x11 SDL_RENDER_DRIVER=software SDL_AUDIODRIVER=dummy \
    QT_QPA_PLATFORM=xcb LIBGL_ALWAYS_SOFTWARE=1 QT_QUICK_BACKEND=software "$@" >/dev/null 2>&1 &
  pid=$!
  sleep 10
  local rss c0 c1
  rss=$(hwm "$pid" 2>/dev/null || echo -1)
  [ "$WARMUP" -gt 10 ] && sleep $((WARMUP - 10))
  c0=$(cpu "$pid" 2>/dev/null || echo -1)
  sleep 10
  c1=$(cpu "$pid" 2>/dev/null || echo -1)
  kill "$pid" 2>/dev/null || true
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  awk -v a="$c0" -v b="$c1" -v r="$rss" 'BEGIN { if (a < 0 || b < 0) print "-1", r; else printf "%.2f %s\n", b - a, r }'
}

declare -A CPU RSS
names=(Pellux)
[ -n "$TUXMATH" ] && names+=(TuxMath)
[ -n "$GCOMPRIS" ] && names+=(GCompris)
for round in $(seq "$ROUNDS"); do
  for n in "${names[@]}"; do
    case $n in
      Pellux) out=$(measure "$BIN" --assets "$ASSETS" --documents "$WORK/pellux-docs") ;;
      TuxMath) out=$(measure "$TUXMATH" --windowed --nosound) ;;
      GCompris) out=$(measure "$GCOMPRIS" --software-renderer --window --mute) ;;
    esac
    read -r c r <<<"$out"
    CPU[$n]+="$c "
    RSS[$n]+="$r "
    echo "round $round: $n idle CPU $c s per 10 s, peak RSS $r MiB" >&2
  done
done

median() { tr ' ' '\n' | awk 'NF && $1 >= 0' | sort -g | awk '{ v[NR] = $1 } END { if (!NR) print "-"; else if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
printf '\n%-10s %-28s %s\n' program "idle CPU, s per 10 s" "peak RSS in 10 s, MiB"
for n in "${names[@]}"; do
  printf '%-10s %-28s %s\n' "$n" "$(echo "${CPU[$n]}" | median)" "$(echo "${RSS[$n]}" | median)"
done
echo "(medians of $ROUNDS interleaved rounds; software rendering under Xvfb $DISPLAY_NUM)"
