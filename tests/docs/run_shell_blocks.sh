#!/usr/bin/env bash
# run_shell_blocks.sh PAGE DESIGNER MODULE FOLDER: runs the ```sh blocks of
# PAGE, in order, in FOLDER, where qorv-designer is DESIGNER with MODULE
# loaded, as the installed designer loads the installed module.
set -euo pipefail
page=$1 designer=$2 module=$3 folder=$4
script=$(mktemp)
trap 'rm -f "$script"' EXIT
awk -v lang=sh -v out="$script" -f "$(dirname "$0")/code_blocks.awk" "$page"
mkdir -p "$folder"
cd "$folder"
qorv-designer() { "$designer" --package "$module" "$@"; }
export -f qorv-designer
export designer module
bash -euo pipefail -x "$script"
