// Speed of the decimal unit at 32, 100, 300 and 1000 digits, beside Python's decimal
// module (libmpdec, same precision, ROUND_HALF_UP) and GNU bc -l, both timed in the same
// run. The references appear as benchmarks of their own ("python/...", "bc/...") whose
// time per iteration is what the outside program took for one operation.
#include "companion/decimal/CalcCode.h"
#include "companion/decimal/CalcEvaluator.h"

#include <benchmark/benchmark.h>

#include <QProcess>
#include <QString>

#include <chrono>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

using namespace calc;

namespace {

// The references and our own runs both loop over this list, and their results are matched by the
// key "name/precision".
const int kPrecisions[] = {32, 100, 300, 1000};

// Deterministic digits for an operand of p significant digits: lead, then the rest.
std::string Digits(int p, unsigned seed)
{
    // A linear congruential generator. The digit comes from the upper 16 bits because the low bits
    // of such a generator repeat after short periods. With seed 1 the first state is 1103527590,
    // whose upper half is 16838, so the first digit is 8. p must be at least 1.
    std::string s;
    unsigned v = seed;
    for (int k = 0; k < p; ++k) {
        v = v * 1103515245u + 12345u;
        s.push_back(char('0' + (v >> 16) % 10));
    }
    // A leading zero would leave fewer than p significant digits and could push the operands out
    // of their ranges.
    if (s[0] == '0')
        s[0] = '7';
    return s;
}

// Operands as decimal texts: x in [1, 10), y in [0.1, 1), both with p digits.
std::string OperandX(int p) { return Digits(p, 1).insert(1, "."); }
// Seed 2 gives digits that differ from those of OperandX(), so the two-operand functions don't
// work on equal digit strings.
std::string OperandY(int p) { return "0." + Digits(p, 2); }

// One row of the comparison. The name and the Python expression go to the script as fields
// separated by blanks, so neither may contain a space.
struct Operation {
    const char* name;
    std::function<ZReal(const ZReal&, const ZReal&)> run;
    const char* python; // expression over x and y in a decimal context, or nullptr
    const char* bc;     // bc -l expression over x, or nullptr
};

// The functions share one signature, and those with a single argument ignore the other. asin and
// atanh take y because x is at least 1, outside the range where they have a finite real result for
// every operand. A nullptr reference means that no row from that program appears beside ours.
const std::vector<Operation>& Operations()
{
    static const std::vector<Operation> ops = {
        {"add", [](const ZReal& x, const ZReal& y) { return AddZR(x, y); }, "x+y", nullptr},
        {"sub", [](const ZReal& x, const ZReal& y) { return SubZR(x, y); }, "x-y", nullptr},
        {"mul", [](const ZReal& x, const ZReal& y) { return MultZR(x, y); }, "x*y", nullptr},
        {"div", [](const ZReal& x, const ZReal& y) { return DivZR(x, y); }, "x/y", nullptr},
        {"sqrt", [](const ZReal& x, const ZReal&) { return SqrtZR(x); }, "x.sqrt()", nullptr},
        {"exp", [](const ZReal& x, const ZReal&) { return ePowZR(x); }, "x.exp()", nullptr},
        {"ln", [](const ZReal& x, const ZReal&) { return LnZR(x); }, "x.ln()", nullptr},
        {"pow", [](const ZReal& x, const ZReal& y) { return PowerZR(x, y); }, "x**y", nullptr},
        {"atan", [](const ZReal& x, const ZReal&) { return ArctanZR(x); }, nullptr, "a(x)"},
        {"sin", [](const ZReal& x, const ZReal&) { return SinZR(x); }, nullptr, "s(x)"},
        {"cos", [](const ZReal& x, const ZReal&) { return CosZR(x); }, nullptr, nullptr},
        {"tan", [](const ZReal& x, const ZReal&) { return TanZR(x); }, nullptr, nullptr},
        {"asin", [](const ZReal&, const ZReal& y) { return ArcsinZR(y); }, nullptr, nullptr},
        {"sinh", [](const ZReal& x, const ZReal&) { return SinhZR(x); }, nullptr, nullptr},
        {"atanh", [](const ZReal&, const ZReal& y) { return AtanhZR(y); }, nullptr, nullptr},
        {"log10", [](const ZReal& x, const ZReal&) { return Log10ZR(x); }, nullptr, nullptr},
    };
    return ops;
}

void Ours(benchmark::State& state, const Operation& op, int p)
{
    // The precision is a global of the decimal unit, so it is set before the operands are parsed.
    // It goes back to 32 after the loop because Factorial() and EvaluatorKeys() run later without
    // setting it.
    WorkPrecision = std::uint32_t(p);
    const ZReal x = StrToZR(QString::fromStdString(OperandX(p)));
    const ZReal y = StrToZR(QString::fromStdString(OperandY(p)));
    for (auto _ : state)
        benchmark::DoNotOptimize(op.run(x, y));
    WorkPrecision = 32;
}

// Does no work of its own: it hands a time measured earlier to the library, which reports it
// because the benchmark is registered with manual time and one iteration.
void Reference(benchmark::State& state, double seconds)
{
    for (auto _ : state)
        state.SetIterationTime(seconds);
}

// Python's decimal: one timeit per operation and precision, all in one process.
std::map<std::string, double> PythonTimes()
{
    // The script reads one job per line and answers with name, precision and seconds per
    // operation. autorange() finds a repeat count that is long enough to time, and the best of
    // three rounds of that count is divided by it. The exponent limits are opened as far as the
    // module allows, so they don't cut results short.
    std::string script =
        "import decimal, timeit, sys\n"
        "for line in sys.stdin:\n"
        "    name, p, expr, xs, ys = line.split()\n"
        "    ctx = decimal.Context(prec=int(p), rounding=decimal.ROUND_HALF_UP, Emax=decimal.MAX_EMAX, Emin=decimal.MIN_EMIN)\n"
        "    decimal.setcontext(ctx)\n"
        "    g = {'x': decimal.Decimal(xs), 'y': decimal.Decimal(ys)}\n"
        "    t = timeit.Timer(expr, globals=g)\n"
        "    n, total = t.autorange()\n"
        "    best = min(t.repeat(3, n)) / n\n"
        "    print(name, p, best, flush=True)\n";
    // The operand texts are the same ones that Ours() parses, so both sides compute with identical
    // digits.
    std::string input;
    for (const Operation& op : Operations())
        if (op.python)
            for (int p : kPrecisions)
                input += std::string(op.name) + " " + std::to_string(p) + " " + op.python + " " + OperandX(p) + " " +
                         OperandY(p) + "\n";
    QProcess python;
    python.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromStdString(script)});
    // QProcess holds the data until the process has started. Closing the write channel afterwards
    // ends the script's loop over stdin; without it the script would wait for more lines and never
    // finish.
    python.write(input.c_str());
    python.closeWriteChannel();
    std::map<std::string, double> times;
    // If Python can't be started or takes longer than ten minutes, the map stays empty and main()
    // registers no Python rows.
    if (!python.waitForFinished(600000))
        return times;
    for (const QByteArray& line : python.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> f = line.split(' ');
        // The output ends in a newline, so the split leaves an empty last piece, which the field
        // count filters out.
        if (f.size() == 3)
            times[f[0].toStdString() + "/" + f[1].toStdString()] = f[2].toDouble();
    }
    return times;
}

// Returns the wall time of a whole bc process, with start-up and loading of the -l library
// included. BcTimes() cancels that part by subtracting a second run.
double RunBc(const std::string& program)
{
    QProcess bc;
    const auto start = std::chrono::steady_clock::now();
    bc.start(QStringLiteral("bc"), {QStringLiteral("-l")});
    bc.write(program.c_str());
    bc.closeWriteChannel();
    bc.waitForFinished(600000);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// bc -l: a loop of n calls timed against the same loop without the call.
std::map<std::string, double> BcTimes()
{
    std::map<std::string, double> times;
    for (const Operation& op : Operations()) {
        if (!op.bc)
            continue;
        for (int p : kPrecisions) {
            // Fewer calls at higher precision, as each call takes longer there.
            const int n = p <= 32 ? 400 : p <= 100 ? 100 : p <= 300 ? 10 : 2;
            // scale is the number of digits after the decimal point, not of significant digits.
            const std::string head = "scale=" + std::to_string(p) + "\nx=" + OperandY(p) + "\n";
            // Assigning to r keeps bc from printing the value in each round, so output doesn't
            // enter the time.
            const std::string loop = "for(i=0;i<" + std::to_string(n) + ";i++) r=";
            const double with = RunBc(head + loop + op.bc + "\nquit\n");
            const double without = RunBc(head + loop + "x\nquit\n");
            // With 0.5 s for the loop with calls, 0.1 s without and n = 400, one call costs 0.4 /
            // 400 = 1 ms. Noise can make the difference negative, hence the floor at zero.
            times[std::string(op.name) + "/" + std::to_string(p)] = std::max(0.0, with - without) / n;
        }
    }
    return times;
}

void Factorial(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(FactorZR(1000000));
}

// Times a fixed series of key presses, from clearing to the equals key, with the comma as the
// decimal key. The evaluator is kept between iterations, so each round opens with ClearKey().
void EvaluatorKeys(benchmark::State& state)
{
    CalcEvaluator e;
    using Op = CalcEvaluator::Operator;
    for (auto _ : state) {
        e.ClearKey();
        for (QChar c : QStringLiteral("12345,678"))
            e.DigitKey(c);
        e.OperatorKey(Op::Multiply);
        e.DigitKey(QLatin1Char('7'));
        e.OperatorKey(Op::Add);
        e.OpenParenKey();
        e.DigitKey(QLatin1Char('3'));
        e.OperatorKey(Op::Power);
        e.DigitKey(QLatin1Char('2'));
        e.DigitKey(QLatin1Char(','));
        e.DigitKey(QLatin1Char('5'));
        e.CloseParenKey();
        e.OperatorKey(Op::Divide);
        e.DigitKey(QLatin1Char('9'));
        e.EqualsKey();
        benchmark::DoNotOptimize(e.display);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The library takes its own flags first. The reference programs then run in full at every
    // start, even when a filter leaves out their rows.
    benchmark::Initialize(&argc, argv);
    const auto python = PythonTimes();
    const auto bc = BcTimes();
    for (const Operation& op : Operations()) {
        for (int p : kPrecisions) {
            // Has to be built exactly as in PythonTimes() and BcTimes(), or the lookups below find
            // nothing and the reference rows silently disappear. Registering the rows of one key
            // together puts them side by side in the report.
            const std::string key = std::string(op.name) + "/" + std::to_string(p);
            benchmark::RegisterBenchmark(("ours/" + key).c_str(), Ours, op, p);
            if (auto it = python.find(key); it != python.end())
                benchmark::RegisterBenchmark(("python/" + key).c_str(), Reference, it->second)->UseManualTime()->Iterations(1);
            if (auto it = bc.find(key); it != bc.end())
                benchmark::RegisterBenchmark(("bc/" + key).c_str(), Reference, it->second)->UseManualTime()->Iterations(1);
        }
    }
    // One iteration, since a single factorial of 1,000,000 is already a long run.
    benchmark::RegisterBenchmark("ours/factorial/1000000", Factorial)->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("ours/evaluator_keys/32", EvaluatorKeys);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
