#!/usr/bin/env bash
# Runs a test program as an ordinary administrator with the real polkit: in a mount namespace of
# its own, a private system bus at the standard address, polkitd on it, and a throwaway user in
# the sudo group whose password the test answers through polkit's text agent. Nothing of the
# machine's own users or buses is touched. Needs the super-user to set up; exits 77 (skipped)
# where the namespace cannot be made.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)

if [ "${REELKEEP_POLKIT_NAMESPACE:-}" != 1 ]; then
    if [ "$(id -u)" -ne 0 ] || ! unshare -m true 2>/dev/null; then
        echo "run-with-polkit: needs the super-user and mount namespaces; skipped" >&2
        exit 77
    fi
    REELKEEP_POLKIT_NAMESPACE=1 exec unshare -m "$0" "$@"
fi

work=$(mktemp -d "${TMPDIR:-/tmp}/reelkeep-polkit.XXXXXX")
chmod 755 "$work"
cleanup() {
    [ -n "${polkitd:-}" ] && kill "$polkitd" 2>/dev/null
    [ -f "$work/dbus.pid" ] && kill "$(cat "$work/dbus.pid")" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

mount --make-rprivate / && mount -t tmpfs tmpfs /run/dbus || exit 77

# The throwaway administrator, known only inside this namespace.
uid=4242
password=$(head -c 18 /dev/urandom | base64 | tr -d '/+=')
cp -p /etc/passwd /etc/shadow /etc/group "$work/"
echo "rkadmin:x:$uid:$uid:Reelkeep test administrator:$work/home:/bin/sh" >>"$work/passwd"
echo "rkadmin:$(openssl passwd -6 "$password"):19000:0:99999:7:::" >>"$work/shadow"
sed -i -E "s/^(sudo:[^:]*:[^:]*:)(.*)$/\1\2,rkadmin/; s/^(sudo:[^:]*:[^:]*:),/\1/" "$work/group"
echo "rkadmin:x:$uid:" >>"$work/group"
for file in passwd shadow group; do
    mount --bind "$work/$file" "/etc/$file" || exit 77
done
mkdir -p "$work/home"
chown "$uid:$uid" "$work/home"

dbus-daemon --config-file="$here/system-bus.conf" --fork --print-pid >"$work/dbus.pid" || exit 1
for _ in $(seq 50); do [ -S /run/dbus/system_bus_socket ] && break; sleep 0.1; done
/usr/lib/polkit-1/polkitd --no-debug >"$work/polkitd.log" 2>&1 &
polkitd=$!
for _ in $(seq 50); do
    dbus-send --system --print-reply --dest=org.freedesktop.DBus / org.freedesktop.DBus.NameHasOwner \
        string:org.freedesktop.PolicyKit1 2>/dev/null | grep -q true && break
    sleep 0.1
done

setpriv --reuid "$uid" --regid "$uid" --init-groups --reset-env \
    env REELKEEP_TEST_ADMIN_PASSWORD="$password" \
    REELKEEP_BUILD_DIR="${REELKEEP_BUILD_DIR:-}" REELKEEP_SOURCE_DIR="${REELKEEP_SOURCE_DIR:-}" \
    "$here/../run-isolated.sh" "$@"
status=$?
[ $status -ne 0 ] && cat "$work/polkitd.log" >&2
exit $status
