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
