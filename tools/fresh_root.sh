#!/usr/bin/env bash
# Runs one of the README's commands as a newcomer would: on a fresh Debian 12
# (minbase with git), in a clone of what this checkout has committed, as root
# with a clean environment. Proves that ombrix.sh installs every package the
# command needs; run it whenever that list or the build's dependencies change.
#   tools/fresh_root.sh ROOT test            ./ombrix.sh test
#   tools/fresh_root.sh ROOT run [SECONDS]   ./ombrix.sh, ended with Ctrl+C
#                                            SECONDS (default 60) after the game starts
# ROOT is a new folder (about 4 GB); it stays for a look afterwards.
# Needs root and debootstrap; takes up to an hour.
set -euo pipefail
[ $# -ge 2 ] && [ "$2" = test -o "$2" = run ] || { sed -n '6,9p' "$0" >&2; exit 2; }
root=$(realpath -m "$1") command=$2 seconds=${3:-60}
checkout=$(cd "$(dirname "$0")/.." && pwd)
[ ! -e "$root" ] || { echo "$root exists already" >&2; exit 2; }

# The Debian mirror this machine's apt uses.
mirror=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/* 2>/dev/null | grep -v '^ *#' |
  grep -oE 'https?://[^ ]*/debian/?( |$)' | head -1 | tr -d ' ' || true)
debootstrap --variant=minbase --include=git,ca-certificates bookworm "$root" "${mirror:-http://deb.debian.org/debian}"
cp /etc/resolv.conf "$root/etc/resolv.conf"
# The names an installed Debian has in /etc/hosts and minbase leaves out.
printf '127.0.0.1\tlocalhost\n::1\tlocalhost ip6-localhost ip6-loopback\n' >"$root/etc/hosts"
git clone -q "$checkout" "$root/root/ombrix"
git -C "$root/root/ombrix" checkout -q --detach "$(git -C "$checkout" rev-parse HEAD)"

# What a running machine has mounted; slaves, so that unmounting them here
# leaves the machine's own mounts alone. Lazily: a server the command stopped
# as it ended may hold them a moment longer.
unmount() { for dir in run dev sys proc; do umount -R -l "$root/$dir" 2>/dev/null || true; done; }
trap unmount EXIT
mount -t proc proc "$root/proc"
mount --rbind /sys "$root/sys" && mount --make-rslave "$root/sys"
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
mount -t tmpfs tmpfs "$root/run"

start=$SECONDS
console=$root/console.txt
# In a session of its own, whose processes Ctrl+C reaches as in a console.
setsid chroot "$root" /usr/bin/env -i HOME=/root TERM="${TERM:-dumb}" \
  PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
  bash -c "cd /root/ombrix && ./ombrix.sh $([ "$command" = test ] && echo test)" > >(tee "$console") 2>&1 &
pid=$!
if [ "$command" = run ]; then
  log=$root/root/ombrix/build/game/Ombrix.log
  while kill -0 $pid 2>/dev/null && [ ! -e "$log" ]; do sleep 5; done
  kill -0 $pid 2>/dev/null && sleep "$seconds" && kill -0 $pid 2>/dev/null && running=still && kill -INT -- -$pid || true
fi
status=0
wait $pid || status=$?
echo "./ombrix.sh $command: exit status $status after $((SECONDS - start)) s"
if [ "$command" = run ]; then
  # The game connects to the double right after it shows its login window;
  # without the double it would show the server-down notice instead.
  grep -aq 'User 1 connected from' "$console" && echo "The game reached its login window." ||
    echo "The game did not reach its login window (see $log)."
  echo "The game was ${running:-no longer} running when Ctrl+C came."
fi
exit $status
