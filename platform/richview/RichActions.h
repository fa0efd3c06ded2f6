#pragma once
// The formatting actions of the page editor, each a QAction whose checked state
// follows the selection. Dialogs go through replaceable hooks so that a test or the
// main window can answer them.
#include <QAction>
#include <QColor>
#include <QFont>
#include <QObject>
#include <QTextBlockFormat>
#include <QWidget>

#include <functional>
#include <optional>

namespace richview {

class TPageEditor;

struct TActionDialogs {
    std::function<std::optional<QColor>(const QColor& current)> color;
    std::function<std::optional<QFont>(const QFont& current)> font;
    std::function<std::optional<QTextBlockFormat>(const QTextBlockFormat& current)> paragraph;
    // text and target of a hyperlink; the text is prefilled with the selection
    std::function<std::optional<std::pair<QString, QString>>(const QString& text, const QString& target)> hyperlink;
    std::function<QString()> pictureFile;
    // rows and columns from the table-size picker
    std::function<std::optional<std::pair<int, int>>()> tableSize;
};

class TRichActions : public QObject {
    Q_OBJECT
public:
    explicit TRichActions(TPageEditor* editor, QObject* parent = nullptr);

    TActionDialogs& Dialogs() { return dialogs_; }
    // Largest left indent the indent action sets, in layout pixels.
    void SetMaxIndent(double px) { maxIndent_ = px; }

    QAction* FontBold;
    QAction* FontItalic;
    QAction* FontUnderline;
    QAction* FontStrikeout;
    QAction* Subscript;
    QAction* Superscript;
    QAction* FontGrowOnePoint;
    QAction* FontShrinkOnePoint;
    QAction* FontColor;
    QAction* FontBackColor;
    QAction* IndentInc;
    QAction* IndentDec;
    QAction* ParaBullets;
    QAction* ShowSpecialCharacters;
    QAction* InsertHyperlink;
    QAction* InsertTable;
    QAction* Paragraph;
    QAction* Fonts;
    QAction* InsertPicture;
    QAction* InsertPageBreak;
    QAction* RemovePageBreak;
    QAction* AlignLeft;
    QAction* AlignCenter;
    QAction* AlignRight;
    QAction* AlignJustify;

    // Applies only the given font properties (name, size) to the selection.
    void ApplyFontName(const QString& family);
    void ApplyFontSize(double points);
    // Table size for the next insert table (-1 asks the picker).
    void SetTableSize(int rows, int columns);
    // Captions and hints again, in the pack's current language.
    void Localize();
    // Brings the checked states in line with the caret and selection.
    void UpdateStates();

private:
    QAction* make(const char* source, bool checkable, std::function<void()> run);
    void applyChar(const QTextCharFormat& f);

    TPageEditor* editor_;
    TActionDialogs dialogs_;
    double maxIndent_ = 200;
    int tableRows_ = -1;
    int tableColumns_ = -1;
};

// The table-size picker: a grid of cells that grows under the mouse.
class TTableSizePicker : public QWidget {
    Q_OBJECT
public:
    explicit TTableSizePicker(QWidget* parent = nullptr);
    QSize sizeHint() const override;
    // Shows the picker under a point and waits for a choice; nullopt when dismissed.
    static std::optional<std::pair<int, int>> Pick(const QPoint& globalPos);
    int Rows() const { return rows_; }
    int Columns() const { return columns_; }

signals:
    void Picked(int rows, int columns);

protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;

private:
    int rows_ = 1;
    int columns_ = 1;
    int shownRows_ = 5;
    int shownColumns_ = 5;
};

} // namespace richview
