/*
 * Accepts a single loopback connection on a background thread and plays the server side of an SMTP
 * dialogue, keeping the bytes it receives. The constructor has the socket listening before the
 * thread starts, so a client can connect as soon as the object exists. The recorded bytes belong
 * to the thread until it ends, which is why reading them joins it first.
 */
#include "FakeSmtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace reporttest {

FakeSmtpServer::FakeSmtpServer(bool offerStartTls) : offerStartTls_(offerStartTls) {
    listener_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port; getsockname below reads back which one.
    addr.sin_port = 0;
    ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    ::listen(listener_, 1);
    socklen_t len = sizeof addr;
    ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
    port_ = ntohs(addr.sin_port);
    thread_ = std::thread([this] { Serve(); });
}

FakeSmtpServer::~FakeSmtpServer() {
    ::shutdown(listener_, SHUT_RDWR);
    // On Linux the shutdown wakes an accept that no client ever reached, so this join can end.
    if (thread_.joinable()) thread_.join();
    ::close(listener_);
}

QByteArray FakeSmtpServer::Received() {
    if (thread_.joinable()) thread_.join();
    return received_;
}

void FakeSmtpServer::Serve() {
    const int c = ::accept(listener_, nullptr, nullptr);
    if (c < 0) return;
    timeval timeout{10, 0};  // a client that hangs must not hang the test
    ::setsockopt(c, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
    auto say = [&](const QByteArray& s) { ::send(c, s.constData(), static_cast<size_t>(s.size()), MSG_NOSIGNAL); };
    say("220 fake ESMTP\r\n");
    QByteArray pending;
    bool inData = false;
    char buffer[4096];
    for (;;) {
        const ssize_t n = ::recv(c, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        received_.append(buffer, n);
        pending.append(buffer, n);
        int eol;
        bool done = false;
        // One recv may bring half a line or several, so only complete lines are taken and the rest
        // waits in pending.
        while ((eol = pending.indexOf("\r\n")) >= 0) {
            const QByteArray line = pending.left(eol);
            pending.remove(0, eol + 2);
            if (inData) {
                if (line == ".") {
                    inData = false;
                    say("250 queued\r\n");
                }
                continue;
            }
            // Four letters tell the commands apart, so STARTTLS is matched as STAR.
            const QByteArray verb = line.left(4).toUpper();
            if (verb == "EHLO") say(offerStartTls_ ? "250-fake\r\n250-STARTTLS\r\n250 AUTH PLAIN LOGIN\r\n" : "250-fake\r\n250 AUTH PLAIN LOGIN\r\n");
            else if (verb == "STAR") {
                say("220 go ahead\r\n");
                done = true;  // no handshake follows
            } else if (verb == "DATA") {
                inData = true;
                say("354 go on\r\n");
            } else if (verb == "QUIT") {
                say("221 bye\r\n");
                done = true;
            } else say("250 ok\r\n");
        }
        if (done) break;
    }
    ::close(c);
}

} // namespace reporttest
