#pragma once
// A folder view for the program's own file dialogs: the folders and the files of one folder
// that match a filter, shown as icons, a list or a report, and a combo of the folder with
// its parents bound to it.
#include <QComboBox>
#include <QWidget>
#include <functional>

class QFileSystemModel;
class QListView;
class QTreeView;
class QStackedWidget;
class QAbstractItemView;

namespace documents {

class TShellFolderView : public QWidget {
    Q_OBJECT
public:
    enum class ViewStyle { Icons, List, Report };
    explicit TShellFolderView(QWidget* parent = nullptr);

    QString Folder() const { return folder_; }
    // False (and the folder unchanged) when the path is not a readable folder.
    bool SetFolder(const QString& path);
    bool GoUp();
    // A mask as "*.rtf"; "*" and "*.*" show every file. Folders are always shown.
    void SetFilter(const QString& mask);
    void Refresh();
    ViewStyle Style() const { return style_; }
    void SetViewStyle(ViewStyle style);

    // The selected item's caption (its file name), empty when nothing is selected.
    QString SelectedCaption() const;
    bool SelectedIsFolder() const;
    // Selects the item of the current folder with this caption; false when there is none.
    bool SelectItem(const QString& caption);
    QAbstractItemView* CurrentView() const;

    // Click and key release on the list; a double click that would open an item asks first
    // (handled = true suppresses the opening).
    std::function<void()> OnClick;
    std::function<void()> OnKeyUp;
    std::function<void(bool& handled)> OnDblClickOpen;

signals:
    void folderChanged(const QString& folder);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void open(const QModelIndex& index);
    QFileSystemModel* model_;
    QListView* list_;
    QTreeView* report_;
    QStackedWidget* stack_;
    QString folder_;
    ViewStyle style_ = ViewStyle::List;
};

// The folder, its parents and the roots; choosing one moves the bound view there.
class TShellCombo : public QComboBox {
    Q_OBJECT
public:
    TShellCombo(TShellFolderView* view, QWidget* parent = nullptr);

private:
    void fill(const QString& folder);
    TShellFolderView* view_;
};

} // namespace documents
