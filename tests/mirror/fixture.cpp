/*
 * Builds a fresh database for each fixture, on a scratch PostgreSQL database or in SQLite memory,
 * and runs the invoice printing against it. The constructor creates the schema, binds the host
 * database and the library's data module to one session and loads the base rows. Tests then adjust
 * parameters, add invoices and select them. OpenSelection opens the host form's queries on that
 * selection, and Print runs the form with a scripted print dialog and hands back the resulting
 * document, which At, TextAt and HasText look into by line and column.
 */
#include "fixture.h"
#include "db/connection.h"
#include "db/sqliteengine.h"

#include "mirror/U_ImprimirEspelhoMorvelo.h"

#include "database/schema.h"
#include "database/serverdemo.h"
#include "datamodule/U_Datamodule_Library.h"
#include "db/query.h"
#include "textprint/hooks.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <stdexcept>

namespace mirrortest {
namespace {

// Base rows that the setters rely on: SetParametros, SetConfiguracao, SetRamoAtividade and
// SetAliquotaFrete only run UPDATEs, which would change nothing if these rows were absent. The
// invoices of AddNota also refer to company 1, carrier 1, operation 5.101 and classification 1.
constexpr const char* kDados[] = {
    "INSERT INTO QORDA.CONFIG_QORDA (ID_CONFIG, CALCULO_FATURAMENTO) VALUES (1, 'METODO_C')",
    "INSERT INTO QORDA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL, CNPJ, INSCRICAO_ESTADUAL, "
    "ENDERECO, CIDADE, UF, RAMO_ATIVIDADE) VALUES (1, 'MORVELO INDUSTRIA DE ALIMENTOS LTDA', "
    "'11222333000181', '254.123.456', 'RODOVIA SC 390 KM 12', 'ORLEANS', 'SC', 'FRIGORIFICO')",
    "INSERT INTO QORDA_VEN.PARAMETROS (CODIGO_EMPRESA) VALUES (1)",
    "INSERT INTO QORDA_FIS.NATUREZA_OPERACAO (CODIGO_NATUREZA_OPERACAO, "
    "DESCRICAO_NATUREZA_OPERACAO, DESTACA_ICMS, OBSERVACAO) VALUES ('5.101', "
    "'VENDA DE PRODUCAO DO ESTABELECIMENTO DENTRO DO ESTADO', 1, 'VENDA INTERNA')",
    "INSERT INTO QORDA_FIS.CLASSIFICACAO_FISCAL VALUES (1, '0201', '02013000', 'CARNE BOVINA')",
    "INSERT INTO QORDA_VEN.TRANSPORTADORA VALUES (1, 'TRANSPORTES SERRA LTDA', '99888777000166', "
    "'123456789', 'RUA DAS CARGAS 10', 'LAGES', 'SC')",
    "INSERT INTO QORDA_VEN.TABELA_FRETE VALUES (1, 'SC', 1, 12, 0.5)",
    "INSERT INTO QORDA_VEN.TABELA_FRETE VALUES (1, 'PR', 1, 12, 0.5)",
};

} // namespace

// PostgreSQL is kept only when it was asked for and a server address is known; otherwise the
// answer is SQLite.
db::Target Available(db::Target wanted) {
    return wanted == db::Target::PostgreSQL && peers::PostgresUri() ? wanted : db::Target::SQLite;
}

std::string BackendName(const ::testing::TestParamInfo<db::Target>& info) {
    return info.param == db::Target::PostgreSQL ? "PostgreSQL" : "SQLite";
}

MirrorFixture::MirrorFixture(db::Target backend)
    : database_("MIRROR_TEST"), module_(std::make_unique<TDataModule_Library>()) {
    // The library reaches its data module through this global, so it's set before anything else
    // and points at the module of the current fixture. Two fixtures alive at once would compete
    // for it.
    DataModule_Library = module_.get();
    if (Available(backend) == db::Target::PostgreSQL) {
        // Has to come first in this branch: OnServer, and through it ExecNative, goes by whether
        // scratch_ holds a value.
        scratch_.emplace(*peers::PostgresUri());
        database_.SetParam("SERVER NAME", scratch_->Uri());
        database_.Open();
        // The whole schema goes in as one transaction on the session that CreateServerSchema uses.
        ExecNative("BEGIN");
        qordadb::CreateServerSchema(database_.Engine());
        ExecNative("COMMIT");
        // The library shares the host's session, as DBSync binds it.
        module_->Database1.SetServerHandle(database_.ServerHandle());
    } else {
        // Each SQLite ":memory:" connection is a database of its own. Host and library therefore
        // have to share this handle; a second connection would see no tables.
        connection_ = db::OpenConnection(":memory:", true);
        // This wrapper is gone at the end of the branch, while connection_ keeps the handle open
        // for both databases.
        db::SqliteConnection file(connection_.get(), db::SqliteConnection::Hold::View);
        qordadb::CreateSchema(file);
        database_.SetHandle(connection_.get());
        module_->Database1.SetHandle(connection_.get());
    }
    for (const char* sql : kDados)
        Exec(sql);
    // Runs after the base rows, so company 1 exists when it's made the current one.
    Exec("BEGIN QORDA.PKG_QORDA.SET_EMPRESA(1); END;");
}

// The form goes first because it works on the database, and the global is cleared before its
// module is destroyed. The remaining members are then destroyed in reverse order of declaration,
// so the SQLite connection and the scratch database outlast database_.
MirrorFixture::~MirrorFixture() {
    form_.reset();
    module_->Database1.Close();
    DataModule_Library = nullptr;
    module_.reset();
    database_.Close();
}

// Values are bound by position: the first becomes :P1, the second :P2 and so on. A statement may
// use one name several times, as the item INSERT does with :P5.
void MirrorFixture::Exec(const std::string& sql, const std::vector<rtl::Variant>& values) {
    db::TQuery query(Name());
    query.SQL().SetText(sql);
    for (std::size_t i = 0; i < values.size(); ++i) {
        std::string name = "P";
        name += std::to_string(i + 1);
        query.ParamByName(name).SetValue(values[i]);
    }
    query.ExecSQL();
}

void MirrorFixture::ExecNative(const char* sql) {
    if (OnServer()) {
        PGresult* result = PQexec(database_.ServerHandle(), sql);
        const auto status = PQresultStatus(result);
        // The message is copied because PQclear frees the text it points to. libpq also accepts a
        // null result here: the status is then a fatal error and the message is empty, so the call
        // still throws.
        const std::string message = PQresultErrorMessage(result);
        PQclear(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK)
            throw std::runtime_error(message);
        return;
    }
    if (sqlite3_exec(connection_.get(), sql, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw std::runtime_error(sqlite3_errmsg(connection_.get()));
}

// Writes all six columns each time, so a field left out of the struct goes back to its default of
// 0 instead of keeping the value of an earlier call.
void MirrorFixture::SetParametros(const Parametros& p) {
    Exec("UPDATE QORDA_VEN.PARAMETROS SET IMPRIME_FRETE_NOTA = :P1, PERCENTUAL_BASE = :P2, "
         "UTILIZA_SELO_FISCAL = :P3, IMPRIME_IPI_NOTA = :P4, CATEGORIA_SEROSA = :P5, "
         "CALCULA_ICMS_SOBRE_FRETE = :P6 WHERE CODIGO_EMPRESA = 1",
         {p.imprimeFreteNota, p.percentualBase, p.utilizaSeloFiscal, p.imprimeIpiNota,
          p.categoriaSerosa, p.calculaIcmsSobreFrete});
}

void MirrorFixture::SetConfiguracao(const std::string& calculoFaturamento) {
    Exec("UPDATE QORDA.CONFIG_QORDA SET CALCULO_FATURAMENTO = :P1", {calculoFaturamento});
}

void MirrorFixture::SetRamoAtividade(const std::string& ramo) {
    Exec("UPDATE QORDA_FIS.EMPRESA SET RAMO_ATIVIDADE = :P1", {ramo});
}

// There is no WHERE, so the rates of SC and PR change together.
void MirrorFixture::SetAliquotaFrete(double aliquota) {
    Exec("UPDATE QORDA_VEN.TABELA_FRETE SET ALIQUOTA_ICMS = :P1", {aliquota});
}

// Each invoice gets its own customer, numbered like the invoice, so sequencial must not repeat
// within a fixture.
void MirrorFixture::AddNota(const Nota& n) {
    const int cliente = n.sequencial;
    Exec("INSERT INTO QORDA_FIN.CLIENTE (CODIGO_CLIENTE, NOME_CLIENTE, TIPO_PESSOA, CGC_CPF, "
         "INSCRICAO_ESTADUAL, ENDERECO, BAIRRO, CEP, CIDADE, UF, FONE) VALUES (:P1, :P2, :P3, :P4, "
         "'ISENTO', 'RUA DO COMERCIO 45', 'CENTRO', '88000-000', 'FLORIANOPOLIS', :P5, "
         "'(48) 3222-1000')",
         {cliente, "CLIENTE " + std::to_string(cliente), n.tipoPessoa, n.cgc, n.ufCliente});
    // The defaults give 3 * 100 = 300. VALOR_TOTAL is this sum less the discount, so a discount of
    // 50 stores 250; freight and the fixed expenses of 2 are not added. baseIcms and impostoIcms
    // are stored as given, so a test that changes itens or valorItem has to change them too if
    // header and items should agree.
    const double total = n.itens * n.valorItem;
    Exec("INSERT INTO QORDA_VEN.NOTA_SAIDA (SEQUENCIAL_NOTA_SAIDA, NOTA_SAIDA, SERIE, "
         "CODIGO_EMPRESA, ORIGEM, CODIGO_NATUREZA_OPERACAO, CODIGO_CLIENTE, CODIGO_TRANSPORTADORA, "
         "DATA_EMISSAO, DATA_SAIDA, UF, BASE_ICMS, IMPOSTO_ICMS, BASE_ICMS_SUBSTITUICAO, "
         "IMPOSTO_ICMS_SUBSTITUICAO, VALOR_TOTAL_IPI, TOTAL_PRODUTOS, DESCONTO_PROMOCIONAL, "
         "FRETE, DESPESAS_ACESSORIAS, VALOR_TOTAL, TIPO_FRETE, PLACA_VEICULO, QUANTIDADE_VOLUMES, "
         "ESPECIE_VOLUMES, PESO_BRUTO, PESO_LIQUIDO, OBSERVACOES_CORPO, OBSERVACOES, SELO_FISCAL, "
         "VALOR_DESCONTO_SUFRAMA) "
         "VALUES (:P1, :P2, '1', 1, :P3, '5.101', :P4, 1, TO_DATE('01/01/2026', 'DD/MM/YYYY'), "
         "TO_DATE('02/01/2026', 'DD/MM/YYYY'), :P5, :P6, :P7, :P8, 4.5, "
         "7.25, :P9, :P10, :P11, 2, :P12, :P13, 'MLV1A23', 12, :P14, 321.5, 300.25, :P15, "
         "'OBS DO RODAPE', :P16, :P17)",
         {n.sequencial, n.numero, n.origem, cliente, n.ufNota, n.baseIcms, n.impostoIcms,
          n.baseSubstituicao, total, n.descontoPromocional, n.frete, total - n.descontoPromocional,
          n.tipoFrete, n.especie ? rtl::Variant(*n.especie) : rtl::Variant(),
          n.observacoesCorpo ? rtl::Variant(*n.observacoesCorpo) : rtl::Variant(), n.seloFiscal,
          n.suframa});
    for (int i = 1; i <= n.itens; ++i) {
        // Invoice 1 gets products 101, 102, 103 and invoice 2 starts at 201. The numbers stay
        // distinct up to 100 items per invoice. The same number serves as the key of the item row.
        const int produto = n.sequencial * 100 + i;
        Exec("INSERT INTO QORDA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
             "ID_CLASSIFICACAO_FISCAL, CODIGO_UNIDADE_MEDIDA, CODIGO_SITUACAO_TRIBUTARIA, "
             "TIPO_FRETE) VALUES (:P1, :P2, :P3, 1, 'KG', '000', 1)",
             {produto, produto, "PRODUTO " + std::to_string(produto)});
        // The amount bound to :P5 fills the unit price, the item total and the ICMS base. With
        // 100, VALOR_ICMS is 12, in line with the fixed rate of 12.
        Exec("INSERT INTO QORDA_VEN.ITEM_SAIDA_PRODUTO (SEQUENCIAL_ITEM_SAIDA, "
             "SEQUENCIAL_NOTA_SAIDA, ITEM, SEQUENCIAL_PRODUTO, CODIGO_NATUREZA_OPERACAO, "
             "QUANTIDADE, PESO_LIQUIDO, VALOR_UNITARIO, TOTAL_ITEM, ALIQUOTA_ICMS, BASE_ICMS, "
             "VALOR_ICMS, ALIQUOTA_IPI, VALOR_IPI, CODIGO_SITUACAO_TRIBUTARIA, "
             "CODIGO_UNIDADE_MEDIDA) VALUES (:P1, :P2, :P3, :P4, '5.101', 4, 10.5, :P5, :P5, 12, "
             ":P5, :P6, 5, 2.5, '000', 'KG')",
             {produto, n.sequencial, i, produto, n.valorItem, n.valorItem * 0.12});
    }
    // Notes are numbered from 1 in the order of the vector.
    for (std::size_t i = 0; i < n.observacoes.size(); ++i)
        Exec("INSERT INTO QORDA_VEN.NOTA_SAIDA_OBSERVACAO VALUES (:P1, :P2, :P3)",
             {n.sequencial, static_cast<int>(i + 1), n.observacoes[i]});
}

// Replaces the selection instead of adding to it, and an empty list leaves nothing selected. Key 1
// is the one that OpenSelection and SelectionCount use as well.
void MirrorFixture::Select(const std::vector<int>& sequenciais) {
    Exec("DELETE FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1");
    for (const int s : sequenciais)
        Exec("INSERT INTO QORDA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, :P1)", {s});
}

int MirrorFixture::SelectionCount() {
    db::TQuery query(Name());
    query.SQL().Add("SELECT COUNT(*) N FROM QORDA.CLAUSULA_IN WHERE CHAVE = 1");
    // COUNT returns a row even for an empty selection, so reading the first field needs no check.
    query.Open();
    return static_cast<int>(query.Fields(0).AsInteger());
}

// Built on first use and then kept, so later runs in a test work with the same form and whatever
// state it holds.
TF_Espelho_Nota_Saida& MirrorFixture::Form() {
    if (!form_)
        form_ = std::make_unique<TF_Espelho_Nota_Saida>(Name());
    return *form_;
}

void MirrorFixture::OpenSelection() {
    Form().AbrirConsultasDaSelecao(1);
}

const textprint::Document& MirrorFixture::Run(bool cancelar) {
    OpenSelection();
    return Print(cancelar);
}

const textprint::Document& MirrorFixture::Print(bool cancelar) {
    TF_Espelho_Nota_Saida& form = Form();
    // Stays in force until Print returns, so it covers the whole printing call. The port is copied
    // when the lambda is made.
    const print::ScopedPrintDialog dialog(
        [cancelar, porta = PortaImpressao](
            const print::PrintRequest&) -> std::optional<textprint::PrintTarget> {
            if (cancelar)
                return std::nullopt;
            return textprint::PrintTarget{{}, porta};
        });
    // The printing call takes the address of a form pointer. It gets that of a local copy, so
    // form_ itself is out of its reach.
    TF_Espelho_Nota_Saida* referencia = &form;
    ImprimirEspelhoMorvelo(&referencia);
    return form.RDprint.UltimoDocumento();
}

// Gives the first match only; where several entries share a position, HasText checks them all. The
// pointer leads into the page and is valid only while its entries stay unchanged.
const textprint::Entry* At(const textprint::Page& page, int line, int col) {
    const auto it =
        std::find_if(page.entries.begin(), page.entries.end(),
                     [&](const textprint::Entry& e) { return e.line == line && e.col == col; });
    return it == page.entries.end() ? nullptr : &*it;
}

std::string TextAt(const textprint::Page& page, int line, int col) {
    const textprint::Entry* entry = At(page, line, col);
    // A marker instead of an empty string, so a failed comparison tells a missing entry from one
    // with empty text.
    return entry == nullptr ? "<nothing>" : std::string(entry->text);
}

bool HasText(const textprint::Page& page, int line, int col, const std::string& text) {
    return std::any_of(page.entries.begin(), page.entries.end(), [&](const textprint::Entry& e) {
        return e.line == line && e.col == col && e.text == text;
    });
}

} // namespace mirrortest
