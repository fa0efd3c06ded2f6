// The main window's spelling area.
#include "SpellingCheck.h"
#include "SpellingDialogs.h"
#include "SpellingServices.h"
#include "main/MainForm.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/SpellMarks.h"
#include "vcl/Dialogs.h"
#include "vcl/ShortCuts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTextBlock>
#include <QTextDocument>

// ---- services

TSpellingServices::TSpellingServices(QObject* parent) : QObject(parent) {
    // Default way to show a menu. QMenu::popup returns at once, so the menu's items must live on
    // after the call. A null menu shows nothing, which PopupMenu5Popup relies on when findChild
    // finds none.
    PopupAt = [](vcl::TMenuItem* menu, const QPoint& pos) {
        if (menu) menu->Menu()->popup(pos);
    };
}

// If a background load is still running, destruction waits for it, because a future from
// std::async blocks in its destructor.
TSpellingServices::~TSpellingServices() = default;

spell::ISpellChecker& TSpellingServices::Checker() {
    // Takes the result of PrepareChecker if a load was started, waiting for it when it is not done
    // yet, and otherwise loads right here. Once checker_ is set the future is not asked again.
    if (!checker_) checker_ = loading_.valid() ? loading_.get() : spell::TSpellChecker::CreateDefault();
    return *checker_;
}

void TSpellingServices::PrepareChecker() {
    // Does nothing when the checker exists or is on its way, so repeated calls start no second
    // load.
    if (checker_ || loading_.valid()) return;
    loading_ = std::async(std::launch::async, spell::TSpellChecker::DefaultLoader());
}

spell::IThesaurus& TSpellingServices::Thesaurus() {
    if (!thesaurus_) thesaurus_ = std::make_unique<spell::TThesaurus>();
    return *thesaurus_;
}

keysounds::ISoundPlayer& TSpellingServices::Player() {
    if (!player_) player_ = keysounds::CreateSystemSoundPlayer();
    return *player_;
}

bool TSpellingServices::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu && OnContextMenu) {
        const QPoint pos = static_cast<QContextMenuEvent*>(event)->globalPos();
        vcl::Dispatch(watched, [&] { OnContextMenu(pos); });
        // Reports the event as handled, so the watched widget does not get it and opens no menu of
        // its own.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

namespace {

constexpr vcl::TShortCut kF7 = 0x76;  // F7

// Spelling works on the page editor's document through its caret.
class SurfaceOnDocument : public spelling::ISpellSurface {
public:
    explicit SurfaceOnDocument(richview::TRichDocument* doc) : doc_(doc) {}
    QTextDocument* Document() const override { return doc_->Document(); }
    void Select(int start, int length) override {
        QTextCursor c(doc_->Document());
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        doc_->SetTextCursor(c);
    }
    void Replace(int start, int length, const QString& text) override {
        // InsertText takes no range, so the range to be replaced has to be the selection at that
        // moment. As a side effect the caret of the editor moves.
        Select(start, length);
        doc_->InsertText(text);
    }

private:
    richview::TRichDocument* doc_;
};

// Virtual key of a key press; the keys that have none in the shortcut table get theirs here.
int keyDownVirtualKey(const richview::TKeyEventArgs& args) {
    // The numbers must agree with the silent list in KeySoundResource: each key named here maps to
    // a code in that list, so Shift, Escape and the others make no sound. Keys that are not named
    // go through the shortcut table, where the keypad flag is passed along.
    switch (args.key) {
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt:
    case Qt::Key_AltGr: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Clear: return 12;
    case Qt::Key_Cancel: return 3;
    case Qt::Key_Meta:
    case Qt::Key_Super_L: return 91;
    case Qt::Key_Super_R: return 92;
    case Qt::Key_Kana_Lock:
    case Qt::Key_Kana_Shift:
    case Qt::Key_Hangul: return 21;
    case Qt::Key_Hangul_Hanja:
    case Qt::Key_Kanji: return 25;
    case Qt::Key_Henkan: return 28;
    case Qt::Key_Muhenkan: return 29;
    case Qt::Key_Mode_switch: return 31;
    default: return vcl::QtKeyToVirtualKey(Qt::Key(args.key), args.modifiers.testFlag(Qt::KeypadModifier));
    }
}

// The states of the spell checker's ignored-word event: ignored once, ignored for good.
constexpr int kIgnoredOnce = 11;
constexpr int kIgnoredAll = 12;

} // namespace

void TMainForm::createSpellingArea() {
    // Has to exist before the rest of the wiring, since the event filter below is this very object
    // and the word check and key sounds go through it.
    SpellingServices = new TSpellingServices(this);

    // Checked at design time; its click handler is bound afterwards.
    SeSkinCheckBox98 = new vcl::TCheckBox(this, QStringLiteral("SeSkinCheckBox98"));
    SeSkinCheckBox98->SetChecked(true);
    SeSkinCheckBox98->OnClick = [this](QObject* s) { SeSkinCheckBox98Click(s); };

    PopupMenu5 = new vcl::TMenuItem(this, QStringLiteral("PopupMenu5"));

    prover = new vcl::TAction(this, QStringLiteral("prover"), LngMenu53);
    prover->SetShortCut(kF7);
    prover->OnExecute = [this](QObject* s) { N10Click(s); };
    prover->AttachTo(this);
    paror = new vcl::TAction(this, QStringLiteral("paror"), LngMenu54);
    paror->OnExecute = [this](QObject* s) { N11Click(s); };
    paror->AttachTo(this);
    Action20 = new vcl::TAction(this, QStringLiteral("Action20"), LngSpelling35);
    Action20->OnExecute = [this](QObject* s) { LiveThesaurusButtonClick(s); };
    Action20->AttachTo(this);

    const auto item = [this](const char* name, vcl::TAction* action) {
        auto* i = new vcl::TMenuItem(this, QLatin1String(name));
        i->SetLinkedAction(action);
        EditMenu->Add(i);
        return i;
    };
    N10_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD =
        item("N10_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD", prover);
    N11_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD =
        item("N11_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD_OLD", paror);
    CustomItem44 = item("CustomItem44", Action20);

    // The check answers true for a misspelled word, the reverse of IsAccepted.
    rve_2->LiveSpelling()->SetCheck([this](const QString& word) { return rve666SpellingCheck(word); });
    SpellingServices->OnContextMenu = [this](const QPoint& pos) { PopupMenu5Popup(pos); };
    rve_2->viewport()->installEventFilter(SpellingServices);
    connect(rve_2, &richview::TPageEditor::KeyDown, this, [this](richview::TKeyEventArgs& args) {
        PlayKeySound(keyDownVirtualKey(args));
    });
    // Only a word whose last letter was typed right there qualifies: any other caret move
    // forgets it; the key press that ends the word is seen before its own caret move.
    connect(rve_2, &richview::TPageEditor::CaretMoved, this, [this] { autoReplaceWordEnd = -1; });
    // Keeps the answer for the Typed handler, because by then the caret has moved and
    // autoReplaceWordEnd is -1 again. After "teh" is typed at the start, caret and word end are
    // both 3, so a space pressed now finds them equal. A word end of -1 equals no caret position.
    connect(rve_2, &richview::TPageEditor::KeyPress, this, [this](richview::TKeyEventArgs&) {
        const QTextCursor& caret = RichDoc->TextCursor();
        autoReplaceWordTyped = !caret.hasSelection() && caret.position() == autoReplaceWordEnd;
    });
    connect(rve_2, &richview::TPageEditor::Typed, this, [this](const QString& text) { autoReplaceTypedWord(text); });
}

// ---- commands

void TMainForm::N10Click(QObject*) { checkSpellingInteractive(); }
void TMainForm::LiveSpellButtonClick(QObject*) { checkSpellingInteractive(); }
void TMainForm::ToolButton24Click(QObject*) { checkSpellingInteractive(); }

// Runs the check over the selection, or over the whole document from the caret on, and asks about
// misspellings through one dialog that is created on demand. The session calls back into this
// method through the lambdas below, which use its local variables, so it must not outlive the
// call. At the end the caret returns to its old place without the former selection.
void TMainForm::checkSpellingInteractive() {
    spell::ISpellChecker& checker = SpellingServices->Checker();
    const QTextCursor start = RichDoc->TextCursor();
    QTextCursor home(start);  // follows the edits of the check
    SurfaceOnDocument surface(RichDoc);
    std::unique_ptr<spelling::TSpellDialog> dialog;  // shown from the first misspelling on
    spelling::TCheckSession session{checker, surface, {}, {}, {}, {}};
    session.ask = [&](const spelling::TMisspelling& m) {
        // The ignored callback below gets no use out of its own word argument:
        // RVAddictSpell31ParserIgnoreWord reads SpellCurrentWord, so it must be set before the
        // answer comes back.
        SpellCurrentWord = m.word;
        SpellCurrentWordPosition = m.position;
        if (!dialog) dialog = std::make_unique<spelling::TSpellDialog>(this);
        // The wait cursor is lifted while the user answers and set again afterwards. Qt keeps
        // override cursors on a stack, so each restore in this method needs its matching override.
        QApplication::restoreOverrideCursor();
        const spelling::TSpellAnswer a = dialog->Ask(m);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        if (a.action == spelling::TSpellAction::Add) rve_2->LiveSpelling()->RemoveMarks(m.word);
        return a;
    };
    session.ignored = [this](const QString&, int, spelling::TSpellAction action) {
        RVAddictSpell31ParserIgnoreWord(false, action == spelling::TSpellAction::IgnoreAll ? kIgnoredAll : kIgnoredOnce);
    };
    session.addFailed = [] { QApplication::beep(); };

    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Takes the last wait cursor off on each way out, an exception included.
    struct RestoreCursor {
        ~RestoreCursor() { QApplication::restoreOverrideCursor(); }
    } restoreCursor;
    // characterCount includes the final paragraph mark, so "abc" counts 4 and the last caret
    // position is 3.
    const int end = RichDoc->Document()->characterCount() - 1;
    bool finished = true;
    if (start.hasSelection()) {
        // A text cursor follows edits, so after replacements of another length its bounds still
        // enclose the same text. The rest ranges are built from these bounds and from a fresh
        // character count for the same reason.
        QTextCursor selection(start);
        finished = spelling::CheckRange(session, {selection.selectionStart(), selection.selectionEnd()});
        if (finished) {
            QApplication::restoreOverrideCursor();
            const int answer = vcl::MessageBox(
                QStringLiteral("Finished checking selection. Would you like to check the rest of the document?"),
                QStringLiteral("Spelling"), vcl::MB_YESNO | vcl::MB_ICONQUESTION);
            QApplication::setOverrideCursor(Qt::WaitCursor);
            if (answer == vcl::IDYES) {
                for (const auto& r : spelling::RestRanges(selection.selectionStart(), selection.selectionEnd(),
                                                          RichDoc->Document()->characterCount() - 1))
                    if (!(finished = spelling::CheckRange(session, r))) break;
            }
        }
    } else {
        QTextCursor caret(RichDoc->Document());
        caret.setPosition(start.position());
        // With the caret at 120 in a text of 500 this checks 120 to 500 and then 0 to 120. The
        // second range reads the position again, as the first pass may have shifted it, and is
        // skipped when the first did not finish.
        finished = spelling::CheckRange(session, {caret.position(), end}) &&
                   spelling::CheckRange(session, {0, caret.position()});
    }
    // The dialog goes away before the closing message appears.
    dialog.reset();
    QTextCursor back(RichDoc->Document());
    back.setPosition(home.position());
    RichDoc->SetTextCursor(back);
    rve_2->EnsureCaretVisible();
    if (finished) {
        QApplication::restoreOverrideCursor();
        vcl::MessageBox(QStringLiteral("The spelling check is complete."), QStringLiteral("Spelling"),
                        vcl::MB_OK | vcl::MB_ICONINFORMATION);
        QApplication::setOverrideCursor(Qt::WaitCursor);
    }
}

void TMainForm::N11Click(QObject*) { LiveConfigureButtonClick(nullptr); }

void TMainForm::LiveConfigureButtonClick(QObject*) {
    spell::ISpellChecker& checker = SpellingServices->Checker();
    spell::TSpellOptions options = checker.Options();
    spelling::TSpellConfigDialog dialog(this);
    // The dialog edits a copy, so cancelling leaves both the checker and the stored options as
    // they were.
    if (!dialog.Edit(options)) return;
    checker.SetOptions(options);
    spell::WriteSpellOptions(options);
    // Marks already shown were made under the old options, so a running live check has to go over
    // the text again.
    if (rve_2->LiveSpelling()->Active()) rve_2->LiveSpelling()->Recheck();
}

// Returns the selected text, or else the word at the caret, which it also selects.
// LiveThesaurusButtonClick depends on that side effect: its InsertText is meant for the selected
// word.
QString TMainForm::spellingWordAtCaret() {
    QTextCursor c = RichDoc->TextCursor();
    if (c.hasSelection()) return c.selectedText();
    const QTextBlock block = c.block();
    const int at = c.position() - block.position();
    for (const richview::TWordSpan& w : richview::FindWords(block.text())) {
        // Both ends count as inside: a word at offset 4 with length 3 is found from 4 to 7, so a
        // caret right behind the word still hits it.
        if (at < w.offset || at > w.offset + w.length) continue;
        c.setPosition(block.position() + w.offset);
        c.setPosition(block.position() + w.offset + w.length, QTextCursor::KeepAnchor);
        RichDoc->SetTextCursor(c);
        return c.selectedText();
    }
    return QString();
}

void TMainForm::LiveThesaurusButtonClick(QObject*) {
    const QString word = spellingWordAtCaret();
    spelling::TThesaurusDialog dialog(SpellingServices->Thesaurus(), this);
    QString replacement;
    // The dialog opens even without a word at the caret, but then nothing is inserted.
    if (!dialog.Run(word, replacement) || word.isEmpty() || replacement.isEmpty()) return;
    // Asked after the dialog, so synonyms can be looked up in a read-only document too.
    if (rve_2->ReadOnly()) return;
    RichDoc->InsertText(replacement);
}

// ---- live spelling

void TMainForm::StartLiveSpelling() {
    // The dictionaries load in the background from the start-up document on: neither the
    // first word typed nor the first document opened waits for them.
    if (SeSkinCheckBox98->Checked()) SpellingServices->PrepareChecker();
    // Starts even with the box unticked; rve666SpellingCheck then reports no word as misspelled.
    rve_2->LiveSpelling()->Start();
}

bool TMainForm::rve666SpellingCheck(const QString& word) {
    // Returns before Checker() is touched, so an unticked box does not make this call load or wait
    // for the dictionaries.
    if (!SeSkinCheckBox98->Checked()) return false;
    return !SpellingServices->Checker().IsAccepted(word);
}

namespace {

// Keys that end a word: blanks, paragraph and line breaks, punctuation. Apostrophes and
// hyphens may stand inside a word and end none.
bool endsWord(const QString& typed) {
    if (typed.size() != 1) return false;
    const QChar c = typed[0];
    if (c == u'\'' || c == u'-' || c == QChar(0x2019)) return false;
    return c == u'\r' || c == u'\t' || c.isSpace() || c.isPunct() || c.isSymbol();
}

} // namespace

// Replaces a word by the first suggestion as soon as a key ends it. Text that ends no word just
// records the caret as the possible word end; this has to come after the CaretMoved handler, which
// clears that value. A key that ends a word uses the answer kept by the KeyPress handler.
void TMainForm::autoReplaceTypedWord(const QString& typed) {
    QTextCursor caret = RichDoc->TextCursor();
    if (!endsWord(typed)) {
        autoReplaceWordEnd = caret.hasSelection() ? -1 : caret.position();
        return;
    }
    // The caret already stands behind the typed key: "teh" and a space put it at 4, so the word
    // ended at 3.
    const int wordEnd = caret.position() - 1;
    const bool justTyped = autoReplaceWordTyped;
    // Cleared before the checks below, so one key press can cause one replacement at most.
    autoReplaceWordTyped = false;
    if (!SpellAutoReplace || !justTyped) return;
    // After Enter the caret is in the new paragraph, but wordEnd is still the position of the old
    // paragraph's end, so this finds the block that holds the word.
    const QTextBlock block = RichDoc->Document()->findBlock(wordEnd);
    const QString text = block.text();
    for (const richview::TWordSpan& w : richview::FindWords(text)) {
        if (block.position() + w.offset + w.length != wordEnd) continue;
        const QString word = text.mid(w.offset, w.length);
        spell::ISpellChecker& checker = SpellingServices->Checker();
        if (checker.IsAccepted(word)) return;
        const QStringList suggestions = checker.Suggest(word);
        if (suggestions.isEmpty()) return;
        // One undo step that keeps the word's formatting; the caret stays after the typed key.
        const int after = caret.position() + suggestions.front().size() - w.length;
        SurfaceOnDocument(RichDoc).Replace(block.position() + w.offset, w.length, suggestions.front());
        caret.setPosition(after);
        RichDoc->SetTextCursor(caret);
        rve_2->EnsureCaretVisible();
        rve_2->viewport()->update();
        return;
    }
}

void TMainForm::RVAddictSpell31ParserIgnoreWord(bool before, int state) {
    // Acts just on the call after the event, and treats a word ignored once like one ignored for
    // good: its marks go.
    if (before || (state != kIgnoredOnce && state != kIgnoredAll)) return;
    rve_2->LiveSpelling()->RemoveMarks(SpellCurrentWord);
}

void TMainForm::SeSkinCheckBox98Click(QObject*) {
    rve_2->LiveSpelling()->ForgetVerdicts();  // the decision rule changed
    SeSkinCheckBox98->SetChecked(!SpellingServices->Checker().Options().LiveSpelling);
}

void TMainForm::PopupMenu5Popup(const QPoint& globalPos) {
    PopupMenu5->Clear();
    // Selects the misspelled word as well as returning it. The handlers of the menu entries work
    // on that selection, so nothing may change it while the menu is open.
    const QString word = rve_2->SelectMisspellingAtCaret();
    if (word.isEmpty()) {
        // A click on a word without a mark gets the ordinary context menu.
        SpellingServices->PopupAt(findChild<vcl::TMenuItem*>(QStringLiteral("SeSkinPopupMenu1")), globalPos);
        return;
    }
    const QStringList suggestions = SpellingServices->Checker().Suggest(word);
    // Offers five suggestions at most; mid returns all of them when there are fewer.
    for (const QString& s : suggestions.mid(0, 5)) {
        auto* i = new vcl::TMenuItem(PopupMenu5, QString(), s);
        i->OnClick = [this](QObject* sender) { SpellingSuggestionClick(sender); };
        PopupMenu5->Add(i);
    }
    if (suggestions.isEmpty()) {
        auto* none = new vcl::TMenuItem(PopupMenu5, QString(), LngMenu172);
        none->SetEnabled(false);
        PopupMenu5->Add(none);
    }
    PopupMenu5->Add(new vcl::TMenuItem(PopupMenu5, QString(), QStringLiteral("-")));
    auto* add = new vcl::TMenuItem(PopupMenu5, QString(), LngMenu173);
    add->OnClick = [this](QObject* sender) { SpellingAddWordClick(sender); };
    PopupMenu5->Add(add);
    auto* ignore = new vcl::TMenuItem(PopupMenu5, QString(), LngMenu174);
    ignore->OnClick = [this](QObject* sender) { SpellingIgnoreAllClick(sender); };
    PopupMenu5->Add(ignore);
    SpellingServices->PopupAt(PopupMenu5, globalPos);
}

void TMainForm::SpellingSuggestionClick(QObject* sender) {
    auto* item = qobject_cast<vcl::TMenuItem*>(sender);
    if (!item || rve_2->ReadOnly()) return;
    // The caption of the clicked entry is the replacement itself, and it goes in at the selection
    // made when the menu opened.
    RichDoc->InsertText(item->Caption());
}

void TMainForm::SpellingAddWordClick(QObject*) {
    const QString word = RichDoc->GetSelText();
    // When the word cannot be added, a beep tells so and its marks stay.
    if (!SpellingServices->Checker().AddWord(word)) {
        QApplication::beep();
        return;
    }
    rve_2->LiveSpelling()->RemoveMarks(word);
}

void TMainForm::SpellingIgnoreAllClick(QObject*) {
    const QString word = RichDoc->GetSelText();
    SpellingServices->Checker().IgnoreAll(word);
    rve_2->LiveSpelling()->RemoveMarks(word);
}

// ---- key sounds

void TMainForm::PlayKeySound(int virtualKey) {
#ifdef ORVIK_EDITING_AREA
    if (HighlightingActive) return;
#endif
    const QString name = keysounds::KeySoundResource(virtualKey, keysounds::ReadKeySoundOptions());
    // An empty name means the key is silent. It has to stop here, because PlayResource would
    // answer an unknown name with the default beep.
    if (!name.isEmpty()) PlayWaveResource(name);
}

// The player is created with the first sound, so a session without sounds opens no audio
// connection.
void TMainForm::PlayWaveResource(const QString& name) { keysounds::PlayResource(SpellingServices->Player(), name); }
