#!/usr/bin/env bash
# Installs the build into a temporary DESTDIR and checks what lands there:
# programs, udev rule, manual pages, completion, desktop entries, icon,
# metainfo and the example files.
#   install_check.sh BUILD_DIR BINDIR DATADIR MANDIR DOCDIR SYSCONFDIR UDEVDIR
set -uo pipefail
build=$1 bindir=$2 datadir=$3 mandir=$4 docdir=$5 sysconfdir=$6 udev_dir=$7
root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

DESTDIR="$root" cmake --install "$build" >/dev/null || { echo "FAIL: cmake --install" >&2; exit 1; }

for tool in korvo korvoctl korvo-devsim; do
  [ -x "$root$bindir/$tool" ] || fail "$tool not installed in $bindir"
  page="$root$mandir/man1/$tool.1"
  if [ -s "$page" ]; then
    grep -q '^\.TH ' "$page" || fail "$tool.1 is not a manual page"
    grep -q '^\.SH DESCRIPTION' "$page" || fail "$tool.1 has no description"
  else
    fail "no manual page for $tool"
  fi
done
"$root$bindir/korvoctl" --help >/dev/null || fail "installed korvoctl --help"

rule="$root$udev_dir/rules.d/70-korvo.rules"
if [ -f "$rule" ]; then
  grep -q 'idVendor}=="3a5c".*idProduct}=="0042".*uaccess' "$rule" || fail "udev rule lacks the main identity"
  grep -q 'idVendor}=="0c9d".*idProduct}=="5b21".*uaccess' "$rule" || fail "udev rule lacks the alternative identity"
else
  fail "udev rule not at $udev_dir/rules.d"
fi

desktop="$root$datadir/applications/org.korvo.Korvo.desktop"
autostart="$root$sysconfdir/xdg/autostart/korvo-tray.desktop"
for entry in "$desktop" "$autostart"; do
  if [ -f "$entry" ]; then
    desktop-file-validate "$entry" || fail "$(basename "$entry") does not validate"
  else
    fail "$entry missing"
  fi
done
grep -qx 'Exec=korvo --tray' "$autostart" 2>/dev/null || fail "autostart does not start korvo in the tray"
[ -s "$root$datadir/icons/hicolor/scalable/apps/korvo.svg" ] || fail "icon missing"

metainfo="$root$datadir/metainfo/org.korvo.Korvo.metainfo.xml"
if [ -f "$metainfo" ]; then
  appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
  for alias in 'usb:v3A5Cp0042d\*' 'usb:v0C9Dp5B21d\*'; do
    grep -q "<modalias>$alias</modalias>" "$metainfo" || fail "metainfo lacks modalias $alias"
  done
else
  fail "metainfo missing"
fi

# Completion: loaded by bash on its own, it offers every command the tool lists.
completion="$root$datadir/bash-completion/completions/korvoctl"
if [ -f "$completion" ]; then
  listed="$("$root$bindir/korvoctl" --help | sed -n '/^Commands:/,/^$/p' | awk 'NF > 1 {print $1}' | sort)"
  offered="$(bash -c 'source "$1"; COMP_WORDS=(korvoctl ""); COMP_CWORD=1; _korvoctl; printf "%s\n" "${COMPREPLY[@]}"' _ "$completion" | sort)"
  [ -n "$listed" ] || fail "korvoctl --help lists no commands"
  missing="$(comm -23 <(echo "$listed") <(echo "$offered"))"
  [ -z "$missing" ] || fail "completion does not offer: $missing"
  bash -c 'source "$1"; complete -p korvoctl' _ "$completion" >/dev/null || fail "completion not registered"
else
  fail "completion missing"
fi

# The README's example: the default profile set, encodable as it stands.
examples="$root$docdir/examples"
[ -f "$examples/DefaultMacro.mac" ] || fail "example macro missing"
if [ -f "$examples/DefaultScript.pof" ]; then
  "$root$bindir/korvoctl" encode "$examples/DefaultScript.pof" -o "$root/image.bin" >/dev/null \
    || fail "the example profile set does not encode"
  [ "$(stat -c %s "$root/image.bin" 2>/dev/null)" = 73728 ] || fail "the example's image is not 73,728 bytes"
else
  fail "example profile set missing"
fi
[ -f "$root$docdir/LICENSE" ] || fail "licence missing"

[ "$failures" -eq 0 ] && echo "install check passed"
exit $((failures > 0))
