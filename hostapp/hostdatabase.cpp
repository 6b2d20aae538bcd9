#include "hostdatabase.h"

namespace host {

HostDatabase::HostDatabase(const std::string& path) : database_("QORDA_HOST") {
    database_.SetParam("SERVER NAME", path);
    database_.Open();
}

HostDatabase::~HostDatabase() {
    database_.Close();
}

} // namespace host
