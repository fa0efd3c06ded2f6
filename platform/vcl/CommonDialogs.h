#pragma once
// File, colour and font choosers through one replaceable service, so that tests answer
// them by script as they answer message boxes.
#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QWidget;

namespace vcl {

struct FileDialogRequest {
    enum Kind { Open, Save };
    Kind kind = Open;
    QString title;
    QString initialPath;  // a folder, or a file name to start from
    QString filter;       // Qt form: "Text (*.txt);;All (*)"
    bool confirmOverwrite = false;
};

class ICommonDialogService {
public:
    virtual ~ICommonDialogService() = default;
    virtual std::optional<QString> ChooseFile(QWidget* parent, const FileDialogRequest& request) = 0;
    virtual std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) = 0;
    virtual std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) = 0;
};

ICommonDialogService& CommonDialogService();
// Returns the previous service (ownership stays with the caller of both).
ICommonDialogService* SetCommonDialogService(ICommonDialogService* service);

std::optional<QString> GetOpenFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                       const QString& filter);
std::optional<QString> GetSaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                       const QString& filter, bool confirmOverwrite = false);
std::optional<QColor> GetColor(QWidget* parent, const QColor& initial);
std::optional<QFont> GetFont(QWidget* parent, const QFont& initial);

// "Text files|*.txt;*.log|All|*.*" -> "Text files (*.txt *.log);;All (*)".
QString QtFilter(const QString& filter);

} // namespace vcl
