#!/bin/sh
# Checks that the includes of src/ point the way docs/ARCHITECTURE.md says. Its "Levels"
# table gives every module a level and the files it is made of; its "Deliberate circles" table
# names the modules that may include each other. An include must name a file of src/ and point
# to a module of a lower level, to its own module, or to a module of a circle that the
# including module belongs to; every circle of modules that the includes make must lie inside
# one named circle; every file belongs to a module and every module owns a file. Each fault is
# one line: the file and line, or the modules.
#   tools/check-includes.sh [ROOT]     ROOT defaults to the directory above this script
# Exit status 0 when all is as the table says, 1 otherwise.
set -eu

root=${1:-$(cd "$(dirname "$0")/.." && pwd)}
doc=$root/docs/ARCHITECTURE.md
[ -f "$doc" ] || { echo "check-includes: no $doc" >&2; exit 1; }
cd "$root/src"

# The input of the awk program: the document, one line "FILE path" per file of src/, then one
# line "INC path line target" per include.
filer=$(find . -type f | sed 's|^\./||' | LC_ALL=C sort)
{
    sed 's/^/DOC /' "$doc"
    printf '%s\n' "$filer" | sed 's/^/FILE /'
    printf '%s\n' "$filer" | while IFS= read -r f; do
        case $f in
        *.cpp | *.h | *.inc)
            grep -n '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$f" |
                sed 's/^\([0-9]*\):[^"]*"\([^"]*\)".*/\1 \2/' |
                while read -r n inc; do printf 'INC %s %s %s\n' "$f" "$n" "$inc"; done
            ;;
        esac
    done
} | LC_ALL=C awk '
function trim(s) { gsub(/^[ \t]+|[ \t]+$/, "", s); return s }
function cells(line, c,    n, i) {
    n = split(line, c, "|")
    for (i = 1; i <= n; i++) { c[i] = trim(c[i]); gsub(/`/, "", c[i]) }
    return n
}
# A pattern of the table as an anchored regular expression: * stands for any run of
# characters but "/", every other character for itself.
function muster(p,    r, i, ch) {
    r = "^"
    for (i = 1; i <= length(p); i++) {
        ch = substr(p, i, 1)
        if (ch == "*") r = r "[^/]*"
        else if (ch ~ /[A-Za-z0-9_\/-]/) r = r ch
        else r = r "\\" ch
    }
    return r "$"
}
function fel(text) { print text; fel_antal++ }

$1 == "DOC" {
    line = substr($0, 5)
    if (line ~ /^## /) { avsnitt = (line == "## Levels") ? "levels" : ""; tabell = ""; next }
    if (avsnitt != "levels") next
    if (line ~ /^### /) { tabell = ""; next }
    if (line !~ /^\|/) next
    n = cells(line, c)
    if (c[2] == "level" && c[3] == "module") { tabell = "niva"; next }
    if (c[2] == "circle" && c[3] == "modules") { tabell = "cirkel"; next }
    if (c[2] ~ /^-+$/) next
    if (tabell == "niva") {
        if (c[2] !~ /^[0-9]+$/ || c[3] == "") { fel("ARCHITECTURE.md: a Levels row without a level and a module: " line); next }
        if (c[3] in niva) fel("ARCHITECTURE.md: module " c[3] " is listed twice")
        niva[c[3]] = c[2] + 0
        k = split(c[4], m, /[ ,]+/)
        for (i = 1; i <= k; i++) if (m[i] != "") { antal_m++; mon[antal_m] = m[i]; mon_modul[antal_m] = c[3] }
        if (k == 0 || c[4] == "") fel("ARCHITECTURE.md: module " c[3] " names no files")
    } else if (tabell == "cirkel") {
        antal_c++
        cirkel_namn[antal_c] = c[2]
        k = split(c[3], m, /[ ,]+/)
        for (i = 1; i <= k; i++) if (m[i] != "") medlem[antal_c, m[i]] = 1
    }
    next
}

# Each file of src/ belongs to the module whose pattern names it most closely.
$1 == "FILE" {
    f = $2
    basta = ""; langd = -1
    for (i = 1; i <= antal_m; i++)
        if (f ~ muster(mon[i]) && length(mon[i]) > langd) { basta = mon_modul[i]; langd = length(mon[i]) }
    if (basta == "") fel("src/" f ": belongs to no module of the Levels table")
    else { modul[f] = basta; agda[basta]++ }
    next
}

$1 == "INC" {
    f = $2; rad = $3; mal = $4
    d = f; sub(/[^\/]*$/, "", d)
    if (mal in modul) t = mal
    else if ((d mal) in modul) t = d mal
    else { fel("src/" f ":" rad ": includes " mal ", which is no file of src/"); next }
    a = modul[f]; b = modul[t]
    if (a == "" || b == "" || a == b) next
    kant[a, b] = 1
    if (niva[b] < niva[a]) next
    for (i = 1; i <= antal_c; i++) if (medlem[i, a] && medlem[i, b]) next
    fel("src/" f ":" rad ": includes " mal ": " b " (level " niva[b] ") is not below " a " (level " niva[a] ")")
    next
}

END {
    # Which modules reach which through includes; those that reach each other make a circle,
    # which must lie inside one named circle. Each circle is told once, its modules sorted.
    for (a in niva) for (b in niva) nar[a, b] = ((a, b) in kant)
    for (k in niva) for (a in niva) if (nar[a, k]) for (b in niva) if (nar[k, b]) nar[a, b] = 1
    for (a in niva) {
        if (a in klar) continue
        n = 0
        for (b in niva) if (b == a || (nar[a, b] && nar[b, a])) { n++; grupp[n] = b; klar[b] = 1 }
        if (n < 2) continue
        for (i = 2; i <= n; i++)
            for (j = i; j > 1 && grupp[j - 1] > grupp[j]; j--) { t = grupp[j]; grupp[j] = grupp[j - 1]; grupp[j - 1] = t }
        named = 0
        for (i = 1; i <= antal_c && !named; i++) {
            inne = 1
            for (j = 1; j <= n; j++) if (!medlem[i, grupp[j]]) inne = 0
            named = inne
        }
        if (named) continue
        lista = grupp[1]
        for (j = 2; j <= n; j++) lista = lista " " grupp[j]
        fel("a circle that the Deliberate circles table does not name: " lista)
    }
    for (i = 1; i <= antal_c; i++)
        for (key in medlem) {
            split(key, p, SUBSEP)
            if (p[1] == i && !(p[2] in niva)) fel("ARCHITECTURE.md: circle " cirkel_namn[i] " names " p[2] ", which is no module")
        }
    for (a in niva) if (!(a in agda)) fel("ARCHITECTURE.md: module " a " owns no file of src/")
    if (antal_m == 0) fel("ARCHITECTURE.md: no Levels table")
    exit fel_antal > 0 ? 1 : 0
}'
