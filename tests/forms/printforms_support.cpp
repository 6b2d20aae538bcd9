/*
 * Gives the print-form tests their surroundings: temporary files, a one-table database, a report
 * fed from memory and a catcher for exceptions. A test exports into the scratch folder, lists what
 * landed there and can have a workbook read back by a Python child process, which hands its answer
 * over as JSON on standard output. Setup failures are recorded as test failures without stopping
 * the helper that met them.
 */
#include "printforms_support.h"

#include "childprocess.h"

#include "app/application.h"
#include "db/dialect.h"

#include <QDir>
#include <QJsonDocument>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace printtest {

ScratchDir::ScratchDir() {
    EXPECT_TRUE(dir_.isValid());
}

std::filesystem::path ScratchDir::File(const std::string& name) const {
    return Path() / name;
}

std::filesystem::path ScratchDir::Path() const {
    return std::filesystem::path(dir_.path().toStdString());
}

std::vector<std::string> ScratchDir::Entries() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Path())) {
        names.push_back(entry.path().filename().string());
    }
    // Directory iteration has no fixed order, so without the sort a comparison with a literal list
    // could fail at random.
    std::sort(names.begin(), names.end());
    return names;
}

SampleDatabase::SampleDatabase(const std::string& name, db::Target backend)
    : database_(name, backend) {
    Exec("CREATE TABLE ITENS (CODIGO VARCHAR2(20), QTDE INTEGER, PRECO NUMBER(12,2), "
         "EMISSAO DATE)");
}

std::unique_ptr<db::TQuery> SampleDatabase::Query(const std::string& sql) const {
    auto query = std::make_unique<db::TQuery>(database_.Name());
    query->SQL().SetText(sql);
    query->Open();
    return query;
}

SampleReport::SampleReport(int rows) {
    report_.Detail().SetHeight(8);
    auto& text = report_.Detail().Add<report::DBText>("ppDBText1");
    text.SetDataField("LINHA");
    text.SetBounds(10, 1, 80, 5);
    auto& titulo = report_.PageHeader().Add<report::Label>("ppLabel1");
    titulo.SetCaption("Relatório de exemplo");
    titulo.SetBounds(10, 2, 120, 6);
    report_.PageHeader().SetHeight(12);
    for (int i = 1; i <= rows; ++i) {
        data_.AddRow({rtl::Variant("Linha " + std::to_string(i))});
    }
    // The report gets a pointer to data_, which is declared before report_ and so is destroyed
    // after it.
    report_.SetDataPipeline(&data_);
}

QJsonObject ReadWorkbook(const std::filesystem::path& file) {
    static const char* const kReader = R"PY(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.worksheets[0]
def value(v):
    if isinstance(v, datetime.datetime):
        return v.isoformat()
    return v
cells = [[value(c.value) for c in row] for row in ws.iter_rows()]
types = [[type(c.value).__name__ for c in row] for row in ws.iter_rows()]
widths = {k: d.width for k, d in ws.column_dimensions.items() if d.customWidth}
print(json.dumps({"sheets": wb.sheetnames, "cells": cells, "types": types, "widths": widths}))
)PY";
    // The system interpreter, where the distribution's openpyxl package lives.
    const testsupport::ChildResult python =
        testsupport::RunProgram("/usr/bin/python3", {"-c", kReader, file.string()});
    // ASSERT_ macros need a void function, so a failed run carries on here; output that is not
    // JSON then gives an empty object.
    EXPECT_EQ(python.exitCode, 0) << python.err;
    return QJsonDocument::fromJson(QByteArray::fromStdString(python.out)).object();
}

CapturedErrors::CapturedErrors() {
    app::Application().SetOnException(
        [this](const std::exception& error) { messages_.push_back(error.what()); });
}

CapturedErrors::~CapturedErrors() {
    // The handler captures this and must not outlive messages_. An empty handler goes in, not the
    // one set before.
    app::Application().SetOnException({});
}

} // namespace printtest
