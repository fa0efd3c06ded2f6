/*
 * Keeps a linear history with a current position, plus a most-recent-first address list fed only
 * by navigations the window requested.
 */
#include "BrowserNavigation.h"

namespace vaskel::web {
namespace {

int IndexOfText(const QStringList& list, const QString& text) {
    for (int i = 0; i < list.size(); ++i)
        if (list.at(i).compare(text, Qt::CaseInsensitive) == 0) return i;
    return -1;
}

} // namespace

void TBrowserNavigation::BeforeNavigate(const QString& address) {
    // With A, B, C and A current, going to C only moves the index to 2, while a new D leaves A, D.
    const int known = IndexOfText(history_, address);
    if (known >= 0) {
        index_ = known;
    } else {
        // A new address drops whatever lay ahead of the current entry.
        if (index_ >= 0) history_.erase(history_.begin() + index_ + 1, history_.end());
        history_.append(address);
        index_ = history_.size() - 1;
    }
    if (navigationRequested_) {
        // One request covers one navigation; later link clicks stay out of the list.
        navigationRequested_ = false;
        const int listed = IndexOfText(addressList_, address);
        if (listed >= 0) addressList_.move(listed, 0);
        else addressList_.prepend(address);
    }
}

} // namespace vaskel::web
