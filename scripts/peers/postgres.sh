# Throwaway PostgreSQL 15 cluster for the tests: sourced by scripts/test.
#   postgres_start   initdb in a temporary folder, a server on a Unix socket only (no TCP), the
#                    orafce extension in a database "qorda"; exports QORDA_TEST_PG_URI.
#   postgres_stop    stops the server and removes the folder (safe to call twice).
# The server refuses to run as root, so initdb and pg_ctl run as the postgres user then.

QORDA_PG_BIN=${QORDA_PG_BIN:-/usr/lib/postgresql/15/bin}
QORDA_PG_DIR=""

_pg_as_owner() {
    if [ "$(id -u)" -eq 0 ]; then
        runuser -u postgres -- "$@"
    else
        "$@"
    fi
}

postgres_start() {
    QORDA_PG_DIR=$(mktemp -d /tmp/qorda-pg.XXXXXX)
    chmod 755 "$QORDA_PG_DIR"
    mkdir "$QORDA_PG_DIR/data" "$QORDA_PG_DIR/socket"
    if [ "$(id -u)" -eq 0 ]; then
        chown postgres: "$QORDA_PG_DIR/data" "$QORDA_PG_DIR/socket"
    fi
    _pg_as_owner "$QORDA_PG_BIN/initdb" -D "$QORDA_PG_DIR/data" -U postgres -A trust \
        -E UTF8 --locale=C.UTF-8 >"$QORDA_PG_DIR/initdb.log" 2>&1 ||
        { cat "$QORDA_PG_DIR/initdb.log" >&2; return 1; }
    _pg_as_owner "$QORDA_PG_BIN/pg_ctl" -D "$QORDA_PG_DIR/data" \
        -o "-k $QORDA_PG_DIR/socket -c listen_addresses='' -c max_connections=40 -c fsync=off" \
        -l "$QORDA_PG_DIR/data/server.log" -w start >/dev/null ||
        { cat "$QORDA_PG_DIR/data/server.log" >&2; return 1; }
    local psql=("$QORDA_PG_BIN/psql" -X -q -v ON_ERROR_STOP=1 -h "$QORDA_PG_DIR/socket" -U postgres)
    "${psql[@]}" -d postgres -c "CREATE DATABASE qorda" >/dev/null
    "${psql[@]}" -d qorda -c "CREATE EXTENSION orafce" >/dev/null
    export QORDA_TEST_PG_URI="postgresql:///qorda?host=$QORDA_PG_DIR/socket&user=postgres"
    echo "PostgreSQL test server: socket in $QORDA_PG_DIR/socket"
}

postgres_stop() {
    [ -n "$QORDA_PG_DIR" ] || return 0
    if [ -f "$QORDA_PG_DIR/data/postmaster.pid" ]; then
        _pg_as_owner "$QORDA_PG_BIN/pg_ctl" -D "$QORDA_PG_DIR/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$QORDA_PG_DIR"
    QORDA_PG_DIR=""
    unset QORDA_TEST_PG_URI
}
