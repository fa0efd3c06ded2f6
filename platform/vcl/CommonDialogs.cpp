/*
 * Asks the user for a file, a colour or a font, and hands back an empty optional when the dialog
 * is cancelled. The free functions fill in the request and pass it to the current service: a
 * replacement installed at run time, or the built-in one over Qt's static dialogs. That choice is
 * made on each call, so a replacement takes effect at once. A separate helper turns a
 * bar-separated filter into Qt's form; the choosers pass filters on unchanged, so converting is up
 * to the caller.
 */
#include "CommonDialogs.h"

#include <QColorDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QStringList>

namespace vcl {
namespace {

class QtCommonDialogs : public ICommonDialogService {
public:
    std::optional<QString> ChooseFile(QWidget* parent, const FileDialogRequest& r) override {
        QString chosen;
        if (r.kind == FileDialogRequest::Open) {
            chosen = QFileDialog::getOpenFileName(parent, r.title, r.initialPath, r.filter);
        } else {
            chosen = QFileDialog::getSaveFileName(parent, r.title, r.initialPath, r.filter, nullptr,
                                                  r.confirmOverwrite ? QFileDialog::Options() : QFileDialog::DontConfirmOverwrite);
        }
        // Qt reports a cancelled file dialog as an empty string.
        if (chosen.isEmpty()) return std::nullopt;
        return chosen;
    }
    std::optional<QColor> ChooseColor(QWidget* parent, const QColor& initial) override {
        const QColor chosen = QColorDialog::getColor(initial, parent);
        if (!chosen.isValid()) return std::nullopt;
        return chosen;
    }
    std::optional<QFont> ChooseFont(QWidget* parent, const QFont& initial) override {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, initial, parent);
        if (!ok) return std::nullopt;
        return chosen;
    }
};

// Returns the pointer by reference so that SetCommonDialogService can assign through it; null
// stands for the built-in service.
ICommonDialogService*& current() {
    static ICommonDialogService* s = nullptr;
    return s;
}

} // namespace

ICommonDialogService& CommonDialogService() {
    static QtCommonDialogs qtDialogs;
    return current() ? *current() : qtDialogs;
}

// Null brings the Qt dialogs back. The result is null when no replacement was set, so handing it
// back later restores the earlier state in either case.
ICommonDialogService* SetCommonDialogService(ICommonDialogService* service) {
    ICommonDialogService* old = current();
    current() = service;
    return old;
}

std::optional<QString> GetOpenFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                       const QString& filter) {
    return CommonDialogService().ChooseFile(parent, {FileDialogRequest::Open, title, initialPath, filter, false});
}

std::optional<QString> GetSaveFileName(QWidget* parent, const QString& title, const QString& initialPath,
                                       const QString& filter, bool confirmOverwrite) {
    return CommonDialogService().ChooseFile(parent, {FileDialogRequest::Save, title, initialPath, filter, confirmOverwrite});
}

std::optional<QColor> GetColor(QWidget* parent, const QColor& initial) {
    return CommonDialogService().ChooseColor(parent, initial);
}

std::optional<QFont> GetFont(QWidget* parent, const QFont& initial) {
    return CommonDialogService().ChooseFont(parent, initial);
}

QString QtFilter(const QString& filter) {
    const QStringList parts = filter.split(QLatin1Char('|'));
    if (parts.size() < 2) return filter;
    QStringList out;
    // Parts are taken in pairs of name and patterns, and a last part without a partner is dropped:
    // "Text|*.txt|All" gives "Text (*.txt)".
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        out << parts[i] + QStringLiteral(" (") + patterns.simplified() + QLatin1Char(')');
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace vcl
