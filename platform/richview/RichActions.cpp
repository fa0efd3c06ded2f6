/*
 * Builds the editor's formatting, insertion and alignment actions and keeps their check marks in
 * step with the text at the cursor; a popup grid for choosing a table size completes it. An action
 * reads the format at the document's cursor, asks the user through a function in dialogs_ where it
 * needs an answer, passes the change to the document and repaints the editor. UpdateStates then
 * reads the result back, both after an action has run and when the editor signals a change. The
 * check marks therefore follow the document and are not a state of their own.
 */
#include "RichActions.h"

#include "ActionTexts.h"
#include "PageEditor.h"
#include "RichDocument.h"

#include "vcl/CommonDialogs.h"
#include <QDialog>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QFile>
#include <QFormLayout>
#include <QInputDialog>
#include <QMouseEvent>
#include <QPainter>
#include <QTextList>

namespace richview {

namespace {

constexpr double kIndentStep = 24;  // a quarter inch

// Asks for indents and spacing in a modal dialog. The answer holds just the five properties edited
// here, not the rest of the current format; Cancel gives nullopt.
std::optional<QTextBlockFormat> paragraphDialog(const QTextBlockFormat& current) {
    QDialog d;
    d.setWindowTitle(PackText("Paragraph"));
    auto* form = new QFormLayout(&d);
    auto spin = [&](const QString& label, double value) {
        // Made without a parent; addRow hands it to the dialog, which deletes it.
        auto* s = new QDoubleSpinBox;
        // The range must come before the value: the spin box starts with an upper limit of 99.99,
        // which would cut an indent of 120.
        s->setRange(-1000, 1000);
        s->setValue(value);
        form->addRow(label, s);
        return s;
    };
    auto* left = spin(PackText("Left indent"), current.leftMargin());
    auto* right = spin(PackText("Right indent"), current.rightMargin());
    auto* first = spin(PackText("First line"), current.textIndent());
    auto* before = spin(PackText("Space before"), current.topMargin());
    auto* after = spin(PackText("Space after"), current.bottomMargin());
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    form->addRow(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &d, &QDialog::reject);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    QTextBlockFormat f;
    f.setLeftMargin(left->value());
    f.setRightMargin(right->value());
    f.setTextIndent(first->value());
    f.setTopMargin(before->value());
    f.setBottomMargin(after->value());
    return f;
}

} // namespace

// Fills in the default dialogs, makes the actions and connects the editor's signals last. Several
// handlers keep the document pointer fetched here, so the editor must hold on to that document
// while the actions are in use.
TRichActions::TRichActions(TPageEditor* editor, QObject* parent) : QObject(parent), editor_(editor) {
    dialogs_.color = [](const QColor& c) -> std::optional<QColor> {
        return vcl::GetColor(nullptr, c);
    };
    dialogs_.font = [](const QFont& f) -> std::optional<QFont> {
        return vcl::GetFont(nullptr, f);
    };
    dialogs_.paragraph = paragraphDialog;
    dialogs_.hyperlink = [](const QString& text, const QString& target) -> std::optional<std::pair<QString, QString>> {
        bool ok = false;
        const QString t = QInputDialog::getText(nullptr, PackText("Hyperlink"), PackText("Target:"), QLineEdit::Normal, target, &ok);
        // An empty target counts as Cancel. Without selected text the target also serves as the
        // link's text.
        if (!ok || t.isEmpty()) return std::nullopt;
        return std::pair{text.isEmpty() ? t : text, t};
    };
    dialogs_.pictureFile = [] {
        // Cancel becomes an empty path, which InsertPicture takes as nothing to do.
        return vcl::GetOpenFileName(nullptr, PackText("Insert Picture"), QString(),
                                    PackText("Pictures (*.png *.jpg *.jpeg *.bmp)")).value_or(QString());
    };
    dialogs_.tableSize = [this] { return TTableSizePicker::Pick(editor_->mapToGlobal(editor_->CaretRect().bottomLeft().toPoint())); };

    TRichDocument* doc = editor_->RichDocument();
    // Called when an action runs, so it sees the cursor's format at that moment.
    auto charAt = [doc] { return doc->TextCursor().charFormat(); };
    // Joins a test and a setter into a handler. The test looks at the format at the cursor and the
    // setter gets the opposite, so over mixed text the cursor's state decides. The action's own
    // check mark is not used, since Qt has already flipped it when the handler runs.
    auto toggle = [this](auto has, auto set) {
        return [this, has, set] {
            QTextCharFormat f;
            set(f, !has(editor_->RichDocument()->TextCursor().charFormat()));
            applyChar(f);
        };
    };
    // Weights above Bold count as bold too, so toggling them goes to Normal.
    FontBold = make("&Bold", true, toggle([](const QTextCharFormat& f) { return f.fontWeight() >= QFont::Bold; },
                                                 [](QTextCharFormat& f, bool on) { f.setFontWeight(on ? QFont::Bold : QFont::Normal); }));
    FontItalic = make("&Italic", true, toggle([](const QTextCharFormat& f) { return f.fontItalic(); },
                                                     [](QTextCharFormat& f, bool on) { f.setFontItalic(on); }));
    FontUnderline = make("&Underline", true, toggle([](const QTextCharFormat& f) { return f.fontUnderline(); },
                                                           [](QTextCharFormat& f, bool on) { f.setFontUnderline(on); }));
    FontStrikeout = make("&Strikeout", true, toggle([](const QTextCharFormat& f) { return f.fontStrikeOut(); },
                                                           [](QTextCharFormat& f, bool on) { f.setFontStrikeOut(on); }));
    // Subscript and superscript are values of one property, so turning one on replaces the other,
    // and turning either off gives normal alignment.
    auto script = [](QTextCharFormat::VerticalAlignment a) {
        return [a](QTextCharFormat& f, bool on) { f.setVerticalAlignment(on ? a : QTextCharFormat::AlignNormal); };
    };
    Subscript = make("Subscript", true, toggle([](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSubScript; },
                                                   script(QTextCharFormat::AlignSubScript)));
    Superscript = make("Superscript", true,
                       toggle([](const QTextCharFormat& f) { return f.verticalAlignment() == QTextCharFormat::AlignSuperScript; },
                              script(QTextCharFormat::AlignSuperScript)));
    auto grow = [this, charAt](int by) {
        return [this, charAt, by] {
            // A format that sets no size reports 0, and the document's default font is used
            // instead. From 11 points growing gives 12; at 1 point shrinking stays at 1.
            const double size = charAt().fontPointSize() > 0 ? charAt().fontPointSize() : editor_->RichDocument()->Document()->defaultFont().pointSizeF();
            ApplyFontSize(std::clamp(size + by, 1.0, 1638.0));
        };
    };
    FontGrowOnePoint = make("Grow Font", false, grow(1));
    FontShrinkOnePoint = make("Shrink Font", false, grow(-1));
    FontColor = make("Text &Color...", false, [this, charAt] {
        // A cancelled dialog gives no value, and the text is left alone.
        if (auto c = dialogs_.color(charAt().foreground().color())) {
            QTextCharFormat f;
            f.setForeground(*c);
            applyChar(f);
        }
    });
    FontBackColor = make("Text &Background Color...", false, [this, charAt] {
        if (auto c = dialogs_.color(charAt().background().color())) {
            QTextCharFormat f;
            f.setBackground(*c);
            applyChar(f);
        }
    });
    auto indent = [this, doc](double by) {
        return [this, doc, by] {
            QTextBlockFormat f;
            // Starts from the indent of the cursor's paragraph. Decreasing from 10 gives 10 - 24 =
            // -14, which is clamped to 0; maxIndent_ bounds the other end.
            f.setLeftMargin(std::clamp(doc->TextCursor().blockFormat().leftMargin() + by, 0.0, maxIndent_));
            doc->ApplyParagraphFormat(f);
            editor_->viewport()->update();
        };
    };
    IndentInc = make("&Increase Indent", false, indent(kIndentStep));
    IndentDec = make("&Decrease Indent", false, indent(-kIndentStep));
    ParaBullets = make("&Bullets", true, [this, doc] {
        // Any list at the cursor counts, numbered ones too: pressing the button then asks for the
        // undefined style instead of discs.
        doc->SetListStyle(doc->TextCursor().currentList() ? QTextListFormat::ListStyleUndefined : QTextListFormat::ListDisc);
        editor_->viewport()->update();
        UpdateStates();
    });
    ShowSpecialCharacters = make("Show &Special Characters", true, [this] {
        // A setting of the editor's view; the document's text is not changed.
        editor_->SetShowSpecialCharacters(!editor_->ShowSpecialCharacters());
        UpdateStates();
    });
    InsertHyperlink = make("&Hyperlink...", false, [this, doc] {
        const QTextCharFormat f = doc->TextCursor().charFormat();
        // Inside an existing link the dialog starts with that link's target.
        if (auto link = dialogs_.hyperlink(doc->GetSelText(), f.isAnchor() ? f.anchorHref() : QString())) {
            doc->InsertHyperlink(link->first, link->second);
            editor_->viewport()->update();
        }
    });
    InsertTable = make("Insert &Table...", false, [this, doc] {
        int rows = tableRows_, columns = tableColumns_;
        // A size preset through SetTableSize skips the picker if both numbers are positive; a
        // picker closed without a choice inserts nothing.
        if (rows <= 0 || columns <= 0) {
            const auto size = dialogs_.tableSize();
            if (!size) return;
            std::tie(rows, columns) = *size;
        }
        doc->InsertTable(rows, columns);
        editor_->viewport()->update();
    });
    Paragraph = make("&Paragraph...", false, [this, doc] {
        if (auto f = dialogs_.paragraph(doc->TextCursor().blockFormat())) {
            doc->ApplyParagraphFormat(*f);
            editor_->viewport()->update();
        }
    });
    Fonts = make("&Font...", false, [this, charAt] {
        if (auto font = dialogs_.font(charAt().font())) {
            QTextCharFormat f;
            // Copies just the properties explicitly set on the chosen font, so unset ones do not
            // enter the format as defaults.
            f.setFont(*font, QTextCharFormat::FontPropertiesSpecifiedOnly);
            applyChar(f);
        }
    });
    InsertPicture = make("Insert &Picture...", false, [this, doc] {
        const QString path = dialogs_.pictureFile();
        if (path.isEmpty()) return;
        QFile file(path);
        // An unreadable file or a picture the document refuses ends the action without a message.
        if (!file.open(QIODevice::ReadOnly) || !doc->InsertPicture(file.readAll())) return;
        editor_->viewport()->update();
    });
    InsertPageBreak = make("Insert Page &Break", false, [this, doc] {
        doc->InsertPageBreak();
        editor_->viewport()->update();
    });
    RemovePageBreak = make("&Remove Page Break", false, [this, doc] {
        doc->RemovePageBreak();
        editor_->viewport()->update();
    });
    auto align = [this, doc](Qt::Alignment a) {
        return [this, doc, a] {
            doc->SetAlignment(a);
            editor_->viewport()->update();
            UpdateStates();
        };
    };
    AlignLeft = make("Align &Left", true, align(Qt::AlignLeft));
    AlignCenter = make("&Center", true, align(Qt::AlignHCenter));
    AlignRight = make("Align &Right", true, align(Qt::AlignRight));
    AlignJustify = make("&Justify", true, align(Qt::AlignJustify));

    // Connected after the actions exist, because UpdateStates uses their pointers without checking
    // them.
    connect(editor_, &TPageEditor::CaretMoved, this, &TRichActions::UpdateStates);
    connect(editor_, &TPageEditor::SelectionChanged, this, &TRichActions::UpdateStates);
    connect(editor_, &TPageEditor::CurTextStyleChanged, this, &TRichActions::UpdateStates);
    connect(editor_, &TPageEditor::Changed, this, &TRichActions::UpdateStates);
    UpdateStates();
}

// Makes an action owned by this object and stores its source text for Localize. Qt flips a
// checkable action before triggered is sent, so UpdateStates runs after the handler to set the
// mark by what the document now holds, even if the handler changed nothing.
QAction* TRichActions::make(const char* source, bool checkable, std::function<void()> run) {
    auto* a = new QAction(PackText(source), this);
    a->setToolTip(PackHint(a->text()));
    SetPackSource(a, source);
    a->setCheckable(checkable);
    connect(a, &QAction::triggered, this, [this, run = std::move(run)] {
        run();
        UpdateStates();
    });
    return a;
}

void TRichActions::Localize() {
    // Direct children are the actions parented here by make; one without a stored source text
    // keeps its wording. The hint is built from the new text, so the text is set first.
    for (QAction* a : findChildren<QAction*>(Qt::FindDirectChildrenOnly)) {
        const QByteArray source = PackSource(a);
        if (source.isEmpty()) continue;
        a->setText(PackText(source.constData()));
        a->setToolTip(PackHint(a->text()));
    }
}

// Leaves the check marks alone: actions get them refreshed by make, and ApplyFontName and
// ApplyFontSize do it themselves.
void TRichActions::applyChar(const QTextCharFormat& f) {
    editor_->RichDocument()->ApplyTextFormat(f);
    editor_->viewport()->update();
}

void TRichActions::ApplyFontName(const QString& family) {
    QTextCharFormat f;
    f.setFontFamilies({family});
    applyChar(f);
    UpdateStates();
}

void TRichActions::ApplyFontSize(double points) {
    // Ignores zero and negative sizes; there is no upper limit here, as the grow and shrink
    // handlers clamp before calling.
    if (points <= 0) return;
    QTextCharFormat f;
    f.setFontPointSize(points);
    applyChar(f);
    UpdateStates();
}

// Zero or less in either number makes the insert action ask with the picker again.
void TRichActions::SetTableSize(int rows, int columns) {
    tableRows_ = rows;
    tableColumns_ = columns;
}

// Sets marks by setChecked, which does not send triggered, so no action runs from here.
void TRichActions::UpdateStates() {
    const QTextCursor& c = editor_->RichDocument()->TextCursor();
    const QTextCharFormat f = c.charFormat();
    FontBold->setChecked(f.fontWeight() >= QFont::Bold);
    FontItalic->setChecked(f.fontItalic());
    FontUnderline->setChecked(f.fontUnderline());
    FontStrikeout->setChecked(f.fontStrikeOut());
    Subscript->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSubScript);
    Superscript->setChecked(f.verticalAlignment() == QTextCharFormat::AlignSuperScript);
    ParaBullets->setChecked(c.currentList() != nullptr);
    ShowSpecialCharacters->setChecked(editor_->ShowSpecialCharacters());
    // The mask drops the vertical alignment bits, which would spoil the comparisons below.
    const Qt::Alignment a = c.blockFormat().alignment() & Qt::AlignHorizontal_Mask;
    AlignCenter->setChecked(a == Qt::AlignHCenter);
    AlignRight->setChecked(a == Qt::AlignRight);
    AlignJustify->setChecked(a == Qt::AlignJustify);
    // Left is what remains, so a paragraph with no alignment set also shows as left and exactly
    // one of the four is checked.
    AlignLeft->setChecked(!AlignCenter->isChecked() && !AlignRight->isChecked() && !AlignJustify->isChecked());
    RemovePageBreak->setEnabled(c.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore);
}

// --- table-size picker -------------------------------------------------------------------

namespace {
// Distance from one cell to the next in pixels; the drawn cell is smaller, which leaves the gaps.
constexpr int kCell = 18;
constexpr int kMaxCells = 20;
}

// Mouse tracking delivers moves without a pressed button, so the choice follows the pointer.
TTableSizePicker::TTableSizePicker(QWidget* parent) : QWidget(parent, Qt::Popup) { setMouseTracking(true); }

// The extra height holds the size label: five by five cells need 5 * 18 + 3 = 93 by 5 * 18 + 22 =
// 112 pixels.
QSize TTableSizePicker::sizeHint() const { return {shownColumns_ * kCell + 3, shownRows_ * kCell + 22}; }

void TTableSizePicker::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int r = 0; r < shownRows_; ++r)
        for (int c = 0; c < shownColumns_; ++c) {
            const QRect cell(2 + c * kCell, 2 + r * kCell, kCell - 3, kCell - 3);
            // The cells from the top left corner to the choice are highlighted.
            p.fillRect(cell, r < rows_ && c < columns_ ? palette().highlight() : palette().base());
            p.setPen(palette().color(QPalette::Mid));
            p.drawRect(cell);
        }
    p.setPen(palette().color(QPalette::WindowText));
    p.drawText(QRect(0, shownRows_ * kCell + 2, width(), 18), Qt::AlignCenter, QStringLiteral("%1 x %2").arg(rows_).arg(columns_));
}

void TTableSizePicker::mouseMoveEvent(QMouseEvent* e) {
    // Position 40 gives 40 / 18 + 1 = 3. Positions left of or above the grid clamp to 1, those far
    // beyond it to 20.
    rows_ = std::clamp(int(e->position().y()) / kCell + 1, 1, kMaxCells);
    columns_ = std::clamp(int(e->position().x()) / kCell + 1, 1, kMaxCells);
    // the grid grows one step beyond the choice, up to its limit
    shownRows_ = std::clamp(std::max(shownRows_, rows_ + 1), 5, kMaxCells);
    // Taking the former count into the maximum keeps the grid from shrinking when the pointer
    // moves back. Choosing column 6 shows 7, while 20 stays at 20.
    shownColumns_ = std::clamp(std::max(shownColumns_, columns_ + 1), 5, kMaxCells);
    resize(sizeHint());
    update();
}

void TTableSizePicker::mouseReleaseEvent(QMouseEvent* e) {
    // A release outside the popup closes it without Picked, which Pick reports as no choice.
    if (!rect().contains(e->position().toPoint())) {
        close();
        return;
    }
    // Sent before close, so Pick has its result by the time the popup is hidden and its loop ends.
    emit Picked(rows_, columns_);
    close();
}

// Shows the picker and runs a local event loop until it is hidden, so the caller gets the answer
// as a return value. The loop watches visibility, not Picked, so that it also ends when the popup
// closes without a choice; the result is then empty.
std::optional<std::pair<int, int>> TTableSizePicker::Pick(const QPoint& globalPos) {
    TTableSizePicker picker;
    std::optional<std::pair<int, int>> result;
    QEventLoop loop;
    connect(&picker, &TTableSizePicker::Picked, &picker, [&](int r, int c) { result = std::pair{r, c}; });
    picker.move(globalPos);
    picker.resize(picker.sizeHint());
    picker.show();
    while (picker.isVisible()) loop.processEvents(QEventLoop::WaitForMoreEvents);
    return result;
}

} // namespace richview
