#pragma once
// A database file of a test's own in the temporary folder, with a native connection to it for
// setting up rows and reading them back around the code under test. Removed with its object.

#include "db/dialect.h"

#include <filesystem>
#include <string>

namespace testsupport {

class ScratchDatabase {
public:
    // `label` names the file, so a file left by a crashed test tells which suite made it.
    explicit ScratchDatabase(const std::string& label);
    ~ScratchDatabase();
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    sqlite3* Handle() const { return connection_.get(); }

    // Runs statements natively; raises std::runtime_error with the engine's message and the SQL.
    void Exec(const std::string& sql) const;
    // The first column of the first row, as text ("" when no row or NULL).
    std::string Scalar(const std::string& sql) const;
    // Closes the native connection (the file stays until destruction), for code that opens it.
    void Close() { connection_.reset(); }

private:
    std::filesystem::path path_;
    db::ConnectionPtr connection_;
};

} // namespace testsupport
