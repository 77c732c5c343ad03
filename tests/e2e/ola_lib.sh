# OLA's olad as an outside Art-Net node for the end-to-end scenarios. Source it after lib.sh and after
# e2e_init, then call ola_start. scripts/ola-setup installs the package with its service kept from
# starting; a machine without olad, or without the unprivileged user it runs as, skips the scenario.
#
# olad runs in a named network namespace of its own (lvola), joined to the scenario's by a veth pair:
# the scenario's side is 198.51.100.1/24 (lv-test), olad's 198.51.100.2/24 (lv-ola). Its configuration
# folder is a fresh one under a private temporary folder, every plugin but Art-Net and Dummy disabled
# there, and it runs as the system user "olad" (it refuses root), without its web server. OLA's own
# command-line tools talk to it over its RPC port on loopback, so they run in its namespace too (ola_run).
#
# The Dummy device's output port carries OLA's dummy RDM responders (a dimmer, a moving light, a sensor
# device, an ACK_TIMER device, ...). ola_start patches it and the Art-Net device's input port 0 to one OLA
# universe, so a controller on the veth pair reaches the responders with ArtTodRequest and ArtRdm.

E2E_OLA_NS=lvola
E2E_OLA_USER=${LUMIVANE_OLA_USER:-olad}
OLA_TOOL_IP=198.51.100.1
OLA_NODE_IP=198.51.100.2
OLA_BROADCAST=198.51.100.255
OLA_UNIVERSE=1
# The Art-Net plugin's Net and Sub-Net; its input port 0 then listens on Port-Address
# (net << 8) | (subnet << 4) | (OLA universe & 0x0F), found out from its ArtPollReply by ola_port_address.
OLA_ARTNET_NET=0
OLA_ARTNET_SUBNET=0

e2e_ola_dir=
e2e_olad_pid=
e2e_olad_child=

ola_require() {
  local tool
  for tool in olad ola_patch ola_dev_info ola_rdm_discover ola_rdm_get; do
    command -v "$tool" >/dev/null || { echo "skipped: $tool is not installed (scripts/ola-setup installs OLA)" >&2; exit 77; }
  done
  id -u "$E2E_OLA_USER" >/dev/null 2>&1 ||
    { echo "skipped: no user $E2E_OLA_USER to run olad as (scripts/ola-setup makes it)" >&2; exit 77; }
  command -v setpriv >/dev/null || { echo "skipped: setpriv is missing" >&2; exit 77; }
}

# Runs an OLA command-line tool in olad's namespace.
ola_run() { nsenter "--net=/run/netns/$E2E_OLA_NS" timeout -k 2 20 "$@"; }

# Every plugin whose configuration file olad writes on a first start. All but Art-Net and Dummy are
# disabled here before it starts; ola_check_plugins fails a scenario if olad knows one more.
E2E_OLA_PLUGINS=(e131 espnet ftdidmx gpio karate kinet milinst opendmx openpixelcontrol osc pathport renard
  sandnet shownet spi stageprofi uartdmx usbdmx usbserial)

ola_write_config() {
  local dir=$1 plugin
  for plugin in "${E2E_OLA_PLUGINS[@]}"; do echo "enabled = false" >"$dir/ola-$plugin.conf"; done
  cat >"$dir/ola-artnet.conf" <<EOF
always_broadcast = false
enabled = true
ip = $OLA_NODE_IP
long_name = OLA peer of the LUMIVANE tests
net = $OLA_ARTNET_NET
output_ports = 4
short_name = OLA peer
subnet = $OLA_ARTNET_SUBNET
use_limited_broadcast = false
use_loopback = false
EOF
  cat >"$dir/ola-dummy.conf" <<EOF
ack_timer_count = 1
advanced_dimmer_count = 1
dimmer_count = 1
dimmer_subdevice_count = 4
dummy_device_count = 1
enabled = true
moving_light_count = 1
network_device_count = 1
sensor_device_count = 1
EOF
  echo "instance-name = LUMIVANE test peer" >"$dir/ola-server.conf"
}

# A plugin olad enabled that the harness did not disable means the package grew one: fail rather than
# run it.
ola_check_plugins() {
  local f name
  for f in "$e2e_ola_dir"/cfg/ola-*.conf; do
    name=$(basename "$f" .conf)
    name=${name#ola-}
    case $name in artnet | dummy | server | port | universe) continue ;; esac
    if grep -qx 'enabled = true' "$f"; then
      fail "olad enabled its plugin '$name', which the harness does not know; add it to E2E_OLA_PLUGINS"
    fi
  done
}

ola_make_link() {
  ip netns add "$E2E_OLA_NS" || fail "cannot make olad's network namespace"
  ip link add lv-test type veth peer name lv-ola || fail "cannot make a veth pair for olad"
  ip link set lv-ola netns "$E2E_OLA_NS"
  ip addr add "$OLA_TOOL_IP/24" brd + dev lv-test
  ip link set lv-test up
  ip -n "$E2E_OLA_NS" link set lo up
  ip -n "$E2E_OLA_NS" addr add "$OLA_NODE_IP/24" brd + dev lv-ola
  ip -n "$E2E_OLA_NS" link set lv-ola up
}

# The device number ola_dev_info gives the device whose line matches $1.
ola_device_id() {
  ola_run ola_dev_info 2>/dev/null | sed -nE "s/^Device ([0-9]+): $1.*/\1/p" | head -n 1
}

olad_alive() { kill -0 "$e2e_olad_pid" 2>/dev/null; }

ola_ready() {
  olad_alive || fail "olad exited before it was ready"
  [[ -n $(ola_device_id 'Dummy Device') && -n $(ola_device_id 'ArtNet') ]]
}

ola_start() {
  ola_require
  ola_make_link
  # A folder the unprivileged user can reach: the scenario's own work folder is root's alone.
  e2e_ola_dir=$(mktemp -d /tmp/lumivane-olad.XXXXXX)
  chmod 755 "$e2e_ola_dir"
  mkdir "$e2e_ola_dir/cfg"
  ola_write_config "$e2e_ola_dir/cfg"
  chown -R "$E2E_OLA_USER" "$e2e_ola_dir/cfg"
  nsenter "--net=/run/netns/$E2E_OLA_NS" setpriv --reuid="$E2E_OLA_USER" --regid="$(id -g "$E2E_OLA_USER")" \
    --clear-groups env -i HOME="$e2e_ola_dir/cfg" PATH=/usr/bin:/bin \
    timeout -k 5 280 olad --config-dir "$e2e_ola_dir/cfg" --no-http --no-register-with-dns-sd --log-level 3 \
    >"$e2e_work/olad.out" 2>"$e2e_work/olad.err" &
  e2e_olad_pid=$!
  wait_for 20 ola_ready || fail "olad showed no Dummy and ArtNet devices within 20 s"
  # olad itself, under the timeout that started it: stopped by its own pid, so that it cannot outlive a
  # timeout killed before it.
  e2e_olad_child=$(pgrep -P "$e2e_olad_pid" -x olad) || fail "no olad under its timeout"
  ola_check_plugins
  local dummy artnet
  dummy=$(ola_device_id 'Dummy Device')
  artnet=$(ola_device_id 'ArtNet')
  ola_run ola_patch -d "$dummy" -p 0 -u "$OLA_UNIVERSE" >/dev/null || fail "ola_patch of the dummy output failed"
  ola_run ola_patch -d "$artnet" -p 0 -i -u "$OLA_UNIVERSE" >/dev/null ||
    fail "ola_patch of the Art-Net input failed"
}

# OLA's own discovery of the dummy responders: one UID a line, sorted.
ola_uids() {
  ola_run ola_rdm_discover -u "$OLA_UNIVERSE" --full 2>/dev/null | grep -E '^[0-9a-fA-F]{4}:[0-9a-fA-F]{8}$' | sort
}

ola_stop() {
  [[ -z $e2e_olad_child ]] || e2e_stop_pid "$e2e_olad_child"
  [[ -z $e2e_olad_pid ]] || e2e_stop_pid "$e2e_olad_pid"
  e2e_olad_child= e2e_olad_pid=
}

ola_cleanup() {
  ola_stop
  ip netns del "$E2E_OLA_NS" 2>/dev/null || true
  [[ -n $e2e_ola_dir && -d $e2e_ola_dir ]] && rm -rf "$e2e_ola_dir"
  e2e_cleanup
}
trap ola_cleanup EXIT
