// RTF reader: a single pass over the bytes with an explicit group stack (no recursion),
// so that deep nesting, unbalanced braces and cut-off input cannot crash or hang it.
#include "Pictures.h"
#include "RichDocument.h"
#include "Rtf.h"

#include "codepages/CodePages.h"

#include <QHash>
#include <QPointer>
#include <QTextBlock>
#include <QTextList>
#include <QTextTable>

#include <climits>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace richview {
namespace {

constexpr int kMaxDepth = 1024;        // deeper groups share the deepest state
constexpr int kMaxTableColumns = 256;  // more cells in a row are folded into the last one

// What the text of a group is taken for. The value sits in State, so a nested group inherits it;
// text outside Normal goes to destChar and never reaches the document directly.
enum class Dest : unsigned char {
    Normal,
    Skip,
    FontTable,
    ColorTable,
    StyleSheet,
    StyleDef,
    Picture,
    FieldInst,
    Bookmark,
    ListTable,
    ListOverride,
    Pn,
};

// Two jobs depend on the equality here: textChar keeps adding to the current run while the
// properties match, and formatOf uses them as its cache key. A new property has to join
// operator==, or runs that differ only in it would be merged.
struct CharProps {
    int font = -1;
    int size = 24;  // half-points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false;
    signed char vert = 0;  // 1 sub, 2 super
    int fg = 0;            // colour table index, 0 automatic
    int bg = 0;
    int link = -1;         // index into the reader's link targets

    bool operator==(const CharProps& o) const {
        return font == o.font && size == o.size && bold == o.bold && italic == o.italic && underline == o.underline &&
               strike == o.strike && hidden == o.hidden && vert == o.vert && fg == o.fg && bg == o.bg && link == o.link;
    }
};

struct CharPropsHash {
    size_t operator()(const CharProps& p) const {
        // The + 1 turns "no link" (-1) into 0. The four flags take bits 0 to 3 and vert is shifted
        // to bits 4 and 5, so they do not overlap. The hidden flag is left out, which can cost a
        // collision but no wrong match, because operator== compares it.
        size_t h = size_t(p.font) * 1000003u ^ size_t(p.size) * 9176u ^ size_t(p.fg) * 131u ^ size_t(p.bg) * 7919u ^
                   size_t(p.link + 1) * 2654435761u;
        h ^= (p.bold ? 1u : 0u) | (p.italic ? 2u : 0u) | (p.underline ? 4u : 0u) | (p.strike ? 8u : 0u) |
             (size_t(p.vert) << 4);
        return h;
    }
};

// Collected while a paragraph is read and applied as a whole by finishParagraph when it ends.
// \pard puts all of it back to these defaults, table membership and list included.
struct ParaProps {
    Qt::Alignment align = Qt::AlignLeft;
    int fi = 0, li = 0, ri = 0, sb = 0, sa = 0;  // twips
    // Read together with slmult: a multiple of single spacing, an exact height when negative, or a
    // minimum height when positive.
    int sl = 0;
    bool slmult = false;
    bool pagebb = false;
    bool intbl = false;
    int list = 0;        // 0 none, else a QTextListFormat::Style (negative values)
    // Keys from \ls are the \ls number itself. The older \pn forms use negative keys, so they stay
    // apart from the positive \ls numbers.
    int listKey = 0;     // paragraphs with equal keys share one list
    int listLevel = 0;
    QList<QTextOption::Tab> tabs;
    // Set by \tqr, \tqc or \tqdec for the next \tx alone, which puts it back to LeftTab.
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
};

// Everything that a closing brace undoes. push copies the top state and pop drops it, so a change
// made inside a group ends with that group.
struct State {
    Dest dest = Dest::Normal;
    CharProps ch;
    ParaProps para;
    int uc = 1;
    // Code page for the bytes of the current text; 0 stands for a symbol font, whose bytes are
    // taken over unchanged.
    int codePage = 1252;
};

struct FontInfo {
    QString name;
    int codePage = -1;  // -1: the document's
};

// One list of the list table. A paragraph finds it through its \ls number, which overrides_ maps
// to the id. nfc holds the number format of the first level, which then serves the deeper levels
// too.
struct ListDef {
    int id = 0;
    int nfc = 0;
};

struct Field {
    // Size of the state stack when \field was read. pop discards the field once the stack is
    // smaller than this, so fields_ stays in step with the open groups.
    size_t depth = 0;
    QString inst;
};

struct StyleDef {
    CharProps ch;
    ParaProps para;
};

// Many words map to one value where the reader treats them alike: the underline variants all
// become Ul, and headers, footnotes and objects all become SkipDest.
enum class Kw : unsigned char {
    Unknown,
    // destinations
    Rtf, FontTbl, ColorTbl, StyleSheet, Info, Pict, Field, FldInst, FldRslt, BkmkStart, ListTable, ListOverrideTable,
    Pn, PnText, ListText, ShpPict, NonShpPict, SkipDest,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, Uc, U,
    // font table
    F, FCharset, Cpg,
    // colours
    Red, Green, Blue,
    // characters
    Plain, Fs, B, I, Ul, UlNone, Strike, StrikeD, Sub, Super, NoSuperSub, Cf, Cb, Highlight, ChCbPat, V,
    // paragraphs
    Pard, Ql, Qc, Qr, Qj, Fi, Li, Ri, Sb, Sa, Sl, SlMult, Tx, Tqr, Tqc, Tqdec, PageBb, InTbl, Itap, S, Cs, Ls, Ilvl,
    PnLvlBlt, PnLvlBody, PnLvlCont, PnDec, PnUcRm, PnLcRm, PnUcLtr, PnLcLtr, PnLvl,
    // lists
    List, ListLevel, LevelNfc, ListId,
    // breaks and special characters
    Par, Sect, Page, Column, Line, Tab, Bullet, Emdash, Endash, Lquote, Rquote, Ldblquote, Rdblquote, Emspace,
    Enspace, Qmspace,
    // tables
    Trowd, Cellx, Cell, Row, NestCell, NestRow, ClBrdr,
    // pictures
    PngBlip, JpegBlip, DiBitmap, WBitmap, OtherBlip, PicW, PicH, PicWGoal, PicHGoal, PicScaleX, PicScaleY,
    WbmBitsPixel, WbmWidthBytes, Bin,
};

const std::unordered_map<std::string_view, Kw>& keywords() {
    // Built on the first call and kept. The keys are views of string literals, which live as long
    // as the program, and a lookup takes a slice of the input without copying it. Matching is
    // case-sensitive.
    static const std::unordered_map<std::string_view, Kw> map = {
        {"rtf", Kw::Rtf}, {"fonttbl", Kw::FontTbl}, {"colortbl", Kw::ColorTbl}, {"stylesheet", Kw::StyleSheet},
        {"info", Kw::Info}, {"pict", Kw::Pict}, {"field", Kw::Field}, {"fldinst", Kw::FldInst},
        {"fldrslt", Kw::FldRslt}, {"bkmkstart", Kw::BkmkStart}, {"listtable", Kw::ListTable},
        {"listoverridetable", Kw::ListOverrideTable}, {"pn", Kw::Pn}, {"pntext", Kw::PnText},
        {"listtext", Kw::ListText}, {"shppict", Kw::ShpPict}, {"nonshppict", Kw::NonShpPict},
        {"header", Kw::SkipDest}, {"footer", Kw::SkipDest}, {"headerl", Kw::SkipDest}, {"headerr", Kw::SkipDest},
        {"headerf", Kw::SkipDest}, {"footerl", Kw::SkipDest}, {"footerr", Kw::SkipDest}, {"footerf", Kw::SkipDest},
        {"footnote", Kw::SkipDest}, {"annotation", Kw::SkipDest}, {"object", Kw::SkipDest},
        {"filetbl", Kw::SkipDest}, {"revtbl", Kw::SkipDest}, {"rsidtbl", Kw::SkipDest}, {"xmlnstbl", Kw::SkipDest},
        {"latentstyles", Kw::SkipDest}, {"themedata", Kw::SkipDest}, {"colorschememapping", Kw::SkipDest},
        {"datastore", Kw::SkipDest}, {"generator", Kw::SkipDest}, {"pgdsctbl", Kw::SkipDest},
        {"bkmkend", Kw::SkipDest}, {"txe", Kw::SkipDest}, {"xe", Kw::SkipDest}, {"tc", Kw::SkipDest},
        {"ansi", Kw::Ansi}, {"mac", Kw::Mac}, {"pc", Kw::Pc}, {"pca", Kw::Pca}, {"ansicpg", Kw::AnsiCpg},
        {"deff", Kw::Deff}, {"uc", Kw::Uc}, {"u", Kw::U}, {"f", Kw::F}, {"fcharset", Kw::FCharset},
        {"cpg", Kw::Cpg}, {"red", Kw::Red}, {"green", Kw::Green}, {"blue", Kw::Blue}, {"plain", Kw::Plain},
        {"fs", Kw::Fs}, {"b", Kw::B}, {"i", Kw::I}, {"ul", Kw::Ul}, {"uld", Kw::Ul}, {"uldb", Kw::Ul},
        {"uldash", Kw::Ul}, {"ulth", Kw::Ul}, {"ulw", Kw::Ul}, {"ulwave", Kw::Ul}, {"uldashd", Kw::Ul},
        {"uldashdd", Kw::Ul}, {"ulnone", Kw::UlNone}, {"strike", Kw::Strike}, {"striked", Kw::StrikeD},
        {"sub", Kw::Sub}, {"super", Kw::Super}, {"nosupersub", Kw::NoSuperSub}, {"cf", Kw::Cf}, {"cb", Kw::Cb},
        {"highlight", Kw::Highlight}, {"chcbpat", Kw::ChCbPat}, {"v", Kw::V}, {"pard", Kw::Pard}, {"ql", Kw::Ql},
        {"qc", Kw::Qc}, {"qr", Kw::Qr}, {"qj", Kw::Qj}, {"fi", Kw::Fi}, {"li", Kw::Li}, {"lin", Kw::Li},
        {"ri", Kw::Ri}, {"rin", Kw::Ri}, {"sb", Kw::Sb}, {"sa", Kw::Sa}, {"sl", Kw::Sl}, {"slmult", Kw::SlMult},
        {"tx", Kw::Tx}, {"tqr", Kw::Tqr}, {"tqc", Kw::Tqc}, {"tqdec", Kw::Tqdec}, {"pagebb", Kw::PageBb},
        {"intbl", Kw::InTbl}, {"itap", Kw::Itap}, {"s", Kw::S}, {"cs", Kw::Cs}, {"ls", Kw::Ls}, {"ilvl", Kw::Ilvl},
        {"pnlvlblt", Kw::PnLvlBlt}, {"pnlvlbody", Kw::PnLvlBody}, {"pnlvlcont", Kw::PnLvlCont},
        {"pndec", Kw::PnDec}, {"pnucrm", Kw::PnUcRm}, {"pnlcrm", Kw::PnLcRm}, {"pnucltr", Kw::PnUcLtr},
        {"pnlcltr", Kw::PnLcLtr}, {"pnlvl", Kw::PnLvl}, {"list", Kw::List}, {"listlevel", Kw::ListLevel},
        {"levelnfc", Kw::LevelNfc}, {"levelnfcn", Kw::LevelNfc}, {"listid", Kw::ListId}, {"par", Kw::Par},
        {"sect", Kw::Sect}, {"page", Kw::Page}, {"column", Kw::Column}, {"line", Kw::Line}, {"tab", Kw::Tab},
        {"bullet", Kw::Bullet}, {"emdash", Kw::Emdash}, {"endash", Kw::Endash}, {"lquote", Kw::Lquote},
        {"rquote", Kw::Rquote}, {"ldblquote", Kw::Ldblquote}, {"rdblquote", Kw::Rdblquote},
        {"emspace", Kw::Emspace}, {"enspace", Kw::Enspace}, {"qmspace", Kw::Qmspace}, {"trowd", Kw::Trowd},
        {"cellx", Kw::Cellx}, {"cell", Kw::Cell}, {"row", Kw::Row}, {"nestcell", Kw::NestCell},
        {"nestrow", Kw::NestRow}, {"clbrdrt", Kw::ClBrdr}, {"clbrdrl", Kw::ClBrdr}, {"clbrdrb", Kw::ClBrdr},
        {"clbrdrr", Kw::ClBrdr}, {"trbrdrt", Kw::ClBrdr}, {"trbrdrl", Kw::ClBrdr}, {"trbrdrb", Kw::ClBrdr},
        {"trbrdrr", Kw::ClBrdr}, {"pngblip", Kw::PngBlip}, {"jpegblip", Kw::JpegBlip}, {"dibitmap", Kw::DiBitmap},
        {"wbitmap", Kw::WBitmap}, {"emfblip", Kw::OtherBlip}, {"wmetafile", Kw::OtherBlip},
        {"macpict", Kw::OtherBlip}, {"pmmetafile", Kw::OtherBlip}, {"picw", Kw::PicW}, {"pich", Kw::PicH},
        {"picwgoal", Kw::PicWGoal}, {"pichgoal", Kw::PicHGoal}, {"picscalex", Kw::PicScaleX},
        {"picscaley", Kw::PicScaleY}, {"wbmbitspixel", Kw::WbmBitsPixel}, {"wbmwidthbytes", Kw::WbmWidthBytes},
        {"bin", Kw::Bin},
    };
    return map;
}

// The value of one hex digit, or -1 for another character, which lets callers tell a bad digit
// from a zero.
int hexValue(unsigned char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Formats with no counterpart in Qt fall back to decimal. The value 255 must be dealt with by the
// caller first, since here it would come out as decimal as well.
QTextListFormat::Style listStyleOfNfc(int nfc) {
    switch (nfc) {
    case 0: return QTextListFormat::ListDecimal;
    case 1: return QTextListFormat::ListUpperRoman;
    case 2: return QTextListFormat::ListLowerRoman;
    case 3: return QTextListFormat::ListUpperAlpha;
    case 4: return QTextListFormat::ListLowerAlpha;
    case 23: return QTextListFormat::ListDisc;
    default: return QTextListFormat::ListDecimal;
    }
}

// The target of a HYPERLINK field instruction: the address, "#name" for a place in
// the document (\l), or both joined with '#'.
QString hyperlinkTarget(const QString& inst) {
    // For HYPERLINK "a.htm" \l "p1" the result is a.htm#p1; with \l "p1" alone it is #p1. Another
    // kind of field gives an empty string, which the caller takes as no link.
    const QString s = inst.trimmed();
    if (!s.startsWith(QLatin1String("HYPERLINK"), Qt::CaseInsensitive)) return QString();
    QString address, place;
    // Scanning starts behind the nine letters of HYPERLINK.
    qsizetype i = 9;
    bool nextIsPlace = false;
    while (i < s.size()) {
        while (i < s.size() && s[i].isSpace()) ++i;
        if (i >= s.size()) break;
        QString token;
        bool switchToken = false;
        // Quotes keep spaces inside one token, and a backslash within them does not make it a
        // switch. When the closing quote is missing, i ends one past the size, which the loop
        // conditions tolerate.
        if (s[i] == u'"') {
            ++i;
            while (i < s.size() && s[i] != u'"') token += s[i++];
            ++i;
        } else {
            switchToken = s[i] == u'\\';
            while (i < s.size() && !s[i].isSpace()) token += s[i++];
        }
        if (switchToken) {
            nextIsPlace = token == QLatin1String("\\l");
            // The token after one of these switches would otherwise be taken for the address: in
            // \o "tip" "a.htm" the word tip must not win over a.htm.
            if (!nextIsPlace && token.size() == 2 && QStringLiteral("otm").contains(token[1])) {
                // switches with an argument: skip it
                while (i < s.size() && s[i].isSpace()) ++i;
                if (i < s.size() && s[i] == u'"') {
                    ++i;
                    while (i < s.size() && s[i] != u'"') ++i;
                    ++i;
                } else {
                    while (i < s.size() && !s[i].isSpace()) ++i;
                }
            }
            continue;
        }
        // The first plain token is the address and later ones are ignored, while a later \l
        // replaces an earlier place.
        if (nextIsPlace) place = token;
        else if (address.isEmpty()) address = token;
        nextIsPlace = false;
    }
    if (place.isEmpty()) return address;
    return address + u'#' + place;
}

// Run scans the bytes and hands them on as control words, control symbols or text bytes. Text
// bytes are decoded by textByte and collected by textChar into a run of one format, which flushRun
// inserts at cur_. Paragraph breaks and table rows are noted first and carried out by
// prepareContent when more content arrives, so trailing ones leave nothing empty behind. Code that
// moves cur_ or changes the block has to flush the run before. One Reader serves one Run.
class Reader {
public:
    Reader(TRichDocument& doc, QTextCursor cursor) : doc_(doc), cur_(cursor) {}
    void Run(const unsigned char* p, const unsigned char* end);
    QTextCursor Cursor() const { return cur_; }

private:
    // Valid once Run has pushed the root state, which pop never removes. The reference must not be
    // held across push, because the vector may move its elements.
    State& st() { return stack_.back(); }
    void push();
    void pop();
    void controlWord(std::string_view word, bool hasParam, int param);
    void controlSymbol(unsigned char c);
    void textByte(unsigned char b);
    void textChar(QChar c);
    void destChar(QChar c);
    void flushDbcs();
    void flushRun();
    void prepareContent();
    void enterCell();
    void startTable();
    void exitTable();
    void paragraphEnd();
    void finishParagraph();
    void cellEnd();
    void rowEnd();
    void pageBreak();
    void finishPicture();
    void finish();
    QTextCharFormat formatOf(const CharProps& p);
    int codePageOfFont(int font) const;
    void setDest(Dest d) { st().dest = d; }

    TRichDocument& doc_;
    QTextCursor cur_;
    std::vector<State> stack_;
    // Open groups beyond kMaxDepth, which have no state of their own.
    int overflow_ = 0;
    bool done_ = false;
    int docCodePage_ = 1252;
    int defaultFont_ = 0;
    int skipChars_ = 0;
    // code page of the bytes being read
    int upperPage_ = -2;
    // Characters for the bytes from 0x80 up in page upperPage_. Null for symbol fonts and for
    // pages whose upper bytes start a double-byte character.
    const char16_t* upper_ = nullptr;
    // A lead byte waiting for its second byte; empty otherwise.
    QByteArray dbcs_;

    QHash<int, FontInfo> fonts_;
    int fontDefNo_ = 0;
    QString fontName_;
    std::vector<QColor> colors_;
    int red_ = 0, green_ = 0, blue_ = 0;
    // Tells an entry with no components, which means the automatic colour, from one that spells
    // out black.
    bool colorSeen_ = false;
    QHash<int, StyleDef> styles_;
    int styleDefNo_ = 0;
    bool styleDefIsChar_ = false;
    QStringList links_;
    std::vector<Field> fields_;
    QString bookmark_;
    // Bookmark names waiting for the next character, which will carry them as anchor names.
    QStringList pendingCheckpoints_;

    std::vector<ListDef> listDefs_;
    int listLevelCount_ = 0;
    QHash<int, int> overrides_;  // \ls number -> list id
    int overrideListId_ = 0;

    // text run being collected
    QString run_;
    CharProps runProps_;
    QTextCharFormat runFormat_;
    // When false, the next character goes through prepareContent and a fresh format lookup, even
    // if its properties equal runProps_.
    bool runValid_ = false;
    // The keys hold font numbers, colour indexes and link indexes, so an entry reflects those
    // tables as they were when it was built. The font and colour tables therefore have to precede
    // the text that uses them.
    std::unordered_map<CharProps, QTextCharFormat, CharPropsHash> formats_;

    // paragraphs
    bool pendingBreak_ = false;
    bool pageBreakNext_ = false;
    // Qt deletes a list once its last block is removed; the QPointer then turns null and
    // finishParagraph starts a new list.
    QPointer<QTextList> list_;
    int listKey_ = 0;
    int listLevel_ = 0;
    // Block number of the last list paragraph. A list goes on only in the block right after it.
    int lastListBlock_ = -1;

    // tables
    QTextTable* table_ = nullptr;
    // Right edges of the cells in twips, from \cellx. startTable alone uses them, so the first row
    // settles the column widths.
    std::vector<int> cellx_;
    bool rowBorders_ = false;
    int row_ = 0;
    int col_ = 0;
    // Set by \row. The next row is appended when more table content comes, so the last \row leaves
    // no empty row.
    bool rowClosed_ = false;
    // Whether cur_ already stands in the cell at row_, col_.
    bool cellEntered_ = false;

    // picture being read
    TPictureData pict_;
    // First hex digit of a picture byte still missing its second, or -1. It is a member so that a
    // byte may be split across a line break.
    int nibble_ = -1;
};

void Reader::push() {
    // Past the limit the braces are only counted. With 1024 states on the stack the next '{'
    // raises overflow_ to 1 and its '}' takes it back to 0 without a pop, so the outer braces
    // still match.
    if (stack_.size() >= kMaxDepth) {
        ++overflow_;
        return;
    }
    // The standard allows passing an element of the same vector here, even if the storage has to
    // grow.
    stack_.push_back(stack_.back());
    if (st().dest == Dest::StyleSheet) {
        // each group of the style sheet defines one style from plain formatting
        State& s = st();
        // The change from StyleSheet to StyleDef keeps groups nested inside a definition from
        // starting a new style. A definition without \s counts as style 0.
        s.dest = Dest::StyleDef;
        s.ch = CharProps();
        s.para = ParaProps();
        styleDefNo_ = 0;
        styleDefIsChar_ = false;
    }
}

void Reader::pop() {
    // Must run before the state is popped: a waiting byte belongs to the closing group and
    // textChar reads st().
    flushDbcs();
    skipChars_ = 0;
    if (overflow_ > 0) {
        --overflow_;
        return;
    }
    if (stack_.size() <= 1) {
        // The root state stays on the stack, so st() remains valid for finish. Run stops here and
        // ignores what follows the closing brace.
        done_ = true;  // the document's own group closed
        return;
    }
    // Copied out before the pop, because style definitions and \pn groups hand their final
    // properties on.
    const State closed = stack_.back();
    stack_.pop_back();
    const Dest parent = st().dest;
    // Nested groups inherit the destination, so most cases act only if the parent has a different
    // one, that is when the outermost such group closes. Font entries work the other way round:
    // they are subgroups within the font table.
    switch (closed.dest) {
    case Dest::Picture:
        if (parent != Dest::Picture) finishPicture();
        break;
    case Dest::StyleDef:
        // Paragraph styles are stored; character styles marked by \cs are dropped.
        if (parent != Dest::StyleDef && !styleDefIsChar_) styles_[styleDefNo_] = StyleDef{closed.ch, closed.para};
        break;
    case Dest::Bookmark:
        if (parent != Dest::Bookmark && !bookmark_.trimmed().isEmpty()) pendingCheckpoints_.append(bookmark_.trimmed());
        break;
    case Dest::Pn:
        if (parent != Dest::Pn) {
            // The group's result passes to the paragraph around it. The key is then derived from
            // the style: ListDecimal is -4, giving -1004, and ListDisc is -1, giving -1001, so
            // neighbouring bulleted paragraphs share a key.
            st().para.list = closed.para.list;
            // paragraphs of one list style and level form one list
            st().para.listKey = -1000 + closed.para.list;
            st().para.listLevel = closed.para.listLevel;
        }
        break;
    case Dest::FontTable:
        // Catches a font name that its group closes without the usual ';'.
        if (parent == Dest::FontTable && !fontName_.isEmpty()) {
            fonts_[fontDefNo_].name = fontName_.trimmed();
            fontName_.clear();
        }
        break;
    default: break;
    }
    while (!fields_.empty() && stack_.size() < fields_.back().depth) fields_.pop_back();
}

int Reader::codePageOfFont(int font) const {
    auto it = fonts_.constFind(font);
    // A font that is not in the table, or that named no charset, is read in the document's code
    // page.
    if (it == fonts_.constEnd() || it->codePage < 0) return docCodePage_;
    return it->codePage;
}

void Reader::flushDbcs() {
    if (dbcs_.isEmpty()) return;
    // Uses upperPage_, the page the bytes were collected under, and not the current state's page,
    // which may have changed since.
    const QString s = codepages::Decode(upperPage_, dbcs_);
    // Cleared before the characters are passed on, so the same bytes cannot be decoded twice.
    dbcs_.clear();
    for (QChar c : s) textChar(c);
}

void Reader::textByte(unsigned char b) {
    // One byte counts as one fallback character, whether it stood in the source as itself or as
    // \'xx.
    if (skipChars_ > 0) {
        --skipChars_;
        return;
    }
    const int page = st().codePage;
    // The table is looked up only when the page changes. A waiting lead byte is flushed first,
    // since it belongs to the old page.
    if (page != upperPage_) {
        flushDbcs();
        upperPage_ = page;
        upper_ = page == 0 ? nullptr : codepages::UpperHalf(page);
    }
    // Has to come before the ASCII test: in double-byte code pages the second byte may lie below
    // 0x80.
    if (!dbcs_.isEmpty()) {
        // the second byte of a double-byte character
        dbcs_.append(char(b));
        flushDbcs();
        return;
    }
    if (b < 0x80 || page == 0) {
        textChar(QChar(b));  // symbol fonts: the byte as it is
    } else if (upper_) {
        textChar(QChar(upper_[b - 0x80]));
    } else {
        // The page has no single-byte table, so a byte from 0x80 up is held as the first half of a
        // pair.
        dbcs_.append(char(b));
    }
}

void Reader::destChar(QChar c) {
    switch (st().dest) {
    case Dest::FontTable:
        // The ';' ends a font name; what comes after it would start a new name under the same
        // number.
        if (c == u';') {
            fonts_[fontDefNo_].name = fontName_.trimmed();
            fontName_.clear();
        } else {
            fontName_ += c;
        }
        break;
    case Dest::ColorTable:
        if (c == u';') {
            // An entry without components is stored as an invalid colour to keep the numbering
            // right. In {\colortbl;\red255\green0\blue0;} index 0 is the automatic colour and \cf1
            // means red.
            colors_.push_back(colorSeen_ ? QColor(red_, green_, blue_) : QColor());
            red_ = green_ = blue_ = 0;
            colorSeen_ = false;
        }
        break;
    case Dest::FieldInst:
        // The length limit keeps a broken field that never closes from collecting the rest of the
        // input.
        if (!fields_.empty() && fields_.back().inst.size() < 4096) fields_.back().inst += c;
        break;
    case Dest::Bookmark:
        if (bookmark_.size() < 256) bookmark_ += c;
        break;
    default: break;
    }
}

void Reader::textChar(QChar c) {
    State& s = st();
    if (s.dest != Dest::Normal) {
        destChar(c);
        return;
    }
    // Hidden text is dropped, not stored as invisible, and it does not trigger a pending paragraph
    // break.
    if (s.ch.hidden) return;
    // The slow path is taken when the format changes, when a checkpoint or paragraph break is
    // waiting, or when cur_ is not in the place this text belongs to, such as a new cell or
    // outside a finished table. Otherwise the character just joins the run.
    if (!runValid_ || !(s.ch == runProps_) || !pendingCheckpoints_.isEmpty() || pendingBreak_ ||
        s.para.intbl != (table_ != nullptr) || (table_ && (!cellEntered_ || rowClosed_))) {
        // The old run has to go in before prepareContent moves cur_, or its text would land in the
        // new paragraph or cell.
        flushRun();
        prepareContent();
        if (!pendingCheckpoints_.isEmpty()) {
            // a checkpoint sits on the first character after it
            QTextCharFormat f = formatOf(s.ch);
            f.setAnchorNames(pendingCheckpoints_);
            pendingCheckpoints_.clear();
            cur_.insertText(QString(c), f);
            // The following character must not carry the anchor names, so a new run is forced.
            runValid_ = false;
            return;
        }
        runProps_ = s.ch;
        runFormat_ = formatOf(s.ch);
        runValid_ = true;
    }
    run_ += c;
}

void Reader::flushRun() {
    if (run_.isEmpty()) return;
    // runFormat_ and runValid_ stay as they are, so more text with the same properties can carry
    // on without another lookup.
    cur_.insertText(run_, runFormat_);
    run_.clear();
}

QTextCharFormat Reader::formatOf(const CharProps& p) {
    auto it = formats_.find(p);
    if (it != formats_.end()) return it->second;
    QTextCharFormat f;
    // Font -1 means the default font from \deff. If the table lacks the number, the family is left
    // unset.
    auto font = fonts_.constFind(p.font >= 0 ? p.font : defaultFont_);
    if (font != fonts_.constEnd() && !font->name.isEmpty()) f.setFontFamilies({font->name});
    // Half-points to points: 24 gives 12 and 21 gives 10.5.
    f.setFontPointSize(p.size > 0 ? p.size / 2.0 : 12.0);
    if (p.bold) f.setFontWeight(QFont::Bold);
    if (p.italic) f.setFontItalic(true);
    if (p.underline) f.setFontUnderline(true);
    if (p.strike) f.setFontStrikeOut(true);
    if (p.vert == 1) f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (p.vert == 2) f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    // Index 0, an index past the end of the table and an automatic entry all leave the colour
    // unset.
    if (p.fg > 0 && size_t(p.fg) < colors_.size() && colors_[p.fg].isValid()) f.setForeground(colors_[p.fg]);
    if (p.bg > 0 && size_t(p.bg) < colors_.size() && colors_[p.bg].isValid()) f.setBackground(colors_[p.bg]);
    if (p.link >= 0 && p.link < links_.size()) {
        f.setAnchor(true);
        f.setAnchorHref(links_[p.link]);
    }
    formats_.emplace(p, f);
    return f;
}

// Before any content: leave or enter the table the paragraph belongs to, and start the
// new paragraph a \par asked for.
void Reader::prepareContent() {
    const bool inTable = st().para.intbl;
    // The table steps come first because moving to another cell or past the table clears
    // pendingBreak_: a block is already there. Just a break within the same cell or outside a
    // table is left to insert a new block.
    if (table_ && !inTable) exitTable();
    if (inTable) enterCell();
    if (pendingBreak_) {
        cur_.insertBlock();
        pendingBreak_ = false;
    }
}

void Reader::startTable() {
    // A table starts with at least one column, even when no \cellx came before the first \intbl
    // text. In that case the sizes differ below and no widths are set.
    const int columns = std::clamp<int>(int(cellx_.size()), 1, kMaxTableColumns);
    QTextTableFormat f;
    f.setBorder(rowBorders_ ? 1 : 0);
    f.setCellPadding(2);
    f.setCellSpacing(0);
    f.setBorderCollapse(true);
    if (int(cellx_.size()) == columns) {
        QList<QTextLength> widths;
        int left = 0;
        for (int x : cellx_) {
            // \cellx gives right edges, so a width is the distance from the furthest edge so far,
            // at least 1 twip. Edges 2000, 1500, 3000 give widths 2000, 1 and 1000.
            widths.append(QTextLength(QTextLength::FixedLength, std::max(1, x - left) / kTwipsPerPixel));
            left = std::max(left, x);
        }
        f.setColumnWidthConstraints(widths);
    }
    // a \par before the table needs no block of its own: the table follows that paragraph
    pendingBreak_ = false;
    table_ = cur_.insertTable(1, columns, f);
    row_ = 0;
    col_ = 0;
    rowClosed_ = false;
    // insertTable leaves the cursor in the first cell, so enterCell has nothing to move.
    cellEntered_ = true;
}

void Reader::enterCell() {
    if (!table_) {
        startTable();
        return;
    }
    // A row is appended only now that content for it has come; the new row starts at its first
    // cell.
    if (rowClosed_) {
        table_->appendRows(1);
        ++row_;
        col_ = 0;
        rowClosed_ = false;
        cellEntered_ = false;
    }
    if (!cellEntered_) {
        // A row with more cells than the table has columns widens the table: with 3 columns and
        // col_ at 3, one is added. At the limit, further cells go to the last column.
        if (col_ >= table_->columns()) {
            if (table_->columns() >= kMaxTableColumns) col_ = table_->columns() - 1;
            else table_->appendColumns(col_ - table_->columns() + 1);
        }
        // The end of the cell, not its start, so that text folded into an already filled last cell
        // follows what is there.
        cur_ = table_->cellAt(row_, col_).lastCursorPosition();
        cellEntered_ = true;
        pendingBreak_ = false;
    }
}

void Reader::exitTable() {
    cur_ = table_->lastCursorPosition();
    // From the end of the last cell, the next block is the one behind the table. It already
    // exists, so a waiting break is dropped.
    cur_.movePosition(QTextCursor::NextBlock);
    table_ = nullptr;
    pendingBreak_ = false;
    // Numbering does not run on from before or inside the table.
    list_ = nullptr;
}

void Reader::finishParagraph() {
    // Taken from the state at the end of the paragraph, because in RTF the properties in force at
    // \par apply to the whole paragraph.
    const ParaProps& p = st().para;
    // Built from scratch rather than from the block's own format, since a block made by
    // insertBlock starts with the settings of the one before.
    QTextBlockFormat f;
    f.setAlignment(p.align);
    if (p.fi) f.setTextIndent(p.fi / kTwipsPerPixel);
    if (p.li) f.setLeftMargin(p.li / kTwipsPerPixel);
    if (p.ri) f.setRightMargin(p.ri / kTwipsPerPixel);
    if (p.sb) f.setTopMargin(p.sb / kTwipsPerPixel);
    if (p.sa) f.setBottomMargin(p.sa / kTwipsPerPixel);
    if (p.sl != 0) {
        // With \slmult1 a value of 240 is single spacing: 240 gives 100 percent and 360 gives 150.
        if (p.slmult && p.sl > 0) f.setLineHeight(p.sl * 100.0 / 240.0, QTextBlockFormat::ProportionalHeight);
        else if (p.sl < 0) f.setLineHeight(-p.sl / kTwipsPerPixel, QTextBlockFormat::FixedHeight);
        else f.setLineHeight(p.sl / kTwipsPerPixel, QTextBlockFormat::MinimumHeight);
    }
    if (!p.tabs.isEmpty()) f.setTabPositions(p.tabs);
    if (p.pagebb || pageBreakNext_) {
        f.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // The break from \page is used up by one paragraph, while \pagebb lasts until the
        // properties change.
        pageBreakNext_ = false;
    }
    // a new block inherits the list of the one before: join, leave or start a list first
    const QTextBlock block = cur_.block();
    QTextList* current = block.textList();
    const int blockNo = block.blockNumber();
    if (p.list == 0) {
        if (current) current->remove(block);
    } else {
        // A list goes on only with the same key and level and in the directly following block.
        // List items in blocks 4 and 5 share a list; an item in block 7 after a plain block 6
        // starts a new one.
        const bool continues = list_ && listKey_ == p.listKey && listLevel_ == p.listLevel && lastListBlock_ == blockNo - 1;
        if (continues) {
            // A block split off from a list item is already a member, so usually there is nothing
            // to add.
            if (current != list_) {
                if (current) current->remove(block);
                list_->add(block);
            }
        } else {
            if (current) current->remove(block);
            QTextListFormat lf;
            lf.setStyle(static_cast<QTextListFormat::Style>(p.list));
            lf.setIndent(1 + std::clamp(p.listLevel, 0, 8));
            // createList makes the current block the first item of the new list.
            list_ = cur_.createList(lf);
            listKey_ = p.listKey;
            listLevel_ = p.listLevel;
        }
        lastListBlock_ = blockNo;
    }
    // setBlockFormat replaces the whole format, and membership of a list is stored in it as the
    // object index. Without this line the block would drop out of the list it has just joined, so
    // it must come after the list steps.
    f.setObjectIndex(cur_.blockFormat().objectIndex());
    cur_.setBlockFormat(f);
}

void Reader::paragraphEnd() {
    flushRun();
    // Carries out an earlier break first, which is how blank paragraphs arise: in a\par\par b the
    // second \par inserts and formats an empty block, and b then opens a third.
    prepareContent();
    finishParagraph();
    // The new block waits for content, so a \par at the very end leaves no empty paragraph.
    pendingBreak_ = true;
}

void Reader::cellEnd() {
    flushRun();
    if (!st().para.intbl) st().para.intbl = true;  // a \cell always belongs to a table
    // Runs even if the cell had no text, so that an empty cell is still entered and counted.
    prepareContent();
    finishParagraph();
    // Only the number moves on; enterCell places the cursor once the next cell has content or
    // ends.
    ++col_;
    cellEntered_ = false;
    pendingBreak_ = false;
}

void Reader::rowEnd() {
    flushRun();
    if (!table_) return;
    // What comes next decides: table content makes enterCell append a row, other content makes
    // prepareContent leave the table.
    rowClosed_ = true;
    cellEntered_ = false;
    col_ = 0;
    pendingBreak_ = false;
}

void Reader::pageBreak() {
    flushRun();
    if (table_) return;
    // A block's length includes its separator, so more than 1 means it holds text, which is closed
    // as a paragraph of its own. The run must have been flushed for this to be right.
    if (!pendingBreak_ && cur_.block().length() > 1) paragraphEnd();
    // Qt stores page breaks as a block property, so the break waits for the next paragraph to be
    // finished.
    pageBreakNext_ = true;
}

void Reader::finishPicture() {
    // A last hex digit without a partner is dropped.
    if (nibble_ >= 0) nibble_ = -1;
    TPicture picture = DecodePicture(pict_);
    pict_ = TPictureData();
    // pop has already removed the picture's state, so st() is the group around it, and a picture
    // in hidden text is left out.
    if (st().dest != Dest::Normal || st().ch.hidden) return;
    flushRun();
    prepareContent();
    QTextImageFormat f;
    // The image format refers to the picture by the name AddPicture returns, so the picture has to
    // be added before insertImage.
    f.setName(doc_.AddPicture(picture.image, picture.original, picture.format));
    f.setWidth(picture.widthPx);
    f.setHeight(picture.heightPx);
    f.setProperty(PicturePropertyFormat, int(picture.format));
    cur_.insertImage(f);
    runValid_ = false;
}

void Reader::controlSymbol(unsigned char c) {
    switch (c) {
    case '\\':
    case '{':
    case '}': textByte(c); break;
    case '~': textChar(QChar(0x00A0)); break;
    case '-': textChar(QChar(0x00AD)); break;
    case '_': textChar(QChar(0x2011)); break;
    case '\n':
    case '\r':
        // A backslash before a line break acts as \par. With CR LF the CR does the work, and Run
        // then skips the LF.
        if (st().dest == Dest::Normal) paragraphEnd();
        break;
    case '\t': textChar(QChar(u'\t')); break;
    default: break;
    }
}

void Reader::controlWord(std::string_view word, bool hasParam, int param) {
    const auto& map = keywords();
    auto it = map.find(word);
    const Kw kw = it == map.end() ? Kw::Unknown : it->second;
    State& s = st();

    if (s.dest == Dest::Skip) return;
    if (skipChars_ > 0 && kw != Kw::Bin) {
        --skipChars_;
        return;
    }
    if (kw != Kw::U) flushDbcs();
    // Toggle words without a number switch on: \b and \b1 set bold, \b0 clears it.
    const int on = hasParam ? param : 1;
    switch (kw) {
    case Kw::Unknown:
    case Kw::Rtf: break;
    // destinations
    case Kw::FontTbl: setDest(Dest::FontTable); break;
    case Kw::ColorTbl:
        setDest(Dest::ColorTable);
        // Indexes start again at 0 if a second colour table comes.
        colors_.clear();
        break;
    case Kw::StyleSheet: setDest(Dest::StyleSheet); break;
    case Kw::Info:
    case Kw::SkipDest:
    case Kw::PnText:
    case Kw::ListText:
    case Kw::NonShpPict: setDest(Dest::Skip); break;
    // Keeps the current destination, so the \pict inside is read, while the copy in \nonshppict is
    // skipped. The picture thus comes in once.
    case Kw::ShpPict: break;
    case Kw::Pict:
        // Pictures in tables of the header, such as bullets in the list table, must not reach the
        // text.
        if (s.dest != Dest::Normal) {
            setDest(Dest::Skip);
            break;
        }
        flushRun();
        pict_ = TPictureData();
        nibble_ = -1;
        setDest(Dest::Picture);
        break;
    case Kw::Field:
        if (s.dest == Dest::Normal) fields_.push_back(Field{stack_.size(), QString()});
        break;
    case Kw::FldInst:
        if (s.dest == Dest::Normal && !fields_.empty()) setDest(Dest::FieldInst);
        else setDest(Dest::Skip);
        break;
    case Kw::FldRslt:
        if (s.dest == Dest::Normal && !fields_.empty()) {
            // The instruction group comes before the result, so its text is complete here. The
            // link is set in the result group's state and ends with it.
            const QString target = hyperlinkTarget(fields_.back().inst);
            if (!target.isEmpty()) {
                // Equal targets share an index, so neighbouring runs with the same link compare
                // equal and use one cached format.
                int index = int(links_.indexOf(target));
                if (index < 0) {
                    links_.append(target);
                    index = int(links_.size()) - 1;
                }
                s.ch.link = index;
            }
        }
        break;
    case Kw::BkmkStart:
        if (s.dest == Dest::Normal) {
            bookmark_.clear();
            setDest(Dest::Bookmark);
        } else {
            setDest(Dest::Skip);
        }
        break;
    case Kw::ListTable: setDest(Dest::ListTable); break;
    case Kw::ListOverrideTable: setDest(Dest::ListOverride); break;
    case Kw::Pn:
        if (s.dest == Dest::Normal) {
            setDest(Dest::Pn);
            // Decimal is the starting point in case no style word follows. The key -1 is
            // provisional: pop replaces it when the group closes.
            if (s.para.list == 0) s.para.list = QTextListFormat::ListDecimal;
            s.para.listKey = -1;
        } else if (s.dest != Dest::ListOverride && s.dest != Dest::ListTable) {
            setDest(Dest::Skip);
        }
        break;
    // document
    case Kw::Ansi: docCodePage_ = 1252; break;
    case Kw::Mac: docCodePage_ = 10000; break;
    case Kw::Pc: docCodePage_ = 437; break;
    case Kw::Pca: docCodePage_ = 850; break;
    case Kw::AnsiCpg:
        // An unsupported page leaves the earlier setting in force.
        if (codepages::IsSupported(param)) {
            docCodePage_ = param;
            // The open groups took over the default 1252 before this word was read, so they have
            // to be corrected too.
            for (State& each : stack_)
                if (each.codePage == 1252 || each.codePage == -1) each.codePage = param;
        }
        break;
    case Kw::Deff: defaultFont_ = param; break;
    case Kw::Uc: s.uc = std::clamp(param, 0, 10); break;
    case Kw::U: {
        flushDbcs();
        int code = param;
        if (code < 0) code += 65536;
        if (code >= 0 && code <= 0xFFFF) textChar(QChar(char16_t(code)));
        skipChars_ = s.uc;
        break;
    }
    // fonts
    case Kw::F:
        // In the font table \f starts a definition; elsewhere it selects a font, and the code page
        // must change with it because the bytes that follow depend on it.
        if (s.dest == Dest::FontTable) {
            fontDefNo_ = param;
            fontName_.clear();
            fonts_[param] = FontInfo();
            s.codePage = docCodePage_;
        } else {
            s.ch.font = param;
            s.codePage = codePageOfFont(param);
        }
        break;
    case Kw::FCharset:
        if (s.dest == Dest::FontTable) {
            const int page = codepages::CodePageOfCharset(param);
            if (page >= 0) {
                fonts_[fontDefNo_].codePage = page;
                // Page 0 marks a symbol font, but its name is still ordinary text in the
                // document's code page.
                s.codePage = page == 0 ? docCodePage_ : page;
            }
        }
        break;
    case Kw::Cpg:
        if (s.dest == Dest::FontTable && codepages::IsSupported(param)) {
            fonts_[fontDefNo_].codePage = param;
            s.codePage = param;
        }
        break;
    case Kw::Red: red_ = std::clamp(param, 0, 255), colorSeen_ = true; break;
    case Kw::Green: green_ = std::clamp(param, 0, 255), colorSeen_ = true; break;
    case Kw::Blue: blue_ = std::clamp(param, 0, 255), colorSeen_ = true; break;
    // characters
    case Kw::Plain: {
        const int link = s.ch.link;
        s.ch = CharProps();
        s.ch.link = link;  // the field's target outlives \plain inside its result
        // The font is back to the default, so the code page has to follow it.
        s.codePage = codePageOfFont(defaultFont_);
        break;
    }
    case Kw::Fs: s.ch.size = hasParam ? std::clamp(param, 2, 3276) : 24; break;
    case Kw::B: s.ch.bold = on != 0; break;
    case Kw::I: s.ch.italic = on != 0; break;
    case Kw::Ul: s.ch.underline = on != 0; break;
    case Kw::UlNone: s.ch.underline = false; break;
    case Kw::Strike:
    case Kw::StrikeD: s.ch.strike = on != 0; break;
    case Kw::Sub: s.ch.vert = on ? 1 : 0; break;
    case Kw::Super: s.ch.vert = on ? 2 : 0; break;
    case Kw::NoSuperSub: s.ch.vert = 0; break;
    case Kw::Cf: s.ch.fg = std::max(0, param); break;
    case Kw::Cb:
    case Kw::Highlight:
    case Kw::ChCbPat: s.ch.bg = std::max(0, param); break;
    case Kw::V: s.ch.hidden = on != 0; break;
    // paragraphs
    case Kw::Pard: s.para = ParaProps(); break;
    case Kw::Ql: s.para.align = Qt::AlignLeft; break;
    case Kw::Qc: s.para.align = Qt::AlignHCenter; break;
    case Kw::Qr: s.para.align = Qt::AlignRight; break;
    case Kw::Qj: s.para.align = Qt::AlignJustify; break;
    case Kw::Fi: s.para.fi = std::clamp(param, -31680, 31680); break;
    case Kw::Li: s.para.li = std::clamp(param, -31680, 31680); break;
    case Kw::Ri: s.para.ri = std::clamp(param, -31680, 31680); break;
    case Kw::Sb: s.para.sb = std::clamp(param, 0, 31680); break;
    case Kw::Sa: s.para.sa = std::clamp(param, 0, 31680); break;
    case Kw::Sl: s.para.sl = std::clamp(param, -31680, 31680); break;
    case Kw::SlMult: s.para.slmult = param != 0; break;
    case Kw::Tqr: s.para.nextTabType = QTextOption::RightTab; break;
    case Kw::Tqc: s.para.nextTabType = QTextOption::CenterTab; break;
    case Kw::Tqdec: s.para.nextTabType = QTextOption::DelimiterTab; break;
    case Kw::Tx:
        if (s.para.tabs.size() < 64) {
            QTextOption::Tab tab(std::clamp(param, 0, 31680) / kTwipsPerPixel, s.para.nextTabType);
            if (tab.type == QTextOption::DelimiterTab) tab.delimiter = u'.';
            s.para.tabs.append(tab);
        }
        s.para.nextTabType = QTextOption::LeftTab;
        break;
    case Kw::PageBb: s.para.pagebb = on != 0; break;
    case Kw::InTbl: s.para.intbl = on != 0; break;
    case Kw::Itap: s.para.intbl = param > 0; break;
    case Kw::S:
        if (s.dest == Dest::StyleSheet || s.dest == Dest::StyleDef) {
            styleDefNo_ = param;
            styleDefIsChar_ = false;
        } else if (auto style = styles_.constFind(param); style != styles_.constEnd()) {
            // Table membership and the link belong to the place in the text and not to the style,
            // so both survive applying one.
            const bool intbl = s.para.intbl;
            s.para = style->para;
            s.para.intbl = intbl;
            const int link = s.ch.link;
            s.ch = style->ch;
            s.ch.link = link;
            // The style may have changed the font, and the bytes that follow must be decoded
            // accordingly.
            s.codePage = codePageOfFont(s.ch.font >= 0 ? s.ch.font : defaultFont_);
        }
        break;
    case Kw::Cs:
    case Kw::Ls:
        if (kw == Kw::Cs && (s.dest == Dest::StyleSheet || s.dest == Dest::StyleDef)) {
            styleDefIsChar_ = true;
        } else if (kw == Kw::Ls && s.dest == Dest::ListOverride) {
            // Relies on \listid standing before \ls within an override entry.
            overrides_[param] = overrideListId_;
        } else if (kw == Kw::Ls && s.dest == Dest::Normal) {
            int nfc = 0;
            const int id = overrides_.value(param, 0);
            // If several lists carry the same id, the last one counts. An unknown list leaves nfc
            // at 0, which is decimal.
            for (const ListDef& d : listDefs_)
                if (d.id == id) nfc = d.nfc;
            if (nfc == 255) {
                s.para.list = 0;
            } else {
                s.para.list = listStyleOfNfc(nfc);
                s.para.listKey = param;
            }
        }
        break;
    case Kw::Ilvl: s.para.listLevel = std::clamp(param, 0, 8); break;
    case Kw::PnLvlBlt:
        s.para.list = QTextListFormat::ListDisc;
        s.para.listKey = -2;
        break;
    case Kw::PnLvlBody:
        s.para.list = QTextListFormat::ListDecimal;
        s.para.listKey = -3;
        break;
    // \pnlvl counts from 1 while listLevel and \ilvl count from 0, so \pnlvl1 becomes level 0.
    case Kw::PnLvl: s.para.listLevel = std::clamp(param - 1, 0, 8); break;
    case Kw::PnLvlCont: break;
    // The number style words leave a bulleted list alone, so \pnlvlblt wins when both occur.
    case Kw::PnDec: if (s.para.list != QTextListFormat::ListDisc) s.para.list = QTextListFormat::ListDecimal; break;
    case Kw::PnUcRm: if (s.para.list != QTextListFormat::ListDisc) s.para.list = QTextListFormat::ListUpperRoman; break;
    case Kw::PnLcRm: if (s.para.list != QTextListFormat::ListDisc) s.para.list = QTextListFormat::ListLowerRoman; break;
    case Kw::PnUcLtr: if (s.para.list != QTextListFormat::ListDisc) s.para.list = QTextListFormat::ListUpperAlpha; break;
    case Kw::PnLcLtr: if (s.para.list != QTextListFormat::ListDisc) s.para.list = QTextListFormat::ListLowerAlpha; break;
    // list table
    case Kw::List:
        if (s.dest == Dest::ListTable) {
            listDefs_.push_back(ListDef());
            listLevelCount_ = 0;
        }
        break;
    case Kw::ListLevel:
        if (s.dest == Dest::ListTable) ++listLevelCount_;
        break;
    case Kw::LevelNfc:
        // Only the first level of a list counts; the formats of deeper levels are ignored.
        if (s.dest == Dest::ListTable && listLevelCount_ == 1 && !listDefs_.empty()) listDefs_.back().nfc = param;
        break;
    case Kw::ListId:
        if (s.dest == Dest::ListTable && !listDefs_.empty()) listDefs_.back().id = param;
        if (s.dest == Dest::ListOverride) overrideListId_ = param;
        break;
    // breaks and special characters
    case Kw::Par:
    case Kw::Sect:
    case Kw::Column:
        if (s.dest == Dest::Normal) paragraphEnd();
        break;
    case Kw::Page:
        if (s.dest == Dest::Normal) pageBreak();
        break;
    // U+2028 is how a Qt document holds a line break inside a paragraph.
    case Kw::Line: textChar(QChar(0x2028)); break;
    case Kw::Tab: textChar(QChar(u'\t')); break;
    case Kw::Bullet: textChar(QChar(0x2022)); break;
    case Kw::Emdash: textChar(QChar(0x2014)); break;
    case Kw::Endash: textChar(QChar(0x2013)); break;
    case Kw::Lquote: textChar(QChar(0x2018)); break;
    case Kw::Rquote: textChar(QChar(0x2019)); break;
    case Kw::Ldblquote: textChar(QChar(0x201C)); break;
    case Kw::Rdblquote: textChar(QChar(0x201D)); break;
    case Kw::Emspace: textChar(QChar(0x2003)); break;
    case Kw::Enspace: textChar(QChar(0x2002)); break;
    case Kw::Qmspace: textChar(QChar(0x2005)); break;
    // tables
    case Kw::Trowd:
        // Clears the definition only. A table that is already open keeps its columns and border.
        cellx_.clear();
        rowBorders_ = false;
        break;
    case Kw::Cellx:
        if (cellx_.size() < size_t(kMaxTableColumns)) cellx_.push_back(std::clamp(param, 0, 31680 * 4));
        break;
    // One border word is enough: the table has a border or none, not one for each side or cell.
    case Kw::ClBrdr: rowBorders_ = true; break;
    case Kw::Cell:
        if (s.dest == Dest::Normal) cellEnd();
        break;
    case Kw::Row:
        if (s.dest == Dest::Normal) rowEnd();
        break;
    // Nested tables are flattened into the text of the outer cell, with a tab after an inner cell
    // and a line break after an inner row.
    case Kw::NestCell: textChar(QChar(u'\t')); break;
    case Kw::NestRow: textChar(QChar(0x2028)); break;
    // pictures
    case Kw::PngBlip: pict_.format = PictureSource::Png; break;
    case Kw::JpegBlip: pict_.format = PictureSource::Jpeg; break;
    case Kw::DiBitmap: pict_.format = PictureSource::Dib; break;
    case Kw::WBitmap: pict_.format = PictureSource::Ddb; break;
    case Kw::OtherBlip: pict_.format = PictureSource::Other; break;
    case Kw::PicW: pict_.picw = param; break;
    case Kw::PicH: pict_.pich = param; break;
    case Kw::PicWGoal: pict_.picwgoal = param; break;
    case Kw::PicHGoal: pict_.pichgoal = param; break;
    case Kw::PicScaleX: pict_.scalex = param; break;
    case Kw::PicScaleY: pict_.scaley = param; break;
    case Kw::WbmBitsPixel: pict_.bitsPerPixel = param; break;
    case Kw::WbmWidthBytes: pict_.widthBytes = param; break;
    case Kw::Bin: break;  // handled by the scanner
    }
}

void Reader::Run(const unsigned char* p, const unsigned char* end) {
    // Stands for the document's own group: the opening brace is stepped over below without a push.
    State root;
    stack_.push_back(root);
    // skip to the opening brace of the document
    while (p < end && *p != '{') ++p;
    if (p < end) ++p;

    while (p < end && !done_) {
        const unsigned char c = *p;
        if (c == '{') {
            flushDbcs();
            push();
            ++p;
            // "{\*\word": an optional destination, skipped unless we know the word
            if (end - p >= 2 && p[0] == '\\' && p[1] == '*') {
                const unsigned char* q = p + 2;
                while (q < end && (*q == ' ' || *q == '\r' || *q == '\n')) ++q;
                if (q < end && *q == '\\') {
                    const unsigned char* w = q + 1;
                    const unsigned char* we = w;
                    while (we < end && we - w < 32 && ((*we >= 'a' && *we <= 'z') || (*we >= 'A' && *we <= 'Z'))) ++we;
                    const std::string_view word(reinterpret_cast<const char*>(w), size_t(we - w));
                    auto it = keywords().find(word);
                    const bool known = it != keywords().end() &&
                                       (it->second == Kw::FldInst || it->second == Kw::BkmkStart ||
                                        it->second == Kw::ListTable || it->second == Kw::ListOverrideTable ||
                                        it->second == Kw::Pn || it->second == Kw::ShpPict);
                    // The word itself is read in the next round, but the Skip set here makes the
                    // scanner ignore it and the rest of the group.
                    if (!known) st().dest = Dest::Skip;
                }
                // p stops at the backslash of the word, so a known destination goes through
                // controlWord like others.
                p = q;
            }
            continue;
        }
        if (c == '}') {
            flushRun();
            pop();
            ++p;
            continue;
        }
        if (c == '\\') {
            ++p;
            if (p >= end) break;
            const unsigned char d = *p;
            if ((d >= 'a' && d <= 'z') || (d >= 'A' && d <= 'Z')) {
                const unsigned char* w = p;
                while (p < end && p - w < 32 && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) ++p;
                // overlong words: the rest of the letters is dropped
                while (p < end && ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))) ++p;
                // A word cut at 32 letters matches no keyword and is ignored as unknown.
                const std::string_view word(reinterpret_cast<const char*>(w), size_t(std::min<ptrdiff_t>(p - w, 32)));
                bool hasParam = false;
                bool negative = false;
                long long value = 0;
                if (p < end && *p == '-') {
                    negative = true;
                    ++p;
                }
                while (p < end && *p >= '0' && *p <= '9') {
                    // Further digits are consumed but no longer added, so a very long number
                    // cannot overflow; the clamp below then brings it into the range of int.
                    if (value < 100000000000LL) value = value * 10 + (*p - '0');
                    hasParam = true;
                    ++p;
                }
                if (negative) value = -value;
                const int param = int(std::clamp<long long>(value, INT_MIN, INT_MAX));
                // One space ends the control word and belongs to it; a second one is text.
                if (p < end && *p == ' ') ++p;
                // Handled here, ahead of the Skip test, because the raw bytes may contain braces
                // and backslashes that would upset the group count even in a skipped group.
                if (word == "bin") {
                    // raw bytes follow: count what is there, never more
                    const long long n = std::clamp<long long>(hasParam ? value : 0, 0, end - p);
                    if (skipChars_ > 0) {
                        --skipChars_;
                    } else if (st().dest == Dest::Picture) {
                        pict_.data.append(reinterpret_cast<const char*>(p), qsizetype(n));
                    }
                    p += n;
                    continue;
                }
                if (st().dest == Dest::Skip) continue;
                controlWord(word, hasParam, param);
                continue;
            }
            if (d == '\'') {
                ++p;
                int hi = p < end ? hexValue(*p) : -1;
                int lo = p + 1 < end ? hexValue(p[1]) : -1;
                if (hi < 0) continue;  // not hex: the characters are read as text
                // A single digit is accepted as the whole value. With both, \'e0 gives 14 * 16 + 0
                // = 224.
                p += lo < 0 ? 1 : 2;
                const unsigned char byte = static_cast<unsigned char>(lo < 0 ? hi : hi * 16 + lo);
                if (st().dest == Dest::Skip) continue;
                textByte(byte);
                continue;
            }
            ++p;
            if (st().dest == Dest::Skip) continue;
            // A symbol counts as one fallback character. Braces and backslashes are left to
            // textByte, which does the counting for them.
            if (skipChars_ > 0 && d != '{' && d != '}' && d != '\\') {
                --skipChars_;
                continue;
            }
            controlSymbol(d);
            continue;
        }
        // Bare line breaks only wrap the source; paragraphs come from \par.
        if (c == '\r' || c == '\n') {
            ++p;
            continue;
        }
        const Dest dest = st().dest;
        if (dest == Dest::Skip) {
            ++p;
            while (p < end && *p != '{' && *p != '}' && *p != '\\') ++p;
            continue;
        }
        if (dest == Dest::Picture) {
            while (p < end && *p != '{' && *p != '}' && *p != '\\') {
                // Characters that are not hex digits, such as spaces, are passed over without
                // disturbing a half-read byte.
                const int v = hexValue(*p);
                if (v >= 0) {
                    if (nibble_ < 0) {
                        nibble_ = v;
                    } else {
                        pict_.data.append(char(nibble_ * 16 + v));
                        nibble_ = -1;
                    }
                }
                ++p;
            }
            continue;
        }
        textByte(c);
        ++p;
    }
    // Reached for cut-off input too. Groups still open are not closed then, so a picture that
    // breaks off is not inserted.
    finish();
}

void Reader::finish() {
    flushDbcs();
    flushRun();
    // No character follows to carry these bookmarks, so they go on the character format of the
    // last block, next to names already there.
    if (!pendingCheckpoints_.isEmpty()) {
        QTextCharFormat f = cur_.block().charFormat();
        f.setAnchorNames(f.anchorNames() + pendingCheckpoints_);
        cur_.setBlockCharFormat(f);
        pendingCheckpoints_.clear();
    }
    // the last paragraph without its \par still takes its paragraph formatting
    if (!pendingBreak_ && cur_.block().length() > 1 && !table_) finishParagraph();
}

QTextCursor runReader(TRichDocument& doc, QTextCursor cursor, QByteArrayView rtf) {
    Reader reader(doc, cursor);
    const auto* p = reinterpret_cast<const unsigned char*>(rtf.data());
    reader.Run(p, p + rtf.size());
    return reader.Cursor();
}

} // namespace

bool LooksLikeRtf(QByteArrayView bytes) {
    qsizetype i = 0;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n')) ++i;
    // i never exceeds the size, so the slice is valid, and empty or blank input simply yields
    // false.
    return bytes.sliced(i).startsWith("{\\rtf");
}

bool ReadRtf(TRichDocument& doc, QByteArrayView rtf) {
    // Checked before Clear, which is what leaves the document untouched when the bytes are not
    // RTF.
    if (!LooksLikeRtf(rtf)) return false;
    // Saved because clearing and filling the document may change the flag; it is put back as the
    // last step.
    const bool modified = doc.Modified();
    QTextDocument* d = doc.Document();
    doc.Clear();
    d->setUndoRedoEnabled(false);
    {
        TDeferredLayout deferred(d);
        QTextCursor cursor(d);
        // One edit block around the whole load, so Qt reports the changes together at
        // endEditBlock. That call must come while deferred is still alive.
        cursor.beginEditBlock();
        runReader(doc, cursor, rtf);
        cursor.endEditBlock();
    }
    d->setUndoRedoEnabled(true);
    doc.ClearUndo();
    QTextCursor start(d);
    doc.SetTextCursor(start);
    doc.SetModified(modified);
    return true;
}

bool InsertRtf(TRichDocument& doc, QByteArrayView rtf) {
    if (!LooksLikeRtf(rtf)) return false;
    // The group opens before the selection is removed, so undo brings back the old text and takes
    // out the new in one step.
    doc.BeginUndoGroup(UndoType::Insert);
    QTextCursor caret = doc.TextCursor();
    if (caret.hasSelection()) caret.removeSelectedText();
    // The caret ends up where reading stopped, behind the inserted content.
    doc.SetTextCursor(runReader(doc, caret, rtf));
    doc.EndUndoGroup();
    return true;
}

QString RtfToPlainText(QByteArrayView rtf) {
    // Goes through a temporary document, so the text follows the same rules as ReadRtf: hidden
    // text and skipped destinations are missing from it. Input that is not RTF gives an empty
    // string.
    TRichDocument doc;
    if (!ReadRtf(doc, rtf)) return QString();
    return doc.GetPlainText();
}

} // namespace richview
