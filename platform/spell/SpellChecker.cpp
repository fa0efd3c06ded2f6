/*
 * Decides whether a word is spelled correctly and what to offer in its place, from hunspell
 * dictionaries plus in-memory sets filled from two text files. The constructor loads everything;
 * after that a check runs through the ignored words, the option rules and the personal words, and
 * reaches hunspell only when none of them has settled it. Text crosses to hunspell and back in
 * each dictionary's own encoding. Adding a word or learning a replacement updates both the memory
 * and the file, so the next check or suggestion sees it without a reload.
 */
#include "SpellChecker.h"

#include "win/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTextStream>

#include <hunspell/hunspell.hxx>

namespace spell {

namespace {

bool hasCyrillic(const QString& s) {
    for (QChar c : s)
        if (c.script() == QChar::Script_Cyrillic) return true;
    return false;
}

// The TRY line names the letters of the dictionary's language.
bool dictionaryIsCyrillic(const QString& affFile) {
    // Only the first 200 lines are searched; a file that cannot be opened or shows no TRY line
    // there counts as not Cyrillic.
    QFile f(affFile);
    if (!f.open(QIODevice::ReadOnly)) return false;
    for (int n = 0; n < 200 && !f.atEnd(); ++n) {
        const QByteArray line = f.readLine();
        if (line.startsWith("TRY ")) return hasCyrillic(QString::fromUtf8(line));
    }
    return false;
}

QStringList readLines(const QString& file) {
    QStringList lines;
    QFile f(file);
    if (file.isEmpty() || !f.open(QIODevice::ReadOnly)) return lines;
    for (const QByteArray& l : f.readAll().split('\n')) {
        // Trimming also removes the carriage return of a Windows line end, which would otherwise
        // become part of the word.
        const QString s = QString::fromUtf8(l).trimmed();
        if (!s.isEmpty()) lines << s;
    }
    return lines;
}

// Digits and marks do not count against the word, but at least one letter is needed: "A-1" passes,
// "123" does not.
bool isAllUpper(const QString& w) {
    bool letters = false;
    for (QChar c : w) {
        if (c.isLower()) return false;
        letters = letters || c.isLetter();
    }
    return letters;
}

// "HEllo" is caught; "HELLO" is not, for want of a small letter after the two capitals, and
// "Hello" fails at its second letter.
bool hasTwoCapitals(const QString& w) {
    if (w.size() < 3 || !w[0].isUpper() || !w[1].isUpper()) return false;
    for (int i = 2; i < w.size(); ++i)
        if (w[i].isLower()) return true;
    return false;
}

} // namespace

struct TSpellChecker::Dictionary {
    std::unique_ptr<Hunspell> speller;
    QByteArray encoding;
    bool cyrillic = false;

    // ok is written only on the path through the encoder, so callers set it to true first. It
    // turns false when the encoding is unknown or lacks a character of the word, and the bytes
    // must then not be used.
    std::string encode(const QString& word, bool* ok) const {
        if (encoding == "UTF-8") return word.toUtf8().toStdString();
        QStringEncoder enc(encoding.constData());
        QByteArray bytes = enc.isValid() ? QByteArray(enc.encode(word)) : word.toLatin1();
        *ok = enc.isValid() && !enc.hasError();
        return bytes.toStdString();
    }
    QString decode(const std::string& bytes) const {
        if (encoding == "UTF-8") return QString::fromStdString(bytes);
        QStringDecoder dec(encoding.constData());
        return dec.isValid() ? QString(dec.decode(QByteArray::fromStdString(bytes))) : QString::fromLatin1(bytes);
    }
};

QStringList DefaultDictionaryFolders() {
    return {DictionaryFolder(), QStringLiteral("/usr/share/hunspell")};
}

TMainDictionary FindMainDictionary(const QString& name, const QStringList& folders) {
    for (const QString& folder : folders) {
        const QString base = QDir(folder).filePath(name);
        // Both files must lie in the same folder; a lone .aff does not stop the search in later
        // folders.
        if (QFileInfo::exists(base + QLatin1String(".aff")) && QFileInfo::exists(base + QLatin1String(".dic")))
            return {base + QLatin1String(".aff"), base + QLatin1String(".dic")};
    }
    return {};
}

TSpellChecker::TSpellChecker(const std::vector<TMainDictionary>& dictionaries, const QString& personalFile,
                             const QString& learnedFile, const TSpellOptions& options)
    : personalFile_(personalFile), learnedFile_(learnedFile), options_(options) {
    for (const TMainDictionary& d : dictionaries) {
        if (d.affFile.isEmpty() || !QFileInfo::exists(d.dicFile)) continue;
        auto dict = std::make_unique<Dictionary>();
        dict->speller = std::make_unique<Hunspell>(QFile::encodeName(d.affFile).constData(),
                                                   QFile::encodeName(d.dicFile).constData());
        dict->encoding = QByteArray::fromStdString(dict->speller->get_dict_encoding()).toUpper();
        // One spelling of the name, since encode and decode compare it with "UTF-8" exactly.
        if (dict->encoding == "UTF8") dict->encoding = "UTF-8";
        dict->cyrillic = dictionaryIsCyrillic(d.affFile);
        dictionaries_.push_back(std::move(dict));
    }
    for (const QString& w : readLines(personalFile_)) personal_.insert(w);
    for (const QString& line : readLines(learnedFile_)) {
        const int eq = line.indexOf(QLatin1Char('='));
        // Cut at the first equals sign: "a=b=c" gives the word "a" and the replacement "b=c".
        // Lines without a word before the sign are dropped, and a later line for the same word
        // wins.
        if (eq > 0) learned_.insert(line.left(eq), line.mid(eq + 1));
    }
}

// Defined here because destroying the dictionaries needs the full Dictionary type, which the
// header only declares.
TSpellChecker::~TSpellChecker() = default;

std::function<std::unique_ptr<TSpellChecker>()> TSpellChecker::DefaultLoader() {
    const QStringList folders = DefaultDictionaryFolders();
    std::vector<TMainDictionary> dicts;
    for (const char* name : {"ru_RU", "en_US"}) {
        TMainDictionary d = FindMainDictionary(QLatin1String(name), folders);
        if (!d.affFile.isEmpty()) dicts.push_back(d);
    }
    const QString folder = DictionaryFolder();
    const QString config = QLatin1String(kConfigurationName);
    // Paths and options are captured by value, so the loader works with the options as they were
    // when it was made.
    return [dicts, personal = QDir(folder).filePath(config + QLatin1String(".adu")),
            learned = QDir(folder).filePath(config + QLatin1String("_sp.adl")), options = ReadSpellOptions()] {
        return std::make_unique<TSpellChecker>(dicts, personal, learned, options);
    };
}

std::unique_ptr<TSpellChecker> TSpellChecker::CreateDefault() { return DefaultLoader()(); }

bool TSpellChecker::knownToMain(const QString& word) const {
    for (const auto& d : dictionaries_) {
        bool ok = true;
        const std::string bytes = d->encode(word, &ok);
        // A word the dictionary's encoding cannot hold is unknown to that dictionary, and the next
        // one is asked.
        if (ok && d->speller->spell(bytes)) return true;
    }
    return false;
}

bool TSpellChecker::IsAccepted(const QString& word) const {
    if (word.isEmpty() || ignored_.contains(word)) return true;
    bool digits = false;
    for (QChar c : word) digits = digits || c.isDigit();
    if (digits && !options_.Numbers) return true;
    // Comes before the two capitals rule; a single capital letter is not exempt and goes on to the
    // dictionaries.
    if (word.size() > 1 && isAllUpper(word) && !options_.UpperCase) return true;
    if (options_.TwoCapitals && hasTwoCapitals(word)) return false;
    // The lower-case lookup lets the entry "hello" accept "Hello", while the entry "Paris" does
    // not accept "paris". Standing after the two capitals rule, it cannot rescue a word rejected
    // there.
    if (!options_.MainDictionaryOnly && (personal_.contains(word) || personal_.contains(word.toLower()))) return true;
    return knownToMain(word);
}

QStringList TSpellChecker::Suggest(const QString& word) const {
    QStringList out;
    if (auto it = learned_.find(word); it != learned_.end()) out << *it;
    const bool cyrillic = hasCyrillic(word);
    for (const auto& d : dictionaries_) {
        // Only dictionaries of the word's alphabet are asked; one Cyrillic letter makes the whole
        // word Cyrillic.
        if (d->cyrillic != cyrillic) continue;
        bool ok = true;
        const std::string bytes = d->encode(word, &ok);
        if (!ok) continue;
        for (const std::string& s : d->speller->suggest(bytes)) {
            const QString q = d->decode(s);
            if (!out.contains(q)) out << q;
        }
    }
    return out;
}

bool TSpellChecker::AddWord(const QString& word) {
    // The file holds one word a line, so a line break inside the word would turn it into two
    // entries.
    if (personalFile_.isEmpty() || word.isEmpty() || word.contains(QLatin1Char('\n'))) return false;
    QDir().mkpath(QFileInfo(personalFile_).absolutePath());
    QFile f(personalFile_);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    if (f.write(word.toUtf8() + '\n') < 0) return false;
    personal_.insert(word);
    return true;
}

// Matches the exact form only: ignoring "foo" leaves "Foo" to be checked.
void TSpellChecker::IgnoreAll(const QString& word) { ignored_.insert(word); }

void TSpellChecker::Learn(const QString& word, const QString& replacement) {
    // An equals sign in the word would move the cut when the file is read back; in the replacement
    // it does no harm.
    if (word.isEmpty() || word.contains(QLatin1Char('=')) || word.contains(QLatin1Char('\n')) ||
        replacement.contains(QLatin1Char('\n')))
        return;
    // Kept in memory before the file is touched, so the replacement is offered in this session
    // even if saving fails.
    learned_.insert(word, replacement);
    if (learnedFile_.isEmpty()) return;
    QDir().mkpath(QFileInfo(learnedFile_).absolutePath());
    // The whole file is rewritten, since a new replacement takes the place of the old one. The
    // previous file stays until commit succeeds.
    QSaveFile f(learnedFile_);
    if (!f.open(QIODevice::WriteOnly)) return;
    for (auto it = learned_.cbegin(); it != learned_.cend(); ++it) f.write((it.key() + QLatin1Char('=') + it.value()).toUtf8() + '\n');
    f.commit();
}

} // namespace spell
