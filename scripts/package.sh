#!/bin/sh
# Installs what is missing, builds the Debian package in its own folder
# (build-package/, without the tests) and prints the package's path; all
# else it says goes to standard error.
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh package >&2

# Debian's own compiler and linker flags, hardening included, as a
# package built by Debian would have them.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
cflags="$(dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cxxflags="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)
# Every date in the package is the last commit's, so that one commit
# always gives the same package.
if [ -z "${SOURCE_DATE_EPOCH:-}" ] && stamp=$(git log -1 --format=%ct 2>/dev/null); then
    export SOURCE_DATE_EPOCH="$stamp"
fi

jobs=$(nproc 2>/dev/null || echo 2)
# Debian keeps games in /usr/games; a plain install puts them in bin/.
cmake -S . -B build-package -DCMAKE_BUILD_TYPE=None -DBUILD_TESTING=OFF \
    -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games \
    -DCMAKE_C_FLAGS="$cflags" -DCMAKE_CXX_FLAGS="$cxxflags" -DCMAKE_EXE_LINKER_FLAGS="$ldflags" >&2
cmake --build build-package -j "$jobs" >&2
rm -f build-package/package/*.deb
(cd build-package && cpack -G DEB >&2)
for deb in "$PWD"/build-package/package/irrgarten_*.deb; do
    [ -f "$deb" ] || { echo "package.sh: cpack made no package" >&2; exit 1; }
    echo "$deb"
done
