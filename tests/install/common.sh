# Shared by the install tests: the package build, a scratch folder removed however the test ends.
set -euo pipefail
source_dir=$1
package_build=${QORDA_PACKAGE_BUILD:-}
if [ -z "$package_build" ] || [ ! -d "$package_build/packages" ]; then
    echo "no package build (run scripts/package and set QORDA_PACKAGE_BUILD)"
    if [ "${QORDA_REQUIRE_PEERS:-0}" = 1 ]; then exit 1; fi
    exit 77
fi
# The sanitizer runtime of the test build must not leak into the Release binaries under test.
unset LD_PRELOAD ASAN_OPTIONS UBSAN_OPTIONS
work=$(mktemp -d "${TMPDIR:-/tmp}/qorda-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
arch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# The first invoice of company 1 (Morvelo's demo company) in invoice-number order.
first_invoice() {
    "$1" sql --db "$2" "select min(sequencial_nota_saida) N from qorda_ven.nota_saida where \
codigo_empresa = 1" | sed -n 2p
}
