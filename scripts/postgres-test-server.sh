#!/usr/bin/env bash
# Starts a throw-away PostgreSQL server for the tests: initdb in a temp folder, a port chosen at
# run time, reached through a socket in that folder, run as an unprivileged user when started by
# root. Prints the libpq connection string on its first line and the folder on its second.
# "stop FOLDER" stops that server and removes the folder; "pause FOLDER" only stops it, and
# "resume FOLDER" starts it again on the same port (a database server restarting under a service).
set -euo pipefail
bindir="$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)"
if [ -z "$bindir" ]; then
  echo "postgres-test-server: no PostgreSQL server is installed (scripts/install-deps.sh)" >&2
  exit 1
fi
as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}
if [ "${1:-}" = "pause" ]; then
  as_owner "$bindir/pg_ctl" -D "$2/data" -m fast -w stop >/dev/null
  exit 0
fi
if [ "${1:-}" = "resume" ]; then
  dir="$2"
  as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
    -o "-p $(cat "$dir/port") -k $dir -c listen_addresses=''" start >/dev/null
  exit 0
fi
if [ "${1:-}" = "stop" ]; then
  dir="$2"
  as_owner "$bindir/pg_ctl" -D "$dir/data" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$dir"
  exit 0
fi
dir="$(mktemp -d /tmp/vantorelle-pg.XXXXXX)"
chmod 755 "$dir"
if [ "$(id -u)" -eq 0 ]; then
  chown postgres "$dir"
fi
port="$(python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
echo "$port" >"$dir/port"
as_owner "$bindir/initdb" -D "$dir/data" -U vantorelle --auth=trust -E UTF8 >"$dir/initdb.log" 2>&1
as_owner "$bindir/pg_ctl" -D "$dir/data" -l "$dir/server.log" -w \
  -o "-p $port -k $dir -c listen_addresses=''" start >/dev/null
echo "host=$dir port=$port dbname=postgres user=vantorelle"
echo "$dir"
