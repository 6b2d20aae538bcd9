/*
 * qorda/plugin.h -- the entry points of the Qorda plug-in, for the program that loads it.
 *
 * The plug-in is a shared module (qorda_plugin.so, in the folder `pkg-config --variable=plugindir
 * qorda-plugin` names). A host loads it with dlopen(), hands it its open database connection,
 * calls the feature entry points when its user asks for one, and releases it before unloading.
 * This header compiles as C99 and as C++; the plug-in's own sources include it, so the
 * declarations below are the ones the library is built with.
 *
 * Contract, step by step
 * ----------------------
 *  1. Load the module (dlopen, RTLD_NOW). Load-time set-up runs: the SOAP bindings register,
 *     the module-wide windows and the data module are created, the short date format becomes
 *     "dd/mm/yyyy". If the process has no Qt application yet, the library makes one; a host
 *     without a display sets QT_QPA_PLATFORM=offscreen before loading.
 *  2. Write the session hand-over rows on the connection (see below), then call DBSync with that
 *     connection wrapped in a QordaDbHandle. DBSync must come before any feature entry point and
 *     may be called again later to re-bind (with fresh hand-over rows).
 *  3. Call the feature entry points as often as the user asks.
 *  4. Call LibExit once, then dlclose(). After LibExit no entry point may be called.
 *  Every call comes from the one thread that runs the host's user interface (the thread of the
 *  Qt application); entry points must never be called concurrently.
 *
 * Session hand-over rows
 * ----------------------
 *  Before DBSync the host inserts, on the connection it hands over, one row per setting into
 *  QORDA.QORDA_SESSION (NAME, C_VALUE, N_VALUE): NAME is "*BDE*" followed by the setting's name,
 *  C_VALUE its value as text, N_VALUE the row's order (1, 2, ...):
 *      *BDE*SERVER NAME       the database file or server URI (never a password)
 *      *BDE*USER NAME         the user's login
 *      *BDE*LANGUAGE          1 Portuguese, 2 Spanish, 3 English (missing or not a number: 1)
 *      *BDE*DEFAULT COMPANY   the session's company code
 *  DBSync reads these rows and deletes them; they become the connection's parameters.
 *  The session company of the connection (QORDA.PKG_QORDA.SET_EMPRESA) is also the host's to
 *  set, as at login; a host that cannot run the system's SQL on its connection calls
 *  QordaSetSessionCompany after DBSync.
 *
 * Invoice selection (mirror invoices)
 * -----------------------------------
 *  Before a mirror-invoice entry point the host writes the internal numbers
 *  (SEQUENCIAL_NOTA_SAIDA) of the invoices to print into QORDA.CLAUSULA_IN as rows with
 *  CHAVE = 1 and NUMERO = the number. The run reads that set; it neither fills nor empties it.
 *
 * Ownership
 * ---------
 *  The connection stays the host's: DBSync never closes it, LibExit only lets go of it, and the
 *  host closes it after LibExit. The invoice-selection form is the host's (or, made by
 *  QordaMirrorFormCreate, the host's to destroy with QordaMirrorFormDestroy); a run only reads
 *  and re-opens its members. Windows the library shows are owned by the library.
 *
 * Failures
 * --------
 *  DBSync, LibExit, Ex_F_RTabelaPrecoMultiplas and the five mirror-invoice entry points let a
 *  failure reach the caller as a C++ exception derived from std::exception, whose what() is the
 *  message for the user (UTF-8). A host written in C cannot catch it: such a host keeps to the
 *  entry points that report through a return value and a message buffer
 *  (Ex_RTabelaPrecoMultiplasLote, QordaSetSessionCompany, QordaMirrorFormCreate) wherever a
 *  failure is expected, or calls
 *  the others through a small C++ shim. Errors raised inside the library's own windows are shown
 *  by the library's error dialog and never reach the host.
 *
 * Calling convention
 * ------------------
 *  On 32-bit x86 every entry point uses the register convention regparm(3) (first three
 *  arguments in EAX, EDX, ECX); elsewhere the platform's native C convention. Pointers to the
 *  entry points (the Qorda...Fn types) carry QORDA_CALL, so a host that calls through dlsym()
 *  gets it right on both.
 */
#ifndef QORDA_PLUGIN_H
#define QORDA_PLUGIN_H

#include <stdint.h>
#ifndef __cplusplus
#include <stdbool.h>
#endif

/* The version of this header; the library reports its own through QordaPluginVersion(). */
#define QORDA_PLUGIN_VERSION_MAJOR 0
#define QORDA_PLUGIN_VERSION_MINOR 1
#define QORDA_PLUGIN_VERSION_PATCH 0
#define QORDA_PLUGIN_MAKE_VERSION(major, minor, patch)                                             \
    ((uint32_t)(((uint32_t)(major) << 16) | ((uint32_t)(minor) << 8) | (uint32_t)(patch)))
#define QORDA_PLUGIN_VERSION                                                                       \
    QORDA_PLUGIN_MAKE_VERSION(QORDA_PLUGIN_VERSION_MAJOR, QORDA_PLUGIN_VERSION_MINOR,              \
                              QORDA_PLUGIN_VERSION_PATCH)
#define QORDA_PLUGIN_VERSION_STRING "0.1.0"

#if defined(__i386__)
#define QORDA_CALL __attribute__((regparm(3)))
#else
#define QORDA_CALL
#endif

/* Marks the library's exports; for the host it is an ordinary external declaration. */
#define QORDA_VISIBLE __attribute__((visibility("default")))

#ifdef __cplusplus
extern "C" {
#endif

/* ---- The connection DBSync takes ---------------------------------------------------------- */

/* Identifies a QordaDbHandle; anything else handed to DBSync is refused. */
#define QORDA_DB_HANDLE_MAGIC 0x51444248u /* "QDBH" */

/* The engine behind QordaDbHandle.connection. */
enum QordaDbKind {
    QORDA_DB_SQLITE = 1,    /* connection is a sqlite3* (sqlite3.h) */
    QORDA_DB_POSTGRESQL = 2 /* connection is a PGconn* (libpq-fe.h) */
};

/* The host's open connection as DBSync takes it. Fill it with qorda_db_handle(); it only has to
 * live for the DBSync call (the library keeps the connection, not the wrapper). A wrapper whose
 * version is newer than the installed library's is refused, naming both versions. */
typedef struct QordaDbHandle {
    uint32_t magic;   /* QORDA_DB_HANDLE_MAGIC */
    uint32_t version; /* QORDA_PLUGIN_VERSION of the header the host was built with */
    uint32_t kind;    /* enum QordaDbKind */
    void* connection; /* sqlite3* or PGconn*, open; NULL: see DBSync */
} QordaDbHandle;

static inline QordaDbHandle qorda_db_handle(enum QordaDbKind kind, void* connection) {
    QordaDbHandle handle;
    handle.magic = QORDA_DB_HANDLE_MAGIC;
    handle.version = QORDA_PLUGIN_VERSION;
    handle.kind = (uint32_t)kind;
    handle.connection = connection;
    return handle;
}

/* The host's invoice-selection form (opaque to C). A C++ host declares the class itself
 * (TF_Espelho_Nota_Saida, with the members the mirror-invoice runs read); a host without one
 * takes the library's reference design from QordaMirrorFormCreate. */
typedef struct TF_Espelho_Nota_Saida TF_Espelho_Nota_Saida;

/* ---- Entry points ------------------------------------------------------------------------- */

/* Binds the host's connection and session settings. The first and third arguments are ignored
 * (pass NULL). In order: the library's error dialog becomes the handler of errors raised in its
 * windows; its database lets go of any earlier connection (without closing it) and binds
 * `handle->connection`; the hand-over rows are read and deleted; they become the connection's
 * parameters; LANGUAGE becomes the active language.
 * A SQLite connection must have the attached schemas the library's statements name (a database
 * made by `qorda-host init-db` has them). A PostgreSQL connection is set up for the library on
 * first use (search path, date style, encoding).
 * A NULL `handle`, or a NULL `handle->connection`, leaves the library to open a connection of
 * its own from its deployment settings (QORDA_SERVER_NAME and, for a server role,
 * QORDA_ROLE_PASSWORD in the environment); a host never needs that.
 * Raises: a wrapper that is not a QordaDbHandle, of an unknown kind, or from a newer header;
 * any failure binding, reading or deleting the rows (the previous binding then stays). */
QORDA_VISIBLE void QORDA_CALL DBSync(void* ignored1, const QordaDbHandle* handle, void* ignored3);

/* Releases the search dialogs, the error dialog and the data module. Call once, before
 * dlclose(); nothing but the unload may follow. */
QORDA_VISIBLE void QORDA_CALL LibExit(void);

/* Opens the multiple price tables report window. `ignored` is NULL. Modal: the window is shown
 * when the local clock is within three hours of the server's (else a warning, and returns),
 * and destroyed before returning. Not modal: shown, and the call returns at once. Needs a
 * display. Raises when the server time cannot be read. */
QORDA_VISIBLE void QORDA_CALL Ex_F_RTabelaPrecoMultiplas(void* ignored, bool modal);

/* The same report without a window, for scheduled jobs. `filtros`: UTF-8 lines "NAME=VALUE"
 * (EMPRESA, ALMOXARIFADO, TABELA1..TABELA7, QUEBRA, ORDEM, ITENS_COM_ESTOQUE, OCULTAR_ESTOQUE,
 * DUMP), may be NULL; `dispositivo`: "PDF" or "PRINTER"; `destino`: the PDF file or the
 * printer's name. `mensagem` (size `tamanhoMensagem`, may be NULL when the size is 0) receives
 * the error text, always terminated. Returns 0 when the report was written, 1 when it failed;
 * raises nothing. Call after DBSync and before LibExit. */
QORDA_VISIBLE int QORDA_CALL Ex_RTabelaPrecoMultiplasLote(const char* filtros,
                                                          const char* dispositivo,
                                                          const char* destino, char* mensagem,
                                                          int tamanhoMensagem);

/* The five mirror-invoice prints: each prints the invoices selected in QORDA.CLAUSULA_IN on the
 * firm's pre-printed form through the form's print component, one invoice per page. `form` is
 * the address of the host's variable holding its form; the run never replaces it. When the
 * print component's preview is off, the form's print dialog asks where to print first; a
 * cancelled dialog prints nothing. Raises what the run raises (its document is ended first). */
QORDA_VISIBLE void QORDA_CALL ex_impressao_nota_espelho_morvelo(TF_Espelho_Nota_Saida** form);
QORDA_VISIBLE void QORDA_CALL ex_impressao_nota_espelho_lavrina(TF_Espelho_Nota_Saida** form);
QORDA_VISIBLE void QORDA_CALL ex_impressao_nota_espelho_quintavela(TF_Espelho_Nota_Saida** form);
QORDA_VISIBLE void QORDA_CALL ex_impressaonotaespelhonodim(TF_Espelho_Nota_Saida** form);
QORDA_VISIBLE void QORDA_CALL ex_impressao_nota_espelho_polvaris(TF_Espelho_Nota_Saida** form);

/* The library's version, as QORDA_PLUGIN_MAKE_VERSION gives it. Callable at any time. */
QORDA_VISIBLE uint32_t QORDA_CALL QordaPluginVersion(void);

/* Sets the session company of the bound connection (QORDA.PKG_QORDA.SET_EMPRESA), as a host does
 * at login; the mirror-invoice runs and the reports read it. For a host that cannot run the
 * system's SQL dialect on its connection (on SQLite the package's state lives in the library's
 * data-access layer). Call after DBSync. Returns 0, or 1 with the reason in `message` (size
 * `messageSize`, always terminated); raises nothing. */
QORDA_VISIBLE int QORDA_CALL QordaSetSessionCompany(int company, char* message, int messageSize);

/* For a host without an invoice-selection form of its own: builds the library's reference
 * design of the form on the connection DBSync bound, and opens the queries a host opens before
 * a mirror print (the invoice grid, the load checks, the sales parameters of `company`). The
 * form's print dialog is answered with `port`: the file or device path that receives the
 * printer's byte stream (ESC/P). On success sets `*form` and returns 0; on failure returns 1
 * with the reason in `message` (size `messageSize`, always terminated) and raises nothing. The
 * Nodim form needs the page length of 84 lines, which the form gets when `firm` is "nodim"
 * (any other value or NULL keeps the design's 72). Keep one such form at a time: each answers
 * the print dialog for as long as it lives. */
QORDA_VISIBLE int QORDA_CALL QordaMirrorFormCreate(int company, const char* port, const char* firm,
                                                   TF_Espelho_Nota_Saida** form, char* message,
                                                   int messageSize);

/* Destroys a form made by QordaMirrorFormCreate (NULL is ignored). Call before LibExit. */
QORDA_VISIBLE void QORDA_CALL QordaMirrorFormDestroy(TF_Espelho_Nota_Saida* form);

/* ---- The same, as pointer types for dlsym() ----------------------------------------------- */

typedef void(QORDA_CALL* QordaDBSyncFn)(void*, const QordaDbHandle*, void*);
typedef void(QORDA_CALL* QordaLibExitFn)(void);
typedef void(QORDA_CALL* QordaPriceTablesWindowFn)(void*, bool);
typedef int(QORDA_CALL* QordaPriceTablesBatchFn)(const char*, const char*, const char*, char*, int);
typedef void(QORDA_CALL* QordaMirrorFn)(TF_Espelho_Nota_Saida**);
typedef uint32_t(QORDA_CALL* QordaPluginVersionFn)(void);
typedef int(QORDA_CALL* QordaSetSessionCompanyFn)(int, char*, int);
typedef int(QORDA_CALL* QordaMirrorFormCreateFn)(int, const char*, const char*,
                                                 TF_Espelho_Nota_Saida**, char*, int);
typedef void(QORDA_CALL* QordaMirrorFormDestroyFn)(TF_Espelho_Nota_Saida*);

#ifdef __cplusplus
}
#endif

#endif /* QORDA_PLUGIN_H */
