// The side panel ("the additional menu"): its sections, collapsing, closing and the sliding
// of its content when it is taller than the window.
#include "main/MainForm.h"
#include "main/layout/LayoutCore.h"
#include "main/layout/SkinnedWindow.h"
#include "main/options/OptionsFile.h"

#include <QProgressBar>
#include <QRect>
#include <QTabWidget>
#include <QTextEdit>

#include <tuple>

namespace {
// Searches the form's children by object name on each call and gives null when there is no such
// box, so callers test the pointer first.
vcl::TCheckBox* additionalMenuBox(const QObject* form) {
    return form->findChild<vcl::TCheckBox*>(QStringLiteral("SeSkinCheckBox2"));
}
} // namespace

bool TMainForm::SidePanelSectionVisible() const {
    bool visible = SeSkinPanel2->Visible() || SeSkinPanel3->Visible();
#ifdef ORVIK_ARCHIVE_AREA
    visible = visible || SeSkinPanel1->Visible() || SeSkinPanel4->Visible();
#endif
    return visible;
}

// The clamped width is stored even without a widget, because Button51Click and CustomItem150Click
// work from sidePanelWidthNow_.
void TMainForm::SetRzSizePanel1Width(int width) {
    sidePanelWidthNow_ = std::clamp(width, 0, layout::kSidePanelMaxWidth);
    if (sidePanelWidget_) sidePanelWidget_->setFixedWidth(sidePanelWidthNow_);
}

// Takes the larger of actual and wanted height, so a section squeezed to 120 with a hint of 180
// counts as 180.
int TMainForm::sectionHeight(vcl::TPanel* section) const {
    QWidget* w = section->Widget();
    return std::max(w->height(), w->sizeHint().height());
}

// The content fills the panel while it rests; lifted, it keeps its own top and height.
void TMainForm::placeSidePanelContent() {
    QWidget* content = SeSkinTabControl2->Widget();
    const int panelWidth = sidePanelWidget_->width();
    const int contentWidth = SeSkinButton1->Visible() ? panelWidth - 2 : panelWidth;
    if (contentAligned_) content->setGeometry(0, 0, panelWidth, sidePanelWidget_->height());
    else content->setGeometry(0, contentTop_, contentWidth, contentHeight_);
    content->lower();
}

void TMainForm::CustomItem18Click(QObject*) {
    CustomItem18->SetChecked(true);
    CustomItem189->SetChecked(CustomItem18->Checked());
    vcl::TCheckBox* extra = additionalMenuBox(this);
    if (extra && !extra->Checked()) extra->SetChecked(true);
    // Button51Click leaves the button visible only while the panel is collapsed, so a visible
    // button means the panel has to be widened first.
    if (Button51->Visible()) Button51->Click();
    const bool enabled = !extra || extra->Checked();
    CustomItem18->SetEnabled(enabled);
    CustomItem189->SetEnabled(enabled);
    CustomItem190->SetChecked(false);
    CustomItem191->SetChecked(false);
#ifdef ORVIK_ARCHIVE_AREA
    CustomItem26->SetChecked(false);
    CustomItem33->SetChecked(false);
    if (SeSkinPanel4->Visible()) SeSkinButton4->Click();
#endif
    // With the section already open only the menu marks above needed refreshing; everything below
    // belongs to a real opening.
    if (SeSkinPanel2->Visible()) return;
    if (SidePanelLowered == 1) {
        Button56Click(Button56);
        SidePanelLowered = 0;
    }
#ifdef ORVIK_ARCHIVE_AREA
    SeSkinPanel1->SetVisible(false);
    if (archivePages_ && !SeSkinPanel4->Visible()) archivePages_->hide();
#endif
    SeSkinPanel2->SetVisible(true);
    SeSkinPanel3->SetVisible(true);
#ifdef ORVIK_ARCHIVE_AREA
    Edit26->SetText(QString());
    Edit27->SetText(QString());
    Button36->SetEnabled(false);
    Button37->SetEnabled(false);
#endif
    RzSizePanel1->SetVisible(options::ReadBool(options::OpenOptions(), options::OptionId::ChickUseSSL4));
    SelectionChange();
    Timer4->SetEnabled(true);
}

void TMainForm::Button51Click(QObject*) {
    const int width = layout::ToggledSidePanelWidth(sidePanelWidthNow_, SidePanelWidth);
    SetRzSizePanel1Width(width);
    Editor->repaint();
    layout::RepaintSkinnedWindow(*this);
    if (!layout::IsCollapsedWidth(width)) {
        Button51->SetCaption(QStringLiteral(">>"));
        Button51->SetVisible(false);
    } else {
        Button51->SetCaption(QStringLiteral("<<"));
        // Collapsed, the button is the way back.
        Button51->SetVisible(true);
    }
}

void TMainForm::CustomItem150Click(QObject*) {
    if (Button51->Widget()) Button51->Widget()->raise();
    // Stored before the toggle, since Button51Click overwrites sidePanelWidthNow_ and passes
    // SidePanelWidth on when it works out the next width.
    SidePanelWidth = sidePanelWidthNow_;
    Button51Click(Button51);
}

void TMainForm::CustomItem149Click(QObject*) {
    vcl::TCheckBox* extra = additionalMenuBox(this);
    if (extra) extra->SetChecked(false);
    {
        win::TIniFile ini = options::OpenOptions();
        options::WriteBool(ini, options::OptionId::ChickUseSSL3, false);
        options::WriteBool(ini, options::OptionId::ChickUseSSL4, false);
    }
    const bool enabled = extra && extra->Checked();
    CustomItem18->SetEnabled(enabled);
    CustomItem189->SetEnabled(enabled);
}

// Starts the lift, which Timer11Timer carries on by 2 pixels a tick. SeSkinButton1 stays disabled
// until that run ends, so lowering cannot be started from it meanwhile.
void TMainForm::Button56Click(QObject*) {
    if (!RzProgressBar->isHidden()) return;
    Timer9->SetEnabled(true);
    SeSkinButton1->SetEnabled(false);
    const int restingHeight = SeSkinTabControl2->Widget()->height();
    contentAligned_ = false;
    const int distance = layout::LiftDistance(sectionHeight(SeSkinPanel2), sectionHeight(SeSkinPanel3), height());
    Edit30->SetText(QString::number(distance));
    // The content grows by the distance it will travel, so it still reaches the panel's bottom:
    // 500 resting and 120 to lift give 620, and with the top at -120 the bottom edge is at 500
    // again.
    contentHeight_ = restingHeight + distance;
    placeSidePanelContent();
    Timer11->SetEnabled(true);
}

void TMainForm::Timer11Timer(QObject*) {
    liftCounter_ += 2;
    contentTop_ = -liftCounter_;
    placeSidePanelContent();
    // The comparison is strict and the steps are 2, so for a distance of 120 the run ends at -122.
    // The distance is read from Edit30 on each tick, so that text must not change during a lift.
    if (contentTop_ < -Edit30->Text().toInt()) {
        Timer11->SetEnabled(false);
        // Only the counter restarts; contentTop_ keeps the lifted position, from which
        // Timer12Timer counts back up.
        liftCounter_ = 0;
        Timer4->SetEnabled(true);
        SeSkinButton1->SetEnabled(true);
    }
}

void TMainForm::SeSkinButton1Click(QObject*) {
    if (!RzProgressBar->isHidden()) return;
    Timer4->SetEnabled(true);
    SeSkinButton1->SetEnabled(false);
    Timer12->SetEnabled(true);
}

void TMainForm::Timer12Timer(QObject*) {
    contentTop_ += 2;
    placeSidePanelContent();
    // From -122 the top reaches 0 on tick 61, which does not end the run; tick 62 gives 2, and
    // that overshoot is set back to 0.
    if (contentTop_ > 0) {
        Timer12->SetEnabled(false);
        contentHeight_ = sidePanelWidget_->height() - 100;
        contentTop_ = 0;
        // Set before the placement below, which then fills the panel and ignores contentHeight_.
        contentAligned_ = true;
        placeSidePanelContent();
        Timer4->SetEnabled(true);
        SeSkinButton1->SetEnabled(true);
    }
}

// Returns whether either button changed its visibility or geometry; Timer4Timer and Timer9Timer
// take false as the sign that the layout has settled.
bool TMainForm::updateSlideButtons() {
    const auto placed = [this] {
        const auto geometry = [](vcl::TControl* c) { return c->Widget() ? c->Widget()->geometry() : QRect(); };
        return std::tuple{SeSkinButton1->Visible(), Button56->Visible(), geometry(SeSkinButton1), geometry(Button56)};
    };
    const auto before = placed();
    bool encryptionVisible = false;
#ifdef ORVIK_ARCHIVE_AREA
    encryptionVisible = SeSkinPanel1->Visible();
#endif
    SeSkinButton1->SetVisible(layout::LowerButtonVisible(encryptionVisible, contentTop_));
    QWidget* content = SeSkinTabControl2->Widget();
    const int contentHeight = contentAligned_ ? sidePanelWidget_->height() : contentHeight_;
    if (QWidget* lift = Button56->Widget()) {
        lift->adjustSize();
        // Centred, with its lower edge 25 pixels above the content's: in a panel 214 wide, with
        // content 500 high at top 0, a 60 by 20 button lands at x 77, y 455.
        lift->move(std::max(0, (sidePanelWidget_->width() - lift->width()) / 2), content->y() + contentHeight - 25 - lift->height());
        lift->raise();
    }
    if (QWidget* lower = SeSkinButton1->Widget()) {
        lower->adjustSize();
        lower->move(std::max(0, (sidePanelWidget_->width() - lower->width()) / 2), 0);
        lower->raise();
    }
    Button56->SetVisible(SeSkinPanel2->Visible() &&
                         layout::LiftButtonVisible(true, contentHeight, sectionHeight(SeSkinPanel2), sectionHeight(SeSkinPanel3)));
    return placed() != before;
}

// Both timers are started by the layout changes they follow; each stops once a run finds
// the buttons where they belong, so an idle window is not woken for them.
void TMainForm::Timer4Timer(QObject*) {
    const bool moved = updateSlideButtons();
    // The first run leaves the timer on even when nothing moved, so a second look follows 200 ms
    // later.
    if (timer4FirstRun_) {
        timer4FirstRun_ = false;
        Timer4->SetInterval(200);
    } else if (!moved) {
        Timer4->SetEnabled(false);
    }
}

void TMainForm::Timer9Timer(QObject*) {
    // The update stands first in the condition so that it runs on every tick, which keeps the
    // buttons with the content during a slide.
    if (!updateSlideButtons() && !Timer11->Enabled() && !Timer12->Enabled()) Timer9->SetEnabled(false);
}

void TMainForm::SeSkinTabControl2CanResize(QObject*) { Timer4->SetEnabled(true); }

void TMainForm::RzSizePanel1Resize(QObject*) {
    SelectionChange();
#ifdef ORVIK_MARKUP_AREA
    if (Panel6->Visible() && SeSkinTabControl3) SeSkinTabControl3->updateGeometry();
#endif
    if (SeSkinButton1->Visible()) {
        QWidget* content = SeSkinTabControl2->Widget();
        content->resize(sidePanelWidget_->width() - 2, content->height());
    }
}
