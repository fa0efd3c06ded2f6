/*
 * Exercises the INI accessor and the document parser beneath it on real files in the test program
 * folder. A typical test puts raw bytes on disk, goes through TIniFile or TIniWriteBatch, then
 * compares either the value read or the exact bytes left behind, so lookup rules and on-disk
 * layout are pinned separately. The tests share one options file name, which the helpers below use
 * both for the accessor's path and for raw access. Later tests cover damaged input, unwritable
 * targets, batches that gather writes until commit, and writes that must not touch the file.
 */
#include "win/IniDocument.h"
#include "win/IniFile.h"

#include "TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <functional>
#include <gtest/gtest.h>

#include <sys/stat.h>

using win::TIniFile;

namespace {

QString iniPath() { return testsupport::ProgramFolder() + QStringLiteral("Options_Orvik.1.ini"); }

void writeIni(const QByteArray& bytes) { testsupport::WriteProgramFile(QStringLiteral("Options_Orvik.1.ini"), bytes); }
QByteArray readIni() { return testsupport::ReadProgramFile(QStringLiteral("Options_Orvik.1.ini")); }

// Input for the two table tests. The section mixes blanks around values, matching and mismatched
// quotes, hexadecimal forms and numbers at the edge of 32 bits. The last section is in
// Windows-1251 bytes while the tables ask for it in UTF-8, so a hit there proves the decoding as
// well as the lookup.
const QByteArray kSample =
    "; options\r\n"
    "[Chick]\r\n"
    "timesave = 5 \r\n"
    "Certificate=Skins\\cool 21.xskn\r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Mixed=\"x'\r\n"
    "OnlyQuote=\"\r\n"
    "Blank=   \r\n"
    "Hex=0x1F\r\n"
    "Dollar=$ff\r\n"
    "NegHex=-$10\r\n"
    "Signed=+42\r\n"
    "Negative=-2147483633\r\n"
    "Colour=$80000000\r\n"
    "Big=2147483648\r\n"
    "Junk=12abc\r\n"
    "Empty=\r\n"
    "Equals=a=b\r\n"
    "\r\n"
    "[LangSpilling]\r\n"
    "\xcf\xf0\xe8\xec\xe5\xf0=\xd0\xf3\xf1\xf1\xea\xe8\xe9\r\n";  // Пример=Русский

struct ReadCase {
    const char* section;
    const char* key;
    const char* defaultValue;
    QString expected;
};

// Names match without regard to case, Cyrillic included. Blanks around a value go first, then one
// pair of equal quotes, so "  spaced  " keeps its inner blanks, while "x' and a lone quote stay as
// they are. A key that exists with an empty value yields the empty string and not the default. The
// default itself is trimmed too: "  def  " comes back as "def".
TEST(IniFile, ReadStringTable) {
    writeIni(kSample);
    const TIniFile ini(iniPath());
    const ReadCase cases[] = {
        {"Chick", "timesave", "", "5"},
        {"CHICK", "TIMESAVE", "", "5"},
        {"chick", "certificate", "", "Skins\\cool 21.xskn"},
        {"Chick", "Quoted", "", "  spaced  "},
        {"Chick", "Single", "", "x"},
        {"Chick", "Mixed", "", "\"x'"},
        {"Chick", "OnlyQuote", "", "\""},
        {"Chick", "Blank", "def", ""},
        {"Chick", "Empty", "def", ""},
        {"Chick", "Equals", "", "a=b"},
        {"Chick", "Missing", "  def  ", "def"},
        {"Chick", "Missing", "   ", ""},
        {"NoSection", "timesave", "d", "d"},
        {"LangSpilling", "\xd0\x9f\xd0\xa0\xd0\x98\xd0\x9c\xd0\x95\xd0\xa0", "", QString::fromUtf8("Русский")},  // ПРИМЕР
        {"LangSpilling", "\xd0\xbf\xd1\x80\xd0\xb8\xd0\xbc\xd0\xb5\xd1\x80", "", QString::fromUtf8("Русский")},  // пример
        {"; options", "x", "d", "d"},
    };
    for (const ReadCase& c : cases)
        EXPECT_EQ(ini.ReadString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString::fromUtf8(c.defaultValue)),
                  c.expected)
            << c.section << "/" << c.key;
}

// Hexadecimal is accepted as 0x or $, with an optional sign in front: -$10 gives -16. Eight hex
// digits are taken as a 32-bit pattern, so $80000000 is INT_MIN, while the decimal 2147483648 is
// out of range and gives the default. Text that is not wholly a number, such as 12abc, also falls
// back to the default rather than to its leading digits.
TEST(IniFile, ReadIntegerTable) {
    writeIni(kSample);
    const TIniFile ini(iniPath());
    const struct {
        const char* key;
        int defaultValue;
        int expected;
    } cases[] = {
        {"timesave", 0, 5},         {"Hex", 0, 31},        {"Dollar", 0, 255},
        {"NegHex", 0, -16},         {"Signed", 0, 42},     {"Negative", 0, -2147483633},
        {"Colour", 0, INT_MIN},     {"Big", 7, 7},         {"Junk", 7, 7},
        {"Empty", 7, 7},            {"Blank", 7, 7},       {"Certificate", -1, -1},
        {"Missing", 123, 123},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadInteger(QStringLiteral("chick"), QString::fromLatin1(c.key), c.defaultValue), c.expected) << c.key;
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Chick"), QStringLiteral("Hex"), false));
    // A boolean goes through the same number rules: 0x1F is non-zero and so true, and unparsable
    // text gives back whichever default was passed. Both defaults are tried, since one alone could
    // match by chance.
    EXPECT_TRUE(ini.ReadBool(QStringLiteral("Chick"), QStringLiteral("Junk"), true));
    EXPECT_FALSE(ini.ReadBool(QStringLiteral("Chick"), QStringLiteral("Junk"), false));
}

// The range differs by notation: decimal must fit a signed int, hexadecimal may fill all 32 bits.
// So 0xFFFFFFFF is -1, but $100000000 needs a 33rd bit and fails. A prefix or sign without digits,
// a second sign, an inner blank and a full-width digit are refused as well.
TEST(IniFile, StrToIntEdges) {
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"0", true, 0},          {"-0", true, 0},           {"2147483647", true, INT_MAX}, {"-2147483648", true, INT_MIN},
        {"-2147483649", false, 0}, {"0xFFFFFFFF", true, -1}, {"$100000000", false, 0},     {"0x", false, 0},
        {"$", false, 0},         {"-", false, 0},           {"", false, 0},                {"1 2", false, 0},
        {"0X1a", true, 26},      {"++1", false, 0},         {"１", false, 0},
    };
    for (const auto& c : cases) {
        // Starts from a value no row expects, so a call that reports success without storing a
        // result is noticed. The number is compared only on success.
        int v = 12345;
        EXPECT_EQ(win::StrToIntStrict(QString::fromUtf8(c.text), v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
}

// The limit applies to what a read returns, defaults included, and not to what is stored. The
// quoted case shows the order: quotes come off before the cut. Cutting first would leave the
// opening quote in the result and only 2046 letters after it.
TEST(IniFile, LongValuesAreCutTo2047Characters) {
    const QByteArray longValue(5000, 'a');
    writeIni("[S]\r\nLong=" + longValue + "\r\nQuoted=\"" + longValue + "\"\r\nNext=ok\r\n");
    TIniFile ini(iniPath());
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Long"), QString()).size(), 2047);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Quoted"), QString()), QString(2047, 'a'));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Missing"), QString(3000, 'b')).size(), 2047);
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("Next"), QString()), QStringLiteral("ok"));
    // Writing a long value keeps it whole on disk.
    ini.WriteString(QStringLiteral("S"), QStringLiteral("Other"), QString(3000, 'c'));
    EXPECT_TRUE(readIni().contains("Other=" + QByteArray(3000, 'c') + "\r\n"));
}

// Both accessors exist before the file has any content, so the reader must not hold on to what it
// found at its first read. The final comparison also fixes the layout of a file built from
// nothing: no blank line before the first section, and false stored as 0.
TEST(IniFile, SecondAccessorSeesWriteAtOnce) {
    TIniFile writer(iniPath());
    const TIniFile reader(iniPath());
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("Coding_Text_Office"), QStringLiteral("Start_creat_ok"), 0), 0);
    writer.WriteInteger(QStringLiteral("Coding_Text_Office"), QStringLiteral("Start_creat_ok"), 1);
    EXPECT_EQ(reader.ReadInteger(QStringLiteral("coding_text_office"), QStringLiteral("start_creat_ok"), 0), 1);
    writer.WriteBool(QStringLiteral("Coding_Text_Office"), QStringLiteral("Start_creat_ok"), false);
    EXPECT_FALSE(reader.ReadBool(QStringLiteral("Coding_Text_Office"), QStringLiteral("Start_creat_ok"), true));
    EXPECT_EQ(readIni(), QByteArray("[Coding_Text_Office]\r\nStart_creat_ok=0\r\n"));
}

// The input uses bare LF on purpose: a rewrite turns every line end into CR LF but leaves
// comments, junk and blank lines where they were.
TEST(IniFile, WritesKeepOtherLinesInPlace) {
    writeIni("; head comment\n"
             "junk line without equals\n"
             "[Chick]\n"
             "  timesave = 5\n"
             "; inner comment\n"
             "Use_SSL4=1\n"
             "\n"
             "[hot_key]\n"
             "Hot1=16463\n");
    TIniFile ini(iniPath());
    // Everything up to and including the equals sign is kept, so "  timesave = 5" becomes "
    // timesave =10", losing just the blank after the sign.
    ini.WriteInteger(QStringLiteral("CHICK"), QStringLiteral("TimeSave"), 10);   // replaced in place, key spelling kept
    // The new key goes after the last key of its section and before the blank line that parts it
    // from the next one. A new section gets a blank line of its own in front.
    ini.WriteString(QStringLiteral("chick"), QStringLiteral("NewKey"), QStringLiteral("v"));  // appended to its section
    ini.WriteString(QStringLiteral("Color"), QStringLiteral("Nemfon"), QStringLiteral("0"));  // new section at the end
    EXPECT_EQ(readIni(), QByteArray("; head comment\r\n"
                                    "junk line without equals\r\n"
                                    "[Chick]\r\n"
                                    "  timesave =10\r\n"
                                    "; inner comment\r\n"
                                    "Use_SSL4=1\r\n"
                                    "NewKey=v\r\n"
                                    "\r\n"
                                    "[hot_key]\r\n"
                                    "Hot1=16463\r\n"
                                    "\r\n"
                                    "[Color]\r\n"
                                    "Nemfon=0\r\n"));
    EXPECT_EQ(ini.ReadSections(), (QStringList{"Chick", "hot_key", "Color"}));
    EXPECT_EQ(ini.ReadSection(QStringLiteral("chick")), (QStringList{"timesave", "Use_SSL4", "NewKey"}));
    EXPECT_TRUE(ini.ValueExists(QStringLiteral("CHICK"), QStringLiteral("use_ssl4")));
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("Chick"), QStringLiteral("Hot1")));
    EXPECT_TRUE(ini.SectionExists(QStringLiteral("HOT_KEY")));

    // Erasing a section takes the blank line after its last key along with it. The blank line in
    // front belongs to the section before, so exactly one is left between [Chick] and [Color].
    ini.DeleteKey(QStringLiteral("chick"), QStringLiteral("USE_SSL4"));
    ini.EraseSection(QStringLiteral("Hot_Key"));
    EXPECT_EQ(readIni(), QByteArray("; head comment\r\n"
                                    "junk line without equals\r\n"
                                    "[Chick]\r\n"
                                    "  timesave =10\r\n"
                                    "; inner comment\r\n"
                                    "NewKey=v\r\n"
                                    "\r\n"
                                    "[Color]\r\n"
                                    "Nemfon=0\r\n"));
}

// Each CR and each LF becomes one blank, hence two blanks after "one". Were they written as they
// are, the rest of the value would be read back as a new section with a key of its own.
TEST(IniFile, LineBreaksInValueStayOnOneLine) {
    TIniFile ini(iniPath());
    ini.WriteString(QStringLiteral("S"), QStringLiteral("A"), QStringLiteral("one\r\n[Evil]\nB=2"));
    EXPECT_FALSE(ini.SectionExists(QStringLiteral("Evil")));
    EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("A"), QString()), QStringLiteral("one  [Evil] B=2"));
}

// The euro sign has a place in Windows-1251 (0x88) and survives, whereas the arrow has none and is
// stored as a question mark. That loss is permanent, as the read afterwards shows. The read also
// asks in other letter case, so folding must work on Cyrillic names.
TEST(IniFile, Windows1251OnDisk) {
    TIniFile ini(iniPath());
    ini.WriteString(QString::fromUtf8("Раздел"), QString::fromUtf8("Ключ"), QString::fromUtf8("Ёлка €→"));
    EXPECT_EQ(readIni(), QByteArray("[\xd0\xe0\xe7\xe4\xe5\xeb]\r\n\xca\xeb\xfe\xf7=\xa8\xeb\xea\xe0 \x88?\r\n"));
    EXPECT_EQ(ini.ReadString(QString::fromUtf8("РАЗДЕЛ"), QString::fromUtf8("ключ"), QString()), QString::fromUtf8("Ёлка €?"));
}

// Root may run the tests, so the target is made unwritable by its kind, not by permissions.
TEST(IniFile, UnwritableTargetThrowsUnableToWrite) {
    // A folder stands where the file should be, so it can be neither read nor replaced as a file.
    const QString folderAsTarget = testsupport::ProgramFolder() + QStringLiteral("Dir.ini");
    QDir().mkpath(folderAsTarget);
    testsupport::WriteProgramFile(QStringLiteral("plainfile"), "x");
    // A path that runs through a plain file cannot be created, whoever runs the test.
    const QString underAFile = testsupport::ProgramFolder() + QStringLiteral("plainfile/Options.ini");
    for (const QString& path : {folderAsTarget, underAFile}) {
        TIniFile ini(path);
        try {
            ini.WriteString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("V"));
            ADD_FAILURE() << "no exception for " << path.toStdString();
        } catch (const win::EIniFileException& e) {
            EXPECT_EQ(e.Message(), QStringLiteral("Unable to write to ") + path);
            EXPECT_EQ(std::string(e.what()), (QStringLiteral("Unable to write to ") + path).toStdString());
        }
        // Reading the same target does not throw; it behaves like a file without the key and gives
        // the default.
        EXPECT_EQ(ini.ReadString(QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("d")), QStringLiteral("d"));
    }
    EXPECT_THROW(TIniFile(folderAsTarget).EraseSection(QStringLiteral("S")), win::EIniFileException);
}

TEST(IniFile, WriteLeavesNoTemporaryFiles) {
    TIniFile ini(iniPath());
    // Five different keys, so every round really changes the content and has to write.
    for (int i = 0; i < 5; ++i) ini.WriteInteger(QStringLiteral("S"), QStringLiteral("K%1").arg(i), i);
    EXPECT_EQ(QDir(testsupport::ProgramFolder()).entryList(QDir::Files), QStringList{"Options_Orvik.1.ini"});
}

// Random bytes, an unclosed header, NUL bytes and a line of one mebibyte stand around the good
// entries, and none of them may stop the parser from reaching what follows.
TEST(IniFile, DamagedInputIsReadAsFarAsPossible) {
    QByteArray junk;
    auto* rng = QRandomGenerator::global();
    for (int i = 0; i < 4096; ++i) junk += char(rng->bounded(256));
    const QByteArray huge(1 << 20, 'z');
    // The explicit lengths 10 and 7 are needed because these pieces contain a NUL, where a plain C
    // string would end. The text ends without a line break, which matters for the line count
    // below.
    writeIni(junk + "\n[Broken\n" + QByteArray("nul\0key=1\n", 10) + "[Good]\nA= 1 \n" + QByteArray("B=\0two\n", 7) + huge +
             "\n[ No close\r\nC=3\r\n=orphan\n[Good]\nD=4");
    TIniFile ini(iniPath());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Good"), QStringLiteral("A"), 0), 1);
    EXPECT_EQ(ini.ReadString(QStringLiteral("Good"), QStringLiteral("B"), QString()), QString(QChar(0)) + "two");
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Good"), QStringLiteral("C"), 0), 3);  // "[ No close" is no section
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Good"), QStringLiteral("D"), 0), 4);  // repeated section is searched too

    const QByteArray before = readIni();
    // One changed key forces the whole damaged file through parse and rewrite, which is what the
    // comparison below is about.
    ini.WriteInteger(QStringLiteral("Good"), QStringLiteral("A"), 2);
    const QByteArray after = readIni();
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("Good"), QStringLiteral("A"), 0), 2);
    // Every untouched line survives byte for byte (line ends become CR LF).
    const QList<QByteArray> beforeLines = before.split('\n'), afterLines = after.split('\n');
    // The last line, D=4, had no line end before and has one afterwards. Splitting at LF therefore
    // yields one more, empty, piece.
    ASSERT_EQ(afterLines.size(), beforeLines.size() + 1);
    for (qsizetype i = 0; i < beforeLines.size(); ++i) {
        QByteArray b = beforeLines[i], a = afterLines[i];
        // Line ends may differ between the two, so a CR at the end is taken off both sides before
        // comparing.
        if (b.endsWith('\r')) b.chop(1);
        if (a.endsWith('\r')) a.chop(1);
        if (b.startsWith("A=")) EXPECT_EQ(a, "A=2");
        else EXPECT_EQ(a, b) << "line " << i;
    }
}

// All 256 byte values, with CR and LF swapped for blanks because those would end the line, must
// pass through the document unchanged. Normalising is limited to line ends: LF becomes CR LF and a
// last line without an end gets one, while empty input stays empty instead of turning into a blank
// line.
TEST(IniDocument, ParseSerializeKeepsEveryByte) {
    QByteArray all;
    for (int b = 0; b < 256; ++b) all += char(b);
    const QByteArray text = "[S]\r\nk=" + all.replace('\n', ' ').replace('\r', ' ') + "\r\n";
    EXPECT_EQ(win::TIniDocument::Parse(text).Serialize(), text);
    EXPECT_EQ(win::TIniDocument::Parse("a\nb").Serialize(), QByteArray("a\r\nb\r\n"));
    EXPECT_EQ(win::TIniDocument::Parse("").Serialize(), QByteArray());
}

} // namespace

// Batches are found by path: accessors made separately for the same file join in without being
// handed the batch. The inner commit must leave the file untouched, and just the outer one brings
// both changes to disk.
TEST(IniFile, WriteBatchWritesTheFileOnceAtCommit) {
    writeIni("[Chick]\r\nkeep=1\r\nold=1\r\n");
    {
        win::TIniWriteBatch batch(iniPath());
        TIniFile ini(iniPath());
        ini.WriteString(QStringLiteral("Chick"), QStringLiteral("old"), QStringLiteral("2"));
        {
            win::TIniWriteBatch inner(iniPath());  // joins the outer one
            TIniFile(iniPath()).WriteString(QStringLiteral("New"), QStringLiteral("k"), QStringLiteral("v"));
            inner.Commit();
        }
        // Every accessor reads what is gathered; the file is as it was.
        EXPECT_EQ(TIniFile(iniPath()).ReadString(QStringLiteral("Chick"), QStringLiteral("old"), QString()), QStringLiteral("2"));
        EXPECT_EQ(TIniFile(iniPath()).ReadString(QStringLiteral("New"), QStringLiteral("k"), QString()), QStringLiteral("v"));
        // Reads the raw bytes past the accessor, which would show the gathered state instead.
        EXPECT_EQ(readIni(), QByteArray("[Chick]\r\nkeep=1\r\nold=1\r\n"));
        batch.Commit();
    }
    EXPECT_EQ(readIni(), QByteArray("[Chick]\r\nkeep=1\r\nold=2\r\n\r\n[New]\r\nk=v\r\n"));
}

// Leaving the scope without Commit drops what was gathered, so a new accessor reads the old value
// again.
TEST(IniFile, WriteBatchWithoutCommitWritesNothing) {
    writeIni("[Chick]\r\nold=1\r\n");
    {
        win::TIniWriteBatch batch(iniPath());
        TIniFile(iniPath()).WriteString(QStringLiteral("Chick"), QStringLiteral("old"), QStringLiteral("2"));
    }
    EXPECT_EQ(readIni(), QByteArray("[Chick]\r\nold=1\r\n"));
    EXPECT_EQ(TIniFile(iniPath()).ReadString(QStringLiteral("Chick"), QStringLiteral("old"), QString()), QStringLiteral("1"));
}

// A write that changes nothing leaves the file as it is (the same file, not a copy put in
// its place), so the start, which writes many values again as they stand, waits for no
// disk; a write that changes something replaces it, and a file that cannot be written
// still says so.
TEST(IniFile, AWriteThatChangesNothingLeavesTheFileAlone) {
    // Replacing a file by another one gives the path a new inode, even when the bytes are equal.
    // Comparing inodes therefore tells a skipped write from a rewrite with the same content. Zero
    // stands for a file that could not be examined.
    const auto inode = [] {
        struct stat st {};
        return ::stat(QFile::encodeName(iniPath()).constData(), &st) == 0 ? st.st_ino : ino_t(0);
    };
    const QByteArray content("[Chick]\r\nname=value\r\nnumber=7\r\nflag=1\r\n");
    // One entry per way of writing that ends in the same content. The first asks for "chick" and
    // "NAME" in other letter case, which must not count as a change.
    const std::vector<std::pair<const char*, std::function<void(TIniFile&)>>> unchanged = {
        {"string", [](TIniFile& i) { i.WriteString(QStringLiteral("chick"), QStringLiteral("NAME"), QStringLiteral("value")); }},
        {"integer", [](TIniFile& i) { i.WriteInteger(QStringLiteral("Chick"), QStringLiteral("number"), 7); }},
        {"bool", [](TIniFile& i) { i.WriteBool(QStringLiteral("Chick"), QStringLiteral("flag"), true); }},
        {"missing key", [](TIniFile& i) { i.DeleteKey(QStringLiteral("Chick"), QStringLiteral("none")); }},
        {"missing section", [](TIniFile& i) { i.EraseSection(QStringLiteral("None")); }},
        {"batch", [](TIniFile& i) {
             win::TIniWriteBatch batch(i.FileName());
             i.WriteInteger(QStringLiteral("Chick"), QStringLiteral("number"), 7);
             batch.Commit();
         }},
    };
    for (const auto& [name, write] : unchanged) {
        SCOPED_TRACE(name);
        // Set up anew for every entry, and the inode is taken after that, since the setup itself
        // may replace the file.
        writeIni(content);
        const ino_t before = inode();
        TIniFile ini(iniPath());
        write(ini);
        EXPECT_EQ(inode(), before);
        EXPECT_EQ(readIni(), content);
    }
    // The counterpart: 7 becomes 8, and the inode has to differ. Without it, the loop above would
    // also pass if nothing were ever written.
    writeIni(content);
    const ino_t before = inode();
    TIniFile(iniPath()).WriteInteger(QStringLiteral("Chick"), QStringLiteral("number"), 8);
    EXPECT_NE(inode(), before);
    EXPECT_EQ(readIni(), QByteArray("[Chick]\r\nname=value\r\nnumber=8\r\nflag=1\r\n"));
    // read-only: refused even when nothing would change
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner);
    // For root the permission bits do not bar writing, so the check applies only where the file
    // really is read-only. The value is already 8 here, so the refusal cannot come from an attempt
    // to store a change.
    if (!QFileInfo(iniPath()).isWritable())
        EXPECT_THROW(TIniFile(iniPath()).WriteInteger(QStringLiteral("Chick"), QStringLiteral("number"), 8), win::EIniFileException);
    QFile::setPermissions(iniPath(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
