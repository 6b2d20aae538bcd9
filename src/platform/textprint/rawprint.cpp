/*
 * Routes a stream to one of three places: the named printer, the default printer when the port is
 * empty or a classic name, or else the port itself. Both printer routes share submitToPrinter,
 * which checks the queue, spools the stream to disk and only then submits. The port route passes
 * each piece straight to the output file.
 */
#include "textprint/rawprint.h"

#include "print/hooks.h"
#include "print/readiness.h"
#include "textprint/errors.h"
#include "textprint/outputfile.h"

#include <QDir>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <optional>

namespace textprint {

namespace {

void submitToPrinter(print::RawSpooler& spooler, const std::string& printer,
                     const StreamWriter& stream, const std::string& title) {
    print::CheckPrinterReady(spooler, printer);
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/qorda-print-XXXXXX.prn"));
    bool written = file.open();
    if (written) {
        stream([&file, &written](std::string_view bytes) {
            const auto size = static_cast<qint64>(bytes.size());
            // Once a write fails or falls short, later pieces are skipped although the stream runs
            // to its end.
            written = written && file.write(bytes.data(), size) == size;
        });
    }
    // Flushing can fail too, so it is tested before the job is submitted.
    if (!written || !file.flush()) {
        throw EPrintError("Não foi possível preparar o trabalho de impressão: " +
                          file.errorString().toStdString());
    }
    file.close();
    // The temporary file is removed when this function returns, so Submit must be done with it by
    // then.
    spooler.Submit(printer, file.fileName().toStdString(), title);
}

} // namespace

bool IsClassicPortName(const std::string& port) {
    // Matches the whole name in either case: "lpt1:" passes, "LPT10" does not.
    static const QRegularExpression classic(QStringLiteral("^(LPT[1-9]|COM[1-9]|PRN):?$"),
                                            QRegularExpression::CaseInsensitiveOption);
    return classic.match(QString::fromStdString(port)).hasMatch();
}

void SendRaw(const PrintTarget& target, const StreamWriter& stream, const std::string& title) {
    print::RawSpooler& spooler = print::Spooler();
    // A named printer wins even when a port is also set.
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
