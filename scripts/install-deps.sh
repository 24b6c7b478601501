#!/usr/bin/env bash
# Installs every Debian package the build, the program and the tests need; skips what is present.
# The fuzz build (scripts/fuzz.sh) uses clang 16 with its sanitizer and libFuzzer runtimes.
# The database mirror's tests start a PostgreSQL server of their own and reach it through ODBC too.
# The road tests run a second time under a virtual X display (Xvfb) with a window manager;
# the fonts most desktops carry are installed so that the screens are tried with them too;
# xdotool types into them through the X server, as a keyboard does.
# valgrind checks that a drawing's save reads nothing it did not write.
set -euo pipefail
packages=(
  cmake g++ make pkg-config
  qt6-base-dev libqt6sql6-sqlite libqt6sql6-psql libqt6sql6-odbc libgl-dev
  libdxflib-dev libzip-dev libcurl4-openssl-dev nlohmann-json3-dev libsqlite3-dev
  libgtest-dev libgmock-dev libbenchmark-dev valgrind
  poppler-utils fonts-liberation2 python3-ezdxf
  postgresql libpq-dev odbc-postgresql unixodbc
  clang-16 libclang-rt-16-dev
  xvfb xauth openbox x11-utils libx11-dev xdotool
  fonts-urw-base35 gsfonts fonts-noto-mono fonts-droid-fallback
)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
