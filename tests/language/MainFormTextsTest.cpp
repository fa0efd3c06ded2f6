// The main window's text reader.
#include "main/language/MainFormTexts.h"

#include "TestEnvironment.h"
#include "text/Cp1251.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace language;

namespace {

// ReadConfiguration is given a full path, while WriteProgramFile takes the bare file name.
QString Path(const char* name) { return testsupport::ProgramFolder() + QLatin1String(name); }

TEST(MainFormTexts, CatalogueHoldsEachKeyOnce) {
    QSet<QString> seen;
    for (const TextKey& k : MainFormTextKeys()) {
        // Section and key are lower-cased because the file lookup ignores case: "Wab/13" and
        // "WAB/13" would read the same entry and count as a duplicate.
        const QString name = (QLatin1String(k.section) + QLatin1Char('/') + QLatin1String(k.key)).toLower();
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen.insert(name);
    }
    // Pins the size of the catalogue, so adding or removing a key means changing this number too.
    EXPECT_EQ(seen.size(), 365);  // with the word-count label and the refusals of files
}

TEST(MainFormTexts, MissingFileGivesTheBuiltInDefaults) {
    TMainFormTexts texts;
    ReadConfiguration(Path("Nothing.lng"), texts);
    for (const TextKey& k : MainFormTextKeys()) {
        QString expected = QString::fromUtf8(k.defaultText);
        // The one text that the reader changes after reading: " TXT" is appended to whatever value
        // it got, the default included.
        if (QLatin1String(k.section) == QLatin1String("Another") && QLatin1String(k.key) == QLatin1String("12"))
            expected += QLatin1String(" TXT");
        EXPECT_EQ(texts.*k.member, expected) << k.section << " " << k.key;
    }
    // The loop above takes its expectations from the catalogue itself, so it cannot notice a
    // default that was altered there. These rows repeat selected texts literally, with their
    // placeholders, '|' marks and final dots.
    struct Telling {
        QString TMainFormTexts::*member;
        const char* text;
    };
    for (const Telling& t : {
             Telling{&TMainFormTexts::LngMenu9, "File"},
             Telling{&TMainFormTexts::LngMenu92, "Подтверждение"},
             Telling{&TMainFormTexts::LngSpelling23, "Replace an existing file %s?"},
             Telling{&TMainFormTexts::LngSpelling24, "Line:%3d  Quantity:%3d"},
             Telling{&TMainFormTexts::LngSpelling29, "Byte"},
             Telling{&TMainFormTexts::LngSpelling75, "Lines."},
             Telling{&TMainFormTexts::LngSpelling84, "Формат не распознан|Внимание: рекомендуется не сохранять этот текст!"},
             Telling{&TMainFormTexts::LngSpelling85, "Формат распознан|Все отлично!"},
             Telling{&TMainFormTexts::LngSecurity6, "The maximal value which makes \"999999999\" is exceeded"},
             Telling{&TMainFormTexts::LngSecurity29, "Защита файлов включена частично, необходимо зайти в настройки а включить все|"},
             Telling{&TMainFormTexts::LngSecurity30, "Защита файлов включена|"},
             Telling{&TMainFormTexts::LngSecurity49, "Ошибка"},
             Telling{&TMainFormTexts::LngSecurity50, "Предупреждение"},
             Telling{&TMainFormTexts::LngSecurity51, "Внимание"},
             Telling{&TMainFormTexts::LngMenu13, "Now can have a rest and wait a little since there is a compression of the text"},
             Telling{&TMainFormTexts::LngMenu14, "Opening of the archival text will borrow some time"},
             Telling{&TMainFormTexts::LngSymbolsZakrit, "To close"},
         }) {
        EXPECT_EQ(texts.*t.member, QString::fromUtf8(t.text)) << t.text;
    }
}

// A default replaces a key that is absent, not one that is empty. "2=" must give an empty text
// although the default is "Edit", while key 4, which is not in the file, gives "Insert".
TEST(MainFormTexts, PresentEmptyValueStaysEmpty) {
    // The sections are written as "menu" and "WAB" on purpose, to show that their case does not
    // matter.
    testsupport::WriteProgramFile(QStringLiteral("Test.lng"),
                                  text::ToCp1251(QString::fromUtf8("[General]\r\nLang=Test\r\n[menu]\r\n2=\r\n3=Формат\r\n"
                                                                   "[WAB]\r\n13=Шаблоны!\r\n[Another]\r\n12=Шифр\r\n")));
    TMainFormTexts texts;
    ReadConfiguration(Path("Test.lng"), texts);
    EXPECT_EQ(texts.LngMenu2, QString());
    EXPECT_EQ(texts.LngMenu3, QString::fromUtf8("Формат"));
    EXPECT_EQ(texts.LngWab13, QString::fromUtf8("Шаблоны!"));  // "Wab" and "WAB" are one section
    EXPECT_EQ(texts.LngAnother12, QString::fromUtf8("Шифр TXT"));
    EXPECT_EQ(texts.LngMenu4, QStringLiteral("Insert"));  // missing key: the default
}

// Uses one object for two reads, as happens when the language changes. The second file is missing,
// so "Edit A" must give way to the default "Edit" and not survive from the first read.
TEST(MainFormTexts, EveryReadReplacesAllTexts) {
    testsupport::WriteProgramFile(QStringLiteral("A.lng"), "[Menu]\r\n2=Edit A\r\n");
    TMainFormTexts texts;
    ReadConfiguration(Path("A.lng"), texts);
    ReadConfiguration(Path("Missing.lng"), texts);
    EXPECT_EQ(texts.LngMenu2, QStringLiteral("Edit"));
    // Were the suffix added to the old member instead of a freshly read value, the second read
    // would give "Encryption TXT TXT".
    EXPECT_EQ(texts.LngAnother12, QStringLiteral("Encryption TXT"));  // joined once per read
}

} // namespace
