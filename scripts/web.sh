#!/usr/bin/env bash
# The assistant's web page: builds the site (the page, the engine's WebAssembly module, the
# shipped dictionary with its rarer tiers, its opening books and its notice, and every
# language's file, list, notice and books) and serves it on 127.0.0.1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
    cat <<'USAGE'
Usage: scripts/web.sh build
       scripts/web.sh serve [PORT]
       scripts/web.sh --help

build        builds the WebAssembly module (wasm preset, in build-wasm/) when needed and
             writes the site into build-web/site/, with the brotli of its texts and
             module in build-web/site/.encoded/ for the server
serve [PORT] builds, then serves the site on http://127.0.0.1:PORT/ (default 8000; 0 picks
             a free port) until stopped

GLIMRA_WASM_DIR  a folder holding an already built module (glimra.js, glimra.wasm): used as
                 it is instead of building one
GLIMRA_SITE_DIR  where the site is written (default: build-web/site)
Needs Debian's emscripten and node: sudo apt-get install emscripten nodejs
USAGE
}

fail() {
    echo "scripts/web.sh: $*" >&2
    exit 1
}

site="${GLIMRA_SITE_DIR:-$root/build-web/site}"

module() {
    if [[ -n "${GLIMRA_WASM_DIR:-}" ]]; then
        [[ -f "$GLIMRA_WASM_DIR/glimra.js" && -f "$GLIMRA_WASM_DIR/glimra.wasm" ]] ||
            fail "GLIMRA_WASM_DIR=$GLIMRA_WASM_DIR holds no glimra.js and glimra.wasm"
        wasm="$GLIMRA_WASM_DIR"
        return
    fi
    command -v emcmake >/dev/null && command -v node >/dev/null ||
        fail "the module needs emscripten and node: sudo apt-get install emscripten nodejs"
    wasm="$root/build-wasm"
    local log
    log="$(mktemp)"
    if ! (cd "$root" && emcmake cmake --preset wasm && cmake --build --preset wasm -j"$(nproc)") >"$log" 2>&1; then
        cat "$log" >&2
        rm -f "$log"
        fail "the WebAssembly build failed (emcmake cmake --preset wasm && cmake --build --preset wasm)"
    fi
    rm -f "$log"
}

# The page's choice of language: one option a language file, by the language's own name,
# English chosen. An option lists the opening books its folder holds, so that the page asks
# only for those there are.
languageOptions() {
    local file code name books book
    for file in "$root"/languages/*.txt; do
        code="$(sed -n 's/^code //p' "$file")"
        name="$(sed -n 's/^name //p' "$file" | sed 's/&/\&amp;/g; s/</\&lt;/g; s/"/\&quot;/g')"
        [[ -n "$code" && -n "$name" ]] || fail "$file names no code or no name"
        books=""
        for book in book-assist.txt book-assist-hard.txt; do
            if [[ "$code" != en && -f "$root/languages/$code/$book" ]]; then books="${books:+$books }$book"; fi
        done
        printf '    <option value="%s" lang="%s" data-books="%s"%s>%s</option>\n' \
            "$code" "$code" "$books" "$([[ "$code" == en ]] && echo ' selected')" "$name"
    done
}

build() {
    module
    # Written beside the site and then moved into place, so that a server never sees half a site.
    local next="$site.next"
    rm -rf "$next"
    mkdir -p "$next"
    cp "$root"/web/*.css "$root"/web/*.js "$root"/web/*.svg "$root"/web/*.png "$root"/web/*.webmanifest "$next/"
    # The page's scripts go without their lines of comment (a quarter of their brotli, which
    # a first visit waits for); web/ keeps them. No line of a template string starts so.
    sed -i -E '/^[[:space:]]*\/\/( |$)/d' "$next"/*.js
    # index.html with the languages' options in place of the English one it is written with.
    local options
    options="$(languageOptions)"
    OPTIONS="$options" awk '/<option value="en"/ { print ENVIRON["OPTIONS"]; next } { print }' \
        "$root/web/index.html" >"$next/index.html"
    cp "$wasm/glimra.js" "$wasm/glimra.wasm" "$next/"
    # English in normal mode is one weighted game over the dictionary and its tiers, with
    # their book; hard mode plays the tiers one after the other, on the dictionary's.
    cp "$root"/dictionary{,-large,-huge,-insane}.txt "$root/book-assist-tiers.txt" "$root/book-assist-hard.txt" \
        "$root/dictionary-COPYRIGHT.txt" "$next/"
    # Each language's file, and beside it what the page fetches once the language is chosen:
    # its list, the list's notice and its books when it has them (English's are the above).
    mkdir -p "$next/languages"
    cp "$root"/languages/*.txt "$next/languages/"
    local folder book
    for folder in "$root"/languages/*/; do
        folder="${folder%/}"
        mkdir -p "$next/languages/${folder##*/}"
        cp "$folder/dictionary.txt" "$folder/COPYRIGHT.txt" "$next/languages/${folder##*/}/"
        for book in "$folder"/book-assist.txt "$folder"/book-assist-hard.txt; do
            if [[ -f "$book" ]]; then cp "$book" "$next/languages/${folder##*/}/"; fi
        done
    done
    # The brotli of each text and of the module, made once here at the best level (seconds
    # on the module), which scripts/serve.mjs sends to the browsers that take it.
    command -v node >/dev/null || fail "the site's brotli files need node: sudo apt-get install nodejs"
    node "$root/scripts/serve.mjs" --precompress "$next" || fail "the brotli files could not be written"
    rm -rf "$site"
    mv "$next" "$site"
    local bytes gzipped first brotli
    bytes="$(find "$site" -path "$site/.encoded" -prune -o -type f -exec cat {} + | wc -c)"
    gzipped="$(find "$site" -path "$site/.encoded" -prune -o -type f -exec gzip -9c {} \; | wc -c)"
    first="$(find "$site" \( -path "$site/languages" -o -path "$site/.encoded" \) -prune -o -type f -exec gzip -9c {} \; | wc -c)"
    brotli="$(find "$site/.encoded" -type f -exec cat {} + | wc -c)"
    echo "scripts/web.sh: site written to $site ($((bytes / 1024)) KB, $((gzipped / 1024)) KB gzip;" \
        "$((first / 1024)) KB gzip without languages/, whose files are fetched when a language is chosen;" \
        "$((brotli / 1024)) KB of brotli in .encoded/)"
}

case "${1:-}" in
    build)
        [[ $# -eq 1 ]] || { usage >&2; exit 2; }
        build
        ;;
    serve)
        [[ $# -le 2 ]] || { usage >&2; exit 2; }
        port="${2:-8000}"
        [[ "$port" =~ ^[0-9]+$ ]] && ((port <= 65535)) || { echo "scripts/web.sh: bad port '$port'" >&2; exit 2; }
        build
        exec node "$root/scripts/serve.mjs" "$site" "$port"
        ;;
    -h | --help)
        usage
        ;;
    *)
        usage >&2
        exit 2
        ;;
esac
