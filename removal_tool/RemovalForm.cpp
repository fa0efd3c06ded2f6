/*
 * Builds the small window and lets timers drive pirrune::TRemovalCore through it. FormCreate
 * clicks Button25 to begin the first read; Timer7 steps the reading, Timer1 clicks Button27 when a
 * cycle is due, and Timer8 steps that cycle. Timer3 clicks Button3 for the built-in pass and then
 * tests whether all is finished, while Timer4 just moves the bar. After a change of the core's
 * loops syncLoops must run, or Timer7 and Timer8 would not follow them.
 */
#include "RemovalForm.h"

#include "vcl/Dialogs.h"

#include <QFont>
#include <QProgressBar>
#include <QWidget>

namespace {
vcl::TLabel* placeLabel(QObject* owner, QWidget* parent, const QString& name, const QString& text, int x, int y) {
    auto* label = new vcl::TLabel(owner, name, true);
    label->SetCaption(text);
    label->Widget()->setParent(parent);
    // setParent puts the widget at (0, 0) of its new parent, so the move has to come after it.
    label->Widget()->move(x, y);
    label->Widget()->adjustSize();
    return label;
}

// Fonts wider than the one the window was laid out for would cut the long line short.
void fitWidth(vcl::TLabel* label, int width) {
    QWidget* w = label->Widget();
    QFont font = w->font();
    // Goes down by half points and stops at 6, so 8 takes four steps at most. A font set in pixels
    // reports -1 and is left alone.
    while (w->sizeHint().width() > width && font.pointSizeF() > 6) {
        font.setPointSizeF(font.pointSizeF() - 0.5);
        w->setFont(font);
    }
    w->adjustSize();
}
} // namespace

TForm1::TForm1(std::function<bool()> isAdministrator, QWidget* parent)
    : vcl::TForm(parent, QStringLiteral("Form1")), core_(std::move(isAdministrator)) {
    SetCaption(QStringLiteral("Удаление"));
    // A single border with the close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    auto* client = new QWidget(this);
    QFont small = client->font();
    small.setPointSize(8);  // the window's texts are sized for a small dialog font
    // Set before the labels are placed, since child widgets take over the font of their parent.
    client->setFont(small);
    setCentralWidget(client);
    setFixedSize(418, 79);
    SetPosition(vcl::poScreenCenter);

    Label2 = placeLabel(this, client, QStringLiteral("Label2"), QStringLiteral("Удаление типов файлов."), 8, 4);
    QFont bold = Label2->Widget()->font();
    bold.setBold(true);
    Label2->Widget()->setFont(bold);
    Label2->Widget()->adjustSize();
    // Label3 shows the type in work beside the title, in the room that is left.
    const int label3Left = Label2->Widget()->geometry().right() + 8;
    Label3 = placeLabel(this, client, QStringLiteral("Label3"), core_.Label3(), label3Left, 4);
    // What remains up to a right margin of 8: if the bold title ends at 170, Label3 starts at 178
    // and has 232 pixels.
    label3Room_ = 418 - 8 - label3Left;
    Label4 = placeLabel(this, client, QStringLiteral("Label4"),
                        QStringLiteral("Идет удаление/востановление форматов файлов - Пожалуйста подождите !"), 8, 21);
    fitWidth(Label4, 418 - 16);
    ProgressBar1 = new QProgressBar(client);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setGeometry(8, 39, 402, 16);
    Label5 = placeLabel(this, client, QStringLiteral("Label5"),
                        QStringLiteral("Версия программы удаления типов файлов 1.4"), 8, 60);

    Button25 = new vcl::TButton(this, QStringLiteral("Button25"));
    Button27 = new vcl::TButton(this, QStringLiteral("Button27"));
    Button3 = new vcl::TButton(this, QStringLiteral("Button3"));
    Button25->OnClick = [this](QObject* s) { Button25Click(s); };
    Button27->OnClick = [this](QObject* s) { Button27Click(s); };
    Button3->OnClick = [this](QObject* s) { Button3Click(s); };

    Timer7 = new vcl::TTimer(this, QStringLiteral("Timer7"), 10, false);
    Timer8 = new vcl::TTimer(this, QStringLiteral("Timer8"), 10, false);
    Timer1 = new vcl::TTimer(this, QStringLiteral("Timer1"), 10, true);
    Timer3 = new vcl::TTimer(this, QStringLiteral("Timer3"), 1000, true);
    Timer4 = new vcl::TTimer(this, QStringLiteral("Timer4"), 100, true);
    Timer7->OnTimer = [this](QObject* s) { Timer7Timer(s); };
    Timer8->OnTimer = [this](QObject* s) { Timer8Timer(s); };
    Timer1->OnTimer = [this](QObject* s) { Timer1Timer(s); };
    Timer3->OnTimer = [this](QObject* s) { Timer3Timer(s); };
    Timer4->OnTimer = [this](QObject* s) { Timer4Timer(s); };

    // FormCreate leads through Button25 to syncLoops, which uses Label3, Timer7 and Timer8, so
    // they are made before Create is called.
    OnCreate = [this](QObject* s) { FormCreate(s); };
    // Closing ends the work: no timer may start another step behind a closed window.
    OnClose = [this](QObject*, vcl::TCloseAction&) { stopWork(); };
    Create();
}

TForm1::~TForm1() { Destroy(); }

void TForm1::FormCreate(QObject*) { Button25->Click(); }

void TForm1::syncLoops() {
    Timer7->SetEnabled(core_.Reading());
    Timer8->SetEnabled(core_.CycleRunning());
    if (Label3->Caption() == core_.Label3()) return;
    Label3->SetCaption(core_.Label3());
    // fitWidth only shrinks, so without this reset a short text after a long one would keep the
    // small font.
    Label3->Widget()->setFont(Label3->Widget()->parentWidget()->font());
    fitWidth(Label3, label3Room_);
}

void TForm1::Button25Click(QObject*) {
    core_.StartRead();
    syncLoops();
}

void TForm1::Timer7Timer(QObject*) {
    core_.ReadTick();
    syncLoops();
}

void TForm1::Timer1Timer(QObject*) {
    if (core_.CycleCanStart()) Button27->Click();
}

void TForm1::Button27Click(QObject*) {
    core_.StartCycle();
    syncLoops();
}

void TForm1::Timer8Timer(QObject*) {
    struct Sync {
        TForm1* form;
        // A destructor does the update, so the timers follow the core even when CycleTick leaves
        // with an exception.
        ~Sync() { form->syncLoops(); }
    } sync{this};
    core_.CycleTick();
}

void TForm1::Button3Click(QObject*) { core_.BuiltinPass(); }

void TForm1::stopWork() {
    core_.Stop();
    for (vcl::TTimer* timer : {Timer7, Timer8, Timer1, Timer3, Timer4}) timer->SetEnabled(false);
}

void TForm1::Timer3Timer(QObject*) {
    Button3->Click();
    // The pass has just run, so this waits in effect for the user types; until then the next tick
    // repeats the pass.
    if (!core_.Finished()) return;
    // Stopped before the message, so that no timer can start another pass while it is open. A
    // second stopWork from OnClose changes nothing.
    stopWork();
    ProgressBar1->setValue(100);
    const QString notDone = core_.NotDoneReport();
    if (!notDone.isEmpty()) vcl::MessageDlg(notDone, Caption(), vcl::mtWarning, vcl::MB_OK);
    Close();
}

void TForm1::Timer4Timer(QObject*) { ProgressBar1->setValue(pirrune::TRemovalCore::NextProgress(ProgressBar1->value())); }
