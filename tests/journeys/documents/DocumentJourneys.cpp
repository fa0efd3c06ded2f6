// Documents as a user meets them: every format opened, edited, saved and opened again, and
// every road that must refuse or fail leaving the file and the open document whole.
#include "Journey.h"
#include "UserActions.h"

#include "codepages/CodePages.h"
#include "documents/SaveQuestion.h"
#include "documents/archive/ArchiveFiles.h"
#include "documents/container/EclStream.h"
#include "documents/saveas/SaveAsDialog.h"
#include "documents/saveas/SaveAsRules.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"
#include "richview/PageEditor.h"
#include "text/Cp1251.h"
#include "win/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/types.h>

using testsupport::Journey;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

const QString kText = QStringLiteral("Привет, мир\nвторая строка");

QByteArray spelled(const QString& screen, const richview::TextEncoding& e) {
    QString text = screen;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return richview::EncodeDocumentText(text, e);
}

// The save-as window as the user fills it: folder, name, encoding (-1 leaves it), Save.
void SaveAsThrough(Journey& j, const QString& folder, const QString& name, int encoding) {
    j.modals.Then([=](vcl::TForm& f) {
        auto& d = dynamic_cast<Tsave_as_txt2&>(f);
        ASSERT_TRUE(d.ShellListView1->SetFolder(folder));
        d.File_save->SetText(name);
        if (encoding >= 0) d.TeSComboBox1->SetItemIndex(encoding);
        testsupport::UserClick(d.TeButton1);
    });
    j.Menu(QStringLiteral("FileSaveAsCmd"));
}

bool ErrorShownSince(const Journey& j, std::size_t before) {
    for (std::size_t i = before; i < j.boxes.shown.size(); ++i)
        if (j.boxes.shown[i].Icon() == vcl::MB_ICONERROR) return true;
    return false;
}

// A refusal: an error, or the protection list's own word about a folder.
bool RefusalShownSince(const Journey& j, std::size_t before) {
    for (std::size_t i = before; i < j.boxes.shown.size(); ++i)
        if (j.boxes.shown[i].Buttons() == vcl::MB_OK) return true;
    return false;
}

// A real archive whose packed block is damaged.
void WriteDamagedArchive(const QString& path) {
    archive::WriteArchive(path, QByteArray(4000, 'x') + QByteArray("{\\rtf1 tail}"), 1);
    QByteArray bytes = ReadFile(path);
    for (int i = 150; i < bytes.size(); ++i) bytes[i] = char(bytes[i] ^ 0x5A);
    WriteFile(path, bytes);
}

void WriteEncryptedArchive(const QString& path, const QByteArray& content, const std::string& password) {
    container::TECLFileStream stream(QFile::encodeName(path).toStdString(), container::fmCreate, password, 1, 0);
    stream.WriteBuffer(content.constData(), std::int32_t(content.size()));
}

QByteArray CipheredText(const QString& plain) {
    QString hex;
    EXPECT_TRUE(archive::CipherText(plain, std::string(), hex));
    return hex.toLatin1();
}

mode_t Mode(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st.st_mode & 07777;
}

// The save-changes window answered No.
void AnswerNo(vcl::TForm& f) {
    auto* question = dynamic_cast<TConf_info*>(&f);
    ASSERT_NE(question, nullptr) << "expected the save-changes window";
    testsupport::UserClick(question->Button2);
}

struct TextCase {
    const char* name;
    const char* file;
    richview::TextEncoding encoding;
    QString lineEnd = QStringLiteral("\r\n");
    bool knownText = true;  // false: the bytes are not what the screen shows in that encoding
};

} // namespace

// Every plain text the program reads is written back the way it came: code page, mark and
// line ends; what is on screen is what is written, and opening again shows it.
TEST(DocumentFormats, PlainTextsRoundTripThroughOpenEditSaveAndReopen) {
    using richview::TextEncoding;
    const TextCase cases[] = {
        {"DOS 866", "dos.txt", TextEncoding{866, false, QStringLiteral("\r\n")}, {}, false},
        {"Windows-1251", "cp1251.txt", TextEncoding{richview::kAnsi, false, QStringLiteral("\r\n")}},
        {"UTF-8", "utf8.txt", TextEncoding{richview::kUtf8, false, QStringLiteral("\n")}},
        {"UTF-8 with mark", "utf8bom.txt", TextEncoding{richview::kUtf8, true, QStringLiteral("\r\n")}},
        {"UTF-16 LE with mark", "le.txt", TextEncoding{richview::kUtf16LE, true, QStringLiteral("\r\n")}},
        {"UTF-16 BE with mark", "be.txt", TextEncoding{richview::kUtf16BE, true, QStringLiteral("\r\n")}},
        {"UTF-16 LE", "le-nomark.txt", TextEncoding{richview::kUtf16LE, false, QStringLiteral("\n")}},
        {"UTF-16 BE", "be-nomark.txt", TextEncoding{richview::kUtf16BE, false, QStringLiteral("\r\n")}},
        {"KOI8-R", "koi.txt", TextEncoding{20866, false, QStringLiteral("\n")}, {}, false},
        {"HTML in UTF-8", "page.html", TextEncoding{richview::kUtf8, false, QStringLiteral("\n")}},
        {"HTML in Windows-1251", "page1251.htm", TextEncoding{richview::kAnsi, false, QStringLiteral("\r\n")}},
    };
    Journey j;
    j.Start();
    j.boxes.fallback = vcl::IDYES;  // the question before saving a file of an unknown kind
    const QString scratch = j.Documents() + QStringLiteral("scratch.txt");
    WriteFile(scratch, "scratch");
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = j.Documents() + QString::fromLatin1(c.file);
        QString original = kText;
        if (QString::fromLatin1(c.file).contains(QStringLiteral(".htm")))
            original = QStringLiteral("<html>\n<body>") + kText + QStringLiteral("</body>\n</html>");
        const QByteArray bytes = spelled(original, c.encoding);
        WriteFile(path, bytes);
        j.Open(path);
        // 8-bit Cyrillic pages other than Windows-1251 open as their bytes read in it (the
        // code-page commands convert them on request) and keep those bytes.
        const auto seen = [](QString t) { return t.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QChar(0xA0), u' '); };
        EXPECT_EQ(seen(j.Text()), seen(c.knownText ? original : text::FromCp1251(bytes)));
        j.Type(QStringLiteral("Ж"));
        const QString edited = j.Text();
        ASSERT_TRUE(edited.startsWith(QStringLiteral("Ж")));
        j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
        if (c.knownText) EXPECT_EQ(ReadFile(path), spelled(edited, c.encoding));
        else EXPECT_EQ(ReadFile(path), text::ToCp1251(QStringLiteral("Ж")) + bytes);
        j.Open(scratch);
        j.Open(path);
        EXPECT_EQ(j.Text(), edited);
    }
    j.Restart();
    j.Open(j.Documents() + QString::fromLatin1(cases[1].file));
    EXPECT_TRUE(j.Text().startsWith(QStringLiteral("Ж")));
    j.Exit();
}

// A UTF-16 file of a kind no list names is read and written as UTF-16 alike.
TEST(DocumentFormats, Utf16OfAnUnknownKindIsWrittenAsItWasRead) {
    Journey j;
    j.Start();
    j.boxes.fallback = vcl::IDYES;  // the question before saving a file of an unknown kind
    const QString path = j.Documents() + QStringLiteral("notes.xyz");
    const richview::TextEncoding utf16{richview::kUtf16LE, true, QStringLiteral("\r\n")};
    WriteFile(path, spelled(kText, utf16));
    j.Open(path);
    EXPECT_EQ(j.Text(), kText);
    j.Type(QStringLiteral("Ж"));
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(ReadFile(path), spelled(QStringLiteral("Ж") + kText, utf16));
    j.Exit();
}

TEST(DocumentFormats, RtfKeepsItsTextAndSavesStably) {
    Journey j;
    j.Start();
    const QString path = j.Documents() + QStringLiteral("letter.rtf");
    WriteFile(path, "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0 Arial;}}\\f0 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2\\par "
                    "world\\par}");
    j.Open(path);
    EXPECT_TRUE(j.Text().startsWith(QStringLiteral("Привет\nworld"))) << j.Text().toStdString();
    j.Type(QStringLiteral("Ж"));
    const QString edited = j.Text();
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    const QByteArray first = ReadFile(path);
    EXPECT_TRUE(first.startsWith("{\\rtf1"));
    j.Restart();
    j.Open(path);
    EXPECT_EQ(j.Text(), edited);
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(ReadFile(path), first);
    j.Exit();
}

// Archives: made by the program, and made elsewhere with the archive password of the
// settings; both open, take an edit, are saved and open again.
TEST(DocumentFormats, ArchivesRoundTripWithAndWithoutPassword) {
    Journey j;
    j.Start();
    const QString docs = j.Documents();
    struct ArchiveCase {
        const char* name;
        QString path;
        std::function<void()> make;
        QString text;
    };
    const std::vector<ArchiveCase> cases = {
        {"ecl made here", docs + QStringLiteral("made.ecl"),
         [&] {
             j.Menu(QStringLiteral("FileNewCmd"));
             j.Type(QStringLiteral("Сжатый текст"));
             j.files.Answer(docs + QStringLiteral("made.ecl"));
             j.Menu(QStringLiteral("CustomItem27"));
         },
         QStringLiteral("Сжатый текст")},
        {"tecl made here", docs + QStringLiteral("made.tecl"),
         [&] {
             j.Menu(QStringLiteral("Filen2"));
             j.Type(QStringLiteral("Шифр"));
             j.files.Answer(docs + QStringLiteral("made.tecl"));
             j.Menu(QStringLiteral("CustomItem179"));
         },
         QStringLiteral("Шифр")},
        {"ecl with password", docs + QStringLiteral("locked.ecl"),
         [&] {
             WriteEncryptedArchive(docs + QStringLiteral("locked.ecl"), "{\\rtf1\\ansi hidden words\\par}", "kelmiort");
         },
         QStringLiteral("hidden words")},
        {"tecl with password", docs + QStringLiteral("locked.tecl"),
         [&] {
             WriteEncryptedArchive(docs + QStringLiteral("locked.tecl"), CipheredText(QStringLiteral("тайна")), "kelmiort");
         },
         QStringLiteral("тайна")},
    };
    for (const ArchiveCase& c : cases) c.make();
    j.Restart();
    const QString scratch = docs + QStringLiteral("scratch.txt");
    WriteFile(scratch, "scratch");
    std::vector<QString> edits;
    for (const ArchiveCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QFileInfo::exists(c.path));
        const std::size_t shown = j.boxes.shown.size();
        j.Open(c.path);
        for (std::size_t i = shown; i < j.boxes.shown.size(); ++i) ADD_FAILURE() << j.boxes.shown[i].text.toStdString();
        EXPECT_TRUE(j.Text().startsWith(c.text)) << j.Text().toStdString();
        EXPECT_EQ(j.Caption(), QFileInfo(c.path).fileName() + QStringLiteral(" - Orvik.1"));
        j.Type(QStringLiteral("Ж"));
        const QString edited = j.Text();
        j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
        EXPECT_EQ(j.Text(), edited);  // saving leaves the screen as it was
        j.Open(scratch);
        j.Open(c.path);
        EXPECT_EQ(j.Text(), edited);
        edits.push_back(edited);
    }
    j.Restart();
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        j.Open(cases[i].path);
        EXPECT_EQ(j.Text(), edits[i]);
    }
    j.Exit();
}

// Every open that must be refused: the user is told, the open document, its name and
// the refused file stay as they were, and the window goes on working.
TEST(DocumentFailures, RefusedOpensLeaveTheDocumentAndTheFileWhole) {
    Journey j;
    j.Start();
    const QString docs = j.Documents();
    const QString keep = docs + QStringLiteral("keep.txt");
    WriteFile(keep, "keep me\r\n");
    const QString fifo = docs + QStringLiteral("pipe.txt");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QFile::link(fifo, docs + QStringLiteral("link-to-pipe.txt"));
    QDir(docs).mkdir(QStringLiteral("folder.txt"));
    WriteFile(docs + QStringLiteral("words.rtf"), "just words, no rich text\r\n");
    WriteFile(docs + QStringLiteral("broken.bmp"), QByteArray("BM") + QByteArray(60, '\x7f'));
    WriteDamagedArchive(docs + QStringLiteral("broken.tecl"));
    WriteDamagedArchive(docs + QStringLiteral("broken.ecl"));
    WriteFile(docs + QStringLiteral("binary.xyz"), QByteArray("\x01\x02\x00\x7f\xff\x00\x00\x10", 8) + QByteArray(64, '\x03'));
    WriteEncryptedArchive(docs + QStringLiteral("other.ecl"), "{\\rtf1\\ansi secret\\par}", "another-word");

    j.Open(keep);
    j.Type(QStringLiteral("ok "));
    const QString text = j.Text();
    const QString caption = j.Caption();
    j.boxes.fallback = vcl::IDNO;  // the save-changes window is answered by the modal script
    for (const char* name : {"pipe.txt", "link-to-pipe.txt", "folder.txt", "words.rtf", "broken.bmp", "broken.tecl",
                             "broken.ecl", "binary.xyz", "other.ecl"}) {
        SCOPED_TRACE(name);
        const QString path = docs + QString::fromLatin1(name);
        const QFileInfo info(path);
        const QByteArray before = info.isFile() && !info.isSymLink() ? ReadFile(path) : QByteArray();
        const std::size_t shown = j.boxes.shown.size();
        j.modals.Then(AnswerNo);  // the save-changes window: the document stays unsaved
        j.Open(path);
        EXPECT_TRUE(RefusalShownSince(j, shown));
        EXPECT_EQ(j.Text(), text);
        EXPECT_EQ(j.Caption(), caption);
        if (!before.isEmpty()) {
            EXPECT_EQ(ReadFile(path), before);
        }
    }
    // Inserting a pipe's "contents" returns at once and inserts nothing.
    j.files.Answer(fifo);
    j.Menu(QStringLiteral("pasteFileCmd"));
    EXPECT_EQ(j.Text(), text);
    // The window still works, and Save writes the document to its own file.
    j.Menu(QStringLiteral("FileSaveCmd"));
    EXPECT_EQ(ReadFile(keep), text.toUtf8().replace("\n", "\r\n"));
    EXPECT_EQ(ReadFile(docs + QStringLiteral("words.rtf")), QByteArray("just words, no rich text\r\n"));
    j.Exit();
}

// A file that changes on disk between two opens is judged and read as it is at each open:
// the check before an open and the reading share that open's read, never an earlier one.
TEST(DocumentFailures, AFileChangedBetweenOpensIsJudgedAndReadAfresh) {
    Journey j;
    j.Start();
    const QString notes = j.Documents() + QStringLiteral("notes.txt");
    const QString letter = j.Documents() + QStringLiteral("letter.rtf");
    WriteFile(notes, "first words");
    WriteFile(letter, "{\\rtf1\\ansi rich words\\par}");
    j.Open(notes);
    ASSERT_EQ(j.Text(), QStringLiteral("first words"));

    WriteFile(notes, QByteArray("\x01\x02\x00\x7f\xff\x00\x00\x10\x03\x03\x03", 11));  // as long, no text now
    std::size_t shown = j.boxes.shown.size();
    j.Open(notes);
    EXPECT_TRUE(RefusalShownSince(j, shown));
    EXPECT_EQ(j.Text(), QStringLiteral("first words"));

    WriteFile(notes, "other words");  // text again, as long as the first
    shown = j.boxes.shown.size();
    j.Open(notes);
    EXPECT_FALSE(RefusalShownSince(j, shown));
    EXPECT_EQ(j.Text(), QStringLiteral("other words"));

    j.Open(letter);
    EXPECT_TRUE(j.Text().startsWith(QStringLiteral("rich words")));
    WriteFile(letter, "no rich text at all\r\n");
    shown = j.boxes.shown.size();
    j.Open(letter);
    EXPECT_TRUE(RefusalShownSince(j, shown));
    EXPECT_TRUE(j.Text().startsWith(QStringLiteral("rich words")));
    j.Exit();
}

// Every write that fails: the message shows, the wait panel goes, and the document keeps
// its text, name, modified state and undo; the file on disk is untouched.
TEST(DocumentFailures, FailedWritesLeaveTheDocumentAsItWas) {
    Journey j;
    j.Start();
    const QString docs = j.Documents();
    const QString blocker = docs + QStringLiteral("not-a-folder");
    WriteFile(blocker, "a file where a folder should be");
    const QString keep = docs + QStringLiteral("keep.txt");
    WriteFile(keep, "keep me\r\n");
    QDir(docs).mkdir(QStringLiteral("folder.txt"));

    struct WriteCase {
        const char* name;
        std::function<void()> act;
    };
    const std::vector<WriteCase> cases = {
        {"Save As onto a folder",
         [&] {
             j.boxes.Answer(vcl::IDYES);  // replace
             SaveAsThrough(j, docs, QStringLiteral("folder.txt"), documents::saveas::kEncodingAnsi);
         }},
        {"archive into a folder that cannot be written",
         [&] {
             j.files.Answer(blocker + QStringLiteral("/new.ecl"));
             j.Menu(QStringLiteral("CustomItem27"));
         }},
        {"text archive into a folder that cannot be written",
         [&] {
             j.files.Answer(blocker + QStringLiteral("/new.tecl"));
             j.Menu(QStringLiteral("CustomItem179"));
         }},
    };
    for (const WriteCase& c : cases) {
        SCOPED_TRACE(c.name);
        j.Open(keep);
        j.Type(QStringLiteral("edit "));
        const QString text = j.Text();
        const QString caption = j.Caption();
        const std::size_t shown = j.boxes.shown.size();
        c.act();
        EXPECT_TRUE(ErrorShownSince(j, shown));
        EXPECT_EQ(j.Text(), text);
        EXPECT_EQ(j.Caption(), caption);
        EXPECT_EQ(ReadFile(keep), QByteArray("keep me\r\n"));
        EXPECT_EQ(ReadFile(blocker), QByteArray("a file where a folder should be"));
        EXPECT_EQ(j.Widget(QStringLiteral("Panel5")), nullptr) << "the wait panel stays";
        auto* modifiedPane = j.Window().RzStatusPane1;
        EXPECT_FALSE(modifiedPane->text().isEmpty()) << "the document no longer counts as modified";
        // Undo still takes the edit back.
        j.Key(QKeySequence(QStringLiteral("Ctrl+Z")));
        EXPECT_NE(j.Text(), text);
        j.Type(QStringLiteral("edit "));
        // The route of the next Save is the document's own file.
        j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
        EXPECT_EQ(ReadFile(keep), j.Text().toUtf8().replace("\n", "\r\n"));
        WriteFile(keep, "keep me\r\n");
    }

    // The folder of the open document vanishes: Save fails and says so.
    QDir(docs).mkdir(QStringLiteral("gone"));
    const QString gone = docs + QStringLiteral("gone/note.txt");
    WriteFile(gone, "note\r\n");
    j.Open(gone);
    j.Type(QStringLiteral("more "));
    const QString text = j.Text();
    QDir(docs + QStringLiteral("gone")).removeRecursively();
    const std::size_t shown = j.boxes.shown.size();
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(ErrorShownSince(j, shown));
    EXPECT_EQ(j.Text(), text);
    EXPECT_FALSE(QFileInfo::exists(docs + QStringLiteral("gone")));
    EXPECT_FALSE(j.Window().RzStatusPane1->text().isEmpty());
    j.modals.Then(AnswerNo);
    j.Exit();
}

// No to the replace question leaves name, format and route: the next Save writes the open
// file as it is, and the file offered for replacing stays untouched.
TEST(DocumentSaving, NoToReplaceLeavesTheNextSaveOnTheOpenFile) {
    Journey j;
    j.Start();
    const QString docs = j.Documents();
    const QString open = docs + QStringLiteral("open.txt");
    WriteFile(open, "open text\r\n");
    for (const char* other : {"other.tecl", "other.ecl", "other.txt"}) {
        SCOPED_TRACE(other);
        const QString otherPath = docs + QString::fromLatin1(other);
        WriteFile(otherPath, "other file");
        j.Open(open);
        j.Type(QStringLiteral("A"));
        const QString caption = j.Caption();
        j.boxes.Answer(vcl::IDNO);
        SaveAsThrough(j, docs, QString::fromLatin1(other), documents::saveas::kEncodingUtf8);
        EXPECT_EQ(j.Caption(), caption);
        EXPECT_EQ(ReadFile(otherPath), QByteArray("other file"));
        j.Menu(QStringLiteral("FileSaveCmd"));
        EXPECT_EQ(ReadFile(open), j.Text().toLatin1().replace("\n", "\r\n"));
        EXPECT_EQ(ReadFile(otherPath), QByteArray("other file"));
        WriteFile(open, "open text\r\n");
    }
    j.Exit();
}

// Save As in each encoding: what is on screen is written, opening again shows the same,
// and a second Save As or a later Save keeps the bytes right.
TEST(DocumentSaving, EverySaveAsEncodingRoundTrips) {
    Journey j;
    j.Start();
    const QString docs = j.Documents();
    const QString source = docs + QStringLiteral("source.txt");
    WriteFile(source, text::ToCp1251(QStringLiteral("Текст\r\nещё")));
    struct EncodingCase {
        const char* name;
        int item;
        richview::TextEncoding written;
    };
    const EncodingCase cases[] = {
        {"ANSI", documents::saveas::kEncodingAnsi, {richview::kAnsi, false, QStringLiteral("\r\n")}},
        {"Unicode", documents::saveas::kEncodingUnicode, {richview::kUtf16LE, true, QStringLiteral("\r\n")}},
        {"UTF-8", documents::saveas::kEncodingUtf8, {richview::kUtf8, false, QStringLiteral("\r\n")}},
    };
    j.Open(source);
    for (const EncodingCase& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QStringLiteral("as-") + QString::fromLatin1(c.name) + QStringLiteral(".txt");
        const QString path = docs + name;
        j.Type(QStringLiteral("Ж"));
        const QString screen = j.Text();
        SaveAsThrough(j, docs, name, c.item);
        EXPECT_EQ(j.Text(), screen);
        EXPECT_EQ(ReadFile(path), spelled(screen, c.written));
        j.boxes.Answer(vcl::IDYES);  // onto itself: replace
        SaveAsThrough(j, docs, name, c.item);
        EXPECT_EQ(ReadFile(path), spelled(screen, c.written));
        j.Type(QStringLiteral("ы"));
        j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
        EXPECT_EQ(ReadFile(path), spelled(j.Text(), c.written));
        const QString saved = j.Text();
        j.Restart();
        j.Open(path);
        EXPECT_EQ(j.Text(), saved);
    }
    j.Exit();
}

// Saving follows a link to its file, keeps the file's permissions, and new documents
// use CR LF.
TEST(DocumentSaving, SaveWritesThroughLinksAndKeepsPermissions) {
    Journey j;
    j.Start();
    const QString docs = j.Documents();
    QDir(docs).mkdir(QStringLiteral("real"));
    const QString target = docs + QStringLiteral("real/target.txt");
    const QString link = docs + QStringLiteral("link.txt");
    WriteFile(target, "target\r\n");
    ::chmod(QFile::encodeName(target).constData(), 0600);
    ASSERT_TRUE(QFile::link(target, link));
    j.Open(link);
    j.Type(QStringLiteral("new "));
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadFile(target), QByteArray("new target\r\n"));
    EXPECT_EQ(Mode(target), mode_t(0600));

    const QString archive = docs + QStringLiteral("kept.ecl");
    WriteFile(archive, "old");
    ::chmod(QFile::encodeName(archive).constData(), 0640);
    j.boxes.Answer(vcl::IDYES);  // replace
    j.files.Answer(archive);
    j.Menu(QStringLiteral("CustomItem27"));
    EXPECT_EQ(Mode(archive), mode_t(0640));
    EXPECT_NE(ReadFile(archive), QByteArray("old"));

    j.Menu(QStringLiteral("Filen2"));
    j.Type(QStringLiteral("a"));
    j.Key(QKeySequence(Qt::Key_Return));
    j.Type(QStringLiteral("b"));
    SaveAsThrough(j, docs, QStringLiteral("fresh.txt"), documents::saveas::kEncodingAnsi);
    EXPECT_EQ(ReadFile(docs + QStringLiteral("fresh.txt")), QByteArray("a\r\nb"));
    j.Exit();
}

// Characters that Windows-1251 cannot hold: the save asks and offers Unicode; Cancel
// writes nothing and the screen keeps them.
TEST(DocumentSaving, LossyAnsiSaveAsksAndOffersUnicode) {
    Journey j;
    j.Start();
    const QString path = j.Documents() + QStringLiteral("greek.txt");
    WriteFile(path, text::ToCp1251(QStringLiteral("Текст")));
    j.Open(path);
    j.Type(QStringLiteral("λ"));
    const QString screen = j.Text();
    j.boxes.Answer(vcl::IDCANCEL);
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(ReadFile(path), text::ToCp1251(QStringLiteral("Текст")));
    EXPECT_EQ(j.Text(), screen);
    j.boxes.Answer(vcl::IDYES);
    j.Key(QKeySequence(QStringLiteral("Ctrl+S")));
    EXPECT_EQ(ReadFile(path), richview::EncodeText(screen, richview::kUtf16LE, true));
    j.Restart();
    j.Open(path);
    EXPECT_EQ(j.Text(), screen);
    j.Exit();
}

// UTF-8 is named as such; the read-only state holds in the markup editor too.
TEST(DocumentState, Utf8IsNamedAndReadOnlyHoldsInTheMarkupEditor) {
    Journey j;
    j.Start();
    const QString docs = j.Documents();
    const QString utf8 = docs + QStringLiteral("utf8.txt");
    WriteFile(utf8, kText.toUtf8());
    j.Open(utf8);
    EXPECT_EQ(j.Text(), kText);
    EXPECT_EQ(j.Window().RzStatusPane10->text(), QStringLiteral("UTF-8"));
    const QString cp1251 = docs + QStringLiteral("cp1251.txt");
    WriteFile(cp1251, text::ToCp1251(kText));
    j.Open(cp1251);
    EXPECT_EQ(j.Text(), kText);
    EXPECT_NE(j.Window().RzStatusPane10->text(), QStringLiteral("UTF-8"));

    const QString page = docs + QStringLiteral("page.html");
    WriteFile(page, "<html><body>text</body></html>");
    j.Open(page);
    ASSERT_TRUE(j.MarkupVisible());
    const auto toggleReadOnly = [&] {
        // The "RO" pane of the status bar, double-clicked.
        QWidget* pane = j.Widget(QStringLiteral("RzStatusPane4"));
        ASSERT_NE(pane, nullptr);
        QTest::mouseDClick(pane, Qt::LeftButton);
        j.Idle();
    };
    toggleReadOnly();
    EXPECT_TRUE(j.Caption().contains(j.Window().LngSpelling28)) << j.Caption().toStdString();
    j.Type(QStringLiteral("typed"));
    EXPECT_EQ(j.Text(), QStringLiteral("<html><body>text</body></html>"));
    toggleReadOnly();
    j.Type(QStringLiteral("typed"));
    EXPECT_TRUE(j.Text().contains(QStringLiteral("typed")));
    j.modals.Then(AnswerNo);
    j.Exit();
}

// Autosave of a text archive: no question, the caret stays, undo still takes the edit back.
TEST(DocumentAutosave, AutosaveKeepsCaretAndUndo) {
    Journey j;
    j.Start();
    const QString path = j.Documents() + QStringLiteral("auto.tecl");
    j.Menu(QStringLiteral("Filen2"));
    j.Type(QStringLiteral("first line"));
    j.Key(QKeySequence(Qt::Key_Return));
    j.Type(QStringLiteral("second"));
    j.files.Answer(path);
    j.Menu(QStringLiteral("CustomItem179"));
    ASSERT_TRUE(QFileInfo::exists(path));
    {
        // Autosave on, with the shortest period the settings give.
        win::TIniFile ini(j.File(QStringLiteral("Options_Orvik.1.ini")));
        ini.WriteString(QStringLiteral("Chick"), QStringLiteral("avto"), QStringLiteral("1"));
        ini.WriteString(QStringLiteral("porametr"), QStringLiteral("SeSkinEdit16.Text"), QStringLiteral("0"));
    }
    j.Restart();
    j.Open(path);
    j.Key(QKeySequence(QStringLiteral("Ctrl+End")));
    j.Type(QStringLiteral("!"));
    const int caret = j.Window().RichDoc->TextCursor().position();
    const QString edited = j.Text();
    const std::size_t shown = j.boxes.shown.size();
    const QByteArray before = ReadFile(path);
    for (int waited = 0; waited < 100 && ReadFile(path) == before; ++waited) j.Idle(100);
    ASSERT_NE(ReadFile(path), before) << "autosave did not run";
    EXPECT_EQ(j.boxes.shown.size(), shown) << "autosave asked or told something";
    EXPECT_EQ(j.Text(), edited);
    EXPECT_EQ(j.Window().RichDoc->TextCursor().position(), caret);
    QString plain;
    ASSERT_TRUE(archive::DecipherText(text::FromCp1251(archive::ReadArchive(path, std::string())), std::string(), plain));
    EXPECT_EQ(plain.replace(QStringLiteral("\r\n"), QStringLiteral("\n")), edited);
    j.Key(QKeySequence(QStringLiteral("Ctrl+Z")));
    EXPECT_EQ(j.Text(), QStringLiteral("first line\nsecond"));
    j.modals.Then(AnswerNo);
    j.Exit();
}

// Saved as text, a rich document keeps its table apart (tabs between cells, a line per row)
// and its list markers.
TEST(DocumentSaving, TablesAndListsKeepTheirShapeAsText) {
    Journey j;
    j.Start();
    const QString docs = j.Documents();
    const QString rich = docs + QStringLiteral("people.rtf");
    WriteFile(rich, "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
                    "{\\*\\listtable{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u-3913 ?;}}\\listid7}"
                    "{\\list{\\listlevel\\levelnfc0}\\listid8}}"
                    "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
                    "{\\listoverride\\listid8\\listoverridecount0\\ls2}}"
                    "\\trowd\\cellx1500\\cellx4500\\pard\\intbl \\'c8\\'ec\\'ff\\cell \\'c2\\'ee\\'e7\\'f0\\'e0\\'f1\\'f2\\cell\\row"
                    "\\trowd\\cellx1500\\cellx4500\\pard\\intbl \\'c0\\'ed\\'ed\\'e0\\cell 31\\cell\\row"
                    "\\pard\\ls1 one\\par\\pard\\ls1 two\\par\\pard\\ls2 first\\par\\pard\\ls2 second\\par\\pard end\\par}");
    j.Open(rich);
    SaveAsThrough(j, docs, QStringLiteral("people.txt"), documents::saveas::kEncodingUtf8);
    const QString saved = QString::fromUtf8(ReadFile(docs + QStringLiteral("people.txt")));
    EXPECT_TRUE(saved.startsWith(QStringLiteral("Имя\tВозраст\r\nАнна\t31\r\n"))) << saved.toStdString();
    EXPECT_TRUE(saved.contains(QStringLiteral("\u2022\tone\r\n\u2022\ttwo\r\n1.\tfirst\r\n2.\tsecond\r\nend")))
        << saved.toStdString();
    j.Exit();
}

// The New tool button repeats the pop-up item chosen last; a new document gets the page
// margins 35, 15, 25 and 25; the Save tool button saves.
TEST(DocumentNew, NewButtonRepeatsTheLastChoiceAndResetsThePage) {
    Journey j;
    j.Start();
    j.Menu(QStringLiteral("CustomItem198"));  // New text (Unicode)
    EXPECT_EQ(j.Window().RzStatusPane7->text(), QStringLiteral("TxT-(Uni)"));
    j.Menu(QStringLiteral("CustomItem114"));  // New RTF
    EXPECT_EQ(j.Window().RzStatusPane7->text(), QStringLiteral("RTF"));
    j.Menu(QStringLiteral("Filen2"));
    EXPECT_EQ(j.Window().RzStatusPane7->text(), QStringLiteral("TxT"));
    j.Click(QStringLiteral("TeEffectSpeedButton6"));
    EXPECT_EQ(j.Window().RzStatusPane7->text(), QStringLiteral("RTF"));
    const richview::TPageFormat fresh = j.Window().rve_2->PageFormat();
    EXPECT_EQ(fresh.leftMm, 35);
    EXPECT_EQ(fresh.rightMm, 15);
    EXPECT_EQ(fresh.topMm, 25);
    EXPECT_EQ(fresh.bottomMm, 25);
    EXPECT_EQ(j.Caption(), j.Window().LngSpelling21 + QStringLiteral(" - Orvik.1"));

    const QString path = j.Documents() + QStringLiteral("tool.txt");
    WriteFile(path, "tool");
    j.Open(path);
    j.Type(QStringLiteral("saved by the button "));
    j.Click(QStringLiteral("ToolButton23"));
    EXPECT_EQ(ReadFile(path), QByteArray("saved by the button tool"));
    j.Exit();
}

// The archive password is a setting: archives made with another password open once the
// options name it, and not before.
TEST(DocumentArchives, ThePasswordSettingOpensArchivesMadeWithIt) {
    Journey j;
    j.Start();
    const QString path = j.Documents() + QStringLiteral("other.ecl");
    WriteEncryptedArchive(path, "{\\rtf1\\ansi behind another word\\par}", "another-word");
    std::size_t shown = j.boxes.shown.size();
    j.Open(path);
    EXPECT_TRUE(ErrorShownSince(j, shown));
    EXPECT_FALSE(j.Text().contains(QStringLiteral("behind")));
    {
        win::TIniFile ini(j.File(QStringLiteral("Options_Orvik.1.ini")));
        EXPECT_EQ(ini.ReadString(QStringLiteral("Chick"), QStringLiteral("Arch_pass"), QString()),
                  QStringLiteral("6B656C6D696F7274"));  // the shipped default, spelled in hexadecimal
        ini.WriteString(QStringLiteral("Chick"), QStringLiteral("Arch_pass"),
                        QString::fromLatin1(QByteArray("another-word").toHex().toUpper()));
    }
    shown = j.boxes.shown.size();
    j.Open(path);
    EXPECT_EQ(j.boxes.shown.size(), shown);
    EXPECT_TRUE(j.Text().startsWith(QStringLiteral("behind another word"))) << j.Text().toStdString();
    j.Exit();
}
