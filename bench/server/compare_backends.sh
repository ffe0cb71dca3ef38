#!/usr/bin/env bash
# Load test of the level server's backends in one run on one machine, with the same pinned cores and
# the same 100,000 levels: nginx serving a list page as a static file, korbo-levels on SQLite,
# korbo-levels on PostgreSQL, and one and then two korbo-levels on one PostgreSQL database behind nginx
# with the configuration in deploy/. Prints one table and checks the targets.
#
#   bench/server/compare_backends.sh [BUILD_DIR]        (default: build-server)
#
# Environment: LEVELS (100000), PHASE_SECONDS (10), CONNECTIONS (64), CLIENT_THREADS (4),
# PHASES (list,download,play,rating,upload), SERVER_CPUS (0,1) for every server, PostgreSQL and the
# proxy, CLIENT_CPUS (2-5) for the load; PG_BINDIR (found under /usr/lib/postgresql).
# PostgreSQL runs a cluster of this script's own, in its temporary folder, as user nobody when run as
# root, with its default durability (fsync and synchronous commit on).
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(cd "${1:-$root/build-server}" && pwd)
server=$build/server/korbo-levels
load=$build/bench/server/korbo_levels_load
levels=${LEVELS:-100000}
seconds=${PHASE_SECONDS:-10}
connections=${CONNECTIONS:-64}
client_threads=${CLIENT_THREADS:-4}
phases=${PHASES:-list,download,play,rating,upload}
server_cpus=${SERVER_CPUS:-0,1}
client_cpus=${CLIENT_CPUS:-2-5}

[ -x "$server" ] && [ -x "$load" ] || { echo "build first: cmake --build $build --target korbo-levels korbo_levels_load" >&2; exit 2; }
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx_bin" ] || { echo "nginx is missing; run scripts/setup" >&2; exit 2; }
pg_bin=${PG_BINDIR:-$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)}
[ -x "$pg_bin/initdb" ] || { echo "the PostgreSQL server is missing; run scripts/setup" >&2; exit 2; }

work=$(mktemp -d /tmp/korbo-levels-backends-XXXXXX)
chmod 755 "$work"
as_owner=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody "$work"
  as_owner=(runuser -u nobody --)
fi
pids=()
pg_started=""
cleanup() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  [ -z "$pg_started" ] || "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -m fast -w stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT

pin_server=()
pin_client=()
if [ "$(nproc)" -ge 4 ]; then
  pin_server=(taskset -c "$server_cpus")
  pin_client=(taskset -c "$client_cpus")
fi
server_cores=$(echo "$server_cpus" | awk -F, '{n=0; for (i=1;i<=NF;i++) {split($i,r,"-"); n += (r[2]=="" ? 1 : r[2]-r[1]+1)} print n}')
[ ${#pin_server[@]} -gt 0 ] || server_cores=$(nproc)

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
if [ ${#pin_server[@]} -gt 0 ]; then
  echo "servers, PostgreSQL and nginx pinned to processors $server_cpus; the load generator to $client_cpus"
fi
echo "$connections kept-alive connections, $client_threads client threads, $seconds s per phase, $levels levels"

# --- PostgreSQL: a cluster of this run's own, on a socket in the folder.
"${as_owner[@]}" "$pg_bin/initdb" -D "$work/pg" -U korbo --auth=trust -E UTF8 --no-locale >"$work/initdb.log" 2>&1
cat >>"$work/pg/postgresql.conf" <<CONF
listen_addresses = ''
unix_socket_directories = '$work'
max_connections = 200
shared_buffers = 512MB
CONF
"${pin_server[@]}" "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w start >/dev/null
pg_started=1
"${as_owner[@]}" "$pg_bin/createdb" -h "$work" -U korbo levels
pg_uri="postgresql:///levels?host=$work&user=korbo"

# --- The same levels in both stores: the load generator writes them with one seed.
db_cache=$build/bench/server/levels-$levels.db
if [ ! -f "$db_cache" ]; then
  echo "populating $db_cache"
  rm -f "$db_cache.tmp"
  "$load" populate --db "$db_cache.tmp" --levels "$levels" >/dev/null
  mv "$db_cache.tmp" "$db_cache"
fi
cp "$db_cache" "$work/levels.db"
echo "populating PostgreSQL"
"$load" populate --db "$pg_uri" --levels "$levels" >/dev/null
"${as_owner[@]}" "$pg_bin/vacuumdb" -h "$work" -U korbo -z -q levels

# Starts korbo-levels on a database; sets $port. The load comes from one address (the proxy's, or
# the loopback), so the limits and the play window are off: every write is a write.
start_server() {  # db, log name
  local out=$work/$2.out
  "${pin_server[@]}" "$server" --db "$1" --listen 127.0.0.1:0 --io-threads "$server_cores" \
    --upload-limit 0 --rating-limit 0 --play-limit 0 --play-window 0 --connections-per-client 100000 \
    --trusted-proxy 127.0.0.1/32 \
    --log "$work/$2.log" >"$out" 2>"$work/$2.err" &
  pids+=($!)
  for _ in $(seq 600); do
    grep -q "listening on" "$out" 2>/dev/null && break
    kill -0 "${pids[-1]}" 2>/dev/null || { cat "$work/$2.err" >&2; exit 1; }
    sleep 0.1
  done
  port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$out")
  [ -n "$port" ] || { echo "korbo-levels did not start" >&2; cat "$work/$2.err" >&2; exit 1; }
}
stop_servers() {
  for p in "${pids[@]}"; do kill -TERM "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
  pids=()
}
nginx_conf() {  # name, server block
  cat >"$work/$1.conf" <<CONF
worker_processes $server_cores;
pid $work/$1.pid;
error_log $work/$1-error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $work/$1-tmp;
  proxy_temp_path $work/$1-tmp;
  fastcgi_temp_path $work/$1-tmp;
  uwsgi_temp_path $work/$1-tmp;
  scgi_temp_path $work/$1-tmp;
  keepalive_requests 1000000;
  keepalive_timeout 65;
  default_type text/plain;
$2
}
CONF
  mkdir -p "$work/$1-tmp"
  chmod 777 "$work/$1-tmp"
}
start_nginx() {  # name; sets $nginx_port from the conf
  "${pin_server[@]}" "$nginx_bin" -e "$work/$1-error.log" -c "$work/$1.conf" -p "$work" -g 'daemon off;' 2>"$work/$1.stderr" &
  pids+=($!)
  sleep 0.5
}
run_load() {  # label, port, phases, extra...
  local label=$1 p=$2 ph=$3
  shift 3
  "${pin_client[@]}" "$load" run --port "$p" --levels "$levels" --seconds "$seconds" --connections "$connections" \
    --threads "$client_threads" --phases "$ph" --label "$label" "$@" | tee -a "$work/results.txt" | grep -v '^RESULT' || true
}

# --- nginx static: the first list page as a file.
start_server "$work/levels.db" sqlite
mkdir -p "$work/www"
"$load" sample --port "$port" >"$work/www/page.txt"
chmod -R a+rX "$work/www"
static_port=$("$load" free-port)
nginx_conf static "  server { listen 127.0.0.1:$static_port; location / { root $work/www; } }"
start_nginx static
run_load nginx "$static_port" static --static-path /page.txt
stop_servers

# --- SQLite, one server.
start_server "$work/levels.db" sqlite
run_load sqlite "$port" "$phases"
stop_servers

# --- PostgreSQL, one server.
start_server "$pg_uri" pg1
run_load postgresql "$port" "$phases"
stop_servers

# --- PostgreSQL behind nginx with deploy/'s configuration: one server, then two.
proxy_site() {  # port of the proxy, ports of the servers...
  local listen=$1 first=$2 second=${3:-}
  sed -e "s/127\.0\.0\.1:8088/127.0.0.1:$first/" -e "s/listen 80;/listen 127.0.0.1:$listen;/" -e "/listen \[::\]:80;/d" \
    "$root/deploy/nginx/korbo-levels.conf" |
    if [ -n "$second" ]; then sed -e "s/127\.0\.0\.1:8089/127.0.0.1:$second/"; else sed -e "/127\.0\.0\.1:8089/d"; fi
}
start_server "$pg_uri" pg1n
proxy_port=$("$load" free-port)
nginx_conf proxy1 "$(proxy_site "$proxy_port" "$port")"
start_nginx proxy1
run_load "postgresql-1n" "$proxy_port" "$phases"
stop_servers

start_server "$pg_uri" pg2a
port_a=$port
start_server "$pg_uri" pg2b
port_b=$port
proxy_port=$("$load" free-port)
nginx_conf proxy2 "$(proxy_site "$proxy_port" "$port_a" "$port_b")"
start_nginx proxy2
run_load "postgresql-2" "$proxy_port" "$phases"
echo "requests per server behind nginx: $(wc -l <"$work/pg2a.log") and $(wc -l <"$work/pg2b.log")"
# The same two servers without the proxy, half of the connections on each at once: what the servers
# themselves add, where the proxy is the narrower part.
half=$((connections / 2))
half_threads=$(( (client_threads + 1) / 2 ))
"${pin_client[@]}" "$load" run --port "$port_a" --levels "$levels" --seconds "$seconds" --connections "$half" \
  --threads "$half_threads" --phases "$phases" --label postgresql-2a >"$work/pair-a.txt" &
pair_a=$!
"${pin_client[@]}" "$load" run --port "$port_b" --levels "$levels" --seconds "$seconds" --connections "$half" \
  --threads "$half_threads" --phases "$phases" --label postgresql-2b >"$work/pair-b.txt"
wait "$pair_a"
cat "$work/pair-a.txt" "$work/pair-b.txt" | tee -a "$work/results.txt" | grep -v '^RESULT' | grep -v '^server '
stop_servers

# --- The table and the targets.
echo
echo "| server | kind | requests | req/s | p50 ms | p99 ms | max ms | errors |"
echo "|---|---|---:|---:|---:|---:|---:|---:|"
awk 'NF == 9 && $1 ~ /^(nginx|sqlite|postgresql|postgresql-1n|postgresql-2|postgresql-2a|postgresql-2b)$/ && $4 ~ /^[0-9]+$/ {
  printf "| %s | %s | %s | %s | %s | %s | %s | %s |\n", $1, $3, $4, $5, $6, $7, $8, $9 }' "$work/results.txt"
rate() { awk -v s="$1" -v k="$2" '$1=="RESULT" && $2==s && $4==k {print $5}' "$work/results.txt"; }
p99() { awk -v s="$1" -v k="$2" '$1=="RESULT" && $2==s && $4==k {print $6}' "$work/results.txt"; }
failed=0
check() {
  if awk "BEGIN { exit !($2) }"; then echo "PASS  $1"; else echo "FAIL  $1"; failed=1; fi
}
echo
for kind in list download; do
  check "PostgreSQL $kind $(rate postgresql $kind)/s within 2x of SQLite's $(rate sqlite $kind)/s" "$(rate postgresql $kind) * 2 >= $(rate sqlite $kind)"
done
check "behind nginx, two servers' list $(rate postgresql-2 list)/s above one server's $(rate postgresql-1n list)/s" \
  "$(rate postgresql-2 list) > $(rate postgresql-1n list)"
sum_rate() { awk -v k="$1" '$1=="RESULT" && ($2=="postgresql-2a" || $2=="postgresql-2b") && $4==k {r += $5} END {print r + 0}' "$work/results.txt"; }
check "two servers without the proxy, half the connections each: list $(sum_rate list)/s above one server's $(rate postgresql list)/s" \
  "$(sum_rate list) > $(rate postgresql list)"
for s in postgresql postgresql-2; do
  check "$s upload $(rate $s upload)/s >= 1000/s, p99 $(p99 $s upload) ms < 50 ms" "$(rate $s upload) >= 1000 && $(p99 $s upload) < 50"
  check "$s play $(rate $s play)/s >= 5000/s, p99 $(p99 $s play) ms < 50 ms" "$(rate $s play) >= 5000 && $(p99 $s play) < 50"
done
errors=$(awk '$1=="RESULT" && $2!="probe" {e += $7} END {print e + 0}' "$work/results.txt")
check "no failed or refused request ($errors)" "$errors == 0"
exit $failed
