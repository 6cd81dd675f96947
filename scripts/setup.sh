#!/usr/bin/env bash
# Installs every Debian package the project builds, tests and runs with.
# Idempotent: when everything is present it only checks and returns.
#   --web      also the browser build's toolchain (scripts/web.sh): emscripten,
#              the tools that unpack Debian source packages, tcl for SQLite's
#              amalgamation, node's npm for the navigation package
#   --browser  also a browser to play and test the web build in
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git python3
  libglm-dev nlohmann-json3-dev libspdlog-dev libcli11-dev libtweeny-dev
  libbullet-dev librecast-dev libpolyclipping-dev
  libepoxy-dev libsdl2-dev libegl-dev libegl-mesa0 libgl1 libglx-mesa0 libgl1-mesa-dri libgbm1
  libstb-dev libimgui-dev fonts-dejavu-core
  libsqlite3-dev sqlite3 nettle-dev libcurl4-openssl-dev libcpp-httplib-dev openssl
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  clang-14 libfuzzer-14-dev libclang-rt-14-dev  # the fuzz preset; listed, as recommends are skipped
  xvfb
)
WEB_PACKAGES=(emscripten nodejs dpkg-dev tcl xz-utils)
BROWSER_PACKAGES=(chromium python3-websocket brotli)
for arg in "$@"; do
  case "$arg" in
    --web)
      PACKAGES+=("${WEB_PACKAGES[@]}")
      # Debian's nodejs leaves npm to a package of its own; other builds of node bring it.
      command -v npm >/dev/null || PACKAGES+=(npm) ;;
    --browser) PACKAGES+=("${BROWSER_PACKAGES[@]}") ;;
    *) echo "setup: unknown option $arg" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#PACKAGES[@]} packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "setup: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
