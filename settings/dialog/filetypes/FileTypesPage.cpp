// The file-types page of the settings dialog: the seven built-in document types, each with
// a button that associates it or undoes that; the user's own types, kept in the registry
// and opened as plain text; and the start of the removal tool. The registry formats live in
// settings/associations.
#include "settings/dialog/OptionsEditor.h"

#include "main/language/SafeFormat.h"
#include "vcl/Dialogs.h"
#include "win/IniFile.h"
#include "win/Paths.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace settingsdlg;

namespace {

// The file is opened anew on each call, so a text comes from whatever file DialogLanguagePath()
// names at that moment, with nothing cached across a language change. Section and key are plain
// Latin-1, while the built-in text is read as UTF-8 because several defaults are Cyrillic.
QString languageText(const char* section, const char* key, const char* builtIn) {
    const win::TIniFile lang(DialogLanguagePath());
    return lang.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

QString confirmCaption() { return languageText("Menu", "92", "Подтверждение"); }

// Re-enables the page's add, remove and list also when a registry write raises.
struct EnableAgain {
    // Called from the destructor, so it runs on a normal exit and while an exception unwinds. It
    // must not raise itself: an exception leaving a destructor ends the program.
    std::function<void()> enable;
    ~EnableAgain() { enable(); }
};

} // namespace

// The controls built with a final true are the ones whose Widget() goes into the layout here. The
// rest (ListBox3, Button23, Button6, Edit61, Button29, Button25, Button28) hold state or give
// other methods a button to click.
void TOptions_editor::createFileTypesPage(QWidget* page) {
    // The cast is unchecked: the caller must pass a page that already has a QVBoxLayout.
    auto* layout = static_cast<QVBoxLayout*>(page->layout());
    addHeading(page, QStringLiteral("GroupBox5"));
    ListBox3 = new vcl::TListBox(this, QStringLiteral("ListBox3"));
    // Seven empty rows exist from the start because readAssociationState replaces a row with Put
    // and BuiltinTypeClick reads it by index.
    for (int i = 0; i < 7; ++i) ListBox3->Items().Add(QString());
    auto* grid = new QGridLayout;
    const char* headers[] = {"Label32", "Label33", "Label34"};
    for (int c = 0; c < 3; ++c) {
        auto* header = new QLabel(page);
        header->setObjectName(QString::fromLatin1(headers[c]));
        labels_[header->objectName()] = header;
        grid->addWidget(header, 0, c);
    }
    // One row number indexes BuiltinTypes(), ListBox3, builtinDefaults_ and BuiltinTypeButtons
    // alike, so their orders must stay the same. The grid is shifted by one, as its row 0 holds
    // the headers: type 0 sits in grid row 1.
    const auto& types = associations::BuiltinTypes();
    for (int row = 0; row < 7; ++row) {
        grid->addWidget(new QLabel(types[row].extension, page), row + 1, 0);
        builtinDefaults_[row] = new QLabel(page);
        builtinDefaults_[row]->setObjectName(QStringLiteral("TypeDefault%1").arg(row));
        grid->addWidget(builtinDefaults_[row], row + 1, 1);
        BuiltinTypeButtons[row] = new vcl::TButton(this, types[row].button, true);
        // The row is captured by value, since the loop variable is gone by the time the button is
        // clicked.
        BuiltinTypeButtons[row]->OnClick = [this, row](QObject*) { BuiltinTypeClick(row); };
        grid->addWidget(BuiltinTypeButtons[row]->Widget(), row + 1, 2);
    }
    grid->setColumnStretch(1, 1);
    layout->addLayout(grid);
    Button23 = new vcl::TButton(this, QStringLiteral("Button23"));
    Button23->OnClick = [this](QObject* s) { Button23Click(s); };
    Button6 = new vcl::TButton(this, QStringLiteral("Button6"));
    // Another way into the same refresh. The language page looks this button up by the name
    // "Button6" and clicks it to caption the seven buttons anew, so the name must stay.
    Button6->OnClick = [this](QObject*) { Button23->Click(); };

    addHeading(page, QStringLiteral("GroupBox4"));
    ListBox4 = new vcl::TListBox(this, QStringLiteral("ListBox4"), true);
    ListBox4->Widget()->setMaximumHeight(120);
    layout->addWidget(ListBox4->Widget());
    auto* addRow = new QHBoxLayout;
    auto* newType = new QLabel(page);
    newType->setObjectName(QStringLiteral("Label78"));
    labels_[newType->objectName()] = newType;
    Edit60 = new vcl::TEdit(this, QStringLiteral("Edit60"), true);
    Edit60->SetText(QStringLiteral("txt"));
    Edit60->OnKeyDown = [this](QObject* s, int& key, vcl::TShiftState shift) { Edit60KeyDown(s, key, shift); };
    Button26 = new vcl::TButton(this, QStringLiteral("Button26"), true);
    Button26->OnClick = [this](QObject* s) { Button26Click(s); };
    Button27 = new vcl::TButton(this, QStringLiteral("Button27"), true);
    Button27->OnClick = [this](QObject* s) { Button27Click(s); };
    addRow->addWidget(newType);
    addRow->addWidget(Edit60->Widget(), 1);
    addRow->addWidget(Button26->Widget());
    addRow->addWidget(Button27->Widget());
    layout->addLayout(addRow);
    Edit61 = new vcl::TEdit(this, QStringLiteral("Edit61"));
    Button29 = new vcl::TButton(this, QStringLiteral("Button29"));
    Button29->OnClick = [this](QObject* s) { Button29Click(s); };
    Button25 = new vcl::TButton(this, QStringLiteral("Button25"));
    Button25->OnClick = [this](QObject* s) { Button25Click(s); };
    Button28 = new vcl::TButton(this, QStringLiteral("Button28"));
    Button28->OnClick = [this](QObject* s) { Button28Click(s); };
    // Both timers start disabled. Button25Click switches on Timer7 to list the user's types, and
    // Button27Click switches on Timer8 to remove one; each tick does one step, so the event loop
    // runs in between.
    Timer7 = new vcl::TTimer(this, QStringLiteral("Timer7"), 10, false);
    Timer7->OnTimer = [this](QObject* s) { Timer7Timer(s); };
    Timer8 = new vcl::TTimer(this, QStringLiteral("Timer8"), 10, false);
    Timer8->OnTimer = [this](QObject* s) { Timer8Timer(s); };

    Button19 = new vcl::TButton(this, QStringLiteral("Button19"), true);
    Button19->OnClick = [this](QObject* s) { Button19Click(s); };
    layout->addWidget(Button19->Widget(), 0, Qt::AlignLeft);
}

// Brings one row up to date from the registry: the extension's default value goes into ListBox3
// and the visible label, and the caption then offers the opposite of the present state. The
// ListBox3 text is also what BuiltinTypeClick later decides by, so caption and action rest on the
// same reading.
void TOptions_editor::readAssociationState(int row) {
    const associations::BuiltinType& type = associations::BuiltinTypes()[row];
    const QString current = associations::ReadExtensionDefault(type.extension);
    ListBox3->Items().Put(row, current);
    builtinDefaults_[row]->setText(current);
    const auto caption = [&](const char* key, const char* builtIn) {
        return language::SafeFormat(languageText("Parameters", key, builtIn), {language::FormatArg::Text(type.captionName)});
    };
    const bool associated = associations::IsAssociated(current, type.progId);
    BuiltinTypeButtons[row]->SetCaption(associated ? caption("13", "To remove cвязь with \"%s\"")
                                                   : caption("12", "To connect with \"%s\""));
}

void TOptions_editor::Button23Click(QObject*) {
    for (int row = 0; row < 7; ++row) readAssociationState(row);
}

// Switches one built-in type between associated and not associated. The row is read again after
// the write so that caption and ListBox3 show the new state; if the write raises, both stay as
// they were.
void TOptions_editor::BuiltinTypeClick(int row) {
    const associations::RegistrationTexts texts = associations::MakeRegistrationTexts(
        host_.Value(QStringLiteral("RussianUI")) == 1, win::ProgramFolder(), QCoreApplication::applicationFilePath());
    // The state as last shown decides, as the button's caption says.
    associations::ToggleBuiltinAssociation(associations::BuiltinTypes()[row], ListBox3->Items()[row], texts);
    readAssociationState(row);
    associations::RefreshShellIcons();
}

// Only starts the listing: on return the list is empty, and Timer7 fills it with one type per
// tick.
void TOptions_editor::Button25Click(QObject*) {
    ListBox4->Items().Clear();
    userTypeRead_.Start();
    Timer7->SetEnabled(true);
}

void TOptions_editor::Timer7Timer(QObject*) {
    const QString type = userTypeRead_.Tick();
    // Running() is asked after Tick() because the tick that finds the end brings no type; its
    // result is dropped and the timer stops.
    if (!userTypeRead_.Running()) {
        Timer7->SetEnabled(false);
        return;
    }
    ListBox4->Items().Add(type);
}

// Edit60 is not among these, so the user can go on typing while a type is being added or removed.
void TOptions_editor::setFileTypeControlsEnabled(bool on) {
    for (vcl::TControl* c : std::initializer_list<vcl::TControl*>{Button27, Button26, ListBox4}) c->SetEnabled(on);
}

// The answer is left in the button's own caption: "Yes" when the type in Edit61 is already in
// ListBox4, otherwise "No".
void TOptions_editor::Button29Click(QObject*) {
    Button29->SetCaption(associations::IsListedUserType(Edit61->Text(), ListBox4->Items().ToStringList()) ? QStringLiteral("Yes")
                                                                                                           : QStringLiteral("No"));
}

// Adds the typed extension as a user type. All refusals return before the registry is touched;
// only an accepted type reaches the registration at the end.
void TOptions_editor::Button26Click(QObject*) {
    const bool front = host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0;
    const auto inform = [&](const char* key, const char* builtIn) {
        vcl::MessageBox(languageText("Security", key, builtIn), confirmCaption(), vcl::MB_OK | vcl::MB_ICONINFORMATION, front);
    };
    const char* kEnter = "Вам необходимо ввести формат файла. Пример [txt] - без скобок соответственно.";
    if (Edit60->Text().isEmpty()) return inform("44", kEnter);
    // The question is handed over as a callback, so the check decides whether it is asked at all.
    // Only Yes counts as consent; closing the box is a refusal.
    const associations::UserTypeCheck check = associations::CheckUserTypeToAdd(
        Edit60->Text(), ListBox4->Items().ToStringList(), host_.ProtectionLines(), [&] {
            return vcl::MessageBox(languageText("Security", "61",
                                                "Такой тип файла редактор неподдерживает! Все ровно продолжить его присвоение "
                                                "редактору (нерекомендуется)?"),
                                   languageText("Security", "50", "Предупреждение"),
                                   vcl::MB_YESNO | vcl::MB_ICONWARNING, front) == vcl::IDYES;
        });
    // From here on the extension counts as the check returned it, not as it was typed. Both fields
    // are set before the refusal is looked at, and Edit61 before the click, because Button29Click
    // reads it.
    Edit60->SetText(check.extension);
    Edit61->SetText(check.extension);
    Button29->Click();
    switch (check.refusal) {
    case associations::UserTypeRefusal::None:
        break;
    case associations::UserTypeRefusal::Empty:
        return inform("44", kEnter);
    case associations::UserTypeRefusal::Duplicate:
        return inform("46", "Такой тип файла уже существует!");
    case associations::UserTypeRefusal::ProtectedDeclined:
        return;
    case associations::UserTypeRefusal::HandledByProgram:
        vcl::MessageBox(languageText("Security", "62", "Такой тип файла редактор уже поддерживает (по умолчанию)."),
                        languageText("Security", "50", "Предупреждение"), vcl::MB_OK | vcl::MB_ICONWARNING, front);
        return;
    case associations::UserTypeRefusal::Builtin:
        return inform("34", "Этот формат нельзя применять для пользательского ввода. Воспользуйтесь другой функцией для "
                            "добавления этого формата.");
    }
    // The controls are disabled before the guard exists, and the guard's block ends before the
    // icons are refreshed, so they are usable again by then, or as soon as a write raises.
    setFileTypeControlsEnabled(false);
    {
        const EnableAgain again{[this] { setFileTypeControlsEnabled(true); }};
        // Types are numbered from 1, so with three listed the new one gets number 4. The
        // registration runs before Add, so a failed one leaves no row in the list.
        ListBox4->Items().Add(associations::RegisterUserType(ListBox4->Items().Count() + 1, check.extension));
        Button28->Click();
    }
    associations::RefreshShellIcons();
}

void TOptions_editor::Button28Click(QObject*) {
    associations::WriteUserTypeProgId(associations::MakeRegistrationTexts(
        host_.Value(QStringLiteral("RussianUI")) == 1, win::ProgramFolder(), QCoreApplication::applicationFilePath()));
}

void TOptions_editor::Button27Click(QObject*) {
    // The index is negative while nothing is selected.
    const int row = ListBox4->ItemIndex();
    if (row < 0) {
        vcl::MessageBox(languageText("Security", "45", "Вам необходимо выбрать тип файла из списка!"), confirmCaption(),
                        vcl::MB_OK | vcl::MB_ICONINFORMATION, host_.Value(QStringLiteral("OptPorametrBringToFront")) != 0);
        return;
    }
    setFileTypeControlsEnabled(false);
    // List rows count from 0 and registered types from 1: the first row removes type 1. The
    // controls stay disabled after this method returns, until Timer8Timer sees the removal end or
    // fail.
    userTypeRemoval_.Start(row + 1);
    Timer8->SetEnabled(true);
}

// Carries the removal one step further. Both ways of ending stop the timer, read the list again
// and enable the controls; a failure is then passed on. Without stopping the timer first, a failed
// removal would be tried again on the next tick.
void TOptions_editor::Timer8Timer(QObject*) {
    bool more = false;
    try {
        more = userTypeRemoval_.Tick();
    } catch (...) {
        // The loop has ended; the list shows what the registry now holds.
        Timer8->SetEnabled(false);
        Button25->Click();
        setFileTypeControlsEnabled(true);
        throw;
    }
    if (!more) {
        Timer8->SetEnabled(false);
        Button25->Click();
        setFileTypeControlsEnabled(true);
    }
    // Reached after every tick that did not raise, not just the last one.
    associations::RefreshShellIcons();
}

void TOptions_editor::Button19Click(QObject*) {
    associations::StartRemovalTool();
    // Leads through Button6 and Button23 to a new reading of all seven built-in rows.
    Button6->Click();
}
