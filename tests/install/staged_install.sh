#!/usr/bin/env bash
# cmake --install into a staging folder; no build-tree path left; the minimal C host built with
# only the staged header and pkg-config file; its ESC/P bytes equal the staged qorda-host's.
source "$(dirname "$0")/common.sh"
stage=$work/stage
DESTDIR=$stage cmake --install "$package_build" --prefix /usr >/dev/null

[ -x "$stage/usr/bin/qorda-host" ] || fail "no usr/bin/qorda-host"
for f in qorda_plugin.so libqorda_platform.so; do
    [ -f "$stage/usr/lib/$arch/qorda/$f" ] || fail "no usr/lib/$arch/qorda/$f"
done
for f in usr/include/qorda/plugin.h "usr/lib/$arch/pkgconfig/qorda-plugin.pc" \
         "usr/lib/$arch/cmake/QordaPlugin/QordaPluginConfig.cmake" \
         usr/share/qorda/sql/schema/01_qorda.sql usr/share/qorda/sql/server/02_objects.sql; do
    [ -f "$stage/$f" ] || fail "no $f"
done
if grep -rlF "$source_dir" "$stage"; then fail "build-tree paths in the files above"; fi
for f in "$stage/usr/bin/qorda-host" "$stage/usr/lib/$arch/qorda/"*.so; do
    runpath=$(readelf -d "$f" | sed -n 's/.*R\(UN\)\?PATH.*\[\(.*\)\]/\2/p')
    case "$runpath" in '' | '$ORIGIN'*) ;; *) fail "$f: search path $runpath" ;; esac
done

# The example, built as an integrator builds it: nothing of this tree but its two files.
mkdir "$work/example"
cp "$source_dir/examples/minimal-host/minimal_host.c" "$source_dir/examples/minimal-host/Makefile" \
    "$work/example/"
export PKG_CONFIG_SYSROOT_DIR=$stage
export PKG_CONFIG_LIBDIR=$stage/usr/lib/$arch/pkgconfig:/usr/lib/$arch/pkgconfig:/usr/share/pkgconfig
make -s -C "$work/example" >/dev/null
unset PKG_CONFIG_SYSROOT_DIR PKG_CONFIG_LIBDIR

# The CMake package of the staged tree points at the staged module.
mkdir "$work/cmake"
cat >"$work/cmake/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.25)
project(find_qorda C)
find_package(QordaPlugin 0.1 REQUIRED)
file(WRITE ${CMAKE_BINARY_DIR}/plugin.txt "${QordaPlugin_PLUGIN}")
add_library(check OBJECT check.c)
target_link_libraries(check PRIVATE Qorda::plugin_headers)
CMAKE
printf '#include <qorda/plugin.h>\nuint32_t v = QORDA_PLUGIN_VERSION;\n' >"$work/cmake/check.c"
cmake -S "$work/cmake" -B "$work/cmake/build" -DCMAKE_PREFIX_PATH="$stage/usr" >/dev/null
cmake --build "$work/cmake/build" >/dev/null
[ "$(cat "$work/cmake/build/plugin.txt")" = "$stage/usr/lib/$arch/qorda/qorda_plugin.so" ] ||
    fail "QordaPlugin_PLUGIN is $(cat "$work/cmake/build/plugin.txt")"

host=$stage/usr/bin/qorda-host
"$host" init-db --db "$work/demo.db" >/dev/null
invoice=$(first_invoice "$host" "$work/demo.db")
[ -n "$invoice" ] || fail "no invoice of company 1 in the demo database"
"$work/example/minimal-host" "$work/demo.db" "$invoice" "$work/minimal.prn"
"$host" mirror morvelo --db "$work/demo.db" --invoices "$invoice" --output "$work/host.prn" \
    >/dev/null
[ -s "$work/host.prn" ] || fail "qorda-host printed nothing"
cmp "$work/minimal.prn" "$work/host.prn" || fail "the minimal host's bytes differ from qorda-host's"
echo "minimal host and qorda-host: $(stat -c %s "$work/host.prn") equal bytes (invoice $invoice)"
