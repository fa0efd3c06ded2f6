// Show handler, delayed start and the command-line start of the main window.
#include "richview/PageEditor.h"
#include "MainForm.h"

#include "documents/StatusGlyph.h"
#include "documents/core/Prefetch.h"
#include "documents/core/TypeLists.h"
#include "editing/markup/SynEditor.h"
#include "vcl/Graphics.h"

#include <Qsci/qscilexerhtml.h>

#include "main/options/OptionsFile.h"
#include "richview/RichDocument.h"
#include "vcl/Dialogs.h"
#include "win/Paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QScopeGuard>
#include <QProgressBar>
#include <QTextEdit>

namespace {
// Entries are lower case with the leading dot, the form lowerExtension gives, so one exact
// comparison serves both the read-ahead and the command-line start.
const QStringList kSkinExtensions = {QStringLiteral(".xskn"), QStringLiteral(".mskn"),  QStringLiteral(".skn"),
                                     QStringLiteral(".uskn"), QStringLiteral(".kskin"), QStringLiteral(".mytheme"),
                                     QStringLiteral(".theme")};

// Only the part after the last dot counts: "Book.RTF" gives ".rtf", "a.tar.GZ" gives ".gz". A name
// without a suffix gives an empty string rather than a lone dot.
QString lowerExtension(const QString& path) {
    const QString suffix = QFileInfo(path).suffix();
    return suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix.toLower();
}
} // namespace

// The whole command line is one name, not a list, so a path the shell split at a space is put
// together again: {"/home/My", "notes.rtf"} becomes "/home/My notes.rtf".
QString TMainForm::CommandLineToFileName(const QStringList& arguments) {
    QString rest = arguments.join(QLatin1Char(' '));
    rest.remove(QLatin1Char('"'));
    return rest.trimmed();
}

QString TMainForm::commandLinePath() const {
    const QString name = CommandLineToFileName(commandLine_);
    // A name given relative to the folder the program was started in names that folder's
    // file: made whole before the current folder becomes the file's.
    if (name.isEmpty() || !QFileInfo(name).isRelative()) return name;
    // Started in /home/u, "docs/../a.rtf" becomes "/home/u/a.rtf". An absolute name was returned
    // above exactly as typed.
    return QDir::cleanPath(QFileInfo(name).absoluteFilePath());
}

// Takes its path from commandLinePath, as Button66Click does, so both mean the same file.
void TMainForm::prefetchCommandLineFile() const {
    const QString path = commandLinePath();
    if (path.isEmpty()) return;
    // only what the open reads as text or RTF: skins, archives, pictures and converted
    // kinds go other ways
    const QString ext = lowerExtension(path);
    if (kSkinExtensions.contains(ext) || ext == QLatin1String(".ecl") || ext == QLatin1String(".tecl") ||
        ext == QLatin1String(".bmp") || documents::IsConvertedKind(ext))
        return;
    documents::PrefetchFile(path);
}

// First link of the delayed start: it only reads flags and arms a timer. Timer6Timer does the
// later setup and, when asked, clicks Button66 to open the command-line file.
void TMainForm::FormShow(QObject*) {
    {
        const win::TIniFile ini = options::OpenOptions();
        OptExecFile = options::ReadBool(ini, options::OptionId::ChickExecFile);
        OptTMainFormInfoold = options::ReadText(ini, options::OptionId::TMainFormInfoold);
    }
    Button85->Click();
    RichDoc->ClearUndo();
    // The caption serves as a flag: Timer6Timer clicks Button66 only when it reads "1".
    if (OptExecFile) Button66->SetCaption(QStringLiteral("1"));
    // While this panel is visible neither timer is armed here, so the rest of the start does not
    // follow from this handler.
    if (Panel9->Visible()) return;
    processMessages();
    vcl::Application().BringToFront();
    // Both ways end in Timer6Timer; a stored text that differs from ScreenSizeText only adds the
    // Timer27 step before it.
    if (OptTMainFormInfoold != ScreenSizeText) Timer27->SetEnabled(true);
    else Timer6->SetEnabled(true);
}

void TMainForm::FormActivate(QObject*) {}

void TMainForm::Timer27Timer(QObject*) {
    Timer27->SetEnabled(false);
    Timer6->SetEnabled(true);
}

void TMainForm::Timer6Timer(QObject*) {
    // Switched off first, so the setup below runs once for each time the timer is armed.
    Timer6->SetEnabled(false);
    {
        const win::TIniFile ini = options::OpenOptions();
        OptWABColor1 = options::ReadInt(ini, options::OptionId::WABColor1);
        OptWABColor2 = options::ReadInt(ini, options::OptionId::WABColor2);
        OptWABColor3 = options::ReadInt(ini, options::OptionId::WABColor3);
    }
    ApplyMarkupColours();
    RzGlyphStatus1->SetGlyph(QStringLiteral("GOODTEXT"));
    RzGlyphStatus1->SetHint(LngSpelling85);
    Button14->Click();
    Button15->Click();
    Timer6->SetEnabled(false);
    // Comes last, so the colours and the two button handlers above are done before a file is
    // opened.
    if (Button66->Caption() == QLatin1String("1")) Button66->Click();
}

void TMainForm::Button66Click(QObject*) {
    SetDocumentModified(false);
    {
        const win::TIniFile ini = options::OpenOptions();
        OptDesSekFile = options::ReadBool(ini, options::OptionId::ChickDesSekFile);
        OptPorametrDragAcceptFiles = options::ReadBool(ini, options::OptionId::PorametrDragAcceptFiles);
    }
    clearWorkBuffer();
    registerDropTargets(OptPorametrDragAcceptFiles);

    ShowLoadProgress(0);
    RzProgressBar->show();
    ShowLoadProgress(1);

    // Shared ending for a start with or without a file. An exception from the steps below skips
    // it, so code that aborts must hide the progress bar itself.
    const auto finish = [this] {
        SetDocumentModified(false);
        AutoConvertToWin1251();
        clearWorkBuffer();
        ShowLoadProgress(100);
        RzProgressBar->hide();
        Button55->Click();
    };

    // what was read ahead and not taken by the open is not kept
    const auto dropAhead = qScopeGuard([] { documents::DropPrefetched(); });
    if (!commandLine_.isEmpty()) {
        commandLineFileName_ = CommandLineToFileName(commandLine_);
        if (!commandLineFileName_.isEmpty()) {
            ShowLoadProgress(2);
            // Must come before setCurrent. For "sub/a.rtf" started in /home/u this gives
            // /home/u/sub/a.rtf; asked again after the folder change it would give
            // /home/u/sub/sub/a.rtf.
            commandLineFileName_ = commandLinePath();
            QDir::setCurrent(QFileInfo(commandLineFileName_).absolutePath());
            CurrentFileName = commandLineFileName_;
            filename->SetText(commandLineFileName_);
            const QString ext = lowerExtension(commandLineFileName_);
            Button67->SetCaption(ext);
            Edit32->SetText(ext);
            Edit16->SetText(ext);
            ShowLoadProgress(3);

            // With any other OptSkinMeny3 value a skin file goes on through Readfile like a
            // document.
            if (OptSkinMeny3 == 1 && kSkinExtensions.contains(ext)) {
                installSkinFromCommandLine();  // always ends with the silent abort
            }
            ShowLoadProgress(16);
            Edit14->SetText(commandLineFileName_);
            ShowLoadProgress(17);
            // The name holds this text only while Button80's handler runs; the real path is put
            // back before Readfile.
            CurrentFileName = LngSpelling21;
            Button80->Click();
            CurrentFileName = commandLineFileName_;
            OpenFileName = commandLineFileName_;
            Readfile();
            if (MarkupEditorVisible()) SynEditor1->setFocus();
            else rve_2->setFocus();
            Button6->Click();
            SetDocumentModified(false);
        }
    }
    finish();
}

// Copies the skin into the program's Skins folder, applies it and stores the choice. No path
// returns normally: each ends in an exception, so Button66Click never goes on to open the skin as
// a document.
void TMainForm::installSkinFromCommandLine() {
    const auto ask = [this](const QString& text, unsigned flags) {
        return vcl::MessageBox(text, LngMenu92, flags, OptPorametrBringToFront);
    };
    // Button66Click has already put the skin's path in CurrentFileName but has not yet touched
    // OpenFileName, so the earlier name can be taken from there.
    const auto reset = [this] {
        CurrentFileName = OpenFileName;
        vcl::Abort();
    };

    CommandLineSkinHandled = 1;
    ShowLoadProgress(0);
    RzProgressBar->hide();

    const QString file = commandLineFileName_;
    const QFileInfo info(file);
    QString folder = info.absolutePath();
    // absolutePath gives "/opt/app/Skins" without a final slash, but the root as "/"; the test
    // avoids doubling it.
    if (!folder.endsWith('/')) folder += '/';
    const QString program = win::ProgramFolder();
    // Exact text comparison, as the system does: another letter case is not recognised.
    if (folder == program + QStringLiteral("Skins/") || folder == program + QStringLiteral("skins/")) {
        ask(LngSecurity41, vcl::MB_OK | vcl::MB_ICONINFORMATION);
        vcl::Abort();
    }
    if (ask(LngSecurity22, vcl::MB_YESNO | vcl::MB_ICONINFORMATION) != vcl::IDYES) {
        CommandLineSkinHandled = 0;
        reset();
    }
    const QString skinsFolder = win::ResolveProgramPath(QStringLiteral("Skins"));
    const QString target = skinsFolder + QLatin1Char('/') + info.fileName();
    // Opened before the overwrite question, so an unreadable file fails before the user is asked
    // about replacing anything.
    QFile source(file);
    if (!source.open(QIODevice::ReadOnly))
        throw vcl::Exception(QStringLiteral("Cannot open file \"%1\".").arg(file));
    if (QFileInfo::exists(target) && ask(LngSecurity23, vcl::MB_YESNO) != vcl::IDYES) {
        CommandLineSkinHandled = 0;
        reset();
    }
    {
        QDir().mkpath(skinsFolder);
        // QSaveFile replaces the target only at commit, so a failed write leaves an existing skin
        // of that name intact.
        QSaveFile copy(target);
        if (!copy.open(QIODevice::WriteOnly) || copy.write(source.readAll()) < 0 || !copy.commit())
            throw vcl::Exception(QStringLiteral("Cannot create file \"%1\".").arg(target));
    }
    ShowLoadProgress(0);
    RzProgressBar->hide();
    CommandLineSkinHandled = 1;
    // Answering no keeps the copied file in the Skins folder but leaves the stored skin choice
    // unchanged.
    if (ask(LngSecurity24, vcl::MB_YESNO) != vcl::IDYES) {
        CommandLineSkinHandled = 0;
        reset();
    }

    win::TIniFile ini = options::OpenOptions();
    try {
        // The theme layer gets the absolute path of the copy.
        ApplySkin(target, 0, 0);
        CurrentSkinFile = QStringLiteral("Skins\\") + info.fileName();
    } catch (const std::exception&) {
        // The options still hold the earlier skin here, since the new name is written only further
        // down; with nothing stored, the built-in name is used.
        const QString stored = options::ReadText(ini, options::OptionId::ChickCertificate);
        const QString fallback = stored.isEmpty() ? QStringLiteral("Skins\\cool 21.xskn") : stored;
        try {
            ApplySkin(win::ResolveProgramPath(fallback), CurrentDeltaHue, CurrentBrightness);
        } catch (const std::exception&) {
        }
        // Set even when the fallback could not be applied either, so the name of the skin that
        // failed is not stored.
        CurrentSkinFile = fallback;
    }
    // These writes must stay ahead of reset(), which throws.
    options::WriteText(ini, options::OptionId::ChickCertificate, CurrentSkinFile);
    options::WriteInt(ini, options::OptionId::ChickDeltaHue, CurrentDeltaHue);
    options::WriteInt(ini, options::OptionId::ChickBrightness, CurrentBrightness);
    CommandLineSkinHandled = 0;
    reset();
}
