// Start-up reads of the options and the interface texts: every read through a fresh look at
// the file, as the program does, against one parse of the same files.
// Run: options_bench --benchmark_format=json
#include "main/language/MainFormTexts.h"
#include "main/options/DefaultOptions.h"
#include "main/options/OptionsFile.h"
#include "win/IniDocument.h"
#include "win/Paths.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

const QString kLanguage = QStringLiteral("Russian (default).lng");

// Prepares a temporary program folder with the language file and default options. The folder is
// redirected first, because the copy below asks ProgramFolder() for its target. The options reach
// the disk when f is destroyed at the end of the constructor.
struct Folder {
    QTemporaryDir dir;
    Folder() {
        win::SetProgramFolderForTesting(dir.path());
        QFile::copy(QStringLiteral(ORVIK_PROGRAM_DIR) + kLanguage, win::ProgramFolder() + kLanguage);
        QFile f(options::OptionsFilePath());
        f.open(QIODevice::WriteOnly);
        f.write(options::DefaultOptionsBytes());
    }
};

// Built on the first call and kept until the program ends, when QTemporaryDir removes the
// directory. Both benchmarks call it before their loops, so the setup isn't timed.
Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// Opens the options again for each key, so the cost grows with the number of keys. Text and
// component state keys are read as strings, the others as integers.
void ReadAllOptions(benchmark::State&) {
    for (const options::OptionKey& k : options::OptionCatalogue()) {
        const win::TIniFile ini = options::OpenOptions();
        if (k.kind == options::OptionKind::Text || k.kind == options::OptionKind::ComponentState)
            benchmark::DoNotOptimize(ini.ReadString(QLatin1String(k.section), QLatin1String(k.key), QString()));
        else
            benchmark::DoNotOptimize(options::ReadInt(ini, k.id, 0));
    }
}

void BM_StartupReadsThroughAccessors(benchmark::State& state) {
    TheFolder();
    language::TMainFormTexts texts;
    for (auto _ : state) {
        ReadAllOptions(state);
        language::ReadConfiguration(win::ProgramFolder() + kLanguage, texts);
        benchmark::DoNotOptimize(texts.LngMenu1);
    }
}
BENCHMARK(BM_StartupReadsThroughAccessors)->Unit(benchmark::kMillisecond);

QByteArray Slurp(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// The counterpart: each file is read and parsed once per iteration, then the keys are looked up in
// memory. Slurp() stays inside the loop so that file access counts here too.
void BM_StartupReadsOneParse(benchmark::State& state) {
    TheFolder();
    for (auto _ : state) {
        const win::TIniDocument options = win::TIniDocument::Parse(Slurp(options::OptionsFilePath()));
        for (const options::OptionKey& k : options::OptionCatalogue())
            benchmark::DoNotOptimize(options.Value(QLatin1String(k.section), QLatin1String(k.key)));
        const win::TIniDocument texts = win::TIniDocument::Parse(Slurp(win::ProgramFolder() + kLanguage));
        for (const language::TextKey& k : language::MainFormTextKeys())
            benchmark::DoNotOptimize(texts.Value(QLatin1String(k.section), QLatin1String(k.key)));
    }
}
BENCHMARK(BM_StartupReadsOneParse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
