#pragma once
// Unit-level state of the documents area, shared with the other areas of the main window.
#include <QString>

// Document flags (0 or 1).
extern int UnicodeDocument;
extern int SaveAsUnicode;
extern int SaveAsConfirmed;
extern int SaveAsEncoding;  // -1 Unicode, 0 ANSI, 2 UTF-8 (set by the save-as dialog)
extern int KeepUndoOnSave;
extern int TeclSaveInPlace;
extern int HideArchiveSaveMessage;
extern int OpeningFile;
extern int ProtectionOverride;
extern int DialogOpen;
extern int ForcedPlainReading;
extern QString BackupSuffix;
extern QString MatchedTypeEntry;

// Copies of options (read by the options readers and by the roads that use them).
extern bool OptDesSekFileMSOF, OptDesSekFileGRF, OptDesSekFileMED, OptDesSekFileSYS;
extern bool OptDOCSaveWhat, OptUnicodeSaveWhat, OptAutoReadOnlyFile, OptRestartMenuNewLoad, OptShowProgrBAutosave;
extern int OptTimesave;
extern int OptPorametrSeSkinEdit16Text;
extern int OptPorametrTimeAutoReadNedFile;
extern QString OptPorametrFontindText;
// Office converter indexes; -1: no converter for that format. The converter detection
// sets them; until it has run none is known.
extern int OptCodingTextOfficeImportDocNormal, OptCodingTextOfficeImportDoc95, OptCodingTextOfficeImportWri,
    OptCodingTextOfficeImportAllTextOpen, OptCodingTextOfficeImportDocx, OptCodingTextOfficeImportDocm;
