#pragma once
// The rich document: text runs, paragraphs, lists, tables, pictures, hyperlinks and
// named checkpoints over a QTextDocument, with the caret and selection, the numbered
// text and paragraph styles, and an undo history that knows the kind of each step.
// No widget here: the page view works on the same QTextDocument and caret.
#include <QImage>
#include <QObject>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextListFormat>
#include <QVector>

#include <array>
#include <deque>

namespace richview {

// Kinds of undo steps, numbered as the surface reports them.
enum class UndoType {
    None = 0,
    Delete = 1,
    Insert = 2,
    Para = 3,
    Misc = 4,
    InsertPageBreak = 5,
    RemovePageBreak = 6,
    Typing = 7,
    Tag = 8,
    Style = 9,
    AddCheckpoint = 10,
    RemoveCheckpoint = 11,
    ModifyCheckpoint = 12,
    ModifyItem = 13,
    List = 14,
    Custom = 15,
};

// Display names of the undo kinds; Custom has none (the step's own name is used).
extern const std::array<const char*, 16> UndoTypeNames;

// Lengths in the document are pixels at 96 dpi (15 twips each).
constexpr double kTwipsPerPixel = 15.0;

enum class PictureFormat { Png = 1, Jpeg = 2, Bmp = 3, Frame = 4 };

// Properties of our own on Qt formats.
enum Property {
    PicturePropertyFormat = QTextFormat::UserProperty + 1,  // int PictureFormat, on image formats
};

enum class ItemKind { Text, Picture, Table };

// One item of the top level: a run of text in one format, a picture or a table.
// An empty paragraph is one empty text item.
struct TItemInfo {
    ItemKind kind = ItemKind::Text;
    int paragraph = 0;     // index of the top-level paragraph (the table's first block for tables)
    int position = 0;      // document position of the item's start
    int length = 0;        // characters (1 for a picture, the table's span for a table)
    bool startsParagraph = false;
    QString text;          // text items only
    QTextCharFormat format;
};

class TRichDocument : public QObject {
    Q_OBJECT
public:
    explicit TRichDocument(QObject* parent = nullptr);
    ~TRichDocument() override;

    QTextDocument* Document() const { return doc_; }
    // The caret and selection; the page view sets it when the user moves it.
    const QTextCursor& TextCursor() const { return caret_; }
    void SetTextCursor(const QTextCursor& cursor);

    // --- numbered styles -------------------------------------------------------
    // Text style 0 is the document's default font.
    int TextStyleCount() const { return int(textStyles_.size()); }
    QTextCharFormat TextStyle(int no) const;
    void SetTextStyle(int no, const QTextCharFormat& format);  // grows the list as needed
    int AddTextStyle(const QTextCharFormat& format);            // index of an equal or new style
    int ParaStyleCount() const { return int(paraStyles_.size()); }
    QTextBlockFormat ParaStyle(int no) const;
    void SetParaStyle(int no, const QTextBlockFormat& format);
    int CurTextStyleNo() const { return curTextStyle_; }
    int CurParaStyleNo() const { return curParaStyle_; }
    void SetCurTextStyleNo(int no);  // also the format of the next typed text
    void SetCurParaStyleNo(int no);
    // Styles 1.. that no text uses are dropped (0 always stays).
    void DeleteUnusedStyles();

    // --- selection and text ------------------------------------------------------
    void SelectAll();
    void Deselect();
    bool SelectionExists() const { return caret_.hasSelection(); }
    QString GetSelText() const;          // plain text, paragraphs separated by CR LF
    QByteArray GetSelTextA() const;      // the same in Windows-1251
    QString GetPlainText() const;        // whole document, CR LF between paragraphs
    // Replaces the selection (or inserts at the caret) with the text in the caret's
    // format; CR LF, CR and LF start new paragraphs.
    void InsertText(const QString& text, UndoType kind = UndoType::Insert);
    void InsertTextA(const QByteArray& cp1251, UndoType kind = UndoType::Insert);
    // Inserts at the caret, keeping what is selected.
    void InsertTextAtCaret(const QString& text, UndoType kind = UndoType::Insert);
    // Inserts in text style and paragraph style numbers.
    void InsertStyledText(const QString& text, int textStyleNo, int paraStyleNo);
    bool DeleteSelection();
    void Clear();

    // --- items and paragraphs ---------------------------------------------------
    QVector<TItemInfo> Items() const;
    int ItemCount() const { return int(Items().size()); }
    int ParagraphCount() const;  // top-level paragraphs, a table counting as one
    QString ParagraphText(int index) const;
    // Item holding the caret and the caret's offset in it (0 .. length).
    int GetCurrentItemNo() const;
    int GetOffsetInCurrentItem() const;
    // Selects characters [from, to) of an item; false for a bad item or range.
    bool SetSelectionInItem(int itemNo, int from, int to);

    // --- formatting ----------------------------------------------------------------
    // Merged into the selection, or into the caret's format when nothing is selected.
    void ApplyTextFormat(const QTextCharFormat& format, UndoType kind = UndoType::Style);
    void ApplyParagraphFormat(const QTextBlockFormat& format, UndoType kind = UndoType::Para);
    void SetAlignment(Qt::Alignment alignment);
    // Bullets or numbering on the selected paragraphs; ListStyleUndefined removes them.
    void SetListStyle(QTextListFormat::Style style);
    void InsertPageBreak();
    void RemovePageBreak();
    // A picture from file bytes (PNG, JPEG, BMP); false when the bytes are no picture.
    bool InsertPicture(const QByteArray& bytes, int widthPx = 0, int heightPx = 0);
    void InsertTable(int rows, int columns);
    void InsertHyperlink(const QString& text, const QString& target);
    void AddCheckpoint(const QString& name);
    // Position of a named checkpoint, -1 when there is none.
    int FindCheckpoint(const QString& name) const;
    QStringList Checkpoints() const;

    // --- state -----------------------------------------------------------------------
    bool Modified() const { return doc_->isModified(); }
    void SetModified(bool modified) { doc_->setModified(modified); }
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return updateDepth_ > 0; }

    // --- undo ---------------------------------------------------------------------------
    // Steps made between these calls form one undo step of the kind given.
    void BeginUndoGroup(UndoType kind, const QString& customName = QString());
    void EndUndoGroup();
    // Kind given to steps made outside a group (by the view's typing, for example).
    void SetDefaultUndoType(UndoType kind) { defaultKind_ = kind; }
    UndoType UndoAction() const;
    UndoType RedoAction() const;
    QString UndoName() const;  // the custom name of the next undo step
    QString RedoName() const;
    bool Undo();
    bool Redo();
    void ClearUndo();

    // Pictures: the image and the bytes it was read from, by the image format's name.
    QString AddPicture(const QImage& image, const QByteArray& original, PictureFormat format);
    QImage PictureImage(const QString& name) const;
    QByteArray PictureData(const QString& name) const;

signals:
    void UpdateStateChanged(bool updating);

private:
    struct UndoEntry {
        UndoType kind = UndoType::Misc;
        QString name;
        int end = 0;  // QTextDocument's command count after the step
    };
    void syncUndo() const;
    void onUndoCommandAdded();
    QTextCharFormat styleFormat(int no) const;
    void insertLines(QTextCursor& cursor, const QString& text, const QTextCharFormat& format);

    QTextDocument* doc_;
    QTextCursor caret_;
    QVector<QTextCharFormat> textStyles_;
    QVector<QTextBlockFormat> paraStyles_;
    int curTextStyle_ = 0;
    int curParaStyle_ = 0;
    int updateDepth_ = 0;
    int groupDepth_ = 0;
    int stepsAtBegin_ = 0;
    UndoEntry pending_;
    UndoType defaultKind_ = UndoType::Typing;
    int pictureCounter_ = 0;
    mutable std::deque<UndoEntry> undo_;
    mutable std::deque<UndoEntry> redo_;
};

// While it lives, nothing of the document is laid out (a whole file goes in as one
// edit); at its end the document is laid out anew from the event loop, a step at a
// time, so the first page shows before the rest is laid out.
class TDeferredLayout {
public:
    explicit TDeferredLayout(QTextDocument* doc) : doc_(doc), size_(doc->pageSize()) { doc_->setPageSize(QSizeF(0, 0)); }
    ~TDeferredLayout() {
        const QSizeF now = doc_->pageSize();  // the reader may have set a page size of its own
        doc_->setPageSize(now.isNull() ? size_ : now);
    }
    TDeferredLayout(const TDeferredLayout&) = delete;
    TDeferredLayout& operator=(const TDeferredLayout&) = delete;

private:
    QTextDocument* doc_;
    QSizeF size_;
};

} // namespace richview
