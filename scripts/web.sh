#!/usr/bin/env bash
# The assistant's web page: builds the site (the page, the engine's WebAssembly module, the
# shipped dictionary with its rarer tiers, its opening books and its notice) and serves it
# on 127.0.0.1.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

usage() {
    cat <<'USAGE'
Usage: scripts/web.sh build
       scripts/web.sh serve [PORT]
       scripts/web.sh --help

build        builds the WebAssembly module (wasm preset, in build-wasm/) when needed and
             writes the site into build-web/site/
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

build() {
    module
    # Written beside the site and then moved into place, so that a server never sees half a site.
    local next="$site.next"
    rm -rf "$next"
    mkdir -p "$next"
    cp "$root"/web/*.html "$root"/web/*.css "$root"/web/*.js "$root"/web/*.svg "$next/"
    cp "$wasm/glimra.js" "$wasm/glimra.wasm" "$next/"
    cp "$root"/dictionary{,-large,-huge,-insane}.txt "$root/book-assist.txt" "$root/book-assist-hard.txt" \
        "$root/dictionary-COPYRIGHT.txt" "$next/"
    rm -rf "$site"
    mv "$next" "$site"
    local bytes gzipped
    bytes="$(cat "$site"/* | wc -c)"
    gzipped="$(for f in "$site"/*; do gzip -9c "$f"; done | wc -c)"
    echo "scripts/web.sh: site written to $site ($((bytes / 1024)) KB, $((gzipped / 1024)) KB gzip)"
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
