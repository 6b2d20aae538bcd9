// sql --db PATH [--param NAME=VALUE]... STATEMENT...: runs the statements in order on one
// connection, in the system's SQL dialect. A statement that returns rows prints a header line
// with the column names and one line per row, values separated by tabs; any other prints
// "N row(s) affected". Each --param is bound to every statement having a parameter of that name
// (matched without regard to case): a value that reads as a number binds as a number, any other
// as text.

#include "commandline.h"
#include "commands.h"
#include "hostdatabase.h"

#include "db/query.h"

#include <cctype>
#include <charconv>
#include <iostream>
#include <map>

namespace host {

namespace {

struct Parameter {
    std::string name;
    std::string value;
};

std::vector<Parameter> ParseParameters(const std::vector<std::string>& texts) {
    std::vector<Parameter> result;
    for (const std::string& text : texts) {
        const auto equals = text.find('=');
        if (equals == std::string::npos || equals == 0)
            throw UsageError("--param needs NAME=VALUE, not '" + text + "'");
        result.push_back({text.substr(0, equals), text.substr(equals + 1)});
    }
    return result;
}

// The whole text is a number in the C notation ("3", "-2.5", "1e3").
bool ParseNumber(const std::string& text, double& number) {
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size();
}

void Bind(db::TQuery& query, const std::vector<Parameter>& parameters) {
    for (const Parameter& parameter : parameters) {
        db::TParam* param = query.FindParam(parameter.name);
        if (param == nullptr)
            continue;
        double number = 0;
        if (ParseNumber(parameter.value, number))
            param->SetAsFloat(number);
        else
            param->SetAsString(parameter.value);
    }
}

// The first word of the statement, past blanks, comments and opening parentheses, upper case.
std::string FirstKeyword(const std::string& sql) {
    std::size_t i = 0;
    while (i < sql.size()) {
        const unsigned char c = static_cast<unsigned char>(sql[i]);
        if (std::isspace(c) || c == '(') {
            ++i;
        } else if (sql.compare(i, 2, "--") == 0) {
            i = sql.find('\n', i);
        } else if (sql.compare(i, 2, "/*") == 0) {
            const auto end = sql.find("*/", i + 2);
            i = end == std::string::npos ? std::string::npos : end + 2;
        } else {
            break;
        }
    }
    std::string word;
    for (; i < sql.size() && (std::isalpha(static_cast<unsigned char>(sql[i])) || sql[i] == '_');
         ++i)
        word += static_cast<char>(std::toupper(static_cast<unsigned char>(sql[i])));
    return word;
}

bool ReturnsRows(const std::string& sql) {
    const std::string word = FirstKeyword(sql);
    return word == "SELECT" || word == "WITH" || word == "VALUES" || word == "PRAGMA" ||
           word == "EXPLAIN";
}

void PrintRows(db::TQuery& query, std::ostream& out) {
    for (int i = 0; i < query.FieldCount(); ++i)
        out << (i ? "\t" : "") << query.Fields(i).FieldName();
    out << "\n";
    for (query.First(); !query.Eof(); query.Next()) {
        for (int i = 0; i < query.FieldCount(); ++i)
            out << (i ? "\t" : "") << query.Fields(i).AsString();
        out << "\n";
    }
}

} // namespace

int SqlCommand(const Arguments& args) {
    const CommandLine line(args, {.valued = {"--db"}, .repeatable = {"--param"}, .words = true});
    const std::string path = line.Required("--db");
    const std::vector<Parameter> parameters = ParseParameters(line.Values("--param"));
    if (line.Words().empty())
        throw UsageError("no statement given");

    HostDatabase database(path);
    for (const std::string& statement : line.Words()) {
        db::TQuery query(database.Name());
        query.SQL().SetText(statement);
        Bind(query, parameters);
        if (ReturnsRows(statement)) {
            query.Open();
            PrintRows(query, std::cout);
            query.Close();
        } else {
            query.ExecSQL();
            std::cout << query.RowsAffected() << " row(s) affected\n";
        }
    }
    std::cout.flush();
    return kExitDone;
}

} // namespace host
