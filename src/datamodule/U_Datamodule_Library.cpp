/*
 * Opens and prepares the "Data_Base" connection and runs the session statements on it. The
 * constructor loads the parameters and hooks AfterConnect before anything can open the connection,
 * so a new session gets its role, NLS settings and default company from Database1AfterConnect. The
 * free functions don't use the module object: NewQuery builds a query that finds the connection by
 * name, and that query lives only for the call. The current company is session state, so what
 * SetEmpresa sets is what EmpresaAtual and LogotipoEmpresa later read.
 */
#include "U_Datamodule_Library.h"

#include "deployment.h"

#include "db/query.h"
#include "rtl/format.h"
#include "rtl/strutils.h"

#include <QCoreApplication>

#include <filesystem>

// The constructor does not set this pointer, and the free functions below do without it.
TDataModule_Library* DataModule_Library = nullptr;

namespace {

// Database1 registers under this name and NewQuery asks for it, so both have to use the same
// constant.
constexpr const char* kDatabaseName = "Data_Base";

// The driver settings of the design-time list, in order.
constexpr const char* kDesignTimeParams[] = {
    "NET PROTOCOL=TNS",          "OPEN MODE=READ/WRITE", "SCHEMA CACHE SIZE=8",
    "LANGDRIVER=BLLT1PT0",       "SQLQRYMODE=SERVER",    "SQLPASSTHRU MODE=SHARED AUTOCOMMIT",
    "SCHEMA CACHE TIME=-1",      "MAX ROWS=-1",          "BATCH COUNT=200",
    "ENABLE SCHEMA CACHE=FALSE", "SCHEMA CACHE DIR=",    "ENABLE BCD=FALSE",
    "ENABLE INTEGERS=FALSE",     "LIST SYNONYMS=NONE",   "ROWSET SIZE=20",
    "BLOBS TO CACHE=6144",       "BLOB SIZE=8192",       "DEFAULT COMPANY=1",
};

// A query of its own on "Data_Base" holding the given lines.
std::unique_ptr<db::TQuery> NewQuery(std::initializer_list<std::string> lines) {
    // The query is returned unopened, so callers can still add lines and bind parameters before
    // Open or ExecSQL.
    auto query = std::make_unique<db::TQuery>(kDatabaseName);
    for (const auto& line : lines) {
        query->SQL().Add(line);
    }
    return query;
}

// Accepts surrounding blanks, as in "DEFAULT COMPANY= 3 ", which gives 3. A missing or non-numeric
// value gives 1; the second assignment ensures this whatever the failed conversion left in the
// variable.
double DefaultCompany(const rtl::TStringList& params) {
    double company = 1;
    if (!rtl::TryStrToFloat(rtl::Trim(params.Values("DEFAULT COMPANY")), company)) {
        company = 1;
    }
    return company;
}

} // namespace

TDataModule_Library::TDataModule_Library(QObject* owner)
    : QObject(owner), Database1(kDatabaseName),
      siLangDispatcher_Main({"Portuguese", "Spanish", "English"}) {
    Database1.SetParams(DesignTimeParams());
    Database1.AfterConnect = [this](db::TDatabase&) { Database1AfterConnect(); };
    app::TsiLangDispatcher::SetMain(&siLangDispatcher_Main);
    DataModuleCreate();
}

TDataModule_Library::~TDataModule_Library() {
    // Closes while the other members still exist, since the AfterConnect handler holds a pointer
    // to this object.
    Database1.Close();
}

// Calling host::Deployment() here also puts the server time limits in force, so they apply before
// this module's connection is first opened. The result holds the real password; use MaskedParams
// for display.
rtl::TStringList TDataModule_Library::DesignTimeParams() {
    rtl::TStringList params;
    for (const char* line : kDesignTimeParams) {
        params.Add(line);
    }
    const auto& deployment = host::Deployment();
    params.Add("SERVER NAME=" + deployment.serverName);
    params.Add("USER NAME=" + deployment.userName);
    params.Add("PASSWORD=" + deployment.password);
    return params;
}

void TDataModule_Library::DataModuleCreate() {
    const auto folder = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString());
    const auto file = folder / "traducaodevexpress.ini";
    if (std::filesystem::exists(file) && cxLocalizer.LoadFromFile(file)) {
        // Index 1 selects the first section of the file. It is set before activation because Text
        // returns the fallback while the index is 0.
        cxLocalizer.SetLanguageIndex(1);
        cxLocalizer.SetActive(true);
    }
}

// Runs after the connection opens, since a new session knows nothing of an earlier one's settings.
// One query object carries the three statements in turn, so its text is cleared between them; an
// exception in one leaves the later ones unrun.
void TDataModule_Library::Database1AfterConnect() {
    // The role password is a deployment setting, bound so it never becomes statement text.
    auto query = NewQuery({"SET ROLE QORDA_USER IDENTIFIED BY :senha"});
    query->ParamByName("senha").SetAsString(host::Deployment().rolePassword);
    query->ExecSQL();

    query->SQL().Clear();
    query->SQL().Add("BEGIN QORDA.SET_NLS_PARAMETERS; END;");
    query->ExecSQL();

    query->SQL().Clear();
    query->SQL().Add("BEGIN QORDA.PKG_QORDA.SET_EMPRESA(:empresa); END;");
    // Reads the live parameters rather than the design-time list, so a DEFAULT COMPANY changed on
    // Database1 counts at the next connection.
    query->ParamByName("empresa").SetAsFloat(DefaultCompany(Database1.Params()));
    query->ExecSQL();
}

// Lasts as long as the session: after a reconnection, Database1AfterConnect selects the default
// company again.
void TDataModule_Library::SetEmpresa(double codigo) {
    auto query = NewQuery({"BEGIN QORDA.PKG_QORDA.SET_EMPRESA(:empresa); END;"});
    query->ParamByName("empresa").SetAsFloat(codigo);
    query->ExecSQL();
}

// Reading consumes the rows: they are deleted afterwards, so a second call does not return them
// again. A row named "*BDE*COR" with C_VALUE "7" becomes the line "COR=7". In LIKE only % is a
// wildcard here, so the asterisks are matched literally.
std::string LerParametrosSessao() {
    auto query =
        NewQuery({"select * from qorda.qorda_session where name like '*BDE*%' order by n_value"});
    query->Open();
    rtl::TStringList lines;
    for (; !query->Eof(); query->Next()) {
        const auto name = SubstituirTexto(query->FieldByName("NAME").AsString(), "*BDE*", "");
        lines.Add(name + "=" + query->FieldByName("C_VALUE").AsString());
    }
    query->Close();
    query->SQL().Clear();
    query->SQL().Add("delete qorda.qorda_session where name like '*BDE*%'");
    query->ExecSQL();
    return lines.Text();
}

std::string NomeEmpresa(double codigo) {
    // Zero and negative codes mean all companies and are answered without a query.
    if (codigo <= 0) {
        return "<Todas>";
    }
    auto query =
        NewQuery({"select RAZAO_SOCIAL NOME from QORDA_FIS.EMPRESA WHERE Codigo_Empresa=:empresa"});
    query->ParamByName("empresa").SetAsFloat(codigo);
    query->Open();
    return rtl::UpperCase(query->FieldByName("NOME").AsString());
}

std::unique_ptr<QImage> LogotipoEmpresa() {
    try {
        auto query = NewQuery({"SELECT LOGOTIPO FROM QORDA_FIS.EMPRESA",
                               " WHERE CODIGO_EMPRESA = QORDA.PKG_QORDA.GET_EMPRESA"});
        query->Open();
        // A missing company row and an empty logo both count as having no picture.
        if (query->Eof() || query->FieldByName("LOGOTIPO").IsNull()) {
            return nullptr;
        }
        const std::string bytes = query->FieldByName("LOGOTIPO").AsBytes();
        auto image = std::make_unique<QImage>();
        // No format is passed, so Qt detects it from the data; bytes it cannot decode give no
        // picture.
        if (!image->loadFromData(reinterpret_cast<const uchar*>(bytes.data()),
                                 static_cast<int>(bytes.size()))) {
            return nullptr;
        }
        return image;
    } catch (const std::exception&) {
        return nullptr; // the logo is optional: no error reaches the caller
    }
}

// Only chave is bound, as a string; the other arguments become statement text and must be valid
// SQL where they stand. Just the first row is read, and no row gives Null.
rtl::Variant ConsultaValor(const std::string& tabela, const std::string& coluna,
                           const std::string& colunaChave, const std::string& condicao,
                           const rtl::Variant& chave) {
    auto query =
        NewQuery({"SELECT " + coluna + " FROM " + tabela + " WHERE " + colunaChave + " = :1"});
    if (!condicao.empty()) {
        // The parentheses keep an OR inside the extra condition: with "A=1 OR B=2" the key
        // comparison still applies to both halves.
        query->SQL().Add("AND (" + condicao + ")");
    }
    query->ParamByName("1").SetAsString(chave.AsString());
    query->Open();
    if (query->Eof()) {
        return rtl::Variant::Null();
    }
    // Taken by position, so coluna may also be an expression whose result column has another name.
    return query->Fields(0).AsVariant();
}

// The value is fetched by the same name that was selected, so coluna has to be a plain column
// name, unlike in ConsultaValor.
rtl::Variant LerConfiguracao(const std::string& coluna) {
    auto query = NewQuery({"SELECT " + coluna + " FROM QORDA.CONFIG_QORDA"});
    query->Open();
    if (query->Eof()) {
        return rtl::Variant::Null();
    }
    return query->FieldByName(coluna).AsVariant();
}

// A session without a company gives 0, which NomeEmpresa shows as "<Todas>".
rtl::Variant EmpresaAtual() {
    auto query = NewQuery({"select QORDA.PKG_QORDA.Get_Empresa EMPRESA from dual"});
    query->Open();
    const auto& field = query->FieldByName("EMPRESA");
    return rtl::Variant(field.IsNull() ? std::int64_t{0} : field.AsInteger());
}

// Uses the server's clock, so the result does not depend on the workstation's date. The quotes
// keep the alias in mixed case.
rtl::TDateTime DataServidor() {
    auto query = NewQuery({"SELECT SYSDATE \"Data\" FROM DUAL"});
    query->Open();
    return query->FieldByName("Data").AsDateTime();
}

std::string RamoAtividade(double codigo) {
    auto query = NewQuery({"SELECT RAMO_ATIVIDADE FROM QORDA_FIS.EMPRESA ",
                           " WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA "});
    query->ParamByName("CODIGO_EMPRESA").SetAsFloat(codigo);
    query->Open();
    if (query->Eof()) {
        return {};
    }
    return query->FieldByName("RAMO_ATIVIDADE").AsString();
}

std::string SubstituirTexto(const std::string& texto, const std::string& procurado,
                            const std::string& novo) {
    return rtl::StringReplaceAll(texto, procurado, novo);
}

// Each line is trimmed and followed by one space, so " a " and "b" on two lines give "a b". An
// empty line between them still adds its space, giving two.
std::string JuntarLinhas(const std::string& texto) {
    std::string joined;
    for (const auto& line : rtl::SplitLines(texto)) {
        joined += rtl::Trim(line) + " ";
    }
    return rtl::Trim(joined);
}

std::string MaskedParams(const rtl::TStringList& params) {
    rtl::TStringList shown;
    for (int i = 0; i < params.Count(); ++i) {
        const auto name = params.Names(i);
        // The name is compared without regard to case or outer blanks but shown as written:
        // "password=abc" becomes "password=********". The fixed number of asterisks does not
        // reveal the length.
        shown.Add(rtl::SameText(rtl::Trim(name), "PASSWORD") ? name + "=********" : params[i]);
    }
    return shown.Text();
}
