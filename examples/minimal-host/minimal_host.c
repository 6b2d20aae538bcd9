/* A minimal host of the Qorda plug-in, in plain C: it prints one invoice's Morvelo mirror as the
 * printer's byte stream (ESC/P) into a file.
 *
 *   minimal-host DATABASE INVOICE OUTPUT
 *
 * DATABASE is a SQLite database made by `qorda-host init-db`, INVOICE an invoice's internal
 * number (SEQUENCIAL_NOTA_SAIDA) and OUTPUT the file that receives the pages. The plug-in's path
 * comes from pkg-config at build time (see the Makefile). */
#include <qorda/plugin.h>

#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>

/* Runs one statement, binding `number` to its parameter when it has one; 0 on success. */
static int run(sqlite3* db, const char* sql, double number) {
    sqlite3_stmt* statement = NULL;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, NULL);
    if (rc == SQLITE_OK && sqlite3_bind_parameter_count(statement) == 1)
        rc = sqlite3_bind_double(statement, 1, number);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(statement) == SQLITE_DONE ? SQLITE_OK : sqlite3_errcode(db);
    sqlite3_finalize(statement);
    if (rc != SQLITE_OK)
        fprintf(stderr, "minimal-host: %s: %s\n", sql, sqlite3_errmsg(db));
    return rc == SQLITE_OK ? 0 : 1;
}

/* The session hand-over rows DBSync reads (and deletes), then the invoice selection. */
static int write_hand_over(sqlite3* db, const char* path, double invoice) {
    static const char* insert = "INSERT INTO \"QORDA.QORDA_SESSION\" (NAME, C_VALUE, N_VALUE) "
                                "VALUES ('*BDE*' || ?1, ?2, ?3)";
    static const char* names[] = {"SERVER NAME", "USER NAME", "LANGUAGE", "DEFAULT COMPANY"};
    const char* values[] = {path, "MINIMAL", "1", "1"};
    int failed = run(db, "DELETE FROM \"QORDA.CLAUSULA_IN\" WHERE CHAVE = 1", 0);
    failed = failed ||
             run(db, "INSERT INTO \"QORDA.CLAUSULA_IN\" (CHAVE, NUMERO) VALUES (1, ?1)", invoice);
    for (int i = 0; i < 4 && !failed; ++i) {
        sqlite3_stmt* statement = NULL;
        failed = sqlite3_prepare_v2(db, insert, -1, &statement, NULL) != SQLITE_OK ||
                 sqlite3_bind_text(statement, 1, names[i], -1, SQLITE_STATIC) != SQLITE_OK ||
                 sqlite3_bind_text(statement, 2, values[i], -1, SQLITE_STATIC) != SQLITE_OK ||
                 sqlite3_bind_double(statement, 3, i + 1) != SQLITE_OK ||
                 sqlite3_step(statement) != SQLITE_DONE;
        if (failed)
            fprintf(stderr, "minimal-host: hand-over rows: %s\n", sqlite3_errmsg(db));
        sqlite3_finalize(statement);
    }
    return failed;
}

static void* entry(void* plugin, const char* name) {
    void* symbol = dlsym(plugin, name);
    if (symbol == NULL)
        fprintf(stderr, "minimal-host: the plug-in lacks %s\n", name);
    return symbol;
}

int main(int argc, char** argv) {
    if (argc != 4) {
        fprintf(stderr, "usage: minimal-host DATABASE INVOICE OUTPUT\n");
        return 2;
    }
    if (getenv("DISPLAY") == NULL && getenv("WAYLAND_DISPLAY") == NULL)
        setenv("QT_QPA_PLATFORM", "offscreen", 0); /* no screen: the library's Qt runs without */

    sqlite3* db = NULL;
    if (sqlite3_open_v2(argv[1], &db, SQLITE_OPEN_READWRITE, NULL) != SQLITE_OK) {
        fprintf(stderr, "minimal-host: %s: %s\n", argv[1], sqlite3_errmsg(db));
        sqlite3_close(db);
        return 1;
    }
    int status = write_hand_over(db, argv[1], atof(argv[2]));
    void* plugin = status ? NULL : dlopen(QORDA_PLUGIN_PATH, RTLD_NOW | RTLD_LOCAL);
    if (!status && plugin == NULL) {
        fprintf(stderr, "minimal-host: %s\n", dlerror());
        status = 1;
    }
    QordaPluginVersionFn version =
        plugin ? (QordaPluginVersionFn)entry(plugin, "QordaPluginVersion") : NULL;
    QordaDBSyncFn dbsync = plugin ? (QordaDBSyncFn)entry(plugin, "DBSync") : NULL;
    QordaSetSessionCompanyFn company =
        plugin ? (QordaSetSessionCompanyFn)entry(plugin, "QordaSetSessionCompany") : NULL;
    QordaMirrorFormCreateFn create =
        plugin ? (QordaMirrorFormCreateFn)entry(plugin, "QordaMirrorFormCreate") : NULL;
    QordaMirrorFn morvelo =
        plugin ? (QordaMirrorFn)entry(plugin, "ex_impressao_nota_espelho_morvelo") : NULL;
    QordaMirrorFormDestroyFn destroy =
        plugin ? (QordaMirrorFormDestroyFn)entry(plugin, "QordaMirrorFormDestroy") : NULL;
    QordaLibExitFn libexit = plugin ? (QordaLibExitFn)entry(plugin, "LibExit") : NULL;

    if (version && dbsync && company && create && morvelo && destroy && libexit) {
        printf("plug-in %u.%u.%u, header %s\n", (unsigned)(version() >> 16),
               (unsigned)((version() >> 8) & 0xFF), (unsigned)(version() & 0xFF),
               QORDA_PLUGIN_VERSION_STRING);
        const QordaDbHandle handle = qorda_db_handle(QORDA_DB_SQLITE, db);
        dbsync(NULL, &handle, NULL);
        TF_Espelho_Nota_Saida* form = NULL;
        char message[512];
        if (company(1, message, (int)sizeof message) != 0 ||
            create(1, argv[3], "morvelo", &form, message, (int)sizeof message) != 0) {
            fprintf(stderr, "minimal-host: %s\n", message);
            status = 1;
        } else {
            morvelo(&form);
            destroy(form);
            printf("printed invoice %s into %s\n", argv[2], argv[3]);
        }
        libexit();
    } else if (plugin != NULL) {
        status = 1;
    }
    if (plugin != NULL)
        dlclose(plugin);
    sqlite3_close(db);
    return status;
}
