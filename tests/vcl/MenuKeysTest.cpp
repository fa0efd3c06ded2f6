#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/ShortCuts.h"

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <gtest/gtest.h>

// A menu item linked to an action shows the action's key; pressing the key runs the command
// once, whether the action was put in the window before or after the link.
TEST(MenuKeys, LinkedItemAndItsActionRunTheCommandOnce) {
    for (const bool attachFirst : {true, false}) {
        vcl::TForm form;
        vcl::TMenuItem top(&form, QStringLiteral("FileMenu"), QStringLiteral("File"));
        form.menuBar()->addMenu(top.Menu());
        auto* action = new vcl::TAction(&form, QStringLiteral("OpenCmd"), QStringLiteral("Open"));
        action->SetShortCut(vcl::KeySequenceToShortCut(QKeySequence(QStringLiteral("Ctrl+K"))));
        int runs = 0;
        action->OnExecute = [&](QObject*) { ++runs; };
        auto* item = new vcl::TMenuItem(&top, QStringLiteral("OpenItem"));
        top.Add(item);
        if (attachFirst) action->AttachTo(&form);
        item->SetLinkedAction(action);
        if (!attachFirst) action->AttachTo(&form);
        EXPECT_EQ(item->ShortCut(), action->ShortCut());

        form.show();
        QApplication::setActiveWindow(&form);
        QTest::keyClick(&form, Qt::Key_K, Qt::ControlModifier);
        EXPECT_EQ(runs, 1) << (attachFirst ? "attached first" : "attached after the link");
    }
}
