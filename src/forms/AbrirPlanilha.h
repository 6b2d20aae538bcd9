#pragma once
// Opening a finished spreadsheet for the user: the desktop's program for the file type first,
// then LibreOffice Calc, then a warning. It never raises.

#include <functional>
#include <string>

// One way of opening a file; true when the program was started.
using TAbridorPlanilha = std::function<bool(const std::string& caminho)>;

// Tries the desktop's program, then the office suite; shows the warning when neither starts.
void AbrirPlanilha(const std::string& caminho);

// Replaces the two ways of opening for as long as it lives (tests, and hosts that open files
// their own way); scripts nest.
class AbrirPlanilhaScript {
public:
    AbrirPlanilhaScript(TAbridorPlanilha desktop, TAbridorPlanilha office);
    ~AbrirPlanilhaScript();
    AbrirPlanilhaScript(const AbrirPlanilhaScript&) = delete;
    AbrirPlanilhaScript& operator=(const AbrirPlanilhaScript&) = delete;

    TAbridorPlanilha desktop;
    TAbridorPlanilha office;

private:
    AbrirPlanilhaScript* previous_;
};
