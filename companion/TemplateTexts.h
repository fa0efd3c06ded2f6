#pragma once
// The six fixed texts of the library, 8-bit in Windows-1251. They stay empty until a text
// export runs; every text export assigns all six afresh first.
#include <QByteArray>

namespace vaskel {

enum class TemplateText { Test, Html, Xhtml, Php, Java, Start };

// Assigns all six texts their fixed values (and the exported sdf with them).
void InitTemplateTexts();
const QByteArray& Template(TemplateText which);

} // namespace vaskel
