/*
 * Looks a word up in a list of MyThes thesauri and gathers what they answer. The constructor opens
 * one book per index and data pair and settles how its bytes are decoded; Lookup then asks the
 * books in that same order and appends their meanings to one list. Text crosses into the library
 * as bytes in the book's encoding and comes back through the book's decoder.
 */
#include "Thesaurus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <mythes.hxx>

namespace spell {

struct TThesaurus::Book {
    std::unique_ptr<MyThes> thes;
    bool utf8 = true;
    QString decode(const char* s) const { return utf8 ? QString::fromUtf8(s) : QString::fromLatin1(s); }
};

std::vector<TThesaurusFiles> DefaultThesaurusFiles(const QString& folder) {
    std::vector<TThesaurusFiles> out;
    for (const char* name : {"th_ru_RU_v2", "th_en_US_v2"}) {
        const QString base = QDir(folder).filePath(QLatin1String(name));
        // The library needs both files, so a lone index or data file is left out.
        if (QFileInfo::exists(base + QLatin1String(".idx")) && QFileInfo::exists(base + QLatin1String(".dat")))
            out.push_back({base + QLatin1String(".idx"), base + QLatin1String(".dat")});
    }
    return out;
}

TThesaurus::TThesaurus(const std::vector<TThesaurusFiles>& files) {
    for (const TThesaurusFiles& f : files) {
        // Pairs that are absent are skipped, so FileCount can be smaller than the list passed in.
        if (!QFileInfo::exists(f.indexFile) || !QFileInfo::exists(f.dataFile)) continue;
        auto book = std::make_unique<Book>();
        book->thes = std::make_unique<MyThes>(QFile::encodeName(f.indexFile).constData(),
                                              QFile::encodeName(f.dataFile).constData());
        // A null encoding name counts as UTF-8.
        const char* enc = book->thes->get_th_encoding();
        // The encoding line may carry a byte-order mark in front.
        book->utf8 = !enc || QByteArray(enc).toUpper().contains("UTF-8");
        books_.push_back(std::move(book));
    }
}

// Defined here, where Book is complete; the header only declares it, and unique_ptr cannot delete
// an incomplete type.
TThesaurus::~TThesaurus() = default;

QVector<TMeaning> TThesaurus::Lookup(const QString& word) const {
    QVector<TMeaning> out;
    const QString key = word.trimmed().toLower();
    if (key.isEmpty()) return out;
    for (const auto& book : books_) {
        const QByteArray bytes = book->utf8 ? key.toUtf8() : key.toLatin1();
        if (bytes.size() >= 200) continue;  // longer than any entry the library reads
        mentry* entries = nullptr;
        const int count = book->thes->Lookup(bytes.constData(), static_cast<int>(bytes.size()), &entries);
        for (int i = 0; i < count; ++i) {
            TMeaning m;
            m.definition = book->decode(entries[i].defn ? entries[i].defn : "");
            for (int s = 0; s < entries[i].count; ++s) m.synonyms << book->decode(entries[i].psyns[s]);
            out << m;
        }
        // The library allocated the entries and must free them; by now every string has been
        // copied into a QString.
        if (count > 0) book->thes->CleanUpAfterLookup(&entries, count);
    }
    return out;
}

} // namespace spell
