// Option values that the apply routines put on controls along with the texts: autosave
// interval, compression level, surface colours, favourite symbols, the autosave glyph and,
// in the second pass of a language change, the skin's shifts and the menu shadows.
#include "main/MainForm.h"

#include "documents/DocumentGlobals.h"
#include "main/interface/InterfaceTexts.h"
#include "win/Paths.h"
#include "richview/PageEditor.h"
#include "main/LoadStart.h"
#include "main/options/OptionsFile.h"
#include "vcl/Graphics.h"

#ifdef ORVIK_MARKUP_AREA
#include "editing/markup/SynEditor.h"
#endif
#ifdef ORVIK_THEME_AREA
#include "main/theme/ThemeParts.h"
#endif

#ifdef ORVIK_SPELLING_AREA
#include "editing/spelling/SpellingServices.h"
#include "spell/Thesaurus.h"
#endif

#include <QAbstractButton>
#include <QFileInfo>
#include <QButtonGroup>
#include <QTextEdit>

namespace {
// The favourite-symbol edits of the state panel, in the order of "Use_sim4" .. "Use_sim10".
const char* const kSymbolEdits[] = {"Edit2", "Edit1", "Edit7", "Edit6", "Edit5", "Edit4", "Edit3"};
} // namespace

std::optional<std::pair<QString, QString>> uitexts::ThesaurusFilesFor(const QString& storedName) {
    if (storedName.trimmed().isEmpty()) return std::nullopt;
    QString base = win::ResolveProgramPath(storedName.trimmed());
    if (base.endsWith(QStringLiteral(".idx"), Qt::CaseInsensitive) || base.endsWith(QStringLiteral(".dat"), Qt::CaseInsensitive))
        base.chop(4);
    const QString index = base + QStringLiteral(".idx"), data = base + QStringLiteral(".dat");
    if (!QFileInfo(index).isFile() || !QFileInfo(data).isFile()) return std::nullopt;
    return std::pair{index, data};
}

void TMainForm::setNamedControlText(const char* name, const QString& text) {
    for (vcl::TEdit* e : findChildren<vcl::TEdit*>(QString::fromLatin1(name))) e->SetText(text);
}

void TMainForm::ApplyOptionSettings(OptionsPass pass) {
    // The creation handler leaves the autosave state timer at its design interval.
    if (pass != OptionsPass::Startup) avto22->SetInterval(OptTimesave);
#ifdef ORVIK_ARCHIVE_AREA
    if (QAbstractButton* level = SeSkinRadioGroup1->button(OptPorametrSeSkinDBRadioGroup1ItemIndex)) level->setChecked(true);
#endif
    // Background of the editing surfaces.
    const QColor background = vcl::ColorToQColor(OptNemfon);
    QPalette palette = Editor->palette();
    palette.setColor(QPalette::Base, background);
    Editor->setPalette(palette);
    if (rve_2) rve_2->SetPaperColor(background);
#ifdef ORVIK_MARKUP_AREA
    if (SynEditor1) SynEditor1->setPaper(background);
#endif
    // Ruler colours (and the status bar's, which the same routine keeps).
    ReadColorPanelST();

    setNamedControlText("SeSkinEdit14", OptPorametrSeSkinEdit14Text);
#ifdef ORVIK_SPELLING_AREA
    // The chosen thesaurus; a name that is no thesaurus leaves the one in use.
    if (const auto files = uitexts::ThesaurusFilesFor(OptPorametrSeSkinEdit14Text)) {
        auto chosen = std::make_unique<spell::TThesaurus>(std::vector<spell::TThesaurusFiles>{{files->first, files->second}});
        if (chosen->FileCount() > 0) SpellingServices->SetThesaurus(std::move(chosen));
    }
#endif
    Edit23->SetText(QString::number(OptPorametrSeSkinEdit13Text));
    Edit8->SetText(OptUseSim2);
#ifdef ORVIK_FIND_AREA
    if (CustomItem10) CustomItem10->SetCaption(OptUseSim2);
#endif
    for (std::size_t i = 0; i < std::size(kSymbolEdits); ++i) setNamedControlText(kSymbolEdits[i], OptUseSim4To10[i]);
    setNamedControlText("Email", options::ReadText(options::OpenOptions(), options::OptionId::ChickCertificate));
#ifdef ORVIK_DOCUMENTS_AREA
    if (avt->Checked()) Enabled_Autosave();
    else Desabled_Autosave();
#endif
#ifdef ORVIK_THEME_AREA
    if (Theme) {
        Theme->SeForm1.MagnetDistance = OptMagnitpix;
        // Menu shadows: at start-up and in the second pass.
        if (pass != OptionsPass::First) {
            Theme->TeMenuBar1.ShadowSize = OptMenuSadow;
            if (SeSkinCheckBox8->Checked()) {
                Theme->SeSkinPopupMenu1.ShadowSize = OptMenuSadow;
                Theme->TePopupMenu3.ShadowSize = OptMenuSadow;
            }
        }
        // The stored hue and brightness, each only when above 0.
        if (pass == OptionsPass::Second) ApplyStoredSkinShifts();
    }
#else
    (void)pass;
#endif
}
