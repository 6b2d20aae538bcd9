# Sourced by scripts/test: starts the SOAP peer of the binding tests (tests/soap/peer, spyne) on
# 127.0.0.1 at a free port and exports QORDA_TEST_SOAP_URL; soap_peer_stop ends it. The caller
# stops it from its EXIT trap, so it goes even when a test fails.

soap_peer_pid=""
soap_peer_dir=""

soap_peer_start() {
    soap_peer_dir="$(mktemp -d)"
    /usr/bin/python3 tests/soap/peer/soap_peer.py 0 >"$soap_peer_dir/out" 2>"$soap_peer_dir/err" &
    soap_peer_pid=$!
    local port=""
    for _ in $(seq 1 100); do
        port="$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$soap_peer_dir/out")"
        if [ -n "$port" ] || ! kill -0 "$soap_peer_pid" 2>/dev/null; then
            break
        fi
        sleep 0.1
    done
    if [ -z "$port" ]; then
        echo "The SOAP peer did not start:" >&2
        cat "$soap_peer_dir/err" >&2
        return 1
    fi
    export QORDA_TEST_SOAP_URL="http://127.0.0.1:$port"
}

soap_peer_stop() {
    if [ -n "$soap_peer_pid" ]; then
        kill "$soap_peer_pid" 2>/dev/null || true
        wait "$soap_peer_pid" 2>/dev/null || true
        soap_peer_pid=""
    fi
    if [ -n "$soap_peer_dir" ]; then
        rm -rf "$soap_peer_dir"
        soap_peer_dir=""
    fi
}
