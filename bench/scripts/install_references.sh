#!/bin/sh
# The programs the window benchmark is compared with. Only the benchmark needs them,
# so they are not part of the project's set-up.
set -e
SUDO=
[ "$(id -u)" -eq 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
    featherpad mousepad libreoffice-writer xvfb xauth x11-utils
