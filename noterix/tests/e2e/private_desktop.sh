# Sourced after private_x.sh: openbox as the window manager and trayer as the
# notification area on the private X server, as a person's desktop has them.
# Sets wm_pid and tray_pid; the caller ends them.

# trayer's panel, where the icons are embedded.
tray_window() { xdotool search --onlyvisible --classname '^panel$' 2>/dev/null | head -n1; }

# find_icon: the test's window (among those its windows function lists) that
# lies inside the tray; sets icon and its ICON_ geometry, false while none.
find_icon() {
  local w
  eval "$(xdotool getwindowgeometry --shell "$(tray_window)" | sed 's/^/TRAY_/')"
  for w in $(windows); do
    eval "$(xdotool getwindowgeometry --shell "$w" | sed 's/^/ICON_/')"
    if ((ICON_X >= TRAY_X && ICON_X + ICON_WIDTH <= TRAY_X + TRAY_WIDTH &&
      ICON_Y >= TRAY_Y && ICON_Y + ICON_HEIGHT <= TRAY_Y + TRAY_HEIGHT)); then
      icon=$w
      return 0
    fi
  done
  return 1
}

start_private_desktop() {
  # A panel mapped while the window manager is still taking over the screen
  # may never be shown (seen on a loaded machine): wait for it to be ready.
  start_window_manager
  trayer --edge bottom --align right --widthtype pixel --width 120 --height 32 \
    --SetDockType false --transparent false >"$work/trayer.txt" 2>&1 &
  tray_pid=$!
  # Even so openbox, still settling in, may drop the panel's map request
  # (seen on a loaded machine, a start in three): the panel is made but never
  # shown. Asked again, it shows.
  next_map=$((SECONDS + 3))
  wait_for "trayer did not start" 30 panel_shown
}

panel_shown() {
  [[ -n $(tray_window) ]] && return 0
  if ((SECONDS >= next_map)); then
    local panel
    for panel in $(xdotool search --classname '^panel$' 2>/dev/null); do
      xdotool windowmap "$panel" 2>/dev/null || true
    done
    next_map=$((SECONDS + 3))
  fi
  return 1
}
