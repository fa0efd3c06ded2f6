#pragma once
// What a user does inside the settings dialog: pick a page in the tree, a tab, click, type.
#include "settings/dialog/core/DialogPages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace settingsjourney {

// The visible child of that name; null when there is none or it is hidden.
inline QWidget* Visible(QWidget& dialog, const QString& name) {
    for (QWidget* w : dialog.findChildren<QWidget*>(name))
        if (w->isVisible()) return w;
    return nullptr;
}

inline void Settle(int ms = 20) {
    QTest::qWait(ms);
    QApplication::processEvents();
}

inline void ClickWidget(QWidget* w) {
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->isEnabled()) << w->objectName().toStdString() << " is disabled";
    QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    Settle();
}

inline void Click(QWidget& dialog, const QString& name) {
    QWidget* w = Visible(dialog, name);
    ASSERT_NE(w, nullptr) << "no visible " << name.toStdString();
    ClickWidget(w);
}

// The tree node of a notebook page: its parent opened with a double click, the node
// chosen with a click.
inline void Page(QWidget& dialog, int page) {
    auto* tree = dialog.findChild<QTreeWidget*>();
    ASSERT_NE(tree, nullptr);
    const settingsdlg::PageNode* node = settingsdlg::NodeForPage(page);
    ASSERT_NE(node, nullptr);
    QTreeWidgetItem* item = nullptr;
    for (QTreeWidgetItemIterator it(tree); *it && !item; ++it)
        if ((*it)->data(0, Qt::UserRole).toInt() == node->stateIndex) item = *it;
    ASSERT_NE(item, nullptr);
    if (QTreeWidgetItem* parent = item->parent(); parent && !parent->isExpanded()) {
        QTest::mouseDClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(parent).center());
        Settle();
    }
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, Qt::NoModifier, tree->visualItemRect(item).center());
    Settle();
}

// A tab of the Interface page, 0 to 3.
inline void Tab(QWidget& dialog, int index) {
    for (QTabWidget* tabs : dialog.findChildren<QTabWidget*>())
        if (tabs->isVisible()) {
            QTabBar* bar = tabs->tabBar();
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->tabRect(index).center());
            Settle();
            return;
        }
    ADD_FAILURE() << "no visible tabs";
}

// Replaces the text of a visible field as typed: select all, then the keys.
inline void TypeInto(QWidget& dialog, const QString& name, const QString& text) {
    QWidget* w = Visible(dialog, name);
    ASSERT_NE(w, nullptr) << "no visible " << name.toStdString();
    w->setFocus();
    QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_Backspace);
    QTest::keyClicks(w, text);
    Settle();
}

} // namespace settingsjourney
