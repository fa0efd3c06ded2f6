// Window state at start, screen tuning by resolution presets, the resize handler and the
// overflow menu.
#include "main/MainForm.h"
#include "documents/core/DocumentRules.h"
#include "editing/markup/SynEditor.h"
#include "main/layout/LayoutCore.h"
#include "main/layout/NotForm.h"
#include "main/layout/SkinnedWindow.h"
#include "main/options/OptionsFile.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QScreen>
#include <QStatusBar>
#include <QTextEdit>
#include <QWindow>

QString TMainForm::CurrentScreenSizeText() const {
    // Without a ScreenSizeSource the size is an invalid QSize, so the text becomes -1x-1 and
    // matches no preset.
    const QSize s = ScreenSizeSource ? ScreenSizeSource() : QSize();
    return layout::ScreenSizeText(s.width(), s.height());
}

// A window maximised or minimised by the window system does not always tell its normal
// place, so the window keeps it itself.
void TMainForm::rememberNormalPlace() {
    Qt::WindowStates states = windowState();
    // The widget and its native window can disagree about the state, so both are combined. If
    // either reports a special state, the last remembered place is kept.
    if (const QWindow* handle = windowHandle()) states |= handle->windowStates();
    if (states & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)) return;
    normalPlace_ = geometry();
}

QRect TMainForm::normalPlace() const {
    if (!isMaximized() && !isMinimized() && !isFullScreen()) return geometry();
    // Qt's own normal geometry is the fallback when no normal place has been remembered yet.
    return normalPlace_.isValid() ? normalPlace_ : normalGeometry();
}

int TMainForm::ClientWidth() const { return normalPlace().width(); }
int TMainForm::ClientHeight() const { return normalPlace().height(); }
// Both setters change one dimension, keep the other as it is now and never ask for less than one
// pixel.
void TMainForm::SetClientWidth(int w) { resize(std::max(1, w), height()); }
void TMainForm::SetClientHeight(int h) { resize(width(), std::max(1, h)); }

QRect TMainForm::NormalFrameGeometry() const {
    // The frame's margins as the window system gives them (none before the window is shown).
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    const QRect normal = normalPlace();
    // Carries the current frame margins over to the normal place. With margins of 8 left, 30 top
    // and 16 by 38 in total, a normal place of 640 by 480 at 208,230 gives a frame of 656 by 518
    // at 200,200.
    return QRect(normal.x() - (inner.x() - frame.x()), normal.y() - (inner.y() - frame.y()),
                 normal.width() + frame.width() - inner.width(), normal.height() + frame.height() - inner.height());
}

void TMainForm::SetFrameGeometry(const QRect& frame) {
    // resize() takes the size without the frame, so the frame's share is measured first and
    // subtracted.
    const int extraWidth = frameGeometry().width() - width();
    const int extraHeight = frameGeometry().height() - height();
    resize(std::max(1, frame.width() - extraWidth), std::max(1, frame.height() - extraHeight));
    move(frame.topLeft());  // a window's position is its frame's
}

void TMainForm::ClampToScreen() {
    if (isMaximized() || isMinimized() || isFullScreen()) return;
    const QRect frame = NormalFrameGeometry();
    QScreen* s = QGuiApplication::screenAt(frame.center());
    // screenAt() finds nothing when the frame's centre lies outside every screen, for example
    // after a monitor was removed. The window's own screen, then the primary one, takes over.
    if (!s) s = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!s) return;
    const QRect clamped = layout::ClampToArea(frame, s->availableGeometry());
    if (clamped != frame) SetFrameGeometry(clamped);
}

void TMainForm::ReadScreenPresets(const win::TIniFile* ini) {
    using options::OptionId;
    // Width and height keys, in the order of the Preset enum, because applyPreset uses a Preset
    // value as the index into ScreenPresets.
    const std::pair<OptionId, OptionId> keys[] = {
        {OptionId::ConfAutoSizeWidth1024x768, OptionId::ConfAutoSizeHeight1024x768},
        {OptionId::ConfAutoSizeWidth800x600, OptionId::ConfAutoSizeHeight800x600},
        {OptionId::ConfAutoSizeWidth720x576, OptionId::ConfAutoSizeHeight720x576},
        {OptionId::ConfAutoSizeWidth640x480, OptionId::ConfAutoSizeHeight640x480},
    };
    // A null ini is allowed: the option's built-in default is parsed instead, with 0 if it is not
    // a number.
    const auto read = [ini](OptionId id) {
        return ini ? options::ReadInt(*ini, id) : win::StrToIntDef(QString::fromLatin1(options::Option(id).mainDefault), 0);
    };
    for (std::size_t i = 0; i < ScreenPresets.size(); ++i) ScreenPresets[i] = {read(keys[i].first), read(keys[i].second)};
}

void TMainForm::Timer21Timer(QObject*) {
    // Stopped first, so the stored state is applied once and not again at the next tick.
    Timer21->SetEnabled(false);
    const int stored = options::ReadInt(options::OpenOptions(), options::OptionId::TMainFormSizeWindow);
    const bool skins = OptSkinMeny3 == 1;
    // The skinned window is the window itself; with skins off it takes the state directly.
    const auto setState = [this](layout::SkinnedState state) { layout::SetSkinnedWindowState(*this, state); };
    // With skins the window itself is made normal first, then the skinned window takes the state.
    if (skins) setWindowState(windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized));
    switch (layout::StoredWindowState(stored, skins)) {
    case layout::WindowState::Maximized: setState(layout::SkinnedState::Maximized); break;
    case layout::WindowState::Minimized: setState(layout::SkinnedState::Minimized); break;
    case layout::WindowState::Normal: setState(layout::SkinnedState::Normal); break;
    case layout::WindowState::Unchanged: break;
    }
}

// An options file that cannot be written was told about at start-up; the tuning goes on.
void TMainForm::storeInfoold(const QString& screenSize) {
    try {
        win::TIniFile ini = options::OpenOptions();
        options::WriteText(ini, options::OptionId::TMainFormInfoold, screenSize);
    } catch (const win::EIniFileException&) {
    }
}

void TMainForm::showRetuningPanel(bool visible) {
    // Panel9 follows the flag even when there is no retuningPanel_, because Button15Click reads
    // Panel9->Visible() to decide whether to do the full repaint and reset.
    Panel9->SetVisible(visible);
    if (!retuningPanel_) return;
    if (visible) {
        retuningPanel_->move(std::max(0, (width() - retuningPanel_->width()) / 2),
                             std::max(0, (height() - retuningPanel_->height()) / 2));
        retuningPanel_->raise();
        Image15->repaint();
    }
    retuningPanel_->setVisible(visible);
}

void TMainForm::setTuningProgress(int position) { ProgressBar1->setValue(position); }

// First half of the tuning: reads the stored screen size, decides whether the panel shows, then
// refreshes ScreenSizeText. Button15Click and applyPreset work from the two texts left here, so
// this has to run before them.
void TMainForm::Button14Click(QObject*) {
    OptTMainFormInfoold = options::ReadText(options::OpenOptions(), options::OptionId::TMainFormInfoold);
    // ScreenSizeText still holds the value of the previous refresh here; the new one is taken
    // further down.
    showRetuningPanel(OptTMainFormInfoold != ScreenSizeText);
    // An editor under 100 pixels both ways forces a new tuning: the stored size is cleared and
    // read back, so that applyPreset finds a difference. If only the width is under 100, the panel
    // is hidden whatever the comparison said.
    if (Editor->width() < 100) {
        if (Editor->height() < 100) {
            showRetuningPanel(true);
            storeInfoold(QString());
            OptTMainFormInfoold = options::ReadText(options::OpenOptions(), options::OptionId::TMainFormInfoold);
        } else {
            showRetuningPanel(false);
        }
    }
    setTuningProgress(0);
    ScreenSizeText = CurrentScreenSizeText();
    setTuningProgress(1);
    Button14->SetCaption(ScreenSizeText);
    setTuningProgress(2);
}

// Second half of the tuning: clicks the button of the matching preset, which runs applyPreset, and
// records the screen size. An unlisted 1366x768 screen, for example, goes to Button72.
void TMainForm::Button15Click(QObject*) {
    setTuningProgress(3);
    setTuningProgress(4);
    setTuningProgress(10);
    const QSize screenSize = ScreenSizeSource ? ScreenSizeSource() : QSize();
    switch (layout::ComparisonPreset(ScreenSizeText, screenSize.width())) {
    case layout::Preset1024x768: Button72->Click(); break;
    case layout::Preset800x600: Button71->Click(); break;
    case layout::Preset720x576: Button76->Click(); break;
    case layout::Preset640x480: Button77->Click(); break;
    case layout::NoPreset: break;
    }
    // Only the file is updated; OptTMainFormInfoold keeps its old value until Button14Click reads
    // it again.
    storeInfoold(CurrentScreenSizeText());
    Label13->SetCaption(QStringLiteral("End"));
    setTuningProgress(100);

    if (Panel9->Visible() && ProgressBar1->value() == 100) {
        layout::RepaintSkinnedWindow(*this);
        EmptyMethod1();
        {
            TNot_Form notForm(this);
            notForm.ShowModal();
        }
        // Ends at the same size, but each real change brings a resize event, so the layout and
        // FormResize run again.
        resize(width() - 1, height());
        resize(width() + 1, height());
        OptPorametrDragAcceptFiles =
            options::ReadBool(options::OpenOptions(), options::OptionId::PorametrDragAcceptFiles);
        registerDropTargets(OptPorametrDragAcceptFiles);
        // Empties the work buffer, so unsaved text must be dealt with before this point, as
        // Button73Click does by asking. The undo list is cleared before the undo and redo items
        // are refreshed from it.
        Editor->clear();
        RichDoc->ClearUndo();
        UpdateUndoRedoItems();
    }
    if (ProgressBar1->value() == 100) showRetuningPanel(false);
}

// Needs a real preset index; NoPreset is -1 and must not get here. The window is resized only when
// the stored screen size differs from the current text, but the size is stored in either case.
void TMainForm::applyPreset(int index) {
    const ScreenPreset preset = ScreenPresets.at(static_cast<std::size_t>(index));
    if (OptTMainFormInfoold != ScreenSizeText) {
        // Preset sizes are outer sizes, frame included.
        const QSize frame = frameGeometry().size() - size();
        setTuningProgress(60);
        // The minimum is set before the state change and the resizing, and lifted again at the
        // end. For an 800 by 600 preset with a frame of 16 by 38 it is 744 by 562, and the window
        // itself becomes 784 by 562.
        setMinimumHeight(std::max(0, preset.height - frame.height()));
        setTuningProgress(68);
        setMinimumWidth(std::max(0, layout::PresetMinWidth(preset.width) - frame.width()));
        setTuningProgress(75);
        layout::SetSkinnedWindowState(*this, layout::SkinnedState::Normal);
        setTuningProgress(80);
        resize(preset.width - frame.width(), height());
        setTuningProgress(85);
        resize(width(), preset.height - frame.height());
        setTuningProgress(90);
        setTuningProgress(95);
        if (QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen()) {
            const QRect desktop = s->availableGeometry();
            const QSize outer = frameGeometry().size();
            // Centres the outer frame, since move() places the frame. The desktop's own x and y
            // are added so that it also works on a screen that does not start at 0,0. An 800 by
            // 600 frame on 1920 by 1040 lands at 560,220.
            move(desktop.x() + (desktop.width() - outer.width()) / 2, desktop.y() + (desktop.height() - outer.height()) / 2);
        }
        setMinimumSize(0, 0);
    }
    storeInfoold(CurrentScreenSizeText());
}

void TMainForm::Button71Click(QObject*) { applyPreset(layout::Preset800x600); }
void TMainForm::Button72Click(QObject*) { applyPreset(layout::Preset1024x768); }
void TMainForm::Button76Click(QObject*) { applyPreset(layout::Preset720x576); }
void TMainForm::Button77Click(QObject*) { applyPreset(layout::Preset640x480); }

// Unlike applyPreset, this ignores the stored size, sets no minimum and does not move the window.
// With NoPreset, as for 1024x600, the size stays, but the one-pixel change below still triggers a
// layout.
void TMainForm::Button74Click(QObject*) {
    const QSize screenSize = ScreenSizeSource ? ScreenSizeSource() : QSize();
    const layout::Preset preset = layout::FirstTuningPreset(ScreenSizeText, screenSize.width());
    if (preset != layout::NoPreset) {
        const ScreenPreset& p = ScreenPresets.at(static_cast<std::size_t>(preset));
        const QSize frame = frameGeometry().size() - size();
        resize(p.width - frame.width(), p.height - frame.height());
    }
    resize(width() - 1, height());
    resize(width() + 1, height());
}

void TMainForm::Button73Click(QObject*) {
    const auto ask = [](const QString& text, const QString& caption, unsigned flags) {
        return vcl::MessageBox(text, caption, flags, OptPorametrBringToFront);
    };
    // vcl::Abort leaves the handler by an exception, so each refusal ends the whole operation
    // before anything has changed.
    if (ask(LngSecurity25, LngMenu92, vcl::MB_YESNO | vcl::MB_ICONINFORMATION) != vcl::IDYES) vcl::Abort();
    const QString untitled = documents::DocumentCaption(QString(), false, LngSpelling21, LngSpelling28);
    const QString untitledReadOnly = documents::DocumentCaption(QString(), true, LngSpelling21, LngSpelling28);
    // Goes on only with an untitled document, recognised by its caption. The read-only form has a
    // different caption, so both are compared.
    if (Caption() != untitled && Caption() != untitledReadOnly) {
        ask(LngSecurity26, LngMenu92, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        vcl::Abort();
    }
    if (DocumentModified() && ask(LngSecurity27, LngMenu92, vcl::MB_YESNO) != vcl::IDYES) vcl::Abort();

    const auto markUnmodified = [this] {
        // Repeated after each step, because the tuning touches the editor and must not leave the
        // document marked as changed.
        SetDocumentModified(false);
        UpdateModifiedPane(false);
    };
    repaint();
    markUnmodified();
    // Clearing the stored size has to come before Button14Click, which reads it, so that the
    // tuning runs even on an unchanged screen.
    storeInfoold(QString());
    Button14Click(Button14);
    markUnmodified();
    Button15Click(Button15);
    markUnmodified();
    if (MarkupEditorVisible()) SynEditor1->setFocus();
    else rve_2->setFocus();
}

void TMainForm::FormResize(QObject*) {
    SetEditRect();
    SelectionChange();
    Button34Click(Button34);
    Timer4->SetEnabled(true);
    placeOverflowMenuLast();
    // At 900 the menu button hides and the items keep their visibility; at 870 there is no
    // decision and nothing changes; at 700 the button shows with the items from AlignCenter on.
    const std::optional<layout::OverflowDecision> decision = layout::OverflowForWidth(width());
    if (!decision) return;
    TeSpeedButton1->SetVisible(decision->menuVisible);
    if (!decision->items) return;
    for (std::size_t i = 0; i < overflowItems_.size(); ++i)
        if (overflowItems_[i]) overflowItems_[i]->SetVisible((*decision->items)[i]);
}

void TMainForm::FormPaint(QObject*) { SetEditRect(); }

// The work buffer formats its text in its client area less 6 pixels at either side.
void TMainForm::SetEditRect() {
    // FormPaint calls this at every paint, so the margins are set only when they differ; setting
    // them each time could cause needless layout and repaint work.
    if (Editor->contentsMargins() != QMargins(6, 0, 6, 0)) Editor->setContentsMargins(6, 0, 6, 0);
}

void TMainForm::Button34Click(QObject*) {
    // Runs on each resize through FormResize, which keeps ScreenSizeText up to date between
    // tunings.
    ScreenSizeText = CurrentScreenSizeText();
    statusBar()->setSizeGripEnabled(!isMaximized());
}

// Areas made after this one may add menus; the overflow menu stays the last.
void TMainForm::placeOverflowMenuLast() {
    QAction* overflow = TeSpeedButton1->Action();
    const QList<QAction*> actions = menuBar()->actions();
    // Leaves early when the order is already right, so that an ordinary resize does not rebuild
    // the menu bar. Removing an action does not delete it, so the same one can be appended again.
    if (!actions.isEmpty() && actions.last() == overflow) return;
    menuBar()->removeAction(overflow);
    menuBar()->addAction(overflow);
}
