#pragma once
// Rulers of the page editor: the horizontal one with the page margins, the indents
// of the paragraph at the caret and its tabs; the vertical one with the top and
// bottom margins of the current page. Dragging a grip or marker changes the page
// format or the paragraphs of the selection.
#include <QTextOption>
#include <QWidget>

namespace richview {

class TPageEditor;

struct TRulerColors {
    QColor background = QColor(0xEC, 0xE9, 0xD8);  // the grip colour of the bar
    QColor margin = QColor(0x80, 0x80, 0xC0);
    QColor text = Qt::white;
    QColor ticks = Qt::black;
    QColor marker = QColor(0x40, 0x40, 0x40);
};

class TRulerBase : public QWidget {
    Q_OBJECT
public:
    TRulerBase(TPageEditor* editor, QWidget* parent);
    const TRulerColors& Colors() const { return colors_; }
    void SetColors(const TRulerColors& colors);
    // The pop-up names of the ruler's parts follow the pack's language.
    void Localize();

signals:
    void MarginDblClick();

protected:
    bool event(QEvent* e) override;
    // English name of the part under a ruler point, null for none.
    virtual const char* PartNameAt(const QPointF& p) const = 0;
    // Ruler coordinate of a viewport point of the editor.
    QPointF fromViewport(const QPointF& p) const;
    TPageEditor* editor_;
    TRulerColors colors_;
};

class THorizontalRuler : public TRulerBase {
    Q_OBJECT
public:
    explicit THorizontalRuler(TPageEditor* editor, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {200, 26}; }

    // Tabs of the paragraph at the caret, positions in layout pixels from the text's left.
    QList<QTextOption::Tab> Tabs() const;
    // Changes one tab on every paragraph of the selection.
    void SetTab(int index, const QTextOption::Tab& tab);

    enum class Part { None, LeftMargin, RightMargin, FirstIndent, LeftIndent, RightIndent, Tab };
    // What lies under a ruler point (tab index in *tab).
    Part PartAt(const QPointF& p, int* tab = nullptr) const;
    // Ruler x of a layout x in the text column.
    double XOf(double layoutX) const;

signals:
    void TabDblClick(int index);

protected:
    const char* PartNameAt(const QPointF& p) const override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    double layoutXAt(double rulerX) const;
    void applyDrag(double layoutX, bool removeTab);
    Part drag_ = Part::None;
    int dragTab_ = -1;
    double dragX_ = 0;  // ruler x while dragging
    bool dragOff_ = false;
};

class TVerticalRuler : public TRulerBase {
    Q_OBJECT
public:
    explicit TVerticalRuler(TPageEditor* editor, QWidget* parent = nullptr);
    QSize sizeHint() const override { return {26, 200}; }

    enum class Part { None, TopMargin, BottomMargin };
    Part PartAt(const QPointF& p) const;
    // The page the ruler measures (from 0): the caret's when it is in view.
    int ShownPage() const;
    // Ruler y of the paper's top.
    double PaperTop() const;

protected:
    const char* PartNameAt(const QPointF& p) const override;
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;

private:
    Part drag_ = Part::None;
    double dragY_ = 0;
};

} // namespace richview
