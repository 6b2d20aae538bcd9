/* Preloaded into qorda-host by the full-scan test: writes the text of every statement the
 * process starts on an embedded database (each first step of a prepared statement) to the file
 * QORDA_SQL_TRACE names, one statement a line, so the test can count how often each one ran and
 * ask the engine how it reads its tables. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <sqlite3.h>
#include <stdio.h>
#include <stdlib.h>

static FILE* trace_file(void) {
    static FILE* file = NULL;
    static int opened = 0;
    if (!opened) {
        const char* path = getenv("QORDA_SQL_TRACE");
        opened = 1;
        if (path != NULL && *path != '\0')
            file = fopen(path, "a");
    }
    return file;
}

int sqlite3_step(sqlite3_stmt* statement) {
    static int (*real_step)(sqlite3_stmt*) = NULL;
    if (real_step == NULL)
        real_step = (int (*)(sqlite3_stmt*))dlsym(RTLD_NEXT, "sqlite3_step");
    FILE* file = trace_file();
    if (file != NULL && !sqlite3_stmt_busy(statement)) {
        const char* sql = sqlite3_sql(statement);
        for (const char* c = sql; c != NULL && *c != '\0'; ++c)
            fputc(*c == '\n' || *c == '\r' ? ' ' : *c, file);
        fputc('\n', file);
        fflush(file);
    }
    return real_step(statement);
}
