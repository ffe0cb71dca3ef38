#!/usr/bin/env bash
# Load test of korbo-levels and, in the same run on the same machine, of nginx serving a static reply
# of the size of a list page; prints both and checks the targets.
#
#   bench/server/compare_nginx.sh [BUILD_DIR]        (default: build-server)
#
# Environment: LEVELS (100000 levels in the database), PHASE_SECONDS (10), CONNECTIONS (64), PHASES,
# SLOWLORIS (1000) and IDLE (5000) connections held open in the attack phase, SIDE_CONNECTIONS (16)
# searching for new words in the usearch phase,
# CLIENT_THREADS (4), SERVER_CPUS (0,1) and CLIENT_CPUS (2-5): with 4 processors or more, both
# servers are pinned to SERVER_CPUS and the load to CLIENT_CPUS, so that they do not share cores.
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
server_cpus=${SERVER_CPUS:-0,1}
client_cpus=${CLIENT_CPUS:-2-5}

if [ ! -x "$server" ] || [ ! -x "$load" ]; then
  echo "build first: cmake --build $build --target korbo-levels korbo_levels_load" >&2
  exit 2
fi
nginx_bin=$(command -v nginx || echo /usr/sbin/nginx)
[ -x "$nginx_bin" ] || { echo "nginx is missing; run scripts/setup" >&2; exit 2; }

work=$(mktemp -d /tmp/korbo-levels-bench-XXXXXX)
chmod 755 "$work"
server_pid=""
nginx_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then kill -TERM "$server_pid" 2>/dev/null || true; wait "$server_pid" 2>/dev/null || true; fi
  if [ -n "$nginx_pid" ]; then kill -QUIT "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

pin_server=()
pin_client=()
if [ "$(nproc)" -ge 4 ]; then
  pin_server=(taskset -c "$server_cpus")
  pin_client=(taskset -c "$client_cpus")
fi

echo "machine: $(nproc) processors, $(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2 | sed 's/^ *//')"
if [ ${#pin_server[@]} -gt 0 ]; then
  echo "servers pinned to processors $server_cpus, load generator to $client_cpus"
else
  echo "no pinning: servers and load generator share the processors"
fi
echo "$connections kept-alive connections, $client_threads client threads, $seconds s per phase"

# The levels are made in this run's own folder, from one seed, so that every run starts from the same
# levels and nothing is written outside the folder.
echo "populating $levels levels"
"$load" populate --db "$work/levels.db" --levels "$levels" >/dev/null

# The load comes from one address: the limits, the play window and the bound of connections per
# address are off so that every write is a write and the attack phase reaches the server; the bots'
# checks of the stored levels are off, so that they take no processor from the paths measured.
"${pin_server[@]}" "$server" --db "$work/levels.db" --listen 127.0.0.1:0 --threads 128 \
  --upload-limit 0 --rating-limit 0 --play-limit 0 --play-window 0 --connections-per-client 100000 \
  --check-threads 0 --log "$work/requests.log" \
  >"$work/server.out" 2>"$work/server.err" &
server_pid=$!
for _ in $(seq 600); do
  grep -q "listening on" "$work/server.out" 2>/dev/null && break
  kill -0 "$server_pid" 2>/dev/null || { cat "$work/server.err" >&2; exit 1; }
  sleep 0.1
done
port=$(sed -n 's/.*listening on 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$work/server.out")
[ -n "$port" ] || { echo "korbo-levels did not start" >&2; cat "$work/server.err" >&2; exit 1; }

# nginx serves the first list page, byte for byte, as a static file.
mkdir -p "$work/www" "$work/nginx-tmp"
"$load" sample --port "$port" >"$work/www/page.txt"
chmod 644 "$work/www/page.txt"
chmod 755 "$work/www"
page_bytes=$(wc -c <"$work/www/page.txt")
nginx_port=$("$load" free-port)
workers=$(echo "$server_cpus" | tr ',' '\n' | wc -l)
[ ${#pin_server[@]} -gt 0 ] || workers=auto
cat >"$work/nginx.conf" <<CONF
worker_processes $workers;
pid $work/nginx.pid;
error_log $work/nginx-error.log;
events { worker_connections 4096; }
http {
  access_log $work/nginx-access.log;
  client_body_temp_path $work/nginx-tmp;
  proxy_temp_path $work/nginx-tmp;
  fastcgi_temp_path $work/nginx-tmp;
  uwsgi_temp_path $work/nginx-tmp;
  scgi_temp_path $work/nginx-tmp;
  keepalive_requests 1000000;
  keepalive_timeout 65;
  default_type text/plain;
  server {
    listen 127.0.0.1:$nginx_port;
    location / { root $work/www; }
  }
}
CONF
"${pin_server[@]}" "$nginx_bin" -e "$work/nginx-error.log" -c "$work/nginx.conf" -p "$work" -g 'daemon off;' \
  2>"$work/nginx.stderr" &
nginx_pid=$!
for _ in $(seq 50); do
  "$load" run --port "$nginx_port" --phases static --seconds 0.6 --connections 1 --threads 1 --label probe \
    --static-path /page.txt 2>/dev/null | grep -q "^RESULT probe static static [1-9]" && break
  sleep 0.1
done
echo "list page reply: $page_bytes bytes of body; nginx serves the same bytes as /page.txt"
echo

results=$work/results.txt
"${pin_client[@]}" "$load" run --port "$nginx_port" --phases static --seconds "$seconds" --connections "$connections" \
  --threads "$client_threads" --label nginx --static-path /page.txt | tee -a "$results" | grep -v '^RESULT'
"${pin_client[@]}" "$load" run --port "$port" --levels "$levels" --seconds "$seconds" --connections "$connections" \
  --threads "$client_threads" --phases "${PHASES:-list,download,search,play,rating,upload,mixed,listplay,usearch,attack}" \
  --slowloris "${SLOWLORIS:-1000}" --idle "${IDLE:-5000}" --side-connections "${SIDE_CONNECTIONS:-16}" | tee -a "$results" \
  | grep -v '^RESULT' | tail -n +2
if command -v wrk >/dev/null; then
  echo
  echo "wrk on nginx, for reference:"
  "${pin_client[@]}" wrk -t"$client_threads" -c"$connections" -d"${seconds}s" "http://127.0.0.1:$nginx_port/page.txt" \
    | grep -E "Requests/sec|Latency"
fi

echo
echo "requests logged by korbo-levels: $(wc -l <"$work/requests.log")"
rate() { awk -v s="$1" -v p="$2" -v k="$3" '$1=="RESULT" && $2==s && $3==p && $4==k {print $5}' "$results"; }
p99() { awk -v s="$1" -v p="$2" -v k="$3" '$1=="RESULT" && $2==s && $3==p && $4==k {print $6}' "$results"; }
failed=0
check() {  # description, condition for awk
  if awk "BEGIN { exit !($2) }"; then echo "PASS  $1"; else echo "FAIL  $1"; failed=1; fi
}
nginx_rate=$(rate nginx static static)
list_rate=$(rate korbo-levels list list)
check "list page: $list_rate/s >= 0.8 of nginx's $nginx_rate/s" "$list_rate >= 0.8 * $nginx_rate"
check "list page p99 $(p99 korbo-levels list list) ms < 5 ms" "$(p99 korbo-levels list list) < 5"
check "download p99 $(p99 korbo-levels download download) ms < 5 ms" "$(p99 korbo-levels download download) < 5"
for kind in play rating; do
  check "$kind: $(rate korbo-levels $kind $kind)/s >= 20000/s" "$(rate korbo-levels $kind $kind) >= 20000"
  check "$kind p99 $(p99 korbo-levels $kind $kind) ms < 10 ms" "$(p99 korbo-levels $kind $kind) < 10"
done
check "upload: $(rate korbo-levels upload upload)/s >= 10000/s" "$(rate korbo-levels upload upload) >= 10000"
if [ -n "$(rate korbo-levels attack list)" ]; then
  check "list page p99 $(p99 korbo-levels attack list) ms < 10 ms beside ${SLOWLORIS:-1000} slow and ${IDLE:-5000} idle connections" \
    "$(p99 korbo-levels attack list) < 10"
fi
if [ -n "$(rate korbo-levels usearch list)" ]; then
  check "list pages beside unique searches: $(rate korbo-levels usearch list)/s >= half of $(rate korbo-levels listplay list)/s without" \
    "$(rate korbo-levels usearch list) >= 0.5 * $(rate korbo-levels listplay list)"
  check "list page p99 beside unique searches $(p99 korbo-levels usearch list) ms < 5 ms" "$(p99 korbo-levels usearch list) < 5"
fi
errors=$(awk '$1=="RESULT" {e += $7} END {print e + 0}' "$results")
check "no failed or refused request ($errors)" "$errors == 0"
exit $failed
