#pragma once
// The faults of a server connection that the user must understand without the server's help:
// the server cannot be reached, does not answer within the time limit, is starting up, does not
// accept connections, refused the login, or the connection was lost in the middle of the work. The
// error-text package that translates every other message lives in the database, which is exactly
// what is out of reach then, so these texts are kept here, one per session language (1 Portuguese,
// 2 Spanish, 3 English).

#include "db/dberror.h"

#include <libpq-fe.h>

#include <exception>
#include <string>

namespace db {

enum class ServerFault {
    Unreachable,
    LoginRefused,
    ConnectionLost,
    NoAnswer,     // the connection's time limit passed without an answer (a frozen server)
    StartingUp,   // the server is starting up (or recovering)
    NotAccepting, // the server, or the database, does not accept connections now
};

class EServerFault : public EDatabaseError {
public:
    EServerFault(ServerFault fault, const std::string& engineMessage, const std::string& statement);

    ServerFault Fault() const { return fault_; }
    std::string ClassName() const override { return "EServerFault"; }

private:
    ServerFault fault_;
};

// The user's text for a fault in a session language; a language without texts gets language 1's.
const std::string& ServerFaultText(ServerFault fault, int language);

// The text a user is shown for a failure in a session language: a server fault's own text with
// the server's reason on the next line (the statement is left out: it is not what went wrong),
// any other error's message as it stands.
std::string FailureText(const std::exception& error, int language);

// The user's text for a notice or warning the server (or libpq) sent, in a session language.
const std::string& ServerNoticeText(int language);

// Raises the error of a failed statement: EServerFault when the connection is gone with it (the
// server stopped, the backend was terminated, the network broke), EDatabaseError otherwise.
[[noreturn]] void RaiseStatementError(PGconn* connection, const PGresult* result,
                                      const std::string& statement);

} // namespace db
