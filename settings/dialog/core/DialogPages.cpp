/*
 * Holds the fixed table of settings pages and finds its rows by state index or page number with a
 * linear scan.
 */
#include "settings/dialog/core/DialogPages.h"

#include <array>

namespace settingsdlg {

namespace {

// State indexes do not follow page numbers: index 65 leads to page 8, while page 4 has index 62.
constexpr std::array kNodes{
    PageNode{11, 0, -1},
    PageNode{61, 1, 0},
    PageNode{4, 2, 0},
    PageNode{2, 3, -1},
    PageNode{62, 4, 3},
    PageNode{63, 5, 3},
    PageNode{64, 6, 3},
    PageNode{66, 7, 3},
    PageNode{65, 8, -1},
    PageNode{3, 9, -1},
    PageNode{5, 10, -1},
    PageNode{67, 11, -1},
    PageNode{68, 12, -1},
};

} // namespace

std::span<const PageNode> PageNodes() { return kNodes; }

const PageNode* NodeForStateIndex(int stateIndex) {
    for (const PageNode& n : kNodes)
        if (n.stateIndex == stateIndex) return &n;
    return nullptr;
}

const PageNode* NodeForPage(int page) {
    for (const PageNode& n : kNodes)
        if (n.page == page) return &n;
    return nullptr;
}

} // namespace settingsdlg
