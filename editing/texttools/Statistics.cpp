/*
 * Builds a small window with four captions and a closing button, then fills the captions from the
 * numbers passed in. The constructor makes the controls first and calls Create last, because
 * FormCreate writes to the labels. The numbers are a copy, so edits made while the window is open
 * do not change them.
 */
#include "Statistics.h"

#include "vcl/Dialogs.h"

#include <QPushButton>
#include <QVBoxLayout>

TForm7::TForm7(QWidget* owner, const TextStatistics& statistics)
    : vcl::TForm(owner, QStringLiteral("Form7")), statistics_(statistics) {
    setWindowFlag(Qt::Tool);
    SetCaption(QStringLiteral("Статистика"));
    SetPosition(vcl::poScreenCenter);
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    Label1 = new vcl::TLabel(this, QStringLiteral("Label1"), true);
    Label4 = new vcl::TLabel(this, QStringLiteral("Label4"), true);
    Label2 = new vcl::TLabel(this, QStringLiteral("Label2"), true);
    Label3 = new vcl::TLabel(this, QStringLiteral("Label3"), true);
    for (vcl::TLabel* label : {Label1, Label4, Label2, Label3}) layout->addWidget(label->Widget());
    Button1 = new vcl::TButton(this, QStringLiteral("Button1"), true);
    Button1->SetCaption(QStringLiteral("Закрыть"));
    // A modal result on the button lets it end ShowModal without a click handler.
    Button1->ModalResult = vcl::mrOk;
    layout->addWidget(Button1->Widget());
    setCentralWidget(central);
    resize(201, 168);
    // Must be assigned before Create, or the captions would not be filled.
    OnCreate = [this](QObject* s) { FormCreate(s); };
    Create();
}

TForm7::~TForm7() { Destroy(); }

void TForm7::FormCreate(QObject*) {
    Label1->SetCaption(QString::number(statistics_.words) + QStringLiteral(" слов."));
    Label4->SetCaption(QString::number(statistics_.characters) + QStringLiteral(" знаков."));
    Label2->SetCaption(QStringLiteral("на строке: ") + QString::number(statistics_.caretLine));
    Label3->SetCaption(QStringLiteral("всего строк: ") + QString::number(statistics_.lines));
}
