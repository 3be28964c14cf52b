#!/usr/bin/env bash
# The page on screen is what its bytes say: a NUL byte does not end it, a UTF-16 byte-order mark and a
# <meta charset> name its encoding, and a page that names none is UTF-8. Each page's script checks the
# text it should have and paints the body green only when the text is right (red otherwise); the colour
# is read back from a screenshot. The cases share one display; the program starts once for each.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_setup "$1"
e2e_copy_program_bundle
command -v iconv >/dev/null || e2e_fail "iconv is needed to write the UTF-16 pages"

right=2E8B57
wrong=B22222

# The markup every page shares around its text, written as UTF-8: the body starts red, and the script
# paints it green only when the element "text" holds exactly é followed by "after". $1 is the head's meta.
page_start() {
    printf '<!DOCTYPE html><html><head>%s<title>bytes</title>\n' "$1"
    printf '<style>html, body { margin: 0; height: 100%%; background: #%s }</style></head><body>' "$wrong"
}
page_end() {
    printf '<script>\ndocument.body.style.background =\n'
    printf '    document.getElementById("text").textContent === "\\u00e9after" ? "#%s" : "#%s";\n' "$right" "$wrong"
    printf '</script></body></html>\n'
}

# Each case writes its page, in its own bytes, to standard output.
nul_page() {
    # The NUL byte sits inside the checked text, which a C string would end before "after" and the script.
    page_start '<meta charset="utf-8">'
    printf '<p id="text">\xc3\xa9\0after</p>'
    page_end
}
# $1: the encoding, $2: its byte-order mark.
utf16_page() {
    printf '%b' "$2"
    { page_start ''; printf '<p id="text">\xc3\xa9after</p>'; page_end; } | iconv -f UTF-8 -t "$1"
}
utf16le_page() { utf16_page UTF-16LE '\xff\xfe'; }
utf16be_page() { utf16_page UTF-16BE '\xfe\xff'; }
latin1_page() {
    page_start '<meta charset="iso-8859-1">'
    printf '<p id="text">\xe9after</p>'
    page_end
}
undeclared_utf8_page() {
    page_start ''
    printf '<p id="text">\xc3\xa9after</p>'
    page_end
}

cases=(nul_page utf16le_page utf16be_page latin1_page undeclared_utf8_page)

page=$E2E_PAGE
read -r width height < <(e2e_screen_geometry)

# Shows the page and sets `colour` to the colour at the screen's centre once it is green or red (at most
# 30 s). Not run in a subshell: the program it starts is this shell's to end.
show_page() {
    e2e_launch
    colour=""
    e2e_wait_until 30 page_judged || true
}

# Succeeds once the screen's centre is green or red; sets `colour` to what it is.
page_judged() {
    local shot="$E2E_TMP/screen.png"
    e2e_screenshot "$shot"
    colour=$(e2e_pixel "$shot" "$((width / 2))" "$((height / 2))")
    [[ "$colour" == "$right" || "$colour" == "$wrong" ]]
}

failures=""
for case in "${cases[@]}"; do
    "$case" >"$page"
    [[ "$case" != nul_page ]] || grep -qaP '\x00after' "$page" || e2e_fail "the NUL page has no NUL byte"
    show_page
    e2e_key ctrl+q
    e2e_wait_exit 10 || e2e_fail "$case: Ctrl+Q did not end the program"
    [[ "$E2E_STATUS" == 0 ]] || e2e_fail "$case: the program ended with status $E2E_STATUS; stderr: $(e2e_stderr)"
    if [[ "$colour" == "$right" ]]; then
        e2e_log "$case: shown as its bytes say"
    else
        failures+=" $case (the page is $colour, not $right)"
    fi
done
[[ -z "$failures" ]] || e2e_fail "pages not shown as their bytes say:$failures"
e2e_expect_no_temporary_items
e2e_log "PASS: every page showed what its bytes say"
