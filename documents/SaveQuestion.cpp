/*
 * Asks in a modal window whether to save changes and passes the reply to the caller's callback as
 * a short string. The constructor builds and sizes the window and reports "0" before it is shown.
 * Buttons, Escape and closing the window all go through one method, which records that a reply was
 * given, reports it and ends the modal loop. Escape and a plain close both count as Cancel.
 */
#include "SaveQuestion.h"

#include "core/DocumentRules.h"
#include "main/language/SafeFormat.h"
#include "win/IniFile.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

TConf_info::TConf_info(QWidget* owner, const QString& languageFile, const QString& documentName,
                       std::function<void(const QString&)> setAnswer)
    : vcl::TForm(owner, QStringLiteral("Conf_info")), setAnswer_(std::move(setAnswer)) {
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const win::TIniFile lang(languageFile);
    const auto text = [&](const char* section, const char* key, const char* builtIn) {
        return lang.ReadString(QString::fromLatin1(section), QString::fromLatin1(key), QString::fromUtf8(builtIn));
    };
    SetCaption(text("Menu", "92", "Подтверждение"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    Label1 = new QLabel(central);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(language::SafeFormat(text("spelling", "22", "Сохранить изменения в файле %s?"), {language::FormatArg::Text(documentName)}));
    // The label must take its natural size before it is measured, because its width decides the
    // window width, the button positions and whether the text wraps.
    Label1->adjustSize();
    Label1->move(56, 20);
    const documents::SaveQuestionLayout layout = documents::LayoutSaveQuestion(Label1->width());
    if (layout.wrapLabel) {
        Label1->setWordWrap(true);
        Label1->setGeometry(56, 8, layout.width - 60, 45);
    }
    const auto button = [&](const char* name, const QString& caption, int left, int width, const char* box) {
        auto* b = new vcl::TButton(this, QString::fromLatin1(name), true);
        b->SetCaption(caption);
        b->Widget()->setParent(central);
        b->Widget()->setGeometry(left, 62, width, 25);
        // The box value is captured as a pointer; that holds because the callers pass string
        // literals, which live as long as the program.
        b->OnClick = [this, box](QObject*) { answer(box); };
        return b;
    };
    Button1 = button("Button1", text("Menu", "93", "Да"), layout.yesLeft, 75, "1");
    Button2 = button("Button2", text("Menu", "94", "Нет"), layout.noLeft, 81, "2");
    Button3 = button("Button3", text("Menu", "95", "Отмена"), layout.cancelLeft, 81, "3");
    setFixedSize(layout.width, 96);
    SetPosition(vcl::poScreenCenter);
    setAnswer_(QStringLiteral("0"));
    OnClose = [this](QObject*, vcl::TCloseAction&) {
        // A close that follows a button must not replace its answer with "3".
        if (!answered_) answer("3");
    };
}

TConf_info::~TConf_info() { Destroy(); }

void TConf_info::answer(const char* box) {
    answered_ = true;
    setAnswer_(QString::fromLatin1(box));
    SetModalResult(vcl::mrOk);
}

void TConf_info::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        answer("3");
        return;
    }
    vcl::TForm::keyPressEvent(event);
}
