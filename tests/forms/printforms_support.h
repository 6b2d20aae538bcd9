#pragma once
// Shared pieces of the print-form tests: a scratch folder, a small database with a query over
// typed columns, a small banded report, the reading of xlsx files by an independent reader
// (openpyxl) and the capture of the errors that reach the application's handler.

#include "db/database.h"
#include "db/query.h"
#include "enginedatabase.h"
#include "report/datasource.h"
#include "report/report.h"

#include <QJsonObject>
#include <QString>
#include <QTemporaryDir>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace printtest {

class ScratchDir {
public:
    ScratchDir();
    std::filesystem::path File(const std::string& name) const;
    std::filesystem::path Path() const;
    // Names of the entries of the folder (hidden ones included), sorted.
    std::vector<std::string> Entries() const;

private:
    QTemporaryDir dir_;
};

// A database of one table, ITENS (CODIGO text, QTDE integer, PRECO number, EMISSAO date), on
// either engine, with the given rows inserted by the caller through Exec (Oracle text).
class SampleDatabase {
public:
    SampleDatabase(const std::string& name, db::Target backend);
    void Exec(const std::string& sql) const { database_.Exec(sql); }
    // An open query on the database.
    std::unique_ptr<db::TQuery> Query(const std::string& sql) const;

private:
    enginetest::EngineDatabase database_;
};

// A report of `rows` detail lines ("Linha n") over a memory pipeline.
class SampleReport {
public:
    explicit SampleReport(int rows);
    report::Report& Report() { return report_; }

private:
    report::MemoryDataSource data_{{"LINHA"}};
    report::Report report_{"ppRelatorio"};
};

// The workbook read by openpyxl: {"sheets": [names], "cells": [[row values of the first
// sheet]], "widths": {"A": w, ...}, "types": [[python type names]]}. Dates come as ISO text.
QJsonObject ReadWorkbook(const std::filesystem::path& file);

// Records the exceptions that reach the application's handler while it lives.
class CapturedErrors {
public:
    CapturedErrors();
    ~CapturedErrors();
    const std::vector<std::string>& Messages() const { return messages_; }

private:
    std::vector<std::string> messages_;
};

} // namespace printtest
