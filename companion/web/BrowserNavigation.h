#pragma once
// The preview browser's history and the address box's list of visited addresses.
// Addresses compare without regard to case.
#include <QString>
#include <QStringList>

namespace vaskel::web {

class TBrowserNavigation {
public:
    const QStringList& BrowserHistory() const { return history_; }
    int HistoryIndex() const { return index_; }
    // The drop-down list of the address box, most recent first.
    const QStringList& AddressList() const { return addressList_; }

    // A navigation asked for by the window (address box, Back, Forward, Refresh), as
    // opposed to one started by a link in the page.
    void RequestNavigation() { navigationRequested_ = true; }
    bool NavigationRequested() const { return navigationRequested_; }

    // Every navigation passes here before it starts.
    void BeforeNavigate(const QString& address);

    bool CanGoBack() const { return !history_.isEmpty() && index_ > 0; }
    bool CanGoForward() const { return !history_.isEmpty() && index_ < history_.size() - 1; }
    QString BackAddress() const { return CanGoBack() ? history_.at(index_ - 1) : QString(); }
    QString ForwardAddress() const { return CanGoForward() ? history_.at(index_ + 1) : QString(); }

private:
    QStringList history_;
    int index_ = -1;
    bool navigationRequested_ = false;
    QStringList addressList_;
};

} // namespace vaskel::web
