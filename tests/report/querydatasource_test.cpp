// A report reading a query's rows through the query data pipeline.

#include "report/querydatasource.h"

#include "db/database.h"
#include "db/dialect.h"
#include "db/query.h"
#include "report/elements.h"
#include "report/report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(QueryDataSourceTest, GroupsAndFieldsComeFromTheQuery) {
    auto connection = db::OpenConnection(":memory:", true);
    db::TDatabase database("Report_Test_Base");
    database.SetHandle(connection.get());
    db::TQuery setup("Report_Test_Base");
    for (const char* sql :
         {"CREATE TABLE \"QORDA_VEN.ITEM\" (FAMILIA TEXT, PRODUTO TEXT, PRECO REAL)",
          "INSERT INTO QORDA_VEN.ITEM VALUES ('BOVINOS', 'PICANHA BOVINA KG', 59.9)",
          "INSERT INTO QORDA_VEN.ITEM VALUES ('BOVINOS', 'ALCATRA KG', 42.5)",
          "INSERT INTO QORDA_VEN.ITEM VALUES ('SUINOS', 'LINGUICA TOSCANA KG', 1234.5)"}) {
        setup.SQL().SetText(sql);
        setup.ExecSQL();
    }

    db::TQuery query("Report_Test_Base");
    query.SQL().Add("SELECT FAMILIA, PRODUTO, PRECO FROM QORDA_VEN.ITEM");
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
    price.SetDisplayFormat("###,###,##0.00");

    std::vector<std::string> texts;
    for (const auto& page : rpt.Generate().Pages) {
        for (const auto& element : page.Elements) {
            texts.push_back(element.Text.toStdString());
        }
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"BOVINOS", "ALCATRA KG", "42,50",
                                               "PICANHA BOVINA KG", "59,90", "SUINOS",
                                               "LINGUICA TOSCANA KG", "1.234,50"}));
    database.Close();
}

} // namespace
