// check-server --db URI: what the library needs of a PostgreSQL server and does not find there.
// A customer's own database may lack an index the library's lookups rely on, or never have been
// analysed; the library still runs, only at the speed of full scans. This names what is missing
// (docs/server.md says why each item matters), and exits 1 when anything is.

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"

#include "db/dberror.h"
#include "db/pgconnection.h"
#include "db/pgsession.h"

#include <iostream>
#include <string>
#include <vector>

namespace host {
namespace {

using db::detail::PgResultPtr;

// Names are in lower case because the catalog queries compare them exactly, and PostgreSQL folds
// unquoted names that way. Schemas and Statistics read this list, while the two tables below name
// their schemas themselves, so a schema added there needs an entry here too.
constexpr const char* kSchemas[] = {"qorda",     "qorda_ven", "qorda_mat", "qorda_fis",
                                    "qorda_fin", "qorda_pcp", "qorda_rh",  "qorda_oracle"};

// A function or a relation; Objects looks the name up as both, so an entry does not say which it
// is.
struct ServerObject {
    const char* schema;
    const char* name;
};

// The functions and views the library calls on the server (the packages and the per-session
// tables).
constexpr ServerObject kObjects[] = {
    {"qorda", "sessao_atual"},
    {"qorda", "clausula_in"},
    {"qorda", "qorda_session"},
    {"qorda", "pkg_qorda__set_empresa"},
    {"qorda", "pkg_qorda__get_empresa"},
    {"qorda", "set_nls_parameters"},
    {"qorda", "permissao_empresa"},
    {"qorda", "pkg_erro__mensagem_erro"},
    {"qorda_fis", "pkg_inconsistencia_contabil__grava_inconsistencia"},
    {"qorda_fis", "pkg_inconsistencia_contabil__zera_inconsistencia"},
    {"qorda_mat", "pkg_saldo_estoque__ppl_saldo_estoque_atual"},
    {"qorda_oracle", "chave_inteira"},
};

// Columns are separated by a comma with no blank: the text is split at the commas alone, and a
// blank would become part of a column name that matches nothing.
struct AccessPath {
    const char* schema;
    const char* table;
    const char* columns; // leading columns of an index, comma separated, in order
};

// The indexes the library's statements look rows up by (docs/server.md gives the statement that
// uses each). Any index whose leading columns are these, in this order, serves.
constexpr AccessPath kIndexes[] = {
    {"qorda", "clausula_in_sessoes", "sessao,chave"},
    {"qorda", "qorda_session_sessoes", "sessao,name"},
    {"qorda_ven", "nota_saida", "sequencial_nota_saida"},
    {"qorda_ven", "item_saida_produto", "sequencial_nota_saida"},
    {"qorda_ven", "nota_saida_observacao", "sequencial_nota_saida"},
    {"qorda_fin", "parcela_nota_saida", "sequencial_nota_saida"},
    {"qorda_ven", "pedido", "sequencial_pedido"},
    {"qorda_ven", "pedido", "sequencial_romaneio"},
    {"qorda_fin", "cliente", "codigo_cliente"},
    {"qorda_ven", "produto", "sequencial_produto"},
    {"qorda_ven", "tabela_preco", "numero_tabela"},
    {"qorda_ven", "item_preco", "sequencial_tabela_preco"},
    {"qorda_ven", "item_preco", "sequencial_produto"},
    {"qorda_mat", "movimento_estoque", "codigo_empresa,codigo_material"},
    {"qorda_pcp", "lote_entrada", "sequencial_produto"},
};

// Makes an SQL string literal, doubling each single quote inside: a'b becomes 'a''b'.
std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (const char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out + "'";
}

// Gives 'qorda', 'qorda_ven' and so on without brackets, so the same text fits both ARRAY[...] in
// Schemas and IN (...) in Statistics.
std::string SchemaList() {
    std::string list;
    for (const char* schema : kSchemas)
        list += (list.empty() ? "" : ", ") + Quoted(schema);
    return list;
}

// Each check queries the catalogs, prints what it finds missing and adds it to one running count.
// The checks do not depend on each other, so one cause can count more than once: without the
// schema qorda_oracle, both the schema and its chave_inteira are reported, which makes 2. The
// connection is borrowed and must outlive this object.
class ServerCheck {
public:
    explicit ServerCheck(PGconn* connection) : connection_(connection) {}

    // The server version is printed for information and compared with nothing. pg_extension lists
    // the extensions installed in the connected database, so orafce being available on the machine
    // is not enough.
    void Orafce() {
        std::cout << "Server version: " << Scalar("SHOW server_version") << "\n";
        const auto version = Rows("SELECT extversion FROM pg_extension WHERE extname = 'orafce'");
        if (version.empty())
            Missing("the orafce extension (CREATE EXTENSION orafce)");
        else
            std::cout << "orafce: " << version.front() << "\n";
    }

    // The query starts from the wanted names and keeps those the catalog lacks, so no rows means
    // that nothing is missing. NOT IN works here because nspname is never null; one null in the
    // subquery would empty the result.
    void Schemas() {
        for (const std::string& schema :
             Rows("SELECT s FROM unnest(ARRAY[" + SchemaList() +
                  "]) AS s WHERE s NOT IN (SELECT nspname FROM pg_namespace)"))
            Missing("schema " + schema);
    }

    // Sends the whole table as one VALUES list, so a single query checks every entry. Only schema
    // and name are compared: a function with other parameters still counts as present.
    void Objects() {
        std::string values;
        for (const ServerObject& o : kObjects)
            values += (values.empty() ? "" : ", ") + std::string("(") + Quoted(o.schema) + ", " +
                      Quoted(o.name) + ")";
        for (const std::string& name :
             Rows("SELECT o.s || '.' || o.n FROM (VALUES " + values +
                  ") AS o(s, n) WHERE NOT EXISTS (SELECT 1 FROM pg_proc p JOIN pg_namespace n ON "
                  "n.oid = p.pronamespace WHERE n.nspname = o.s AND p.proname = o.n) AND NOT "
                  "EXISTS (SELECT 1 FROM pg_class c JOIN pg_namespace n ON n.oid = "
                  "c.relnamespace WHERE n.nspname = o.s AND c.relname = o.n)"))
            Missing("server object " + name);
    }

    // An absent table is reported here as a missing index, since no index row can match it.
    void Indexes() {
        std::string values;
        for (const AccessPath& p : kIndexes)
            values += (values.empty() ? "" : ", ") + std::string("(") + Quoted(p.schema) + ", " +
                      Quoted(p.table) + ", string_to_array(" + Quoted(p.columns) + ", ','))";
        // indkey holds the column numbers of an index in key order. The query takes as many
        // leading ones as are wanted, turns them into names and compares the two arrays, order
        // included. For codigo_empresa,codigo_material an index on those two plus a third column
        // serves, but one starting with codigo_material does not. An expression has column number
        // 0 and joins to no attribute, so it cannot stand in for a column. indisvalid leaves out
        // indexes whose concurrent build failed. The cast to text is needed because attname has
        // type name, whose array does not compare with a text array.
        for (const std::string& index :
             Rows("SELECT r.s || '.' || r.t || ' (' || array_to_string(r.c, ', ') || ')' FROM "
                  "(VALUES " +
                  values +
                  ") AS r(s, t, c) WHERE NOT EXISTS (SELECT 1 FROM pg_index i JOIN pg_class c ON "
                  "c.oid = i.indrelid JOIN pg_namespace n ON n.oid = c.relnamespace WHERE "
                  "n.nspname = r.s AND c.relname = r.t AND i.indisvalid AND ARRAY(SELECT "
                  "a.attname::text FROM unnest(i.indkey::int2[]) WITH ORDINALITY AS k(num, ord) "
                  "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum = k.num WHERE k.ord <= "
                  "cardinality(r.c) ORDER BY k.ord) = r.c)"))
            Missing("index on " + index);
    }

    // Relkind 'r' limits this to ordinary tables, so views are not reported. Unlike the other
    // checks it starts from what exists: an absent table gives no finding here.
    void Statistics() {
        // reltuples is -1 until the table is first analysed (or vacuumed).
        for (const std::string& table :
             Rows("SELECT n.nspname || '.' || c.relname FROM pg_class c JOIN pg_namespace n ON "
                  "n.oid = c.relnamespace WHERE c.relkind = 'r' AND c.reltuples < 0 AND "
                  "n.nspname IN (" +
                  SchemaList() + ") ORDER BY 1"))
            Missing("statistics of " + table + " (never analysed: ANALYZE " + table + ")");
    }

    int Missed() const { return missed_; }

private:
    // Every finding must go through here, because the count decides the exit code.
    void Missing(const std::string& what) {
        std::cout << "MISSING: " << what << "\n";
        ++missed_;
    }

    // Returns the first column of each row as text; further columns are ignored and a null reads
    // as an empty string.
    std::vector<std::string> Rows(const std::string& sql) {
        const PgResultPtr result(PQexec(connection_, sql.c_str()));
        // A null result, as when libpq runs out of memory, also reads as a fatal status and ends
        // here. A query that fails thus stops the command instead of passing for "nothing
        // missing".
        if (PQresultStatus(result.get()) != PGRES_TUPLES_OK)
            throw db::EDatabaseError(PQresultErrorMessage(result.get()), sql);
        std::vector<std::string> rows;
        for (int r = 0; r < PQntuples(result.get()); ++r)
            rows.emplace_back(PQgetvalue(result.get(), r, 0));
        return rows;
    }

    std::string Scalar(const std::string& sql) {
        // No rows gives an empty string, not an error.
        const auto rows = Rows(sql);
        return rows.empty() ? std::string() : rows.front();
    }

    PGconn* connection_;
    int missed_ = 0;
};

} // namespace

int CheckServerCommand(const Arguments& args) {
    const CommandLine line(args, {.valued = {"--db"}});
    const std::string uri = line.Required("--db");
    // The URI is checked before a connection is opened, so another kind of database is reported as
    // wrong usage.
    if (!db::IsServerUri(uri))
        throw UsageError("--db must name a server (postgresql://...)");
    RefusePasswordInUri(uri);
    const db::PgConnectionPtr connection = db::OpenServerConnection(uri);
    ServerCheck check(connection.get());
    check.Orafce();
    check.Schemas();
    check.Objects();
    check.Indexes();
    check.Statistics();
    // All five checks have run by now, so one run lists everything they found instead of stopping
    // at the first gap.
    if (check.Missed() == 0) {
        std::cout << "Nothing missing.\n";
        return kExitDone;
    }
    std::cout << check.Missed() << " missing; see docs/server.md\n";
    return kExitFailed;
}

} // namespace host
