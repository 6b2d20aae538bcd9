#pragma once
// A database of its own on the test server for one test: a copy of the server's database
// (which holds orafce), dropped again at the end. Tests run in parallel processes, so each
// gets a name no other can take.

#include "peers.h"

#include <libpq-fe.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace peers {

// The URI with another login user ("...&user=postgres" -> "...&user=NAME").
inline std::string AsUser(std::string uri, const std::string& user) {
    const auto at = uri.find("user=");
    if (at == std::string::npos)
        return uri + (uri.find('?') == std::string::npos ? "?" : "&") + "user=" + user;
    const auto end = uri.find('&', at);
    return uri.replace(at + 5, end == std::string::npos ? std::string::npos : end - at - 5, user);
}

using ResultPtr = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Runs sql on connection; raises with the server's message when the result is not `expected`.
inline ResultPtr RunOnServer(PGconn* connection, const std::string& sql, ExecStatusType expected) {
    if (PQstatus(connection) != CONNECTION_OK)
        throw std::runtime_error(PQerrorMessage(connection));
    ResultPtr result(PQexec(connection, sql.c_str()), PQclear);
    if (PQresultStatus(result.get()) != expected)
        throw std::runtime_error(std::string(PQresultErrorMessage(result.get())) + " in: " + sql);
    return result;
}

class ScratchDatabase {
public:
    explicit ScratchDatabase(const std::string& serverUri)
        : serverUri_(serverUri), name_(UniqueName()) {
        Admin("CREATE DATABASE " + name_ + " TEMPLATE " + TemplateName());
        uri_ = WithDatabase(serverUri_, name_);
    }
    ~ScratchDatabase() {
        try {
            Admin("DROP DATABASE IF EXISTS " + name_ + " WITH (FORCE)");
        } catch (...) {
        }
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const std::string& Uri() const { return uri_; }
    const std::string& Name() const { return name_; }

private:
    static std::string UniqueName() {
        static std::atomic<int> counter{0};
        return "qorda_t" + std::to_string(getpid()) + "_" + std::to_string(++counter);
    }
    std::string TemplateName() const {
        const auto authority = serverUri_.find("://") + 3;
        const auto slash = serverUri_.find('/', authority);
        const auto query = serverUri_.find('?', authority);
        return serverUri_.substr(slash + 1, query == std::string::npos ? std::string::npos
                                                                       : query - slash - 1);
    }
    void Admin(const std::string& sql) const {
        // A template in use cannot be copied: the administration goes through "postgres".
        PGconn* connection = PQconnectdb(WithDatabase(serverUri_, "postgres").c_str());
        std::string error;
        if (PQstatus(connection) != CONNECTION_OK) {
            error = PQerrorMessage(connection);
        } else {
            PGresult* result = PQexec(connection, sql.c_str());
            if (PQresultStatus(result) != PGRES_COMMAND_OK)
                error = PQresultErrorMessage(result);
            PQclear(result);
        }
        PQfinish(connection);
        if (!error.empty())
            throw std::runtime_error(sql + ": " + error);
    }

    std::string serverUri_;
    std::string name_;
    std::string uri_;
};

} // namespace peers
