#pragma once
// Moving values between rtl::Variant and the engine: arguments and results of the functions the
// dialect installs, and statement binds. Dates travel as REAL day counts; a function result that
// is a date carries the subtype kDateSubtype so that a result column can be read as a date.

#include "rtl/variant.h"

#include <sqlite3.h>

namespace db::detail {

inline constexpr unsigned kDateSubtype = 'D';

rtl::Variant ValueToVariant(sqlite3_value* value);
void ResultVariant(sqlite3_context* context, const rtl::Variant& value);
void ResultDate(sqlite3_context* context, double days);
// An empty text binds as NULL, as the Oracle server treats it.
int BindVariant(sqlite3_stmt* statement, int index, const rtl::Variant& value);

} // namespace db::detail
