// The reference invoice-selection form for hosts that have none of their own (a host written in
// C cannot declare the C++ form the mirror-invoice runs read). It is the design the host
// stand-in uses, built on the library's own database (bound by DBSync), with the print dialog
// answered by the port the host named. Failures come back as a status and a message: a C caller
// cannot catch an exception.

#include "mirror/U_Espelho_Nota_Saida.h"

#include "datamodule/U_Datamodule_Library.h"
#include "rtl/export.h"
#include "rtl/messagebuffer.h"
#include "textprint/hooks.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

// The design prints 72 lines; the Nodim form prints down to line 84.
constexpr int kNodimPageLines = 84;

// The form with the print dialog's answer, put in place for as long as the form lives.
class ReferenceForm : public TF_Espelho_Nota_Saida {
public:
    explicit ReferenceForm(std::string port)
        : TF_Espelho_Nota_Saida("Data_Base"),
          dialog_([port = std::move(port)](const print::PrintRequest&) {
              return std::optional<textprint::PrintTarget>(textprint::PrintTarget{{}, port});
          }) {}

private:
    print::ScopedPrintDialog dialog_;
};

std::unique_ptr<ReferenceForm> MakeForm(int company, const char* port, const char* firm) {
    if (DataModule_Library == nullptr || !DataModule_Library->Database1.Connected())
        throw std::runtime_error("the library is not bound to a database (call DBSync first)");
    if (port == nullptr || *port == '\0')
        throw std::runtime_error("no port: name the file or device that receives the pages");
    auto form = std::make_unique<ReferenceForm>(port);
    if (firm != nullptr && std::string_view(firm) == "nodim")
        form->RDprint.TamanhoQteLinhas = kNodimPageLines;
    form->AbrirConsultasDaSelecao(company);
    return form;
}

} // namespace

QORDA_EXPORT QORDA_CALL int QordaMirrorFormCreate(int company, const char* port, const char* firm,
                                                  TF_Espelho_Nota_Saida** form, char* message,
                                                  int messageSize) {
    return rtl::ReportFailure(
        [&] {
            if (form == nullptr)
                throw std::runtime_error("no place for the form");
            *form = MakeForm(company, port, firm).release();
        },
        message, messageSize);
}

QORDA_EXPORT QORDA_CALL void QordaMirrorFormDestroy(TF_Espelho_Nota_Saida* form) {
    // The form's destructor is virtual (QObject): this ends the ReferenceForm and its hooks.
    const std::unique_ptr<TF_Espelho_Nota_Saida> owned(form);
}
