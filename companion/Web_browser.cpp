#include "Web_browser.h"

namespace vaskel {

TWeb_browser::TWeb_browser() : TLibraryForm(QStringLiteral("Web_browser")) {
    SetCaption(QStringLiteral("OrvikBrowser version 2.3"));
    resize(700, 480);
    Create();
}

} // namespace vaskel
