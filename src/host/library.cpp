#include "library.h"

#include "U_Erro.h"
#include "datamodule/U_Datamodule_Library.h"
#include "errorhandler.h"
#include "linkedunits.h"
#include "lookup/C_PesquisaGlobal.h"
#include "lookup/C_PesquisaGlobal2.h"
#include "lookup/C_PesquisaGlobal5.h"
#include "lookup/C_PesquisaGlobal5Report.h"

#include "app/application.h"
#include "app/unitsloader.h"
#include "db/pgconnection.h"
#include "rtl/exceptions.h"
#include "rtl/format.h"
#include "rtl/strutils.h"
#include "soaprt/typeregistry.h"

#include <QPointer>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

namespace host {
namespace {

struct ModuleWide {
    const char* name;
    std::function<void()> create;
    std::function<void()> release;
};

// Creates T owned by the library application object and stores it in `reference`.
template <class T> std::function<void()> Creator(T*& reference) {
    return [&reference] { reference = app::Application().CreateForm<T>(); };
}

// Nulls the reference, then destroys the object.
template <class T> std::function<void()> Releaser(T*& reference) {
    return [&reference] {
        T* object = reference;
        reference = nullptr;
        app::Application().Release(object);
    };
}

// Module-wide objects in creation order; LibExit releases those it names, in its own order.
const std::array<ModuleWide, 6>& ModuleWideObjects() {
    static const std::array<ModuleWide, 6> objects{{
        {"F_PesquisaGlobal", Creator(F_PesquisaGlobal), Releaser(F_PesquisaGlobal)},
        {"F_PesquisaGlobal2", Creator(F_PesquisaGlobal2), Releaser(F_PesquisaGlobal2)},
        {"F_PesquisaGlobal5", Creator(F_PesquisaGlobal5), Releaser(F_PesquisaGlobal5)},
        {"F_PesquisaGlobal5Report", Creator(F_PesquisaGlobal5Report),
         Releaser(F_PesquisaGlobal5Report)},
        {"F_Erro", Creator(F_Erro), Releaser(F_Erro)},
        {"DataModule_Library", Creator(DataModule_Library), Releaser(DataModule_Library)},
    }};
    return objects;
}

// Released by LibExit, in this order.
constexpr std::array kReleasedByLibExit{"F_PesquisaGlobal", "F_PesquisaGlobal2",
                                        "F_PesquisaGlobal5", "F_Erro", "DataModule_Library"};

} // namespace

void LibraryLoad() {
    RegisterLinkedUnits();
    app::Application().EnsureWindow();
    app::UnitsLoader::Instance().Initialize();
    for (const auto& object : ModuleWideObjects()) {
        object.create();
    }
    rtl::FormatSettings().ShortDateFormat = "dd/mm/yyyy";
}

namespace {

void Bind(const std::function<void(db::TDatabase&)>& bindHandle) {
    app::Application().EnsureWindow();
    InstallErrorHandler();

    auto& database = DataModule_Library->Database1;
    database.CloseDataSets();
    database.Close();
    bindHandle(database);

    // Consumes the session rows. A failure here leaves the database bound with its previous
    // parameters and the language as it was.
    const std::string params = LerParametrosSessao();

    database.Close();
    database.SetParamsText(params);
    bindHandle(database);

    const int language = rtl::StrToIntDef(rtl::Trim(database.Params().Values("LANGUAGE")), 1);
    DataModule_Library->siLangDispatcher_Main.SetActiveLanguage(language);
}

} // namespace

void DBSync(sqlite3* handle) {
    Bind([handle](db::TDatabase& database) { database.SetHandle(handle); });
}

void DBSyncServer(pg_conn* handle) {
    Bind([handle](db::TDatabase& database) { database.SetServerHandle(handle); });
}

namespace {

// Server connections the library set up itself: forgotten again at LibExit, before the host
// closes them, so that a later connection at the same address is not taken for a known one.
std::vector<PGconn*>& PreparedHere() {
    static std::vector<PGconn*> connections;
    return connections;
}

std::string VersionText(uint32_t version) {
    return std::to_string(version >> 16) + "." + std::to_string((version >> 8) & 0xFF) + "." +
           std::to_string(version & 0xFF);
}

// A wrapper the library can read: made by qorda_db_handle() of a header no newer than the
// library. Older headers are accepted: the wrapper's layout has not changed since the first.
void CheckWrapper(const QordaDbHandle& handle) {
    if (handle.magic != QORDA_DB_HANDLE_MAGIC)
        throw rtl::Exception("DBSync: the handle is not a QordaDbHandle; wrap the connection with "
                             "qorda_db_handle() from <qorda/plugin.h>");
    if (handle.version > QORDA_PLUGIN_VERSION)
        throw rtl::Exception("DBSync: the handle was made with plug-in header " +
                             VersionText(handle.version) + ", newer than the installed library " +
                             VersionText(QORDA_PLUGIN_VERSION) +
                             "; build the host against the installed header or install the "
                             "newer library");
}

} // namespace

void DBSync(const QordaDbHandle* handle) {
    if (handle != nullptr)
        CheckWrapper(*handle);
    // No connection: the library's database opens one of its own from the session rows.
    if (handle == nullptr || handle->connection == nullptr) {
        DBSync(static_cast<sqlite3*>(nullptr));
        return;
    }
    switch (handle->kind) {
    case QORDA_DB_SQLITE:
        // A server connection the host set up through the data-access layer is known to it; one
        // passed as SQLite would be read as a file handle, so it is refused here.
        if (db::IsServerConnection(handle->connection))
            throw rtl::Exception(
                "DBSync: the handle says SQLite but holds a PostgreSQL connection");
        DBSync(static_cast<sqlite3*>(handle->connection));
        return;
    case QORDA_DB_POSTGRESQL: {
        auto* connection = static_cast<PGconn*>(handle->connection);
        // A connection the host opened with libpq alone gets the session set-up the library's
        // statements rely on, once.
        if (!db::IsServerConnection(connection)) {
            db::PrepareServerSession(connection);
            PreparedHere().push_back(connection);
        }
        DBSyncServer(connection);
        return;
    }
    default:
        throw rtl::Exception("DBSync: unknown connection kind " + std::to_string(handle->kind) +
                             " (1 SQLite, 2 PostgreSQL)");
    }
}

void LibExit() {
    for (const char* name : kReleasedByLibExit) {
        const auto& objects = ModuleWideObjects();
        const auto it = std::find_if(objects.begin(), objects.end(), [name](const ModuleWide& o) {
            return std::string_view(o.name) == name;
        });
        if (it != objects.end()) {
            it->release();
        }
    }
    app::UnitsLoader::Instance().Finalize();
    for (PGconn* connection : PreparedHere())
        db::ReleaseServerSession(connection);
    PreparedHere().clear();
}

void LibraryUnload() {
    // Nothing of this library may be reached once it is unmapped: the installed handler, the
    // windows still owned by the application object, the SOAP registrations.
    app::Application().SetOnException({});
    app::Application().DestroyOwned();
    soaprt::ResetRegistries();
}

} // namespace host
