/* The public header compiles as strict C99 (built with -std=c99 -pedantic -Werror): every type,
 * declaration and pointer type a C host uses, used once. */
#include <qorda/plugin.h>

int qorda_header_c99_check(void);

int qorda_header_c99_check(void) {
    const QordaDbHandle handle = qorda_db_handle(QORDA_DB_POSTGRESQL, (void*)0);
    QordaDBSyncFn dbsync = DBSync;
    QordaLibExitFn libexit = LibExit;
    QordaPriceTablesWindowFn window = Ex_F_RTabelaPrecoMultiplas;
    QordaPriceTablesBatchFn batch = Ex_RTabelaPrecoMultiplasLote;
    QordaMirrorFn mirrors[] = {ex_impressao_nota_espelho_morvelo, ex_impressao_nota_espelho_lavrina,
                               ex_impressao_nota_espelho_quintavela, ex_impressaonotaespelhonodim,
                               ex_impressao_nota_espelho_polvaris};
    QordaPluginVersionFn version = QordaPluginVersion;
    QordaSetSessionCompanyFn company = QordaSetSessionCompany;
    QordaMirrorFormCreateFn create = QordaMirrorFormCreate;
    QordaMirrorFormDestroyFn destroy = QordaMirrorFormDestroy;
    bool modal = true;
    return (int)handle.kind + (dbsync != 0) + (libexit != 0) + (window != 0) + (batch != 0) +
           (mirrors[4] != 0) + (version != 0) + (company != 0) + (create != 0) + (destroy != 0) +
           modal;
}
