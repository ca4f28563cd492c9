#!/usr/bin/env bash
# Sets up, builds and runs Ombrix on Debian 12.
#   ./ombrix.sh        build and start the game
#   ./ombrix.sh test   build and run the tests (sanitizers on, headless)
#   ./ombrix.sh soak   build without sanitizers and run the long run of games
set -euo pipefail
cd "$(dirname "$0")"

# clang's sanitizer and libFuzzer runtimes come apart from clang; the tests
# also need python3 (the layering check) and ip (each program run's network).
PACKAGES=(
  build-essential cmake ninja-build pkg-config clang libclang-rt-14-dev mold python3 iproute2
  libboost-all-dev libogre-1.12-dev ogre-1.12-tools libmygui-dev libois-dev libsfml-dev
  libbullet-dev libjpeg-dev zlib1g-dev libspeex-dev libspeexdsp-dev libminiupnpc-dev fonts-dejavu-core
  libgtest-dev libgmock-dev libbenchmark-dev libenet-dev rapidjson-dev xvfb xauth libgl1-mesa-dri libxtst-dev libxfixes-dev libsodium-dev
)

install_missing_packages() {
  local missing=()
  for package in "${PACKAGES[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "ok installed" || missing+=("$package")
  done
  [ ${#missing[@]} -eq 0 ] && return
  local sudo=""
  if [ "$(id -u)" -ne 0 ]; then
    if ! command -v sudo >/dev/null 2>&1; then
      echo "Missing Debian packages: ${missing[*]}" >&2
      echo "Installing them needs root or sudo, and neither is available here." >&2
      echo "Install them as root (apt-get install ${missing[*]}), then run $0 again." >&2
      exit 1
    fi
    sudo="sudo"
  fi
  echo "Installing: ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# clang compiles the sources in a little over half the time GCC takes.
COMPILERS=(-DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++)

# configure_and_build DIR [cmake options...]
configure_and_build() {
  local dir=$1
  shift
  local start=$SECONDS
  cmake -S . -B "$dir" -G Ninja "${COMPILERS[@]}" "$@" >/dev/null
  cmake --build "$dir"
  echo "Build took $((SECONDS - start)) s"
}

run_tests() {
  configure_and_build build/test -DOMBRIX_SANITIZE=ON \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1"
  local start=$SECONDS
  local status=0
  # One software-GL thread per process and no shader cache: LeakSanitizer's
  # stop-the-world tracer has crashed on llvmpipe's rasteriser threads, and on
  # the thread Mesa's shader cache writes from at exit (about one stage test in
  # eight under load); the tests then also leave ~/.cache alone. The display number starts
  # from this process's id, so parallel runs on one machine don't collide, and
  # above the numbers the program's own tests name for their private servers.
  # -noreset: an X server resets itself whenever its last client leaves, and a
  # window opened during the reset fails; with many test programs opening and
  # closing the display at once that happened now and then. Every test runs
  # once: one that fails is a fault to mend, not to repeat.
  # A test without a time limit of its own gets five minutes.
  LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true LSAN_OPTIONS="suppressions=$PWD/tools/lsan.supp:print_suppressions=0" \
  ALSOFT_DRIVERS=null xvfb-run -a -n $((1000 + $$ % 1000)) -s "-screen 0 1366x768x24 -noreset" \
    ctest --test-dir build/test --output-on-failure -j "$(nproc)" --timeout 300 -LE soak \
    | tee build/test/ctest.log || status=$?
  echo "Tests took $((SECONDS - start)) s"
  print_slowest_tests build/test/ctest.log
  return $status
}

# The ten tests that took longest, from CTest's lines "n/N Test #k: name ... sec".
print_slowest_tests() {
  echo "The ten slowest tests:"
  grep -E '^ *[0-9]+/[0-9]+ Test +#' "$1" | sed -E 's/^.*Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/' \
    | sort -rn | head -10 | awk '{printf "%9.1f s  %s\n", $1, $2}' || true
}

# A hundred games in a row between two copies of the game, watching memory and
# what the world holds. It needs the program's own speed, so it has a build
# without sanitizers of its own, and takes about half an hour.
run_soak() {
  local start=$SECONDS
  cmake -S . -B build/soak -G Ninja "${COMPILERS[@]}" -DOMBRIX_SANITIZE=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_BENCH=OFF >/dev/null
  # Only the program's tests and what they start.
  cmake --build build/soak --target app_tests
  echo "Build took $((SECONDS - start)) s"
  start=$SECONDS
  local status=0
  LP_NUM_THREADS=0 MESA_SHADER_CACHE_DISABLE=true ALSOFT_DRIVERS=null \
    ctest --test-dir build/soak --output-on-failure --verbose -L soak || status=$?
  echo "Soak took $((SECONDS - start)) s"
  return $status
}

run_game() {
  configure_and_build build/game -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOMBRIX_TESTS=OFF -DOMBRIX_BENCH=OFF
  cd build/game
  # Everything stays on this machine: the master server is looked for on
  # 127.0.0.1 and the router is never asked to open a port.
  export OMBRIX_MASTER_HOST=127.0.0.1 OMBRIX_UPNP=0
  # The master-server double runs in the background for as long as the game.
  # Its accounts are kept beside the build, in a file only this user reads.
  ./tools/master_server/ombrix_master_server "${OMBRIX_MASTER_PORT:-55444}" 127.0.0.1 accounts.txt &
  local master=$!
  trap "kill $master 2>/dev/null" EXIT
  sleep 1 # let it open its ports before the game looks for it
  if [ -z "${DISPLAY:-}" ]; then
    echo "No display found: Ombrix runs under Xvfb, out of sight; Ctrl+C ends it."
    start_xvfb
    trap "kill $master $XVFB 2>/dev/null" EXIT
  fi
  ./app/ombrix
}

# An X server of its own, in a session of its own: Ctrl+C in the console then
# reaches the game alone, which ends as by its Exit button, instead of taking
# the game's display away under it. Sets DISPLAY, and XVFB to the server's id.
start_xvfb() {
  local ready number
  ready=$(mktemp -u) && mkfifo "$ready"
  setsid Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$ready" 2>/dev/null &
  XVFB=$!
  read -r number <"$ready" || { echo "Xvfb did not start." >&2; exit 1; }
  rm -f "$ready"
  export DISPLAY=:$number
}

install_missing_packages
case "${1:-run}" in
  test) run_tests ;;
  soak) run_soak ;;
  run) run_game ;;
  *) echo "usage: $0 [test|soak]" >&2; exit 2 ;;
esac
