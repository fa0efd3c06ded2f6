#include "InfoSys.h"

namespace vaskel {

TInfoSys::TInfoSys() : TLibraryForm(QStringLiteral("InfoSys")) {
    SetCaption(QStringLiteral("Отправить отчет об ошибке"));
    resize(322, 81);
    Create();
}

} // namespace vaskel
