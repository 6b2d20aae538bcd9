// A report reading a query's rows through the query data pipeline.

#include "report/querydatasource.h"

#include "../forms/enginedatabase.h"
#include "db/query.h"
#include "report/elements.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Runs every test once for each engine listed in the instantiation at the end, with the engine as
// the test's parameter.
class QueryDataSourceTest : public ::testing::TestWithParam<db::Target> {
protected:
    void SetUp() override { QORDA_NEED_ENGINE(GetParam()); }

    enginetest::EngineDatabase database_{"Report_Test_Base", GetParam()};
};

TEST_P(QueryDataSourceTest, GroupsAndFieldsComeFromTheQuery) {
    for (const char* sql :
         {"CREATE TABLE QORDA.ITEM (FAMILIA VARCHAR2(20), PRODUTO VARCHAR2(40), PRECO NUMBER)",
          "INSERT INTO QORDA.ITEM VALUES ('BOVINOS', 'PICANHA BOVINA KG', 59.9)",
          "INSERT INTO QORDA.ITEM VALUES ('BOVINOS', 'ALCATRA KG', 42.5)",
          "INSERT INTO QORDA.ITEM VALUES ('SUINOS', 'LINGUICA TOSCANA KG', 1234.5)"})
        database_.Exec(sql);

    db::TQuery query(database_.Name());
    query.SQL().Add("SELECT FAMILIA, PRODUTO, PRECO FROM QORDA.ITEM");
    // The sort keeps each family's rows together, so its group header comes out once. It also puts
    // ALCATRA before PICANHA, although PICANHA was inserted first.
    query.SQL().Add("ORDER BY FAMILIA, PRODUTO");
    query.Open();
    report::QueryDataSource pipeline(query);

    report::Report rpt;
    rpt.SetDataPipeline(&pipeline);
    auto& group = rpt.AddGroup("ppGroup1", "FAMILIA");
    group.Header().SetHeight(6);
    group.Header().Add<report::DBText>("ppDBTextFamilia").SetDataField("FAMILIA");
    rpt.Detail().SetHeight(5);
    rpt.Detail().Add<report::DBText>("ppDBTextProduto").SetDataField("PRODUTO");
    auto& price = rpt.Detail().Add<report::DBText>("ppDBTextPreco");
    price.SetDataField("PRECO");
    // In the mask the comma stands for the thousands separator and the point for the decimal one.
    // The printed characters differ: 1234.5 comes out as 1.234,50.
    price.SetDisplayFormat("###,###,##0.00");

    std::vector<std::string> texts;
    for (const auto& page : rpt.Generate().Pages) {
        for (const auto& element : page.Elements) {
            texts.push_back(element.Text.toStdString());
        }
    }
    // Texts come in placing order: a header whenever the family changes, then product and price
    // for each row. Two headers and three rows of two fields make eight texts, and a wrong group
    // break or row order would shift them.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"BOVINOS", "ALCATRA KG", "42,50", "PICANHA BOVINA KG",
                                        "59,90", "SUINOS", "LINGUICA TOSCANA KG", "1.234,50"}));
}

INSTANTIATE_TEST_SUITE_P(BothEngines, QueryDataSourceTest,
                         ::testing::Values(db::Target::SQLite, db::Target::PostgreSQL),
                         enginetest::BackendName);

} // namespace
