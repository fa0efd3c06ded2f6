#include "main/language/LanguageCheck.h"

#include "main/language/LanguageFile.h"
#include "main/options/OptionsFile.h"

namespace language {

using options::OptionId;

QString MissingMainFileText() {
    // Pairs of lines are joined by LF CR, in that order, as the message always was.
    const char* const lines[] = {
        "Внимание у вас нет главного ",
        "языкового файла (russian (default).lng) ",
        "который необходим для нормальной ",
        "работы, рекомендуется ",
        "переустановить редактор.",
        "Attention at you is not present the main ",
        "language file (russian (default).lng) which is ",
        "necessary for normal work, the editor is ",
        "recommended to reinstall.",
    };
    QString text;
    for (const char* line : lines) {
        if (!text.isEmpty()) text += QLatin1String("\n\r");
        text += QString::fromUtf8(line);
    }
    return text;
}

QString FallbackNoticeText() {
    return QString::fromUtf8(
        "При чтении языкового файла - файл не был найден. Внимание!!! через 4 секунды редактор "
        "автоматически запустит русскую версию.\r\n--------\r\n"
        "At reading a language file - the file has not been found. Attention!!! In 4 seconds the "
        "editor will automatically start Russian version.");
}

void Button62Click(LanguageCheckState& state) {
    state.LangCheckValue = ReadGeneral(state.OptLangAll, GeneralKey::Lang, GeneralReader::LanguageCheck);
}

LanguageCheckResult Button61Click(ILanguageCheckHost& host, LanguageCheckState& state) {
    win::TIniFile ini = options::OpenOptions();
    state.OptLangAll = options::ReadText(ini, OptionId::ChickLangAll);
    Button62Click(state);
    if (!state.LangCheckValue.isEmpty()) return LanguageCheckResult::Valid;

    // Exact, case-sensitive: another spelling of the main file's name falls back instead.
    if (state.OptLangAll == QLatin1String(kMainLanguageFile)) {
        host.ShowWarning(QString::fromUtf8(kMissingMainFileCaption), MissingMainFileText());
        return LanguageCheckResult::MainFileInvalid;
    }

    const QString mainFile = QLatin1String(kMainLanguageFile);
    const QString russianUi = QStringLiteral("ltRussian");
    options::WriteText(ini, OptionId::ChickLangAll, mainFile);
    options::WriteText(ini, OptionId::ChickLangAll4, mainFile);
    options::WriteText(ini, OptionId::LangSpillingLangComb, QStringLiteral("Russian"));
    options::WriteText(ini, OptionId::LangSpillingRVAddictSpell31UILanguage, russianUi);
    options::WriteText(ini, OptionId::LangSpillingThesaurusUILanguage, russianUi);
    options::WriteText(ini, OptionId::LangSpillingRVThesaurus31UILanguage, russianUi);
    host.ShowNoticePanel();
    // The document and its modified flag stay as they are: the close that the restart
    // starts asks the save question like any other close.
    host.ClearWorkBuffer();
    host.StartRestartTimer(kRestartDelayMs);
    state.OptLangAll = options::ReadText(ini, OptionId::ChickLangAll);
    return LanguageCheckResult::FellBack;
}

LanguageCheckResult Button30Click(ILanguageCheckHost& host, LanguageCheckState& state) {
    Button62Click(state);
    return Button61Click(host, state);
}

void Timer2Timer(ILanguageCheckHost& host) {
    if (!host.NoticePanelVisible()) return;
    host.HideNoticePanel();
    // A second copy starts only when this one really closes; a cancelled save question
    // keeps the user in this window with the options already naming the main file.
    if (host.CloseMainWindow()) host.StartNewInstance();
}

} // namespace language
