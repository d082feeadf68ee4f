#!/usr/bin/env bash
# A throw-away PostgreSQL server for the test suite.
#   pg_server.sh start DIR   initdb into DIR/data, start on a free loopback
#                            port; prints the server's postgresql:// address
#   pg_server.sh restart DIR starts the stopped server of DIR again, on its port
#   pg_server.sh stop DIR    stops it and removes DIR
# The server listens on 127.0.0.1 only, with its socket in DIR; run as root,
# it runs as an unprivileged account (postgres, else nobody). Exit status 2:
# no PostgreSQL programs on this machine.
set -euo pipefail

cmd=${1:?usage: pg_server.sh start|restart|stop DIR}
dir=${2:?usage: pg_server.sh start|restart|stop DIR}

bindir=${QORV_PG_BIN:-}
if [ -z "$bindir" ]; then
    for candidate in $(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V -r); do
        [ -x "$candidate/initdb" ] && { bindir=$candidate; break; }
    done
fi
if [ -z "$bindir" ] && command -v initdb >/dev/null 2>&1; then
    bindir=$(dirname "$(command -v initdb)")
fi
[ -n "$bindir" ] && [ -x "$bindir/pg_ctl" ] || { echo "no PostgreSQL server programs found" >&2; exit 2; }

as_owner=()
if [ "$(id -u)" -eq 0 ]; then
    owner=nobody
    getent passwd postgres >/dev/null 2>&1 && owner=postgres
    as_owner=(runuser -u "$owner" --)
fi

case "$cmd" in
start)
    mkdir -p "$dir"
    [ ${#as_owner[@]} -gt 0 ] && chown "$owner" "$dir"
    "${as_owner[@]}" "$bindir/initdb" -D "$dir/data" -U qorv --auth=trust -E UTF8 --locale=C.UTF-8 \
        --no-sync >"$dir/initdb.log" 2>&1 || { cat "$dir/initdb.log" >&2; exit 1; }
    for attempt in 1 2 3 4 5 6 7 8; do
        port=$(( 20000 + (RANDOM * 7 + $$ + attempt * 131) % 30000 ))
        if "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start \
               -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir" \
               >/dev/null 2>&1; then
            echo "$port" >"$dir/port"
            echo "postgresql://qorv@127.0.0.1:$port/postgres"
            exit 0
        fi
    done
    cat "$dir/server.log" >&2 || true
    exit 1
    ;;
restart)
    port=$(cat "$dir/port")
    "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w -t 30 start \
        -o "-c listen_addresses=127.0.0.1 -p $port -c unix_socket_directories=$dir" >/dev/null
    ;;
stop)
    if [ -f "$dir/data/postmaster.pid" ]; then
        "${as_owner[@]}" "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
    fi
    rm -rf "$dir"
    ;;
*)
    echo "usage: pg_server.sh start|restart|stop DIR" >&2
    exit 2
    ;;
esac
