#!/usr/bin/env bash
# Installs whatever Korvath needs to build, run and test on Debian. Fast when nothing is missing.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
    # Building
    g++ cmake ninja-build pkgconf git clang-format
    # The engine's libraries
    libsfml-dev libopenal-dev libsndfile1-dev libphysfs-dev libstb-dev liblodepng-dev libglm-dev libepoxy-dev
    libwebkit2gtk-4.1-dev libgdk-pixbuf-2.0-dev libxcursor-dev libxrandr-dev
    # Running: OpenGL drivers, message boxes, links, the pages' fonts
    libgl1-mesa-dri x11-utils xdg-utils fonts-dejavu-core fonts-vollkorn
    # Packing the art
    librsvg2-dev
    # Tests and benchmarks
    libgtest-dev libgmock-dev libbenchmark-dev xvfb xdotool p7zip-full zip
)
squirrel_build_packages=(debian-archive-keyring patch xz-utils)
squirrel_suite=trixie
deps=$PWD/.deps

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

refresh_package_lists() {
    [ -n "${lists_are_fresh:-}" ] || as_root apt-get update -qq
    lists_are_fresh=yes
}

install_missing() {
    local package missing=()
    for package in "$@"; do
        [ "$(dpkg-query -W -f '${db:Status-Status}' "$package" 2>/dev/null)" = installed ] || missing+=("$package")
    done
    [ ${#missing[@]} -gt 0 ] || return 0
    echo "Installing ${missing[*]}"
    refresh_package_lists
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

# Downloads Debian's source package through a private apt state, so the machine's own is left as it is.
fetch_squirrel_source() {
    local work=$1 mirror
    mirror=$(apt-get indextargets --format '$(REPO_URI)' 'Origin: Debian' 'Label: Debian' | sed -n 1p)
    mkdir -p "$work"/{parts,lists/partial,cache/archives/partial}
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $mirror $squirrel_suite main" \
        >"$work/sources.list"
    local apt=(apt-get -qq -o "Dir::Etc::SourceList=$work/sources.list" -o "Dir::Etc::SourceParts=$work/parts"
        -o "Dir::State::Lists=$work/lists" -o "Dir::Cache=$work/cache" -o "APT::Sandbox::User=$(id -un)")
    "${apt[@]}" update
    (
        cd "$work"
        "${apt[@]}" source --download-only --tar-only squirrel3
        "${apt[@]}" source --download-only --diff-only squirrel3
    )
}

# Debian 12 has no Squirrel package, and Debian 13's binary needs a newer C library.
build_squirrel() {
    local work=$deps/download source=$deps/squirrel name
    echo "Building Squirrel into $deps"
    install_missing "${squirrel_build_packages[@]}"
    rm -rf "$deps"
    fetch_squirrel_source "$work"
    mkdir -p "$source"
    tar -xf "$work"/squirrel3_*.orig.tar.* -C "$source" --strip-components=1
    tar -xf "$work"/squirrel3_*.debian.tar.* -C "$source"
    while read -r name; do
        case $name in '' | '#'*) continue ;; esac
        patch -s -d "$source" -p1 <"$source/debian/patches/$name"
    done <"$source/debian/patches/series"
    cmake -S "$source" -B "$work/build" -G Ninja -Wno-dev --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS=-w -DCMAKE_INSTALL_PREFIX="$deps" -DINSTALL_LIB_DIR=lib \
        -DINSTALL_INC_DIR=include/squirrel3 -DDISABLE_STATIC= -DLONG_OUTPUT_NAMES= >/dev/null
    cmake --build "$work/build" --target install >/dev/null
    rm -rf "$work"

    # Written last: it is what marks the build as complete.
    mkdir -p "$deps/lib/pkgconfig"
    cat >"$deps/lib/pkgconfig/squirrel3.pc" <<'PC'
prefix=${pcfiledir}/../..
Name: squirrel3
Description: The Squirrel virtual machine and its standard library
Version: 3.1
Libs: -L${prefix}/lib -lsquirrel3 -lsqstdlib3
Cflags: -I${prefix}/include/squirrel3
PC
}

provide_squirrel() {
    if PKG_CONFIG_PATH=$deps/lib/pkgconfig pkg-config --exists squirrel3; then
        return
    fi
    refresh_package_lists
    if apt-cache show libsquirrel-dev >/dev/null 2>&1; then
        install_missing libsquirrel-dev
    else
        build_squirrel
    fi
}

install_missing "${packages[@]}"
provide_squirrel
