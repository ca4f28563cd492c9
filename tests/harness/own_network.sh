#!/bin/sh
# Runs a test program in a network of its own, with only a loopback: the game
# copies a test starts bind fixed ports (every copy probes the same UDP port at
# start), so tests in networks of their own can run side by side.
# As root the network alone is enough; anyone else needs a user namespace too.
# The loopback gets a second address: name lookups that ask for addresses of
# the kinds the machine has configured (the master-server connection does)
# find none where 127.0.0.1 is the only one.
if [ "$(id -u)" -eq 0 ]; then
    namespaces="--net"
else
    namespaces="--user --map-root-user --net"
fi
exec unshare $namespaces /bin/sh -c 'PATH=$PATH:/usr/sbin:/sbin; ip link set lo up && ip addr add 127.0.0.2/8 dev lo && exec "$@"' own_network "$@"
