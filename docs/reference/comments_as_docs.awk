# Doxygen's input filter (awk -f comments_as_docs.awk HEADER): the headers'
# own // comments become the reference text, so no header needs a second
# comment syntax.
#   // lines above a declaration        -> its documentation (///)
#   a // comment after a member or enumerator -> that member's (///<)
#   lines indented within a comment     -> kept as they stand (\verbatim):
#                                          the tables of states and steps
#   \ and @ in prose                    -> themselves, not commands
#   the comment that opens the file     -> the class it names first
#                                          ("TName: ..."), else the file
# Comments inside function bodies turn to /// too; Doxygen leaves them out.
{ line[NR] = $0 }
END {
    for (i = 1; i <= NR; i++)
        if (match(line[i], /^namespace [A-Za-z_]+/)) { space = substr(line[i], 11, RLENGTH - 10); break }
    opening = 0
    for (i = 1; i <= NR; i++) {
        text = line[i]
        if (text ~ /^#pragma once/) { print text; opening = 1; continue }
        if (opening && text ~ /^\/\/ /) { print OpeningCommand(text); opening = 0 }
        else if (text !~ /^\/\//) opening = 0
        if (match(text, /^[ \t]*\/\/([^\/!<]|$)/)) {
            match(text, /^[ \t]*/)
            indent = substr(text, 1, RLENGTH)
            body = substr(text, RLENGTH + 3)
            if (body ~ /^   / && !verbatim) { print indent "/// \\verbatim"; verbatim = 1 }
            else if (body !~ /^   / && verbatim) { print indent "/// \\endverbatim"; verbatim = 0 }
            if (!verbatim)   # a backslash or an at sign in prose is text, not a command
                body = Escaped(body)
            print indent "///" body
            continue
        }
        if (verbatim) { print "/// \\endverbatim"; verbatim = 0 }
        sub(/[;,{][ \t]*\/\/ /, "&< ", text)
        sub(/\/\/< /, "///< ", text)
        print text
    }
}
function Escaped(text) {
    gsub(/\\/, "\\\\", text)
    gsub(/@/, "\\@", text)
    return text
}
# The doc command that heads the file's opening comment.
function OpeningCommand(first,    name, i) {
    if (match(first, /^\/\/ [TE][A-Za-z0-9_]+/)) {
        name = substr(first, 4, RLENGTH - 3)
        for (i = 1; i <= NR; i++)
            if (line[i] ~ ("^(class|struct) " name "( |$|\\{|;)") && line[i] !~ /;[ \t]*$/)
                return "/// \\" (line[i] ~ /^class/ ? "class " : "struct ") (space != "" ? space "::" : "") name
    }
    return "/// \\file"
}
