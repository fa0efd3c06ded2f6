/*
 * Keeps the default options as a table of text lines and brings them into the options file.
 * ReserveSave drives the work: it reads the marker key, and if that still has its catalogue
 * default it loads the file's raw bytes, has MergeDefaultOptions add what is absent, and hands the
 * result to WriteFileAtomically. The merge works on a list of lines tagged with lower-cased
 * section and key, so names match without regard to case while the text itself is kept. Text is
 * Windows-1251 in the file and QString while it is being compared.
 */
#include "main/options/DefaultOptions.h"

#include "main/language/SafeFormat.h"
#include "main/options/OptionsFile.h"
#include "text/Cp1251.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <vector>
#include <QSaveFile>

namespace options {
namespace {

// Section by section, as a fresh installation starts from it. The page-margin lines are
// longer than the memo's display width and stay whole here.
const char* const kDefaultOptions[] = {
    "[Chick]",
    "NewCreate=10220044", "tolkochten=0", "LangAll=Russian (default).lng", "LangAll4=Russian (default).lng",
    "Use_SSL=1", "Use_SSL2=0", "Use_SSL3=1", "Use_SSL8=1", "Use_SSL9=1", "men_gl_skr=0", "men_gl_skr3=0",
    "perenosposlov=1", "proba=", "timesave=600000", "ButTry=1", "ButRoll=1", "Openfile1=0", "DeltaHue=0",
    "Brightness=0", "showexp1=1", "showexp2=1", "Use_SSL32=1", "SkinMeny1=1", "SkinMeny2=1", "Sek_Dir=1",
    "SkinMeny3=1", "magnit=1", "poupme=1", "StandHint=1", "autorep=0", "OffSkin=1", "Use_SSL4=1", "Use_SSL5=1",
    "Use_SSL6=1", "Use_SSL23=1", "Use_SSL31=1", "Tolktxt=0", "PrintSearch=0", "ExtendedConMeny=0",
    "Delete_Temp_File=1", "Certificate=Skins\\Star sky.mskn", "ThemeBuilding=No theme", "ThemeBuildingEnab=0",
    "Recent_files=0", "Des_SekFile=0", "Des_SekFile_MSOF=1", "Des_SekFile_GRF=1", "Des_SekFile_MED=1",
    "Des_SekFile_SYS=1", "Use_sim1=0", "Use_sim2=№", "Use_sim3=0", "Use_sim4=%", "Use_sim5=™", "Use_sim6=^",
    "Use_sim7=@", "Use_sim8=€", "Use_sim9=©", "Use_sim10=®", "Use_sim11=§", "Use_sim12=—", "Use_sim13=‰",
    "Nemfon=16777215", "avto=0", "Magnitpix=10", "MenyFade=0", "MenyNone=1", "MenySlide=0", "MenyRect=0",
    "MenuSadow=4", "ExecFile=1", "File_dir_open=1", "Panel_Anim_HT=1", "Lang_Save_Options=1",
    "ListStyle_Fonts=1", "Save_res_fil=1", "ShowProgrB_autosave=1", "Vis_Clock=1", "Snd_1=1", "Snd_2=1",
    "Snd_3=1", "Snd_Syle=1", "New_Def=2", "PassWSh=0", "LangSetup=", "Saund_Info_Compress=1",
    "Save_error_txt=1", "AutoConvert_to_win=0", "Save_read_only_exit=0", "Auto_read_only_file=1",
    "Loaded_menu_compress_start_file=0", "Restart_menu_new_load=1", "LoadText_NEW_Engine=1",
    "LoadText_NEW_Engine2=1", "DOC_save_what=1", "ecl_show_mes_save=1", "tecl_show_mes_save=1", "Vis_new1=0",
    "Vis_new2=0", "Vis_new3=0", "Vis_new4=0", "Unicode_save_what=1", "kalendar_auto=1",
    "[Symbols]",
    "Dopsymbol=¶ @ $ # % ~ ™ { } …",
    "[TMainForm]",
    "Infoold=1024x768", "Left=89", "Top=44", "Width=845", "Height=680", "SeSkinForm1.Active=1",
    "RzSizePanel1.Width=214", "CheckBox8.Checked=False", "SeForm1.WindowState=kwsNormal", "DragMode=0",
    "FormActiveRes=1", "Flags=0", "ShowCmd=1", "NormalPos=89,44,934,724", "PixelsPerInch=96",
    "Color=-2147483633", "DefaultMonitor=3", "ActiveControl=Editor", "CustomItem156.Checked=False",
    "Size_window=3",
    "[Server]",
    "Port=0",
    "[Editor]",
    "Height=646", "Width=835",
    "[WAB]",
    "Color1=16711680", "Color2=255", "Color3=32768", "1=1", "WabName=No", "WabBrName=No",
    "[hot_key]",
    "text1=16468", "rtf1=16471", "tolcht=32850", "perenosposlov=32855", "nastr=49242", "help=112",
    "ruseng=16604", "tra=24660", "kon=16605", "savecompr=24659", "newhtml=24648", "tethar=0", "verhreg=24661",
    "nejreg=24650", "timest=32852", "datast=32836", "timadatst=49220", "tablsimb=16461", "svethtml=16496",
    "Hot20=32817", "Hot21=32818", "Hot32=32819", "Hot33=16433", "Hot34=16434", "Hot35=49201", "Hot36=49202",
    "Hot37=32838", "Hot38=16435", "Hot39=49203", "Hot40=16497", "Hot41=0", "Hot42=0", "Hot43=16438",
    "Hot44=16436", "Hot45=16437", "Hot46=49204", "Hot47=49205", "Hot48=16439", "Hot49=0", "Hot50=120",
    "Hot51=0", "Hot52=16498", "Hot53=32835",
    "[hot_key_2]",
    "open1=16463", "save1=16467", "print1=16464", "exit1=32856", "undo1=16454", "cut3=16459", "copy3=16452",
    "paste3=16456", "rep1=115", "peror1=119",
    "[Color]",
    "svetlin=16777215", "svetstatbar=-2147483633",
    "[porametr]",
    "SeSkinDBRadioGroup1.ItemIndex=3", "SeSkinEdit13.Text=10", "SeSkinCheckBox98.Checked=True",
    "SeSkinCheckBox11.Checked=True", "SeSkinEdit16.Text=10", "fontind.ItemIndex=22", "fontind.Text=Courier New",
    "CheckBox6.Checked=True", "DragAcceptFiles=1", "BringToFront=1", "SeSkinEdit14.Text=",
    "Time_Auto_Read_Ned_File=30000",
    "[LangSpilling]",
    "LangComb=Russian", "AddictSpell.UILanguage=ltRussian", "Thesaurus.UILanguage=ltRussian",
    "AHMPageSetupDialog1.MarginsBottom=25", "AHMPageSetupDialog1.MarginsLeft=20",
    "AHMPageSetupDialog1.MarginsRight=20", "AHMPageSetupDialog1.MarginsTop=26",
    "[Conf_auto_size]",
    "Width_1024x768=845", "Height_1024x768=680", "Width_800x600=760", "Height_800x600=570",
    "Width_720x576=690", "Height_720x576=545", "Width_640x480=648", "Height_640x480=450",
    "[Coding_Text_Office]",
    "Index=2", "Import_doc_normal=3", "Import_doc_95=2", "Import_wri=1", "Import_all_text_open=-1",
    "Import_docx=-1", "Import_docm=-1", "Start_creat_ok=1",
};

} // namespace

// The table holds characters beyond ASCII, so it is decoded as UTF-8. Its order matters: a key
// belongs to the nearest header above it.
QStringList DefaultOptionsLines() {
    QStringList lines;
    lines.reserve(int(std::size(kDefaultOptions)));
    for (const char* line : kDefaultOptions) lines << QString::fromUtf8(line);
    return lines;
}

QByteArray DefaultOptionsBytes() {
    QByteArray bytes;
    for (const QString& line : DefaultOptionsLines()) bytes += text::ToCp1251(line) + "\r\n";
    return bytes;
}

void WriteFileAtomically(const QString& path, const QByteArray& bytes) {
    // Does not return: each refusal below ends in the same exception, which names the path.
    const auto fail = [&] {
        throw win::EIniFileException(
            language::SafeFormat(QStringLiteral("Unable to write to %s"), {language::FormatArg::Text(path)}));
    };
    // A rename would replace a read-only file; the system's write refuses it, whoever runs it.
    const QFileInfo info(path);
    // A path that does not exist yet skips these tests. An existing one must be a regular file,
    // writable for this process and with the owner's write bit set; the bit is tested separately
    // because a privileged user may write without it.
    if (info.exists() && (!info.isFile() || !info.isWritable() || !(info.permissions() & QFile::WriteOwner))) fail();
    QSaveFile file(path);
    // The temporary copy stays in the target's folder so that the rename is atomic.
    file.setDirectWriteFallback(false);
    // The order is open, full write, commit. If one of the first two fails, commit is not reached,
    // the temporary file is discarded and the old file stays as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) fail();
}

namespace {

struct Line {
    // The line without its ending, in the file's own encoding, so that untouched lines go back
    // byte for byte.
    QByteArray bytes;
    QString section;  // lower-cased name of the section the line is in
    QString key;      // lower-cased key, empty for headers, comments and blank lines
};

// Gives the name in its written case: "[ Server ]" becomes "Server". An empty result means "no
// header", which is also how "[]" is treated.
QString sectionOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) return t.mid(1, t.size() - 2).trimmed();
    return QString();
}

// Only the first equals sign counts: " Port = 0" gives "port" and "a=b=c" gives "a". A line
// without one, or with nothing before it, has no key.
QString keyOf(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return QString();
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    return eq <= 0 ? QString() : t.left(eq).trimmed().toLower();
}

} // namespace

QByteArray MergeDefaultOptions(const QByteArray& existing) {
    // The file as it stands, line by line, each with its section and key.
    std::vector<Line> lines;
    QString section;
    // Empty content still splits into one empty line, which the trimming of trailing blank lines
    // removes again. Lines ahead of the first header get an empty section name.
    for (QByteArray bytes : existing.split('\n')) {
        if (bytes.endsWith('\r')) bytes.chop(1);
        const QString text = text::FromCp1251(bytes);
        const QString header = sectionOf(text);
        if (!header.isEmpty()) section = header.toLower();
        lines.push_back({bytes, section, header.isEmpty() ? keyOf(text) : QString()});
    }
    while (!lines.empty() && lines.back().bytes.trimmed().isEmpty()) lines.pop_back();

    // Expects both names in lower case, and looks through every section of that name, not just the
    // first.
    const auto present = [&lines](const QString& sec, const QString& key) {
        return std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.section == sec && l.key == key; });
    };
    const QString newCreateKey = QString::fromLatin1(Option(OptionId::ChickNewCreate).key).toLower();
    const QString chick = QString::fromLatin1(Option(OptionId::ChickNewCreate).section).toLower();

    // The default text, section by section; what the file lacks goes into the first section
    // of that name, after its last line, or into a new section at the end.
    QString current;
    std::vector<std::pair<QString, QList<QByteArray>>> missing;  // section as written, its lines
    for (const QString& d : DefaultOptionsLines()) {
        const QString header = sectionOf(d);
        if (!header.isEmpty()) {
            current = header;
            missing.push_back({header, {}});
            continue;
        }
        const QString key = keyOf(d);
        const QString sec = current.toLower();
        if (sec == chick && key == newCreateKey) {
            // The marker is no user value: it tells that the defaults are in the file.
            bool marked = false;
            // Every copy of the marker in its section is rewritten in place. When there is none,
            // the key falls through to the test below and is added like other keys.
            for (Line& l : lines)
                if (l.section == sec && l.key == key) {
                    l.bytes = text::ToCp1251(d);
                    marked = true;
                }
            if (marked) continue;
        }
        // Relies on the table opening with a header, since otherwise the list would have no last
        // entry to add to.
        if (!present(sec, key)) missing.back().second.push_back(text::ToCp1251(d));
    }
    for (const auto& [name, add] : missing) {
        if (add.isEmpty()) continue;
        const QString sec = name.toLower();
        std::size_t end = lines.size();
        bool found = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (lines[i].section != sec) {
                if (found) break;
                continue;
            }
            found = true;
            // Blank lines do not move the insertion point. With "[Server]", a blank line and
            // "[Editor]" in the file, end becomes 1, so "Port=0" goes directly under its header
            // and the blank line still separates the sections.
            if (!lines[i].bytes.trimmed().isEmpty()) end = i + 1;
        }
        std::vector<Line> inserted;
        if (!found) inserted.push_back({text::ToCp1251(QLatin1Char('[') + name + QLatin1Char(']')), sec, QString()});
        // New lines carry their section and key too, because the search for the next section runs
        // over the grown list.
        for (const QByteArray& b : add) inserted.push_back({b, sec, keyOf(text::FromCp1251(b))});
        lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(found ? end : lines.size()), inserted.begin(),
                     inserted.end());
    }
    QByteArray out;
    // Each line gets CR LF, so content that came with bare LF endings leaves with CR LF.
    for (const Line& l : lines) out += l.bytes + "\r\n";
    return out;
}

bool ReserveSave() {
    const QString path = OptionsFilePath();
    {
        // The reader lives only in this block, so it is gone before the file is replaced. A value
        // other than the catalogue default means the marker is already there, and nothing is
        // written.
        const win::TIniFile ini(path);
        if (ReadText(ini, OptionId::ChickNewCreate) != QLatin1String(Option(OptionId::ChickNewCreate).mainDefault))
            return false;
    }
    QByteArray existing;
    // With no file at this path the content stays empty, and the merge then yields the whole
    // default text.
    if (QFile file(path); QFileInfo(path).isFile() && file.open(QIODevice::ReadOnly)) existing = file.readAll();
    // An exception from the write passes to the caller, so true is returned only after the commit.
    WriteFileAtomically(path, MergeDefaultOptions(existing));
    return true;
}

} // namespace options
