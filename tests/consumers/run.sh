#!/usr/bin/env bash
# Uses the libraries as an outside project would:
#   1. a C++17 project that takes the tree with add_subdirectory (shared libraries),
#   2. cmake --install of BUILD_DIR into a temporary prefix, and a project
#      that finds it with find_package(QorvCalendar),
#   3. a one-file program built with the installed pkg-config file.
# Each builds and runs. Usage: run.sh BUILD_DIR
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)
configure() { cmake -S "$1" -B "$2" -G Ninja -DQORV_SOURCE_DIR="$root" "${@:3}" >"$2.log" 2>&1 || { cat "$2.log"; exit 1; }; }

echo "== consumer: add_subdirectory, C++17, shared libraries"
configure "$root/tests/consumers/subdirectory" "$work/sub" -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
cmake --build "$work/sub" -j "$jobs" --target hello >/dev/null
(cd "$work" && "$work/sub/hello" sub.dfm sub.png)

echo "== consumer: find_package on an installed prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
configure "$root/tests/consumers/installed" "$work/inst" -DCMAKE_PREFIX_PATH="$work/prefix"
cmake --build "$work/inst" -j "$jobs" >/dev/null
(cd "$work" && "$work/inst/hello" inst.dfm inst.png)

echo "== consumer: pkg-config"
libdir=$(find "$work/prefix" -name qorv-calendar.pc -printf '%h\n' | head -n 1)
# shellcheck disable=SC2046
g++ -std=c++20 -o "$work/version" "$root/tests/consumers/version.cpp" \
    $(PKG_CONFIG_PATH="$libdir" pkg-config --cflags --libs qorv-calendar)
"$work/version"
echo "consumers: 3 passed, 0 failed"
