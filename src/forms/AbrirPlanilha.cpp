/*
 * Tries two openers in turn and warns the user when both fail. The openers are the built-in
 * functions unless a living AbrirPlanilhaScript supplies its own through activeScript. Failures of
 * every kind are reduced to false or swallowed on the way, so callers need no error handling.
 */
#include "forms/AbrirPlanilha.h"

#include "app/messages.h"

#include <QDesktopServices>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <array>

namespace {

// The innermost living script, or null when the built-in openers apply; each script links to the
// one before it.
AbrirPlanilhaScript* activeScript = nullptr;

bool AbrirNoDesktop(const std::string& caminho) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(caminho)));
}

// LibreOffice is installed as "libreoffice" by most distributions and as "soffice" by its own
// packages.
bool AbrirNoOffice(const std::string& caminho) {
    constexpr std::array programas{"libreoffice", "soffice"};
    for (const char* programa : programas) {
        // A detached start does not wait for the program, and false (for instance, when it is not
        // installed) moves on to the next name.
        if (QProcess::startDetached(QString::fromLatin1(programa),
                                    {QStringLiteral("--calc"), QString::fromStdString(caminho)})) {
            return true;
        }
    }
    return false;
}

// An empty opener and one that throws both count as not opened, so the next way still gets its
// turn.
bool Tentar(const TAbridorPlanilha& abrir, const std::string& caminho) {
    try {
        return abrir && abrir(caminho);
    } catch (...) {
        return false;
    }
}

} // namespace

void AbrirPlanilha(const std::string& caminho) {
    // Both openers are copied first, so a script that ends while one is running does not take the
    // function away.
    const TAbridorPlanilha desktop = activeScript ? activeScript->desktop : AbrirNoDesktop;
    const TAbridorPlanilha office = activeScript ? activeScript->office : AbrirNoOffice;
    if (Tentar(desktop, caminho) || Tentar(office, caminho)) {
        return;
    }
    try {
        app::MessageDlgTitled(".:: Advertência ::.",
                              "Não foi possível iniciar o Microsoft Excel ou o OpenOffice.\r\n"
                              "Verifique se algum destes softwares estão instalado!",
                              app::MsgIcon::Warning, app::mbOK);
    } catch (...) {
        // Opening the file is a courtesy after the export; it never fails the caller.
    }
}

AbrirPlanilhaScript::AbrirPlanilhaScript(TAbridorPlanilha desktopOpener,
                                         TAbridorPlanilha officeOpener)
    : desktop(std::move(desktopOpener)), office(std::move(officeOpener)), previous_(activeScript) {
    activeScript = this;
}

AbrirPlanilhaScript::~AbrirPlanilhaScript() {
    // Restores the outer script, so nested scripts must end in reverse order of creation, as local
    // variables do.
    activeScript = previous_;
}
