#include "db/pgengine.h"
#include "db/sqliteengine.h"
#include "schemadb.h"

#include "db/dberror.h"
#include "rtl/exceptions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <set>

namespace {

// The columns of a table or view as a statement of the dialect sees them (none when it is
// missing).
std::set<std::string> Columns(const testing_db::SchemaDatabase& database,
                              const std::string& table) {
    std::set<std::string> columns;
    db::TQuery query(database.Name());
    query.SQL().SetText("SELECT * FROM " + table + " WHERE 1 = 0");
    try {
        query.Open();
    } catch (const db::EDatabaseError&) {
        return columns;
    }
    for (int i = 0; i < query.FieldCount(); ++i)
        columns.insert(query.Fields(i).FieldName());
    return columns;
}

// How many tables a schema holds, from the engine's own catalogue.
std::int64_t TablesOf(testing_db::SchemaDatabase& database, const std::string& schema) {
    if (database.OnServer())
        return database
            .Value("select count(*) from information_schema.tables where table_schema = "
                   "lower(:1) and table_type = 'BASE TABLE'",
                   {rtl::Variant(schema)})
            .AsInteger();
    return database
        .Value("select count(*) from sqlite_master where type = 'table' and name like :1",
               {rtl::Variant(schema + ".%")})
        .AsInteger();
}

// How many objects (tables, views, indexes, functions) the database holds.
std::int64_t ObjectCount(testing_db::SchemaDatabase& database) {
    if (database.OnServer())
        return database
            .Value("select (select count(*) from pg_class) + (select count(*) from pg_proc) "
                   "from dual")
            .AsInteger();
    return database.Value("select count(*) from sqlite_master").AsInteger();
}

struct Required {
    const char* table;
    std::vector<const char*> columns;
};

// Every table, view and column the library's statements and the host's queries name.
const Required kRequired[] = {
    {"QORDA.QORDA_SESSION", {"NAME", "C_VALUE", "N_VALUE"}},
    {"QORDA.CONFIG_QORDA", {"CALCULO_FATURAMENTO", "TABELA_PAUTA"}},
    {"QORDA.CLAUSULA_IN", {"CHAVE", "NUMERO"}},
    {"QORDA.MENSAGEM_ERRO", {"SEQUENCIA", "PADRAO", "MENSAGEM"}},
    {"QORDA.MENSAGEM_ERRO_IDIOMA", {"SEQUENCIA", "IDIOMA", "MENSAGEM"}},
    {"QORDA.USUARIO_EMPRESA", {"USUARIO", "CODIGO_EMPRESA"}},
    {"QORDA_FIS.EMPRESA",
     {"CODIGO_EMPRESA", "RAZAO_SOCIAL", "LOGOTIPO", "RAMO_ATIVIDADE", "CNPJ", "INSCRICAO_ESTADUAL",
      "ENDERECO", "CIDADE", "UF"}},
    {"QORDA_FIS.CLASSIFICACAO_FISCAL",
     {"ID_CLASSIFICACAO_FISCAL", "CODIGO_CLASSIFICACAO", "CODIGO_NCM"}},
    {"QORDA_FIS.INCONSISTENCIA_CONTABILIZACAO",
     {"CODIGO_EMPRESA", "DATA", "CHAVE", "ESPECIE", "DOCUMENTO", "DESCRICAO_ERRO"}},
    {"QORDA_FIS.NATUREZA_OPERACAO",
     {"CODIGO_NATUREZA_OPERACAO", "DESCRICAO_NATUREZA_OPERACAO", "DESTACA_ICMS"}},
    {"QORDA_FIN.CLIENTE",
     {"CODIGO_CLIENTE", "NOME_CLIENTE", "TIPO_PESSOA", "CGC_CPF", "INSCRICAO_ESTADUAL", "ENDERECO",
      "BAIRRO", "CEP", "CIDADE", "UF", "FONE", "SUFRAMA", "DATA_VALIDADE_SUFRAMA",
      "NOME_FANTASIA"}},
    {"QORDA_FIN.AGENTE", {"CODIGO_AGENTE", "NOME_FANTASIA", "TIPO_COMISSAO"}},
    {"QORDA_FIN.PARCELA_NOTA_SAIDA", {"SEQUENCIAL_NOTA_SAIDA", "DATA_VENCIMENTO"}},
    {"QORDA_MAT.MARCA", {"CODIGO_MARCA", "DESCRICAO"}},
    {"QORDA_MAT.FAMILIA", {"CODIGO_FAMILIA", "DESCRICAO"}},
    {"QORDA_MAT.GRUPO", {"CODIGO_GRUPO", "CODIGO_FAMILIA", "DESCRICAO"}},
    {"QORDA_MAT.ESTADO", {"UF", "NOME"}},
    {"QORDA_MAT.V_ALMOXARIFADO", {"CODIGO_ALMOXARIFADO", "CODIGO_EMPRESA", "NOME"}},
    {"QORDA_MAT.MOVIMENTO_ESTOQUE",
     {"CODIGO_EMPRESA", "CODIGO_ALMOXARIFADO", "CODIGO_MATERIAL", "DATA_MOVIMENTO", "PESO",
      "QUANTIDADE"}},
    {"QORDA_VEN.PRODUTO",
     {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "ID_CLASSIFICACAO_FISCAL",
      "CODIGO_MATERIAL", "CODIGO_MARCA", "CODIGO_LINHA", "CODIGO_FAMILIA", "CODIGO_GRUPO",
      "CODIGO_UNIDADE_MEDIDA", "ATIVO"}},
    {"QORDA_VEN.V_PRODUTO",
     {"SEQUENCIAL_PRODUTO", "CODIGO_PRODUTO", "DESCRICAO", "CODIGO_MATERIAL", "CODIGO_MARCA",
      "CODIGO_LINHA", "DESCRICAO_LINHA", "CODIGO_FAMILIA", "DESCRICAO_FAMILIA", "CODIGO_GRUPO",
      "DESCRICAO_GRUPO", "CODIGO_UNIDADE_MEDIDA", "ATIVO"}},
    {"QORDA_VEN.LINHA_PRODUTO", {"CODIGO_LINHA", "DESCRICAO"}},
    {"QORDA_VEN.TABELA_PRECO",
     {"SEQUENCIAL_TABELA_PRECO", "NUMERO_TABELA", "CODIGO_EMPRESA", "DESCRICAO", "SITUACAO",
      "CANCELADO", "TIPO_PRECO"}},
    {"QORDA_VEN.ITEM_PRECO", {"SEQUENCIAL_TABELA_PRECO", "SEQUENCIAL_PRODUTO", "PRECO"}},
    {"QORDA_VEN.PARAMETROS",
     {"CODIGO_EMPRESA", "ALMOXARIFADO_PADRAO", "FORMA_ESTOQUE_COMERCIAL", "IMPRIME_FRETE_NOTA",
      "PERCENTUAL_BASE", "UTILIZA_SELO_FISCAL", "IMPRIME_IPI_NOTA", "CATEGORIA_SEROSA",
      "CALCULA_ICMS_SOBRE_FRETE"}},
    {"QORDA_VEN.ROMANEIO", {"SEQUENCIAL_ROMANEIO", "CODIGO_MOTORISTA", "DISTRIBUIR"}},
    {"QORDA_VEN.PEDIDO", {"SEQUENCIAL_PEDIDO", "SEQUENCIAL_ROMANEIO", "ORDEM_CARREGAMENTO"}},
    {"QORDA_VEN.TRANSPORTADORA",
     {"CODIGO_TRANSPORTADORA", "RAZAO_SOCIAL", "CGC", "INSCRICAO_ESTADUAL", "ENDERECO", "CIDADE",
      "UF"}},
    {"QORDA_VEN.NOTA_SAIDA",
     {"SEQUENCIAL_NOTA_SAIDA",
      "NOTA_SAIDA",
      "CODIGO_EMPRESA",
      "ORIGEM",
      "CODIGO_NATUREZA_OPERACAO",
      "DATA_EMISSAO",
      "DATA_SAIDA",
      "BASE_ICMS",
      "IMPOSTO_ICMS",
      "BASE_ICMS_SUBSTITUICAO",
      "IMPOSTO_ICMS_SUBSTITUICAO",
      "VALOR_TOTAL_IPI",
      "TOTAL_PRODUTOS",
      "VALOR_TOTAL",
      "FRETE",
      "DESPESAS_ACESSORIAS",
      "TIPO_FRETE",
      "PLACA_VEICULO",
      "QUANTIDADE_VOLUMES",
      "ESPECIE_VOLUMES",
      "MARCA",
      "PESO_BRUTO",
      "PESO_LIQUIDO",
      "DESCONTO_PROMOCIONAL",
      "DESCONTO_CONCEDIDO",
      "OBSERVACOES_CORPO",
      "OBSERVACOES",
      "SELO_FISCAL",
      "SEQUENCIAL_ROMANEIO"}},
    {"QORDA_VEN.ITEM_SAIDA_PRODUTO",
     {"SEQUENCIAL_NOTA_SAIDA", "SEQUENCIAL_PRODUTO", "QUANTIDADE", "PESO_LIQUIDO", "VALOR_UNITARIO",
      "TOTAL_ITEM", "ALIQUOTA_ICMS", "CODIGO_SITUACAO_TRIBUTARIA", "CODIGO_UNIDADE_MEDIDA",
      "CODIGO_UNIDADE_MEDIDA_FATURAM", "ALIQUOTA_IPI", "VALOR_IPI"}},
    {"QORDA_VEN.NOTA_SAIDA_OBSERVACAO", {"SEQUENCIAL_NOTA_SAIDA", "OBSERVACAO"}},
    {"QORDA_PCP.LOTE_ENTRADA",
     {"SEQUENCIAL_PRODUTO", "CODIGO_ALMOXARIFADO", "PESO", "CANCELADO", "EXPEDIDO"}},
    {"QORDA_RH.FUNCIONARIO", {"CODIGO_FUNCIONARIO", "NOME"}},
};

class Schema : public testing_db::OnBothBackends {
protected:
    void SetUp() override {
        OnBothBackends::SetUp();
        if (!IsSkipped() && !HasFatalFailure())
            database_.emplace("schema_test_db", GetParam());
    }
    std::optional<testing_db::SchemaDatabase> database_;
};

TEST_P(Schema, HasEveryTableAndColumnTheStatementsName) {
    for (const Required& required : kRequired) {
        const auto columns = Columns(*database_, required.table);
        ASSERT_FALSE(columns.empty()) << "missing " << required.table;
        for (const char* column : required.columns)
            EXPECT_TRUE(columns.contains(column)) << required.table << "." << column;
    }
}

TEST_P(Schema, ObjectsAreReachedThroughTheDialectInAnyCase) {
    database_->Exec("insert into qorda_fis.empresa (codigo_empresa, razao_social, cnpj) "
                    "values (1, 'EMPRESA', '11222333000181')");
    database_->Exec("insert into qorda_mat.almoxarifado (codigo_almoxarifado, codigo_empresa, "
                    "nome, ativo) values (101, 1, 'CAMARA', 'S'), (102, 1, 'VELHO', 'N')");
    EXPECT_EQ(database_
                  ->Value("select nome from qorda_mat.v_almoxarifado "
                          "where codigo_almoxarifado = :1",
                          {rtl::Variant("101")})
                  .AsString(),
              "CAMARA");
    // An inactive warehouse is not in the view.
    EXPECT_TRUE(database_
                    ->Value("select nome from QORDA_MAT.V_ALMOXARIFADO "
                            "where codigo_almoxarifado = 102")
                    .IsNull());
}

TEST_P(Schema, DateColumnsReadAsDates) {
    database_->Exec("insert into qorda_fis.inconsistencia_contabilizacao (codigo_empresa, data) "
                    "values (1, :1)",
                    {rtl::Variant(rtl::EncodeDate(2024, 3, 15))});
    db::TQuery query(database_->Name());
    query.SQL().Add("select data from qorda_fis.inconsistencia_contabilizacao");
    query.Open();
    EXPECT_EQ(query.Fields(0).DataType(), db::TFieldType::DateTime);
    EXPECT_EQ(query.Fields(0).AsString(), "15/03/2024");
    // Oracle's DATE keeps the time of day.
    const auto noon = rtl::EncodeDateTime(2024, 3, 15, 12, 30, 15);
    database_->Exec("update qorda_fis.inconsistencia_contabilizacao set data = :1",
                    {rtl::Variant(noon)});
    query.Close();
    query.Open();
    EXPECT_EQ(query.Fields(0).AsDateTime(), noon);
}

TEST_P(Schema, ASecondCreationFailsAndChangesNothing) {
    const auto before = ObjectCount(*database_);
    try {
        if (OnServer()) {
            PGconn* server = database_->ServerHandle();
            PQclear(PQexec(server, "BEGIN"));
            try {
                db::ServerConnection engine(server);
                qordadb::CreateServerSchema(engine);
            } catch (...) {
                PQclear(PQexec(server, "ROLLBACK"));
                throw;
            }
            PQclear(PQexec(server, "ROLLBACK"));
        } else {
            db::SqliteConnection file(database_->Handle(), db::SqliteConnection::Hold::View);
            qordadb::CreateSchema(file);
        }
        FAIL() << "the schema was created twice";
    } catch (const rtl::Exception& e) {
        // The embedded scripts name the one that failed; the server fails on the first schema.
        if (!OnServer())
            EXPECT_NE(std::string(e.what()).find("01_qorda.sql"), std::string::npos) << e.what();
        EXPECT_NE(std::string(e.what()).find("already exists"), std::string::npos) << e.what();
    }
    EXPECT_EQ(ObjectCount(*database_), before);
}

TEST_P(Schema, CreateEverySchemaInOneFile) {
    for (const char* schema :
         {"QORDA", "QORDA_VEN", "QORDA_MAT", "QORDA_FIS", "QORDA_FIN", "QORDA_PCP", "QORDA_RH"})
        EXPECT_GT(TablesOf(*database_, schema), 0) << schema;
}

QORDA_SCHEMA_ON_BOTH_BACKENDS(Schema);

} // namespace
