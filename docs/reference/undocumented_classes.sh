#!/usr/bin/env bash
# Lists the classes and structs of the public headers (vcl/, cldr/) that have
# no comment of their own: none right above them (or above their template
# line) and no file comment that opens with their name. One "header: name"
# a line; nothing when every one has.
set -euo pipefail
cd "$(dirname "$0")/../.."
for header in $(find vcl cldr -name '*.h' | sort); do
    awk -f docs/reference/comments_as_docs.awk "$header" | awk -v header="$header" '
        { line[NR] = $0 }
        match($0, /\\(class|struct) [A-Za-z0-9_:]+ \*\/$/) {
            name = substr($0, RSTART, RLENGTH - 3)
            sub(/.* /, "", name)
            sub(/.*::/, "", name)
            named[name] = 1
        }
        END {
            for (i = 1; i <= NR; i++) {
                if (!match(line[i], /^(class|struct) [A-Za-z_][A-Za-z0-9_]*/) || line[i] ~ /;[ \t]*$/ ||
                    substr(line[i], RLENGTH + 1, 1) == "<")   # a specialization: its template has the comment
                    continue
                split(substr(line[i], 1, RLENGTH), word, " ")
                above = i - 1
                if (line[above] ~ /^template/) above--
                if (line[above] !~ /\*\/[ \t]*$/ && !(word[2] in named))
                    print header ": " word[2]
            }
        }'
done
