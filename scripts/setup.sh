#!/usr/bin/env bash
# Brings a Debian 12 machine to everything the build, the run and the tests need.
# Idempotent: when every package is present it only checks and returns.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev
  g++-mingw-w64-i686 binutils-mingw-w64-i686
  libgtest-dev googletest
  wine wine32:i386 fonts-wine libxrender1:i386 libxcursor1:i386 libxi6:i386
  libxrandr2:i386 libxinerama1:i386 libxfixes3:i386 libxcomposite1:i386
  libasound2-plugins:i386 gstreamer1.0-plugins-good:i386
  xvfb xdotool imagemagick x11-utils
  python3 python3-yaml nsis osslsigncode openssl
  locales fonts-wqy-microhei
)

# The Chinese code page test runs the launcher in this locale.
chinese_locale=zh_CN.UTF-8

missing=()
have_i386=0
if dpkg --print-foreign-architectures | grep -qx i386; then have_i386=1; fi
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

have_locale() { locale -a 2>/dev/null | grep -qix "${chinese_locale/UTF-8/utf8}"; }

if [ "$have_i386" = 1 ] && [ ${#missing[@]} -eq 0 ] && have_locale; then
  exit 0
fi

if [ "$(id -u)" != 0 ]; then
  echo "setup: missing packages (${missing[*]}); run this script as root" >&2
  exit 1
fi

export DEBIAN_FRONTEND=noninteractive
if [ "$have_i386" = 0 ]; then
  dpkg --add-architecture i386
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}" >&2
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${packages[@]}" >/dev/null
fi
if ! have_locale; then
  echo "setup: generating the $chinese_locale locale" >&2
  sed -i "s/^# *\($chinese_locale .*\)/\1/" /etc/locale.gen
  grep -q "^$chinese_locale " /etc/locale.gen || echo "$chinese_locale UTF-8" >>/etc/locale.gen
  locale-gen >/dev/null
fi
