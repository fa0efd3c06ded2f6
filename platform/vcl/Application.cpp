#include "Application.h"
#include <QCoreApplication>
namespace vcl {
void ProcessMessages() { QCoreApplication::processEvents(); }
}
