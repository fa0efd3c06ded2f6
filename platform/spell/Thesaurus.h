#pragma once
// The thesaurus: meanings of a word, each with its synonyms, from mythes index and data
// files (the system's Russian and American English ones by default).
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>
#include <vector>

class MyThes;

namespace spell {

struct TMeaning {
    QString definition;
    QStringList synonyms;
};

class IThesaurus {
public:
    virtual ~IThesaurus() = default;
    virtual QVector<TMeaning> Lookup(const QString& word) const = 0;
};

struct TThesaurusFiles {
    QString indexFile;
    QString dataFile;
};

// The system's thesauri found in the folder ("th_ru_RU_v2", "th_en_US_v2").
std::vector<TThesaurusFiles> DefaultThesaurusFiles(const QString& folder = QStringLiteral("/usr/share/mythes"));

class TThesaurus : public IThesaurus {
public:
    explicit TThesaurus(const std::vector<TThesaurusFiles>& files = DefaultThesaurusFiles());
    ~TThesaurus() override;
    int FileCount() const { return static_cast<int>(books_.size()); }
    // Meanings from every thesaurus that knows the word (looked up in lower case).
    QVector<TMeaning> Lookup(const QString& word) const override;

private:
    struct Book;
    std::vector<std::unique_ptr<Book>> books_;
};

} // namespace spell
