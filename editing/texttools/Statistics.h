#pragma once
// The statistics window: words, characters, the caret's line and the number of lines.
#include "vcl/Controls.h"
#include "vcl/Forms.h"

struct TextStatistics {
    int words = 0;
    int characters = 0;
    int caretLine = 1;
    int lines = 0;
};

class TForm7 : public vcl::TForm {
    Q_OBJECT
public:
    TForm7(QWidget* owner, const TextStatistics& statistics);
    ~TForm7() override;
    void FormCreate(QObject* sender);

    vcl::TLabel *Label1, *Label4, *Label2, *Label3;
    vcl::TButton* Button1;

private:
    TextStatistics statistics_;
};
