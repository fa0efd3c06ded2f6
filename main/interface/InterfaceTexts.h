#pragma once
// Window-free parts of putting interface texts on the main window: setting a caption or a
// hint on whatever kind of object carries it, and the texts that are joined before they
// are shown.
#include "main/language/MainFormTexts.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

class QObject;

namespace uitexts {

enum class Property {
    Caption,         // caption or text
    Hint,            // "short|long": pop-up hint and status-bar hint
    CaptionAndHint,  // the same text as both
    Tab,             // title of the tab at `index` of a tab control
    GroupItem,       // caption of item `index` of a radio group
};

// Puts the text on the object; false when the object has no such property (or no item at
// that index). A menu item bound to an action passes the text on to the action too, since
// the item takes its caption back from the action whenever the action changes.
bool SetText(QObject* target, Property property, const QString& text, int index = 0);

// The nine items of the compression level group, index 0 to 8.
QStringList CompressionLevelTexts(const language::TMainFormTexts& texts);

// The open dialog's filter: the texts, the fixed pattern lists and the list of every
// supported extension (`Edit39`), joined as the open dialog takes it.
QString OpenDialogFilter(const language::TMainFormTexts& texts, const QString& supportedExtensions);

// The index and data files of the thesaurus a stored file name means ("th_en_US_v2.idx",
// its ".dat", or their common base; relative names inside the program folder); empty
// when the pair is not there.
std::optional<std::pair<QString, QString>> ThesaurusFilesFor(const QString& storedName);

// Every control, menu item and action that the text table and the shortcut table name.
QStringList TextDestinationNames();
QStringList ShortCutDestinationNames();

} // namespace uitexts
