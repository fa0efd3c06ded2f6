/*
 * Draws the horizontal and vertical rulers of the page editor and turns mouse drags on them into
 * new page margins, paragraph indents and tab stops. The rulers keep no copy of those values:
 * painting and hit testing read them afresh from the editor, whose signals only ask for a repaint.
 * A press stores what PartAt found in drag_, moves during a drag just record the pointer for the
 * dotted guide line, and the release converts the pointer to unscaled layout pixels and writes the
 * result.
 */
#include "Rulers.h"

#include "ActionTexts.h"
#include "PageEditor.h"
#include "RichDocument.h"

#include <QMouseEvent>
#include <QPainter>
#include <QHelpEvent>
#include <QPainterPath>
#include <QToolTip>

#include <cmath>

namespace richview {

namespace {

// Both reaches are compared in ruler coordinates, after scaling, so the grab zones keep their size
// on screen at every zoom.
constexpr double kGripReach = 3;    // pixels on each side of a margin edge
constexpr double kMarkerReach = 5;  // pixels around an indent marker or tab

// With several paragraphs selected, the markers still show the values of this one block, the one
// holding the caret.
QTextBlockFormat caretBlockFormat(const TPageEditor* editor) { return editor->RichDocument()->TextCursor().blockFormat(); }

// Tick marks and centimetre numbers along [from, to] of a ruler; at(mm) maps
// millimetres from the text origin to a ruler coordinate.
template <typename At, typename Draw>
void drawScale(double fromMm, double toMm, At at, Draw draw) {
    // Counting whole steps of 2.5 mm avoids adding up rounding errors. The floor may start one
    // step early: from -19 mm, q starts at -8, which is -20 mm and is skipped, so the first mark
    // falls at -17.5 mm.
    for (int q = int(std::floor(fromMm / 2.5)); q * 2.5 <= toMm; ++q) {
        const double mm = q * 2.5;
        if (mm < fromMm) continue;
        // Whole centimetres pass a number and tick length 0, half centimetres length 4, quarters
        // length 2, the last two with -1 for no number. The absolute value makes the numbers grow
        // in both directions from the text origin.
        draw(at(mm), q % 4 == 0 ? 0 : (q % 2 == 0 ? 4 : 2), q % 4 == 0 ? std::abs(q / 4) : -1);
    }
}

} // namespace

// The editor is not owned and is used without a null check, so it must exist for as long as the
// ruler can paint or receive events.
TRulerBase::TRulerBase(TPageEditor* editor, QWidget* parent) : QWidget(parent), editor_(editor) {
    auto repaint = [this] { update(); };
    connect(editor_, &TPageEditor::CaretMoved, this, repaint);
    connect(editor_, &TPageEditor::Changed, this, repaint);
    connect(editor_, &TPageEditor::Scrolled, this, repaint);
    connect(editor_, &TPageEditor::ZoomChanged, this, repaint);
    connect(editor_, &TPageEditor::PageFormatChanged, this, repaint);
    connect(editor_, &TPageEditor::ViewModeChanged, this, repaint);
    connect(editor_, &TPageEditor::CurTextStyleChanged, this, repaint);
    // Without tracking, move events arrive only while a button is held, and the cursor could not
    // change on hover.
    setMouseTracking(true);
}

void TRulerBase::SetColors(const TRulerColors& colors) {
    colors_ = colors;
    update();
}

// Going through global coordinates keeps this right wherever the ruler sits relative to the
// viewport.
QPointF TRulerBase::fromViewport(const QPointF& p) const { return mapFromGlobal(editor_->viewport()->mapToGlobal(p)); }

// --- horizontal ----------------------------------------------------------------------------

THorizontalRuler::THorizontalRuler(TPageEditor* editor, QWidget* parent) : TRulerBase(editor, parent) {
    setFixedHeight(26);
}

double THorizontalRuler::XOf(double layoutX) const {
    return fromViewport(QPointF(editor_->TextLeft() + layoutX * editor_->Scale(), 0)).x();
}

// Inverse of XOf, which is linear with XOf(0) as its origin. The result is negative to the left of
// the text, so callers check or clamp it where that matters.
double THorizontalRuler::layoutXAt(double rulerX) const { return (rulerX - XOf(0)) / editor_->Scale(); }

QList<QTextOption::Tab> THorizontalRuler::Tabs() const { return caretBlockFormat(editor_).tabPositions(); }

void THorizontalRuler::SetTab(int index, const QTextOption::Tab& tab) {
    QList<QTextOption::Tab> tabs = Tabs();
    // The index refers to the tabs of the caret's paragraph at this moment; one that no longer
    // fits is ignored.
    if (index < 0 || index >= tabs.size()) return;
    tabs[index] = tab;
    QTextBlockFormat f;
    f.setTabPositions(tabs);
    editor_->RichDocument()->ApplyParagraphFormat(f);
    update();
}

// The order of the tests settles overlaps: indent markers win over tabs, and tabs over margins.
// With zero indents, the left markers and the margin edge share the same x, and only the height of
// the pointer tells them apart. *tab is written only when the result is Part::Tab.
THorizontalRuler::Part THorizontalRuler::PartAt(const QPointF& p, int* tab) const {
    const QTextBlockFormat bf = caretBlockFormat(editor_);
    const double textW = editor_->Layout()->TextWidth();
    // indent markers sit on the edges of the bar, the margin grips in its middle
    const bool top = p.y() < 8;
    // At the fixed height of 26, the upper band is y below 8 and the lower one y above 18, which
    // leaves the middle for the margin grips.
    const bool bottom = p.y() > height() - 8;
    auto near = [&](double layoutX, double reach) { return std::abs(p.x() - XOf(layoutX)) <= reach; };
    if (top && near(bf.leftMargin() + bf.textIndent(), kMarkerReach)) return Part::FirstIndent;
    if (bottom && near(bf.leftMargin(), kMarkerReach)) return Part::LeftIndent;
    if (bottom && near(textW - bf.rightMargin(), kMarkerReach)) return Part::RightIndent;
    const QList<QTextOption::Tab> tabs = bf.tabPositions();
    for (int i = 0; i < tabs.size(); ++i)
        if (p.y() >= height() / 2.0 - 2 && near(tabs[i].position, kMarkerReach - 1)) {
            if (tab) *tab = i;
            return Part::Tab;
        }
    if (editor_->ViewMode() != TViewMode::Page) return Part::None;
    const QMarginsF m = editor_->PageFormat().MarginsPx();
    // The whole margin band counts, plus the reach on the text side. With XOf(0) at 120, a left
    // margin of 96 and scale 1, x from 24 to 123 hits. The reach also keeps a margin of zero width
    // within grasp.
    if (near(0, kGripReach) || (p.x() >= XOf(-m.left()) && p.x() < XOf(0))) return Part::LeftMargin;
    if (near(textW, kGripReach) || (p.x() > XOf(textW) && p.x() <= XOf(textW + m.right()))) return Part::RightMargin;
    return Part::None;
}

void THorizontalRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? colors_.background : colors_.background.darker(110));
    const bool paged = editor_->ViewMode() == TViewMode::Page;
    // Zero margins outside page view shrink the strip and its scale to the text column.
    const QMarginsF m = paged ? editor_->PageFormat().MarginsPx() : QMarginsF();
    const double textW = editor_->Layout()->TextWidth();
    const QRectF strip(QPointF(XOf(-m.left()), 4), QPointF(XOf(textW + m.right()), height() - 5));
    p.fillRect(strip, colors_.margin);
    p.fillRect(QRectF(QPointF(XOf(0), strip.top()), QPointF(XOf(textW), strip.bottom())), colors_.text);
    p.setPen(QPen(colors_.margin.darker(140), 0));
    p.drawRect(strip);

    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(colors_.ticks);
    const double mid = strip.center().y();
    const bool sparse = MmToPx(10) * editor_->Scale() < 24;  // every other number when centimetres crowd
    drawScale(
        PxToMm(-m.left()), PxToMm(textW + m.right()), [&](double mm) { return XOf(MmToPx(mm)); },
        [&](double x, int tick, int number) {
            // Odd centimetres become plain ticks: 3 loses its number, 4 keeps it. Marks that carry
            // -1 are not caught, because -1 % 2 is -1 in C++.
            if (sparse && number % 2 == 1) tick = 4, number = -1;
            // The origin has number 0 and tick 0, so neither branch draws anything there.
            if (number > 0) {
                p.drawText(QRectF(x - 10, strip.top(), 20, strip.height()), Qt::AlignCenter, QString::number(number));
            } else if (tick > (sparse ? 2 : 0)) {
                p.drawLine(QPointF(x, mid - tick / 2.0), QPointF(x, mid + tick / 2.0));
            }
        });

    // indent markers of the paragraph at the caret, then its tabs
    const QTextBlockFormat bf = caretBlockFormat(editor_);
    // The marker's base lies on the upper or lower edge and its tip points 6 pixels inwards,
    // within the 8 pixel bands that PartAt tests.
    auto triangle = [&](double x, bool down) {
        QPainterPath path;
        const double y = down ? 1 : height() - 1;
        const double d = down ? 6 : -6;
        path.moveTo(x - 4.5, y);
        path.lineTo(x + 4.5, y);
        path.lineTo(x, y + d);
        path.closeSubpath();
        p.fillPath(path, colors_.text);
        p.setPen(QPen(colors_.marker, 0));
        p.drawPath(path);
    };
    p.setRenderHint(QPainter::Antialiasing);
    // The text indent counts from the left margin, so a margin of 40 with an indent of -20 puts
    // this marker at 20.
    triangle(XOf(bf.leftMargin() + bf.textIndent()), true);
    triangle(XOf(bf.leftMargin()), false);
    triangle(XOf(textW - bf.rightMargin()), false);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(colors_.ticks, 1.5));
    for (const QTextOption::Tab& t : bf.tabPositions()) {
        const double x = XOf(t.position);
        const double y = strip.bottom() - 2;
        p.drawLine(QPointF(x, y - 5), QPointF(x, y));
        // The foot of the mark points to the side where the text will lie; kinds other than right
        // and centre are drawn like a left tab.
        if (t.type == QTextOption::RightTab) p.drawLine(QPointF(x - 4, y), QPointF(x, y));
        else if (t.type == QTextOption::CenterTab) p.drawLine(QPointF(x - 3, y), QPointF(x + 3, y));
        else p.drawLine(QPointF(x, y), QPointF(x + 4, y));
    }
    if (drag_ != Part::None) {
        p.setPen(QPen(colors_.marker, 0, Qt::DotLine));
        p.drawLine(QPointF(dragX_, 0), QPointF(dragX_, height()));
    }
}

void THorizontalRuler::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    // PartAt leaves dragTab_ alone unless a tab was hit, so it has meaning only while drag_ is
    // Part::Tab.
    drag_ = PartAt(e->position(), &dragTab_);
    dragX_ = e->position().x();
    dragOff_ = false;
    if (drag_ == Part::None) {
        // a click on the text part of the scale sets a left tab there
        const double x = layoutXAt(e->position().x());
        // Outside page view, presses beyond the text also come back as Part::None, so the range is
        // checked here. drag_ stays None, and the new tab does not follow the pointer until it is
        // pressed again.
        if (x > 0 && x < editor_->Layout()->TextWidth()) {
            QList<QTextOption::Tab> tabs = Tabs();
            tabs.append(QTextOption::Tab(x, QTextOption::LeftTab));
            std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
            QTextBlockFormat f;
            f.setTabPositions(tabs);
            editor_->RichDocument()->ApplyParagraphFormat(f);
        }
    }
    update();
}

void THorizontalRuler::mouseMoveEvent(QMouseEvent* e) {
    if (drag_ == Part::None) {
        const Part part = PartAt(e->position());
        setCursor(part == Part::LeftMargin || part == Part::RightMargin ? Qt::SizeHorCursor : Qt::ArrowCursor);
        return;
    }
    dragX_ = e->position().x();
    // More than 10 pixels above or below the ruler marks a tab for removal. This is worked out
    // anew on each move, so bringing the pointer back cancels it.
    dragOff_ = e->position().y() > height() + 10 || e->position().y() < -10;
    update();
}

void THorizontalRuler::mouseReleaseEvent(QMouseEvent* e) {
    if (drag_ == Part::None) return;
    // applyDrag reads drag_ to choose what to change, so it must run before the reset.
    applyDrag(layoutXAt(e->position().x()), dragOff_);
    drag_ = Part::None;
    update();
}

// Page margins go to the page format and return early. The other parts fill f with just the
// properties they change, and it is applied once at the end.
void THorizontalRuler::applyDrag(double x, bool removeTab) {
    TRichDocument* doc = editor_->RichDocument();
    const QTextBlockFormat bf = caretBlockFormat(editor_);
    const double textW = editor_->Layout()->TextWidth();
    QTextBlockFormat f;
    switch (drag_) {
    case Part::None: return;
    case Part::LeftMargin:
    case Part::RightMargin: {
        TPageFormat pf = editor_->PageFormat();
        const QMarginsF m = pf.MarginsPx();
        // x counts from the old text edge, so it is an offset to the old margin. A left margin of
        // 96 dropped at -20 becomes 76; a right margin of 96 with a text width of 600, dropped at
        // 580, becomes 116.
        if (drag_ == Part::LeftMargin) pf.leftMm = PxToMm(std::max(0.0, m.left() + x));
        else pf.rightMm = PxToMm(std::max(0.0, m.right() + textW - x));
        editor_->SetPageFormat(pf);
        return;
    }
    // Not clamped, since a negative value is a hanging indent: with a left margin of 40, dropping
    // at 15 gives -25.
    case Part::FirstIndent: f.setTextIndent(x - bf.leftMargin()); break;
    case Part::LeftIndent: {
        // the first line stays where it was
        const double left = std::max(0.0, x);
        f.setLeftMargin(left);
        // With margin 40 and indent 20, a drop at 50 gives indent 10, so the first line still
        // starts at 60.
        f.setTextIndent(bf.leftMargin() + bf.textIndent() - left);
        break;
    }
    case Part::RightIndent: f.setRightMargin(std::max(0.0, textW - x)); break;
    case Part::Tab: {
        QList<QTextOption::Tab> tabs = bf.tabPositions();
        // The index dates from the press while the list is read at release, so it is checked
        // again.
        if (dragTab_ < 0 || dragTab_ >= tabs.size()) return;
        if (removeTab) tabs.removeAt(dragTab_);
        else tabs[dragTab_].position = std::clamp(x, 0.0, textW);
        // A tab dragged past its neighbour changes the order of the list.
        std::sort(tabs.begin(), tabs.end(), [](const auto& a, const auto& b) { return a.position < b.position; });
        f.setTabPositions(tabs);
        break;
    }
    }
    doc->ApplyParagraphFormat(f);
    editor_->viewport()->update();
}

void THorizontalRuler::mouseDoubleClickEvent(QMouseEvent* e) {
    int tab = -1;
    const Part part = PartAt(e->position(), &tab);
    if (part == Part::Tab) emit TabDblClick(tab);
    else if (part == Part::LeftMargin || part == Part::RightMargin) emit MarginDblClick();
}

// --- vertical --------------------------------------------------------------------------------

TVerticalRuler::TVerticalRuler(TPageEditor* editor, QWidget* parent) : TRulerBase(editor, parent) { setFixedWidth(26); }

// Names are looked up when shown; a pop-up still open in the old language goes.
void TRulerBase::Localize() {
    if (QToolTip::isVisible() && QToolTip::text() != QString()) QToolTip::hideText();
    update();
}

// Returning true keeps QWidget from handling the tooltip request with its own text.
bool TRulerBase::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(e);
        if (const char* name = PartNameAt(help->pos())) QToolTip::showText(help->globalPos(), PackText(name), this);
        else QToolTip::hideText();
        return true;
    }
    return QWidget::event(e);
}

// event() passes these literals to PackText, so rewording one also changes what is looked up.
const char* THorizontalRuler::PartNameAt(const QPointF& p) const {
    switch (PartAt(p)) {
    case Part::LeftMargin: return "Left Margin";
    case Part::RightMargin: return "Right Margin";
    case Part::FirstIndent: return "First Line Indent";
    case Part::LeftIndent: return "Left Indent";
    case Part::RightIndent: return "Right Indent";
    case Part::Tab: return "Tab";
    case Part::None: break;
    }
    return nullptr;
}

const char* TVerticalRuler::PartNameAt(const QPointF& p) const {
    switch (PartAt(p)) {
    case Part::TopMargin: return "Top Margin";
    case Part::BottomMargin: return "Bottom Margin";
    case Part::None: break;
    }
    return nullptr;
}

// CurrentPage counts from 1, pages here from 0. When the caret's page is scrolled out of view, the
// text position at the centre of the viewport picks the page instead.
int TVerticalRuler::ShownPage() const {
    const int caretPage = editor_->CurrentPage() - 1;
    if (editor_->PaperRect(caretPage).intersects(editor_->viewport()->rect())) return caretPage;
    const int pos = editor_->PositionAt(QPointF(editor_->viewport()->width() / 2.0, editor_->viewport()->height() / 2.0));
    return editor_->Layout()->PageAtPosition(pos);
}

double TVerticalRuler::PaperTop() const { return fromViewport(editor_->PaperRect(ShownPage()).topLeft()).y(); }

// Only y matters. With the paper top at 10, scale 1, height 1000 and margins of 96, the top margin
// is hit from 10 to 109 and the bottom one from 911 to 1010.
TVerticalRuler::Part TVerticalRuler::PartAt(const QPointF& p) const {
    if (editor_->ViewMode() != TViewMode::Page) return Part::None;
    const TPageFormat pf = editor_->PageFormat();
    const QMarginsF m = pf.MarginsPx();
    const double z = editor_->Scale();
    const double top = PaperTop();
    const double textTop = top + m.top() * z;
    const double textBottom = top + (pf.PaperSizePx().height() - m.bottom()) * z;
    if (std::abs(p.y() - textTop) <= kGripReach || (p.y() >= top && p.y() < textTop)) return Part::TopMargin;
    const double bottom = top + pf.PaperSizePx().height() * z;
    if (std::abs(p.y() - textBottom) <= kGripReach || (p.y() > textBottom && p.y() <= bottom)) return Part::BottomMargin;
    return Part::None;
}

void TVerticalRuler::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), isEnabled() ? colors_.background : colors_.background.darker(110));
    if (editor_->ViewMode() != TViewMode::Page) return;
    const TPageFormat pf = editor_->PageFormat();
    const QMarginsF m = pf.MarginsPx();
    const double z = editor_->Scale();
    const double top = PaperTop();
    const double paperH = pf.PaperSizePx().height();
    const QRectF strip(QPointF(4, top), QPointF(width() - 5, top + paperH * z));
    p.fillRect(strip, colors_.margin);
    p.fillRect(QRectF(QPointF(strip.left(), top + m.top() * z), QPointF(strip.right(), top + (paperH - m.bottom()) * z)),
               colors_.text);
    p.setPen(QPen(colors_.margin.darker(140), 0));
    p.drawRect(strip);
    QFont f = font();
    f.setPixelSize(9);
    p.setFont(f);
    p.setPen(colors_.ticks);
    const double mid = strip.center().x();
    const bool sparse = MmToPx(10) * z < 24;
    const double originY = top + m.top() * z;
    // Zero lies at the top of the text, not of the paper, so the scale starts at minus the top
    // margin.
    drawScale(
        -PxToMm(m.top()), PxToMm(paperH - m.top()), [&](double mm) { return originY + MmToPx(mm) * z; },
        [&](double y, int tick, int number) {
            if (sparse && number % 2 == 1) tick = 4, number = -1;
            if (number > 0) {
                p.drawText(QRectF(strip.left(), y - 8, strip.width(), 16), Qt::AlignCenter, QString::number(number));
            } else if (tick > 2) {
                // Quarter ticks have length 2 and are left out here at every zoom, unlike on the
                // horizontal ruler.
                p.drawLine(QPointF(mid - tick / 2.0, y), QPointF(mid + tick / 2.0, y));
            }
        });
    if (drag_ != Part::None) {
        p.setPen(QPen(colors_.marker, 0, Qt::DotLine));
        p.drawLine(QPointF(0, dragY_), QPointF(width(), dragY_));
    }
}

void TVerticalRuler::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    drag_ = PartAt(e->position());
    dragY_ = e->position().y();
}

void TVerticalRuler::mouseMoveEvent(QMouseEvent* e) {
    if (drag_ == Part::None) {
        setCursor(PartAt(e->position()) != Part::None ? Qt::SizeVerCursor : Qt::ArrowCursor);
        return;
    }
    dragY_ = e->position().y();
    update();
}

void TVerticalRuler::mouseReleaseEvent(QMouseEvent* e) {
    if (drag_ == Part::None) return;
    TPageFormat pf = editor_->PageFormat();
    // Measured from the paper's edge, so y is the new top margin itself: paper top 10, scale 2 and
    // a release at 210 give 100. The bottom margin is what remains of the paper height below y.
    const double y = (e->position().y() - PaperTop()) / editor_->Scale();
    if (drag_ == Part::TopMargin) pf.topMm = PxToMm(std::max(0.0, y));
    else pf.bottomMm = PxToMm(std::max(0.0, pf.PaperSizePx().height() - y));
    // Cleared before the editor is told, so a repaint set off by the new format draws no guide
    // line.
    drag_ = Part::None;
    editor_->SetPageFormat(pf);
    update();
}

void TVerticalRuler::mouseDoubleClickEvent(QMouseEvent* e) {
    if (PartAt(e->position()) != Part::None) emit MarginDblClick();
}

} // namespace richview
