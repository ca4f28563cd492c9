#!/bin/sh
# Runs a test program in a network of its own, with only a loopback: the game
# copies a test starts bind fixed ports (every copy probes the same UDP port at
# start), so tests in networks of their own can run side by side.
# As root the network alone is enough; anyone else needs a user namespace too.
# The loopback is the network's only one, with 127.0.0.1 alone, as on a machine
# without a network: everything the game looks up must be found there too.
if [ "$(id -u)" -eq 0 ]; then
    namespaces="--net"
else
    namespaces="--user --map-root-user --net"
fi
exec unshare $namespaces /bin/sh -c 'PATH=$PATH:/usr/sbin:/sbin; ip link set lo up && exec "$@"' own_network "$@"
