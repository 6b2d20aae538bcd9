#pragma once
// EDatabaseError: every failure of the data-access layer. It carries the engine's message and the
// text of the statement that failed (secrets masked), so that the one error handler can show both.

#include "rtl/exceptions.h"

#include <string>

namespace db {

class EDatabaseError : public rtl::Exception {
public:
    // what() is the engine message, followed by a line with the statement when there is one.
    EDatabaseError(const std::string& engineMessage, const std::string& statement);

    const std::string& EngineMessage() const { return engineMessage_; }
    const std::string& Statement() const { return statement_; }
    std::string ClassName() const override { return "EDatabaseError"; }

private:
    std::string engineMessage_;
    std::string statement_;
};

} // namespace db
