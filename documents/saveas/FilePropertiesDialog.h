#pragma once
// The file properties window: the document's path in the caption and its attributes.
#include "vcl/Forms.h"

#include <functional>

class TProp_file : public vcl::TForm {
    Q_OBJECT
public:
    struct Setup {
        QString fileName;     // the main window's file name (empty when untitled)
        QString programPath;  // the program's own file
        // Hands the file name to the main window (its Edit45 and Button97); returns what
        // Edit45 then holds.
        std::function<QString(const QString&)> handOver;
    };
    TProp_file(QWidget* owner, Setup setup);
    ~TProp_file() override;

    vcl::TEdit *TypeEdit = nullptr, *FolderEdit = nullptr;
    vcl::TLabel *DosNameLabel = nullptr, *CreatedLabel = nullptr, *ChangedLabel = nullptr, *OpenedLabel = nullptr;
    vcl::TPanel* Attributes = nullptr;  // the group "Атрибуты"
    vcl::TCheckBox *ReadOnlyBox = nullptr, *HiddenBox = nullptr, *ArchiveBox = nullptr, *SystemBox = nullptr;
    vcl::TButton *Button1 = nullptr, *Button4 = nullptr;

    void Button4Click();

private:
    Setup setup_;
};
