/*
 * Builds a fixed-size window that shows, for six document formats, whether an installed text
 * converter can open them. The constructor creates the widgets, copies the stored converter
 * indexes to the main window's values, then clicks hidden buttons whose handlers build the
 * converter list, search it and show the outcome. The members list_ and found_ carry the data
 * between these steps, so the list must exist before the search, and the search must run before
 * the marks are set. Captions come from the language file, with built-in texts as defaults.
 */
#include "ConverterInfoDialog.h"

#include "OfficeConverters.h"
#include "win/IniFile.h"
#include "win/Paths.h"
#include "win/Shell.h"

#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

// BlueTick is the "missing" mark of row 3 alone; the other rows use Cross for that, and Warning
// belongs to the header.
enum class Mark { Cross, GreenTick, BlueTick, Warning };

// Draws the mark as strokes placed at fractions of the size, so the same code serves the 48-pixel
// header picture and the 16-pixel row marks.
QPixmap markPicture(Mark mark, int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // Floating point keeps the divisions below from truncating: at size 16 the pen width s / 6 is
    // about 2.67, not 2.
    const qreal s = size;
    if (mark == Mark::Warning) {
        QPainterPath diamond;
        diamond.moveTo(s / 2, 1);
        diamond.lineTo(s - 1, s / 2);
        diamond.lineTo(s / 2, s - 1);
        diamond.lineTo(1, s / 2);
        diamond.closeSubpath();
        p.fillPath(diamond, QColor(0xF0, 0x8C, 0x00));
        p.setPen(QPen(Qt::white, s / 10, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(s / 2, s * 0.28), QPointF(s / 2, s * 0.58));
        // A point drawn with a round-capped pen comes out as a dot of the pen's width, which makes
        // the foot of the exclamation mark.
        p.drawPoint(QPointF(s / 2, s * 0.72));
        return pixmap;
    }
    const QColor colour = mark == Mark::Cross ? QColor(0xD0, 0x10, 0x10)
                          : mark == Mark::GreenTick ? QColor(0x10, 0xA0, 0x30) : QColor(0x20, 0x50, 0xD0);
    p.setPen(QPen(colour, s / 6, Qt::SolidLine, Qt::RoundCap));
    if (mark == Mark::Cross) {
        p.drawLine(QPointF(s * 0.2, s * 0.2), QPointF(s * 0.8, s * 0.8));
        p.drawLine(QPointF(s * 0.8, s * 0.2), QPointF(s * 0.2, s * 0.8));
    } else {
        // At size 16 the tick runs from (2.4, 8.8) down to (6.4, 12.8), then up to (13.6, 3.2).
        p.drawLine(QPointF(s * 0.15, s * 0.55), QPointF(s * 0.4, s * 0.8));
        p.drawLine(QPointF(s * 0.4, s * 0.8), QPointF(s * 0.85, s * 0.2));
    }
    return pixmap;
}

} // namespace

// builtIn is the default for a key the language file lacks. It is decoded as UTF-8 because several
// of these literals are Cyrillic, while section and key names are plain ASCII.
QString TForm4::text(const char* section, const char* key, const char* builtIn) const {
    return win::TIniFile(languageFile_).ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(builtIn));
}

TForm4::TForm4(QWidget* owner, const QString& languageFile) : vcl::TForm(owner, QStringLiteral("Form4")), languageFile_(languageFile) {
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetPosition(vcl::poDesktopCenter);
    auto* client = new QWidget(this);
    setCentralWidget(client);
    setFixedSize(476, 266);

    auto* header = new QFrame(client);
    header->setGeometry(0, 0, 476, 76);
    header->setStyleSheet(QStringLiteral("background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #9db9e0, stop:1 white);"));
    auto* picture = new QLabel(header);
    picture->setGeometry(8, 14, 48, 48);
    picture->setPixmap(markPicture(Mark::Warning, 48));
    // The header's style sheet has no selector, so it also applies to its child widgets; without
    // this line the picture would paint a gradient of its own.
    picture->setStyleSheet(QStringLiteral("background: transparent;"));
    Label7 = new QLabel(header);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setGeometry(62, 6, 409, 65);
    Label7->setWordWrap(true);
    Label7->setStyleSheet(QStringLiteral("background: transparent;"));

    for (int row = 0; row < kRows; ++row) {
        // Rows are 24 pixels apart: row 0 starts at 88 and row 5 at 208, so the last label ends at
        // 226, above the buttons at 234.
        const int top = 88 + 24 * row;
        auto* label = new QLabel(client);
        label->setObjectName(QStringLiteral("Label%1").arg(row + 1));
        label->setGeometry(8, top, 433, 18);  // the dots run up to the mark column
        Rows[row] = label;
        // Both marks of a row lie on the same spot and are told apart by index: even means
        // missing, odd means available. Row 3 thus owns Images[6] and Images[7], named Image7 and
        // Image8.
        for (int k = 0; k < 2; ++k) {
            auto* image = new QLabel(client);
            image->setObjectName(QStringLiteral("Image%1").arg(2 * row + k + 1));
            image->setGeometry(448, top, 16, 16);
            const Mark missing = row == 3 ? Mark::BlueTick : Mark::Cross;
            image->setPixmap(markPicture(k == 0 ? missing : Mark::GreenTick, 16));
            // The window starts with the missing marks showing, which agrees with found_ being all
            // false until the first search.
            image->setVisible(k == 0);
            Images[2 * row + k] = image;
        }
    }

    // Reparents the button's widget to the client area, so that left and the fixed top of 234
    // count from the client's corner.
    const auto button = [&](vcl::TButton*& b, const char* name, int left, int width) {
        b = new vcl::TButton(this, QString::fromLatin1(name), true);
        b->Widget()->setParent(client);
        b->Widget()->setGeometry(left, 234, width, 25);
    };
    button(tefxButton3, "tefxButton3", 476 / 2 - 130, 120);
    // Comes to 395, which leaves a margin of 8 pixels at the right edge.
    button(tefxButton2, "tefxButton2", 476 - 73 - 8, 73);
    tefxButton3->OnClick = [this](QObject*) { Button3Click(); };
    tefxButton2->OnClick = [this](QObject*) { Close(); };

    // Hidden buttons whose clicks run the routines.
    Button1 = new vcl::TButton(this, QStringLiteral("Button1"));
    Button2 = new vcl::TButton(this, QStringLiteral("Button2"));
    Button3 = new vcl::TButton(this, QStringLiteral("Button3"));
    Button4 = new vcl::TButton(this, QStringLiteral("Button4"));
    Button1->OnClick = [this](QObject*) { Button1Click(); };
    Button2->OnClick = [this](QObject*) { Button2Click(); };
    Button3->OnClick = [this](QObject*) { Button3Click(); };
    Button4->OnClick = [this](QObject*) { Button4Click(); };

    // The panel spans x 53 to 422 and y 84 to 201, so it lies over the upper rows' texts but
    // leaves the mark column at 448 visible.
    Warning_panel_tupe = new vcl::TPanel(this, QStringLiteral("Warning_panel_tupe"), true);
    QWidget* panel = Warning_panel_tupe->Widget();
    panel->setParent(client);
    panel->setGeometry((476 - 369) / 2, 84, 369, 117);
    if (auto* frame = qobject_cast<QFrame*>(panel)) frame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    panel->setAutoFillBackground(true);
    panel->setStyleSheet(QStringLiteral("background: white;"));
    Label21 = new QLabel(panel);
    Label21->setObjectName(QStringLiteral("Label21"));
    Label21->setGeometry(8, 6, 353, 48);
    Label21->setWordWrap(true);
    QFont bold = Label21->font();
    bold.setBold(true);
    Label21->setFont(bold);
    auto* line = new QFrame(panel);
    line->setGeometry(8, 56, 353, 2);
    line->setFrameStyle(QFrame::HLine | QFrame::Sunken);
    AHMCommandLabel14 = new QLabel(panel);
    AHMCommandLabel14->setObjectName(QStringLiteral("AHMCommandLabel14"));
    AHMCommandLabel14->setGeometry(8, 60, 353, 32);
    AHMCommandLabel14->setWordWrap(true);
    AHMCommandLabel10 = new QLabel(panel);
    AHMCommandLabel10->setObjectName(QStringLiteral("AHMCommandLabel10"));
    AHMCommandLabel10->setGeometry(200, 94, 161, 18);
    AHMCommandLabel10->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel* link : {AHMCommandLabel14, AHMCommandLabel10}) {
        // The captions are set later as HTML anchors; linkActivated is emitted for such links, not
        // for clicks on plain text.
        link->setTextFormat(Qt::RichText);
        link->setCursor(Qt::PointingHandCursor);
    }
    // The converter pack's installer, when it is delivered beside the program.
    connect(AHMCommandLabel14, &QLabel::linkActivated, this, [] {
        // The link's own target is not used: the path is resolved here at each click, and nothing
        // happens when no file exists there.
        const QString installer = win::ResolveProgramPath(QStringLiteral("oconvpck.exe"));
        if (QFileInfo::exists(installer)) win::Shell().OpenDocument(installer);
    });
    connect(AHMCommandLabel10, &QLabel::linkActivated, this,
            [this] { vcl::Dispatch(this, [this] { AHMCommandLabel10Click(); }); });
    // Must come before the clicks below, because they may show the panel; hiding it afterwards
    // would remove the warning just raised.
    Warning_panel_tupe->SetVisible(false);

    // Creation: the indexes, the list, the re-check, then the texts.
    documents::StoreConverterIndexes(documents::ReadConverterIndexes());
    Button1->Click();
    // Starts a chain: Button3 searches and clicks Button2, which sets the marks and clicks Button4
    // when row 3 has no match.
    Button3->Click();
    // One run of dots serves all rows, since a label cuts off what does not fit its 433 pixels.
    const QString dots(192, QLatin1Char('.'));
    const QString type = text("spelling", "88", "Тип");
    // The order must match the indexes of found_. The nullptr at row 3 marks the row whose text
    // comes whole from key 89 instead of being the type word plus a name.
    static const char* const kinds[kRows] = {" Word 97 - 2003", " Word 6.0/Word 95", " Windows Write (*.wri)", nullptr,
                                             " Word 2007 (*.docx)", " Word 2007 (*.docm)"};
    for (int row = 0; row < kRows; ++row) {
        const QString start = kinds[row] ? type + QString::fromLatin1(kinds[row])
                                         : text("spelling", "89", "Открытие любого формата") + QLatin1Char(' ');
        Rows[row]->setText(start + dots);
    }
    tefxButton2->SetCaption(text("Menu", "42", "Exit"));
    tefxButton3->SetCaption(text("spelling", "90", "Перепроверить"));
    SetCaption(text("spelling", "91", "Информация по декодированию форматов"));
}

// Called here because this class's members are still alive; by the time the base destructor runs
// they are gone.
TForm4::~TForm4() { Destroy(); }

// An empty filter text gives a list of one empty line rather than no lines; the searches then find
// nothing and every row counts as missing.
void TForm4::Button1Click() { list_ = documents::BuildConverterList(documents::ImportFilterText()); }

// Rebuilds the list, turns each search result into a flag and passes on to the display. The
// subscripts are row numbers, so they must stay in step with the row texts set in the constructor.
void TForm4::Button3Click() {
    Button1Click();
    using documents::FirstLineContaining;
    using documents::LastLineContaining;
    found_[4] = FirstLineContaining(list_, QStringLiteral("*.docx")) >= 0;
    found_[5] = FirstLineContaining(list_, QStringLiteral("*.docm")) >= 0;
    found_[3] = FirstLineContaining(list_, QStringLiteral("*.*")) >= 0;
    found_[2] = FirstLineContaining(list_, QStringLiteral("*.wri")) >= 0;
    // "*.doc" is also part of "*.docx" and "*.docm", so the mask alone would not do; the line must
    // contain "word 97" as well.
    found_[0] = LastLineContaining(list_, QStringLiteral("*.doc"), QStringLiteral("word 97")) >= 0;
    found_[1] = LastLineContaining(list_, QStringLiteral("*.doc"), QStringLiteral("word 6")) >= 0;
    Button2->Click();
}

// Shows one mark of each pair according to found_. If row 2 was found, Images[4] is hidden and
// Images[5] shown.
void TForm4::Button2Click() {
    bool allFound = true;
    for (int row = 0; row < kRows; ++row) {
        Images[2 * row]->setVisible(!found_[row]);
        Images[2 * row + 1]->setVisible(found_[row]);
        // One missing row is enough to add the second paragraph to the summary.
        allFound = allFound && found_[row];
    }
    QString summary = text("spelling", "86",
                           "После автоматической проверки редактором на возможность поддерживать определенные форматы были "
                           "получены следующие результаты.");
    if (!allFound)
        summary += QLatin1Char('\n') + text("spelling", "87",
                                            "Для того чтобы редактор мог поддерживать все форматы нужно установить самый "
                                            "последний MS Office.");
    Label7->setText(summary);
    // Row 3 alone decides on the warning; any other missing row only lengthens the summary.
    if (!found_[3]) Button4->Click();
}

void TForm4::Button4Click() {
    Label21->setText(text("Security", "69",
                          "Внимание!!! В вашей системе не найдены \"текстовые конвертеры\". Взять их можно с "
                          "официального сайта Microsoft."));
    const auto link = [](const QString& target, const QString& caption) {
        // The caption is escaped so that "&" or "<" in a translated text shows as itself. The
        // two-argument form of arg fills both places in one pass, so a "%1" inside the target or
        // caption is not replaced again.
        return QStringLiteral("<a href=\"%1\">%2</a>").arg(target, caption.toHtmlEscaped());
    };
    AHMCommandLabel14->setText(link(QStringLiteral("oconvpck.exe"),
                                    text("Security", "71", "По этой ссылке скачивается пакет с поддержкой форматов до Microsoft Office 2003")));
    AHMCommandLabel10->setText(link(QStringLiteral("close"), text("Symbols", "Zakrit", "To close")));
    Warning_panel_tupe->SetVisible(true);
    // The panel overlaps the row labels, so it is brought to the front of its siblings.
    Warning_panel_tupe->Widget()->raise();
}

void TForm4::AHMCommandLabel10Click() { Warning_panel_tupe->SetVisible(false); }
