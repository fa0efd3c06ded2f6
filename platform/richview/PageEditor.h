#pragma once
// The page editor: a rich document shown as pages of its page format one below
// another on a background, or as one continuous sheet (normal and web views), and
// edited in place with caret, selection, keyboard and mouse.
#include "PageLayout.h"

#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QElapsedTimer>
#include <QRegion>
#include <QTextCharFormat>

namespace richview {

class TRichDocument;
class TLiveSpelling;

enum class TViewMode { Normal = 0, Web = 1, Page = 2 };
enum class TZoomMode { Custom = 0, PageWidth = 1, FullPage = 2 };

// Key events as the handlers see them: a handler sets `handled` to keep the editor
// from acting on the key, and may change `text` of a key press.
struct TKeyEventArgs {
    int key = 0;
    Qt::KeyboardModifiers modifiers;
    QString text;
    bool handled = false;
};

class TPageEditor : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit TPageEditor(TRichDocument* doc, QWidget* parent = nullptr);
    ~TPageEditor() override;

    TRichDocument* RichDocument() const { return doc_; }
    TPageLayout* Layout() const { return layout_; }
    TLiveSpelling* LiveSpelling() const { return spelling_; }

    // --- page format and view ---------------------------------------------------
    TPageFormat PageFormat() const { return layout_->Format(); }
    void SetPageFormat(const TPageFormat& format);
    TViewMode ViewMode() const { return mode_; }
    void SetViewMode(TViewMode mode);
    // Zoom in percent, 10 to 500; setting it switches the zoom mode to custom.
    double ZoomPercent() const { return zoom_ * 100; }
    void SetZoomPercent(double percent);
    TZoomMode ZoomMode() const { return zoomMode_; }
    void SetZoomMode(TZoomMode mode);
    void SetBackgroundColor(const QColor& color);
    // Colour of the paper (the text's own background) in every view mode.
    void SetPaperColor(const QColor& color);
    QColor PaperColor() const { return paper_; }
    // Gap around and between pages, in layout pixels.
    static constexpr int kPageGap = 20;

    // --- pages ------------------------------------------------------------------------
    int PageCount() const;
    // The page holding the caret, counted from 1.
    int CurrentPage() const;
    void NextPage();
    void PreviousPage();
    void GoToPage(int page);  // from 1; moves the caret to the page's start
    // The caret's line within its page and its column, from 1; -1, -1 when no page
    // has been formatted.
    QPair<int, int> CaretLineAndColumn() const;

    // --- editing --------------------------------------------------------------------
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly) { readOnly_ = readOnly; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool wrap);
    bool ShowSpecialCharacters() const { return showSpecial_; }
    void SetShowSpecialCharacters(bool show);
    void Copy();
    void Cut();
    void Paste();  // raises BeforePaste, which may cancel it
    void Undo();
    void Redo();
    void SelectAll();
    // Types text at the caret as the keyboard does (replacing the selection).
    void TypeText(const QString& text);
    // Inserts text at the caret without the paste event (the paste handler's own insert).
    void InsertPlainText(const QString& text);
    // Selects the misspelled word at the caret; empty when there is none.
    QString SelectMisspellingAtCaret();

    // --- geometry (viewport coordinates) -------------------------------------------
    QRectF CaretRect() const;
    QRectF PaperRect(int pageIndex) const;  // page from 0; the sheet in normal and web view
    // Left edge of the text column and the pixels per layout pixel, in viewport x.
    double TextLeft() const;
    double Scale() const { return zoom_; }
    int PositionAt(const QPointF& viewportPoint) const;
    void EnsureCaretVisible();
    // Layout point (x in the text column, y in the layout) to viewport coordinates.
    QPointF LayoutToViewport(const QPointF& p, int pageIndex) const;

signals:
    void Changed();
    void SelectionChanged();
    void CaretMoved();
    void CurTextStyleChanged();
    void CurrentPageChanged();
    void ZoomChanged(double percent);
    void ViewModeChanged();
    void PageFormatChanged();
    void Scrolled();
    void KeyDown(richview::TKeyEventArgs& args);
    void KeyPress(richview::TKeyEventArgs& args);
    void KeyUp(richview::TKeyEventArgs& args);
    // After a key press has put its text into the document.
    void Typed(const QString& text);
    // Before a paste; set cancel to keep the editor from pasting.
    void BeforePaste(bool& cancel);
    // Ctrl+click on a hyperlink.
    void Jump(const QString& target, int position);
    void Clicked();
    void PageClicked(int page);  // from 1
    void MouseReleased();

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent*) override;
    void keyReleaseEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void timerEvent(QTimerEvent*) override;
    void inputMethodEvent(QInputMethodEvent*) override;
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
    bool focusNextPrevChild(bool) override { return false; }  // Tab is typed

private:
    QSizeF sceneSize() const;
    QPointF sceneOrigin() const;  // viewport position of scene (0, 0)
    QRectF scenePaperRect(int pageIndex) const;
    QPointF textOrigin(int pageIndex) const;
    QPointF pageDeviceOrigin(int pageIndex) const;  // viewport position of a paper's corner  // scene position of the page's text origin
    QPointF sceneToLayout(const QPointF& scenePoint) const;
    bool paged() const { return mode_ == TViewMode::Page; }
    void updateScrollBars();
    void applyZoomMode();
    void setZoom(double zoom, bool keepCaret);
    void applyWebWidth();
    void setCaret(const QTextCursor& c);
    void afterEdit();
    // Notes the paragraph an edit (or a change of marks) touched, for a repaint of it alone.
    void noteChange(int from, int to, bool blocksKept);
    // Repaints what changed since the last paint: the changed paragraph and the caret when
    // the change stayed in one paragraph of the same height, else the whole view.
    void updateChanged();
    // Repaints the marks of the paragraph holding the cursor.
    void updateMarks(const QTextCursor& at);
    // Where the paragraph's lines are in the view, when everything else is where the last
    // paint showed it; empty otherwise.
    QRegion shownBand(const class QTextBlock& block) const;
    void checkEvents();
    // Pages added by the background cutting: scroll range, count, and a repaint when in sight.
    void showAddedPages();
    // Under the misspelled words of [from, to), the painter in layout coordinates.
    void paintSpellMarks(QPainter& p, int from, int to) const;
    void restartBlink();
    bool moveCaret(QKeyEvent* e);
    int pageStep() const;
    void insertFromMime(const class QMimeData* mime);
    class QMimeData* selectionMime() const;

    TRichDocument* doc_;
    TPageLayout* layout_;
    TLiveSpelling* spelling_;
    TViewMode mode_ = TViewMode::Page;
    TZoomMode zoomMode_ = TZoomMode::Custom;
    double zoom_ = 1.0;
    QColor background_ = QColor(0xAC, 0xA8, 0x99);
    QColor paper_ = Qt::white;
    bool readOnly_ = false;
    bool wordWrap_ = true;
    bool showSpecial_ = false;
    bool caretOn_ = true;
    bool selecting_ = false;
    QBasicTimer blink_;
    // what the change events compare against
    int lastPosition_ = 0;
    int lastAnchor_ = 0;
    int lastPage_ = -1;
    int lastPageCount_ = -1;
    QTextCharFormat lastFormat_;
    bool eventsQueued_ = false;
    // The paragraph changed since the last paint (kNoChange, kWideChange) and what that
    // paint showed: a change that keeps it is drawn alone.
    static constexpr int kNoChange = -1;
    static constexpr int kWideChange = -2;
    int changedBlock_ = kNoChange;
    int blockCount_ = 0;
    struct TShown {
        int pages = -1;
        double height = -1;
        double zoom = 0;
        QPoint scroll;
        QSize size;
        QRect caret;
        bool operator==(const TShown&) const = default;
    } shown_;
    TShown nowShown() const;
    static constexpr int kAddedPagesMs = 100;
    QBasicTimer addedPages_;
    QElapsedTimer pagesShown_;
};

} // namespace richview
