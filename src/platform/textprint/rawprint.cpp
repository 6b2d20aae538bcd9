#include "textprint/rawprint.h"

#include "textprint/errors.h"
#include "textprint/outputfile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <optional>

namespace textprint {

namespace {

void submitToPrinter(RawSpooler& spooler, const std::string& printer, const StreamWriter& stream,
                     const std::string& title) {
    CheckPrinterReady(spooler, printer);
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/qorda-print-XXXXXX.prn"));
    bool written = file.open();
    if (written) {
        stream([&file, &written](std::string_view bytes) {
            const auto size = static_cast<qint64>(bytes.size());
            written = written && file.write(bytes.data(), size) == size;
        });
    }
    if (!written || !file.flush()) {
        throw EPrintError("Não foi possível preparar o trabalho de impressão: " +
                          file.errorString().toStdString());
    }
    file.close();
    spooler.Submit(printer, file.fileName().toStdString(), title);
}

} // namespace

// A job handed to a queue that holds it would come out whenever someone enables the queue, long
// after the user was told it failed and printed it again elsewhere: such a queue gets no job.
void CheckPrinterReady(RawSpooler& spooler, const std::string& printer) {
    const std::optional<PrinterQueue> queue = spooler.Queue(printer);
    if (!queue) {
        throw EPrintError("A impressora \"" + printer + "\" não existe.");
    }
    const std::string reason = queue->reason.empty() ? std::string() : " (" + queue->reason + ")";
    if (!queue->accepting) {
        throw EPrintError("A impressora \"" + printer + "\" não está aceitando trabalhos" + reason +
                          ": nada foi impresso.");
    }
    if (!queue->enabled) {
        throw EPrintError("A impressora \"" + printer + "\" está desativada" + reason +
                          ": nada foi enviado a ela.");
    }
}

bool IsClassicPortName(const std::string& port) {
    static const QRegularExpression classic(QStringLiteral("^(LPT[1-9]|COM[1-9]|PRN):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return classic.match(QString::fromStdString(port)).hasMatch();
}

void SendRaw(const PrintTarget& target, const StreamWriter& stream, const std::string& title) {
    RawSpooler& spooler = *hooks().spooler;
    if (!target.printer.empty()) {
        submitToPrinter(spooler, target.printer, stream, title);
        return;
    }
    if (target.port.empty() || IsClassicPortName(target.port)) {
        const std::string printer = spooler.DefaultPrinter();
        if (printer.empty()) {
            throw EPrintError("Nenhuma impressora padrão está configurada.");
        }
        submitToPrinter(spooler, printer, stream, title);
        return;
    }
    WriteOutputWith(target.port, [&stream](rtl::OutputFile& file) {
        stream([&file](std::string_view bytes) { file.Write(bytes); });
    });
}

} // namespace textprint
