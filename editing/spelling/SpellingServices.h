#pragma once
// What the spelling area works with: the spell checker, the thesaurus, the sound output
// and the display of pop-up menus. Made when first needed; tests put fakes in their place.
#include "KeySounds.h"
#include "spell/SpellChecker.h"
#include "spell/Thesaurus.h"

#include <QObject>
#include <QPoint>

#include <functional>
#include <future>
#include <memory>

namespace vcl {
class TMenuItem;
}

class TSpellingServices : public QObject {
    Q_OBJECT
public:
    explicit TSpellingServices(QObject* parent);
    ~TSpellingServices() override;

    spell::ISpellChecker& Checker();
    // Starts loading the spell checker in the background, so that the first word checked
    // does not wait for the dictionaries to be read.
    void PrepareChecker();
    void SetChecker(std::unique_ptr<spell::ISpellChecker> checker) { checker_ = std::move(checker); }
    spell::IThesaurus& Thesaurus();
    void SetThesaurus(std::unique_ptr<spell::IThesaurus> thesaurus) { thesaurus_ = std::move(thesaurus); }
    keysounds::ISoundPlayer& Player();
    void SetPlayer(std::unique_ptr<keysounds::ISoundPlayer> player) { player_ = std::move(player); }
    // Opens a pop-up menu at a screen point without waiting for it.
    std::function<void(vcl::TMenuItem* menu, const QPoint& globalPos)> PopupAt;
    // Context-menu requests of the watched widget.
    std::function<void(const QPoint& globalPos)> OnContextMenu;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unique_ptr<spell::ISpellChecker> checker_;
    std::future<std::unique_ptr<spell::TSpellChecker>> loading_;
    std::unique_ptr<spell::IThesaurus> thesaurus_;
    std::unique_ptr<keysounds::ISoundPlayer> player_;
};
