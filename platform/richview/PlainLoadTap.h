#pragma once
// A plain text handed, as it goes into a document, to those who work on every paragraph of
// it (layout, word count): they start on their threads while the rest is
// still going in, instead of reading each paragraph back from the document afterwards.
#include <QPointer>
#include <QString>
#include <QTextCharFormat>
#include <QTextDocument>

#include <vector>

namespace richview {

class TPlainLoadTap {
public:
    // Taps the loads of doc from now until it is destroyed.
    explicit TPlainLoadTap(QTextDocument* doc);
    virtual ~TPlainLoadTap();
    TPlainLoadTap(const TPlainLoadTap&) = delete;
    TPlainLoadTap& operator=(const TPlainLoadTap&) = delete;

    // All on the window's thread, in this order.
    // The document is about to be replaced by paragraphs all in these formats.
    virtual void LoadBegins(const QTextCharFormat& text, const QTextBlockFormat& paragraph) = 0;
    // Whole paragraphs of the new document, the first being paragraph firstBlock at
    // position firstPosition: text[from, to) split at '\n' and U+2029 (so it holds one
    // paragraph more than separators; the separators around the range are not in it).
    // text is shared and never changes: a thread may keep it.
    virtual void LoadParagraphs(int firstBlock, int firstPosition, const QString& text, qsizetype from, qsizetype to) = 0;
    // After the last paragraph went in and the document told of its change: paragraphs is
    // their count, or -1 when the load broke off (the document holds something else).
    virtual void LoadEnds(int paragraphs) = 0;

    QTextDocument* TappedDocument() const { return doc_; }

private:
    QPointer<QTextDocument> doc_;
};

// Hands a plain text going into doc to its taps in whole paragraphs, starting at
// paragraph 0 and position 0 of an emptied document.
class TPlainLoadFeed {
public:
    TPlainLoadFeed(QTextDocument* doc, const QTextCharFormat& text, const QTextBlockFormat& paragraph);
    // The load broke off unless End was called.
    ~TPlainLoadFeed();
    TPlainLoadFeed(const TPlainLoadFeed&) = delete;
    TPlainLoadFeed& operator=(const TPlainLoadFeed&) = delete;

    // The next text inserted, line ends as the document takes them ('\n', U+2029).
    void Add(const QString& piece);
    // After the last piece: the paragraph still open is the last.
    void Close();
    // After the document told of its change.
    void End();

private:
    void hand(const QString& text, qsizetype from, qsizetype to, int paragraphs);

    std::vector<TPlainLoadTap*> taps_;
    QString open_;  // the text so far of the paragraph still open at the end
    int block_ = 0;
    int position_ = 0;
    bool closed_ = false;
    bool ended_ = false;
};

} // namespace richview
