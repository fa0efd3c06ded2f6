/*
 * Builds the HTML page wizard in code and writes the page its fields describe. The constructor
 * creates controls and handlers in buildWindow, sets the form events and then calls Create();
 * FormCreate finds the default folder, applies theme and captions and presets the file name.
 * PageFields gathers the controls into one record for the page writer. The handlers share two
 * pieces of state: Done separates a saved page from a cancel at closing, and ColorDialogColor
 * carries a chosen colour from a row's button to its preview. Colour rows are numbered 1 to 5 and
 * stored at index row - 1.
 */
#include "Web.h"

#include "web/LibraryFiles.h"
#include "web/WebColors.h"
#include "win/IniFile.h"
#include "win/Registry.h"
#include "vcl/Dialogs.h"

#include <QColorDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace vaskel {
namespace {

// Section of the language texts. The options file uses its own section "WAB" for the hand-over to
// the host, so the two spellings are not interchangeable.
const QString kSection = QStringLiteral("Wab");
const QString kDefaultPageName = QStringLiteral("NewHtmlFile.html");

// The layout makes the given widgets children of the new row, and the row itself has no parent
// until the caller puts it into a layout. Zero margins keep it flush with fields that stand alone
// in a grid cell.
QWidget* Row(std::initializer_list<QWidget*> widgets) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QWidget* w : widgets) layout->addWidget(w);
    return row;
}

// Without a line edit the user can only pick list entries, so no free text reaches the page
// through these boxes. A control whose widget is no QComboBox is left as it is.
void MakePickOnly(vcl::TComboBox* box) {
    if (auto* w = qobject_cast<QComboBox*>(box->Widget())) w->setEditable(false);
}

} // namespace

TWeb::TWeb() : TLibraryForm(QStringLiteral("Web")) {
    buildWindow();
    OnCreate = [this](QObject*) { FormCreate(); };
    OnCloseQuery = [this](QObject*, bool& canClose) {
        // Any closing that is not "Готово" is a cancel; it is never refused.
        if (!Done) Button2Click();
        canClose = true;
    };
    Create();
}

// Called here, while the members that the form's handlers use still exist.
TWeb::~TWeb() { Destroy(); }

void TWeb::buildWindow() {
    SetCaption(QStringLiteral("Мастер html - файла"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint);

    Namehtml = new vcl::TEdit(this, QStringLiteral("Namehtml"), true);
    TeButton1 = new vcl::TButton(this, QStringLiteral("TeButton1"), true);
    TeButton1->SetCaption(QStringLiteral("..."));
    Title = new vcl::TEdit(this, QStringLiteral("Title"), true);
    Kluch = new vcl::TEdit(this, QStringLiteral("Kluch"), true);
    Opisanie = new vcl::TEdit(this, QStringLiteral("Opisanie"), true);
    ComboBox1 = new vcl::TComboBox(this, QStringLiteral("ComboBox1"), true);
    SeSkinComboBox3 = new vcl::TComboBox(this, QStringLiteral("SeSkinComboBox3"), true);
    SeSkinComboBox1 = new vcl::TComboBox(this, QStringLiteral("SeSkinComboBox1"), true);
    for (vcl::TComboBox* box : {ComboBox1, SeSkinComboBox3, SeSkinComboBox1}) MakePickOnly(box);
    ComboBox1->Items().Assign(web::DocumentTypes());
    // This default is a position and depends on the order of DocumentTypes(), as the 0 for the
    // language does; the character set below is looked up by name and survives a reordering of its
    // list.
    ComboBox1->SetItemIndex(web::kDefaultDocumentType);
    SeSkinComboBox3->Items().Assign(web::LanguageCodes());
    SeSkinComboBox3->SetItemIndex(0);
    SeSkinComboBox1->Items().Assign(web::CharacterSets());
    SeSkinComboBox1->SetItemIndex(SeSkinComboBox1->Items().IndexOf(QLatin1String(web::kDefaultCharacterSet)));

    SeSkinCheckBox1 = new vcl::TCheckBox(this, QStringLiteral("SeSkinCheckBox1"), true);
    // Pointers to the members let one loop fill the ten named fields: i = 0 creates "SeSkinEdit1"
    // and "SeSkinButton1" and stores them in the members of the same names.
    vcl::TEdit** edits[] = {&SeSkinEdit1, &SeSkinEdit2, &SeSkinEdit3, &SeSkinEdit4, &SeSkinEdit5};
    vcl::TButton** buttons[] = {&SeSkinButton1, &SeSkinButton2, &SeSkinButton3, &SeSkinButton4, &SeSkinButton5};
    for (int i = 0; i < 5; ++i) {
        *edits[i] = new vcl::TEdit(this, QStringLiteral("SeSkinEdit%1").arg(i + 1), true);
        *buttons[i] = new vcl::TButton(this, QStringLiteral("SeSkinButton%1").arg(i + 1), true);
        (*buttons[i])->SetCaption(QStringLiteral("..."));
        (*buttons[i])->Widget()->setFixedWidth(28);
    }
    PreviewPanel = new vcl::TPanel(this, QStringLiteral("PreviewPanel"), true);
    LinkLabel = new vcl::TLabel(this, QStringLiteral("LinkLabel"), true);
    VisitedLabel = new vcl::TLabel(this, QStringLiteral("VisitedLabel"), true);
    ActiveLabel = new vcl::TLabel(this, QStringLiteral("ActiveLabel"), true);
    BodyTextLabel = new vcl::TLabel(this, QStringLiteral("BodyTextLabel"), true);
    // Copies the pointers, so it has to come after all these controls are created. The position
    // fixes the row number used everywhere else: index 1 is row 2, the background, whose preview
    // is the panel and not a label.
    rows_ = {{{SeSkinEdit1, SeSkinButton1, BodyTextLabel},
              {SeSkinEdit2, SeSkinButton2, PreviewPanel},
              {SeSkinEdit3, SeSkinButton3, LinkLabel},
              {SeSkinEdit4, SeSkinButton4, VisitedLabel},
              {SeSkinEdit5, SeSkinButton5, ActiveLabel}}};
    // In row order: text, background, link, visited link, active link. The rows' change handlers
    // are attached further down, so the preview colours are set directly here.
    const char* defaults[] = {"#000000", "#FFFFFF", "#0000FF", "#7F007F", "#FF0000"};
    for (int i = 0; i < 5; ++i) {
        rows_[i].field->SetText(QLatin1String(defaults[i]));
        setPreviewColor(i + 1, vcl::ColorToQColor(web::HexColorToColor(QLatin1String(defaults[i]))));
    }

    Button1 = new vcl::TButton(this, QStringLiteral("Button1"), true);
    Button2 = new vcl::TButton(this, QStringLiteral("Button2"), true);
    Button3 = new vcl::TButton(this, QStringLiteral("Button3"));

    // Captions that the language texts replace, with their keys.
    auto caption = [this](const char* key) {
        // The label gets no text yet. readConfiguration finds it by this key in its own table, so
        // a key added here needs an entry there too, or the label stays blank.
        auto* label = new vcl::TLabel(this, QString(), true);
        captions_.append({label, QLatin1String(key)});
        return label->Widget();
    };

    auto* style = new QWidget;
    auto* sg = new QGridLayout(style);
    sg->addWidget(caption("Filenamew"), 0, 0);
    sg->addWidget(Row({Namehtml->Widget(), TeButton1->Widget()}), 0, 1);
    TeButton1->Widget()->setFixedWidth(28);
    sg->addWidget(caption("Zagol"), 1, 0);
    sg->addWidget(Title->Widget(), 1, 1);
    sg->addWidget(caption("Kluch"), 2, 0);
    sg->addWidget(Kluch->Widget(), 2, 1);
    sg->addWidget(caption("Opis"), 3, 0);
    sg->addWidget(Opisanie->Widget(), 3, 1);
    sg->addWidget(caption("Doctype"), 4, 0);
    sg->addWidget(Row({ComboBox1->Widget(), SeSkinComboBox3->Widget()}), 4, 1);
    sg->addWidget(caption("kodstr"), 5, 0);
    sg->addWidget(SeSkinComboBox1->Widget(), 5, 1);
    sg->setRowStretch(6, 1);

    auto* colours = new QWidget;
    auto* cg = new QGridLayout(colours);
    cg->addWidget(caption("Typecolour"), 0, 0);
    cg->addWidget(caption("Codecolour"), 0, 1, 1, 2);
    cg->addWidget(caption("review"), 0, 3);
    const struct {
        int field;
        const char* key;
    } order[] = {{3, "Colourlink"}, {4, "Colourvisitedlink"}, {5, "Colouractivelink"}, {1, "Primarycolourtext"},
                 {2, "Colourbackground"}};
    // The rows appear in another order than they are numbered. For r = 0 the entry names field 3,
    // so rows_[2], the link colour, lands in grid row 1 below the headings.
    for (int r = 0; r < 5; ++r) {
        cg->addWidget(caption(order[r].key), r + 1, 0);
        cg->addWidget(rows_[order[r].field - 1].field->Widget(), r + 1, 1);
        cg->addWidget(rows_[order[r].field - 1].button->Widget(), r + 1, 2);
    }
    auto* preview = new QVBoxLayout(PreviewPanel->Widget());
    for (vcl::TLabel* l : {LinkLabel, VisitedLabel, ActiveLabel, BodyTextLabel}) preview->addWidget(l->Widget());
    // Without this the panel would not paint the Window colour that setPreviewColor gives it, and
    // the background row would have no visible preview.
    PreviewPanel->Widget()->setAutoFillBackground(true);
    PreviewPanel->Widget()->setMinimumWidth(120);
    // Spans the five grid rows of the colour fields, beside them in column 3.
    cg->addWidget(PreviewPanel->Widget(), 1, 3, 5, 1);
    cg->addWidget(SeSkinCheckBox1->Widget(), 6, 0, 1, 4);
    cg->setRowStretch(7, 1);

    pages_ = new QTabWidget;
    pages_->addTab(style, QString());
    pages_->addTab(colours, QString());

    auto* central = new QWidget;
    auto* v = new QVBoxLayout(central);
    v->addWidget(pages_);
    v->addWidget(Row({new QWidget, Button1->Widget(), Button2->Widget()}));
    // Item 1 is the button row, since the pages were added first; a widget inserted before it
    // would shift the index. The cast holds because Row builds a QHBoxLayout. The stretch goes to
    // the empty widget at the front, which pushes both buttons to the right.
    static_cast<QHBoxLayout*>(v->itemAt(1)->widget()->layout())->setStretch(0, 1);
    setCentralWidget(central);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFixedSize(491, 315);

    // Standard colours at first: the rows stay disabled until the box is unticked.
    SeSkinCheckBox1->SetChecked(true);
    // The box's click handler is not attached yet, so the rows are brought into line with the
    // ticked box by hand.
    for (const ColourRow& row : rows_) {
        row.field->SetEnabled(false);
        row.button->SetEnabled(false);
    }

    // All four fields share one handler, though it looks at the file name alone.
    Namehtml->OnChange = Title->OnChange = Kluch->OnChange = Opisanie->OnChange = [this](QObject*) { NamehtmlChange(); };
    TeButton1->OnClick = [this](QObject*) { TeButton1Click(); };
    Button1->OnClick = [this](QObject*) { Button1Click(); };
    Button2->OnClick = [this](QObject*) { Button2Click(); };
    Button3->OnClick = [this](QObject*) { Button3Click(); };
    SeSkinCheckBox1->OnClick = [this](QObject*) { SeSkinCheckBox1Click(); };
    for (int i = 0; i < 5; ++i) {
        // A copy made in each pass, captured by value: the handlers run long after the loop
        // variable is gone.
        const int row = i + 1;
        rows_[i].button->OnClick = [this, row](QObject*) { ColourButtonClick(row); };
        rows_[i].field->OnChange = [this, row](QObject*) { ColourFieldChange(row); };
        rows_[i].preview->OnClick = [this, row](QObject*) { PreviewClick(row); };
        rows_[i].preview->ClickOnLeftRelease();
    }

    ExecuteSaveDialog = [this](QString& fileName) {
        const QString chosen = QFileDialog::getSaveFileName(
            this, QString(), fileName, QStringLiteral("HTML (.html) (*.html);;HTM (.htm) (*.htm);;All (*)"), nullptr,
            QFileDialog::DontConfirmOverwrite);
        // A cancelled dialog gives an empty name; fileName then keeps its preset and the caller
        // changes nothing.
        if (chosen.isEmpty()) return false;
        fileName = chosen;
        return true;
    };
    ExecuteColorDialog = [this](vcl::TColor& color) {
        QColorDialog dialog(vcl::ColorToQColor(color), this);
        if (dialog.exec() == QDialog::Accepted) color = vcl::QColorToColor(dialog.selectedColor());
    };
}

// The order matters: Button3 supplies the folder for the default file name, and
// ReadConfigurationEnd supplies the theme values used by the lines after it.
void TWeb::FormCreate() {
    Done = false;
    Button1->SetEnabled(true);
    Button3->Click();
    ReadConfigurationEnd();
    // A theme or skin that cannot be had leaves the wizard in its plain look.
    TeThemeEngine1.AddWindow(this);
    try {
        TeThemeEngine1.SetThemeBuilding(themeBuilding_);
    } catch (const theme::SkinFileError&) {
    }
    // The skin file is a fallback, tried when the engine has no built-in theme and the options
    // name a file.
    if (TeThemeEngine1.ThemeBuilding() == theme::kNoTheme && !certificate_.isEmpty()) {
        try {
            TeThemeEngine1.SetThemeFile(certificate_);
        } catch (const theme::SkinFileError&) {
        }
    }
    readConfiguration();
    // The two parts are joined as they are, so the stored folder has to end with a separator:
    // "/pages/" gives "/pages/NewHtmlFile.html". With an empty folder the bare name remains, which
    // is relative to the working folder.
    Namehtml->SetText(DirOrvik2 + kDefaultPageName);
    TeThemeEngine1.SetDeltaHue(deltaHue_);
}

// Only stores the values; FormCreate applies them. The defaults for missing keys mean no theme, no
// skin file and no hue shift.
void TWeb::ReadConfigurationEnd() {
    const win::TIniFile ini(web::OptionsFilePath());
    const QString chick = QStringLiteral("Chick");
    themeBuilding_ = ini.ReadString(chick, QStringLiteral("ThemeBuilding"), theme::kNoTheme);
    certificate_ = ini.ReadString(chick, QStringLiteral("Certificate"), QString());
    deltaHue_ = ini.ReadInteger(chick, QStringLiteral("DeltaHue"), 0);
}

void TWeb::readConfiguration() {
    const web::TLanguageTexts texts;
    // Looks a key up in the language texts, with the built-in Russian wording as the default. The
    // literals are UTF-8 and are converted explicitly.
    auto text = [&](const char* key, const char* builtIn) {
        return texts.Text(kSection, QLatin1String(key), QString::fromUtf8(builtIn));
    };
    SetCaption(text("foreman", "Мастер html - файла"));
    static const struct {
        const char* key;
        const char* builtIn;
    } labels[] = {{"Filenamew", "Имя файла:"},
                  {"Zagol", "Заголовок:"},
                  {"Kluch", "Ключевые слова:"},
                  {"Opis", "Описание:"},
                  {"Doctype", "Вставить DOCTYPE:"},
                  {"kodstr", "Указать кодовую стр."},
                  {"review", "Обзор"},
                  {"Typecolour", "Тип цвета"},
                  {"Codecolour", "Код цвета"},
                  {"Colourlink", "Цвет ссылки"},
                  {"Colourvisitedlink", "Цвет посещенной ссылки"},
                  {"Colouractivelink", "Цвет активной ссылки"},
                  {"Primarycolourtext", "Основной цвет текста"},
                  {"Colourbackground", "Цвет фона"}};
    // Matches the keyed labels from buildWindow against the table, so the two lists may differ in
    // order.
    for (const auto& [label, key] : captions_) {
        for (const auto& l : labels)
            if (key == QLatin1String(l.key)) label->SetCaption(text(l.key, l.builtIn));
    }
    // The indexes follow the order of the addTab calls in buildWindow.
    pages_->setTabText(0, text("Styledoc", "Стиль документа"));
    pages_->setTabText(1, text("Color1", "Цвета"));
    Button1->SetCaption(text("redy", "Готово"));
    Button2->SetCaption(text("cancel", "Отмена"));
    LinkLabel->SetCaption(text("links2", "Ссылки"));
    VisitedLabel->SetCaption(text("Visited", "Посещенная"));
    ActiveLabel->SetCaption(text("Active", "Активная"));
    BodyTextLabel->SetCaption(text("bodytext", "Основной текст"));
    PreviewPanel->SetHint(text("Aslooks", "Как выглядит"));
    const QString change = text("Changecolour", "Смена цвета");
    for (const ColourRow& row : rows_) row.button->SetHint(change);
    SeSkinCheckBox1->SetCaption(text("Standardcolours", "Стандартные цвета"));
}

void TWeb::Button3Click() {
    win::TRegistry reg;
    reg.RootKey = win::HKEY::CurrentUser;
    // Cleared first, so that a key that cannot be opened leaves an empty folder and not the value
    // of an earlier read.
    DirOrvik2.clear();
    if (reg.OpenKey(QStringLiteral("Software\\Orvik.1"), true)) DirOrvik2 = reg.ReadString(QStringLiteral("DirOrvik2"));
    reg.CloseKey();
}

// Hands the texts over as they stand in the controls. The colour fields are filled in even when
// standard colours are ticked; the flag goes along with them.
web::WebPageFields TWeb::PageFields() const {
    web::WebPageFields f;
    f.title = Title->Text();
    f.keywords = Kluch->Text();
    f.description = Opisanie->Text();
    f.documentType = ComboBox1->Text();
    f.language = SeSkinComboBox3->Text();
    f.characterSet = SeSkinComboBox1->Text();
    f.standardColours = SeSkinCheckBox1->Checked();
    f.textColour = SeSkinEdit1->Text();
    f.backgroundColour = SeSkinEdit2->Text();
    f.linkColour = SeSkinEdit3->Text();
    f.visitedLinkColour = SeSkinEdit4->Text();
    f.activeLinkColour = SeSkinEdit5->Text();
    return f;
}

void TWeb::Button1Click() {
    // The save dialog does not confirm a replacement, since nothing is written there: the
    // question comes here, where the page would replace the file.
    const QFileInfo target(Namehtml->Text());
    // Any answer but Yes returns before something is written: the file, the options and the open
    // window stay as they were.
    if (target.exists()) {
        // The %1 takes the full path of the file, so a translated text has to contain it as well.
        const QString question = web::TLanguageTexts().Text(
            kSection, QStringLiteral("Replacefile"), QStringLiteral("Файл %1 уже существует.\nЗаменить его?"));
        if (vcl::MessageDlg(question.arg(target.absoluteFilePath()), Caption(), vcl::mtConfirmation, vcl::MB_YESNO) !=
            vcl::IDYES)
            return;
    }
    // A page that cannot be written raises here: no hand-over, the window stays open.
    web::WriteWebPage(Namehtml->Text(), web::WebPageBytes(PageFields()));
    // Must be set before Close(): OnCloseQuery would otherwise treat the closing as a cancel and
    // replace the page name in the options with "No".
    Done = true;
    win::TIniFile(web::OptionsFilePath()).WriteString(QStringLiteral("WAB"), QStringLiteral("WabName"), Namehtml->Text());
    Close();
}

// Writes "No" in place of a file name, so that a name left by an earlier run is not taken for a
// new page. Closing the window by other means also comes through here, from OnCloseQuery.
void TWeb::Button2Click() {
    win::TIniFile(web::OptionsFilePath()).WriteString(QStringLiteral("WAB"), QStringLiteral("WabName"), QStringLiteral("No"));
    Close();
}

void TWeb::TeButton1Click() {
    QString fileName = Namehtml->Text();
    // Only the name changes here; the page is written by Button1Click. The first test guards
    // against an empty function, whose call would throw.
    if (ExecuteSaveDialog && ExecuteSaveDialog(fileName)) Namehtml->SetText(fileName);
}

// Without a file name there is nothing to write to, so the finishing button is off while the field
// is empty.
void TWeb::NamehtmlChange() { Button1->SetEnabled(!Namehtml->Text().isEmpty()); }

// Ticked means standard colours, hence the negation. The fields keep their texts while disabled,
// so unticking brings the earlier colours back.
void TWeb::SeSkinCheckBox1Click() {
    const bool enabled = !SeSkinCheckBox1->Checked();
    for (const ColourRow& row : rows_) {
        row.field->SetEnabled(enabled);
        row.button->SetEnabled(enabled);
    }
}

// The field's present colour is the dialog's preset and also the result if the dialog is
// cancelled. ColorDialogColor has to be final before SetText, because the change handler of the
// field takes the preview colour from it. If row 3 holds blue and red is chosen, the field gets
// the text for red and the link label turns red.
void TWeb::ColourButtonClick(int row) {
    ColourRow& r = rows_[row - 1];
    ColorDialogColor = web::HexColorToColor(r.field->Text());
    if (ExecuteColorDialog) ExecuteColorDialog(ColorDialogColor);
    r.field->SetText(web::ColorToHexText(ColorDialogColor));
}

// Uses the colour that ColourButtonClick left in ColorDialogColor, not the text of the field.
void TWeb::ColourFieldChange(int row) { setPreviewColor(row, vcl::ColorToQColor(ColorDialogColor)); }

// Clicking a sample acts like clicking its row's button, and does nothing while standard colours
// keep that button disabled.
void TWeb::PreviewClick(int row) {
    if (rows_[row - 1].button->Enabled()) rows_[row - 1].button->Click();
}

// The checked access throws std::out_of_range for a row outside 1 to 5; setPreviewColor below uses
// unchecked indexes and relies on its callers for a valid row.
QColor TWeb::PreviewColor(int row) const { return previewColors_.at(row - 1); }

void TWeb::setPreviewColor(int row, const QColor& color) {
    previewColors_[row - 1] = color;
    QWidget* w = rows_[row - 1].preview->Widget();
    // Works on a copy of the widget's palette, so its other colours stay. Row 2 is the panel and
    // changes its background; the remaining rows are labels and change their text colour.
    QPalette p = w->palette();
    p.setColor(row == 2 ? QPalette::Window : QPalette::WindowText, color);
    w->setPalette(p);
}

} // namespace vaskel
