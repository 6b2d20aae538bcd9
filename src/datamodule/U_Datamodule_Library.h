#pragma once
// The library's data module: the single database connection "Data_Base", the language
// dispatcher and the grid localiser; and the session utilities every feature calls, each running
// one statement on that connection through a query of its own.

#include "cxlocalizer.h"

#include "app/language.h"
#include "db/database.h"
#include "rtl/datetime.h"
#include "rtl/variant.h"

#include <QImage>
#include <QObject>

#include <memory>
#include <optional>
#include <string>

class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    explicit TDataModule_Library(QObject* owner = nullptr);
    ~TDataModule_Library() override;

    db::TDatabase Database1;
    app::TsiLangDispatcher siLangDispatcher_Main;
    TcxLocalizer cxLocalizer;

    void SetEmpresa(double codigo);

    // Handlers.
    void DataModuleCreate();
    void Database1AfterConnect();

    // The design-time parameter list (deployment values included, passwords as they are).
    static rtl::TStringList DesignTimeParams();
};

extern TDataModule_Library* DataModule_Library;

std::string LerParametrosSessao();
std::string NomeEmpresa(double codigo);
// A new picture owned by the caller, or none; never fails.
std::unique_ptr<QImage> LogotipoEmpresa();
rtl::Variant ConsultaValor(const std::string& tabela, const std::string& coluna,
                           const std::string& colunaChave, const std::string& condicao,
                           const rtl::Variant& chave);
rtl::Variant LerConfiguracao(const std::string& coluna);
rtl::Variant EmpresaAtual();
rtl::TDateTime DataServidor();
std::string RamoAtividade(double codigo);
std::string SubstituirTexto(const std::string& texto, const std::string& procurado,
                            const std::string& novo);
std::string JuntarLinhas(const std::string& texto);

// A parameter list as it may be shown: every PASSWORD value masked.
std::string MaskedParams(const rtl::TStringList& params);
