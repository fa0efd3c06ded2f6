// The main window as the user meets it: a document opened through the window's own Open
// command, timed until its first page is painted and until the window has nothing left
// to do (pages cut, spelling done); a key typed at the end of the document, timed until
// it is painted; and the processor time the idle window takes over 10 s.
//
// The documents come from bench/scripts/make_bench_files.py; their folder is named by
// ORVIK_BENCH_FILES. Each run shows one window: run one document per process
// (--benchmark_filter=NAME) so the memory figures are that document's.
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "richview/PageEditor.h"
#include "richview/RichDocument.h"
#include "richview/SpellMarks.h"
#include "vcl/Menus.h"
#include "vcl/Forms.h"
#include "win/Paths.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <algorithm>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> programDir;
std::unique_ptr<TMainForm> form;

// Repaints of the page view: the time a paint has finished, seen from the event loop.
class PaintWatch : public QObject {
public:
    qint64 painted = -1;  // milliseconds of clock at the end of the last paint
    QElapsedTimer clock;
    PaintWatch() { clock.start(); }
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint)
            QTimer::singleShot(0, this, [this] { painted = clock.elapsed(); });  // after the paint
        return false;
    }
};
PaintWatch* paints = nullptr;

QString filesFolder() { return qEnvironmentVariable("ORVIK_BENCH_FILES", QStringLiteral("bench-files")); }

void copyFolder(const QString& from, const QString& to) {
    QDir().mkpath(to);
    QDirIterator it(from, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString target = to + path.mid(from.size());
        if (it.fileInfo().isDir()) QDir().mkpath(target);
        else QFile::copy(path, target);
    }
}

// Runs the event loop for ms milliseconds, sleeping while there is nothing to do.
void pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until done() holds (looked at every few milliseconds) or limitMs pass.
template <class Done>
bool pumpUntil(Done done, int limitMs, int everyMs = 2) {
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() >= limitMs) return false;
        pump(everyMs);
    }
    return true;
}

TMainForm& window() {
    if (form) return *form;
    // a program folder of its own, as installed
    programDir = std::make_unique<QTemporaryDir>();
    copyFolder(QStringLiteral(ORVIK_BUILT_PROGRAM_DIR), programDir->path() + QStringLiteral("/program"));
    QDir(programDir->path()).mkpath(QStringLiteral("registry"));
    win::SetProgramFolderForTesting(programDir->path() + QStringLiteral("/program"));
    qputenv("ORVIK_REGISTRY_DIR", QFile::encodeName(programDir->path() + QStringLiteral("/registry")));
    form = std::make_unique<TMainForm>();
    QCoreApplication::processEvents();
    form->show();
    paints = new PaintWatch;
    form->rve_2->viewport()->installEventFilter(paints);
    pump(2000);  // the delayed start stage and the first paints
    return *form;
}

// When the pages were all cut and the spelling was done, in seconds from the open.
double pagesDone = -1, spellingDone = -1;

bool settled(const QElapsedTimer& since) {
    richview::TPageEditor* e = form->rve_2;
    if (pagesDone < 0 && e->Layout()->Complete()) pagesDone = since.elapsed() / 1000.0;
    if (spellingDone < 0 && !e->LiveSpelling()->Busy()) spellingDone = since.elapsed() / 1000.0;
    return e->Layout()->Complete() && !e->LiveSpelling()->Busy();
}

// Waits for the window to finish its background work; seconds taken, -1 when it did not.
double waitSettled(const QElapsedTimer& since, int limitMs) {
    pagesDone = spellingDone = -1;
    if (!pumpUntil([&] { return settled(since); }, std::max<int>(0, limitMs - int(since.elapsed())), 10)) return -1;
    return since.elapsed() / 1000.0;
}

qint64 memoryKb(const char* field) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(field)) return line.mid(int(qstrlen(field))).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

double cpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

void sendKey(QWidget* to, int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(to, &press);
    QApplication::sendEvent(to, &release);
}

// Time from a key to the end of the paint that shows it, in milliseconds.
double keyToPaint(int key, Qt::KeyboardModifiers mods, const QString& text) {
    QWidget* editor = form->rve_2;
    paints->painted = -1;
    const qint64 start = paints->clock.elapsed();
    sendKey(editor, key, mods, text);
    pumpUntil([] { return paints->painted >= 0; }, 10000, 1);
    return paints->painted < 0 ? -1 : double(paints->painted - start);
}

void Open(benchmark::State& state, const QString& path) {
    TMainForm& w = window();
    w.BrowseForFileName = [path](QString& name, const QString&, const QString&, const QString&) {
        name = path;
        return true;
    };
    w.rve_2->setFocus();
    for (auto _ : state) {
        paints->painted = -1;
        QElapsedTimer since;
        since.start();
        const qint64 start = paints->clock.elapsed();
        w.FileOpenCmd->Execute();
        pumpUntil([] { return paints->painted >= 0; }, 600000, 1);
        const double firstPage = double(paints->painted - start) / 1000.0;
        state.SetIterationTime(firstPage);
        // the window answers keys while it still works in the background
        const double key = keyToPaint(Qt::Key_Right, Qt::NoModifier, QString());
        // and holds its event loop only briefly at a time meanwhile: a timer due every
        // millisecond sees the longest hold
        QElapsedTimer loop;
        loop.start();
        qint64 lastTick = 0, longestWait = 0;
        QTimer tick;
        tick.setInterval(1);
        QObject::connect(&tick, &QTimer::timeout, [&] {
            longestWait = std::max(longestWait, loop.elapsed() - lastTick);
            lastTick = loop.elapsed();
        });
        tick.start();
        const double ready = waitSettled(since, 600000);
        tick.stop();
        state.counters["first_page_s"] = firstPage;
        state.counters["key_while_loading_ms"] = key;
        state.counters["longest_wait_ms"] = double(longestWait);
        state.counters["ready_s"] = ready;
        state.counters["pages_done_s"] = pagesDone;
        state.counters["spelling_done_s"] = spellingDone;
        state.counters["pages"] = w.rve_2->PageCount();
        state.counters["marks"] = w.rve_2->LiveSpelling()->Marks().size();
        state.counters["rss_mb"] = memoryKb("VmRSS:") / 1024.0;
        state.counters["peak_rss_mb"] = memoryKb("VmHWM:") / 1024.0;
        state.counters["file_mb"] = QFileInfo(path).size() / 1048576.0;
    }
}

void Idle(benchmark::State& state) {
    window();
    QElapsedTimer since;
    since.start();
    waitSettled(since, 600000);
    for (auto _ : state) {
        pump(1000);
        const double before = cpuSeconds();
        pump(10000);
        const double used = cpuSeconds() - before;
        state.SetIterationTime(used);
        state.counters["ticks_10s"] = used * 100;  // 10 ms ticks, as /proc counts them
    }
}

// Keys typed at the end of the document, or at its start, where everything after the
// caret moves down with each line the paragraph gains.
void TypeAt(benchmark::State& state, bool end) {
    window();
    sendKey(form->rve_2, end ? Qt::Key_End : Qt::Key_Home, Qt::ControlModifier);
    pump(500);
    double worst = 0, sum = 0;
    int keys = 0;
    for (auto _ : state) {
        const double ms = keyToPaint(Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        state.SetIterationTime(ms / 1000.0);
        worst = std::max(worst, ms);
        sum += ms;
        ++keys;
    }
    state.counters["worst_ms"] = worst;
    state.counters["mean_ms"] = keys ? sum / keys : 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RegisterBenchmark("IdleCpu/empty", Idle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    const QDir files(filesFolder());
    for (const QString& name : files.entryList({QStringLiteral("*.txt"), QStringLiteral("*.rtf")}, QDir::Files, QDir::Name)) {
        const QString path = files.absoluteFilePath(name);
        const std::string n = name.toStdString();
        benchmark::RegisterBenchmark(("OpenFirstPage/" + n).c_str(), [path](benchmark::State& s) { Open(s, path); })
            ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("IdleCpu/" + n).c_str(), Idle)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TypeAtEnd/" + n).c_str(), [](benchmark::State& s) { TypeAt(s, true); })
            ->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("TypeAtStart/" + n).c_str(), [](benchmark::State& s) { TypeAt(s, false); })
            ->UseManualTime()->Iterations(20)->Unit(benchmark::kMillisecond);
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    form.reset();
    FreeCompanionLibrary();
    return 0;
}
