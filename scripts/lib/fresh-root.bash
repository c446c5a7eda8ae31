# A fresh minimal Debian root (debootstrap --variant=minbase SUITE) to run
# commands in, as on a newly installed machine: Debian 13 (trixie) unless
# FRESH_ROOT_SUITE names another, such as bookworm for Debian 12. Sourced by
# .ci/run and scripts/check-package-fresh, which define
#   prepare_work    on the host, before the root is made: puts what the root
#                   needs into "$work" (optional)
#   work_in_root    in the root's namespace with the root mounted at "$root";
#                   runs commands in it with in_root, timed with step
# and then call fresh_root_main "$@". Needs root on the host; installs
# debootstrap there if it is missing.
#
# The root runs in a mount and PID namespace of its own: /proc, /dev and /sys
# mounted into it, and every process started in it, end with the run whatever
# happens (failure, interruption); the host never sees those mounts, and the
# root's folder is removed from the host's side afterwards.
#
# The base system is kept as a tarball under /var/cache between runs, for at
# most a week and only for the same mirror; it holds nothing but the base
# system: whatever else a run needs, it installs in its own root.
#
# Debian's mirror is the one the host's apt uses (its deb822 .sources or
# one-line .list entries for the suite, or else for any Debian release: one
# mirror serves them all); FRESH_ROOT_MIRROR and FRESH_ROOT_SECURITY_MIRROR
# override it.

fresh_root_suite=${FRESH_ROOT_SUITE:-trixie}
[[ $fresh_root_suite =~ ^[a-z]+$ ]] || {
  echo "fresh root: FRESH_ROOT_SUITE must be a Debian suite name such as trixie" >&2
  exit 2
}
fresh_root_cache=/var/cache/desktop-programs-ci
fresh_root_base=$fresh_root_cache/$fresh_root_suite-minbase.tar
fresh_root_base_days=7
fresh_root_name=${fresh_root_name:-$(basename "$0")} # what its messages start with

say() { echo "$fresh_root_name: $*"; }
die() {
  echo "$fresh_root_name: $*" >&2
  exit 1
}

# --- on the host --------------------------------------------------------------

# Prints "URI SUITE" for every enabled binary source of the host's apt.
host_sources() {
  local file
  shopt -s nullglob
  for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
    [[ -f $file ]] || continue
    # deb [options] URI SUITE COMPONENT...
    sed -e 's/#.*//' -e 's/\[[^]]*\]//' "$file" | awk '$1 == "deb" && NF >= 3 { print $2, $3 }'
  done
  for file in /etc/apt/sources.list.d/*.sources; do
    # Stanzas of "Field: value" lines, separated by blank lines.
    awk '
      function flush() {
        if (types ~ /(^| )deb( |$)/ && tolower(enabled) != "no")
          for (u = 1; u <= nuris; u++) for (s = 1; s <= nsuites; s++) print uris[u], suites[s]
        types = ""; enabled = ""; nuris = 0; nsuites = 0
      }
      /^#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[A-Za-z-]+:/ {
        field = tolower(substr($1, 1, length($1) - 1)); $1 = ""; sub(/^ +/, "")
        if (field == "types") types = $0
        else if (field == "enabled") enabled = $0
        else if (field == "uris") nuris = split($0, uris, /[ \t]+/)
        else if (field == "suites") nsuites = split($0, suites, /[ \t]+/)
      }
      END { flush() }' "$file"
  done
}

# The first URI the host's apt uses for a suite matching the pattern.
mirror_for() {
  host_sources | awk -v pattern="$1" '$2 ~ pattern { sub(/\/+$/, "", $1); print $1; exit }'
}

# Installs the named Debian packages on this machine where missing.
install_packages() {
  local missing=() package
  for package in "$@"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
      missing+=("$package")
  done
  ((${#missing[@]})) || return 0
  say "installing ${missing[*]}"
  # Two roots made side by side may both find a tool missing: one apt at a
  # time, the other waits for it.
  (
    flock 9
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 update -qq
    DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 install -y -qq \
      --no-install-recommends "${missing[@]}" >/dev/null
  ) 9>>/var/lock/desktop-programs-host-apt.lock
}

fresh_root_on_host() {
  [[ $(id -u) -eq 0 ]] || die "run me as root: I make a Debian root with debootstrap"
  install_packages debootstrap debian-archive-keyring util-linux

  local suite=$fresh_root_suite
  local mirror=${FRESH_ROOT_MIRROR:-$(mirror_for "^($suite|stable)$")}
  local security=${FRESH_ROOT_SECURITY_MIRROR:-$(mirror_for "^($suite|stable)-security$")}
  # A host of another release names its own suites only; its mirror and
  # security mirror carry the other releases too.
  [[ -n $mirror ]] || mirror=$(mirror_for '^[a-z]+$')
  [[ -n $security ]] || security=$(mirror_for '^[a-z]+-security$')
  [[ -n $mirror ]] ||
    die "no Debian mirror in the host's apt sources; set FRESH_ROOT_MIRROR"
  say "Debian $suite from $mirror${security:+, security updates from $security}"

  mkdir -p /var/tmp
  work=$(mktemp -d "/var/tmp/$fresh_root_name.XXXXXX")
  inner=
  fresh_root_finish() {
    local status=$? init inits=()
    if [[ -n $inner ]] && kill -0 "$inner" 2>/dev/null; then
      # Interrupted: unshare ignores SIGTERM while it waits, and the root's
      # init would act on one only after its current command. Ending the init
      # ends every process of the namespace at once, and its mounts with it.
      read -ra inits < <(cat /proc/"$inner"/task/*/children 2>/dev/null) || true
      for init in "${inits[@]}"; do kill -KILL "$init" 2>/dev/null || true; done
      wait "$inner" 2>/dev/null || true
    fi
    # The mounts lived only in the root's namespace, which is gone with its
    # last process: from here the folder holds plain files only.
    rm -rf --one-file-system "$work"
    exit "$status"
  }
  trap fresh_root_finish EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM

  if declare -F prepare_work >/dev/null; then prepare_work; fi

  # A PID namespace too, so that nothing started in the root outlives it.
  unshare --mount --propagation private --pid --fork --kill-child --mount-proc \
    env FRESH_ROOT_MIRROR="$mirror" FRESH_ROOT_SECURITY_MIRROR="$security" \
    bash "$(realpath "$0")" --inside "$work" &
  inner=$!
  wait "$inner"
}

# --- in the namespace ---------------------------------------------------------

declare -a fresh_root_steps=() fresh_root_seconds=()

# step NAME COMMAND...: runs the command and notes how long it took; a step
# that fails ends the run, and the timings say where.
step() {
  local name=$1
  shift
  fresh_root_running=$name fresh_root_started=$SECONDS
  say "== $name"
  "$@"
  fresh_root_steps+=("$name")
  fresh_root_seconds+=($((SECONDS - fresh_root_started)))
  fresh_root_running=
  say "== $name: $(minutes "${fresh_root_seconds[-1]}")"
}
minutes() { printf '%d min %02d s' $(($1 / 60)) $(($1 % 60)); }
print_timings() {
  local i
  if [[ -n ${fresh_root_running:-} ]]; then
    fresh_root_steps+=("$fresh_root_running (failed)")
    fresh_root_seconds+=($((SECONDS - fresh_root_started)))
  fi
  ((${#fresh_root_steps[@]})) || return 0
  say "step durations:"
  for i in "${!fresh_root_steps[@]}"; do
    printf '%s:   %-48s %s\n' "$fresh_root_name" "${fresh_root_steps[$i]}" \
      "$(minutes "${fresh_root_seconds[$i]}")"
  done
}

cached_base_is_fresh() {
  [[ -f $fresh_root_base && -f $fresh_root_base.mirror ]] &&
    [[ $(cat "$fresh_root_base.mirror") == "$FRESH_ROOT_MIRROR" ]] &&
    [[ -n $(find "$fresh_root_base" -mtime -"$fresh_root_base_days") ]]
}

make_base() {
  if cached_base_is_fresh; then
    say "base system from $fresh_root_base"
    tar -xpf "$fresh_root_base" -C "$root"
    return
  fi
  debootstrap --variant=minbase "$fresh_root_suite" "$root" "$FRESH_ROOT_MIRROR" \
    >"$work/debootstrap.log" 2>&1 || {
    tail -n 30 "$work/debootstrap.log" >&2
    die "debootstrap failed"
  }
  # Only the base system is kept: no downloaded packages, no package lists.
  rm -rf "$root"/var/cache/apt/archives/*.deb "$root"/var/lib/apt/lists/*
  mkdir -p "$fresh_root_cache"
  tar -cpf "$fresh_root_base.new" -C "$root" . &&
    echo "$FRESH_ROOT_MIRROR" >"$fresh_root_base.mirror" &&
    mv "$fresh_root_base.new" "$fresh_root_base"
}

configure_root() {
  local suite=$fresh_root_suite
  {
    echo "deb $FRESH_ROOT_MIRROR $suite main"
    echo "deb $FRESH_ROOT_MIRROR $suite-updates main"
    if [[ -n $FRESH_ROOT_SECURITY_MIRROR ]]; then
      echo "deb $FRESH_ROOT_SECURITY_MIRROR $suite-security main"
    fi
  } >"$root/etc/apt/sources.list"
  cp -L /etc/resolv.conf "$root/etc/resolv.conf"
  # An apt proxy the host goes through, the root goes through too.
  apt-config dump | grep -Ei '^Acquire::[a-z]+::Proxy ' >"$root/etc/apt/apt.conf.d/01proxy" || true
}

mount_root() {
  # The root a mount point of its own, so that a program in it may make its
  # mounts private with mount("/", MS_REC | MS_PRIVATE) as on a real system.
  mount --bind "$root" "$root"
  mount -t proc proc "$root/proc"
  mount --rbind /dev "$root/dev"
  mount --rbind /sys "$root/sys"
  fresh_root_mounted=1
}

unmount_root() {
  [[ -n ${fresh_root_mounted:-} ]] || return 0
  local where
  for where in "$root/sys" "$root/dev" "$root/proc" "$root"; do
    umount -R "$where" 2>/dev/null || umount -lR "$where" || true
  done
  fresh_root_mounted=
}

# in_root COMMANDS: runs a bash command line in the root as someone logged in
# as root there would: a clean environment, working folder /src. Variables
# to pass go in front, e.g. in_root 'DISPLAY=:1 exec Noterix'.
in_root() {
  chroot "$root" /usr/bin/env -i HOME=/root \
    PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
    LANG=C.UTF-8 TERM=dumb CI="${CI:-}" bash -c "mkdir -p /src && cd /src && $1"
}

fresh_root_inside() {
  work=$1
  root=$work/root
  mkdir "$root"
  trap 'status=$?; unmount_root; print_timings; exit $status' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  step "base system (debootstrap, or the cached one)" make_base
  configure_root
  mount_root
  work_in_root
}

fresh_root_main() {
  if [[ ${1:-} == --inside ]]; then
    fresh_root_inside "$2"
  else
    fresh_root_on_host
  fi
}
