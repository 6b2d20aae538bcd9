/*
 * Builds the exception's text and fields from a failed statement, masking the engine message and
 * the statement before either is joined or stored.
 */
#include "db/dberror.h"

#include "db/secretmask.h"

namespace db {
namespace {

std::string ComposeMessage(const std::string& engineMessage, const std::string& statement) {
    // Without a statement the message stands alone, with no "Statement:" line.
    if (statement.empty())
        return engineMessage;
    return engineMessage + "\nStatement: " + statement;
}

} // namespace

EDatabaseError::EDatabaseError(const std::string& engineMessage, const std::string& statement)
    : rtl::Exception(ComposeMessage(MaskMessage(engineMessage, statement), MaskSecrets(statement))),
      engineMessage_(MaskMessage(engineMessage, statement)), statement_(MaskSecrets(statement)) {}

} // namespace db
