#pragma once
// Text the program itself carries (a schema script, the sample rows of a tool) run as it stands,
// statement after statement, on whichever engine the database is connected to: no dialect
// rewriting and no binds, so it is never text a user typed.

#include <string_view>

namespace db {

class TDatabase;

// Runs every statement of `script` on `database` as one unit: when the engine refuses one, none
// of them stays run and EDatabaseError gives the engine's reason.
void ExecScript(TDatabase& database, std::string_view script);

} // namespace db
