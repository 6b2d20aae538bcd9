# A private CUPS scheduler for the printing tests; sourced by scripts/test.
#
#   cups_peer_start   starts cupsd in a fresh temporary folder, listening only on a Unix socket
#                     there, with the queues below, and exports
#                       CUPS_SERVER           the socket (libcups and the lp tools use it)
#                       QORDA_TEST_CUPS_DIR   the folder; devices/QUEUE.out receives each job
#   cups_peer_stop    stops it and removes the folder (safe to call twice)
#
# Queues (each writes what it receives to devices/QUEUE.out):
#   matricial   raw: the bytes go to the device untouched (the dot-matrix ESC/P stream)
#   escritorio  takes PDF documents as they are (the office printer)
#   padrao      raw, the default queue
#   parada      raw, disabled (holds any job it is given)
#   recusa      raw, rejecting jobs

_cups_peer_pid=""
_cups_peer_dir=""

# A minimal PPD whose filters copy the document to the device as it is (gziptoany passes an
# uncompressed file through). A queue with no filter at all writes nothing to a file device.
_cups_peer_ppd() { # NAME MIME-TYPE...
    local name=$1
    shift
    cat <<PPD
*PPD-Adobe: "4.3"
*FormatVersion: "4.3"
*FileVersion: "1.0"
*LanguageVersion: English
*LanguageEncoding: ISOLatin1
*PCFileName: "QORDA.PPD"
*Manufacturer: "Qorda"
*Product: "(${name})"
*ModelName: "Qorda ${name}"
*ShortNickName: "Qorda ${name}"
*NickName: "Qorda ${name}"
*PSVersion: "(3010.000) 0"
*LanguageLevel: "3"
*ColorDevice: False
*DefaultColorSpace: Gray
*FileSystem: False
*Throughput: "1"
*LandscapeOrientation: Plus90
*TTRasterizer: Type42
PPD
    local type
    for type in "$@"; do
        echo "*cupsFilter: \"${type} 0 gziptoany\""
    done
    cat <<PPD
*OpenUI *PageSize: PickOne
*OrderDependency: 10 AnySetup *PageSize
*DefaultPageSize: A4
*PageSize A4: "<</PageSize[595 842]>>setpagedevice"
*CloseUI: *PageSize
*DefaultPageRegion: A4
*DefaultImageableArea: A4
*ImageableArea A4: "0 0 595 842"
*DefaultPaperDimension: A4
*PaperDimension A4: "595 842"
PPD
}

_cups_peer_queue() { # NAME PPD
    local name=$1 ppd=$2
    # lpadmin warns on every call that PPD files are deprecated: keep its words for a failure.
    if ! lpadmin -p "$name" -v "file://${_cups_peer_dir}/devices/${name}.out" -P "$ppd" -E \
        2>"${_cups_peer_dir}/log/lpadmin.err"; then
        cat "${_cups_peer_dir}/log/lpadmin.err" >&2
        return 1
    fi
}

cups_peer_start() {
    _cups_peer_dir=$(mktemp -d /tmp/qorda-cups.XXXXXX)
    # Filters run as lp: they must reach the spool files below.
    chmod 711 "$_cups_peer_dir"
    local d=$_cups_peer_dir
    mkdir -p "$d/conf/ppd" "$d/spool/tmp" "$d/cache" "$d/state" "$d/log" "$d/devices" "$d/ppd"
    cat >"$d/conf/cups-files.conf" <<CONF
ServerRoot $d/conf
RequestRoot $d/spool
TempDir $d/spool/tmp
CacheDir $d/cache
StateDir $d/state
AccessLog $d/log/access_log
ErrorLog $d/log/error_log
PageLog $d/log/page_log
FileDevice Yes
User lp
Group lp
SystemGroup root
CONF
    cat >"$d/conf/cupsd.conf" <<CONF
Listen $d/cups.sock
Browsing No
BrowseLocalProtocols none
WebInterface No
LogLevel warn
DefaultAuthType None
MaxJobs 0
PreserveJobHistory No
<Location />
  Order allow,deny
  Allow all
</Location>
CONF
    export CUPS_SERVER="$d/cups.sock"
    export QORDA_TEST_CUPS_DIR="$d"
    cupsd -f -c "$d/conf/cupsd.conf" -s "$d/conf/cups-files.conf" >"$d/log/cupsd.out" 2>&1 &
    _cups_peer_pid=$!

    # lpstat -r exits 0 whether or not a scheduler answers: read what it says.
    local tries=0
    until lpstat -r 2>/dev/null | grep -q "is running"; do
        tries=$((tries + 1))
        if ((tries > 100)) || ! kill -0 "$_cups_peer_pid" 2>/dev/null; then
            echo "cups peer: cupsd did not start; its log:" >&2
            cat "$d/log/cupsd.out" "$d/log/error_log" >&2 2>/dev/null || true
            cups_peer_stop
            return 1
        fi
        sleep 0.1
    done

    _cups_peer_ppd raw application/vnd.cups-raw >"$d/ppd/raw.ppd"
    _cups_peer_ppd pdf application/pdf >"$d/ppd/pdf.ppd"
    local queue
    for queue in matricial padrao parada recusa; do
        _cups_peer_queue "$queue" "$d/ppd/raw.ppd" || { cups_peer_stop; return 1; }
    done
    _cups_peer_queue escritorio "$d/ppd/pdf.ppd" || { cups_peer_stop; return 1; }
    lpadmin -d padrao && cupsdisable parada && cupsreject recusa || { cups_peer_stop; return 1; }
    echo "cups peer: cupsd on $CUPS_SERVER (queues matricial, escritorio, padrao, parada, recusa)"
}

cups_peer_stop() {
    if [ -n "$_cups_peer_pid" ]; then
        kill "$_cups_peer_pid" 2>/dev/null || true
        wait "$_cups_peer_pid" 2>/dev/null || true
        _cups_peer_pid=""
    fi
    if [ -n "$_cups_peer_dir" ]; then
        rm -rf "$_cups_peer_dir"
        _cups_peer_dir=""
    fi
}
