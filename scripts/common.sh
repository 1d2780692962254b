# Sourced by the other scripts.

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Qt's tools expect UTF-8.
[[ $(locale charmap 2>/dev/null) == UTF-8 ]] || export LC_ALL=C.UTF-8

# Chromium refuses to start as root with its sandbox on.
((EUID != 0)) || export QTWEBENGINE_DISABLE_SANDBOX=1

# build PRESET [TARGET...]: installs what is missing, then builds the targets, or everything.
build() {
    local preset=$1
    shift
    "$root/scripts/setup"
    [[ -f $root/build/$preset/build.ninja ]] || cmake -S "$root" --preset "$preset"
    cmake --build "$root/build/$preset" ${1:+--target "$@"}
}

# build_into LOG PRESET [TARGET...]: builds as `build` does, with all its output in LOG, and shows only how far
# it has come: ninja's count of steps, as one line that moves on a terminal, else a line at each tenth.
build_into() {
    local log=$1
    shift
    build "$@" 2>&1 | tee "$log" | {
        local line shown=-1 percent
        while IFS= read -r line; do
            [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]] || continue
            percent=$((BASH_REMATCH[1] * 100 / BASH_REMATCH[2]))
            if [[ -t 1 ]]; then
                printf '\r  %s of %s steps (%s%%)' "${BASH_REMATCH[1]}" "${BASH_REMATCH[2]}" "$percent"
            elif ((percent / 10 > shown)); then
                shown=$((percent / 10))
                echo "  $percent% (${BASH_REMATCH[1]} of ${BASH_REMATCH[2]} steps)"
            fi
        done
        [[ ! -t 1 ]] || echo
    }
}

# Runs a command on a virtual screen, where Mesa draws everything that a real one would. The screen's size is
# virtual_screen's, when that is set.
on_virtual_screen() {
    env -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb QTWEBENGINE_CHROMIUM_FLAGS=--disable-background-networking \
        xvfb-run --auto-servernum --server-args="-screen 0 ${virtual_screen:-1600x1200}x24 -noreset" "$@"
}

# start_race_server FOLDER [OPTION...]: starts the race server that lies in that folder, sets server_url once
# it listens, and stops it when the script ends. Fails with the server's own complaint when it cannot listen.
start_race_server() {
    local folder=$1 line=
    shift
    coproc RACE_SERVER { exec "$folder/race-server" "$@" 2>&1; }
    trap "kill $RACE_SERVER_PID 2>/dev/null || true" EXIT
    read -r line <&"${RACE_SERVER[0]}" || true
    if [[ $line != "Listening on "* ]]; then
        wait "$RACE_SERVER_PID" 2>/dev/null || true
        echo "$line" >&2
        return 1
    fi
    server_url=${line##* }
}
