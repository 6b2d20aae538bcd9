/*
 * Sorts server failures into kinds and gives each a text for the user in three languages.
 * RaiseStatementError decides whether a failed statement or a lost connection is to blame, and
 * throws accordingly. EServerFault carries the kind up to FailureText, which puts the translated
 * line above the engine's own message. Language numbers run from 1 to 3, and any other number
 * falls back to Portuguese.
 */
#include "db/pgfault.h"

#include <array>

namespace db {
namespace {

// Sizes every text array and bounds the language check. Raising it without adding the texts still
// compiles, but leaves empty strings for the new language.
constexpr int kLanguages = 3;

struct FaultTexts {
    ServerFault fault;
    // The order must follow the language numbers, since language 1 reads slot 0.
    std::array<std::string, kLanguages> texts; // Portuguese, Spanish, English
};

const std::array<FaultTexts, 6>& Table() {
    // Built on the first call and kept for the life of the process, so the references
    // ServerFaultText returns stay valid. A new kind of fault needs an entry here and a larger
    // count.
    static const std::array<FaultTexts, 6> table{{
        {ServerFault::Unreachable,
         {"Não foi possível conectar ao servidor do banco de dados: ele não está em execução ou "
          "não pode ser alcançado.",
          "No se pudo conectar al servidor de la base de datos: no está en ejecución o no se "
          "puede alcanzar.",
          "Cannot reach the database server: it is not running or cannot be reached."}},
        {ServerFault::LoginRefused,
         {"O servidor do banco de dados recusou o acesso: confira o usuário, a senha e o nome do "
          "banco de dados.",
          "El servidor de la base de datos rechazó el acceso: verifique el usuario, la contraseña "
          "y el nombre de la base de datos.",
          "The database server refused the login: check the user, the password and the database "
          "name."}},
        {ServerFault::ConnectionLost,
         {"A conexão com o servidor do banco de dados foi interrompida durante a operação; a "
          "operação não foi concluída.",
          "La conexión con el servidor de la base de datos se interrumpió durante la operación; "
          "la operación no se completó.",
          "The connection to the database server was lost during the operation; the operation "
          "was not completed."}},
        {ServerFault::NoAnswer,
         {"O servidor do banco de dados não respondeu dentro do tempo limite: ele pode estar "
          "parado ou sobrecarregado; a operação não foi concluída.",
          "El servidor de la base de datos no respondió dentro del tiempo límite: puede estar "
          "detenido o sobrecargado; la operación no se completó.",
          "The database server did not answer within the time limit: it may be stopped or "
          "overloaded; the operation was not completed."}},
        {ServerFault::StartingUp,
         {"O servidor do banco de dados está sendo iniciado: tente de novo em alguns instantes.",
          "El servidor de la base de datos se está iniciando: inténtelo de nuevo en unos "
          "instantes.",
          "The database server is starting up: try again in a few moments."}},
        {ServerFault::NotAccepting,
         {"O servidor do banco de dados não está aceitando conexões agora (em manutenção, "
          "encerrando ou com o banco de dados bloqueado): tente de novo mais tarde ou fale com o "
          "administrador.",
          "El servidor de la base de datos no está aceptando conexiones ahora (en mantenimiento, "
          "deteniéndose o con la base de datos bloqueada): inténtelo más tarde o hable con el "
          "administrador.",
          "The database server is not accepting connections now (maintenance, shutting down or "
          "the database locked): try again later or ask the administrator."}},
    }};
    return table;
}

std::string Trimmed(std::string message) {
    // libpq ends its messages with a newline; only the tail is cut, so line breaks between the
    // message's own lines remain.
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return message;
}

} // namespace

EServerFault::EServerFault(ServerFault fault, const std::string& engineMessage,
                           const std::string& statement)
    : EDatabaseError(engineMessage, statement), fault_(fault) {}

const std::string& ServerFaultText(ServerFault fault, int language) {
    // Language 2 gives index 1, Spanish; 0 or 7 gives index 0.
    const int index = language >= 1 && language <= kLanguages ? language - 1 : 0;
    for (const FaultTexts& entry : Table())
        if (entry.fault == fault)
            return entry.texts[static_cast<std::size_t>(index)];
    // Reached only by a fault that has no entry: it gets the Portuguese text of the first one,
    // Unreachable, whatever the language.
    return Table().front().texts[0];
}

std::string FailureText(const std::exception& error, int language) {
    // The pointer form of the cast yields null for other exceptions, whose own text is then
    // returned untranslated.
    const auto* fault = dynamic_cast<const EServerFault*>(&error);
    if (fault == nullptr)
        return error.what();
    return ServerFaultText(fault->Fault(), language) + "\n" + fault->EngineMessage();
}

const std::string& ServerNoticeText(int language) {
    // Same order as the fault texts, and static because the caller receives a reference.
    static const std::array<std::string, kLanguages> texts{
        "Aviso do servidor do banco de dados:",
        "Aviso del servidor de la base de datos:",
        "Warning from the database server:",
    };
    return texts[static_cast<std::size_t>(language >= 1 && language <= kLanguages ? language - 1
                                                                                  : 0)];
}

// Does not return: it ends in one of two throws. The caller's result may be null, as libpq returns
// none when it runs out of memory or cannot send the command. The message is copied into a string
// first, so it outlives the result, which is freed as the exception leaves the caller.
void RaiseStatementError(PGconn* connection, const PGresult* result, const std::string& statement) {
    std::string message = result != nullptr ? PQresultErrorMessage(result) : "";
    // Without a result, or with one that has no text, the reason is found on the connection
    // instead.
    if (message.empty())
        message = PQerrorMessage(connection);
    // libpq marks the connection bad once the server has gone: whatever the statement was, the
    // session and what it held (temporary rows, an open transaction) are gone with it.
    if (PQstatus(connection) != CONNECTION_OK)
        throw EServerFault(ServerFault::ConnectionLost,
                           "Connection to the database server lost: " + Trimmed(message),
                           statement);
    // The connection still stands, so the failure belongs to this statement alone and is raised as
    // a plain EDatabaseError, which FailureText shows without a translated line.
    throw EDatabaseError(Trimmed(message), statement);
}

} // namespace db
