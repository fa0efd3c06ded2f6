#include "Web.h"

namespace vaskel {

TWeb::TWeb() : TLibraryForm(QStringLiteral("Web")) {
    SetCaption(QStringLiteral("Мастер html - файла"));
    resize(491, 315);
    Create();
}

} // namespace vaskel
