# Doxygen's input filter (awk -f comments_as_docs.awk HEADER): the headers'
# own // comments become the reference text, so no header needs a second
# comment syntax. Every line stays on its line, so warnings name true lines.
#   a run of // lines above a declaration -> its documentation, one /** */ block
#   a // comment after a member or enumerator -> that member's (///<)
#   lines indented within a comment       -> kept as they stand (\verbatim):
#                                            the tables of states and steps
#   \ and @ in prose                      -> themselves, not commands
#   the comment that opens the file       -> the class it names first
#                                            ("TName: ..."), else the file
# Comments inside function bodies become blocks too; Doxygen leaves them out.
{ line[NR] = $0 }
END {
    for (i = 1; i <= NR; i++)
        if (match(line[i], /^namespace [A-Za-z_]+/)) { space = substr(line[i], 11, RLENGTH - 10); break }
    for (i = 1; i <= NR; i++) {
        if (IsComment(line[i])) {
            first = i
            while (i < NR && IsComment(line[i + 1])) i++
            PrintBlock(first, i, line[first - 1] ~ /^#pragma once/)
            continue
        }
        text = line[i]
        sub(/[;,{][ \t]*\/\/ /, "&< ", text)
        sub(/\/\/< /, "///< ", text)
        print text
    }
}
function IsComment(text) { return text ~ /^[ \t]*\/\/([^\/!<]|$)/ }
function Indented(k) { return Body(k) ~ /^   / }
function Body(k) { return substr(line[k], index(line[k], "//") + 2) }
# Lines First..Last as one block; the file's opening comment gets its command.
function PrintBlock(First, Last, Opening,    k, indent, text) {
    match(line[First], /^[ \t]*/)
    indent = substr(line[First], 1, RLENGTH)
    for (k = First; k <= Last; k++) {
        text = Indented(k) ? Body(k) : Escaped(Body(k))
        if (k < Last && !Indented(k) && Indented(k + 1)) text = text " \\verbatim"
        if (k == First && Indented(k)) text = "\\verbatim" text
        if (Indented(k) && (k == Last || !Indented(k + 1))) text = text " \\endverbatim"
        if (k == Last && Opening) text = text " " OpeningCommand(line[First])
        print (k == First ? indent "/**" : indent "  ") text (k == Last ? " */" : "")
    }
}
function Escaped(text) {
    gsub(/\\/, "&&", text)   # & is the match: each backslash doubled
    gsub(/@/, "\\@", text)
    return text
}
# The structural command of the file's opening comment: \class (or \struct)
# of the class it names first when the file defines it, else \file.
function OpeningCommand(first,    name, i) {
    if (match(first, /^\/\/ [TE][A-Za-z0-9_]+/)) {
        name = substr(first, 4, RLENGTH - 3)
        for (i = 1; i <= NR; i++)
            if (line[i] ~ ("^(class|struct) " name "( |$|\\{)") && line[i] !~ /;[ \t]*$/)
                return "\\" (line[i] ~ /^class/ ? "class " : "struct ") (space != "" ? space "::" : "") name
    }
    return "\\file"
}
