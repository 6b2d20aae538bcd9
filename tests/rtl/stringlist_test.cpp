/*
 * Checks a list of strings in three uses: as name=value parameters, as a text of several lines and
 * as an indexed sequence. The parameter tests share a fixture whose lines have fixed positions,
 * and their expected indexes rely on that order. Lookups by name go through the first "=" of a
 * line and ignore case; an index outside the list raises an exception.
 */
#include "rtl/exceptions.h"
#include "rtl/stringlist.h"

#include <gtest/gtest.h>

namespace {

// The connection parameters as the session hand-over stores them.
class ParameterList : public testing::Test {
protected:
    // Index 3 repeats the name at index 0 in another case, index 2 has no "=", index 4 has a
    // second "=" inside its value, and index 5 has a name but an empty value.
    void SetUp() override {
        for (const char* line : {"Server Name=db1", "USER NAME=scott", "noequals",
                                 "server name=other", "PATH=a=b", "EMPTY="}) {
            list.Add(line);
        }
    }
    rtl::TStringList list;
};

TEST_F(ParameterList, FindsTheFirstLineWhoseNameMatchesWithoutCase) {
    EXPECT_EQ(list.IndexOfName("SERVER NAME"), 0);
    EXPECT_EQ(list.Values("server name"), "db1");
    EXPECT_EQ(list.IndexOfName("user name"), 1);
    EXPECT_EQ(list.Values("User Name"), "scott");
}

TEST_F(ParameterList, TakesTheValueAfterTheFirstEquals) {
    EXPECT_EQ(list.Values("path"), "a=b");
    EXPECT_EQ(list.Names(4), "PATH");
    EXPECT_EQ(list.ValueFromIndex(4), "a=b");
    // Values gives "" both for an empty value and for an absent name; only IndexOfName tells them
    // apart.
    EXPECT_EQ(list.IndexOfName("EMPTY"), 5);
    EXPECT_EQ(list.Values("EMPTY"), "");
}

TEST_F(ParameterList, LinesWithoutEqualsHaveNoName) {
    EXPECT_EQ(list.IndexOfName("noequals"), -1);
    EXPECT_EQ(list.Values("noequals"), "");
    EXPECT_EQ(list.Names(2), "");
    EXPECT_EQ(list.IndexOfName("absent"), -1);
    EXPECT_EQ(list.Values("absent"), "");
    // The whole name must match; "Server" is just the start of "Server Name".
    EXPECT_EQ(list.IndexOfName("Server"), -1);
}

TEST_F(ParameterList, SetValueReplacesAppendsAndDeletes) {
    // Only the first match is replaced, and the line takes the spelling of the name passed in.
    list.SetValue("SERVER NAME", "db2");
    EXPECT_EQ(list[0], "SERVER NAME=db2");
    EXPECT_EQ(list[3], "server name=other");
    list.SetValue("LANGUAGE", "1");
    EXPECT_EQ(list[list.Count() - 1], "LANGUAGE=1");
    const int before = list.Count();
    // Setting an empty value removes the line instead of storing "user name=".
    list.SetValue("user name", "");
    EXPECT_EQ(list.Count(), before - 1);
    EXPECT_EQ(list.IndexOfName("USER NAME"), -1);
}

TEST(StringListText, JoinsWithLineFeedsAndSplitsAtAnyBreak) {
    rtl::TStringList list;
    EXPECT_EQ(list.Text(), "");
    list.Add("SELECT *");
    list.Add("FROM dual");
    EXPECT_EQ(list.Text(), "SELECT *\nFROM dual\n");
    // The empty line between c and d counts, but the break after d starts no sixth line.
    list.SetText("a\r\nb\rc\n\nd\n");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "b", "c", "", "d"}));
    list.SetText(list.Text());
    EXPECT_EQ(list.Count(), 5);
    list.SetText("");
    EXPECT_EQ(list.Count(), 0);
}

TEST(StringListEditing, InsertsDeletesAndChecksIndexes) {
    rtl::TStringList list;
    list.Add("b");
    list.Insert(0, "a");
    // An index equal to the count appends.
    list.Insert(2, "c");
    list.Set(1, "B");
    EXPECT_EQ(list.Lines(), (std::vector<std::string>{"a", "B", "c"}));
    // IndexOf ignores case, so "b" finds "B".
    EXPECT_EQ(list.IndexOf("b"), 1);
    EXPECT_EQ(list.IndexOf("x"), -1);
    list.Delete(0);
    EXPECT_EQ(list[0], "B");
    EXPECT_THROW(list[2], rtl::Exception);
    EXPECT_THROW(list[-1], rtl::Exception);
    EXPECT_THROW(list.Delete(5), rtl::Exception);
    EXPECT_THROW(list.Insert(4, "x"), rtl::Exception);
    EXPECT_THROW(list.Set(2, "x"), rtl::Exception);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

} // namespace
