#!/usr/bin/env bash
# Runs a PostgreSQL server of its own for as long as the file "lease" is in the current folder.
# Writes the port to the file "port" once the server is ready, or "failed" when it will not be, and
# "stopped" at the end. The user is quorvex, with the password in $password.
set -u
exec >log 2>&1 </dev/null

password=correct-horse
folder=$PWD
bin=$(printf '%s\n' /usr/lib/postgresql/*/bin | sort -V | tail -1)
work=$(mktemp -d /tmp/quorvex-postgres.XXXXXX)
as_owner=()
if ((EUID == 0)); then
  chown postgres "$work"
  as_owner=(setpriv --reuid postgres --regid postgres --init-groups)
fi
cd "$work" || exit

announce() { echo "$2" >"$folder/new" && mv "$folder/new" "$folder/$1"; }
stop() {
  "${as_owner[@]}" "$bin/pg_ctl" -D data -m immediate -w stop
  rm -rf "$work"
  [[ -f $folder/port ]] || announce port failed
  announce stopped yes
}
trap stop EXIT

echo $password >password
"${as_owner[@]}" "$bin/initdb" -D data -U quorvex --pwfile=password -A scram-sha-256 --no-sync \
  --no-locale -E UTF8 || exit

# Only trying it shows that a port is free.
for _ in {1..20}; do
  port=$((20000 + RANDOM % 10000))
  if "${as_owner[@]}" "$bin/pg_ctl" -D data -w start \
    -o "-p $port -h 127.0.0.1 -k '' -c fsync=off -c shared_buffers=16MB"; then
    announce port $port
    while [[ -f $folder/lease ]]; do sleep 0.1; done
    exit
  fi
done
