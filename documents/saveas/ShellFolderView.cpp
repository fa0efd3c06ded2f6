/*
 * Shows one folder through a single file system model that feeds two stacked views, a list that
 * also serves as icons and a report. Both views share one selection, so a selected item survives a
 * change of style. Every folder change goes through SetFolder, which moves both views, drops the
 * selection and emits folderChanged; the combo answers that signal by rebuilding its entries and
 * calls SetFolder when the user picks one. Clicks, key releases and double clicks on files reach
 * the owner through optional callbacks.
 */
#include "ShellFolderView.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QKeyEvent>
#include <QListView>
#include <QStackedWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace documents {

TShellFolderView::TShellFolderView(QWidget* parent) : QWidget(parent) {
    model_ = new QFileSystemModel(this);
    // AllDirs keeps folders listed whatever the name filter says, so the user can still move
    // around under a mask such as "*.rtf".
    model_->setFilter(QDir::AllDirs | QDir::Files | QDir::NoDotAndDotDot);
    // Files that do not match the mask are hidden instead of being shown greyed out.
    model_->setNameFilterDisables(false);
    model_->setReadOnly(true);
    // The model is rooted at the top of the file system; a folder change later moves only the root
    // index of the views.
    model_->setRootPath(QDir::rootPath());

    list_ = new QListView;
    list_->setModel(model_);
    list_->setViewMode(QListView::ListMode);
    list_->setFlow(QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    report_ = new QTreeView;
    report_->setModel(model_);
    report_->setRootIsDecorated(false);
    // Folders do not unfold in place, so the report stays a flat picture of one folder.
    report_->setItemsExpandable(false);
    // This has to follow both setModel calls: a selection model must belong to the view's model,
    // and setModel gives the view a new one.
    report_->setSelectionModel(list_->selectionModel());
    report_->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    stack_ = new QStackedWidget;
    stack_->addWidget(list_);
    stack_->addWidget(report_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(stack_);

    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(list_), static_cast<QAbstractItemView*>(report_)}) {
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        view->setSelectionMode(QAbstractItemView::SingleSelection);
        view->installEventFilter(this);
        // The callback is tested at each click, so the owner can assign it after construction or
        // leave it empty.
        connect(view, &QAbstractItemView::clicked, this, [this] {
            if (OnClick) OnClick();
        });
        connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) { open(index); });
    }
}

// All checks come before the first change, so a refused path leaves the folder, the views and the
// combo as they were. The stored path is absolute and tidy: "/home/u/../v" becomes "/home/v".
bool TShellFolderView::SetFolder(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isDir() || !info.isReadable()) return false;
    folder_ = QDir::cleanPath(info.absoluteFilePath());
    const QModelIndex root = model_->index(folder_);
    list_->setRootIndex(root);
    report_->setRootIndex(root);
    // Drops the selection and the current item, so no caption from the previous folder can be
    // picked up.
    list_->selectionModel()->clear();
    // Also sent when the folder is the same as before, as Refresh does.
    emit folderChanged(folder_);
    return true;
}

// At the root cdUp fails and SetFolder is not called, so the view stays put and the result is
// false.
bool TShellFolderView::GoUp() {
    QDir dir(folder_);
    return dir.cdUp() && SetFolder(dir.absolutePath());
}

void TShellFolderView::SetFilter(const QString& mask) {
    // As a real wildcard "*.*" would require a dot and hide a file named README, so it is treated
    // like "*" and the filter is removed.
    const bool all = mask.isEmpty() || mask == QLatin1String("*") || mask == QLatin1String("*.*");
    model_->setNameFilters(all ? QStringList() : QStringList{mask});
}

void TShellFolderView::Refresh() {
    if (!folder_.isEmpty()) SetFolder(folder_);
}

void TShellFolderView::SetViewStyle(ViewStyle style) {
    style_ = style;
    if (style == ViewStyle::Report) {
        stack_->setCurrentWidget(report_);
        return;
    }
    // One widget serves both styles, so mode and flow are set on each switch: icons run across in
    // rows, names run down and wrap into columns.
    list_->setViewMode(style == ViewStyle::Icons ? QListView::IconMode : QListView::ListMode);
    list_->setFlow(style == ViewStyle::Icons ? QListView::LeftToRight : QListView::TopToBottom);
    list_->setWrapping(true);
    list_->setResizeMode(QListView::Adjust);
    stack_->setCurrentWidget(list_);
}

// The cast holds because the stack contains only the two item views added in the constructor.
QAbstractItemView* TShellFolderView::CurrentView() const {
    return static_cast<QAbstractItemView*>(stack_->currentWidget());
}

QString TShellFolderView::SelectedCaption() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return rows.isEmpty() ? QString() : model_->fileName(rows.first());
}

bool TShellFolderView::SelectedIsFolder() const {
    const QModelIndexList rows = list_->selectionModel()->selectedRows();
    return !rows.isEmpty() && model_->isDir(rows.first());
}

bool TShellFolderView::SelectItem(const QString& caption) {
    const QString path = QDir(folder_).filePath(caption);
    // An empty caption would lead to the folder itself, so it is refused before the model is
    // asked.
    if (caption.isEmpty() || !QFileInfo::exists(path)) return false;
    const QModelIndex index = model_->index(path);
    if (!index.isValid()) return false;
    // The whole row is selected because selectedRows, which the caption is read from, reports only
    // rows selected in full.
    list_->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    return true;
}

void TShellFolderView::open(const QModelIndex& index) {
    if (!index.isValid()) return;
    // A folder opens in the view; what would open a file is offered to the owner first.
    if (model_->isDir(index)) {
        SetFolder(model_->filePath(index));
        return;
    }
    bool handled = false;
    if (OnDblClickOpen) OnDblClickOpen(handled);
}

bool TShellFolderView::eventFilter(QObject* watched, QEvent* event) {
    // The release is used because the view moves its selection on the key press, so the owner sees
    // the new item. The event is passed on, not swallowed.
    if (event->type() == QEvent::KeyRelease && (watched == list_ || watched == report_) && OnKeyUp) OnKeyUp();
    return QWidget::eventFilter(watched, event);
}

TShellCombo::TShellCombo(TShellFolderView* view, QWidget* parent) : QComboBox(parent), view_(view) {
    connect(view, &TShellFolderView::folderChanged, this, [this](const QString& folder) { fill(folder); });
    // Qt sends activated only for a choice by the user, so refilling the combo from folderChanged
    // cannot call back into SetFolder.
    connect(this, &QComboBox::activated, this, [this](int index) { view_->SetFolder(itemData(index).toString()); });
    fill(view->Folder());
}

void TShellCombo::fill(const QString& folder) {
    const QSignalBlocker block(this);
    clear();
    QStringList chain;
    // Walks up until cdUp fails, putting each parent in front: "/home/u" gives "/", "/home",
    // "/home/u". An empty folder skips the loop.
    for (QDir dir(folder); !folder.isEmpty();) {
        chain.prepend(dir.absolutePath());
        if (!dir.cdUp()) break;
    }
    const QString home = QDir::homePath();
    // Home goes first and only when the chain lacks it, so it is never listed twice and the shown
    // folder stays last.
    if (!chain.contains(home)) addItem(home, home);
    for (qsizetype i = 0; i < chain.size(); ++i) {
        const QString name = QFileInfo(chain[i]).fileName();
        // Indents two spaces per level. A root has no file name, so its path is shown; the full
        // path is kept as item data for activated.
        addItem(QString(static_cast<int>(i) * 2, QLatin1Char(' ')) + (name.isEmpty() ? chain[i] : name), chain[i]);
    }
    // The last entry is the current folder, or home when no folder is set yet.
    setCurrentIndex(count() - 1);
}

} // namespace documents
