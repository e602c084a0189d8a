# A session bus of the program's own, as a desktop session gives one: without it, libdbus
# autolaunches a bus where dbus-launch is installed, and that writes into the home folder.
# The bus activates no services and listens inside a folder of the test's.
#   write_session_bus_config CONFIG-FILE LISTEN-DIR
write_session_bus_config() {
    cat >"$1" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$2</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
}

# Runs a command on a session bus of its own with the accessibility bus on it, as on a desktop
# where a screen reader listens; returns the command's status. The bus launcher ends with the
# session bus; the command starts once the accessibility bus answers.
#   run_with_reader_bus [DBUS-RUN-SESSION-OPTION...] -- COMMAND [ARGS...]
reader_bus_launcher=/usr/libexec/at-spi-bus-launcher
run_with_reader_bus() {
    local options=()
    while [ $# -gt 0 ] && [ "$1" != -- ]; do options+=("$1"); shift; done
    shift
    dbus-run-session "${options[@]}" -- bash -c '"$0" --launch-immediately >/dev/null 2>&1 &
        for _ in $(seq 100); do
            dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
            sleep 0.1
        done
        exec "$@"' "$reader_bus_launcher" "$@"
}
