#!/usr/bin/env bash
# Uses the libraries as an outside project would, and runs every example so built:
#   run.sh BUILD_DIR
#     1. a C++17 project that takes the tree with add_subdirectory (shared libraries),
#     2. cmake --install of BUILD_DIR into a temporary prefix, the designer
#        installed there, and a project that finds it with find_package(QorvCalendar),
#     3. the examples and a one-file program built with the installed pkg-config file;
#   run.sh --debs PACKAGE_DIR
#     4. the .deb files of PACKAGE_DIR unpacked into an empty root, the
#        installed designer run from there, and 2 and 3 against that root.
# The PostgreSQL example runs where QORV_TEST_PG_URL names a server.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)
examples=(hello_calendar window_calendar sqlite_orders postgresql_orders)
passed=0
configure() { cmake -S "$1" -B "$2" -G Ninja -DQORV_SOURCE_DIR="$root" "${@:3}" >"$2.log" 2>&1 || { cat "$2.log"; exit 1; }; }

# run_examples FOLDER NAME: FOLDER/EXAMPLE is each example's program.
run_examples() {
    local bin=$1 name=$2 out="$work/$2-out"
    mkdir -p "$out"
    (cd "$out"
     "$bin/hello_calendar" hello.dfm hello.png | grep -q "3 lit days"
     "$bin/window_calendar" --png window.png | grep -q "3 lit days"
     "$bin/sqlite_orders" orders.db orders.png | grep -q "May 2024: 3 days with orders"
     if [ -n "${QORV_TEST_PG_URL:-}" ]; then
         "$bin/postgresql_orders" "$QORV_TEST_PG_URL" pg.png | grep -q "May 2024: 3 days with orders"
     fi) || { echo "consumer $name: an example failed"; exit 1; }
    passed=$((passed + 1))
}

# installed_designer PREFIX NAME: the designer installed there answers --help
# and, given no --package, loads the package module installed beside it.
installed_designer() {
    [ -x "$1/bin/qorv-designer" ] || return 0
    "$1/bin/qorv-designer" --help | grep -q "usage: qorv-designer"
    "$1/bin/qorv-designer" --palette | grep -q "QorvComps: TDBQFullCalendarLight" ||
        { echo "consumer $2: the installed designer did not load the installed module"; exit 1; }
}

# find_package_consumer PREFIX NAME
find_package_consumer() {
    configure "$root/tests/consumers/installed" "$work/$2" -DCMAKE_PREFIX_PATH="$1"
    cmake --build "$work/$2" -j "$jobs" >/dev/null
    local bin="$work/$2/bin"
    mkdir -p "$bin"
    for e in "${examples[@]}"; do ln -sf "$work/$2/$e/$e" "$bin/$e"; done
    run_examples "$bin" "$2"
}

# pkg_config_consumer PREFIX NAME: the examples and version.cpp, each one file.
pkg_config_consumer() {
    local pcdir bin="$work/$2-pc"
    pcdir=$(find "$1" -name qorv-calendar.pc -printf '%h\n' | head -n 1)
    mkdir -p "$bin"
    local flags
    flags=$(PKG_CONFIG_PATH="$pcdir" pkg-config --cflags --libs qorv-calendar)
    for e in "${examples[@]}"; do
        # shellcheck disable=SC2086
        g++ -std=c++20 -o "$bin/$e" "$root/examples/$e/main.cpp" $flags &
    done
    # shellcheck disable=SC2086
    g++ -std=c++20 -o "$bin/version" "$root/tests/consumers/version.cpp" $flags &
    for _ in "${examples[@]}" version; do wait -n; done
    "$bin/version"
    run_examples "$bin" "$2"
}

if [ "${1:-}" = "--debs" ]; then
    packages=$(cd "$2" && pwd)
    echo "== consumer: the .deb files unpacked into an empty root"
    for deb in "$packages"/*.deb; do dpkg-deb -x "$deb" "$work/root"; done
    libdir=$(dirname "$(find "$work/root" -name 'libqorv_vcl_sysutils.so.*' | head -n 1)")
    export LD_LIBRARY_PATH="$libdir"
    installed_designer "$work/root/usr" debs
    find_package_consumer "$work/root/usr" debs
    pkg_config_consumer "$work/root/usr" debs
    echo "consumers from .deb files: $passed passed, 0 failed"
    exit 0
fi

build=$(cd "$1" && pwd)
echo "== consumer: add_subdirectory, C++17, shared libraries"
configure "$root/tests/consumers/subdirectory" "$work/sub" -DBUILD_SHARED_LIBS=ON -DCMAKE_BUILD_TYPE=Release
cmake --build "$work/sub" -j "$jobs" --target "${examples[@]}" >/dev/null
mkdir -p "$work/sub/bin"
for e in "${examples[@]}"; do ln -sf "$work/sub/$e/$e" "$work/sub/bin/$e"; done
run_examples "$work/sub/bin" sub

echo "== consumer: find_package on an installed prefix"
cmake --install "$build" --prefix "$work/prefix" >/dev/null
installed_designer "$work/prefix" inst
find_package_consumer "$work/prefix" inst

echo "== consumer: pkg-config"
pkg_config_consumer "$work/prefix" pc
echo "consumers: $passed passed, 0 failed"
