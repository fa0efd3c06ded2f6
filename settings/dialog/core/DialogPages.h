#pragma once
// The pages of the settings dialog: each node of the page tree carries a state index, and
// the state index picks the notebook page.
#include <span>

namespace settingsdlg {

struct PageNode {
    int stateIndex;
    int page;         // notebook page, 0 to 12
    int parentPage;   // page of the parent node, -1 for a top node
};

// Tree order.
std::span<const PageNode> PageNodes();
// The node of a state index; null for an index no node carries.
const PageNode* NodeForStateIndex(int stateIndex);
const PageNode* NodeForPage(int page);

inline constexpr int kRecentFilesPage = 8;

} // namespace settingsdlg
