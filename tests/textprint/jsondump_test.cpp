// The JSON page dump: its exact text, keys in order, entries as sorted.
#include "textprint/jsondump.h"

#include "testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace textprint {
namespace {

using testing::ForEachPlaceAround;
using testing::MakePage;
using testing::ReadFile;

// A page's own dump without the document around it.
std::string PageJson(const Page& page) {
    const std::string alone = DumpJson(Document{{page}});
    const std::string head = "{\"pages\":[";
    const std::string tail = "]}\n";
    return alone.substr(head.size(), alone.size() - head.size() - tail.size());
}

TEST(JsonDump, WritesPagesAndEntriesWithKeysInTheirOrder) {
    const Document doc{
        {MakePage(72, 170, 6, 20, {{7, 148, "001234", Atributo::Expandido}, {8, 5, "Rua A", 0}}),
         MakePage(96, 175, 8, 20, {})}};
    EXPECT_EQ(DumpJson(doc),
              "{\"pages\":[{\"lines\":72,\"columns\":170,\"lpi\":6,\"cpi\":20,\"entries\":["
              "{\"line\":7,\"col\":148,\"text\":\"001234\",\"attrs\":8},"
              "{\"line\":8,\"col\":5,\"text\":\"Rua A\",\"attrs\":0}]},"
              "{\"lines\":96,\"columns\":175,\"lpi\":8,\"cpi\":20,\"entries\":[]}]}\n");
}

// A byte that needs escaping, at every place of texts around the eight-byte steps of the writer,
// comes out escaped; the rest is copied as it stands.
TEST(JsonDump, EscapesWhereverTheSpecialByteFalls) {
    const struct {
        std::string byte;
        std::string json;
    } specials[] = {{"\"", "\\\""},           {"\\", "\\\\"},      {"\n", "\\n"},
                    {"\x01", "\\u0001"},      {"\x1F", "\\u001f"}, {"\xFF", "\xEF\xBF\xBD"},
                    {"\xC3\xA7", "\xC3\xA7"}, {"\x7F", "\x7F"}};
    ForEachPlaceAround([&](const std::string& before, const std::string& after) {
        for (const auto& special : specials) {
            const std::string text = before + special.byte + after;
            const Document doc{{MakePage(1, 10, 6, 10, {{1, 1, text, 0}})}};
            const std::string expected = "\"text\":\"" + before + special.json + after + "\"";
            EXPECT_NE(DumpJson(doc).find(expected), std::string::npos)
                << "length " << text.size() << " at " << before.size() << " byte " << special.json;
        }
    });
}

TEST(JsonDump, NumbersOfEveryWidth) {
    const Document doc{
        {MakePage(1000, 999, 6, 10, {{9, 10, "x", 99}, {100, 999, "y", 100}, {1000, 1, "z", 0}})}};
    EXPECT_EQ(DumpJson(doc),
              "{\"pages\":[{\"lines\":1000,\"columns\":999,\"lpi\":6,\"cpi\":10,\"entries\":["
              "{\"line\":9,\"col\":10,\"text\":\"x\",\"attrs\":99},"
              "{\"line\":100,\"col\":999,\"text\":\"y\",\"attrs\":100},"
              "{\"line\":1000,\"col\":1,\"text\":\"z\",\"attrs\":0}]}]}\n");
}

// A dump of several megabytes goes out in pieces, entries crossing their ends, texts longer than
// a piece, plain and escaped: the file and the text hold each page as a one-page dump writes it.
TEST(JsonDump, LargeDumpIsTheSumOfItsPages) {
    Document doc;
    std::string expected = "{\"pages\":[";
    for (int p = 0; p < 120; ++p) {
        // The entries view their texts until the page takes its copies.
        std::vector<std::string> texts;
        texts.reserve(602);
        std::vector<Entry> entries;
        for (int line = 1; line <= 60; ++line) {
            for (int col = 1; col <= 10; ++col) {
                texts.push_back("VALOR " + std::to_string(p * 1000 + line));
                entries.push_back({line, col * 10, texts.back(), 0});
            }
        }
        if (p == 70) {
            texts.push_back(std::string(30000, '"'));
            entries.push_back({61, 1, texts.back(), 0});
            texts.push_back(std::string(300000, 'x') + "\xC3\xA7" + std::string(300000, '\n'));
            entries.push_back({62, 1, texts.back(), 0});
        }
        doc.pages.push_back(MakePage(72, 170, 6, 20, std::move(entries)));
        if (p != 0) {
            expected += ',';
        }
        expected += PageJson(doc.pages.back());
    }
    expected += "]}\n";
    ASSERT_GT(expected.size(), 3u * 1024 * 1024);

    EXPECT_EQ(DumpJson(doc), expected);
    const QTemporaryDir dir;
    const QString path = dir.filePath("grande.json");
    WriteJsonDump(doc, path.toStdString());
    EXPECT_EQ(ReadFile(path), expected);

    // The texts longer than a piece, read back by another parser.
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(expected));
    const QJsonArray longOnes = parsed.object()["pages"][70]["entries"].toArray();
    ASSERT_EQ(longOnes.size(), 602);
    EXPECT_EQ(longOnes[600]["text"].toString(), QString(30000, '"'));
    EXPECT_EQ(longOnes[601]["text"].toString(),
              QString(300000, 'x') + QChar(0xE7) + QString(300000, '\n'));
}

TEST(JsonDump, EmptyDocumentHasNoPages) {
    EXPECT_EQ(DumpJson(Document{}), "{\"pages\":[]}\n");
}

TEST(JsonDump, TextsAreEscapedAndStayValidUtf8) {
    const std::string text = "Aç\"\\/\n\t\x01\xFF";
    const Document doc{{MakePage(1, 10, 6, 10, {{1, 1, text, 0}})}};
    const std::string json = DumpJson(doc);
    EXPECT_NE(json.find(R"("text":"Aç\"\\/\n\t\u0001�")"), std::string::npos) << json;

    QJsonParseError error;
    const QJsonDocument parsed = QJsonDocument::fromJson(QByteArray::fromStdString(json), &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << json;
    const QString back = parsed.object()["pages"][0]["entries"][0]["text"].toString();
    EXPECT_EQ(back, QString::fromUtf8("Aç\"\\/\n\t\x01\xEF\xBF\xBD"));
}

} // namespace
} // namespace textprint
