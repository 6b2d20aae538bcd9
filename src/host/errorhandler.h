#pragma once
// Installs the error dialog's translation as the handler of every exception that reaches the
// library's message handling. Until the error dialog exists the default handling stays.

namespace host {

void InstallErrorHandler();

} // namespace host
