#!/usr/bin/env bash
# Load test of the level server's backends and of scale-out, in one run on one machine, with the same
# 100,000 levels: nginx serving a list page as a static file, korbo-levels on SQLite, korbo-levels on
# PostgreSQL, and one and then two korbo-levels on one PostgreSQL database, reached through nginx with
# the configuration in deploy/ and directly, the connections split across the two. Every server has
# processors of its own, PostgreSQL and nginx others, the load generator others again, and nginx has
# as many workers as processors, so that a second server is measured by what it adds. Prints one
# table and checks the goals.
#
#   bench/server/compare_backends.sh [BUILD_DIR]        (default: build-server)
#
# Environment: LEVELS (100000), PHASE_SECONDS (10), CONNECTIONS (64), CLIENT_THREADS (4),
# PHASES (list,download,play,rating,upload), SERVER_A_CPUS (0,1) for the one server and the first of
# two, SERVER_B_CPUS (2,3) for the second, PG_CPUS (4-6), NGINX_CPUS (7-9; nginx runs one worker per
# processor), CLIENT_CPUS (10-14) for the load; PG_BINDIR (found under /usr/lib/postgresql).
# PostgreSQL runs a cluster of this script's own, in its temporary folder, as user nobody when run as
# root, with its default durability (fsync and synchronous commit on). Everything the run writes is
# in that folder, removed at the end.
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
server_a_cpus=${SERVER_A_CPUS:-0,1}
server_b_cpus=${SERVER_B_CPUS:-2,3}
pg_cpus=${PG_CPUS:-4-6}
nginx_cpus=${NGINX_CPUS:-7-9}
client_cpus=${CLIENT_CPUS:-10-14}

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

cores() { echo "$1" | awk -F, '{n=0; for (i=1;i<=NF;i++) {split($i,r,"-"); n += (r[2]=="" ? 1 : r[2]-r[1]+1)} print n}'; }
pin_a=() pin_b=() pin_pg=() pin_nginx=() pin_client=()
server_cores=$(nproc)
nginx_workers=auto
if [ "$(nproc)" -ge 8 ]; then
  pin_a=(taskset -c "$server_a_cpus")
  pin_b=(taskset -c "$server_b_cpus")
  pin_pg=(taskset -c "$pg_cpus")
  pin_nginx=(taskset -c "$nginx_cpus")
  pin_client=(taskset -c "$client_cpus")
  server_cores=$(cores "$server_a_cpus")
  nginx_workers=$(cores "$nginx_cpus")
fi

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//'), load average $(cut -d' ' -f1-3 /proc/loadavg)"
if [ ${#pin_a[@]} -gt 0 ]; then
  echo "processors: server $server_a_cpus, second server $server_b_cpus, PostgreSQL $pg_cpus, nginx $nginx_cpus ($nginx_workers workers), load $client_cpus"
else
  echo "fewer than 8 processors: nothing pinned, every process shares them"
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
"${pin_pg[@]}" "${as_owner[@]}" "$pg_bin/pg_ctl" -D "$work/pg" -l "$work/pg.log" -w start >/dev/null
pg_started=1
"${as_owner[@]}" "$pg_bin/createdb" -h "$work" -U korbo levels
pg_uri="postgresql:///levels?host=$work&user=korbo"

# --- The same levels in both stores: the load generator writes them with one seed.
echo "populating SQLite and PostgreSQL"
"$load" populate --db "$work/levels.db" --levels "$levels" >/dev/null
echo "populating PostgreSQL"
"$load" populate --db "$pg_uri" --levels "$levels" >/dev/null
"${as_owner[@]}" "$pg_bin/vacuumdb" -h "$work" -U korbo -z -q levels

# Starts korbo-levels on a database; sets $port. The load comes from one address (the proxy's, or
# the loopback), so the limits and the play window are off: every write is a write.
start_server() {  # db, log name, a or b (whose processors)
  local out=$work/$2.out
  local pin=("${pin_a[@]}")
  [ "${3:-a}" = a ] || pin=("${pin_b[@]}")
  "${pin[@]}" "$server" --db "$1" --listen 127.0.0.1:0 --io-threads "$server_cores" \
    --upload-limit 0 --rating-limit 0 --play-limit 0 --play-window 0 --connections-per-client 100000 \
    --trusted-proxy 127.0.0.1/32 --check-threads 0 \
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
worker_processes $nginx_workers;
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
  "${pin_nginx[@]}" "$nginx_bin" -e "$work/$1-error.log" -c "$work/$1.conf" -p "$work" -g 'daemon off;' 2>"$work/$1.stderr" &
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
mkdir -p "$work/nginx-cache"
chmod 777 "$work/nginx-cache"
proxy_site() {  # port of the proxy, ports of the servers...
  local listen=$1 first=$2 second=${3:-}
  sed -e "s/127\.0\.0\.1:8088/127.0.0.1:$first/" -e "s/listen 80;/listen 127.0.0.1:$listen;/" -e "/listen \[::\]:80;/d" \
    -e "s|/var/cache/nginx/korbo-levels|$work/nginx-cache|" \
    "$root/deploy/nginx/korbo-levels.conf" |
    if [ -n "$second" ]; then sed -e "s/127\.0\.0\.1:8089/127.0.0.1:$second/"; else sed -e "/127\.0\.0\.1:8089/d"; fi
}
start_server "$pg_uri" pg1n
proxy_port=$("$load" free-port)
nginx_conf proxy1 "$(proxy_site "$proxy_port" "$port")"
start_nginx proxy1
run_load "postgresql-1n" "$proxy_port" "$phases"
stop_servers

start_server "$pg_uri" pg2a a
port_a=$port
start_server "$pg_uri" pg2b b
port_b=$port
proxy_port=$("$load" free-port)
nginx_conf proxy2 "$(proxy_site "$proxy_port" "$port_a" "$port_b")"
start_nginx proxy2
run_load "postgresql-2" "$proxy_port" "$phases"
echo "requests per server behind nginx: $(wc -l <"$work/pg2a.log") and $(wc -l <"$work/pg2b.log")"
# The same two servers without the proxy, half of the connections on each at once: what the servers
# themselves add, whatever the proxy can pass on.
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
nginx_rate=$(rate nginx static)
for s in sqlite postgresql; do
  check "$s list $(rate $s list)/s >= 0.8 of nginx's $nginx_rate/s for its static file" "$(rate $s list) >= 0.8 * $nginx_rate"
  for kind in play rating; do
    check "$s $kind $(rate $s $kind)/s >= 20000/s, p99 $(p99 $s $kind) ms < 10 ms" "$(rate $s $kind) >= 20000 && $(p99 $s $kind) < 10"
  done
  check "$s upload $(rate $s upload)/s >= 10000/s" "$(rate $s upload) >= 10000"
done
for kind in list download play rating upload; do
  check "PostgreSQL $kind $(rate postgresql $kind)/s within 2x of SQLite's $(rate sqlite $kind)/s" \
    "$(rate postgresql $kind) * 2 >= $(rate sqlite $kind)"
done
sum_rate() { awk -v k="$1" '$1=="RESULT" && ($2=="postgresql-2a" || $2=="postgresql-2b") && $4==k {r += $5} END {print r + 0}' "$work/results.txt"; }
for kind in play rating list; do
  check "two servers, the connections split across them: $kind $(sum_rate $kind)/s >= 1.6 x one server's $(rate postgresql $kind)/s" \
    "$(sum_rate $kind) >= 1.6 * $(rate postgresql $kind)"
  check "two servers behind nginx: $kind $(rate postgresql-2 $kind)/s >= 1.6 x one server's $(rate postgresql-1n $kind)/s behind it" \
    "$(rate postgresql-2 $kind) >= 1.6 * $(rate postgresql-1n $kind)"
done
errors=$(awk '$1=="RESULT" && $2!="probe" {e += $7} END {print e + 0}' "$work/results.txt")
check "no failed or refused request ($errors)" "$errors == 0"
exit $failed
