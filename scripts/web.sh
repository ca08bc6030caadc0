#!/bin/sh
# Installs what is missing, builds the browser version into build-web/, and
# serves it on this machine: open the address it prints in a browser.
#   scripts/web.sh [PORT]    a free port unless PORT is given
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh web
exec node src/host/web/serve.mjs build-web "$@"
