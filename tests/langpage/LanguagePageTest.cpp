/*
 * Drives the options dialog through its controls and follows a language change to its ends: the
 * options file, the main window's texts and caption, and the message boxes on the way. Choosing a
 * file only marks a change as pending; applying asks for confirmation, stores the language and the
 * spelling choice, and has the main window re-read its texts. A host object that records calls
 * stands in for the main window, except in the last test, which uses the real one. The dialog, the
 * host and the tests share UnitState and the options file, so both are set up before a dialog is
 * created. Answers to message boxes must be queued before the click that raises them.
 */
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "UserActions.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "main/language/LanguageFile.h"
#include "main/language/MainFormTexts.h"
#include "main/options/OptionsFile.h"
#include "settings/dialog/OptionsEditor.h"
#include "settings/dialog/language/LanguageChoice.h"
#include "vcl/Application.h"
#include "vcl/SysUtils.h"
#include "win/IniFile.h"

#include <QComboBox>
#include <QFile>
#include <QPixmap>
#include <gtest/gtest.h>

#include <memory>

using settingsdlg::SettingsHost;
using settingsdlg::UnitState;
using testsupport::ProgramFolder;

namespace {

// In a folder holding just these two files, English is at index 0 and Russian at index 1. A
// further file such as "Broken.lng" moves both down by one.
const QString kRussian = QStringLiteral("Russian (default).lng");
const QString kEnglish = QStringLiteral("English.lng");

QString stored(const char* section, const char* key) {
    return win::TIniFile(options::OptionsFilePath()).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QStringLiteral("<none>"));
}
void store(const char* section, const char* key, const QString& value) {
    win::TIniFile(options::OptionsFilePath()).WriteString(QString::fromLatin1(section), QString::fromLatin1(key), value);
}
QString untitledIn(const QString& file) {
    // Takes the name from the language file itself, so the expected caption follows the installed
    // texts instead of a fixed string.
    return langpage::UntitledCaptionFor(langpage::ReadChangeTexts(ProgramFolder() + file).untitledName);
}

// The main window as state, with the window's own re-read of its texts.
struct LanguageHost : SettingsHost {
    QString caption;
    language::TMainFormTexts texts;
    int reloads = 0;
    QString reloadedFrom;             // "LangAll" when the window re-read its texts
    bool markedDuringReload = false;  // CheckBox5 while it did
    // -1 means that no reload has happened; during a change the value seen is expected to be 0.
    int loadViewOptionsDuringReload = -1;
    int protectionPictures = 0;
    int questionSounds = 0;

    QString Caption() const override { return caption; }
    void SetCaption(const QString& c) override { caption = c; }
    // Records the state at the moment of the call, because CheckBox5 and LoadViewOptions are back
    // at their resting values once the change is over. The file name comes from the options file,
    // so the new language must be stored before this is called.
    void ReloadInterfaceTexts() override {
        ++reloads;
        reloadedFrom = stored("Chick", "LangAll");
        markedDuringReload = Checked(QStringLiteral("CheckBox5"));
        loadViewOptionsDuringReload = Value(QStringLiteral("LoadViewOptions"));
        language::ReadConfiguration(language::LanguageFilePath(reloadedFrom), texts);
    }
    void ShowProtectionPicture() override { ++protectionPictures; }
    void PlayQuestionSound() override { ++questionSounds; }
};

// Holds one dialog with its host and scripted answers. Options have to be stored between SetUp and
// open, since the dialog is created in open. The host is declared before the dialog and therefore
// outlives it.
struct LanguagePageFixture : ::testing::Test {
    LanguageHost host;
    testsupport::ScriptedMessageBoxes boxes;
    std::unique_ptr<TOptions_editor> d;

    // Also called by hand by tests that loop over cases. It puts back the language, the shared
    // state and the caption, but not the host's counters or the boxes already shown.
    void SetUp() override {
        testsupport::InstallLanguageFiles();
        store("Chick", "LangAll", kRussian);
        store("Chick", "Sek_Dir", QStringLiteral("0"));
        // The unit state is shared by successive dialogs, so flags left by an earlier one have to
        // be cleared here.
        UnitState() = {};
        UnitState().DlgLanguageFile = kRussian;
        langpage::UntitledCaption().clear();
        // 1000 is the resting value: a change sets it to 0 for its duration, and expectChangeOver
        // looks for 1000 again.
        host.SetValue(QStringLiteral("LoadViewOptions"), 1000);
        host.caption = untitledIn(kRussian);
        language::ReadConfiguration(language::LanguageFilePath(kRussian), host.texts);
    }
    void open() {
        d = std::make_unique<TOptions_editor>(nullptr, host);
        UnitState().OptionsDialogReady = true;  // as 800 ms after opening
    }
    // What the user does in a drop-down list.
    static void pick(vcl::TControl* list, const QString& item) {
        // setCurrentIndex alone does not emit activated, which Qt sends only for a choice made by
        // the user, so the signal is emitted by hand. A failed ASSERT leaves just this helper, not
        // the calling test.
        auto* combo = qobject_cast<QComboBox*>(list->Widget());
        ASSERT_TRUE(combo);
        const int index = combo->findText(item);
        ASSERT_GE(index, 0) << item.toStdString();
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    void choose(const QString& file) { pick(d->ComboBox1, file); }
    void chooseSpelling(const QString& name) { pick(d->Control(QStringLiteral("SeSkinComboBox1")), name); }
    // What must hold after every attempt at a change, whether it succeeded, was refused or failed:
    // the running mark is gone, the dialog is ready again and the host has its resting values.
    void expectChangeOver() const {
        EXPECT_FALSE(UnitState().DlgLanguageChangeRunning);
        EXPECT_TRUE(UnitState().OptionsDialogReady);
        EXPECT_FALSE(host.Checked(QStringLiteral("CheckBox5")));
        EXPECT_EQ(host.Value(QStringLiteral("LoadViewOptions")), 1000);
    }
};

} // namespace

TEST_F(LanguagePageFixture, ChooserListsTheLanguageFilesAndShowsTheCurrentOne) {
    testsupport::WriteProgramFile(QStringLiteral("Broken.lng"), QByteArray("\xff\xfe\x00garbage", 10));
    open();
    // A file with unreadable content is still offered, as the list goes by file names. It sorts
    // first, which puts Russian at index 2 and English at index 1.
    EXPECT_EQ(d->ComboBox1->Items().ToStringList(), (QStringList{"Broken.lng", kEnglish, kRussian}));
    EXPECT_EQ(d->ComboBox1->Caption(), kRussian);
    EXPECT_EQ(d->FileListBox2->ItemIndex(), 2);
    EXPECT_FALSE(d->LanguageChangePending());
    // Image3 is visible while nothing is pending, and Image2 once another language has been
    // chosen.
    EXPECT_TRUE(d->Image3->Visible());
    EXPECT_FALSE(d->Image2->Visible());

    choose(kEnglish);
    EXPECT_TRUE(d->LanguageChangePending());
    EXPECT_TRUE(d->Image2->Visible());
    EXPECT_EQ(d->FileListBox2->ItemIndex(), 1);
    EXPECT_EQ(host.Text(QStringLiteral("Edit9")), kEnglish);
    EXPECT_EQ(stored("Chick", "LangAll"), kRussian);  // only a change stores it

    // The pressed look follows the mouse.
    d->Image2MouseDown(nullptr);
    EXPECT_TRUE(d->Image4->Visible());
    d->Image2MouseUp(nullptr);
    EXPECT_FALSE(d->Image4->Visible());
}

TEST_F(LanguagePageFixture, NoLanguageFilesLeaveTheChooserEmpty) {
    for (const QString& f : {kRussian, kEnglish}) QFile::remove(ProgramFolder() + f);
    // The stored name is emptied as well, so that neither the folder nor the options file offers a
    // language.
    store("Chick", "LangAll", QString());
    open();
    EXPECT_EQ(d->ComboBox1->Items().Count(), 0);
    EXPECT_EQ(d->FileListBox2->Items().Count(), 0);
    EXPECT_EQ(d->FileListBox2->ItemIndex(), -1);
    // The dialog still speaks, with its built-in texts.
    EXPECT_EQ(d->Lang->Caption(), QStringLiteral("Language: Russian"));
}

TEST_F(LanguagePageFixture, ApplyWithAChosenLanguageWritesItAndTheMainWindowTakesTheNewTexts) {
    // Read before the change, because the confirmation still appears in the old language.
    const langpage::ChangeTexts russian = langpage::ReadChangeTexts(ProgramFolder() + kRussian);
    const win::TIniFile english(ProgramFolder() + kEnglish);
    open();
    choose(kEnglish);
    // The click runs the whole change before it returns, so the answer has to be waiting already.
    boxes.Answer(vcl::IDYES);
    testsupport::UserClick(d->SeSkinButton6);

    ASSERT_EQ(boxes.shown.size(), 1u);  // no document open: only the confirmation
    EXPECT_EQ(boxes.shown[0].text, russian.confirm);
    EXPECT_EQ(boxes.shown[0].caption, russian.caption);
    EXPECT_EQ(boxes.shown[0].Buttons(), unsigned(vcl::MB_YESNO));

    EXPECT_EQ(stored("Chick", "LangAll"), kEnglish);
    EXPECT_EQ(stored("LangSpilling", "LangComb"), QStringLiteral("English"));
    for (const char* key : {"RVAddictSpell31.UILanguage", "Thesaurus.UILanguage", "RVThesaurus31.UILanguage"})
        EXPECT_EQ(stored("LangSpilling", key), QStringLiteral("ltEnglish")) << key;

    // The main window re-read its texts once, from the stored file, during the change.
    EXPECT_EQ(host.reloads, 1);
    EXPECT_EQ(host.reloadedFrom, kEnglish);
    EXPECT_TRUE(host.markedDuringReload);
    // The host saw 0 here, while expectChangeOver at the end of the test finds 1000 again.
    EXPECT_EQ(host.loadViewOptionsDuringReload, 0);
    EXPECT_EQ(host.texts.LngMenu9, english.ReadString(QStringLiteral("Menu"), QStringLiteral("9"), QString()));
    // Without this, a text missing from both the file and the host would pass the comparison above
    // as two empty strings.
    EXPECT_FALSE(host.texts.LngMenu9.isEmpty());
    EXPECT_EQ(host.protectionPictures, 1);

    // The untitled caption speaks the new language; so do the dialog and its spelling page.
    EXPECT_EQ(host.caption, untitledIn(kEnglish));
    // Makes sure that the two languages differ in their untitled name; otherwise the check before
    // it could pass with no change at all.
    EXPECT_NE(host.caption, untitledIn(kRussian));
    EXPECT_EQ(vcl::Application().Title, host.caption);
    EXPECT_EQ(d->Caption(), english.ReadString(QStringLiteral("Another"), QStringLiteral("3"), QString()));
    EXPECT_EQ(d->LngGeneralLang, QStringLiteral("English"));
    EXPECT_EQ(d->Control(QStringLiteral("SeSkinComboBox1"))->Caption(), QStringLiteral("English"));
    EXPECT_EQ(d->Control(QStringLiteral("SeSkinEdit12"))->Caption(), QStringLiteral("ltEnglish"));
    EXPECT_EQ(d->ComboBox1->Caption(), kEnglish);
    // Only the two installed files are listed here, so English is at index 0.
    EXPECT_EQ(d->FileListBox2->ItemIndex(), 0);
    EXPECT_EQ(UnitState().DlgLanguageFile, kEnglish);
    EXPECT_EQ(d->Button15->Caption(), QStringLiteral("1"));
    EXPECT_FALSE(d->LanguageChangePending());
    expectChangeOver();

    // Nothing pending any more: the next Apply asks nothing.
    testsupport::UserClick(d->SeSkinButton6);
    // Still the one box from the first Apply, since the list keeps growing until a test clears it.
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(host.reloads, 1);
}

TEST_F(LanguagePageFixture, CancellingKeepsEverything) {
    store("LangSpilling", "LangComb", QStringLiteral("French"));
    const language::TMainFormTexts before = host.texts;
    open();
    choose(kEnglish);
    testsupport::UserClick(d->SeSkinButton5);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(stored("Chick", "LangAll"), kRussian);
    EXPECT_EQ(stored("LangSpilling", "LangComb"), QStringLiteral("French"));
    EXPECT_EQ(stored("LangSpilling", "Thesaurus.UILanguage"), QStringLiteral("<none>"));
    EXPECT_EQ(host.reloads, 0);
    EXPECT_EQ(host.texts.LngMenu9, before.LngMenu9);
    EXPECT_EQ(host.caption, untitledIn(kRussian));
    EXPECT_EQ(UnitState().DlgLanguageFile, kRussian);
}

TEST_F(LanguagePageFixture, NoToTheConfirmationEndsApplyBeforeAnythingIsWritten) {
    open();
    choose(kEnglish);
    // Gives Apply another edited option besides the language, so that a refusal is tested with
    // more than one change waiting.
    d->Box(QStringLiteral("txtfor"))->SetChecked(true);
    boxes.Answer(vcl::IDNO);
    testsupport::UserClick(d->SeSkinButton6);
    EXPECT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(stored("Chick", "LangAll"), kRussian);
    EXPECT_EQ(stored("Chick", "Tolktxt"), QStringLiteral("<none>"));  // Apply stopped as well
    EXPECT_EQ(host.reloads, 0);
    EXPECT_FALSE(host.Checked(QStringLiteral("CheckBox5")));
    // Refusing does not drop the choice: the language stays pending, and a later Apply asks again,
    // as the second answer below shows.
    EXPECT_TRUE(d->LanguageChangePending());
    EXPECT_TRUE(UnitState().OptionsDialogReady);
    // From code the silent abort reaches the caller.
    boxes.Answer(vcl::IDNO);
    EXPECT_THROW(d->Button3->Click(), vcl::EAbort);
}

TEST_F(LanguagePageFixture, WithoutTheWarningBoxNothingIsAsked) {
    // This option ticks CheckBox24, which suppresses the confirmation. No answer is queued, and
    // the list of shown boxes must stay empty.
    store("Chick", "Lang_Save_Options", QStringLiteral("1"));
    open();
    ASSERT_TRUE(d->Box(QStringLiteral("CheckBox24"))->Checked());
    choose(kEnglish);
    // Image2, visible while a change is pending, starts the change by itself, without the Apply
    // button.
    testsupport::UserClick(d->Image2);
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(stored("Chick", "LangAll"), kEnglish);
    EXPECT_EQ(host.reloads, 1);
}

TEST_F(LanguagePageFixture, AnOpenDocumentIsAskedAbout) {
    const QString document = QStringLiteral("letter.txt - Orvik.1");
    struct Case {
        bool noQuestion;    // SeSkinCheckBox11
        int answer;         // to the open-document question
        // Only "No" to the open-document question lets the change go on; "Yes" and "Cancel" both
        // stop it. In the last case the question is switched off, so its answer of 0 is never
        // queued.
        bool changed;
    } cases[] = {{false, vcl::IDYES, false}, {false, vcl::IDCANCEL, false}, {false, vcl::IDNO, true}, {true, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // Resets the options and shared state for each case. The counters below need their own
        // reset because SetUp leaves them alone.
        SetUp();
        host.reloads = 0;
        host.questionSounds = 0;
        // Has to come after SetUp, which puts the untitled caption back. Any caption other than
        // the untitled one counts as an open document.
        host.caption = document;
        store("porametr", "SeSkinCheckBox11.Checked", c.noQuestion ? QStringLiteral("1") : QStringLiteral("0"));
        open();
        choose(kEnglish);
        boxes.shown.clear();
        boxes.Answer(vcl::IDYES);
        // Answers are used in order, the confirmation first and the document question second, so
        // one is queued only for a box that will appear.
        if (!c.noQuestion) boxes.Answer(c.answer);
        testsupport::UserClick(d->SeSkinButton6);
        // The change is confirmed in every case; the second box appears only if the document
        // question is not switched off.
        ASSERT_EQ(boxes.shown.size(), c.noQuestion ? 1u : 2u);
        if (!c.noQuestion) {
            // The question is in Russian, since the change has not taken place when it is asked.
            EXPECT_EQ(boxes.shown[1].text, langpage::ReadChangeTexts(ProgramFolder() + kRussian).openDocument);
            EXPECT_EQ(host.questionSounds, 1);
        }
        EXPECT_EQ(stored("Chick", "LangAll"), c.changed ? kEnglish : kRussian);
        EXPECT_EQ(host.reloads, c.changed ? 1 : 0);
        EXPECT_EQ(host.caption, document);  // a document's caption is left alone
        expectChangeOver();
        // Destroys the dialog before the next round. Otherwise SetUp would reset the shared state
        // under a living dialog, and open would build the new one before releasing the old.
        d.reset();
    }
}

TEST_F(LanguagePageFixture, ApplyBeforeTheDialogIsReadyNeverChangesTheLanguage) {
    open();
    // Undoes what open set, as if the user clicked before the dialog had become ready.
    UnitState().OptionsDialogReady = false;
    choose(kEnglish);
    testsupport::UserClick(d->SeSkinButton6);
    // No box appears although a language was chosen: without readiness the language part of Apply
    // is skipped, the confirmation included.
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(stored("Chick", "LangAll"), kRussian);
    EXPECT_EQ(host.Text(QStringLiteral("Edit9")), kRussian);  // Apply re-read the stored name
    EXPECT_EQ(host.reloads, 0);
}

TEST_F(LanguagePageFixture, SpellingFollowsTheInterfaceLanguageOnlyWhenAsked) {
    // The three extra files cover a known language, an unknown one and one without sections. Only
    // the "Lang" value matters for the spelling choice.
    testsupport::WriteProgramFile(QStringLiteral("Deutsch.lng"), "[General]\r\nLang=Deutsch\r\n");
    testsupport::WriteProgramFile(QStringLiteral("Other.lng"), "[General]\r\nLang=Ukrainian\r\n");
    testsupport::WriteProgramFile(QStringLiteral("Broken.lng"), "no sections here");
    struct Case {
        const char* file;
        bool follow;  // CheckBox6
        const char* name;
        const char* identifier;
    } cases[] = {
        {"Deutsch.lng", true, "German", "ltGerman"},
        {"Broken.lng", true, "Russian", "ltRussian"},   // no "Lang": it reads as Russian
        {"Other.lng", true, "French", "ltFrench"},      // unknown: the current choice is written
        {"Deutsch.lng", false, "French", "ltFrench"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SetUp();
        // Every case starts from French, so a result of French means that the current choice was
        // kept, while German or Russian can only come from the chosen file.
        store("LangSpilling", "LangComb", QStringLiteral("French"));
        store("LangSpilling", "RVAddictSpell31.UILanguage", QStringLiteral("ltFrench"));
        for (const char* key : {"Thesaurus.UILanguage", "RVThesaurus31.UILanguage"})
            store("LangSpilling", key, QStringLiteral("ltFrench"));
        // CheckBox6 decides whether spelling follows the interface. "Deutsch.lng" appears with
        // both settings: followed it gives German, otherwise French stays, although the interface
        // language is stored either way.
        store("porametr", "CheckBox6.Checked", c.follow ? QStringLiteral("1") : QStringLiteral("0"));
        store("Chick", "Lang_Save_Options", QStringLiteral("1"));
        open();
        choose(QString::fromLatin1(c.file));
        // Called directly instead of through a user click, so that an exception from Apply would
        // reach the test.
        d->Button3->Click();
        EXPECT_EQ(stored("Chick", "LangAll"), QString::fromLatin1(c.file));
        EXPECT_EQ(stored("LangSpilling", "LangComb"), QString::fromLatin1(c.name));
        for (const char* key : {"RVAddictSpell31.UILanguage", "Thesaurus.UILanguage", "RVThesaurus31.UILanguage"})
            EXPECT_EQ(stored("LangSpilling", key), QString::fromLatin1(c.identifier)) << key;
        d.reset();
    }
}

TEST_F(LanguagePageFixture, SpellingPageSetsTheIdentifierAndApplyStoresIt) {
    open();
    EXPECT_EQ(d->Control(QStringLiteral("SeSkinComboBox1"))->Caption(), QStringLiteral("Russian"));
    chooseSpelling(QStringLiteral("French"));
    // Picking a name fills in the identifier at once, before anything is stored.
    EXPECT_EQ(d->Control(QStringLiteral("SeSkinEdit12"))->Caption(), QStringLiteral("ltFrench"));
    testsupport::UserClick(d->SeSkinButton6);
    EXPECT_EQ(stored("LangSpilling", "LangComb"), QStringLiteral("French"));
    for (const char* key : {"RVAddictSpell31.UILanguage", "Thesaurus.UILanguage", "RVThesaurus31.UILanguage"})
        EXPECT_EQ(stored("LangSpilling", key), QStringLiteral("ltFrench")) << key;
    // Only the spelling was changed, and without a pending interface language Apply has nothing to
    // confirm.
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(LanguagePageFixture, ThesaurusFileIsChosenOrCleared) {
    open();
    QString askedFilter;
    QString answer;
    // Replaces the file chooser. It captures answer by reference, so setting that variable later
    // changes what the next click receives; while it is empty, the chooser counts as cancelled.
    d->ChooseThesaurusFile = [&](const QString& filter, const QString&) {
        askedFilter = filter;
        return answer;
    };
    const QString before = d->Control(QStringLiteral("SeSkinEdit14"))->Caption();
    testsupport::UserClick(d->SpeedButton2);  // cancelled
    EXPECT_EQ(askedFilter, QString::fromUtf8("Словарь Тезауруса|*.adt"));
    EXPECT_EQ(d->Control(QStringLiteral("SeSkinEdit14"))->Caption(), before);
    // Button15's caption works as a mark: it stays "0" after a cancelled choice and turns to "1"
    // once a file is taken over.
    EXPECT_EQ(d->Button15->Caption(), QStringLiteral("0"));

    answer = ProgramFolder() + QStringLiteral("Dictionary/Other.adt");
    testsupport::UserClick(d->SpeedButton2);
    EXPECT_EQ(d->Control(QStringLiteral("SeSkinEdit14"))->Caption(), answer);
    // The chosen path reaches the host straight away, with no Apply in between.
    EXPECT_EQ(host.Text(QStringLiteral("SeSkinEdit14")), answer);
    EXPECT_EQ(d->Button15->Caption(), QStringLiteral("1"));

    testsupport::UserClick(d->SpeedButton3);
    EXPECT_TRUE(d->Control(QStringLiteral("SeSkinEdit14"))->Caption().isEmpty());
}

TEST_F(LanguagePageFixture, AFailedApplyInsideTheChangeStillEndsIt) {
    // Suppresses the confirmation, so the invalid number below is what stops the change and not an
    // unanswered question.
    store("Chick", "Lang_Save_Options", QStringLiteral("1"));
    open();
    choose(kEnglish);
    d->Control(QStringLiteral("SeSkinEdit13"))->SetCaption(QStringLiteral("many"));  // no number: Apply fails
    EXPECT_THROW(d->Button3->Click(), vcl::Exception);
    // The exception leaves in the middle of the change, so the flags must be restored on that way
    // out too. If they were not, the dialog would count as still changing language.
    expectChangeOver();
    // The failure comes before the main window is told to re-read its texts.
    EXPECT_EQ(host.reloads, 0);
}

TEST_F(LanguagePageFixture, TextRefreshAfterShowingAppliesWithoutTouchingTheMainWindowsTexts) {
    open();
    EXPECT_FALSE(d->Timer1->Enabled());
    // Fire runs the timer's handler directly, so the test needs no waiting and can also try the
    // handler while the timer is off.
    d->Timer1->Fire();  // not shown: nothing is stored
    EXPECT_EQ(stored("Chick", "Tolktxt"), QStringLiteral("<none>"));

    d->show();
    EXPECT_TRUE(d->Timer1->Enabled());
    d->Timer1->Fire();
    // The timer switches itself off after one run, so showing the dialog leads to a single
    // refresh.
    EXPECT_FALSE(d->Timer1->Enabled());
    EXPECT_NE(stored("Chick", "Tolktxt"), QStringLiteral("<none>"));  // its Apply ran
    // This Apply runs without a pending language, so it stores options but leaves the main
    // window's texts and the stored language as they were.
    EXPECT_EQ(host.reloads, 0);
    EXPECT_EQ(stored("Chick", "LangAll"), kRussian);
    EXPECT_TRUE(d->Image3->Visible());

    // One look at the first page.
    const QPixmap shot = d->grab();
    EXPECT_TRUE(shot.save(QStringLiteral("/tmp/langpage-dialog.png")));
    d->hide();
}

TEST_F(LanguagePageFixture, TheMainWindowSpeaksTheNewLanguageWithoutARestart) {
    // The companion library has to be in place before the main window is constructed, and it is
    // released only after that window has been destroyed at the end.
    ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
    const win::TIniFile english(ProgramFolder() + kEnglish);
    auto main = std::make_unique<TMainForm>();
    ASSERT_EQ(main->Caption(), untitledIn(kRussian));
    // Kept from before the change, so the test can show that the menu text really differs and was
    // not the same in both languages.
    const QString russianFileMenu = main->FileMenu->Caption();
    // Drops whatever was shown while the main window was being created, so that the checks below
    // see only boxes from the options dialog.
    boxes.shown.clear();
    boxes.Answer(vcl::IDYES);
    testsupport::ModalScript script;
    script.Then([&](vcl::TForm& f) {
        // The cast is unchecked: the script relies on the options dialog being the first form that
        // the menu item opens.
        auto& dialog = static_cast<TOptions_editor&>(f);
        UnitState().OptionsDialogReady = true;
        pick(dialog.ComboBox1, kEnglish);
        // The script does nothing after this click, so the button must both apply the change and
        // let the dialog close; only then does the menu click return.
        testsupport::UserClick(dialog.SeSkinButton4);
    });
    testsupport::UserClick(main->CustomItem512);

    EXPECT_EQ(stored("Chick", "LangAll"), kEnglish);
    // The main window's own copy of the setting has to follow the stored one.
    EXPECT_EQ(main->OptLangAll, kEnglish);
    EXPECT_EQ(main->FileMenu->Caption(), english.ReadString(QStringLiteral("Menu"), QStringLiteral("9"), QString()));
    EXPECT_NE(main->FileMenu->Caption(), russianFileMenu);
    EXPECT_EQ(main->Caption(), untitledIn(kEnglish));
    EXPECT_FALSE(main->CheckBox5->Checked());
    // No question about a document (none is open); at closing, in the new language, the
    // notice that some changes want a restart.
    ASSERT_FALSE(boxes.shown.empty());
    for (const auto& box : boxes.shown) EXPECT_NE(box.text, langpage::ReadChangeTexts(ProgramFolder() + kRussian).openDocument);
    // Only the last box is compared, because the confirmation comes before it. Its text is taken
    // from the English file, as the change is complete by the time the dialog closes.
    EXPECT_EQ(boxes.shown.back().text, english.ReadString(QStringLiteral("Security"), QStringLiteral("1"), QString()));
    main.reset();
    FreeCompanionLibrary();
}
