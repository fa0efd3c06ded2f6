// Insert tools of the main window: date and time, symbols, file contents, clipboard viewer,
// go to line and bookmarks.
#include "DateFormats.h"
#include "InsertWindows.h"
#include "main/MainForm.h"
#include "editing/markup/SynEditor.h"
#include "editing/surface/EditingSurface.h"
#include "main/language/LanguageFile.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/PlainText.h"
#include "richview/RichDocument.h"

#include <algorithm>
#include "richview/Rtf.h"
#include "text/Cp1251.h"
#include "vcl/Dialogs.h"
#include "vcl/ShortCuts.h"
#include "win/RegularFile.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include "vcl/CommonDialogs.h"

// The number last confirmed in the go-to-line window, less one. It carries the choice out of the
// modal window to GoToRichViewLine, which adds the one back.
int GoToLineNumber = 0;

namespace {

// Shown in this order in the submenu. The items are named by their index here, InternetSymbol0
// onwards, so a new entry in the middle renames those after it.
const char* const kInternetSymbols[] = {":-)", ";-)", ":-D", "=-D", "8-)", "=-)", "(-:", "=o)", ":-P",
                                        "B-)", "8-D", "8-O", "3-'", ":-.", "<:-|", "(!)", "(?)"};

// More than this would not be a text to insert but a freeze of the editor.
constexpr qint64 kMaxInsertedFileSize = 16 * 1024 * 1024;

// The text of a file to insert: RTF as its text, UTF-16 with its mark, other text as 8-bit.
// A file with zero bytes or many control characters is no text; false for it.
bool InsertedFileText(const QByteArray& bytes, QString& text) {
    // Must be asked first: RTF is itself written in plain characters, so the text detection below
    // could take it for text and its control words would be inserted.
    if (richview::LooksLikeRtf(bytes)) {
        text = richview::RtfToPlainText(bytes);
        return true;
    }
    // Read as the open road reads a text file: by its mark, UTF-8 or Windows-1251.
    const richview::TextDetection detected = richview::DetectTextEncoding(bytes);
    // The caller turns this false into the "not a text" message; text is left untouched.
    if (!detected.isText) return false;
    text = richview::DecodeText(bytes, detected.encoding.codePage);
    return true;
}

// Holds autosave for the life of a scope, so every way out of a handler, an exception included,
// resumes it. Declare it before the window: locals are destroyed in reverse order, so autosave
// resumes only once the window is gone.
struct AutosavePause {
    explicit AutosavePause(TMainForm* f) : form(f) { form->PauseAutosave(); }
    ~AutosavePause() { form->ResumeAutosave(); }
    TMainForm* form;
};

} // namespace

// Makes the actions first, then the menu items linked to them, then the two controls that manage
// the favourites. The menus it adds to must already exist.
void TMainForm::createInsertTools() {
    // The handler comes as a member pointer, so one lambda can serve all the actions. Captions are
    // read as UTF-8 because one of them is Cyrillic; names and keys are plain ASCII.
    const auto action = [this](const char* name, const char* caption, const char* keys,
                               void (TMainForm::*handler)(QObject*)) {
        auto* a = new vcl::TAction(this, QString::fromLatin1(name), QString::fromUtf8(caption));
        // An empty key string means no shortcut.
        if (*keys) a->SetShortCut(vcl::KeySequenceToShortCut(QKeySequence(QString::fromLatin1(keys))));
        a->OnExecute = [this, handler](QObject* s) { (this->*handler)(s); };
        a->AttachTo(this);
        return a;
    };
    // The item gets no caption or handler here; both are left to the linked action.
    const auto item = [](vcl::TMenuItem* menu, const char* name, vcl::TAction* linked) {
        auto* i = new vcl::TMenuItem(menu, QString::fromLatin1(name));
        i->SetLinkedAction(linked);
        menu->Add(i);
        return i;
    };
    Action23 = action("Action23", "Time", "", &TMainForm::vreClick);
    Action24 = action("Action24", "Date", "", &TMainForm::drtgherClick);
    Action25 = action("Action25", "Time and Date", "", &TMainForm::vremClick);
    Action26 = action("Action26", "The table of symbols", "", &TMainForm::CustomItem34Click);
    pasteFileCmd = action("pasteFileCmd", "File", "", &TMainForm::pasteFileClick);
    perCmd = action("perCmd", "Proceed...", "Ctrl+G", &TMainForm::perClick);
    Action28 = action("Action28", "Establish a bookmark", "Ctrl+Alt+Q", &TMainForm::instbookClick);
    Action29 = action("Action29", "Proceed to a bookmark", "Alt+Q", &TMainForm::perebookClick);
    CustomItem93Cmd = action("CustomItem93Cmd", "Буфер обмена", "", &TMainForm::CustomItem93Click);

    item(InsertMenu, "CustomItem8", Action23);
    item(InsertMenu, "CustomItem6", Action24);
    item(InsertMenu, "CustomItem7", Action25);
    item(InsertMenu, "CustomItem34", Action26);
    CustomItem9 = new vcl::TMenuItem(InsertMenu, QStringLiteral("CustomItem9"), QStringLiteral("Symbol"));
    InsertMenu->Add(CustomItem9);
    // A placeholder in the symbol submenu, hidden until CheckBox1 is checked. Button95Click
    // recognises it by this pointer and keeps it when the other items go.
    CustomItem10 = new vcl::TMenuItem(CustomItem9, QStringLiteral("CustomItem10"), QStringLiteral("Нет символа"));
    CustomItem10->OnClick = [this](QObject* s) { CustomItem10Click(s); };
    CustomItem10->SetVisible(false);
    CustomItem9->Add(CustomItem10);
    CustomItem116 = new vcl::TMenuItem(InsertMenu, QStringLiteral("CustomItem116"), QStringLiteral("Символы интернета"));
    InsertMenu->Add(CustomItem116);
    int n = 0;
    for (const char* symbol : kInternetSymbols) {
        auto* i = new vcl::TMenuItem(CustomItem116, QStringLiteral("InternetSymbol%1").arg(n++),
                                     QStringLiteral("   ") + QString::fromLatin1(symbol));
        // The caption is padded with three spaces for display, so the bare symbol is kept in the
        // hint, and CustomItem117Click inserts that.
        i->SetHint(QString::fromLatin1(symbol));
        i->OnClick = [this](QObject* s) { CustomItem117Click(s); };
        CustomItem116->Add(i);
    }
    item(InsertMenu, "pasteFile", pasteFileCmd);
    item(EditMenu, "per", perCmd);
    item(EditMenu, "instbook", Action28);
    item(EditMenu, "perebook", Action29);
    item(ServiceMenu, "CustomItem93", CustomItem93Cmd);

    // Serves as a command object: other code refreshes the favourites by calling its Click().
    Button95 = new vcl::TButton(this, QStringLiteral("Button95"));
    Button95->OnClick = [this](QObject* s) { Button95Click(s); };
    CheckBox1 = new vcl::TCheckBox(this, QStringLiteral("CheckBox1"));
    CheckBox1->OnClick = [this](QObject* s) { CheckBox1Click(s); };
    // Fills the submenu for the first time. CustomItem9 and CustomItem10 must exist by now, as the
    // handler uses both.
    Button95->Click();
}

void TMainForm::InsertIntoActiveSurface(const QString& text) { ActiveSurface().InsertText(text); }

void TMainForm::vreClick(QObject*) { InsertIntoActiveSurface(findtools::LongTimeText(QTime::currentTime())); }

void TMainForm::drtgherClick(QObject*) { InsertIntoActiveSurface(findtools::ShortDateText(QDate::currentDate())); }

void TMainForm::vremClick(QObject*) {
    AutosavePause pause(this);
    // The clock is read once, so all entries of the list show the same moment.
    TTim_and_Dat window(this, LngMenu6, LngMenu147, LngMenu95, findtools::DateTimeEntries(QDateTime::currentDateTime()));
    window.OnInsert = [this](const QString& text) { InsertIntoActiveSurface(text); };
    window.ShowModal();
}

void TMainForm::CustomItem34Click(QObject*) {
    AutosavePause pause(this);
    // The last argument disables the window's insert button when CustomItem4 is checked;
    // favourites can still be edited.
    TSymbols window(this, TSymbolTexts::Read(language::LanguageFilePath(OptLangAll)), OptSymbolsDopsymbol,
                    OptSymbolsDopsymbol2, CustomItem4->Checked());
    window.OnInsert = [this](const QString& text) { InsertIntoActiveSurface(text); };
    // Writes the option and updates only the second copy. The first copy and the submenu follow
    // when the window closes, through OnClosed and Button95Click, which reads the option back.
    window.OnSaveFavourites = [this](const QString& favourites) {
        win::TIniFile ini = options::OpenOptions();
        options::WriteText(ini, options::OptionId::SymbolsDopsymbol, favourites);
        OptSymbolsDopsymbol2 = favourites;
    };
    // Runs however the window is closed. Without a save the stored favourites are read again, so
    // edits in the window are dropped.
    window.OnClosed = [this] { Button95->Click(); };
    window.ShowModal();
}

// Reloads the favourites from the options, makes both copies equal and rebuilds the submenu from
// them.
void TMainForm::Button95Click(QObject*) {
    {
        const win::TIniFile ini = options::OpenOptions();
        OptSymbolsDopsymbol = options::ReadText(ini, options::OptionId::SymbolsDopsymbol);
        OptSymbolsDopsymbol2 = OptSymbolsDopsymbol;
    }
    // The placeholder stays (its check box shows it); the favourites are made anew.
    for (int i = CustomItem9->Count() - 1; i >= 0; --i) {
        vcl::TMenuItem* old = CustomItem9->Items(i);
        if (old == CustomItem10) continue;
        CustomItem9->Remove(old);
        // Deletion waits for the event loop, so an item is not destroyed while one of its own
        // handlers may still be running.
        old->deleteLater();
    }
    // One item per character: favourites of "§©" give two items, and an empty string leaves only
    // the placeholder.
    for (const QChar c : OptSymbolsDopsymbol) {
        auto* i = new vcl::TMenuItem(CustomItem9, QString(), QString(c));
        i->OnClick = [this](QObject* s) { CustomItem10Click(s); };
        CustomItem9->Add(i);
    }
}

void TMainForm::CheckBox1Click(QObject*) { CustomItem10->SetVisible(CheckBox1->Checked()); }

void TMainForm::CustomItem10Click(QObject* sender) {
    auto* item = qobject_cast<vcl::TMenuItem*>(sender);
    if (!item) return;
    // The caption is the text to insert, so a favourite's caption must stay the bare character.
    // The placeholder shares this handler and would insert its own caption.
    InsertIntoActiveSurface(item->Caption());
    ActiveSurface().Widget()->setFocus();
}

void TMainForm::CustomItem117Click(QObject* sender) {
    if (auto* item = qobject_cast<vcl::TMenuItem*>(sender)) InsertIntoActiveSurface(item->Hint());
}

void TMainForm::pasteFileClick(QObject*) {
    QString name;
    // The caption|pattern form is for the BrowseForFileName hook, which takes the place of the
    // dialog when set; the dialog below gets its filter as "caption (*)".
    const QString filter = LngSpelling61 + QStringLiteral("|*.*");
    const bool chosen = BrowseForFileName
                            ? BrowseForFileName(name, QStringLiteral("c:\\Install"), LngSpelling123, filter)
                            : !(name = vcl::GetOpenFileName(this, LngSpelling123, QString(),
                                                            LngSpelling61 + QStringLiteral(" (*)")).value_or(QString()))
                                   .isEmpty();
    // Covers a cancelled dialog, which comes back as an empty name, and a hook that reports
    // success without a name.
    if (!chosen || name.isEmpty()) return;
    // Only a regular text file of sensible size is read: a pipe would block the editor, a
    // device or a huge file would fill the memory, and a binary file gives no text.
    const win::TRegularFileRead read = win::ReadRegularFile(name, kMaxInsertedFileSize);
    // Holds the message for a file that is turned down; while it is empty the file is still
    // accepted. All three refusals end in the one message box below.
    QString refusal;
    QString text;
    const QString shown = QDir::toNativeSeparators(name);
    if (read.result == win::TRegularFileRead::NotRegular)
        refusal = LngSpellingInsnotfile.arg(shown);
    else if (read.result == win::TRegularFileRead::TooLarge)
        refusal = LngSpellingInsbig.arg(shown, QString::number(read.size), QString::number(kMaxInsertedFileSize));
    else if (!read.Ok())
        return;  // a missing or unreadable file is ignored
    try {
        // The content is examined only if the type and size passed, so an earlier refusal is not
        // overwritten.
        if (refusal.isEmpty() && !InsertedFileText(read.bytes, text))
            refusal = LngSpellingInsnottext.arg(shown);
        if (!refusal.isEmpty()) {
            vcl::MessageBox(refusal, LngSecurity49, vcl::MB_OK | vcl::MB_ICONERROR, OptPorametrBringToFront);
            return;
        }
        InsertIntoActiveSurface(text);
    } catch (const vcl::EAbort&) {
        throw;
    } catch (const std::exception&) {
        // a file that cannot be loaded or inserted is ignored
    }
}

void TMainForm::CustomItem93Click(QObject*) {
    AutosavePause pause(this);
    TBuffer_text window(this, LngMenu132, LngSymbolsZakrit, LngMenu136);
    window.ShowModal();
}

// Asks for a number and goes there. The markup editor is moved from OnOk, while the window is
// still open; the page is moved afterwards, when the inner block has destroyed the window and
// resumed autosave.
void TMainForm::perClick(QObject*) {
    {
        AutosavePause pause(this);
        const bool markup = MarkupEditorVisible();
        // Zero tells the window to set no limit, as the page's paragraphs are not counted here.
        const int maxLine = markup ? SynEditor1->LineCount() + 1 : 0;
        TPass_links window(this, language::LanguageFilePath(OptLangAll), maxLine);
        window.OnOk = [this, markup](int n) {
            GoToLineNumber = n - 1;
            if (!markup) return;
            // The line index is the number less two, held within the text. With 10 lines the
            // window allows up to 11: 11 gives index 9, the last line, while 2, 1 and 0 all give
            // index 0. The inner max keeps the upper bound from falling below zero for an empty
            // text, which std::clamp does not allow.
            const int line = std::clamp(n - 2, 0, std::max(0, SynEditor1->LineCount() - 1));
            SynEditor1->setCursorPosition(line, 0);
            SynEditor1->setFocus();
        };
        window.ShowModal();
    }
    if (!MarkupEditorVisible()) GoToRichViewLine(GoToLineNumber);
}

// Puts the cursor at the start of a paragraph of the page. The line counts from 0: a 5 entered in
// the window arrives as 4 and becomes paragraph 5, and a negative line becomes paragraph 1. If the
// document has fewer paragraphs, the cursor stays where it is.
void TMainForm::GoToRichViewLine(int line) {
    const int wanted = std::max(line + 1, 1);  // paragraph number from 1
    int paragraph = 0;
    for (const richview::TItemInfo& item : RichDoc->Items()) {
        // A paragraph may consist of several items; only its first is counted.
        if (!item.startsParagraph) continue;
        if (++paragraph != wanted) continue;
        QTextCursor c(RichDoc->Document());
        c.setPosition(item.position);
        RichDoc->SetTextCursor(c);
        break;
    }
    rve_2->viewport()->update();
}

void TMainForm::instbookClick(QObject*) {
    // Bookmark 1 of the markup editor; the page has none.
    if (MarkupEditorVisible()) SynEditor1->SetBookmark(1, SynEditor1->CaretY() - 1);
}

void TMainForm::perebookClick(QObject*) {
    // Uses the same number as instbookClick; the two must change together.
    if (MarkupEditorVisible()) SynEditor1->GotoBookmark(1);
}
