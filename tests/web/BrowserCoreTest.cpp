// The preview browser's history, start address, addresses and page text.
#include "TestEnvironment.h"

#include "companion/web/BrowserAddress.h"
#include "companion/web/BrowserNavigation.h"
#include "companion/web/PageText.h"
#include "text/Cp1251.h"

#include <QDir>
#include <gtest/gtest.h>

using namespace vaskel::web;

namespace {

// RequestNavigation marks the next navigation as asked for by the user, and BeforeNavigate records
// the address and uses up that mark. Passing false plays a link followed inside a page.
void Visit(TBrowserNavigation& n, const QString& address, bool requested = true) {
    if (requested) n.RequestNavigation();
    n.BeforeNavigate(address);
}

TEST(BrowserHistory, ANewAddressAfterGoingBackDropsWhatLayAhead) {
    TBrowserNavigation n;
    EXPECT_EQ(n.HistoryIndex(), -1);
    EXPECT_FALSE(n.CanGoBack());
    EXPECT_FALSE(n.CanGoForward());
    for (const char* a : {"A", "B", "C"}) Visit(n, QLatin1String(a));
    // BackAddress only names the previous entry; the position moves when that address reaches
    // BeforeNavigate. Two rounds take the index from 2 (C) over 1 (B) to 0 (A).
    Visit(n, n.BackAddress());
    Visit(n, n.BackAddress());
    EXPECT_EQ(n.HistoryIndex(), 0);
    EXPECT_TRUE(n.CanGoForward());
    EXPECT_FALSE(n.CanGoBack());

    Visit(n, QStringLiteral("D"));
    // B and C lay ahead of A and are cut off before D is appended, which leaves D last at index 1.
    EXPECT_EQ(n.BrowserHistory(), (QStringList{"A", "D"}));
    EXPECT_EQ(n.HistoryIndex(), 1);
    EXPECT_TRUE(n.CanGoBack());
    EXPECT_FALSE(n.CanGoForward());
}

TEST(BrowserHistory, AKnownAddressIsNotAddedAgainWhateverItsCase) {
    TBrowserNavigation n;
    for (const char* a : {"http://a/", "http://b/", "http://c/"}) Visit(n, QLatin1String(a));
    // Matches the first entry when case is ignored, so the index jumps from 2 to 0 and the list
    // keeps its three entries. The entries ahead stay too, unlike with a new address.
    Visit(n, QStringLiteral("HTTP://A/"));
    EXPECT_EQ(n.BrowserHistory().size(), 3);
    EXPECT_EQ(n.HistoryIndex(), 0);
    EXPECT_TRUE(n.CanGoForward());
    EXPECT_EQ(n.ForwardAddress(), QStringLiteral("http://b/"));
    // A jump from 0 straight to 2; a known address need not be the neighbour of the current one.
    Visit(n, QStringLiteral("http://c/"));
    EXPECT_EQ(n.HistoryIndex(), 2);
    EXPECT_FALSE(n.CanGoForward());
}

TEST(BrowserHistory, RequestedAddressesGoToTheTopOfTheListLinksDoNot) {
    TBrowserNavigation n;
    Visit(n, QStringLiteral("one"));
    Visit(n, QStringLiteral("two"));
    EXPECT_EQ(n.AddressList(), (QStringList{"two", "one"}));
    Visit(n, QStringLiteral("ONE"));  // chosen again: moved up, kept as listed
    EXPECT_EQ(n.AddressList(), (QStringList{"one", "two"}));
    // The mark is gone once the navigation has begun; otherwise the link below would count as
    // requested.
    EXPECT_FALSE(n.NavigationRequested());

    // A followed link enters the history, so Back can reach it, but stays out of the address list.
    Visit(n, QStringLiteral("link"), false);
    EXPECT_EQ(n.AddressList(), (QStringList{"one", "two"}));
    EXPECT_EQ(n.BrowserHistory().last(), QStringLiteral("link"));
}

TEST(BrowserStart, HandOverValues) {
    const QString folder = testsupport::ProgramFolder();
    testsupport::WriteProgramFile(QStringLiteral("LINK.URL"),
                                  "[InternetShortcut]\r\nURL=http://example.org/page\r\n");
    testsupport::WriteProgramFile(QStringLiteral("empty.url"), "[InternetShortcut]\r\nIconIndex=0\r\n");
    // Only the exact spelling "No" stands for the home page; "no" and an empty value pass through
    // unchanged. A name ending in .url in whatever case is read for its URL key, and falls back on
    // the home page if the key or the file is missing.
    const struct {
        QString handOver;
        QString start;
    } cases[] = {
        {QStringLiteral("No"), QStringLiteral("home")},
        {QStringLiteral("no"), QStringLiteral("no")},
        {QString(), QString()},
        {folder + QStringLiteral("page.html"), folder + QStringLiteral("page.html")},
        {folder + QStringLiteral("LINK.URL"), QStringLiteral("http://example.org/page")},
        {folder + QStringLiteral("empty.url"), QStringLiteral("home")},
        {folder + QStringLiteral("missing.Url"), QStringLiteral("home")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ResolveStartAddress(c.handOver, QStringLiteral("home")), c.start) << c.handOver.toStdString();
}

TEST(BrowserAddress, LocalFilesWebAddressesAndRefusals) {
    testsupport::WriteProgramFile(QStringLiteral("here.html"), "<p>x</p>");
    // Bare names resolve against the current folder, which the whole process shares, so it is
    // saved here and put back at the end.
    const QString savedCurrent = QDir::currentPath();
    QDir::setCurrent(testsupport::ProgramFolder());
    // Built from currentPath and not from ProgramFolder, because the system may report the same
    // folder in another spelling, for example with symbolic links resolved.
    const QString folder = QDir::toNativeSeparators(QDir::currentPath()) + QLatin1Char('/');
    const struct {
        QString text;
        TBrowserTarget::Kind kind;
        QString address;
    } cases[] = {
        {QString(), TBrowserTarget::Empty, QString()},
        {QStringLiteral("   "), TBrowserTarget::Empty, QString()},
        {QStringLiteral("/tmp/a b.html"), TBrowserTarget::LocalFile, QStringLiteral("/tmp/a b.html")},
        {QStringLiteral("file:///tmp/x.htm"), TBrowserTarget::LocalFile, QStringLiteral("/tmp/x.htm")},
        {QStringLiteral("here.html"), TBrowserTarget::LocalFile, folder + QStringLiteral("here.html")},
        {QStringLiteral("sub\\there.html"), TBrowserTarget::LocalFile, folder + QStringLiteral("sub/there.html")},
        {QStringLiteral("http://example.org/a?b=1"), TBrowserTarget::Web, QStringLiteral("http://example.org/a?b=1")},
        {QStringLiteral("HTTPS://example.org/"), TBrowserTarget::Web, QStringLiteral("https://example.org/")},
        {QStringLiteral("example.org/page"), TBrowserTarget::Web, QStringLiteral("http://example.org/page")},
        {QStringLiteral("about:blank"), TBrowserTarget::Blank, QStringLiteral("about:blank")},
        {QStringLiteral("javascript:alert(1)"), TBrowserTarget::Refused, QStringLiteral("javascript:alert(1)")},
        {QStringLiteral("mailto:a@example.org"), TBrowserTarget::Refused, QStringLiteral("mailto:a@example.org")},
        {QStringLiteral("ssh://host"), TBrowserTarget::Refused, QStringLiteral("ssh://host")},
        {QStringLiteral("http:///no-host"), TBrowserTarget::Refused, QStringLiteral("http:///no-host")},
    };
    for (const auto& c : cases) {
        const TBrowserTarget t = ResolveAddress(c.text);
        EXPECT_EQ(t.kind, c.kind) << c.text.toStdString();
        EXPECT_EQ(t.address, c.address) << c.text.toStdString();
    }
    // The checks in the loop do not end the test when they fail, so this line is still reached
    // after a mismatch.
    QDir::setCurrent(savedCurrent);
}

TEST(BrowserAddress, LinksResolveAgainstTheirPage) {
    const QUrl page = QUrl::fromLocalFile(QStringLiteral("/docs/site/index.html"));
    // The link replaces the last part of the page's path, index.html.
    EXPECT_EQ(ResolveLink(QUrl(QStringLiteral("b.html")), page).address, QStringLiteral("/docs/site/b.html"));
    EXPECT_EQ(ResolveLink(QUrl(QStringLiteral("http://example.org/")), page).kind, TBrowserTarget::Web);
    EXPECT_EQ(ResolveLink(QUrl(QStringLiteral("javascript:x()")), page).kind, TBrowserTarget::Refused);
    // The page lies in /a/b/, so ".." leads to /a/ and the result is /a/up.html.
    EXPECT_EQ(ResolveLink(QUrl(QStringLiteral("../up.html")), QUrl(QStringLiteral("http://h/a/b/c.html"))).address,
              QStringLiteral("http://h/a/up.html"));
}

TEST(PageText, DecodingFollowsMarkDeclarationAndContent) {
    // Six letters make 12 bytes of UTF-16, the length copied in the last row. The FF FE mark in
    // front of them announces little-endian order, and the row copies the text as it lies in
    // memory.
    const QString russian = QStringLiteral("Привет");
    // The undeclared rows can be told apart by content: in windows-1251 the word begins CF F0,
    // which is not valid UTF-8, as CF needs a continuation byte after it. The UTF-16 row expects
    // the text without its mark.
    const struct {
        const char* name;
        QByteArray bytes;
        QString contentType;
        QString expected;
    } cases[] = {
        {"declared windows-1251",
         "<meta content=\"text/html; Charset=windows-1251\">" + text::ToCp1251(russian), QString(),
         QStringLiteral("<meta content=\"text/html; Charset=windows-1251\">") + russian},
        {"undeclared ANSI text", text::ToCp1251(russian), QString(), russian},
        {"undeclared UTF-8", russian.toUtf8(), QString(), russian},
        {"charset of the content type", text::ToCp1251(russian), QStringLiteral("text/html; charset=windows-1251"),
         russian},
        {"declared koi8-r", "<meta charset=koi8-r>\xF0\xD2\xC9\xD7\xC5\xD4", QString(),
         QStringLiteral("<meta charset=koi8-r>") + russian},
        {"UTF-16 with its mark", QByteArray("\xFF\xFE", 2) + QByteArray(reinterpret_cast<const char*>(russian.utf16()), 12),
         QString(), russian},
    };
    // The row's name is printed because the raw bytes would say little about which case failed.
    for (const auto& c : cases) EXPECT_EQ(DecodePage(c.bytes, c.contentType), c.expected) << c.name;
}

TEST(PageText, HtmlByExtensionOrByItsFirstCharacter) {
    // The extension settles it in whatever case, even though the content has no tag.
    EXPECT_TRUE(LooksLikeHtml(QStringLiteral("/a/b.HTM"), "plain"));
    // An extension that says nothing leaves it to the content, where leading blanks are skipped
    // before looking for "<".
    EXPECT_TRUE(LooksLikeHtml(QStringLiteral("/a/b.tmp"), "  <p>x"));
    // A "<" further on does not count, so plain text with a comparison in it stays text.
    EXPECT_FALSE(LooksLikeHtml(QStringLiteral("/a/b.txt"), "a < b"));
}

} // namespace
