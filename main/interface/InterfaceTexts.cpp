/*
 * Puts a text on an object whose class is known only at run time, and joins the texts that are
 * made of several pieces. SetText chooses by Property: captions and hints go to setCaption and
 * setHint, which try one class after another and use the first that fits, while tabs and group
 * items are found by index in SetText itself. A false result means that nothing was set. No state
 * is kept between calls, so a language change can simply run them again.
 */
#include "main/interface/InterfaceTexts.h"

#include "vcl/Menus.h"
#include "vcl/SysUtils.h"

#include <QAbstractButton>
#include <QAction>
#include <QButtonGroup>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

namespace uitexts {

namespace {

bool setCaption(QObject* target, const QString& text) {
    if (auto* item = qobject_cast<vcl::TMenuItem*>(target)) {
        // The linked action is written first and the item last, so the item ends with this text
        // whatever the action's change does to it.
        if (vcl::TAction* action = item->LinkedAction()) action->SetCaption(text);
        item->SetCaption(text);
    } else if (auto* action = qobject_cast<vcl::TAction*>(target)) {
        action->SetCaption(text);
    } else if (auto* control = qobject_cast<vcl::TControl*>(target)) {
        control->SetCaption(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(target)) {
        button->setText(text);
    } else if (auto* label = qobject_cast<QLabel*>(target)) {
        label->setText(text);
    } else if (auto* group = qobject_cast<QGroupBox*>(target)) {
        group->setTitle(text);
    } else if (auto* qaction = qobject_cast<QAction*>(target)) {
        qaction->setText(text);
    } else {
        return false;
    }
    return true;
}

bool setHint(QObject* target, const QString& hint) {
    if (auto* item = qobject_cast<vcl::TMenuItem*>(target)) {
        if (vcl::TAction* action = item->LinkedAction()) action->SetHint(hint);
        item->SetHint(hint);
    } else if (auto* action = qobject_cast<vcl::TAction*>(target)) {
        action->SetHint(hint);
    } else if (auto* control = qobject_cast<vcl::TControl*>(target)) {
        control->SetHint(hint);
    } else if (auto* widget = qobject_cast<QWidget*>(target)) {
        // The hint is split here because Qt keeps the two halves apart: for "Bold|Makes text bold"
        // the tool tip gets "Bold" and the status bar "Makes text bold".
        widget->setToolTip(vcl::GetShortHint(hint));
        widget->setStatusTip(vcl::GetLongHint(hint));
    } else if (auto* qaction = qobject_cast<QAction*>(target)) {
        qaction->setToolTip(vcl::GetShortHint(hint));
        qaction->setStatusTip(vcl::GetLongHint(hint));
    } else {
        return false;
    }
    return true;
}

} // namespace

bool SetText(QObject* target, Property property, const QString& text, int index) {
    if (!target) return false;
    switch (property) {
    case Property::Caption: return setCaption(target, text);
    case Property::Hint: return setHint(target, text);
    // The hint is tried only after the caption was accepted, so a plain QWidget, which has no
    // caption here, gets no hint either.
    case Property::CaptionAndHint: return setCaption(target, text) && setHint(target, text);
    case Property::Tab:
        if (auto* tabs = qobject_cast<QTabWidget*>(target); tabs && index >= 0 && index < tabs->count()) {
            tabs->setTabText(index, text);
            return true;
        }
        return false;
    case Property::GroupItem:
        if (auto* group = qobject_cast<QButtonGroup*>(target)) {
            // button() looks up the id given to the button in the group, not its position, and
            // returns null for an unknown id.
            if (QAbstractButton* button = group->button(index)) {
                button->setText(text);
                return true;
            }
        }
        return false;
    }
    return false;
}

QStringList CompressionLevelTexts(const language::TMainFormTexts& t) {
    const QString average = QStringLiteral("    + ") + t.LngMenu98;
    const QString minimum = QStringLiteral("    + ") + t.LngMenu99;
    // Three entries per method, so index / 3 is the method and index % 3 the level: index 4 is the
    // average level of BZIP.
    return {
        QStringLiteral("ZLIB (") + t.LngMenu97 + QLatin1Char(')'), average, minimum,
        QStringLiteral("BZIP (") + t.LngMenu100 + QLatin1Char(')'), average, minimum,
        QStringLiteral("PPM (") + t.LngMenu101 + QLatin1Char(')'), average, minimum,
    };
}

QString OpenDialogFilter(const language::TMainFormTexts& t, const QString& supportedExtensions) {
    // Four pairs of description and patterns, parted by bars. supportedExtensions follows "*.tbl"
    // directly, so it has to bring its own leading separator.
    return t.LngSpelling59 +
           QStringLiteral(" (*.rtf; *.doc; *.wri; *.txt; *.log; *.html; *.ini; *.cfg; *.inf; *.nfo; *.ecl; *.tecl; "
                          "*.spal, ...)|*.rtf; *.doc; *.wri; *.txt; *.log; *.html; *.htm; *.ini; *.cfg; *.inf; *.nfo; "
                          "*.ecl; *.tecl; *.lng; *.spal; *.rus") +
           QStringLiteral("; *.log; *.eml; *.url; *.man; *.xsd; *.diz; *.dic; *.exc; *.scp; *.sep; *.tha; *.nld; "
                          "*.enu; *.nt; *.mof; *.InstallLog; *.tmp; *.sql; *.tbl") +
           supportedExtensions + QLatin1Char('|') + t.LngSpelling60 +
           QStringLiteral(" (*.txt; *.log; *.diz; *.dic; *.exc; *.scp; ") +
           QStringLiteral("*.tha; *.nld; *.enu; *.nt; *.mof; *.InstallLog; *.tmp; *.sql; *.tbl ...)|*.txt; *.log; "
                          "*.diz; *.dic; *.exc; *.scp; *.tha; *.nld; *.enu; *.nt; *.mof; *.lng; *.InstallLog; *.tmp; "
                          "*.sql; *.tbl|") +
           t.LngSpelling62 + QStringLiteral(" (*.rtf)|*.rtf|") + t.LngSpelling61 + QStringLiteral(" (*.*)|*.*");
}

} // namespace uitexts
