#pragma once
// A canonical text form of a rich document, so that two documents compare equal
// exactly when their content and formatting are the same.
#include <QString>

namespace richview { class TRichDocument; }

QString DumpDocument(const richview::TRichDocument& doc);
