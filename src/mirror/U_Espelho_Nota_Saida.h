#pragma once
// The host's invoice-selection form, TF_Espelho_Nota_Saida, as the host declares it and the
// mirror-invoice runs reach it. The host creates it (its constructor holds the design: the
// queries' SQL and the print component's settings) and hands the library the address of its
// reference to it. The library only reads and re-opens the members below; it never creates or
// destroys the form, and the header defines every virtual member inline, so the library needs
// no symbol of the host.

#include "db/query.h"
#include "textprint/hooks.h"
#include "textprint/trdprint.h"

#include <QObject>

#include <string>

// The form's print dialog: asks where the document goes and sets the answer on the print
// component it serves. The question itself goes through the print module's dialog hook.
class TPrintDialog {
public:
    explicit TPrintDialog(textprint::TRDprint& alvo) : alvo_(alvo) {}

    // True when the user confirmed; false when the dialog was cancelled (nothing changed).
    bool Execute() {
        const auto escolha = print::ChoosePrinter({});
        if (!escolha)
            return false;
        alvo_.NomeImpressora = escolha->printer;
        alvo_.PortaComunicacao = escolha->port;
        return true;
    }

private:
    textprint::TRDprint& alvo_;
};

class TF_Espelho_Nota_Saida : public QObject {
public:
    // Builds the form's design on the database registered as `databaseName`.
    explicit TF_Espelho_Nota_Saida(const std::string& databaseName, QObject* owner = nullptr);
    // Inline, like every virtual member of the class: the library, which reaches the form, then
    // needs nothing of the host to type-check it.
    ~TF_Espelho_Nota_Saida() override = default;
    TF_Espelho_Nota_Saida(const TF_Espelho_Nota_Saida&) = delete;
    TF_Espelho_Nota_Saida& operator=(const TF_Espelho_Nota_Saida&) = delete;

    // Print components: RDprint receives every mirror invoice; RDprint1 (80 columns) is unused.
    textprint::TRDprint RDprint;
    textprint::TRDprint RDprint1;
    TPrintDialog PrintDialog1{RDprint};

    std::string SqlImprimeNota; // base SELECT of the invoice query, ending in a WHERE clause
    double NumeroContinuacao = 0;

    db::TQuery Q_Imprime_Nota;
    db::TQuery Q_Item_Nota;
    db::TQuery Q_Item_Nota_MetodoC;
    db::TQuery Q_Item_Nota_Servico;
    db::TQuery Q_Observacao;
    db::TQuery Q_ObservacaoZuriziro;
    db::TQuery Q_Observacao_MetodoC;
    db::TQuery Q_VerificaZuriziro;
    db::TQuery Q_VerificaDistribuicao;
    db::TQuery Q_Parametros;
    db::TQuery Q_Frete;
    db::TQuery Q_PesoNota;
    db::TQuery Q_PesquisaEmpresa;
    db::TQuery Q_Resumo;
    db::TQuery Q_Nota_Saida;

    // Host side: opens what must be open before a mirror print: the invoice grid's query, the
    // load checks of the first selected invoice's load and the company's sales parameters.
    void AbrirConsultasDaSelecao(double codigoEmpresa);
};
