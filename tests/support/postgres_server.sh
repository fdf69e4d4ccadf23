#!/bin/sh
# A throwaway PostgreSQL server for the tests of the memory on a server:
# the setup and the cleanup of the CTest fixture postgres_server, and the
# switch the tests use to stop it and start it again.
#
# Usage: postgres_server.sh start|pause|stop FOLDER
#   start  makes a cluster in FOLDER/data when there is none (initdb), starts
#          it and returns once it accepts connections, with the database
#          "lexivane" made; a server already running there is used as it is
#   pause  stops the server and returns once it is gone; the cluster stays
#   stop   stops the server, returns once it is gone, and removes FOLDER
#
# The server listens on a Unix socket in FOLDER only (no TCP), so runs in
# several build folders never meet. Its superuser is "postgres", trusted on
# the socket; the role "lexivane_password" must give its password
# ("lexivane"), for the tests that the client finds it in ~/.pgpass.
#
# initdb and the server refuse to run as root: run as root, the server runs
# as the system user postgres (made by the Debian package), which then owns
# FOLDER.
set -u

if [ $# -ne 2 ]; then
    echo "usage: $0 start|pause|stop FOLDER" >&2
    exit 1
fi
action=$1
folder=$2
bin=/usr/lib/postgresql/15/bin
for tool in initdb pg_ctl pg_isready postgres; do
    if [ ! -x "$bin/$tool" ]; then
        echo "FAIL: $bin/$tool is missing (Debian packages postgresql and postgresql-contrib; tools/install-deps installs them)" >&2
        exit 1
    fi
done

if [ "$(id -u)" -eq 0 ]; then
    if ! id postgres >/dev/null 2>&1; then
        echo "FAIL: run as root, the server needs the system user postgres (Debian package postgresql makes it)" >&2
        exit 1
    fi
    as_server() { runuser -u postgres -- "$@"; }
else
    as_server() { "$@"; }
fi

data=$folder/data

running() {
    [ -f "$data/postmaster.pid" ] && as_server "$bin/pg_ctl" -D "$data" status >/dev/null 2>&1
}

# Stops the server and waits until its process is gone.
halt() {
    [ -d "$data" ] || return 0
    running || return 0
    if ! as_server "$bin/pg_ctl" -D "$data" -m fast -w -t 30 stop >/dev/null; then
        echo "FAIL: the server in $data did not stop within 30 seconds; its log:" >&2
        sed 's/^/  /' "$folder/server.log" >&2
        return 1
    fi
    deadline=$(($(date +%s) + 30))
    while [ -f "$data/postmaster.pid" ]; do
        if [ "$(date +%s)" -gt "$deadline" ]; then
            echo "FAIL: the server in $data still has its postmaster.pid 30 seconds after it stopped" >&2
            return 1
        fi
        sleep 0.1
    done
    echo "server in $data stopped"
}

case $action in
pause)
    halt
    exit $?
    ;;
stop)
    halt || exit 1
    rm -rf "$folder"
    exit 0
    ;;
start) ;;
*)
    echo "usage: $0 start|pause|stop FOLDER" >&2
    exit 1
    ;;
esac

mkdir -p "$folder" || exit 1
if [ "$(id -u)" -eq 0 ]; then
    chown postgres "$folder" || exit 1
    if ! runuser -u postgres -- test -w "$folder"; then
        echo "FAIL: the user postgres cannot reach $folder: a folder above it is closed to other users (a build under /root, say); build elsewhere or run the tests as an ordinary user" >&2
        exit 1
    fi
fi
if ! running; then
    if [ ! -f "$data/PG_VERSION" ]; then
        rm -rf "$data"
        if ! as_server "$bin/initdb" -D "$data" -U postgres -A trust -E UTF8 --no-locale --no-sync \
            >"$folder/initdb.log" 2>&1; then
            echo "FAIL: initdb could not make a cluster in $data; its output:" >&2
            sed 's/^/  /' "$folder/initdb.log" >&2
            exit 1
        fi
        # The password role signs in with its password; everyone else is
        # trusted on the socket.
        { echo "local all lexivane_password scram-sha-256"; cat "$data/pg_hba.conf"; } >"$folder/pg_hba.new" \
            && as_server cp "$folder/pg_hba.new" "$data/pg_hba.conf" && rm -f "$folder/pg_hba.new" || exit 1
    fi
    # No TCP, the socket in FOLDER; no flushes to the disk (the cluster is
    # thrown away after the run).
    if ! as_server "$bin/pg_ctl" -D "$data" -l "$folder/server.log" -w -t 30 \
        -o "-k '$folder' -c listen_addresses= -c fsync=off" start >/dev/null; then
        echo "FAIL: the server in $data did not start; its log:" >&2
        sed 's/^/  /' "$folder/server.log" >&2
        exit 1
    fi
fi
deadline=$(($(date +%s) + 30))
until "$bin/pg_isready" -q -h "$folder" -U postgres -d postgres; do
    if [ "$(date +%s)" -gt "$deadline" ]; then
        echo "FAIL: the server in $data accepts no connection on $folder after 30 seconds; its log:" >&2
        sed 's/^/  /' "$folder/server.log" >&2
        exit 1
    fi
    sleep 0.1
done
psql() { "$bin/psql" -X -q -v ON_ERROR_STOP=1 -h "$folder" -U postgres "$@"; }
if [ ! -x "$bin/psql" ]; then
    echo "FAIL: $bin/psql is missing (Debian package postgresql-client-15)" >&2
    exit 1
fi
if [ "$(psql -d postgres -At -c "SELECT count(*) FROM pg_database WHERE datname = 'lexivane'")" != 1 ]; then
    psql -d postgres -c "CREATE DATABASE lexivane" || exit 1
fi
if [ "$(psql -d postgres -At -c "SELECT count(*) FROM pg_roles WHERE rolname = 'lexivane_password'")" != 1 ]; then
    psql -d postgres -c "CREATE ROLE lexivane_password LOGIN PASSWORD 'lexivane'" || exit 1
fi
echo "server in $data accepts connections on $folder"
