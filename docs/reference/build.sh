#!/usr/bin/env bash
# build.sh OUTPUT: the reference in OUTPUT/html (open index.html). Fails on
# any Doxygen warning, and on a public class or struct without a comment
# above it or a file comment that names it.
set -euo pipefail
cd "$(dirname "$0")/../.."
out=$1
mkdir -p "$out"
version=$(sed -n 's/^project(QorvCalendar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
missing=$(docs/reference/undocumented_classes.sh)
if [ -n "$missing" ]; then
    echo "public classes without a comment:" >&2
    echo "$missing" >&2
    exit 1
fi
{ cat docs/reference/Doxyfile; echo "OUTPUT_DIRECTORY = $out"; echo "PROJECT_NUMBER = $version"; } |
    doxygen - 
echo "reference: $out/html/index.html"
