/*
 * Turns the bytes of a skin file into a checked Skin, and a Skin into a QPalette. ReadSkinFile
 * loads the bytes under the size limit and ParseSkin hands them to a Parser, which walks the lines
 * as a small state machine and throws SkinFileError at the first thing it cannot accept. The
 * caller therefore gets a complete Skin or an exception. One table gives the role names and says
 * which roles must be present; Palette() depends on that, since it reads the required roles
 * without asking whether they were given.
 */
#include "theme/SkinFile.h"
#include "theme/ColorShift.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <set>

namespace theme {

namespace {

// The required roles are checked in this order, so when several are missing the message names the
// first one here.
constexpr PaletteRoleName kRoles[] = {
    {QPalette::Window, "Window", true},
    {QPalette::WindowText, "WindowText", true},
    {QPalette::Base, "Base", true},
    {QPalette::Text, "Text", true},
    {QPalette::Button, "Button", true},
    {QPalette::ButtonText, "ButtonText", true},
    {QPalette::Highlight, "Highlight", true},
    {QPalette::HighlightedText, "HighlightedText", true},
    {QPalette::AlternateBase, "AlternateBase", false},
    {QPalette::ToolTipBase, "ToolTipBase", false},
    {QPalette::ToolTipText, "ToolTipText", false},
    {QPalette::PlaceholderText, "PlaceholderText", false},
    {QPalette::BrightText, "BrightText", false},
    {QPalette::Light, "Light", false},
    {QPalette::Midlight, "Midlight", false},
    {QPalette::Mid, "Mid", false},
    {QPalette::Dark, "Dark", false},
    {QPalette::Shadow, "Shadow", false},
    {QPalette::Link, "Link", false},
    {QPalette::LinkVisited, "LinkVisited", false},
};

// Made for a single parse: skin_ fills up line by line and is not cleared, so a second run on the
// same object would report the roles of the first as given twice.
class Parser {
public:
    explicit Parser(const QString& source) : source_(source.isEmpty() ? QStringLiteral("skin") : source) {}

    [[noreturn]] void fail(int line, const QString& why) const {
        if (line > 0) throw SkinFileError(QStringLiteral("%1, line %2: %3").arg(source_).arg(line).arg(why));
        throw SkinFileError(QStringLiteral("%1: %2").arg(source_, why));
    }

    Skin parse(const QByteArray& bytes) {
        // Repeats the limit of ReadSkinFile because bytes also arrive here without it, as the
        // built-in themes do.
        if (bytes.size() > kMaxFileSize) fail(0, QStringLiteral("the file is larger than %1 bytes").arg(kMaxFileSize));
        if (bytes.contains('\0')) fail(0, QStringLiteral("the file holds a NUL byte"));
        QStringDecoder decode(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        // The type has to be written out: decoding happens in the conversion to QString, and
        // hasError() has nothing to report before that.
        QString text = decode(bytes);
        if (decode.hasError()) fail(0, QStringLiteral("the file is not UTF-8 text"));
        if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
        // Empty parts are kept, so index + 1 is the line number in the file.
        const QStringList lines = text.split(QLatin1Char('\n'));

        // Moves only forward, one step at a time. Each header is accepted only straight after its
        // predecessor's section, which also rules out a repeated one.
        enum class Section { None, Skin, Palette, Style } section = Section::None;
        std::set<QString> skinKeys;
        bool seenPalette = false;
        QString style;
        int styleStart = 0;
        for (int i = 0; i < lines.size(); ++i) {
            const int no = i + 1;
            QString line = lines[i];
            if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
            // Comes before the tests for blanks, comments and headers, so a style line that begins
            // with ';' or '[' stays part of the sheet.
            if (section == Section::Style) {
                if (line.contains(QLatin1Char('\r'))) fail(no, QStringLiteral("a bare carriage return"));
                style += line;
                style += QLatin1Char('\n');
                continue;
            }
            const QString trimmed = line.trimmed();
            if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';'))) continue;
            if (trimmed.startsWith(QLatin1Char('['))) {
                if (trimmed == QLatin1String("[Skin]") && section == Section::None) section = Section::Skin;
                else if (trimmed == QLatin1String("[Palette]") && section == Section::Skin) {
                    section = Section::Palette;
                    seenPalette = true;
                } else if (trimmed == QLatin1String("[Style]") && section == Section::Palette) {
                    section = Section::Style;
                    styleStart = no + 1;
                } else fail(no, QStringLiteral("unexpected section %1").arg(trimmed.left(40)));
                continue;
            }
            if (section == Section::None) fail(no, QStringLiteral("text before [Skin]"));
            // The first '=' divides the line, so a value may hold more of them: "Name=A=B" gives
            // the name "A=B".
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq < 0) fail(no, QStringLiteral("a line without \"=\""));
            const QString key = line.left(eq).trimmed();
            const QString value = line.mid(eq + 1).trimmed();
            if (section == Section::Skin) readSkinKey(no, key, value, skinKeys);
            else readColour(no, key, value);
        }
        if (section == Section::None) fail(0, QStringLiteral("no [Skin] section"));
        if (!skinKeys.count(QStringLiteral("Format"))) fail(0, QStringLiteral("no Format in [Skin]"));
        if (!skinKeys.count(QStringLiteral("Name"))) fail(0, QStringLiteral("no Name in [Skin]"));
        if (!seenPalette) fail(0, QStringLiteral("no [Palette] section"));
        for (const PaletteRoleName& r : kRoles)
            if (r.required && !skin_.colours.count(r.role))
                fail(0, QStringLiteral("the palette lacks %1").arg(QString::fromLatin1(r.key)));
        // Checked before trimming, since leading blank lines must still count for the line numbers
        // in messages. Without a [Style] section the text is empty and passes.
        checkStyle(style, styleStart);
        skin_.styleSheet = style.trimmed();
        return skin_;
    }

private:
    // The set of seen keys serves twice: it catches repeats here and tells parse() afterwards
    // whether both keys came. A bad value throws, so a key found there later had a valid value.
    void readSkinKey(int no, const QString& key, const QString& value, std::set<QString>& seen) {
        if (key != QLatin1String("Format") && key != QLatin1String("Name"))
            fail(no, QStringLiteral("unknown key %1 in [Skin]").arg(key.left(40)));
        if (!seen.insert(key).second) fail(no, QStringLiteral("%1 given twice").arg(key));
        if (key == QLatin1String("Format")) {
            if (value != QLatin1String("1")) fail(no, QStringLiteral("unknown format %1").arg(value.left(20)));
            return;
        }
        if (value.isEmpty() || value.size() > kMaxNameLength)
            fail(no, QStringLiteral("the name must have 1 to %1 characters").arg(kMaxNameLength));
        for (const QChar c : value)
            if (c.category() == QChar::Other_Control) fail(no, QStringLiteral("a control character in the name"));
        skin_.name = value;
    }

    void readColour(int no, const QString& key, const QString& value) {
        const auto& names = PaletteRoleNames();
        const auto it = names.find(key);
        if (it == names.end()) fail(no, QStringLiteral("unknown palette role %1").arg(key.left(40)));
        if (skin_.colours.count(it->second.role)) fail(no, QStringLiteral("%1 given twice").arg(key));
        if (value.size() != 7 || value[0] != QLatin1Char('#')) fail(no, QStringLiteral("%1 is not #RRGGBB").arg(key));
        bool ok = false;
        const uint rgb = value.mid(1).toUInt(&ok, 16);
        if (!ok) fail(no, QStringLiteral("%1 is not #RRGGBB").arg(key));
        // toUInt alone is too generous: "#+12345" has seven characters and converts, so each
        // character is tested as well.
        for (const QChar c : value.mid(1))
            if (!c.isDigit() && !QStringLiteral("abcdefABCDEF").contains(c)) fail(no, QStringLiteral("%1 is not #RRGGBB").arg(key));
        skin_.colours[it->second.role] = QColor::fromRgb(rgb);
    }

    // Counts characters without knowing style sheet syntax, so braces and "url(" inside comments
    // or strings count too. The size is measured in UTF-8 bytes, not in QString units.
    void checkStyle(const QString& style, int firstLine) const {
        if (style.toUtf8().size() > kMaxStyleSize)
            fail(firstLine, QStringLiteral("the style sheet is larger than %1 bytes").arg(kMaxStyleSize));
        int depth = 0, line = firstLine;
        for (qsizetype i = 0; i < style.size(); ++i) {
            const QChar c = style[i];
            // A '}' lowers the depth inside its own condition; if the depth stays at 0 or above,
            // the remaining test cannot match it and the loop goes on.
            if (c == QLatin1Char('\n')) ++line;
            else if (c == QLatin1Char('{')) ++depth;
            else if (c == QLatin1Char('}') && --depth < 0) fail(line, QStringLiteral("\"}\" without \"{\""));
            else if ((c == QLatin1Char('u') || c == QLatin1Char('U')) &&
                     style.mid(i, 4).compare(QLatin1String("url("), Qt::CaseInsensitive) == 0)
                fail(line, QStringLiteral("the style sheet refers to a file"));
        }
        // The line is by now that of the end of the sheet, not of the brace left open.
        if (depth != 0) fail(line, QStringLiteral("\"{\" without \"}\""));
    }

    QString source_;
    Skin skin_;
};

QColor mix(const QColor& a, const QColor& b) {
    return QColor((a.red() + b.red()) / 2, (a.green() + b.green()) / 2, (a.blue() + b.blue()) / 2);
}

} // namespace

// Built on the first call and shared afterwards, so the reference stays valid.
const std::map<QString, PaletteRoleName>& PaletteRoleNames() {
    static const std::map<QString, PaletteRoleName> names = [] {
        std::map<QString, PaletteRoleName> m;
        for (const PaletteRoleName& r : kRoles) m.emplace(QString::fromLatin1(r.key), r);
        return m;
    }();
    return names;
}

QPalette Skin::Palette() const {
    const auto colour = [this](QPalette::ColorRole role) {
        const auto it = colours.find(role);
        return it == colours.end() ? QColor() : it->second;
    };
    // Has to come first: it derives every role from two colours, and the calls below overwrite
    // what the skin gives. Roles the skin leaves out keep the derived colour.
    QPalette palette(colour(QPalette::Button), colour(QPalette::Window));
    for (const auto& [role, c] : colours) {
        palette.setColor(QPalette::Active, role, c);
        palette.setColor(QPalette::Inactive, role, c);
    }
    // Disabled text stays readable but recedes into its background.
    const QColor window = colour(QPalette::Window), base = colour(QPalette::Base), button = colour(QPalette::Button);
    palette.setColor(QPalette::Disabled, QPalette::Window, window);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Button, button);
    // Halfway between text and background: in a skin with WindowText #202020 on Window #f4f4f4,
    // (32 + 244) / 2 = 138 gives #8a8a8a.
    palette.setColor(QPalette::Disabled, QPalette::WindowText, mix(colour(QPalette::WindowText), window));
    palette.setColor(QPalette::Disabled, QPalette::Text, mix(colour(QPalette::Text), base));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, mix(colour(QPalette::ButtonText), button));
    // Links and bright text stay readable on the skin's own background.
    for (const QPalette::ColorRole role : {QPalette::Link, QPalette::LinkVisited, QPalette::BrightText})
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role, ReadableOn(window, palette.color(group, role)));
    return palette;
}

Skin ParseSkin(const QByteArray& bytes, const QString& source) { return Parser(source).parse(bytes); }

Skin ReadSkinFile(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    QFile file(path);
    if (path.isEmpty() || !QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        throw SkinFileError(QStringLiteral("%1: the skin file cannot be opened").arg(path.isEmpty() ? QStringLiteral("skin") : name));
    if (file.size() > kMaxFileSize)
        throw SkinFileError(QStringLiteral("%1: the file is larger than %2 bytes").arg(name).arg(kMaxFileSize));
    // One byte more than allowed, so a file that grew meanwhile is still refused.
    const QByteArray bytes = file.read(kMaxFileSize + 1);
    // A failed read just returns fewer bytes or none, which the parser would report as a missing
    // section or key.
    if (file.error() != QFileDevice::NoError)
        throw SkinFileError(QStringLiteral("%1: the skin file cannot be read").arg(name));
    return ParseSkin(bytes, name);
}

} // namespace theme
