#include "PlainText.h"

#include "PlainLoadTap.h"
#include "RichDocument.h"
#include "Rtf.h"

#include "codepages/CodePages.h"
#include "text/Cp1251.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextFragment>
#include <QTextList>
#include <QTextTable>

#include <algorithm>
#include <array>
#include <cerrno>
#include <deque>
#include <future>
#include <limits>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace richview {
namespace {

// UTF-16 bytes into d (room for half as many units); returns the units written.
qsizetype utf16Into(QByteArrayView bytes, bool bigEndian, char16_t* d) {
    const qsizetype n = bytes.size() / 2;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (qsizetype i = 0; i < n; ++i)
        d[i] = bigEndian ? char16_t(p[2 * i] << 8 | p[2 * i + 1]) : char16_t(p[2 * i + 1] << 8 | p[2 * i]);
    return n;
}

QString utf16(QByteArrayView bytes, bool bigEndian) {
    QString out(bytes.size() / 2, Qt::Uninitialized);
    utf16Into(bytes, bigEndian, reinterpret_cast<char16_t*>(out.data()));
    return out;
}

void blockText(const QTextBlock& block, QString& out) {
    // A list item keeps its marker: the number as the list spells it, or a bullet.
    if (QTextList* list = block.textList()) {
        const QTextListFormat::Style style = list->format().style();
        const bool bullet = style == QTextListFormat::ListDisc || style == QTextListFormat::ListCircle ||
                            style == QTextListFormat::ListSquare;
        out += (bullet ? QString(QChar(0x2022)) : list->itemText(block)) + u'\t';
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment frag = it.fragment();
        if (frag.charFormat().isImageFormat()) continue;
        for (QChar c : frag.text()) {
            if (c.unicode() == 0x2028) out += QStringLiteral("\r\n");
            else if (c.unicode() != QChar::ObjectReplacementCharacter) out += c;
        }
    }
}

void frameText(QTextFrame* frame, QString& out, bool& first) {
    for (auto it = frame->begin(); !it.atEnd(); ++it) {
        if (QTextFrame* child = it.currentFrame()) {
            auto* table = qobject_cast<QTextTable*>(child);
            if (!table) {
                frameText(child, out, first);
                continue;
            }
            for (int r = 0; r < table->rows(); ++r) {
                if (!first) out += QStringLiteral("\r\n");
                first = false;
                for (int c = 0; c < table->columns(); ++c) {
                    if (c > 0) out += u'\t';
                    const QTextTableCell cell = table->cellAt(r, c);
                    if (cell.row() != r || cell.column() != c) continue;
                    bool firstBlock = true;
                    for (auto ci = cell.begin(); !ci.atEnd(); ++ci) {
                        if (!ci.currentBlock().isValid()) continue;
                        if (!firstBlock) out += u' ';
                        blockText(ci.currentBlock(), out);
                        firstBlock = false;
                    }
                }
            }
            continue;
        }
        // The empty paragraph that a document starting with a table always has is no text.
        if (first && it.currentBlock().length() <= 1) {
            auto next = it;
            ++next;
            if (!next.atEnd() && qobject_cast<QTextTable*>(next.currentFrame())) continue;
        }
        if (!first) out += QStringLiteral("\r\n");
        first = false;
        blockText(it.currentBlock(), out);
    }
}

bool writeAtomically(const QString& path, const QByteArray& bytes) { return WriteFileSafely(path, bytes); }

QString firstLineEnd(QByteArrayView bytes, int codePage) {
    // Unicode forms: look at the text; 8-bit forms and UTF-8 at the bytes.
    if (IsUnicodeCodePage(codePage)) {
        const QString text = DecodeText(bytes.first(std::min<qsizetype>(bytes.size(), 1 << 16) & ~qsizetype(1)), codePage);
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'\n') return QStringLiteral("\n");
            if (text[i] == u'\r') return i + 1 < text.size() && text[i + 1] == u'\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
        }
        return QStringLiteral("\r\n");
    }
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\n') return QStringLiteral("\n");
        if (bytes[i] == '\r') return i + 1 < bytes.size() && bytes[i + 1] == '\n' ? QStringLiteral("\r\n") : QStringLiteral("\r");
    }
    return QStringLiteral("\r\n");
}

// Control characters that no text file holds (tab, line ends, form feed and escape do).
bool isBinaryControl(char16_t u) { return u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r' && u != 0x0C && u != 0x1B && u != 0x1A; }

bool looksLikeText(const QString& text) {
    qsizetype controls = 0;
    for (QChar c : text)
        if (isBinaryControl(c.unicode())) ++controls;
    return controls == 0;
}

// UTF-16 without a mark: zero bytes fall on one side of each pair.
int utf16ByZeroPattern(QByteArrayView bytes) {
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096) & ~qsizetype(1);
    qsizetype evenZeros = 0, oddZeros = 0;
    for (qsizetype i = 0; i < n; i += 2) {
        if (bytes[i] == 0) ++evenZeros;
        if (bytes[i + 1] == 0) ++oddZeros;
    }
    if (oddZeros > 0 && evenZeros == 0) return kUtf16LE;
    if (evenZeros > 0 && oddZeros == 0) return kUtf16BE;
    // Mixed scripts: the side with more zeros is the high byte of Latin characters.
    if (oddZeros >= 4 * evenZeros && oddZeros > 0) return kUtf16LE;
    if (evenZeros >= 4 * oddZeros && evenZeros > 0) return kUtf16BE;
    return 0;
}

bool readAll(const QString& path, QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return ReadWholeFile(file, bytes);
}

enum class Utf8Scan { Invalid, Ascii, Wide };

// UTF-8 as a state machine: the states of a character being read (0 between characters,
// 1 after a fault), each a multiple of 6 so that one 64-bit word per byte holds, at bit
// 6s, the state that byte leads to from state s. A step is then one shift.
namespace utf8 {
constexpr int kFault = 6;
constexpr std::array<quint64, 256> kStep = [] {
    // byte kinds: ASCII; continuation 80-8F, 90-9F, A0-BF; never used (C0, C1, F5-FF);
    // leads C2-DF, E0, E1-EC and EE-EF, ED, F0, F1-F3, F4
    const auto kind = [](int b) {
        return b < 0x80 ? 0 : b < 0x90 ? 1 : b < 0xA0 ? 2 : b < 0xC0 ? 3 : b < 0xC2 ? 4 : b < 0xE0 ? 5 : b == 0xE0 ? 6
             : b == 0xED ? 8 : b < 0xF0 ? 7 : b == 0xF0 ? 9 : b < 0xF4 ? 10 : b == 0xF4 ? 11 : 4;
    };
    // next[state][kind]: 0 between characters, 1 fault, 2 one continuation to come, 3 two,
    // 4 after E0 (A0-BF: no overlong form), 5 after ED (80-9F: no surrogate), 6 after F0
    // (90-BF), 7 after F1-F3, 8 after F4 (80-8F: nothing past U+10FFFF)
    int next[9][12];
    for (auto& row : next)
        for (int& n : row) n = 1;
    next[0][0] = 0, next[0][5] = 2, next[0][6] = 4, next[0][7] = 3, next[0][8] = 5;
    next[0][9] = 6, next[0][10] = 7, next[0][11] = 8;
    next[2][1] = next[2][2] = next[2][3] = 0;
    next[3][1] = next[3][2] = next[3][3] = 2;
    next[4][3] = 2;
    next[5][1] = next[5][2] = 2;
    next[6][2] = next[6][3] = 3;
    next[7][1] = next[7][2] = next[7][3] = 3;
    next[8][1] = 3;
    std::array<quint64, 256> step{};
    for (int b = 0; b < 256; ++b)
        for (int state = 0; state < 9; ++state) step[b] |= quint64(6 * next[state][kind(b)]) << (6 * state);
    return step;
}();
} // namespace utf8

// The first character start at or after `at` in UTF-8 bytes: a character has at most three
// continuation bytes, so more are a fault that a scan from there finds.
qsizetype characterStartFrom(const unsigned char* p, qsizetype n, qsizetype at) {
    for (int skipped = 0; skipped < 3 && at < n && (p[at] & 0xC0) == 0x80; ++skipped) ++at;
    return at;
}

// Valid UTF-8 (no overlong forms, surrogates or values past the last code point), and
// whether it holds anything but ASCII. Four runs over quarters split at character starts
// go side by side, so the processor overlaps their steps.
Utf8Scan scanUtf8Here(QByteArrayView bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const qsizetype n = bytes.size();
    constexpr int kRuns = 4;
    qsizetype cut[kRuns + 1] = {0};
    cut[kRuns] = n;
    for (int k = 1; k < kRuns; ++k) cut[k] = characterStartFrom(p, n, std::max(cut[k - 1], n * k / kRuns));
    qsizetype common = n;
    for (int k = 0; k < kRuns; ++k) common = std::min(common, cut[k + 1] - cut[k]);
    quint64 state[kRuns] = {0, 0, 0, 0};
    unsigned char seen = 0;
    const auto faulted = [&] { return std::any_of(state, state + kRuns, [](quint64 s) { return (s & 63) == utf8::kFault; }); };
    for (qsizetype i = 0; i < common;) {
        const qsizetype end = std::min(common, i + 4096);
        for (; i < end; ++i) {
            const unsigned char a = p[cut[0] + i], b = p[cut[1] + i], c = p[cut[2] + i], d = p[cut[3] + i];
            // x86 shifts take the count modulo 64: the mask costs nothing
            state[0] = utf8::kStep[a] >> (state[0] & 63);
            state[1] = utf8::kStep[b] >> (state[1] & 63);
            state[2] = utf8::kStep[c] >> (state[2] & 63);
            state[3] = utf8::kStep[d] >> (state[3] & 63);
            seen |= a | b | c | d;
        }
        if (faulted()) return Utf8Scan::Invalid;
    }
    for (int k = 0; k < kRuns; ++k) {
        for (qsizetype i = cut[k] + common; i < cut[k + 1]; ++i) {
            state[k] = utf8::kStep[p[i]] >> (state[k] & 63);
            seen |= p[i];
        }
        if ((state[k] & 63) != 0) return Utf8Scan::Invalid;  // a fault, or a character cut short
    }
    return seen & 0x80 ? Utf8Scan::Wide : Utf8Scan::Ascii;
}

// The same; a large file's parts, split at character starts, on threads of their own.
Utf8Scan scanUtf8(QByteArrayView bytes) {
    // parts of a megabyte or a power of two of them, eight at most
    constexpr qsizetype kMinPart = 1 << 20;
    constexpr qsizetype kMaxParts = 8;
    const qsizetype n = bytes.size();
    if (n < 2 * kMinPart) return scanUtf8Here(bytes);
    qsizetype part = kMinPart;
    while (n / part > kMaxParts) part *= 2;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    std::vector<std::future<Utf8Scan>> parts;
    qsizetype from = 0;
    while (from < n) {
        const qsizetype to = characterStartFrom(p, n, std::min(n, from + part));
        parts.push_back(std::async(std::launch::async, scanUtf8Here, bytes.sliced(from, to - from)));
        from = to;
    }
    Utf8Scan found = Utf8Scan::Ascii;
    for (auto& part : parts) {
        const Utf8Scan s = part.get();
        if (s == Utf8Scan::Invalid) found = Utf8Scan::Invalid;
        else if (s == Utf8Scan::Wide && found != Utf8Scan::Invalid) found = Utf8Scan::Wide;
    }
    return found;
}

// Input bytes per decoded piece: a large file goes into the document a piece at a time,
// never held as bytes and as text in full at once.
constexpr qsizetype kPieceBytes = 1 << 20;

// UTF-8 to text; a mark at the start is text too (withoutMark drops the file's own).
QString utf8Text(QByteArrayView bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF")) return QChar(0xFEFF) + QString::fromUtf8(bytes.sliced(3));
    return QString::fromUtf8(bytes);
}

// The bytes after the Unicode form's byte-order mark: one mark is the file's, what follows
// it is text (a second mark too). UTF-16 is read in the byte order of a mark of either kind;
// bigEndian says which.
QByteArrayView withoutMark(QByteArrayView bytes, int codePage, bool& bigEndian) {
    bigEndian = codePage == kUtf16BE;
    if (IsUnicodeCodePage(codePage)) {
        if (bytes.startsWith("\xFF\xFE")) bigEndian = false;
        else if (bytes.startsWith("\xFE\xFF")) bigEndian = true;
        else return bytes;
        return bytes.sliced(2);
    }
    if (codePage == kUtf8 && bytes.startsWith("\xEF\xBB\xBF")) return bytes.sliced(3);
    return bytes;
}

// Valid UTF-8 into d (room for as many units as there are bytes); returns the units written.
qsizetype validUtf8Into(QByteArrayView bytes, char16_t* d) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    char16_t* const start = d;
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            *d++ = b;
            p += 1;
        } else if (b < 0xE0) {
            *d++ = char16_t((b & 0x1F) << 6 | (p[1] & 0x3F));
            p += 2;
        } else if (b < 0xF0) {
            *d++ = char16_t((b & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
            p += 3;
        } else {
            const char32_t c = char32_t(b & 0x07) << 18 | char32_t(p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6 | (p[3] & 0x3F);
            *d++ = QChar::highSurrogate(c);
            *d++ = QChar::lowSurrogate(c);
            p += 4;
        }
    }
    return d - start;
}

// Calls take(piece) for the text of the bytes in pieces, as DecodeText would give it whole,
// and spent(bytes) with each piece's bytes once they are read no more.
// Each next piece is decoded on another thread while take works on the one before it; the
// text is held in room taken here, so the other thread keeps no memory of its own.
template <class Take, class Spent>
void decodeInPieces(QByteArrayView bytes, int codePage, Take take, Spent spent) {
    if (codePage != kUtf8 && codePage != kAnsi && !IsUnicodeCodePage(codePage)) {
        take(DecodeText(bytes, codePage));  // other pages may spell a character in several bytes
        return;
    }
    bool big = false;
    bytes = withoutMark(bytes, codePage, big);
    if (IsUnicodeCodePage(codePage)) bytes.truncate(bytes.size() & ~qsizetype(1));
    std::vector<QByteArrayView> pieces;
    while (!bytes.isEmpty()) {
        qsizetype n = std::min(bytes.size(), kPieceBytes);
        // a UTF-8 piece ends before a character's first byte (a run of more continuation
        // bytes than a character has is a fault, cut anywhere)
        for (int back = 0; codePage == kUtf8 && back < 3 && n < bytes.size() && n > 1 && (bytes[n] & 0xC0) == 0x80; ++back)
            --n;
        pieces.push_back(bytes.first(n));
        bytes = bytes.sliced(n);
    }
    // units written, or -1 for UTF-8 with faults (Qt's reader puts replacement characters in)
    const auto decode = [codePage, big](QByteArrayView piece, QChar* room) -> qsizetype {
        auto* d = reinterpret_cast<char16_t*>(room);
        if (IsUnicodeCodePage(codePage)) return utf16Into(piece, big, d);
        if (codePage == kAnsi) {
            for (qsizetype i = 0; i < piece.size(); ++i) d[i] = text::Cp1251ToChar(static_cast<unsigned char>(piece[i])).unicode();
            return piece.size();
        }
        return scanUtf8(piece) == Utf8Scan::Invalid ? -1 : validUtf8Into(piece, d);
    };
    const auto room = [&](std::size_t i) { return QString(IsUnicodeCodePage(codePage) ? pieces[i].size() / 2 : pieces[i].size(), Qt::Uninitialized); };
    // The next pieces are decoded on threads of their own while this one goes in: a piece
    // takes its thread about as long as the document takes it, so one thread ahead is not
    // always done in time.
    constexpr std::size_t kAhead = 2;
    struct TAhead {
        QString text;
        std::future<qsizetype> written;  // ends (waiting for its thread) before text goes
    };
    std::deque<TAhead> ahead;
    std::size_t queued = 1;  // pieces handed to a thread, the first done here
    QString piece;
    qsizetype written = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        for (; queued < pieces.size() && queued <= i + kAhead; ++queued) {
            TAhead next{room(queued), {}};
            next.written = std::async(std::launch::async, decode, pieces[queued], next.text.data());
            ahead.push_back(std::move(next));
        }
        if (i == 0) {
            piece = room(0);
            written = decode(pieces[0], piece.data());
        } else {
            written = ahead.front().written.get();
            piece = std::move(ahead.front().text);
            ahead.pop_front();
        }
        if (written < 0) piece = utf8Text(pieces[i]);
        else piece.truncate(written);
        spent(pieces[i]);
        take(piece);
    }
}

// Line ends of a text piece as the document takes them: CR LF and CR become LF; characters
// QTextDocument takes as frame marks become replacement characters. crBefore: the piece
// before ended with a CR (whose LF may open this one); set for the next piece. Returns
// false when the piece is fine as it is.
bool normalizePiece(const QString& piece, QString& out, bool& crBefore) {
    const QChar* in = piece.constData();
    const qsizetype n = piece.size();
    if (n == 0) return false;
    const QStringView view(piece);
    if (!(crBefore && in[0] == u'\n') && !view.contains(u'\r') && !view.contains(QChar(0xFDD0)) &&
        !view.contains(QChar(0xFDD1))) {
        crBefore = false;
        return false;
    }
    out = QString(n, Qt::Uninitialized);
    QChar* o = out.data();
    qsizetype i = crBefore && in[0] == u'\n' ? 1 : 0;
    crBefore = false;
    for (; i < n; ++i) {
        const char16_t u = in[i].unicode();
        if (u == '\r') {
            *o++ = u'\n';
            if (i + 1 < n && in[i + 1].unicode() == '\n') ++i;
            else if (i + 1 == n) crBefore = true;
        } else if (u == 0xFDD0 || u == 0xFDD1) {
            *o++ = QChar(0xFFFD);
        } else {
            *o++ = in[i];
        }
    }
    out.truncate(o - out.constData());
    return true;
}

// Replaces the document with the pieces that fill(insert) hands to insert, in text style
// and paragraph style numbers; laid out anew from the event loop afterwards.
template <class Fill>
void fillDocument(TRichDocument& doc, int textStyleNo, int paraStyleNo, Fill fill) {
    const bool modified = doc.Modified();
    doc.Clear();
    QTextDocument* d = doc.Document();
    d->setUndoRedoEnabled(false);
    const QTextCharFormat format = doc.TextStyle(textStyleNo);
    const QTextBlockFormat paragraph = doc.ParaStyle(paraStyleNo);
    TPlainLoadFeed feed(d, format, paragraph);
    {
        TDeferredLayout deferred(d);
        QTextCursor c(d);
        c.beginEditBlock();
        c.setBlockFormat(paragraph);
        bool crBefore = false;
        QString normal;
        fill([&](const QString& piece) {
            // a text needing no change is taken as it is (a large one is not copied again)
            const QString& text = normalizePiece(piece, normal, crBefore) ? normal : piece;
            c.insertText(text, format);
            feed.Add(text);
            normal.clear();
        });
        feed.Close();
        c.endEditBlock();
    }
    d->setUndoRedoEnabled(true);
    doc.ClearUndo();
    doc.SetTextCursor(QTextCursor(d));
    doc.SetModified(modified);
    feed.End();
}

} // namespace

bool ReadWholeFile(QFile& file, QByteArray& bytes) {
    // A large file is read in parts side by side into memory on large pages: on one
    // thread, copying it and faulting in the memory it goes to is most of the wait.
    constexpr qint64 kMinPart = 2 << 20;
    const qint64 size = file.isSequential() ? 0 : file.size();
    if (size < 2 * kMinPart || file.pos() != 0 || size > std::numeric_limits<qsizetype>::max() / 2) {
        bytes = file.readAll();
        return file.error() == QFileDevice::NoError;
    }
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const auto page = quintptr(2) << 20;
    const quintptr from = (quintptr(out.data()) + page - 1) & ~(page - 1);
    const quintptr to = (quintptr(out.data()) + quintptr(size)) & ~(page - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
    const int fd = file.handle();
    const auto readPart = [fd, &out](qint64 at, qint64 end) {
        while (at < end) {
            const ssize_t got = pread(fd, out.data() + at, std::size_t(end - at), off_t(at));
            if (got < 0 && errno == EINTR) continue;
            if (got <= 0) return false;  // a fault, or the file became shorter
            at += got;
        }
        return true;
    };
    const qint64 part = std::max(kMinPart, (size + 7) / 8);  // eight parts at most
    std::vector<std::future<bool>> parts;
    for (qint64 at = part; at < size; at += part)
        parts.push_back(std::async(std::launch::async, readPart, at, std::min(size, at + part)));
    bool whole = readPart(0, std::min(size, part));
    for (auto& part : parts) whole = part.get() && whole;
    if (whole && file.seek(size)) {
        const QByteArray grown = file.readAll();  // written to while being read
        if (file.error() != QFileDevice::NoError) return false;
        bytes = grown.isEmpty() ? std::move(out) : out + grown;
        return true;
    }
    // a file changed under the parts is read again from its start, as it now is
    out = QByteArray();
    if (!file.seek(0)) return false;
    bytes = file.readAll();
    return file.error() == QFileDevice::NoError;
}

bool IsUnicodeCodePage(int codePage) { return codePage == kUtf16LE || codePage == kUtf16BE; }

bool IsValidUtf8(QByteArrayView bytes) { return scanUtf8(bytes) != Utf8Scan::Invalid; }

TextDetection DetectTextEncoding(QByteArrayView bytes) {
    TextDetection found;
    TextEncoding& e = found.encoding;
    const auto at = [&](qsizetype i) { return static_cast<unsigned char>(bytes[i]); };
    if (bytes.size() >= 2 && at(0) == 0xFF && at(1) == 0xFE) {
        e.codePage = kUtf16LE;
        e.byteOrderMark = true;
    } else if (bytes.size() >= 2 && at(0) == 0xFE && at(1) == 0xFF) {
        e.codePage = kUtf16BE;
        e.byteOrderMark = true;
    } else if (bytes.size() >= 3 && at(0) == 0xEF && at(1) == 0xBB && at(2) == 0xBF) {
        e.codePage = kUtf8;
        e.byteOrderMark = true;
        // a control character of UTF-8 is a byte of its own: the bytes tell without decoding
        found.isText = scanUtf8(bytes.sliced(3)) != Utf8Scan::Invalid &&
                       std::none_of(bytes.begin(), bytes.end(), [](char c) { return isBinaryControl(static_cast<unsigned char>(c)); });
    } else if (bytes.contains('\0')) {
        e.codePage = bytes.size() % 2 == 0 ? utf16ByZeroPattern(bytes) : 0;
        if (e.codePage == 0) {
            e.codePage = kAnsi;
            found.isText = false;
        }
    } else if (const Utf8Scan utf8 = scanUtf8(bytes); utf8 != Utf8Scan::Invalid) {
        e.codePage = utf8 == Utf8Scan::Ascii ? kAnsi : kUtf8;
        found.isText = looksLikeText(QString::fromLatin1(bytes.data(), std::min<qsizetype>(bytes.size(), 1 << 16)));
    } else {
        e.codePage = kAnsi;
        found.isText = looksLikeText(QString::fromLatin1(bytes.data(), std::min<qsizetype>(bytes.size(), 1 << 16)));
    }
    if (IsUnicodeCodePage(e.codePage)) {
        if (bytes.size() % 2 != 0) found.isText = false;
        else found.isText = looksLikeText(DecodeText(bytes.first(std::min<qsizetype>(bytes.size(), 1 << 16)), e.codePage));
    }
    e.lineEnd = firstLineEnd(bytes, e.codePage);
    return found;
}

bool FitsCodePage(const QString& text, int codePage) {
    if (IsUnicodeCodePage(codePage) || codePage == kUtf8) return true;
    if (codePage == kAnsi) return text::FitsCp1251(text);
    return DecodeText(EncodeText(text, codePage, false), codePage) == text;
}

QByteArray EncodeDocumentText(const QString& text, const TextEncoding& encoding) {
    if (encoding.lineEnd == QLatin1String("\r\n")) return EncodeText(text, encoding.codePage, encoding.byteOrderMark);
    QString spelled = text;
    spelled.replace(QStringLiteral("\r\n"), encoding.lineEnd);
    return EncodeText(spelled, encoding.codePage, encoding.byteOrderMark);
}

bool WriteFileSafely(const QString& path, const QByteArray& bytes) {
    // The saver follows a link to its target, writes a new file beside it with the old
    // file's permissions and renames it into place on commit.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

int FindTextCodePage(const QString& name) {
    QString n = name.trimmed().toLower();
    n.remove(u'-');
    n.remove(u'_');
    if (n == u"utf16le" || n == u"utf16" || n == u"unicode" || n == u"ucs2") return kUtf16LE;
    if (n == u"utf16be" || n == u"unicodebigunmarked" || n == u"unicodefffe") return kUtf16BE;
    if (n == u"ansi") return kAnsi;
    return codepages::FindCodePage(name);
}

bool IsUnicodeText(QByteArrayView head, qint64 fileSize) {
    if (fileSize <= 0 || fileSize % 2 != 0 || head.size() < 2) return false;
    const auto b0 = static_cast<unsigned char>(head[0]);
    const auto b1 = static_cast<unsigned char>(head[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) return true;
    const qsizetype end = std::min<qsizetype>(head.size(), 502);
    for (qsizetype i = 2; i < end; ++i)
        if (head[i] == 0) return true;
    return false;
}

bool IsUnicodeFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return false;
    return IsUnicodeText(file.read(502), file.size());
}

QString DecodeText(QByteArrayView bytes, int codePage) {
    bool big = false;
    bytes = withoutMark(bytes, codePage, big);
    if (IsUnicodeCodePage(codePage)) return utf16(bytes, big);
    if (codePage == kUtf8) return utf8Text(bytes);
    if (codePage == kAnsi) return text::FromCp1251(bytes);
    return codepages::Decode(codePage, bytes);
}

QByteArray EncodeText(const QString& text, int codePage, bool byteOrderMark) {
    QByteArray out;
    if (codePage == kUtf16LE || codePage == kUtf16BE) {
        const bool big = codePage == kUtf16BE;
        out.resize((text.size() + (byteOrderMark ? 1 : 0)) * 2);
        auto* p = reinterpret_cast<unsigned char*>(out.data());
        auto put = [&](char16_t u) {
            *p++ = static_cast<unsigned char>(big ? u >> 8 : u & 0xFF);
            *p++ = static_cast<unsigned char>(big ? u & 0xFF : u >> 8);
        };
        if (byteOrderMark) put(0xFEFF);
        for (QChar c : text) put(c.unicode());
        return out;
    }
    if (codePage == kUtf8) {
        if (byteOrderMark) out = QByteArray("\xEF\xBB\xBF");
        return out + text.toUtf8();
    }
    if (codePage == kAnsi) return text::ToCp1251(text);
    return codepages::Encode(codePage, text);
}

QString DocumentText(const TRichDocument& doc, int lineWidth) {
    Q_UNUSED(lineWidth);
    QString out;
    out.reserve(doc.Document()->characterCount() + doc.Document()->blockCount());
    bool first = true;
    frameText(doc.Document()->rootFrame(), out, first);
    return out;
}

void SetDocumentText(TRichDocument& doc, const QString& text, int textStyleNo, int paraStyleNo) {
    fillDocument(doc, textStyleNo, paraStyleNo, [&](const auto& insert) { insert(text); });
}

void LoadTextBytes(TRichDocument& doc, QByteArrayView bytes, int codePage, int textStyleNo, int paraStyleNo) {
    fillDocument(doc, textStyleNo, paraStyleNo,
                 [&](const auto& insert) { decodeInPieces(bytes, codePage, insert, [](QByteArrayView) {}); });
}

void TakeTextBytes(TRichDocument& doc, QByteArray bytes, int codePage, int textStyleNo, int paraStyleNo) {
    // Only bytes held nowhere else may be given back: their pages read as zeros afterwards.
    const bool own = bytes.isDetached();
    const auto page = quintptr(sysconf(_SC_PAGESIZE));
    const auto giveBack = [&](QByteArrayView piece) {
        if (!own || page == 0) return;
        const quintptr from = (quintptr(piece.data()) + page - 1) & ~(page - 1);
        const quintptr to = (quintptr(piece.data()) + quintptr(piece.size())) & ~(page - 1);
        if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_DONTNEED);
    };
    fillDocument(doc, textStyleNo, paraStyleNo,
                 [&](const auto& insert) { decodeInPieces(bytes, codePage, insert, giveBack); });
}

bool LoadTextFile(TRichDocument& doc, const QString& path, int codePage, int textStyleNo, int paraStyleNo) {
    QByteArray bytes;
    if (!readAll(path, bytes)) return false;
    TakeTextBytes(doc, std::move(bytes), codePage, textStyleNo, paraStyleNo);
    return true;
}

bool LoadTextFile(TRichDocument& doc, const QString& path, TextEncoding& found, int textStyleNo, int paraStyleNo) {
    QByteArray bytes;
    if (!readAll(path, bytes)) return false;
    const TextDetection detection = DetectTextEncoding(bytes);
    if (!detection.isText) return false;
    found = detection.encoding;
    TakeTextBytes(doc, std::move(bytes), found.codePage, textStyleNo, paraStyleNo);
    return true;
}

bool SaveTextFile(const TRichDocument& doc, const QString& path, const TextEncoding& encoding) {
    return writeAtomically(path, EncodeDocumentText(DocumentText(doc), encoding));
}

bool SaveTextFile(const TRichDocument& doc, const QString& path, int codePage, bool byteOrderMark, int lineWidth) {
    return writeAtomically(path, EncodeText(DocumentText(doc, lineWidth), codePage, byteOrderMark));
}

bool LoadRtfFile(TRichDocument& doc, const QString& path) {
    QByteArray bytes;
    if (!readAll(path, bytes)) return false;
    return ReadRtf(doc, bytes);
}

bool SaveRtfFile(const TRichDocument& doc, const QString& path) { return writeAtomically(path, WriteRtf(doc)); }

QString DocumentHtml(const TRichDocument& doc, const QString& title) {
    QTextDocument* d = doc.Document();
    const QString oldTitle = d->metaInformation(QTextDocument::DocumentTitle);
    d->setMetaInformation(QTextDocument::DocumentTitle, title);
    QString html = d->toHtml();
    d->setMetaInformation(QTextDocument::DocumentTitle, oldTitle);
    // pictures live in the document's resources: embed them as data addresses
    const QString prefix = QStringLiteral("src=\"richview-picture:");
    qsizetype at = 0;
    while ((at = html.indexOf(prefix, at)) >= 0) {
        const qsizetype nameStart = at + 5;
        const qsizetype nameEnd = html.indexOf(u'"', nameStart);
        if (nameEnd < 0) break;
        const QString name = html.mid(nameStart, nameEnd - nameStart);
        QByteArray data = doc.PictureData(name);
        QString mime = QStringLiteral("image/png");
        if (data.startsWith("\xFF\xD8")) {
            mime = QStringLiteral("image/jpeg");
        } else if (!data.startsWith("\x89PNG")) {
            data.clear();
            QBuffer buffer(&data);
            buffer.open(QIODevice::WriteOnly);
            doc.PictureImage(name).save(&buffer, "PNG");
        }
        const QString uri = QStringLiteral("data:") + mime + QStringLiteral(";base64,") + QString::fromLatin1(data.toBase64());
        html.replace(nameStart, nameEnd - nameStart, uri);
        at = nameStart + uri.size();
    }
    return html;
}

bool SaveHtmlFile(const TRichDocument& doc, const QString& path, const QString& title) {
    return writeAtomically(path, DocumentHtml(doc, title).toUtf8());
}

} // namespace richview
