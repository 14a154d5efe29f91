#!/bin/sh
# Makes sure the Debian packages a make target needs are installed.
#   scripts/deps.sh run    what building and running the sample needs
#   scripts/deps.sh qt     that, plus Qt 6 for the Qt widget and its sample (make run-qt)
#   scripts/deps.sh test   all of that, plus what the tests, benchmarks and fuzzers need
# As root it installs what is missing; otherwise it prints the one apt-get line needed and fails.
set -eu

RUN_PKGS="g++ make cmake ninja-build pkg-config libfreetype-dev libfontconfig-dev libpng-dev
  libx11-dev libxext-dev libncurses-dev libatk1.0-dev libatk-bridge2.0-dev fontconfig
  fonts-dejavu-core fonts-liberation2"
QT_PKGS="qt6-base-dev"
TEST_PKGS="locales libgtest-dev libgmock-dev libbenchmark-dev libicu-dev libgmp-dev clang
  libclang-rt-14-dev valgrind xvfb xauth xdotool imagemagick x11-utils
  x11-xserver-utils xclip tmux dpkg-dev file lintian desktop-file-utils appstream man-db
  dbus at-spi2-core python3-pyatspi"

case "${1:-run}" in
  run) wanted="$RUN_PKGS" ;;
  qt) wanted="$RUN_PKGS $QT_PKGS" ;;
  test) wanted="$RUN_PKGS $QT_PKGS $TEST_PKGS" ;;
  *) echo "usage: $0 run|qt|test" >&2; exit 2 ;;
esac

missing=""
for p in $wanted; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing:$missing"
  export DEBIAN_FRONTEND=noninteractive
  # --no-install-recommends: recommended packages bring extra fonts that change rendering.
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends $missing
else
  echo "Missing Debian packages. Install them with:" >&2
  echo "  sudo apt-get install --no-install-recommends$missing" >&2
  exit 1
fi
