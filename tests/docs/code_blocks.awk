# awk -v lang=cpp -v out=FILE -f code_blocks.awk PAGE.md: the page's ```lang
# blocks, in order, written to FILE as one text. For C++ each block starts
# with a #line naming its place in the page, so that a compiler error points
# into the guide.
BEGIN { printf "" > out }
/^```/ {
    if (inside) { inside = 0; next }
    if (substr($0, 4) == lang) {
        inside = 1
        if (lang == "cpp") printf "#line %d \"%s\"\n", FNR + 1, FILENAME > out
    }
    next
}
inside { print > out }
