#pragma once
// A one-connection SMTP server on 127.0.0.1 that records what a client says to it.
#include <QByteArray>
#include <QList>

#include <thread>

namespace reporttest {

class FakeSmtpServer {
public:
    // offerStartTls: the server announces STARTTLS and, when asked, says yes and then
    // drops the connection instead of a TLS handshake.
    explicit FakeSmtpServer(bool offerStartTls);
    ~FakeSmtpServer();
    int Port() const { return port_; }
    // Everything the client sent, once the connection has ended.
    QByteArray Received();

private:
    void Serve();
    int listener_ = -1;
    int port_ = 0;
    bool offerStartTls_;
    QByteArray received_;
    std::thread thread_;
};

} // namespace reporttest
