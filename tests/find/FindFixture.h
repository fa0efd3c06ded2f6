/*
 * Builds a new main form for each test and offers short helpers that set the text, place the caret
 * and read both back through the form's rich document.
 */
#pragma once
// A main window over a stand-in library, for the find and insert tools.
#include "ScriptedMessageBoxes.h"
#include "TestEnvironment.h"
#include "main/CompanionLibrary.h"
#include "main/MainForm.h"
#include "richview/RichDocument.h"

#include <QFile>
#include <QTextCursor>
#include <gtest/gtest.h>

#include <memory>

struct MainWindowTools : ::testing::Test {
    std::unique_ptr<TMainForm> form;
    testsupport::ScriptedMessageBoxes boxes;
    testsupport::ModalScript modal;

    void SetUp() override {
        ASSERT_TRUE(testsupport::InstallCompanionLibrary(QStringLiteral(FAKE_VASKEL_FULL)));
        testsupport::InstallLanguageFiles();
        form = std::make_unique<TMainForm>();
        // Drops messages shown during construction, so a test counts only its own.
        boxes.shown.clear();
    }
    void TearDown() override {
        // The form is destroyed before the library it was built over is freed.
        form.reset();
        FreeCompanionLibrary();
    }
    richview::TRichDocument& doc() { return *form->RichDoc; }
    void setText(const QString& text) {
        doc().Clear();
        doc().InsertText(text);
    }
    // The new cursor has no selection, so this also clears one.
    void caretAt(int position) {
        QTextCursor c(doc().Document());
        c.setPosition(position);
        doc().SetTextCursor(c);
    }
    int caret() { return doc().TextCursor().position(); }
    QString selected() { return doc().TextCursor().selectedText(); }
    QString text() { return doc().GetPlainText(); }
};
