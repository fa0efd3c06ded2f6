/*
 * Drives the spelling features of a main window from outside: live marks, the word popup, the
 * interactive check, the configuration and thesaurus dialogs and key sounds, ending with a
 * document of several megabytes. The fixture builds a new window per test, puts recorders in place
 * of the sound player and the popup display, and can swap the checker for one with a fixed word
 * list. A typical test sets the checker first, loads a text through the open command, waits until
 * live spelling is idle, places the caret and runs a command. Answers to modal dialogs are queued
 * before the command, which returns after its dialogs have closed.
 */
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "editing/spelling/KeySounds.h"
#include "editing/spelling/SpellingCheck.h"
#include "editing/spelling/SpellingDialogs.h"
#include "editing/spelling/SpellingServices.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/SpellMarks.h"
#include "text/Cp1251.h"

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QTemporaryDir>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <QEventLoop>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using testsupport::ProgramFolder;

namespace {

// Accepts the words it knows; suggestions by word.
class FakeChecker : public spell::ISpellChecker {
public:
    QSet<QString> known;
    // Suggest() answers an empty list for a word without an entry here, which is how a test gets
    // the popup's form without suggestions.
    QHash<QString, QStringList> suggestions;
    QStringList added, ignored;
    // False plays a checker that has no personal dictionary: AddWord() then keeps nothing and
    // reports failure.
    bool personal = true;
    spell::TSpellOptions options;
    // Any of the three lists is enough, so AddWord() and IgnoreAll() change the verdict at the
    // next question. The comparison is exact, letter case included, and a checker just made
    // accepts nothing.
    bool IsAccepted(const QString& w) const override { return known.contains(w) || ignored.contains(w) || added.contains(w); }
    QStringList Suggest(const QString& w) const override { return suggestions.value(w); }
    bool AddWord(const QString& w) override {
        if (personal) added << w;
        return personal;
    }
    void IgnoreAll(const QString& w) override { ignored << w; }
    void Learn(const QString&, const QString&) override {}
    const spell::TSpellOptions& Options() const override { return options; }
    void SetOptions(const spell::TSpellOptions& o) override { options = o; }
};

// Keeps what would have been heard: the wave data in the order played, and a count of the requests
// for the default sound.
class FakePlayer : public keysounds::ISoundPlayer {
public:
    QList<QByteArray> waves;
    int defaults = 0;
    void PlayWave(const QByteArray& w) override { waves << w; }
    void PlayDefault() override { ++defaults; }
};

// A copy of a menu taken at the moment it would have been shown, as the same menu object is filled
// anew for the next word. Entry i of captions and of enabled describes item i of the menu.
struct Popup {
    QString menu;
    QPoint pos;
    QStringList captions;
    QList<bool> enabled;
};

struct SpellingWindow : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    QTemporaryDir docs;
    QString chosen;
    // Borrowed: the window's spelling services own the player, so this pointer dies with the form.
    FakePlayer* player = nullptr;
    std::vector<Popup> popups;

    void SetUp() override {
        // The library, the language files and the file-type lists have to be in place before the
        // window is constructed below. If this assertion fails, googletest skips the test body but
        // still runs TearDown(), where resetting an empty form does no harm.
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
        testsupport::WriteProgramFile(QStringLiteral("Bases/File_txt.dat"), "*.txt\r\n");
        testsupport::WriteProgramFile(QStringLiteral("Bases/File_rich.dat"), "*.rtf\r\n");
        testsupport::WriteProgramFile(QStringLiteral("Bases/File_htm.dat"), "*.html\r\n");
        form = std::make_unique<TMainForm>();
        // Takes the place of the open dialog: it answers with the chosen path, and an empty path
        // counts as the user cancelling.
        form->BrowseForFileName = [this](QString& name, const QString&, const QString&, const QString&) {
            name = chosen;
            return !chosen.isEmpty();
        };
        auto p = std::make_unique<FakePlayer>();
        // Fetched before the move, after which p is empty.
        player = p.get();
        form->SpellingServices->SetPlayer(std::move(p));
        // Records the popup where the window would show it, so nothing waits for a mouse. A null
        // menu is recorded with an empty name and no items.
        form->SpellingServices->PopupAt = [this](vcl::TMenuItem* menu, const QPoint& pos) {
            Popup p{menu ? menu->objectName() : QString(), pos, {}, {}};
            for (int i = 0; menu && i < menu->Count(); ++i) {
                p.captions << menu->Items(i)->Caption();
                p.enabled << menu->Items(i)->Enabled();
            }
            popups.push_back(p);
        };
    }
    void TearDown() override {
        // The window goes before the library is freed, so that its destructor still runs with the
        // library in place.
        form.reset();
        FreeCompanionLibrary();
    }
    // Hands a new checker to the window and returns a borrowed pointer for setting it up. Another
    // call replaces the checker, and with it the known and ignored words; a pointer from the
    // earlier call must not be used after that. Call it before load(), so that the first marks
    // already come from the fake.
    FakeChecker* useFake() {
        auto f = std::make_unique<FakeChecker>();
        FakeChecker* raw = f.get();
        form->SpellingServices->SetChecker(std::move(f));
        return raw;
    }
    // Opens a Windows-1251 text file through the open command, then starts live spelling as the
    // document road does after a load.
    // Writes a Windows-1251 text file and makes it the one the open dialog answers with.
    void choose(const char* name, const QString& text) {
        chosen = docs.filePath(QString::fromUtf8(name));
        QFile f(chosen);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text has to fit Windows-1251, or load() finds a difference when it compares. The
        // file is closed, and so flushed, when f leaves the scope, before the open command reads
        // it.
        f.write(text::ToCp1251(text));
    }
    void load(const QString& text) {
        choose("doc.txt", text);
        testsupport::UserClick(form->FileOpenCmd);
        // Paragraphs in the text must be separated by a bare line feed, the form toPlainText()
        // gives back. A failed assertion leaves this helper but not the test that called it.
        ASSERT_EQ(form->RichDoc->Document()->toPlainText(), text);
        form->StartLiveSpelling();
        settle();
    }
    // Until live spelling has had nothing to do for a while (its words come back from a
    // low-priority thread; timers of the window may touch the document after a load).
    void settle() {
        // Ten idle looks in a row, 5 ms apart, are needed, about 50 ms of quiet; one busy look
        // sets the count back to zero. The cap of 2000 looks, about 10 seconds, ends the wait
        // without a failure, so the checks that follow must notice an unfinished run. The nested
        // event loop lets results from the thread and timers be delivered.
        for (int i = 0, quiet = 0; i < 2000 && quiet < 10; ++i) {
            QEventLoop loop;
            QTimer::singleShot(5, &loop, &QEventLoop::quit);
            loop.exec();
            quiet = form->rve_2->LiveSpelling()->Busy() ? 0 : quiet + 1;
        }
    }
    // One entry for each mark, so a word misspelt twice is listed twice.
    QStringList markedWords() const {
        QStringList out;
        for (const auto& m : form->rve_2->LiveSpelling()->Marks()) out << form->rve_2->LiveSpelling()->MarkedWord(m);
        return out;
    }
    // Without an anchor both ends fall on position and nothing is selected. With one, the text
    // between is selected and the caret stands at position: in "xa yb zc", caretAt(6, 3) selects
    // "yb ".
    void caretAt(int position, int anchor = -1) {
        QTextCursor c(form->RichDoc->Document());
        c.setPosition(anchor < 0 ? position : anchor);
        c.setPosition(position, QTextCursor::KeepAnchor);
        form->RichDoc->SetTextCursor(c);
    }
    // Finds the first occurrence, also inside a longer word: in "one wto three thre" a search for
    // "thre" gives 8, the start of "three". The index serves directly as a cursor position.
    int find(const char* word) const { return form->RichDoc->Document()->toPlainText().indexOf(QString::fromUtf8(word)); }
    QString text() const { return form->RichDoc->Document()->toPlainText(); }
};

} // namespace

// No fake here: the verdicts and suggestions are those of the window's own checker, for both
// languages in one text.
TEST_F(SpellingWindow, MisspeltRussianAndEnglishWordsAreMarkedAfterLoadingAndGetSuggestions) {
    load(QStringLiteral("Свежее молоко и малоко.\nA good house and a hause."));
    EXPECT_EQ(markedWords(), (QStringList{QStringLiteral("малоко"), QStringLiteral("hause")}));

    caretAt(find("малоко") + 2);
    form->PopupMenu5Popup(QPoint(40, 50));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].menu, QStringLiteral("PopupMenu5"));
    EXPECT_TRUE(popups[0].captions.contains(QStringLiteral("молоко")));
    // The caret was put two letters into the word; opening the popup has selected the whole of it.
    EXPECT_EQ(form->RichDoc->GetSelText(), QStringLiteral("малоко"));

    caretAt(find("hause") + 1);
    form->PopupMenu5Popup(QPoint(1, 2));
    ASSERT_EQ(popups.size(), 2u);
    // Looked up by caption because the order of suggestions is the checker's affair. The index
    // fits the menu too, since the recorder copies the items in order.
    const int house = static_cast<int>(popups[1].captions.indexOf(QStringLiteral("house")));
    ASSERT_GE(house, 0);
    form->PopupMenu5->Items(house)->Click();
    EXPECT_EQ(text(), QStringLiteral("Свежее молоко и малоко.\nA good house and a house."));
    // The changed text is checked again in the background, so the marks are read after another
    // wait.
    settle();
    EXPECT_EQ(markedWords(), QStringList{QStringLiteral("малоко")});
}

TEST_F(SpellingWindow, AddingToThePersonalDictionaryKeepsTheWordAndDropsItsMarks) {
    load(QStringLiteral("Орвикус и снова Орвикус."));
    EXPECT_EQ(markedWords().size(), 2);
    caretAt(find("Орвикус") + 1);
    form->PopupMenu5Popup(QPoint());
    ASSERT_EQ(popups.size(), 1u);
    // Counted from the end, because the number of suggestions above the two commands varies. The
    // marks are read below without a wait, so both occurrences must lose theirs within the click.
    form->PopupMenu5->Items(form->PopupMenu5->Count() - 2)->Click();  // add to dictionary
    EXPECT_TRUE(markedWords().isEmpty());
    EXPECT_TRUE(QString::fromUtf8(testsupport::ReadProgramFile(QStringLiteral("Dictionary/All_User.adu")))
                    .contains(QStringLiteral("Орвикус")));
    EXPECT_TRUE(form->SpellingServices->Checker().IsAccepted(QStringLiteral("Орвикус")));
}

TEST_F(SpellingWindow, PopupShowsAtMostFiveSuggestionsThenTheCommands) {
    FakeChecker* fake = useFake();
    fake->known = {QStringLiteral("fine")};
    // Seven are offered and five shown: with the separator and the two commands the popup has
    // eight entries.
    fake->suggestions[QStringLiteral("bda")] = {"a", "b", "c", "d", "e", "f", "g"};
    load(QStringLiteral("fine bda qqq"));
    ASSERT_EQ(markedWords(), (QStringList{QStringLiteral("bda"), QStringLiteral("qqq")}));

    caretAt(find("bda"));
    form->PopupMenu5Popup(QPoint(5, 6));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].captions, (QStringList{"a", "b", "c", "d", "e", "-", form->LngMenu173, form->LngMenu174}));
    EXPECT_EQ(popups[0].pos, QPoint(5, 6));

    // Three letters on is just behind the last letter of the word, a place that still counts as
    // being on it.
    caretAt(find("qqq") + 3);
    form->PopupMenu5Popup(QPoint());
    ASSERT_EQ(popups.size(), 2u);
    // Without suggestions a single disabled caption stands in their place. The items are then 0
    // the caption, 1 the separator, 2 add and 3 ignore all, which is the index clicked below.
    EXPECT_EQ(popups[1].captions, (QStringList{form->LngMenu172, "-", form->LngMenu173, form->LngMenu174}));
    EXPECT_FALSE(popups[1].enabled[0]);

    form->PopupMenu5->Items(3)->Click();  // ignore all
    EXPECT_EQ(fake->ignored, QStringList{QStringLiteral("qqq")});
    EXPECT_EQ(markedWords(), QStringList{QStringLiteral("bda")});
}

TEST_F(SpellingWindow, CorrectWordOpensTheEditPopupAtTheMousePoint) {
    useFake()->known = {QStringLiteral("fine")};
    auto* editPopup = form->findChild<vcl::TMenuItem*>(QStringLiteral("SeSkinPopupMenu1"));
    // Made when the window has none of this name, so that there is an edit popup to be shown.
    if (!editPopup) editPopup = new vcl::TMenuItem(form.get(), QStringLiteral("SeSkinPopupMenu1"));
    load(QStringLiteral("fine"));
    caretAt(1);
    form->PopupMenu5Popup(QPoint(70, 80));
    ASSERT_EQ(popups.size(), 1u);
    EXPECT_EQ(popups[0].menu, QStringLiteral("SeSkinPopupMenu1"));
    EXPECT_EQ(popups[0].pos, QPoint(70, 80));
    EXPECT_EQ(form->PopupMenu5->Count(), 0);
}

TEST_F(SpellingWindow, AddingWithoutAPersonalDictionaryKeepsTheMark) {
    FakeChecker* fake = useFake();
    // AddWord() now returns false, and the mark has to survive the click on the add command.
    fake->personal = false;
    load(QStringLiteral("zzq"));
    caretAt(1);
    form->PopupMenu5Popup(QPoint());
    form->PopupMenu5->Items(form->PopupMenu5->Count() - 2)->Click();
    EXPECT_EQ(markedWords(), QStringList{QStringLiteral("zzq")});
}

TEST_F(SpellingWindow, UncheckedMarkerSwitchLeavesWordsUnmarked) {
    useFake();
    // The box's own handler is taken off first, as it can tick the box again: the next test has a
    // case where unchecking ends up checked.
    form->SeSkinCheckBox98->OnClick = nullptr;
    form->SeSkinCheckBox98->SetChecked(false);
    load(QStringLiteral("zzq qqz"));
    EXPECT_TRUE(markedWords().isEmpty());
    // Live spelling itself keeps running; the switch holds back just the marks.
    EXPECT_TRUE(form->rve_2->LiveSpelling()->Active());
}

TEST_F(SpellingWindow, MarkerSwitchFollowsTheConfigurationsLiveSpelling) {
    // Unchecking holds only while the configuration has live spelling on. With it off, the box
    // comes back checked, so the expected state is useSsl32 or not liveSpelling.
    struct Case { bool useSsl32; bool liveSpelling; bool expected; } cases[] = {
        {true, true, true}, {true, false, true}, {false, true, false}, {false, false, true},
    };
    for (const auto& c : cases) {
        FakeChecker* fake = useFake();
        fake->options.LiveSpelling = c.liveSpelling;
        // Cleared so that setting the starting state does not run the handler; the real one is put
        // back before the change under test.
        form->SeSkinCheckBox98->OnClick = nullptr;
        form->SeSkinCheckBox98->SetChecked(true);  // the design-time state
        form->SeSkinCheckBox98->OnClick = [this](QObject* s) { form->SeSkinCheckBox98Click(s); };
        form->SeSkinCheckBox98->SetChecked(c.useSsl32);
        EXPECT_EQ(form->SeSkinCheckBox98->Checked(), c.expected) << c.useSsl32 << c.liveSpelling;
    }
}

// ---- the interactive check

TEST_F(SpellingWindow, CheckRunsFromTheCaretToTheEndThenFromTheStartAndReturnsTheCaret) {
    FakeChecker* fake = useFake();
    fake->known = {"one", "two", "three", "four"};
    fake->suggestions["thre"] = {"three"};
    fake->suggestions["wto"] = {"two"};
    load(QStringLiteral("one wto three thre four wto"));
    // The caret is at 8, so the check meets "thre" and the last "wto", then goes back to the start
    // for the first "wto". Both spellings of that word have three letters, so position 8 is still
    // the start of "three" at the end.
    const int caret = find("three");
    caretAt(caret);
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ModalScript script;
    QStringList asked;
    // Makes an answer that notes the word the dialog asks about and presses the named button. The
    // word is read before the click, which may move the dialog on. The cast to a reference throws
    // if some other form comes up, so a wrong dialog cannot pass unnoticed. The list is captured
    // by reference and must outlive the script.
    const auto answer = [&](const char* button) {
        return [&asked, button](vcl::TForm& f) {
            auto& d = dynamic_cast<spelling::TSpellDialog&>(f);
            asked << d.lblWord->Caption();
            d.findChild<vcl::TButton*>(QLatin1String(button))->Click();
        };
    };
    script.Then(answer("btnChange"));     // thre -> three
    script.Then(answer("btnChangeAll"));  // wto -> two, and the first one later without asking
    testsupport::UserClick(form->prover);
    EXPECT_EQ(asked, (QStringList{"thre", "wto"}));
    EXPECT_EQ(text(), QStringLiteral("one two three three four two"));
    EXPECT_EQ(form->RichDoc->TextCursor().position(), caret);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, QStringLiteral("The spelling check is complete."));
}

TEST_F(SpellingWindow, CancelEndsTheCheckWithoutAMessage) {
    FakeChecker* fake = useFake();
    // The fake knows no words, so both are asked about: the first is ignored once, and the check
    // is cancelled at the second.
    load(QStringLiteral("aa bb"));
    caretAt(0);
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ModalScript script;
    script.Then([](vcl::TForm& f) { dynamic_cast<spelling::TSpellDialog&>(f).btnIgnore->Click(); });
    script.Then([](vcl::TForm& f) { dynamic_cast<spelling::TSpellDialog&>(f).btnCancel->Click(); });
    form->N10Click(nullptr);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(text(), QStringLiteral("aa bb"));
    // Ignoring a single occurrence must not reach the checker's IgnoreAll(), which would silence
    // the word everywhere.
    EXPECT_TRUE(fake->ignored.isEmpty());
    EXPECT_EQ(markedWords(), QStringList{QStringLiteral("bb")});  // the ignored word lost its mark
}

TEST_F(SpellingWindow, SelectionIsCheckedFirstAndTheRestOnlyWhenTheUserAgrees) {
    for (const int reply : {vcl::IDNO, vcl::IDYES}) {
        // A new checker for each reply: the words ignored in the first round would otherwise be
        // accepted in the second.
        useFake();
        load(QStringLiteral("xa yb zc"));
        caretAt(find("zc"), find("yb"));  // "yb " selected
        testsupport::ScriptedMessageBoxes boxes;
        boxes.Answer(reply);
        testsupport::ModalScript script;
        QStringList asked;
        // One answer per dialog expected: refusing leaves just the selected word, agreeing adds
        // the two others.
        for (int i = 0; i < (reply == vcl::IDYES ? 3 : 1); ++i)
            script.Then([&asked](vcl::TForm& f) {
                auto& d = dynamic_cast<spelling::TSpellDialog&>(f);
                asked << d.lblWord->Caption();
                d.btnIgnoreAll->Click();
            });
        form->ToolButton24Click(nullptr);
        // After the selection the check goes on to the end of the text and then takes the part
        // before it, hence "zc" ahead of "xa".
        EXPECT_EQ(asked, reply == vcl::IDYES ? (QStringList{"yb", "zc", "xa"}) : QStringList{"yb"});
        // Two boxes with either reply, the yes-or-no question being the first.
        ASSERT_EQ(boxes.shown.size(), 2u);
        EXPECT_EQ(boxes.shown[0].Buttons(), unsigned(vcl::MB_YESNO));
        EXPECT_EQ(form->RichDoc->GetSelText(), QString());
    }
}

TEST_F(SpellingWindow, ConfigurationDialogWritesTheSpellingConfiguration) {
    testsupport::ModalScript script;
    script.Then([](vcl::TForm& f) {
        auto& d = dynamic_cast<spelling::TSpellConfigDialog&>(f);
        EXPECT_TRUE(d.cbLiveSpelling->Checked());
        d.cbLiveSpelling->SetChecked(false);
        d.cbNumbers->SetChecked(true);
        d.btnOK->Click();
    });
    useFake();
    testsupport::UserClick(form->paror);
    // The dialog's result must arrive in two places: the stored configuration, read afresh here,
    // and the checker already at work, asked below.
    const spell::TSpellOptions o = spell::ReadSpellOptions();
    EXPECT_FALSE(o.LiveSpelling);
    EXPECT_TRUE(o.Numbers);
    EXPECT_FALSE(form->SpellingServices->Checker().Options().LiveSpelling);
}

TEST_F(SpellingWindow, ThesaurusReplacesTheWordAtTheCaretWithTheChosenSynonym) {
    load(QStringLiteral("a big house"));
    caretAt(find("big") + 1);
    testsupport::ModalScript script;
    script.Then([](vcl::TForm& f) {
        auto& d = dynamic_cast<spelling::TThesaurusDialog&>(f);
        // The dialog opens with the whole word around the caret, which stands one letter in.
        EXPECT_EQ(d.edWord->Text(), QStringLiteral("big"));
        const int large = d.lbSynonyms->Items().ToStringList().indexOf(QStringLiteral("large"));
        if (large < 0) {
            // the synonym sits under another meaning
            for (int m = 0; m < d.lbMeanings->Items().Count(); ++m) {
                d.lbMeanings->SetItemIndex(m);
                // The handler is called by hand after the index is set, so that the synonyms of
                // this meaning are listed before they are searched.
                d.lbMeanings->OnClick(d.lbMeanings);
                if (d.lbSynonyms->Items().IndexOf(QStringLiteral("large")) >= 0) break;
            }
        }
        // Searched again, because the loop may have changed the list since the first look.
        d.lbSynonyms->SetItemIndex(d.lbSynonyms->Items().IndexOf(QStringLiteral("large")));
        d.lbSynonyms->OnClick(d.lbSynonyms);
        d.btnReplace->Click();
    });
    testsupport::UserClick(form->Action20);
    EXPECT_EQ(text(), QStringLiteral("a large house"));
}

// ---- key sounds

TEST(KeySounds, ResourceByKeyAndOptions) {
    keysounds::TKeySoundOptions o;
    // Sets count from zero while the resource names count from one: set 1 gives names ending in 2,
    // and set 0, used further down, names ending in 1.
    o.set = 1;
    struct Case { int vk; const char* expected; } cases[] = {
        {'A', "KEYPR2"}, {8, "KEYBAC2"}, {13, "KEYENT2"}, {37, "KEYPR2"}, {40, "KEYPR2"},
        {16, ""}, {17, ""}, {18, ""}, {33, ""}, {34, ""}, {27, ""}, {91, ""}, {12, ""},
    };
    for (const auto& c : cases) EXPECT_EQ(keysounds::KeySoundResource(c.vk, o), QLatin1String(c.expected)) << c.vk;
    o.set = 0;
    // Silences the backspace key alone, as the letter checked next still sounds; switching off
    // "on" then silences the letter too.
    o.backspace = false;
    EXPECT_EQ(keysounds::KeySoundResource(8, o), QString());
    EXPECT_EQ(keysounds::KeySoundResource('A', o), QStringLiteral("KEYPR1"));
    o.on = false;
    EXPECT_EQ(keysounds::KeySoundResource('A', o), QString());
}

TEST(KeySounds, EveryKeyResourceIsAWave) {
    for (const char* name : {"KEYBAC1", "KEYBAC2", "KEYENT1", "KEYENT2", "KEYPR1", "KEYPR2", "INFO_COMPR"}) {
        const QByteArray w = keysounds::WaveResource(QLatin1String(name));
        // A wave file starts with RIFF, a four-byte size and then WAVE at offset 8. The size limit
        // rules out a bare header without sound.
        EXPECT_TRUE(w.startsWith("RIFF") && w.mid(8, 4) == "WAVE" && w.size() > 100) << name;
    }
    EXPECT_TRUE(keysounds::WaveResource(QStringLiteral("KEYPR3")).isEmpty());
}

TEST_F(SpellingWindow, KeyPressesPlayTheSoundsTheOptionsFileAsksFor) {
    const auto press = [&](Qt::Key key) {
        QKeyEvent e(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the editor, so it needs no focus, and handled before the call returns,
        // so the player's records are current at once.
        QApplication::sendEvent(form->rve_2, &e);
    };
    {
        // The block ends the options object's life before the next key press. Nothing else is told
        // of the change: the key handling has to pick it up from the options file.
        win::TIniFile ini = options::OpenOptions();
        options::WriteBool(ini, options::OptionId::ChickUseSSL2, true);
        options::WriteInt(ini, options::OptionId::ChickSndSyle, 1);
    }
    for (Qt::Key silent : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_PageUp, Qt::Key_PageDown}) press(silent);
    EXPECT_TRUE(player->waves.isEmpty());
    press(Qt::Key_A);
    press(Qt::Key_Left);
    press(Qt::Key_Backspace);
    press(Qt::Key_Return);
    // A letter and an arrow share the ordinary key sound; Backspace and Return have their own.
    EXPECT_EQ(player->waves, (QList<QByteArray>{keysounds::WaveResource("KEYPR2"), keysounds::WaveResource("KEYPR2"),
                                                keysounds::WaveResource("KEYBAC2"), keysounds::WaveResource("KEYENT2")}));
    {
        win::TIniFile ini = options::OpenOptions();
        options::WriteBool(ini, options::OptionId::ChickUseSSL2, false);
    }
    press(Qt::Key_B);
    EXPECT_EQ(player->waves.size(), 4);  // silenced at once
    {
        win::TIniFile ini = options::OpenOptions();
        options::WriteBool(ini, options::OptionId::ChickUseSSL2, true);
        options::WriteInt(ini, options::OptionId::ChickSndSyle, 4);
    }
    press(Qt::Key_B);
    EXPECT_EQ(player->defaults, 1);  // no such sound set: the default sound
}

// ---- the check's walk without windows

TEST(SpellingCheck, RangesAroundTheSelection) {
    // With 4 to 9 selected in a text of 20, what is left is 9 to the end and then 0 to 4. The
    // ranges meet the selection without overlapping it.
    EXPECT_EQ(spelling::RestRanges(4, 9, 20), (QVector<spelling::TCheckRange>{{9, 20}, {0, 4}}));
}

// A document of several megabytes: the first page shows and the window answers while the
// pages are cut and the words are checked in the background; in the end every page is
// counted, exactly the misspelt words are marked, and typing at the end is checked too.
TEST_F(SpellingWindow, LargeDocumentIsPaginatedAndSpelledInTheBackgroundAndTypingAtItsEndWorks) {
    // With a fixed word list the three words planted below are the only misspelt ones, so the
    // marks can be compared exactly.
    FakeChecker* fake = useFake();
    const QStringList words{QStringLiteral("дом"),   QStringLiteral("окно"),  QStringLiteral("книга"),
                            QStringLiteral("house"), QStringLiteral("window"), QStringLiteral("book"),
                            QStringLiteral("вода"),  QStringLiteral("river"),  QStringLiteral("город")};
    for (const QString& w : words) fake->known << w;
    // about 5 MB on disk; misspellings near the start, in the middle and in the last paragraph
    QString doc;
    const int paragraphs = 60000;
    for (int p = 0, k = 0; p < paragraphs; ++p) {
        // Steps of 7 through nine words visit each of them before repeating (7, 5, 3, 1, 8, 6, 4,
        // 2, 0), so the lines mix both alphabets.
        for (int i = 0; i < 14; ++i) doc += words[(k += 7) % words.size()] + QLatin1Char(' ');
        if (p == 3) doc += QStringLiteral("превет ");
        if (p == paragraphs / 2) doc += QStringLiteral("wrold ");
        if (p == paragraphs - 1) doc += QStringLiteral("карова");
        doc += QLatin1Char('\n');
    }
    // Removes the last line feed, which would add an empty paragraph; the text then ends in a
    // misspelt word.
    doc.chop(1);
    // Not load(), which would wait for quiet and so lose the state just after opening that this
    // test looks at.
    choose("large.txt", doc);

    testsupport::UserClick(form->FileOpenCmd);
    // the pages cut by the time the open returns (all of them when the lines were broken
    // on the threads while the text went in)
    const int pagesAtOpen = form->rve_2->PageCount();
    // Reads the number behind a slash standing by itself: "1 / 12" splits into three parts and
    // gives 12. Without such a slash the result is -1.
    const auto paneCount = [this] {
        const QStringList parts = form->RzStatusPane2->text().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        for (int i = 1; i < parts.size(); ++i)
            if (parts[i - 1] == QLatin1String("/")) return parts[i].toInt();
        return -1;
    };
    QList<int> shown{paneCount()};  // page counts the status pane showed
    // Short turns of the event loop let the pane be sampled while work goes on, and a count is
    // noted when it differs from the last. The cap keeps a stuck run from hanging; the assertion
    // on Complete() below then reports it.
    for (int i = 0; i < 20000 && (form->rve_2->LiveSpelling()->Busy() || !form->rve_2->Layout()->Complete()); ++i) {
        QEventLoop loop;
        QTimer::singleShot(2, &loop, &QEventLoop::quit);
        loop.exec();
        if (shown.isEmpty() || shown.back() != paneCount()) shown << paneCount();
    }
    settle();
    ASSERT_TRUE(form->rve_2->Layout()->Complete());
    const int pages = form->rve_2->PageCount();
    EXPECT_LE(pagesAtOpen, pages);
    // the pane follows the cutting to the full count, a partial one first when the cutting
    // outlasted the open
    if (pagesAtOpen < pages) {
        EXPECT_GT(shown.size(), 1) << testing::PrintToString(shown);
        EXPECT_LT(shown.front(), pages) << testing::PrintToString(shown);
    }
    EXPECT_GT(shown.front(), 0) << testing::PrintToString(shown);
    // The count shown may grow or stay, but must not step back while pages are being cut.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << testing::PrintToString(shown);
    EXPECT_EQ(paneCount(), pages);
    // every page follows the one before it, and the last one ends with the document
    const QVector<richview::TPage> all = form->rve_2->Layout()->Pages();
    // A page's end is the first position of the next page, so equality means no text is lost or
    // shown twice between them.
    for (int i = 1; i < all.size(); ++i) ASSERT_EQ(all[i].first, all[i - 1].end) << i;
    // Qt counts the closing paragraph separator as a character, so the last cursor position is one
    // less than the count.
    EXPECT_EQ(all.back().end, form->RichDoc->Document()->characterCount() - 1);
    EXPECT_GT(pages, 500);

    EXPECT_EQ(markedWords(), (QStringList{QStringLiteral("превет"), QStringLiteral("wrold"), QStringLiteral("карова")}));

    // typing at the end: Ctrl+End, a space and a misspelt word
    form->rve_2->setFocus();
    QKeyEvent end(QEvent::KeyPress, Qt::Key_End, Qt::ControlModifier);
    QApplication::sendEvent(form->rve_2, &end);
    for (const QChar c : QStringLiteral(" teh")) {
        // Key code 0 with the character as the event's text: the editor must take what is typed
        // from the text and not from the code.
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(form->rve_2, &key);
    }
    settle();
    EXPECT_TRUE(text().endsWith(QStringLiteral("карова teh")));
    EXPECT_EQ(markedWords(),
              (QStringList{QStringLiteral("превет"), QStringLiteral("wrold"), QStringLiteral("карова"), QStringLiteral("teh")}));
    EXPECT_EQ(form->rve_2->CurrentPage(), form->rve_2->PageCount());
}
