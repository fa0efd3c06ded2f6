/*
 * Keeps the requested resource name and shows a matching Unicode character as the label's text, so
 * no picture is loaded.
 */
#pragma once
// A status-bar glyph: shows a small picture named by its resource name, with a hint.
#include "vcl/Controls.h"

#include <QLabel>

class TGlyphStatus : public vcl::TLabel {
    Q_OBJECT
public:
    TGlyphStatus(QObject* owner, const QString& name) : vcl::TLabel(owner, name, true) {}
    QString Glyph() const { return glyph_; }
    // The name is stored even when it has no symbol, so Glyph() tells what was asked for, not what
    // is visible.
    void SetGlyph(const QString& resource) {
        glyph_ = resource;
        if (auto* label = qobject_cast<QLabel*>(Widget())) label->setText(symbolFor(resource));
    }

private:
    static QString symbolFor(const QString& resource) {
        static const std::pair<const char*, const char*> symbols[] = {
            {"GOODTEXT", "\u2714"}, {"BADTEXT", "\u2716"}, {"NOTUPETEXT", "?"},       {"SECNORM", "\U0001F512"},
            {"SECWAR", "\u26A0"},   {"SECMAX", "\u26D4"},  {"E_AUTOSAVE", "\u23F1"}, {"D_AUTOSAVE", "\u23F8"},
            {"IF_NEW_SHOW", "\u2728"}, {"IF_SAVE_SHOW", "\U0001F4BE"}};
        // The comparison is exact and case-sensitive: "SECWAR" gives U+26A0, "secwar" gives an
        // empty string that blanks the label.
        for (const auto& [name, symbol] : symbols)
            if (resource == QLatin1String(name)) return QString::fromUtf8(symbol);
        return QString();  // "IF_NOT_BITMAP_SHOW" and unknown names: empty
    }
    QString glyph_;
};
