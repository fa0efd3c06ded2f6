/*
 * Checks the rules behind opening, saving and listing documents, mostly by calling free functions
 * with plain values and comparing the results. File extensions are first sorted into document
 * kinds and then run through the protection stages. The user type and recent file tests work on
 * the registry, so what they write there is shared state, and the recent file test expects to
 * start from an empty list. Autosave is driven tick by tick through counters that the caller owns.
 * The last part detects text encodings, writes the bytes back and works with real files in
 * temporary folders.
 */
#include "documents/core/Autosave.h"
#include "documents/core/DocumentRules.h"
#include "documents/core/Protection.h"
#include "documents/core/RecentFiles.h"
#include "documents/core/TypeLists.h"
#include "win/Registry.h"

#include <gtest/gtest.h>

using namespace documents;

namespace {
// The *.tar.gz entry is there for the .gz row below, which matches only its tail.
const QStringList kPlain = {QStringLiteral("*.txt"), QStringLiteral("*.log"), QStringLiteral("*.tar.gz")};
const QStringList kRich = {QStringLiteral("*.rtf"), QStringLiteral("*.doc")};
const QStringList kMarkup = {QStringLiteral("*.html"), QStringLiteral("*.htm"), QStringLiteral(".xml")};
} // namespace

TEST(TypeDispatch, ExtensionsAreMatchedByTheListsInOrder) {
    // The search key is the extension plus a semicolon, as the expected entries show. This is why
    // .gz; is found at the end of *.tar.gz while .ht; is not found in *.htm, and why a file
    // without an extension, with the bare key, lands in the first list.
    struct Case { const char* path; DocumentKind kind; const char* entry; } cases[] = {
        {"/d/a.txt", DocumentKind::Plain, ".txt;"},
        {"/d/README.TXT", DocumentKind::Plain, ".txt;"},      // only the extension is lower-cased
        {"/d/noext", DocumentKind::Plain, ";"},               // no extension: always the plain list
        {"/d/a.gz", DocumentKind::Plain, ".gz;"},             // the tail of a longer entry matches
        {"/d/a.rtf", DocumentKind::Rich, ".rtf;"},
        {"/d/a.ecl", DocumentKind::Rich, ".ecl;"},            // archives are rich text without an entry
        {"/d/a.html", DocumentKind::Markup, ".html;"},
        {"/d/a.xml", DocumentKind::Markup, ".xml;"},          // ".ext" entries serve the dispatch
        {"/d/a.ht", DocumentKind::Unknown, kNoTypeEntry},     // a head of an entry does not
        {"/d/a.exe", DocumentKind::Unknown, kNoTypeEntry},
    };
    for (const auto& c : cases) {
        const TypeMatch m = DispatchByExtension(LowerExtension(QString::fromLatin1(c.path)), kPlain, kRich, kMarkup);
        EXPECT_EQ(m.kind, c.kind) << c.path;
        EXPECT_EQ(m.matchedEntry, QString::fromLatin1(c.entry)) << c.path;
    }
    // The comparison is case-sensitive. Paths go through LowerExtension first, so a list entry in
    // capitals can never match a real file.
    EXPECT_EQ(DispatchByExtension(QStringLiteral(".TXT"), {QStringLiteral("*.TXT")}, {}, {}).kind, DocumentKind::Plain);
    EXPECT_EQ(DispatchByExtension(QStringLiteral(".txt"), {QStringLiteral("*.TXT")}, {}, {}).kind, DocumentKind::Unknown);
}

TEST(TypeDispatch, SaveAsSearchesTheTypedExtensionAsASubstring) {
    // No semicolon is added and nothing is lower-cased here, so .RTF stays unknown. An empty
    // extension is contained in any text and so falls to the first list, the plain one.
    EXPECT_EQ(SaveAsKindByExtension(QStringLiteral(".htm"), kPlain, kRich, kMarkup).kind, DocumentKind::Markup);
    EXPECT_EQ(SaveAsKindByExtension(QStringLiteral(".RTF"), kPlain, kRich, kMarkup).kind, DocumentKind::Unknown);
    EXPECT_EQ(SaveAsKindByExtension(QString(), kPlain, kRich, kMarkup).kind, DocumentKind::Plain);
}

TEST(TypeDispatch, UserTypesComeFromTheRegistryOnce) {
    {
        // The block ends the life of this registry object before ReadUserFileTypes looks at the
        // values.
        win::TRegistry reg;
        ASSERT_TRUE(reg.OpenKey(QStringLiteral("Software\\Orvik.1\\tupefile"), true));
        reg.WriteString(QStringLiteral("Type1"), QStringLiteral("nfo"));
        reg.WriteString(QStringLiteral("Type3"), QStringLiteral("cfg"));
        // An empty value between two filled ones must be skipped without ending the reading: Type3
        // still arrives.
        reg.WriteString(QStringLiteral("Type2"), QString());
    }
    const QStringList user = ReadUserFileTypes();
    EXPECT_EQ(user, (QStringList{QStringLiteral("*.nfo"), QStringLiteral("*.cfg")}));
    QStringList plain = {QStringLiteral("*.txt")};
    AppendUserFileTypes(plain, user);
    // The second call must add nothing: one entry plus two user types makes three, not five.
    AppendUserFileTypes(plain, user);
    EXPECT_EQ(plain.size(), 3);
    EXPECT_EQ(DispatchByExtension(QStringLiteral(".nfo"), plain, {}, {}).kind, DocumentKind::Plain);
}

TEST(TypeDispatch, FilterEmbedsTheJoinedLists) {
    const FilterTexts texts{QStringLiteral("All documents"), QStringLiteral("Text TXT"), QStringLiteral("All files"),
                            QStringLiteral("File such as RTF")};
    // The extra patterns bring their own leading separator, because they are spliced in directly
    // after *.rus.
    const auto pairs = OpenFilterPairs(texts, QStringLiteral("; *.php"), true);
    ASSERT_EQ(pairs.size(), 4);
    EXPECT_TRUE(pairs[0].patterns.contains(QStringLiteral("*.rus; *.php; *.log; *.eml")));
    EXPECT_EQ(pairs[3].description, QStringLiteral("All files (*.*)"));
    // The flat form puts a bar between description and patterns and between the pairs. Taking the
    // list from index 2 leaves just the last two pairs.
    EXPECT_EQ(BarFilter(pairs.mid(2)), QStringLiteral("File such as RTF (*.rtf)|*.rtf|All files (*.*)|*.*"));
}

namespace {
// Some entries are odd on purpose: .DRV is in capitals, .mp3 stands in two groups, and the list of
// all types ends with an empty string. Each of them has its own row in the table below.
ProtectionLists lists() {
    ProtectionLists l;
    l.system = {QStringLiteral(".sys"), QStringLiteral(".DRV")};
    l.graphic = {QStringLiteral(".png"), QStringLiteral(".mp3")};
    l.office = {QStringLiteral(".xls")};
    l.media = {QStringLiteral(".mp3")};
    l.all = {QStringLiteral(".zip"), QString()};
    return l;
}
const ConverterIndexes kConverters{1, 7, 1, 3, 2};
// The default values mean that no converter is installed; with them .doc and .docx are refused
// below.
const ConverterIndexes kNoConverters{};
} // namespace

TEST(Protection, RefusalsFollowTheStagesAndGroupOptions) {
    const ProtectionOptions allOn{true, true, true, true};
    const ProtectionOptions systemOnly{true, false, false, false};
    const ProtectionOptions allOff{};
    // Extensions such as .dll, .exe, .ico and .xskn are not in lists() and are refused all the
    // same, so CheckProtection knows them by itself. The two numbers are the keys expected in the
    // decision, both 0 when the file passes.
    struct Case { const char* ext; ProtectionOptions options; ProtectionVerdict verdict; int first, second; } cases[] = {
        {".dll", allOn, ProtectionVerdict::RefuseWithOffer, 12, 11},
        {".sys", allOn, ProtectionVerdict::RefuseWithOffer, 18, 11},
        {".drv", allOn, ProtectionVerdict::Pass, 0, 0},           // an upper-case entry matches nothing
        {".exe", allOn, ProtectionVerdict::RefuseWithOffer, 10, 11},
        {".xls", allOn, ProtectionVerdict::RefuseWithOffer, 13, 11},
        {".png", allOn, ProtectionVerdict::RefuseWithOffer, 15, 11},
        {".ico", allOn, ProtectionVerdict::RefuseWithOffer, 16, 11},
        {".mp3", allOn, ProtectionVerdict::RefuseWithOffer, 15, 11}, // first group in search order
        {".zip", allOn, ProtectionVerdict::RefuseWithOffer, 13, 11},
        {".xskn", allOn, ProtectionVerdict::RefuseWithOffer, 13, 11},
        {".alx", allOn, ProtectionVerdict::RefuseWithOffer, 13, 17},
        {"", allOn, ProtectionVerdict::RefuseWithOffer, 13, 11},      // the empty line of the all list
        {".txt", allOn, ProtectionVerdict::Pass, 0, 0},
        {".png", systemOnly, ProtectionVerdict::Pass, 0, 0},          // later stages never run
        {".ico", allOff, ProtectionVerdict::Pass, 0, 0},
        {".xskn", allOff, ProtectionVerdict::RefuseWithOffer, 13, 11}, // the all stage always runs
        {".dll", allOff, ProtectionVerdict::Pass, 0, 0},
    };
    for (const auto& c : cases) {
        // The folder and command line arguments stay false, so the rows differ only in extension
        // and options.
        const ProtectionDecision d = CheckProtection(QString::fromLatin1(c.ext), false, lists(), c.options, kConverters, false);
        EXPECT_EQ(d.verdict, c.verdict) << c.ext;
        EXPECT_EQ(d.firstKey, c.first) << c.ext;
        EXPECT_EQ(d.secondKey, c.second) << c.ext;
    }
}

TEST(Protection, FoldersConvertersAndTheCommandLineSkin) {
    const ProtectionOptions on{true, true, true, true};
    // A folder is refused even though its extension, .txt, passes with the same options in the
    // table above.
    EXPECT_EQ(CheckProtection(QStringLiteral(".txt"), true, lists(), on, kConverters, false).verdict,
              ProtectionVerdict::RefuseFolder);
    // All options are off here, so the converter check does not depend on them.
    EXPECT_EQ(CheckProtection(QStringLiteral(".docx"), false, lists(), {}, kNoConverters, false).verdict,
              ProtectionVerdict::RefuseConverter);
    // A single converter is enough for .doc: setting doc95 alone turns the refusal into a pass.
    ConverterIndexes oneDoc = kNoConverters;
    oneDoc.doc95 = 2;
    EXPECT_EQ(CheckProtection(QStringLiteral(".doc"), false, lists(), {}, oneDoc, false).verdict, ProtectionVerdict::Pass);
    EXPECT_EQ(CheckProtection(QStringLiteral(".doc"), false, lists(), {}, kNoConverters, false).verdict,
              ProtectionVerdict::RefuseConverter);
    // The same extension is refused in the table above. Only the last argument, true here, turns
    // it into a command line skin.
    EXPECT_EQ(CheckProtection(QStringLiteral(".xskn"), false, lists(), {}, kConverters, true).verdict,
              ProtectionVerdict::CommandLineSkin);
    EXPECT_STREQ(ProtectionGlyphFor(true, on).resource, "SECMAX");
    // With the first argument false, one option switched off is enough to change the glyph from
    // SECNORM to SECWAR.
    EXPECT_STREQ(ProtectionGlyphFor(false, {true, false, true, true}).resource, "SECWAR");
    EXPECT_STREQ(ProtectionGlyphFor(false, on).resource, "SECNORM");
}

TEST(RecentFiles, TenEntriesMostRecentFirstInTheRegistry) {
    RecentFileList list;
    EXPECT_TRUE(list.Items().isEmpty());
    // Twelve names go into a list of ten, so f0 and f1 fall off the end and f2 becomes the last.
    for (int i = 0; i < 12; ++i) list.Add(QStringLiteral("/d/f%1.txt").arg(i));
    QStringList items = list.Items();
    ASSERT_EQ(items.size(), 10);
    EXPECT_EQ(items.front(), QStringLiteral("/d/f11.txt"));
    EXPECT_EQ(items.back(), QStringLiteral("/d/f2.txt"));
    list.Add(QStringLiteral("/d/f5.txt"));  // moves to the top
    items = list.Items();
    EXPECT_EQ(items.size(), 10);
    EXPECT_EQ(items.front(), QStringLiteral("/d/f5.txt"));
    EXPECT_EQ(items.count(QStringLiteral("/d/f5.txt")), 1);
    // Indexes count from zero. After f5 moved to the top, f11 is at index 1 and is the one
    // removed.
    list.Remove(1);
    EXPECT_FALSE(list.Items().contains(QStringLiteral("/d/f11.txt")));
    // An index past the end is ignored, which leaves nine entries.
    list.Remove(42);
    EXPECT_EQ(list.Items().size(), 9);

    win::TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(QString::fromLatin1(kRecentFilesKey), false));
    // MRUList holds one character per entry, so its length is the number of files.
    EXPECT_EQ(reg.ReadString(QStringLiteral("MRUList")).size(), 9);
    // Emptying this value from outside must empty the list too, so Items has to read the registry
    // again and cannot rely on a copy kept in the object.
    reg.WriteString(QStringLiteral("MRUList"), QString());  // the settings dialog's clear
    reg.CloseKey();
    EXPECT_TRUE(list.Items().isEmpty());
}

TEST(RecentFiles, CaptionsAreShortenedAroundTheFileName) {
    // 3 + 65 + 6 characters make 74, the longest path that stays as it is.
    const QString p74 = QStringLiteral("C:\\") + QString(65, 'a') + QStringLiteral("\\b.txt");
    ASSERT_EQ(p74.size(), 74);
    EXPECT_EQ(ShortenRecentCaption(p74), p74);
    const QString p75 = p74 + QLatin1Char('x');
    const QString shortened = ShortenRecentCaption(p75);
    // The dots take the place of three characters, so the length stays 75: 65 from the front,
    // three dots and the 7 of \b.txtx.
    EXPECT_EQ(shortened.size(), 75);
    EXPECT_TRUE(shortened.endsWith(QStringLiteral("...\\b.txtx")));
    // A name of 71 characters still fits whole, since the dots and the backslash bring it to 75.
    // One character more and the whole path is cut at 71 with the dots at the end.
    const QString name71 = QString(71, 'n');
    EXPECT_EQ(ShortenRecentCaption(QStringLiteral("C:\\d\\") + name71), QStringLiteral("...\\") + name71);
    const QString name72 = QString(72, 'n');
    const QString longName = QStringLiteral("C:\\d\\") + name72;
    EXPECT_EQ(ShortenRecentCaption(longName), longName.left(71) + QStringLiteral("..."));
    EXPECT_TRUE(ShortenRecentCaption(QStringLiteral("/home/") + QString(70, 'h') + QStringLiteral("/x.txt")).endsWith(QStringLiteral(".../x.txt")));
    EXPECT_TRUE(SkippedByRecentCheck(QStringLiteral("A:\\x.txt")));
    EXPECT_TRUE(SkippedByRecentCheck(QStringLiteral("\\\\server\\x.txt")));
    // A drive letter counts only at the very start, so a: inside a Unix path is not taken for a
    // floppy drive.
    EXPECT_FALSE(SkippedByRecentCheck(QStringLiteral("/a:/x.txt")));
}

TEST(Autosave, SavesOnTheLastTickOfThePeriodAndStartsAgain) {
    for (int minutes : {1, 10}) {
        // The caller keeps both counters between ticks and TickAutosave changes them in place. The
        // maximum starts at a wrong 100 to show that it is set from the period.
        int tag = 0, maximum = 100;
        int saves = 0, firstSave = 0;
        // Running two full periods shows that the count starts over after a save: two saves, not
        // one.
        for (int tick = 1; tick <= kAutosaveTicksPerMinute * minutes * 2; ++tick) {
            const AutosaveTick t = TickAutosave(tag, maximum, minutes, true, false);
            EXPECT_TRUE(t.barVisible);
            if (t.saveDue && saves++ == 0) firstSave = tick;
        }
        EXPECT_EQ(maximum, kAutosaveTicksPerMinute * minutes);
        EXPECT_EQ(firstSave, kAutosaveTicksPerMinute * minutes);
        EXPECT_EQ(saves, 2);
    }
    // The count starts in the middle at 57 to show that switching autosave off sets it back to 0.
    int tag = 57, maximum = 100;
    const AutosaveTick off = TickAutosave(tag, maximum, 0, false, false);  // an odd period keeps the maximum
    EXPECT_TRUE(off.stopCountdown);
    EXPECT_FALSE(off.barVisible);
    EXPECT_EQ(tag, 0);
    EXPECT_EQ(maximum, 100);
    // The last argument hides the bar even while autosave is on.
    EXPECT_FALSE(TickAutosave(tag, maximum, 6, true, true).barVisible);
    // The tolerance is one millisecond per tick, which leaves room for a tick length rounded to
    // whole milliseconds.
    EXPECT_NEAR(kAutosaveTickMs * kAutosaveTicksPerMinute, 60000, kAutosaveTicksPerMinute);

    // The whole caption is compared with that of an untitled document, so the read-only suffix is
    // enough to make it differ. With the last argument false nothing is saved, even under a real
    // file name.
    EXPECT_FALSE(AutosaveSaves(QStringLiteral("Document - Orvik.1"), QStringLiteral("Document"), true));
    EXPECT_TRUE(AutosaveSaves(QStringLiteral("Document - Orvik.1 (Only reading)"), QStringLiteral("Document"), true));
    EXPECT_FALSE(AutosaveSaves(QStringLiteral("a.txt - Orvik.1"), QStringLiteral("Document"), false));
}

TEST(DocumentRules, CaptionSizeAndFormatPanes) {
    EXPECT_EQ(DocumentCaption(QStringLiteral("/docs/letter.txt"), true, QStringLiteral("Document"), QStringLiteral("Only reading")),
              QStringLiteral("letter.txt - Orvik.1 (Only reading)"));
    EXPECT_EQ(DocumentCaption(QString(), false, QStringLiteral("Document"), QString()), QStringLiteral("Document - Orvik.1"));
    EXPECT_EQ(ApplicationTitle(QStringLiteral("/d/a.rtf"), QStringLiteral("Document")), QStringLiteral("a.rtf - Orvik.1"));
    // A fixed locale keeps the comma in 5,120 independent of the machine's settings.
    const QLocale c(QLocale::English, QLocale::UnitedStates);
    // 400 / 1024 would round to 0 KByte, so the size stays in bytes, while 600 / 1024 is about
    // 0.59 and becomes 1 KByte.
    EXPECT_EQ(SizeText(400, QStringLiteral("Byte"), c), QStringLiteral("400 Byte"));
    EXPECT_EQ(SizeText(600, QStringLiteral("Byte"), c), QStringLiteral("1 KByte"));
    EXPECT_EQ(SizeText(5 * 1024 * 1024, QStringLiteral("Byte"), c), QStringLiteral("5,120 KByte"));
    EXPECT_EQ(SizeText(-1, QStringLiteral("Byte"), c), QStringLiteral("-1 Byte"));
    // The first flag wins: the pane says RTF although the last flag is set, which adds (Uni) for
    // plain text.
    EXPECT_EQ(FormatPaneText(true, true, true), QStringLiteral("RTF"));
    EXPECT_EQ(FormatPaneText(false, false, true), QStringLiteral("TxT-(Uni)"));
    EXPECT_EQ(FormatPaneText(false, false, false), QStringLiteral("TxT"));
}

TEST(DocumentRules, SaveQuestionIsAskedForModifiedDocumentsAndLaidOutAroundTheMiddle) {
    // An unmodified document is never asked about. For a modified one, the second flag suppresses
    // the question unless the third is set as well.
    EXPECT_FALSE(SaveQuestionNeeded(false, false, true));
    EXPECT_TRUE(SaveQuestionNeeded(true, false, false));
    EXPECT_FALSE(SaveQuestionNeeded(true, true, false));
    EXPECT_TRUE(SaveQuestionNeeded(true, true, true));
    EXPECT_EQ(SaveAnswerFromBox(QStringLiteral("1")), SaveAnswer::Yes);
    EXPECT_EQ(SaveAnswerFromBox(QStringLiteral("2")), SaveAnswer::No);
    EXPECT_EQ(SaveAnswerFromBox(QStringLiteral("3")), SaveAnswer::Cancel);
    // The width is kept between 350 and 590, and the buttons are placed from its middle: 350 / 2 -
    // 135 = 40 for Yes, 590 / 2 + 49 = 344 for Cancel. The label wraps once the upper limit cuts
    // the width.
    const SaveQuestionLayout narrow = LayoutSaveQuestion(100);
    EXPECT_EQ(narrow.width, 350);
    EXPECT_EQ(narrow.yesLeft, 175 - 135);
    EXPECT_FALSE(narrow.wrapLabel);
    const SaveQuestionLayout wide = LayoutSaveQuestion(700);
    EXPECT_EQ(wide.width, 590);
    EXPECT_TRUE(wide.wrapLabel);
    EXPECT_EQ(wide.cancelLeft, 295 + 49);
}

// ---- the spelling of text files: what reading finds is what writing uses

#include "richview/PlainText.h"
#include "text/Cp1251.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sys/stat.h>

TEST(TextEncoding, DetectionFindsTheSpellingOrRefusesBinaryData) {
    using richview::TextEncoding;
    // Cyrillic letters give different bytes in each encoding. In UTF-16 only the comma and the
    // space have a zero byte, and in the big-endian row without a mark these are the only zeros.
    const QString ru = QStringLiteral("Привет, мир");
    // Text without a line break is expected to report \r\n, the default. Rows with zero bytes in a
    // literal pass the size, because a C string would end at the first zero.
    struct Case {
        const char* name;
        QByteArray bytes;
        bool isText;
        int codePage;
        bool mark;
        const char* lineEnd;
    } cases[] = {
        {"ASCII", "plain\nascii", true, richview::kAnsi, false, "\n"},
        {"Windows-1251", text::ToCp1251(ru + QStringLiteral("\r\n")), true, richview::kAnsi, false, "\r\n"},
        {"UTF-8", (ru + QStringLiteral("\r")).toUtf8(), true, richview::kUtf8, false, "\r"},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + ru.toUtf8(), true, richview::kUtf8, true, "\r\n"},
        {"UTF-16 LE with mark", richview::EncodeText(ru + QStringLiteral("\n"), richview::kUtf16LE, true), true,
         richview::kUtf16LE, true, "\n"},
        {"UTF-16 BE with mark", richview::EncodeText(ru, richview::kUtf16BE, true), true, richview::kUtf16BE, true, "\r\n"},
        {"UTF-16 LE", richview::EncodeText(ru + QStringLiteral("\r\n"), richview::kUtf16LE, false), true,
         richview::kUtf16LE, false, "\r\n"},
        {"UTF-16 BE", richview::EncodeText(ru, richview::kUtf16BE, false), true, richview::kUtf16BE, false, "\r\n"},
        {"zero bytes out of pattern", QByteArray("ab\0\0cd\x01\0", 8), false, 0, false, nullptr},
        {"odd size with zeros", QByteArray("a\0b", 3), false, 0, false, nullptr},
        {"control bytes", QByteArray("MZ\x01\x02\x03 header"), false, 0, false, nullptr},
        {"UTF-16 with control characters", richview::EncodeText(QStringLiteral("a\x01\x02"), richview::kUtf16LE, true),
         false, 0, false, nullptr},
        {"cut UTF-8 is Windows-1251", QByteArray("\xD0\x9F\xD1"), true, richview::kAnsi, false, "\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const richview::TextDetection found = richview::DetectTextEncoding(c.bytes);
        EXPECT_EQ(found.isText, c.isText);
        // Refused rows have no encoding to compare, and their lineEnd is a null pointer.
        if (!c.isText) continue;
        EXPECT_EQ(found.encoding.codePage, c.codePage);
        EXPECT_EQ(found.encoding.byteOrderMark, c.mark);
        EXPECT_EQ(found.encoding.lineEnd, QString::fromLatin1(c.lineEnd));
        // Written back as found, the bytes come out the same.
        const QString text = richview::DecodeText(c.bytes, found.encoding.codePage);
        // A document holds \r\n between lines, and EncodeDocumentText turns that back into the
        // line end that was found. A file with a bare \r therefore goes to \r\n and back to \r.
        QString asDocument = text;
        asDocument.replace(found.encoding.lineEnd, QStringLiteral("\r\n"));
        EXPECT_EQ(richview::EncodeDocumentText(asDocument, found.encoding), c.bytes);
    }
}

TEST(TextEncoding, Utf8ValidityAndWhatACodePageHolds) {
    EXPECT_TRUE(richview::IsValidUtf8("abc"));
    EXPECT_TRUE(richview::IsValidUtf8("\xF0\x9F\x98\x80"));    // an emoji
    // Checking lead and continuation bytes alone would accept the next two: C0 AF spells a slash
    // in two bytes, and ED A0 80 gives U+D800.
    EXPECT_FALSE(richview::IsValidUtf8("\xC0\xAF"));           // overlong
    EXPECT_FALSE(richview::IsValidUtf8("\xED\xA0\x80"));       // a surrogate
    EXPECT_FALSE(richview::IsValidUtf8("\xE0\x80"));           // cut short
    // The number sign № and the letter Ё exist in Windows-1251, the Greek λ does not.
    EXPECT_TRUE(richview::FitsCodePage(QStringLiteral("Ёжик №5"), richview::kAnsi));
    EXPECT_FALSE(richview::FitsCodePage(QStringLiteral("λ"), richview::kAnsi));
    EXPECT_TRUE(richview::FitsCodePage(QStringLiteral("λ 漢字 😀"), richview::kUtf8));
    EXPECT_TRUE(richview::FitsCodePage(QStringLiteral("λ 漢字 😀"), richview::kUtf16LE));
}

TEST(SafeWrite, FollowsLinksKeepsPermissionsAndLeavesNothingHalfWritten) {
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target.txt"));
    const QString link = dir.filePath(QStringLiteral("link.txt"));
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    ::chmod(QFile::encodeName(target).constData(), 0640);
    ASSERT_TRUE(QFile::link(target, link));
    // Writing goes through the link. Replacing the link itself would leave a regular file in its
    // place and the old text in the target.
    ASSERT_TRUE(richview::WriteFileSafely(link, "new"));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    QFile f(target);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("new"));
    struct stat st {};
    ::stat(QFile::encodeName(target).constData(), &st);
    // The mask drops the file type bits that st_mode also carries.
    EXPECT_EQ(st.st_mode & 07777, mode_t(0640));

    // A folder where the file should be, a folder that is gone: false, and no litter.
    QDir(dir.path()).mkdir(QStringLiteral("taken"));
    EXPECT_FALSE(richview::WriteFileSafely(dir.filePath(QStringLiteral("taken")), "x"));
    EXPECT_FALSE(richview::WriteFileSafely(dir.filePath(QStringLiteral("gone/file.txt")), "x"));
    // The three entries are the target, the link and the folder named taken. Hidden files are
    // counted too, so a leftover temporary file with a leading dot would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 3);
}

TEST(RecentFiles, TheCheckOnlyLooksAtTheEntry) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath(QStringLiteral("pipe"));
    // Opening a pipe for reading waits for a writer, and there is none, so a check that opened it
    // would hang here.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(FileReadable(fifo));  // returns at once: a pipe is never opened
    EXPECT_FALSE(FileReadable(dir.path()));
    EXPECT_FALSE(FileReadable(dir.filePath(QStringLiteral("missing"))));
    const QString file = dir.filePath(QStringLiteral("file.txt"));
    // The file stays empty: being a regular, accessible file is enough, whatever its size.
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_TRUE(FileReadable(file));
}
