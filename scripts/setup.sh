#!/usr/bin/env bash
# Installs what building, running and testing Kavinora need; safe to run again.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    build-essential clang cmake pkg-config git curl
    postgresql-15 postgresql-contrib libpq-dev
    libboost1.81-dev libsodium-dev nlohmann-json3-dev libfmt-dev libssl-dev libbrotli-dev
    libgtest-dev googletest
    libgtk-4-dev libwebkitgtk-6.0-dev libgl1-mesa-dri bubblewrap
    nodejs npm chromium xvfb xauth wrk
)

missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
# A newer Node from outside Debian's archive may already provide node and npm.
if command -v node >/dev/null && command -v npm >/dev/null; then
    filtered=()
    for p in "${missing[@]}"; do
        [[ "$p" == nodejs || "$p" == npm ]] || filtered+=("$p")
    done
    missing=("${filtered[@]}")
fi
if ((${#missing[@]})); then
    echo "setup: installing ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

# PostgreSQL refuses to run as root: the private cluster runs as this user.
if ! id kavinora-pg >/dev/null 2>&1; then
    useradd --system --no-create-home --shell /usr/sbin/nologin kavinora-pg
fi

if [[ ! -d node_modules || package.json -nt node_modules/.package-lock.json ]]; then
    npm install --no-audit --no-fund --loglevel=error
fi
