#!/usr/bin/env bash
# Frame benchmark: frames per second of a race view (the player's jeep and its rivals
# at the start of a location, chase camera), rendered by the game itself, offscreen
# and in a real window under a virtual X display (Xvfb).
#
#   bench/frame_bench.sh [BINARY ...]     (default: build/release/offroad, as scripts/play builds it)
#
# Several binaries (say, a build from before a change and one after) run side by
# side, configuration by configuration, so they share the machine's load. Each run
# loads the location, runs FRAMES frames and takes a screenshot (which makes a
# headless run render through GL offscreen); fps comes from the difference between
# a run of FRAMES frames and one of WARMUP frames, so loading and the first frames'
# shader compiles drop out. A binary that reads OFFROAD_PASS_TIMES also prints the
# milliseconds of each render pass per frame (one more run, offscreen; every pass
# waits for the driver there, so its sum runs above the frame time).
#
# Settings (environment):
#   SCENES="1 8 landscape"   QUALITIES="3 0" (3 "Good", 0 "Fastest")
#   THREADS="all 2"          (LP_NUM_THREADS for llvmpipe; "all" leaves it unset)
#   MODES="offscreen window" FRAMES=300 WARMUP=30 SIZE=1280x720 PASSES=1
#   SHOTS=folder             keep each run's screenshot there (binN_scene_quality_mode_threads.png)
#   REPEAT=1                 runs of each cell; the table shows the median fps and cpu ms
#                            and the largest peak memory
# With no BINARY and no build/release/offroad, it builds one (Release, -j4) first.
set -euo pipefail
cd "$(dirname "$0")/.."

SCENES=${SCENES:-"1 8 landscape"}
QUALITIES=${QUALITIES:-"3 0"}
THREADS=${THREADS:-"all 2"}
MODES=${MODES:-"offscreen window"}
FRAMES=${FRAMES:-300}
WARMUP=${WARMUP:-30}
SIZE=${SIZE:-1280x720}
PASSES=${PASSES:-1}
SHOTS=${SHOTS:-}
REPEAT=${REPEAT:-1}
bins=("$@")
if [ ${#bins[@]} -eq 0 ]; then
  bins=(build/release/offroad)
  if [ ! -x build/release/offroad ]; then
    echo "Building build/release/offroad" >&2
    cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build build/release --target offroad -j4 >/dev/null
  fi
fi
for b in "${bins[@]}"; do
  [ -x "$b" ] || { echo "frame_bench: no program $b (build Release first)" >&2; exit 2; }
done

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

if [[ " $MODES " == *" window "* ]]; then
  if ! command -v Xvfb >/dev/null; then
    echo "Installing xvfb (virtual X display)" >&2
    sudo_cmd=""
    [ "$(id -u)" -ne 0 ] && sudo_cmd="sudo"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq xvfb >/dev/null
  fi
  display=":$((90 + RANDOM % 400))"
  Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
  xvfb_pid=$!
  sleep 1
fi

quality_name() { case $1 in 0) echo Fastest ;; 1) echo Fast ;; 2) echo Simple ;; 3) echo Good ;;
  4) echo Beautiful ;; 5) echo Fantastic ;; *) echo "q$1" ;; esac; }

# run BINARY SCENE QUALITY THREADS MODE FRAMES [ENV...]: prints "seconds peak_kb cpu_seconds"
run() {
  local bin=$1 scene=$2 q=$3 th=$4 mode=$5 n=$6
  shift 6
  local script="$work/s.txt" shot="$work/shot.png"
  printf 'load %s\nframes %s\nscreenshot %s\n' "$scene" "$n" "$shot" >"$script"
  local args=(--size "$SIZE" --store :memory: --seed 7 --script "$script")
  [ "$q" != 3 ] && args+=(--quality "$q")
  local envs=(SDL_AUDIODRIVER=dummy "$@")
  [ "$th" != all ] && envs+=(LP_NUM_THREADS="$th")
  if [ "$mode" = offscreen ]; then
    envs+=(SDL_VIDEODRIVER=offscreen)
    args=(--headless "${args[@]}")
  else
    envs+=(SDL_VIDEODRIVER=x11 DISPLAY="$display")
  fi
  local start end
  start=$(date +%s.%N)
  /usr/bin/time -f "%M %U %S" -o "$work/time" env "${envs[@]}" "$bin" "${args[@]}" \
    >/dev/null 2>"$work/err" || { echo "fail"; return; }
  end=$(date +%s.%N)
  if [ -n "$SHOTS" ]; then
    mkdir -p "$SHOTS"
    cp "$shot" "$SHOTS/${BIN_TAG:-bin}_${scene}_$(quality_name "$q")_${mode}_${th}.png" 2>/dev/null || true
  fi
  read -r kb user sys <"$work/time"
  echo "$(echo "$end - $start" | bc) $kb $(echo "$user + $sys" | bc)"
}

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }

supports_quality() { "$1" --help 2>&1 | grep -q -- --quality; }

echo "frame benchmark: $SIZE, $((FRAMES - WARMUP)) frames timed, $(nproc) cores; load average: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "fps = frames / wall seconds; cpu ms = CPU time of all the game's threads per frame; MB = peak resident"
printf '%-10s %-8s %-7s %-9s  ' scene quality threads mode
for b in "${bins[@]}"; do printf '| %-34s' "$b"; done
echo
for scene in $SCENES; do
  for q in $QUALITIES; do
    for th in $THREADS; do
      for mode in $MODES; do
        printf '%-10s %-8s %-7s %-9s  ' "$scene" "$(quality_name "$q")" "$th" "$mode"
        for i in "${!bins[@]}"; do
          b=${bins[$i]}
          BIN_TAG="bin$((i + 1))"
          if [ "$q" != 3 ] && ! supports_quality "$b"; then
            printf '| %-34s' "(no --quality)"
            continue
          fi
          fpss=() cpus=() kb=0 failed=0
          n=$((FRAMES - WARMUP))
          for _ in $(seq "$REPEAT"); do
            read -r t1 _ c1 <<<"$(run "$b" "$scene" "$q" "$th" "$mode" "$WARMUP")"
            read -r t2 k c2 <<<"$(run "$b" "$scene" "$q" "$th" "$mode" "$FRAMES")"
            if [ "$t1" = fail ] || [ "$t2" = fail ]; then
              failed=1
              break
            fi
            fpss+=("$(echo "scale=1; $n / ($t2 - $t1)" | bc)")
            cpus+=("$(echo "scale=1; 1000 * ($c2 - $c1) / $n" | bc)")
            [ "$k" -gt "$kb" ] && kb=$k
          done
          if [ "$failed" = 1 ]; then
            printf '| %-34s' "failed"
            continue
          fi
          fps=$(median "${fpss[@]}")
          cpu=$(median "${cpus[@]}")
          printf '| %6s fps %6s cpu ms %5s MB   ' "$fps" "$cpu" "$((kb / 1024))"
        done
        echo
      done
    done
  done
done

if [ "$PASSES" = 1 ]; then
  echo
  echo "render passes, ms per frame (submit on the game's thread + drain, the driver finishing), offscreen:"
  for b in "${bins[@]}"; do
    for scene in $SCENES; do
      for q in $QUALITIES; do
        for th in $THREADS; do
          [ "$q" != 3 ] && ! supports_quality "$b" && continue
          run "$b" "$scene" "$q" "$th" offscreen "$WARMUP" OFFROAD_PASS_TIMES=$((WARMUP / 3)) >/dev/null
          grep -q '^pass-times' "$work/err" || continue
          echo "-- $b: $scene $(quality_name "$q") threads $th"
          grep '^pass-times' "$work/err" | sed 's/^pass-times /   /' | grep -Ev ' 0\.00 \+ +0\.00( |$)'
        done
      done
    done
  done
fi
echo "load average at the end: $(cut -d' ' -f1-3 /proc/loadavg)"
