#pragma once
// The host's connection to a database file or server, registered for the data-access layer under a
// name of its own. A missing file or one that is not a database raises an error naming the path.

#include "db/database.h"

#include <exception>
#include <string>
#include <vector>

namespace host {

// --db names a SQLite file or a postgresql:// URI; a URI carrying a password is refused (raises
// UsageError, which never repeats the URI).
void RefusePasswordInUri(const std::string& path);

// What the host shows for a failure in the session's language: a server that cannot be reached,
// refuses the login or is lost midway gets the text for that fault and the server's own reason
// below it; any other failure its own message.

class HostDatabase {
public:
    explicit HostDatabase(const std::string& path);
    ~HostDatabase();
    HostDatabase(const HostDatabase&) = delete;
    HostDatabase& operator=(const HostDatabase&) = delete;

    const std::string& Name() const { return database_.DatabaseName(); }
    db::TDatabase& Database() { return database_; }
    // What the host's login does: the session company set on its connection, where the library
    // reads it.
    void SetSessionCompany(int company);
    // What the host's invoice-selection window does before a mirror print: the invoices'
    // internal numbers into QORDA.CLAUSULA_IN under CHAVE 1, replacing the earlier selection,
    // in one transaction (all rows or none).
    void WriteInvoiceSelection(const std::vector<long long>& invoices);

private:
    db::TDatabase database_;
};

} // namespace host
