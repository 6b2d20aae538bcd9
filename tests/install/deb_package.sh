#!/usr/bin/env bash
# The built packages: they hold no file in common, nothing of the build tree, and the host
# extracted from qorda_*.deb runs the demo from where it lies.
source "$(dirname "$0")/common.sh"
runtime=$(ls "$package_build"/packages/qorda_*.deb)
dev=$(ls "$package_build"/packages/qorda-dev_*.deb)

# Side by side: no path in both (folders aside).
common=$(comm -12 <(dpkg-deb --fsys-tarfile "$runtime" | tar -t | grep -v '/$' | sort) \
                  <(dpkg-deb --fsys-tarfile "$dev" | tar -t | grep -v '/$' | sort))
[ -z "$common" ] || fail "files in both packages: $common"
[ "$(dpkg-deb -f "$dev" Depends)" = "qorda (= $(dpkg-deb -f "$runtime" Version))" ] ||
    fail "qorda-dev depends on '$(dpkg-deb -f "$dev" Depends)'"

root=$work/root
dpkg-deb -x "$runtime" "$root"
dpkg-deb -x "$dev" "$root"
if grep -rlF "$source_dir" "$root"; then fail "build-tree paths in the files above"; fi

# The build tree out of reach: the extracted host must find its plug-in beside itself only.
host=$root/usr/bin/qorda-host
(cd "$work" && "$host" init-db --db demo.db >/dev/null && "$host" demo --db demo.db --out out \
    >"$work/demo.txt")
for firm in morvelo lavrina quintavela nodim polvaris; do
    [ -s "$work/out/espelho_$firm.prn" ] || fail "the demo printed no $firm mirror"
done
head -c 5 "$work/out/ven119.pdf" | grep -q '%PDF-' || fail "the demo wrote no price tables PDF"
grep -q '^Banco de dados: demo.db' "$work/demo.txt" || fail "no summary: $(cat "$work/demo.txt")"
echo "the extracted package ran the demo: $(ls "$work/out" | wc -l) files"
