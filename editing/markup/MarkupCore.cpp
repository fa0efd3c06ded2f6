/*
 * Builds HTML insertions and converts between colours and their HTML notation. A palette button
 * name is looked up in kTags, and TagInsertion turns the row, the selected text and a TagContext
 * into an Insertion; the clips lists go through two functions of their own. No editor is touched
 * here: the caller replaces the selection with the text and moves the caret back by caretBack
 * characters. The tables are constant, so the functions need no set order of calls.
 */
#include "MarkupCore.h"

#include "vcl/SysUtils.h"

#include <QFileInfo>
#include <array>

namespace markup {

using language::TMainFormTexts;

namespace {

// QStringLiteral accepts only a string literal, so the text has to be pasted in by a macro rather
// than passed to a function. The lambda captures nothing, which lets it convert to the plain
// function pointer in TagCommand::open.
#define FIXED(s) [](const TagContext&) { return QStringLiteral(s); }

// Takes "rows" or "cols" as the attribute name and gives two equal frames, stacked or side by
// side. The trailing newline puts the closing tag on a line of its own when nothing is selected.
QString frameset(const char* kind) {
    return QStringLiteral("<frameset %1=\"*,*\">\n <frame name=\"Frame1\" src=\"\">\n <frame name=\"Frame2\" src=\"\">\n")
        .arg(QLatin1String(kind));
}
QString formButton(const char* head, const QString& value) {
    return QLatin1String(head) + value + QStringLiteral("\"");
}
// Reads the text at the moment of the insertion. Without texts in the context the result is empty,
// and a form button gets value="".
QString text(const TagContext& c, QString TMainFormTexts::*member) { return c.texts ? c.texts->*member : QString(); }

// With CaretRule::Back the last number is counted by hand and must follow any change to the
// closing text: "</sup>" has 6 characters, "</caption>" 10, which puts the caret just before the
// closing tag. The other rules ignore it. The selection goes between open and close, so the img
// row splits its tag inside src and a selected file name becomes the address.
const TagCommand kTags[] = {
    {"SeSkinSpeedButton9", "Text", "WAB1", &TMainFormTexts::LngSpelling12h, FIXED("<b>"), "</b>", CaretRule::Back, 4},
    {"SeSkinSpeedButton10", "Text", "WAB2", &TMainFormTexts::LngSpelling13h, FIXED("<i>"), "</i>", CaretRule::Back, 4},
    {"SeSkinSpeedButton14", "Text", "WAB3", &TMainFormTexts::LngSpelling14h, FIXED("<u>"), "</u>", CaretRule::Back, 4},
    {"SeSkinSpeedButton15", "Text", "WAB4", &TMainFormTexts::LngWabFF, FIXED("<tt>"), "</tt>", CaretRule::Back, 5},
    {"SeSkinSpeedButton16", "Text", "WAB5", &TMainFormTexts::LngWabSup, FIXED("<sup>"), "</sup>", CaretRule::Back, 6},
    {"SeSkinSpeedButton17", "Text", "WAB6", &TMainFormTexts::LngWabSub, FIXED("<sub>"), "</sub>", CaretRule::Back, 6},
    {"SeSkinSpeedButton18", "Paragraph", "WAB8", &TMainFormTexts::LngWabP, FIXED("<p>"), "</p>", CaretRule::Paragraph, 0},
    {"SeSkinSpeedButton19", "Paragraph", "WAB9", &TMainFormTexts::LngWabLeftP, FIXED("<p align=\"Left\">"), "</p>", CaretRule::Paragraph, 0},
    {"SeSkinSpeedButton20", "Paragraph", "WAB10", &TMainFormTexts::LngWabCenterP, FIXED("<p align=\"Center\">"), "</p>", CaretRule::Paragraph, 0},
    {"SeSkinSpeedButton21", "Paragraph", "WAB11", &TMainFormTexts::LngWabRightP, FIXED("<p align=\"Right\">"), "</p>", CaretRule::Paragraph, 0},
    {"SeSkinSpeedButton58", "Paragraph", "WAB12", &TMainFormTexts::LngWabAbz1, FIXED("<p align=\"Justify\">"), "</p>", CaretRule::Paragraph, 0},
    {"SeSkinSpeedButton60", "Paragraph", "WAB13", &TMainFormTexts::LngWabAbz2, FIXED("<ol>\n <li></li>\n"), "</ol>", CaretRule::Back, 5},
    {"SeSkinSpeedButton63", "Paragraph", "WAB14", &TMainFormTexts::LngWabAbz3, FIXED("<ul>\n <li></li>\n"), "</ul>", CaretRule::Back, 5},
    {"SeSkinSpeedButton59", "Paragraph", "WAB15", &TMainFormTexts::LngWabAbz6, FIXED("<br>"), "", CaretRule::Back, 4},
    {"SeSkinSpeedButton64", "Paragraph", "WAB16", &TMainFormTexts::LngWabAbz4, FIXED("<dt>"), "</dt>", CaretRule::Paragraph, 0},
    {"SeSkinSpeedButton65", "Paragraph", "WAB17", &TMainFormTexts::LngWabAbz5, FIXED("<dd>"), "</dd>", CaretRule::Paragraph, 0},
    {"SeSkinSpeedButton22", "Structure", "WAB18", &TMainFormTexts::LngWabH1, FIXED("<h1>"), "</h1>", CaretRule::Back, 5},
    {"SeSkinSpeedButton23", "Structure", "WAB19", &TMainFormTexts::LngWabH2, FIXED("<h2>"), "</h2>", CaretRule::Back, 5},
    {"SeSkinSpeedButton24", "Structure", "WAB20", &TMainFormTexts::LngWabH3, FIXED("<h3>"), "</h3>", CaretRule::Back, 5},
    {"SeSkinSpeedButton25", "Structure", "WAB21", &TMainFormTexts::LngWabH4, FIXED("<h4>"), "</h4>", CaretRule::Back, 5},
    {"SeSkinSpeedButton26", "Structure", "WAB22", &TMainFormTexts::LngWabH5, FIXED("<h5>"), "</h5>", CaretRule::Back, 5},
    {"SeSkinSpeedButton27", "Structure", "WAB23", &TMainFormTexts::LngWabH6, FIXED("<h6>"), "</h6>", CaretRule::Back, 5},
    {"SeSkinSpeedButton28", "Structure", "WAB24", &TMainFormTexts::LngWabLeftdiv, FIXED("<div align=\"Left\">"), "</div>", CaretRule::Back, 6},
    {"SeSkinSpeedButton29", "Structure", "WAB25", &TMainFormTexts::LngWabCenterdiv, FIXED("<div align=\"Center\">"), "</div>", CaretRule::Back, 6},
    {"SeSkinSpeedButton30", "Structure", "WAB26", &TMainFormTexts::LngWabRightdiv, FIXED("<div align=\"Right\">"), "</div>", CaretRule::Back, 6},
    {"SeSkinSpeedButton31", "Inserts", "WAB27", &TMainFormTexts::LngWabLink, FIXED("<a href=\"\">"), "</a>", CaretRule::Back, 4},
    {"SeSkinSpeedButton32", "Inserts", "WAB28", &TMainFormTexts::LngWabAnchor, FIXED("<a name=\"tyhtry\">"), "</a>", CaretRule::Back, 4},
    {"SeSkinSpeedButton33", "Inserts", "WAB29", &TMainFormTexts::LngWabLinkEmail, FIXED("<a href=\"mailto:\">"), "</a>", CaretRule::Back, 4},
    {"SeSkinSpeedButton34", "Inserts", "WAB30", &TMainFormTexts::LngWabSeparator, FIXED("<hr>"), "", CaretRule::End, 0},
    {"SeSkinSpeedButton67", "Inserts", "WAB32", &TMainFormTexts::LngWab10, FIXED("<img src=\""), "\" height=\"0\" width=\"0\" alt=\"\" border=\"0\">", CaretRule::EndNoFocus, 0},
    {"SeSkinSpeedButton68", "Inserts", "WAB33", &TMainFormTexts::LngWab11, FIXED("<!--"), "-->", CaretRule::End, 0},
    {"SeSkinSpeedButton69", "Inserts", "WAB34", &TMainFormTexts::LngWab12, FIXED("<bgsound src=\"\" loop=\"1\">"), "", CaretRule::End, 0},
    {"SeSkinSpeedButton40", "Tables", "WAB35", &TMainFormTexts::LngWabTable2,
     FIXED("<table border=\"1\">\n  <tr><td> </td><td> </td></tr>\n  <tr><td> </td><td> </td></tr>\n"), "</table>", CaretRule::Back, 8},
    {"SeSkinSpeedButton46", "Tables", "WAB36", &TMainFormTexts::LngWabHeadtable, FIXED("<caption align=\"Top\">"), "</caption>", CaretRule::Back, 10},
    {"SeSkinSpeedButton47", "Tables", "WAB37", &TMainFormTexts::LngWabCellheading, FIXED("<th>"), "</th>", CaretRule::Back, 5},
    {"SeSkinSpeedButton48", "Tables", "WAB38", &TMainFormTexts::LngWabCelltable, FIXED("<td>"), "</td>", CaretRule::Back, 5},
    {"SeSkinSpeedButton49", "Tables", "WAB39", &TMainFormTexts::LngWabLinecelltable, FIXED("<tr>"), "</tr>", CaretRule::Back, 5},
    {"SeSkinSpeedButton35", "Forms", "WAB40", &TMainFormTexts::LngWabStandardbutton,
     [](const TagContext& c) { return formButton("<input type=\"Button\" value=\"", text(c, &TMainFormTexts::LngWab1)) + QStringLiteral(" onclick=\"\">"); },
     "", CaretRule::End, 0},
    {"SeSkinSpeedButton36", "Forms", "WAB41", &TMainFormTexts::LngWabButtonsendingform,
     [](const TagContext& c) { return formButton("<input type=\"Submit\" name=\"Submit1\" value=\"", text(c, &TMainFormTexts::LngWab2)) + QStringLiteral(">"); },
     "", CaretRule::End, 0},
    {"SeSkinSpeedButton37", "Forms", "WAB42", &TMainFormTexts::LngWabButtonclearingform,
     [](const TagContext& c) { return formButton("<input type=\"Reset\" name=\"Reset1\" value=\"", text(c, &TMainFormTexts::LngWab3)) + QStringLiteral(">"); },
     "", CaretRule::End, 0},
    {"SeSkinSpeedButton38", "Forms", "WAB43", &TMainFormTexts::LngWabAnybutton, FIXED("<button type=\"Button\" id=\"CoolButton1\">"), "</button>", CaretRule::Back, 9},
    {"SeSkinSpeedButton39", "Forms", "WAB44", &TMainFormTexts::LngWabTextualline, FIXED("<input type=\"Text\" value=\"\" name=\"\">"), "", CaretRule::End, 0},
    {"TeEffectSpeedButton5", "Forms", "", nullptr, FIXED("<textarea name=\"Memo1\">"), "</textarea>", CaretRule::Back, 11},
    {"SeSkinSpeedButton43", "Logic", "WAB45", &TMainFormTexts::LngWabCitation, FIXED("<cite>"), "</cite>", CaretRule::Back, 7},
    {"SeSkinSpeedButton44", "Logic", "WAB46", &TMainFormTexts::LngWabImportanttext, FIXED("<strong>"), "</strong>", CaretRule::Back, 9},
    {"SeSkinSpeedButton45", "Logic", "WAB47", &TMainFormTexts::LngWabStatement, FIXED("<em>"), "</em>", CaretRule::Back, 5},
    {"SeSkinSpeedButton41", "Document", "WAB48", &TMainFormTexts::LngWabHorizontalFrey, [](const TagContext&) { return frameset("rows"); }, "</frameset>", CaretRule::Back, 11},
    {"SeSkinSpeedButton42", "Document", "WAB49", &TMainFormTexts::LngWabVerticalFrey, [](const TagContext&) { return frameset("cols"); }, "</frameset>", CaretRule::Back, 11},
    {"SeSkinSpeedButton50", "Document", "WAB50", &TMainFormTexts::LngWabMETARefresh, FIXED("<meta http-equiv=\"Refresh\" content=\"1\">"), "", CaretRule::End, 0},
    {"SeSkinSpeedButton51", "Document", "WAB51", nullptr, FIXED("<meta http-equiv=\"Expires\" content=\"Mon, 01 Jan 2006 00:00:01 GMT\">"), "", CaretRule::End, 0},
    {"SeSkinSpeedButton52", "Document", "WAB52", nullptr,
     [](const TagContext& c) { return QStringLiteral("<meta name=\"Copyright\" content=\"© ") + c.shortDate + QStringLiteral(" by ") + c.userName + QStringLiteral("\">"); },
     "", CaretRule::End, 0},
    {"SeSkinSpeedButton53", "Document", "WAB53", nullptr,
     [](const TagContext& c) { return QStringLiteral("<meta name=\"Author\" content=\"") + c.userName + QStringLiteral("\">"); }, "", CaretRule::End, 0},
    {"SeSkinSpeedButton54", "Document", "WAB54", nullptr, FIXED("<meta name=\"Description\" content=\" \">"), "", CaretRule::End, 0},
    {"SeSkinSpeedButton55", "Document", "WAB55", nullptr, FIXED("<meta name=\"Keywords\" content=\" \">"), "", CaretRule::End, 0},
};
#undef FIXED

} // namespace

std::span<const TagCommand> TagCommands() { return kTags; }

// Compares the exact name, case included. Button names are unique in the table, so the first match
// is the only one. The pointer leads into kTags and must not be freed.
const TagCommand* FindTagCommand(const QString& button) {
    for (const TagCommand& c : kTags)
        if (button == QLatin1String(c.button)) return &c;
    return nullptr;
}

// The first eight captions are spelled exactly like the page values in kTags; renaming one side
// alone would break a match by text. The last caption has no rows there.
QStringList PaletteTabs() {
    return {QStringLiteral("Text"),    QStringLiteral("Paragraph"), QStringLiteral("Structure"),
            QStringLiteral("Inserts"), QStringLiteral("Tables"),    QStringLiteral("Forms"),
            QStringLiteral("Logic"),   QStringLiteral("Document"),  QStringLiteral("Шаблоны")};
}

// Joins opening text, selection and closing text, and lets the rule decide the caret offset. With
// "<p>", "abc" and "</p>" the Paragraph rule gives "<p>abc</p>" and 4.
Insertion TagInsertion(const TagCommand& command, const QString& selected, const TagContext& context) {
    const QString open = command.open(context);
    const QString close = QString::fromUtf8(command.close);
    switch (command.rule) {
    case CaretRule::Paragraph:
        // The offset is 0 because the closing text is left out here; the length of "</p>" would
        // carry the caret back past the opening tag.
        if (selected.isEmpty()) return {open, 0};
        return {open + selected + close, static_cast<int>(close.size())};
    case CaretRule::Back: return {open + selected + close, command.back};
    case CaretRule::End:
    // Both rules share the return below. Insertion has no field for the focus, so a caller that
    // must leave it alone has to look at command.rule itself.
    case CaretRule::EndNoFocus: break;
    }
    return {open + selected + close, 0};
}

// The format pads each channel to two digits, so 10 becomes "0A". RGB 255, 128, 0 gives "#FF8000",
// or "bg#FF8000" for a background; ParseHtmlColor accepts the first form only.
QString ColorToHtml(vcl::TColor color, bool background) {
    const QColor c = vcl::ColorToQColor(color);
    const QString hex = QString::asprintf("#%.2X%.2X%.2X", c.red(), c.green(), c.blue());
    return background ? QStringLiteral("bg") + hex : hex;
}

vcl::TColor HtmlColorToColor(const QString& text) {
    QString t = text;
    t.remove(QLatin1Char('#'));
    // Guards the mid and at calls below, which need six characters. Short text is not an error, so
    // even "xyz" gives black instead of an exception.
    if (t.size() < 6) return vcl::clBlack;
    int rgb[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        rgb[i] = t.mid(i * 2, 2).toInt(&ok, 16);
        // toInt accepts a sign or spaces; a colour digit pair does not.
        if (!ok || !t.at(i * 2).isLetterOrNumber() || !t.at(i * 2 + 1).isLetterOrNumber())
            throw vcl::Exception(QStringLiteral("'%1' is not a valid integer value").arg(QStringLiteral("$") + t.mid(i * 2, 2)));
    }
    // TColor keeps red in the lowest byte, the reverse of the HTML order. "#FF8000" gives 255 |
    // 128 << 8 | 0 << 16, which is 33023 or 0x0080FF.
    return rgb[0] | (rgb[1] << 8) | (rgb[2] << 16);
}

vcl::TColor HtmlColorOrBlack(const QString& text) {
    try {
        return HtmlColorToColor(text);
    } catch (const std::exception&) {
        return vcl::clBlack;
    }
}

// Stricter than HtmlColorToColor: lower-case digits are refused, so "#ff0000" fails here although
// the other function takes it. On false, color keeps its old value.
bool ParseHtmlColor(const QString& text, vcl::TColor& color) {
    if (text.size() != 7 || text.at(0) != QLatin1Char('#')) return false;
    for (int i = 1; i < 7; ++i) {
        const QChar ch = text.at(i);
        if (!((ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || (ch >= QLatin1Char('A') && ch <= QLatin1Char('F'))))
            return false;
    }
    // The loop has already proved all six digits, so toInt needs no ok flag. "#00FF00" gives 255
    // << 8, which is 65280.
    const int r = text.mid(1, 2).toInt(nullptr, 16), g = text.mid(3, 2).toInt(nullptr, 16), b = text.mid(5, 2).toInt(nullptr, 16);
    color = r | (g << 8) | (b << 16);
    return true;
}

// Uses only the part after the last dot, so "page.html.xml" counts as XML. The suffix is lowered
// first, so new entries in the list must be in lower case and with their dot.
synedit::THighlighterKind HighlighterForFile(const QString& fileName) {
    const QString suffix = QFileInfo(fileName).suffix();
    const QString ext = suffix.isEmpty() ? QString() : QStringLiteral(".") + suffix.toLower();
    static const QStringList xml = {QStringLiteral(".xml"),    QStringLiteral(".xsd"),     QStringLiteral(".xsl"),
                                    QStringLiteral(".xslt"),   QStringLiteral(".xcu"),     QStringLiteral(".tree"),
                                    QStringLiteral(".xcs"),    QStringLiteral(".soc"),     QStringLiteral(".config"),
                                    QStringLiteral(".targets"), QStringLiteral(".dtd")};
    if (xml.contains(ext)) return synedit::THighlighterKind::Xml;
    if (ext == QLatin1String(".url")) return synedit::THighlighterKind::Ini;
    // HTML is the fallback for unknown extensions and for names without one, where ext is empty
    // and matches nothing above.
    return synedit::THighlighterKind::Html;
}

QString SelectionLengthSuffix(int length) {
    return length > 0 ? QStringLiteral(" [%1] ").arg(length) : QString();
}

// The literals join into one string before the split, so each line but the last must end in a
// space, or two entries would merge into one. A space after the final entry would add an empty
// one.
const QStringList& ClipTags() {
    static const QStringList tags = QStringLiteral(
        "A/ ABBG/ ACRONYM/ ADDRESS/ APPLET/ AREA/ B/ BASE BASEFONT BDO/ BIG/ BLOCKQUOTE/ BODY/ BR BUTTON/ CAPTION/ "
        "CENTER/ CITE/ CODE/ COL COLGROUP/ DD/ DEL/ DFN/ DIR/ DIV/ DL/ DT/ EM/ FIELDSET/ H1/ H2/ H3/ H4/ H5/ H6/ HEAD/ "
        "HR HTML/ I/ IFRAME/ IMG INPUT INS/ ISINDEX KBD/ LABEL/ LEGEND/ LI/ LINK MAP/ MENU/ META NOFRAMES/ NOSCRIPT/ "
        "OBJECT/ OL/ OPTGROUP/ OPTION/ P/ PARAM PRE/ Q/ S/ SAMP/ SCRIPT/ SELECT/ SMALL/ SPAN/ STRIKE/ STRONG/ STYLE/ "
        "SUB/ SUP/ TABLE/ TBODT/ TD/ TEXTAREA/ TFOOT/ TH/ THEAD/ TITLE/ TR/ TT/ U/ UL/ VAR/")
                                        .split(QLatin1Char(' '));
    return tags;
}

// Split like ClipTags, but without slashes, since an attribute has no closing form.
// ClipAttributeInsertion lowers the upper case.
const QStringList& ClipAttributes() {
    static const QStringList attributes = QStringLiteral(
        "ABBR ACCEPT ACCEPT-CHARSET ACCESSKEY ACTION ALIGN ALINK ALT ARCHIVE AXIS BACKGROUND BGCOLOR BORDER "
        "CELLPADDING CHAR CHAROFF CHARSET CHECKED CITE CLASS CLASSID CLEAR CODE CODEBASE CODETYPE COLOR COLS COLSPAN "
        "COMPACT CONTENT COORDS DATA DATETIME DECLARE DEFER DIR DISABLED ENCTYPE FACE FOR FRAME FRAMEBORDER HEADERS "
        "HEIGHT HREF HREFLANG HSPACE HTTP-EQUIV ID ISMAP LABEL LANG LANGUAGE LINK LONGDESC MARGINHEIGHT MARGINWIDTH "
        "MEDIA METHOD MULTIPLE NAME NOHREF NORESIZE NOSHADE NOWRAP OBJECT ONBLUR ONCHANGE ONCLICK ONDBLCLICK ONFOCUS "
        "ONKEYDOWN ONKEYPRESS ONKEYUP ONLOAD ONMOUSEDOWN ONMOUSEMOVE ONMOUSEOUT ONMOUSEOVER ONMOUSEUP ONRESET "
        "ONSELECT ONSUBMIT ONUNLOAD PROFILE PROMPT READONLY REL REV ROWS ROWSPAN RULES SCHEME SCOPE SCROLLING "
        "SELECTED SHAPE SIZE SPAN SRC STANDBY START STYLE SUMMARY TABINDEX TARGET TEXT TITLE TYPE USEMAP VALIGN "
        "VALUE VALUETYPE VERSION VLINK VSPACE WIDTH")
                                              .split(QLatin1Char(' '));
    return attributes;
}

// The slash is a mark in the list and never reaches the document. "DIV/" with "abc" selected gives
// "<DIV>abc</DIV>" and 6: the tag's 3 letters plus 3 for "</" and ">", which puts the caret before
// the closing tag.
Insertion ClipTagInsertion(const QString& entry, const QString& selected) {
    if (entry.endsWith(QLatin1Char('/'))) {
        const QString tag = entry.chopped(1);
        return {QLatin1Char('<') + tag + QLatin1Char('>') + selected + QStringLiteral("</") + tag + QLatin1Char('>'),
                static_cast<int>(tag.size()) + 3};
    }
    // An unpaired tag goes in front of the selection, which is kept: "BR" and "abc" give "<BR>abc"
    // with the caret at the end.
    return {QLatin1Char('<') + entry + QLatin1Char('>') + selected, 0};
}

// The offset 1 steps back over the closing quote, so typing continues inside the value. "HREF"
// with "a.htm" selected gives href="a.htm" with the caret after the m.
Insertion ClipAttributeInsertion(const QString& attribute, const QString& selected) {
    const QString a = attribute.toLower();
    if (selected.isEmpty()) return {a + QStringLiteral("=\"\""), 1};
    return {a + QStringLiteral("=\"") + selected + QLatin1Char('"'), 1};
}

} // namespace markup
