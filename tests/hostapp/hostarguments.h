#pragma once
// A qorda-host command line built with Qt's strings (paths of temporary folders), as the child
// process helper takes it.

#include <QString>
#include <QStringList>

#include <string>
#include <vector>

namespace hosttest {

inline std::vector<std::string> Arguments(const QStringList& args) {
    std::vector<std::string> out;
    out.reserve(static_cast<std::size_t>(args.size()));
    for (const QString& arg : args) {
        out.push_back(arg.toStdString());
    }
    return out;
}

} // namespace hosttest
