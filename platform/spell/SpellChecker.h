#pragma once
// The spell checker: main dictionaries (hunspell), the personal dictionary, words ignored
// for the session and learned replacements. A word is accepted when any main dictionary
// or the personal dictionary knows it.
#include "SpellConfig.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class Hunspell;

namespace spell {

// What the windows need of a spell checker; tests put a fake in its place.
class ISpellChecker {
public:
    virtual ~ISpellChecker() = default;
    virtual bool IsAccepted(const QString& word) const = 0;
    virtual QStringList Suggest(const QString& word) const = 0;
    // Adds to the active personal dictionary; false when there is none.
    virtual bool AddWord(const QString& word) = 0;
    virtual void IgnoreAll(const QString& word) = 0;
    // Remembers the user's replacement; it is offered first next time.
    virtual void Learn(const QString& word, const QString& replacement) = 0;
    virtual const TSpellOptions& Options() const = 0;
    virtual void SetOptions(const TSpellOptions& options) = 0;
};

struct TMainDictionary {
    QString affFile;
    QString dicFile;
};

// "ru_RU" -> the .aff/.dic pair found first in the folders; empty files when none.
TMainDictionary FindMainDictionary(const QString& name, const QStringList& folders);
// The program's Dictionary folder, then the system's hunspell folder.
QStringList DefaultDictionaryFolders();

class TSpellChecker : public ISpellChecker {
public:
    // personalFile: the active personal dictionary (one word a line, UTF-8); empty for none.
    // learnedFile: learned replacements ("word=replacement" lines); empty to keep none.
    TSpellChecker(const std::vector<TMainDictionary>& dictionaries, const QString& personalFile,
                  const QString& learnedFile, const TSpellOptions& options = {});
    ~TSpellChecker() override;
    // Russian and American English from the default folders; the personal dictionary
    // "Dictionary\All_User.adu", learned replacements "Dictionary\All_User_sp.adl".
    static std::unique_ptr<TSpellChecker> CreateDefault();
    // CreateDefault in two steps: the files are found on the calling thread, the loader
    // reads them (the slow part: a large dictionary takes a good part of a second) on any.
    static std::function<std::unique_ptr<TSpellChecker>()> DefaultLoader();

    int DictionaryCount() const { return static_cast<int>(dictionaries_.size()); }
    bool IsAccepted(const QString& word) const override;
    QStringList Suggest(const QString& word) const override;
    bool AddWord(const QString& word) override;
    void IgnoreAll(const QString& word) override;
    void Learn(const QString& word, const QString& replacement) override;
    const TSpellOptions& Options() const override { return options_; }
    void SetOptions(const TSpellOptions& options) override { options_ = options; }

private:
    struct Dictionary;
    bool knownToMain(const QString& word) const;
    std::vector<std::unique_ptr<Dictionary>> dictionaries_;
    QString personalFile_;
    QString learnedFile_;
    QSet<QString> personal_;
    QSet<QString> ignored_;
    QHash<QString, QString> learned_;
    TSpellOptions options_;
};

} // namespace spell
