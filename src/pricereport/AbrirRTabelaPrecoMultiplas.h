#pragma once
// How the host opens the multiple price tables window: created through the library application
// object, the server clock compared with the local one, then shown modally (and destroyed) or
// modelessly (closing only hides it; the application object keeps it until the library goes).

#include "rtl/datetime.h"

class TF_RTabelaPrecoMultiplas;

// The last window created by the entry point; null once a modal showing destroyed it.
extern TF_RTabelaPrecoMultiplas* F_RTabelaPrecoMultiplas;

namespace pricereport {

// The greatest difference between the server's and the local clock, in days (three hours).
inline constexpr double kDiferencaRelogioMaxima = 0.125;

// True when `local` lies in the closed interval server - 0.125 day ... server + 0.125 day.
bool RelogioLocalAceito(rtl::TDateTime servidor, rtl::TDateTime local);

// The local clock the entry point reads: rtl::Now() moved by this many days (0 by default), so
// the check can be tried against a server clock that stays where it is.
void SetDeslocamentoRelogioLocal(double dias);
rtl::TDateTime RelogioLocal();

// Opens the window as the entry point Ex_F_RTabelaPrecoMultiplas does. A database error while
// reading the server time leaves the call (in both modes) with the new window neither shown nor
// destroyed; the clock check is the only refusal.
void AbrirRTabelaPrecoMultiplas(bool modal);

} // namespace pricereport
