# Writes OUTPUT, a C++ source holding the text of every file of INPUTS ("|"-separated) as a
# string constant, in the order given, for qordadb::FUNCTION() (default SchemaScripts).
string(REPLACE "|" ";" inputs "${INPUTS}")
if(NOT FUNCTION)
    set(FUNCTION SchemaScripts)
endif()
set(body "")
foreach(input IN LISTS inputs)
    file(READ "${input}" text)
    get_filename_component(name "${input}" NAME)
    string(APPEND body "    {\"${name}\", R\"qorda_sql(${text})qorda_sql\"},\n")
endforeach()
file(WRITE "${OUTPUT}.tmp"
"// Generated from database/*.sql at build time. Do not edit.
#include \"database/schema.h\"

namespace qordadb {

std::span<const SchemaScript> ${FUNCTION}() {
    static const SchemaScript scripts[] = {
${body}    };
    return scripts;
}

} // namespace qordadb
")
file(COPY_FILE "${OUTPUT}.tmp" "${OUTPUT}" ONLY_IF_DIFFERENT)
file(REMOVE "${OUTPUT}.tmp")
